// The sample restaurant. Keys (Sys_PK) are stable: tests name them.
//
//   Divisa          1 PMX "Peso mexicano", rate 1
//   cfgImpuesto     1 "IVA" 16%|11%, 2 "Exento" 0%|0%, 3 "Materia prima" 0%|0%
//   Almacen         1 "Almacén general"
//   Linea           1 MP raw materials (Clase 1), 2 COC kitchen (2),
//                   3 BAR bar (4), 4 EXT extras (2)
//   GrupoProductos  1 "Menú", 2 "Guarniciones", 3 "Extras"
//   CProduccion     1 COC "Cocina", 2 BAR "Barra" (both take from and make
//                   into warehouse 1)
//   CConsumo        1 "Restaurante" (warehouse 1, price level 1, group 1),
//                   served by Cocina and Barra
//   Producto        every product is stocked (ITipo 2), unit B its own unit
//                   at factor 1:
//                   1-10 raw materials with stock in warehouse 1:
//                     1 tortilla, 2 beef, 3 chicken, 4 cheese, 5 onion,
//                     6 coriander, 7 rice, 8 beans, 9 green sauce, 10 red sauce
//                   11 tacos, 12 enchiladas, 13 quesadilla: recipes with
//                     quantities for little, much and too much
//                   14 combination plate: variable recipe, groups 2 and 3
//                   15, 16 side dishes (group 2); 17, 18 extras (group 3)
//                   Recipes 11-18 have no finished stock: charging them
//                   makes them and takes their ingredients out of stock.
//                   19 cola, 20 water, 21 beer: drinks (articles, in stock)
//                   Dishes and drinks carry tax 1 (IVA), raw materials 3.
//   Rows added to the first restaurant take keys from 101, clear of the
//   rows a test adds with small keys of its own:
//   tlvnBarra       indication bars: 101 "Término" (one option), 102 "Salsa"
//                   (one option), 103 "Acompañar con" (several), 104
//                   "Servir" (several)
//   tlvnAsignBarra  101 bar 101 on product 11, 102 bar 101 on product 14,
//                   103 bar 102 on product 12, 104 bar 103 on line 2
//                   (Cocina), 105 bar 104 on line 3 (Barra); none opens by
//                   itself
//   Caja            1 "Caja principal" (centre 1)
//   Cajero          1 C01 "Cajero de prueba", 2 C10 "Laura Méndez" (no
//                   password: a test sets the one it needs)
//   Agente          1 M01 captain, 2 M02, 3 M03
//   Repartidor      101 R01 "Pedro Ramírez", 102 R02 "Sofía Torres"
//   TarjetaCredito  101 "Tarjeta de crédito", 102 "Tarjeta de débito"
//   Pais 101 MEX, EdoProv 101 JAL, Ciudad 101 GDL "Guadalajara"; the cities
//                   marketing's lead intake offers take keys from 1: 1 ZAP
//                   "Zapopan", 2 TLQ "Tlaquepaque" (state 101)
//   CtPersona       1 "Prospectos" (the persons marketing creates),
//                   101 "Clientes", 102 "Proveedores"
//   CtOrganizacion  1 "Prospectos" (the companies of marketing's leads),
//                   101 "Clientes", 102 "Proveedores"
//   Persona         101 "Vázquez" "Ana" (no second surname; Clientes, city 101)
//   Organizacion    101 "Comercial del Centro" / "El Centro" (Clientes, city 101)
//   Domicilio       101 "Av. Juárez 120", 102 "Calle Morelos 45" (city 101)
//   TipoCliente     1 "General", 6 "Prospecto" (the customers marketing
//                   creates for a lead's company)
//   Cliente         1 PUBGEN, the default customer (no credit, no address)
//                   101 CRED01 "Comercial del Centro": credit limit 5000,
//                     address 101
//                   102 DOM01 "María Fernández": no credit, address 102
//   VentaPredeterminada 1 (customer 1)
//   BlockDocumentos 1 "T" tickets (active), 2 "D" credit notes, 3 "F" invoices (fiscal)
//   Categoria       1 sales income, 2 refunds, 3 production
//   GlobalVar       QJCA013 "1" (default currency), QJCA026 "1" (income category),
//                   CAT_ProductosQBNames: the back office's product browsers, from
//                   which the product editors move through the rows listed
//   ut_cc_linea     centre 1 offers the lines Cocina (2) and Barra (3)
//   Promocion       101 "Cubeta": for every 4 beers (21) a sale buys, one
//                   more beer free (always in force)
//   tlvnZona        101 "Salón", 102 "Patio"
//   tlvnMesa        101-106 tables "S1" to "S6" and 110, 111 "S7", "S8" in
//                   zone 101 (4 seats); 107-109 tables "P1" to "P3" and 112
//                   "P4" in zone 102 (2 seats): a dozen tables
//   The CRM catalogue rows the marketing library and the contact desk name
//   by key, which every restaurant's database holds (they go in first, from
//   schema::marketingCatalogueRows, where the database lacks them), with
//   CtPersona 1, CtOrganizacion 1 and TipoCliente 6 above:
//   TpRelacion      1 "Colaborador de una organización" (kind 1, persons
//                   with organisations)
//   MDRol           1 "Colaborador" (persons), 2 "Empresa" (organisations),
//                   both of relation type 1
//   MDTpActividad   1 "Llamada", 4 "Llamada de cortesía"
//   Meta            the goals of the projects marketing opens from a lead:
//                   4 a distributor, 17 a custom development, 24 and 26 a
//                   solution set up by the customer or with our help, 25
//                   more for an existing user

#include "framework/entities/SampleRestaurant.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/schema/Upgrade.h"

namespace entities {

namespace {

QStringList cols(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Products: key, code, description, class, type (2: stocked), line, tax,
// unit, price 1, extra flag, extra price 1.
struct SampleProduct
{
    int key;
    const char* code;
    const char* description;
    int clase;
    int tipo;
    int linea;
    int impuestos;
    const char* unidad;
    double precio;
    int adicional;
    double precioAdicional;
};

const SampleProduct kProducts[] = {
    {1, "MP-TORT", "Tortilla de maíz", 1, 2, 1, 3, "pza", 0, 0, 0},
    {2, "MP-RES", "Carne de res", 1, 2, 1, 3, "kg", 0, 0, 0},
    {3, "MP-POLLO", "Pechuga de pollo", 1, 2, 1, 3, "kg", 0, 0, 0},
    {4, "MP-QUESO", "Queso fresco", 1, 2, 1, 3, "kg", 0, 0, 0},
    {5, "MP-CEBOLLA", "Cebolla", 1, 2, 1, 3, "kg", 0, 0, 0},
    {6, "MP-CILANTRO", "Cilantro", 1, 2, 1, 3, "kg", 0, 0, 0},
    {7, "MP-ARROZ", "Arroz", 1, 2, 1, 3, "kg", 0, 0, 0},
    {8, "MP-FRIJOL", "Frijol", 1, 2, 1, 3, "kg", 0, 0, 0},
    {9, "MP-SALSAV", "Salsa verde", 1, 2, 1, 3, "lt", 0, 0, 0},
    {10, "MP-SALSAR", "Salsa roja", 1, 2, 1, 3, "lt", 0, 0, 0},
    {11, "TACO-RES", "Tacos de res", 2, 2, 2, 1, "orden", 85, 0, 0},
    {12, "ENCH-POLLO", "Enchiladas de pollo", 2, 2, 2, 1, "orden", 95, 0, 0},
    {13, "QUESADILLA", "Quesadilla", 2, 2, 2, 1, "pza", 45, 0, 0},
    {14, "PLATO-COMB", "Plato combinado", 2, 2, 2, 1, "plato", 120, 0, 0},
    {15, "GUAR-ARROZ", "Guarnición de arroz", 2, 2, 2, 1, "porción", 20, 1, 20},
    {16, "GUAR-FRIJOL", "Guarnición de frijol", 2, 2, 2, 1, "porción", 20, 1, 20},
    {17, "EXT-QUESO", "Extra de queso", 2, 2, 4, 1, "porción", 15, 1, 15},
    {18, "EXT-SALSA", "Extra de salsa verde", 2, 2, 4, 1, "porción", 10, 1, 10},
    {19, "REFRESCO", "Refresco de cola", 4, 2, 3, 1, "pza", 30, 0, 0},
    {20, "AGUA", "Agua embotellada", 4, 2, 3, 1, "pza", 25, 0, 0},
    {21, "CERVEZA", "Cerveza", 4, 2, 3, 1, "pza", 45, 0, 0},
};

// Recipe rows: recipe, ingredient, quantity, little, much, too much,
// may be left out, replacement (0: none).
struct SampleIngredient
{
    int recipe;
    int ingredient;
    double cantidad;
    double poco;
    double mucho;
    double demasiado;
    int omitible;
    int reemplazo;
};

const SampleIngredient kIngredients[] = {
    {11, 1, 3, 2, 4, 5, 0, 0},
    {11, 2, 0.15, 0.1, 0.2, 0.25, 0, 0},
    {11, 5, 0.02, 0.01, 0.03, 0.04, 1, 0},
    {11, 6, 0.01, 0.005, 0.015, 0.02, 1, 0},
    {11, 10, 0.03, 0.02, 0.05, 0.07, 1, 9},
    {12, 1, 4, 3, 5, 6, 0, 0},
    {12, 3, 0.15, 0.1, 0.2, 0.25, 0, 0},
    {12, 9, 0.1, 0.05, 0.15, 0.2, 0, 10},
    {12, 4, 0.03, 0.02, 0.05, 0.07, 1, 0},
    {13, 1, 1, 1, 1, 1, 0, 0},
    {13, 4, 0.06, 0.04, 0.08, 0.1, 0, 0},
    {14, 2, 0.2, 0.15, 0.25, 0.3, 0, 0},
    {14, 1, 3, 2, 4, 5, 0, 0},
    {15, 7, 0.1, 0.07, 0.13, 0.16, 0, 0},
    {16, 8, 0.1, 0.07, 0.13, 0.16, 0, 0},
    {17, 4, 0.05, 0.03, 0.07, 0.09, 0, 0},
    {18, 9, 0.05, 0.03, 0.07, 0.09, 0, 0},
};

QList<SampleTable> build()
{
    QList<SampleTable> t;
    t << SampleTable{QStringLiteral("Divisa"), cols("Sys_PK,Codigo,Descripcion,TCambio"),
                     {{1, s("PMX"), s("Peso mexicano"), 1}}};
    t << SampleTable{QStringLiteral("cfgImpuesto"), cols("Sys_PK,Nombre,I1Venta,I2Venta,I3Venta,I4Venta"),
                     {{1, s("IVA"), s("16%|11%"), s("0%"), s("0%"), s("0%")},
                      {2, s("Exento"), s("0%|0%"), s("0%"), s("0%"), s("0%")},
                      {3, s("Materia prima"), s("0%|0%"), s("0%"), s("0%"), s("0%")}}};
    t << SampleTable{QStringLiteral("Almacen"), cols("Sys_PK,Codigo,Descripcion"), {{1, s("GRAL"), s("Almacén general")}}};
    t << SampleTable{QStringLiteral("Linea"), cols("Sys_PK,Codigo,Descripcion,Clase,Visible,uf_indicaciones"),
                     {{1, s("MP"), s("Materias primas"), 1, 0, QVariant()},
                      {2, s("COC"), s("Cocina"), 2, 1, s("Sin cebolla\rSin cilantro\rBien dorado")},
                      {3, s("BAR"), s("Barra"), 4, 1, s("Sin hielo\rMuy fría")},
                      {4, s("EXT"), s("Extras"), 2, 1, QVariant()}}};
    t << SampleTable{QStringLiteral("GrupoProductos"), cols("Sys_PK,Nombre"),
                     {{1, s("Menú")}, {2, s("Guarniciones")}, {3, s("Extras")}}};

    SampleTable productos{QStringLiteral("Producto"),
                          cols("Sys_PK,Codigo,Descripcion,IClase,ITipo,ILinea,IDivisa,Impuestos,Unidad,Precio1,"
                               "Adicional,PrecioAdicional1,MetodoValuacion,Visible,UnidadB,FactorB"),
                          {}};
    // Unit B is the standard unit (factor 1), as the product editors give a new product.
    for (const SampleProduct& p : kProducts)
        productos.rows << QVariantList{p.key, s(p.code), s(p.description), p.clase, p.tipo, p.linea, 1,
                                       p.impuestos, s(p.unidad), p.precio, p.adicional, p.precioAdicional,
                                       p.tipo == 2 ? 1 : 99, p.clase == 1 ? 0 : 1, s(p.unidad), 1.0};
    t << productos;

    SampleTable ensamble{QStringLiteral("IEnsamble"),
                         cols("FK_Producto_Elementos,Elemento,Cantidad,CantPoco,CantMucho,CantDemasiado,Omitible,Reemplazo"),
                         {}};
    for (const SampleIngredient& i : kIngredients)
        ensamble.rows << QVariantList{i.recipe, i.ingredient, i.cantidad, i.poco, i.mucho, i.demasiado, i.omitible,
                                      i.reemplazo > 0 ? QVariant(i.reemplazo) : QVariant()};
    t << ensamble;

    t << SampleTable{QStringLiteral("IVariable"),
                     cols("FK_Producto_IVariables,Descripcion,Grupo,Factor,Minimo,Maximo,PAdicional"),
                     {{14, s("Guarnición"), 2, 1, 1, 2, 0}, {14, s("Extra"), 3, 1, 0, 1, 1}}};

    SampleTable grupos{QStringLiteral("GrupoProductos_Producto_"), cols("IGrupos,IProductos"), {}};
    for (int p : {11, 12, 13, 14, 19, 20, 21})
        grupos.rows << QVariantList{1, p};
    for (int p : {15, 16})
        grupos.rows << QVariantList{2, p};
    for (int p : {17, 18})
        grupos.rows << QVariantList{3, p};
    t << grupos;

    t << SampleTable{QStringLiteral("Existencias"), cols("FK_Producto_IExistencias,IAlmacen,Existencia"),
                     {{1, 1, 500}, {2, 1, 20}, {3, 1, 15}, {4, 1, 8}, {5, 1, 5}, {6, 1, 1.5}, {7, 1, 10},
                      {8, 1, 10}, {9, 1, 6}, {10, 1, 6}, {19, 1, 48}, {20, 1, 48}, {21, 1, 72}}};

    t << SampleTable{QStringLiteral("CProduccion"), cols("Sys_PK,Codigo,Descripcion,AlmacenMP,AlmacenPT"),
                     {{1, s("COC"), s("Cocina"), 1, 1}, {2, s("BAR"), s("Barra"), 1, 1}}};
    SampleTable centros{QStringLiteral("CProduccion_Producto_"), cols("ICentrosProduccion,IProductos"), {}};
    for (int p = 11; p <= 18; ++p)
        centros.rows << QVariantList{1, p};
    for (int p = 19; p <= 21; ++p)
        centros.rows << QVariantList{2, p};
    t << centros;
    t << SampleTable{QStringLiteral("CConsumo"), cols("Sys_PK,Descripcion,IAlmacen,Precio,uf_inhabilitado,uf_grupoprod"),
                     {{1, s("Restaurante"), 1, 1, 0, 1}}};
    t << SampleTable{QStringLiteral("CConsumo_CProduccion_"), cols("IConsumo,ICProduccion"), {{1, 1}, {1, 2}}};

    // Indications offered on the order lines of the dishes and drinks.
    t << SampleTable{QStringLiteral("tlvnBarra"), cols("Sys_PK,Nombre,Tipo,Opciones"),
                     {{101, s("Término"), 0, s("Poco cocido,Término medio,Bien cocido")},
                      {102, s("Salsa"), 0, s("Verde,Roja,Sin salsa")},
                      {103, s("Acompañar con"), 1, s("Limones,Cebolla asada,Chiles toreados")},
                      {104, s("Servir"), 1, s("Sin hielo,Con hielo,Con limón")}}};
    t << SampleTable{QStringLiteral("tlvnAsignBarra"), cols("Sys_PK,IBarra,Tipo,FK,Auto"),
                     {{101, 101, 1, 11, 0}, {102, 101, 1, 14, 0}, {103, 102, 1, 12, 0}, {104, 103, 0, 2, 0}, {105, 104, 0, 3, 0}}};

    t << SampleTable{QStringLiteral("Caja"), cols("Sys_PK,Descripcion,CentroConsumo"), {{1, s("Caja principal"), 1}}};
    t << SampleTable{QStringLiteral("Cajero"), cols("Sys_PK,Codigo,Nombre"),
                     {{1, s("C01"), s("Cajero de prueba")}, {2, s("C10"), s("Laura Méndez")}}};
    t << SampleTable{QStringLiteral("Agente"), cols("Sys_PK,Codigo,Nombre,uf_Capitan"),
                     {{1, s("M01"), s("Juan Pérez"), 1}, {2, s("M02"), s("Ana López"), 0},
                      {3, s("M03"), s("Luis García"), 0}}};
    t << SampleTable{QStringLiteral("Repartidor"), cols("Sys_PK,Codigo,Nombre"),
                     {{101, s("R01"), s("Pedro Ramírez")}, {102, s("R02"), s("Sofía Torres")}}};
    t << SampleTable{QStringLiteral("TarjetaCredito"), cols("Sys_PK,Descripcion"),
                     {{101, s("Tarjeta de crédito")}, {102, s("Tarjeta de débito")}}};

    t << SampleTable{QStringLiteral("Pais"), cols("Sys_PK,Codigo,CodigoTel,Nombre"), {{101, s("MEX"), s("52"), s("México")}}};
    t << SampleTable{QStringLiteral("EdoProv"), cols("Sys_PK,Codigo,IPais,Nombre"), {{101, s("JAL"), 101, s("Jalisco")}}};
    t << SampleTable{QStringLiteral("Ciudad"), cols("Sys_PK,Codigo,CodigoTel,Estado,Nombre"),
                     {{1, s("ZAP"), s("33"), 101, s("Zapopan")},
                      {2, s("TLQ"), s("33"), 101, s("Tlaquepaque")},
                      {101, s("GDL"), s("33"), 101, s("Guadalajara")}}};
    t << SampleTable{QStringLiteral("CtPersona"), cols("Sys_PK,Descripcion"),
                     {{101, s("Clientes")}, {102, s("Proveedores")}}};
    t << SampleTable{QStringLiteral("CtOrganizacion"), cols("Sys_PK,Descripcion"),
                     {{101, s("Clientes")}, {102, s("Proveedores")}}};
    t << SampleTable{QStringLiteral("Persona"), cols("Sys_PK,Apellido1,Nombre,AutoID,Tel_Trabajo,EMail,ICategoria,ICiudad"),
                     {{101, s("Vázquez"), s("Ana"), s("2a01ue0ana"), s("33 3614 2030"), s("ana@ejemplo.mx"), 101, 101}}};
    t << SampleTable{QStringLiteral("Organizacion"), cols("Sys_PK,Nombre,NomComercial,Tel1,ICategoria,ICiudad"),
                     {{101, s("Comercial del Centro"), s("El Centro"), s("33 3614 1020"), 101, 101}}};
    t << SampleTable{QStringLiteral("Domicilio"), cols("Sys_PK,Direccion,Colonia,CodPos,Telefonos,ICiudad,Notas"),
                     {{101, s("Av. Juárez 120"), s("Centro"), s("44100"), s("33 3614 1020"), 101, QVariant()},
                      {102, s("Calle Morelos 45"), s("Americana"), s("44160"), s("33 3825 4410"), 101,
                       s("Casa blanca con portón verde")}}};

    t << SampleTable{QStringLiteral("TipoCliente"), cols("Sys_PK,Codigo,Descripcion"),
                     {{1, s("GEN"), s("General")}}};
    t << SampleTable{QStringLiteral("Cliente"),
                     cols("Sys_PK,Codigo,Nombre,IDivisa,Tipo,Telefonos,Domicilio1,LimiteCredito"),
                     {{1, s("PUBGEN"), s("Público en general"), 1, 1, QVariant(), QVariant(), 0},
                      {101, s("CRED01"), s("Comercial del Centro"), 1, 1, s("33 3614 1020"), 101, 5000},
                      {102, s("DOM01"), s("María Fernández"), 1, 1, s("33 3825 4410"), 102, 0}}};
    t << SampleTable{QStringLiteral("VentaPredeterminada"), cols("Sys_PK,Descripcion,ICliente"),
                     {{1, s("Mostrador"), 1}}};
    t << SampleTable{QStringLiteral("BlockDocumentos"), cols("Sys_PK,Serie,Descripcion,Documento,Activo,fiscal"),
                     {{1, s("T"), s("Tickets"), 6, 1, 0},
                      {2, s("D"), s("Devoluciones"), 5, 1, 0},
                      {3, s("F"), s("Facturas"), 4, 1, 1}}};
    t << SampleTable{QStringLiteral("Categoria"), cols("Sys_PK,Codigo,Descripcion,Tipo"),
                     {{1, s("VTA"), s("Cobro de ventas"), 1},
                      {2, s("DEV"), s("Devoluciones"), 2},
                      {3, s("PROD"), s("Producción"), 3}}};
    t << SampleTable{QStringLiteral("GlobalVar"), cols("VarName,VarValue"),
                     {{s("QJCA013"), s("1")}, {s("QJCA026"), s("1")},
                      {s("CAT_ProductosQBNames"), s("Productos;ProductosPorGrupo")}}};
    t << SampleTable{QStringLiteral("ut_cc_linea"), cols("uf_icc,uf_ilinea"), {{1, 2}, {1, 3}}};
    t << SampleTable{QStringLiteral("Promocion"),
                     cols("Sys_PK,Descripcion,Activa,IProducto,Cantidad,IRegalo,CantidadRegalo"),
                     {{101, s("Cubeta: por cada 4 cervezas, 1 de regalo"), 1, 21, 4, 21, 1}}};
    // The floor plan: a dining room of eight tables in two rows of four and
    // a patio of four in a row, a dozen in all; positions in percent of the
    // floor, sizes in eighths (three high, so a table stays a finger high
    // on a short screen). The tables added to the first six and three
    // take the keys after them, so that the first ones keep theirs.
    t << SampleTable{QStringLiteral("tlvnZona"), cols("Sys_PK,ID,Color,Fumar"),
                     {{101, s("Salón"), 0xD8E8F0, 0}, {102, s("Patio"), 0xD0F0D8, 1}}};
    SampleTable mesas{QStringLiteral("tlvnMesa"), cols("Sys_PK,IZona,ID,Personas,X,Y,W,H"), {}};
    for (int i = 0; i < 8; ++i)
        mesas.rows << QVariantList{i < 6 ? 101 + i : 104 + i, 101, QStringLiteral("S%1").arg(i + 1), 4,
                                   6 + 24 * (i % 4), 15 + 45 * (i / 4), 2, 3};
    for (int i = 0; i < 4; ++i)
        mesas.rows << QVariantList{i < 3 ? 107 + i : 109 + i, 102, QStringLiteral("P%1").arg(i + 1), 2, 6 + 24 * i, 40, 2, 3};
    t << mesas;
    return t;
}

} // namespace

const QList<SampleTable>& sampleRestaurant()
{
    static const QList<SampleTable> tables = build();
    return tables;
}

bool loadSampleRestaurant(db::Connection& connection)
{
    db::Transaction tx(connection);
    if (!tx.ok() || !schema::addMarketingCatalogue(connection))
        return false;
    for (const SampleTable& table : sampleRestaurant()) {
        QStringList marks;
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table.table, table.columns.join(QStringLiteral(", ")),
                                     marks.join(QStringLiteral(", ")));
        for (const QVariantList& row : table.rows)
            if (!connection.Execute(sql, row))
                return false;
    }
    return tx.commit();
}

} // namespace entities
