#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using namespace tables;

void defineCatalogTables(Schema& s)
{
    // Currencies and their exchange rate to the base currency.
    entityTable(s, QStringLiteral("Divisa"))
        .text(QStringLiteral("Codigo"), 10).notNull()
        .text(QStringLiteral("Descripcion"), 50)
        .column(QStringLiteral("TCambio"), Type::Money).notNull().defaultValue(1)
        .unique({QStringLiteral("Codigo")});

    // Warehouses.
    entityTable(s, QStringLiteral("Almacen"))
        .text(QStringLiteral("Codigo"), 30)
        .text(QStringLiteral("Descripcion"), 100).notNull()
        .index({QStringLiteral("Codigo")});

    for (const char* name : {"Marca", "Departamento"})
        entityTable(s, QLatin1String(name))
            .text(QStringLiteral("Codigo"), 30).notNull()
            .text(QStringLiteral("Descripcion"), 100)
            .index({QStringLiteral("Codigo")});

    entityTable(s, QStringLiteral("Proveedor"))
        .text(QStringLiteral("Codigo"), 30).notNull()
        .text(QStringLiteral("Nombre"), 150)
        .text(QStringLiteral("RFC"), 20)
        .text(QStringLiteral("Telefonos"), 100)
        .index({QStringLiteral("Codigo")})
        .index({QStringLiteral("Nombre")});

    // Tax configurations: each tax is a text of rates, "16%|11%" (the second
    // rate for the border zone).
    entityTable(s, QStringLiteral("cfgImpuesto"))
        .text(QStringLiteral("Nombre"), 100).notNull()
        .text(QStringLiteral("I1Venta"), 30)
        .text(QStringLiteral("I2Venta"), 30)
        .text(QStringLiteral("I3Venta"), 30)
        .text(QStringLiteral("I4Venta"), 30);

    // Product lines. Clase: 1 raw materials, 2 recipes, 3-5 articles and
    // services. uf_indicaciones: the line's indications, one per line.
    entityTable(s, QStringLiteral("Linea"))
        .text(QStringLiteral("Codigo"), 30).notNull()
        .text(QStringLiteral("Descripcion"), 100)
        .column(QStringLiteral("Color"), Type::Long)
        .column(QStringLiteral("Visible"), Type::Boolean).notNull().defaultValue(1)
        .column(QStringLiteral("Clase"), Type::Long)
        .column(QStringLiteral("uf_indicaciones"), Type::LongText)
        .unique({QStringLiteral("Codigo")})
        .index({QStringLiteral("Clase")});

    entityTable(s, QStringLiteral("GrupoProductos"))
        .text(QStringLiteral("Nombre"), 100).notNull()
        .index({QStringLiteral("Nombre")});

    // Products: raw materials (IClase 1), recipes (2), concepts (3),
    // articles and services (4). Codes are unique without regard to case;
    // bar codes are looked up, but may repeat or stay empty.
    Table& producto = entityTable(s, QStringLiteral("Producto"));
    producto.text(QStringLiteral("Codigo"), 30).notNull()
        .text(QStringLiteral("CodBar1"), 30)
        .text(QStringLiteral("CodBar2"), 30)
        .text(QStringLiteral("CodBar3"), 30)
        .text(QStringLiteral("Descripcion"), 250)
        .column(QStringLiteral("IClase"), Type::Long).notNull().defaultValue(4)
        .column(QStringLiteral("ITipo"), Type::Long).notNull().defaultValue(2)
        .unique({QStringLiteral("Codigo")})
        .index({QStringLiteral("CodBar1")})
        .index({QStringLiteral("CodBar2")})
        .index({QStringLiteral("CodBar3")})
        .index({QStringLiteral("Descripcion")})
        .index({QStringLiteral("IClase")});
    ref(producto, QStringLiteral("ILinea"), QStringLiteral("Linea"));
    ref(producto, QStringLiteral("IMarca"), QStringLiteral("Marca"));
    ref(producto, QStringLiteral("IDivisa"), QStringLiteral("Divisa"));
    ref(producto, QStringLiteral("IDepartamento"), QStringLiteral("Departamento"));
    ref(producto, QStringLiteral("Impuestos"), QStringLiteral("cfgImpuesto"));
    for (const char* name : {"Proveedor1", "Proveedor2", "Proveedor3"})
        ref(producto, QLatin1String(name), QStringLiteral("Proveedor"));
    producto.text(QStringLiteral("Unidad"), 25);
    for (const char* unit : {"B", "C", "D", "E"}) {
        producto.text(QStringLiteral("Unidad") + QLatin1String(unit), 25);
        producto.column(QStringLiteral("Factor") + QLatin1String(unit), Type::Double).defaultValue(0);
    }
    columns(producto, {"CostoUltimo", "CostoPromedio", "CDirecto", "CIndirecto", "CManoObra", "CMaquinaria"},
            Type::Money);
    // 99: not stocked.
    producto.column(QStringLiteral("MetodoValuacion"), Type::Long).defaultValue(0);
    columns(producto, {"Minimo", "Maximo"}, Type::Double);
    producto.column(QStringLiteral("DiasEntrega"), Type::Long)
        .column(QStringLiteral("PuntoReorden"), Type::Double)
        .column(QStringLiteral("Existencia"), Type::Double).defaultValue(0)
        .column(QStringLiteral("Notas"), Type::LongText)
        .column(QStringLiteral("Visible"), Type::Boolean).notNull().defaultValue(1)
        .column(QStringLiteral("Color"), Type::Long)
        .column(QStringLiteral("TipoComision"), Type::Long).defaultValue(0)
        .column(QStringLiteral("FormaComision"), Type::Long).defaultValue(0)
        .column(QStringLiteral("Comision"), Type::Double);
    columns(producto, {"Comision1", "Comision2", "Comision3", "Comision4", "Comision5"}, Type::Double);
    columns(producto, {"PPuntos"}, Type::Money);
    columns(producto, {"Precio1", "Precio2", "Precio3", "Precio4", "Precio5"}, Type::Money);
    columns(producto, {"Utilidad1", "Utilidad2", "Utilidad3", "Utilidad4", "Utilidad5", "UtilidadMinima"},
            Type::Double);
    producto.column(QStringLiteral("Adicional"), Type::Boolean).notNull().defaultValue(0);
    columns(producto, {"PrecioAdicional1", "PrecioAdicional2", "PrecioAdicional3", "PrecioAdicional4",
                       "PrecioAdicional5"},
            Type::Money);
    columns(producto, {"lim2", "lim3", "lim4", "lim5"}, Type::Double);
    columns(producto, {"flagLimites", "flagUtilidad"}, Type::Boolean);
    columns(producto, {"ValorExtra1", "ValorExtra2", "ValorExtra3", "ValorExtra4"}, Type::Double);
    columns(producto, {"IndicadorA", "IndicadorB"}, Type::Boolean);
    producto.column(QStringLiteral("uf_inhabilitado"), Type::Boolean).notNull().defaultValue(0)
        .column(QStringLiteral("uf_solicitarcantidad"), Type::Boolean).notNull().defaultValue(0)
        // The picture manager's two images.
        .text(QStringLiteral("PathImg1"), 255)
        .text(QStringLiteral("PathImg2"), 255)
        .column(QStringLiteral("TieneImagenes"), Type::Boolean).notNull().defaultValue(0);

    // Which groups a product belongs to.
    Table& grupos = entityTable(s, QStringLiteral("GrupoProductos_Producto_"));
    owner(grupos, QStringLiteral("IGrupos"), QStringLiteral("GrupoProductos"));
    owner(grupos, QStringLiteral("IProductos"), QStringLiteral("Producto"));
    grupos.unique({QStringLiteral("IGrupos"), QStringLiteral("IProductos")});

    // The fixed ingredients of a recipe: Elemento is the ingredient, the
    // three further quantities replace Cantidad when an order asks for
    // little, much or too much of it; Reemplazo the product that may stand
    // in for it.
    Table& ensamble = entityTable(s, QStringLiteral("IEnsamble"));
    owner(ensamble, QStringLiteral("FK_Producto_Elementos"), QStringLiteral("Producto"));
    ref(ensamble, QStringLiteral("Elemento"), QStringLiteral("Producto"));
    ensamble.text(QStringLiteral("Unidad"), 25);
    columns(ensamble, {"Cantidad", "CantDemasiado", "CantMucho", "CantPoco"}, Type::Double);
    ensamble.column(QStringLiteral("Omitible"), Type::Boolean).notNull().defaultValue(0);
    ref(ensamble, QStringLiteral("Reemplazo"), QStringLiteral("Producto"), OnDelete::SetNull);

    // The variable part of a recipe: the customer picks between Minimo and
    // Maximo products of a group. PAdicional: 0 none, 1 sum, 3 dearest,
    // 4 cheapest.
    Table& variable = entityTable(s, QStringLiteral("IVariable"));
    owner(variable, QStringLiteral("FK_Producto_IVariables"), QStringLiteral("Producto"));
    variable.text(QStringLiteral("Descripcion"), 35);
    ref(variable, QStringLiteral("Grupo"), QStringLiteral("GrupoProductos"));
    columns(variable, {"Factor", "Minimo", "Maximo"}, Type::Double);
    variable.column(QStringLiteral("PAdicional"), Type::Long).notNull().defaultValue(0);
    columns(variable, {"CDirectoProm", "CManoObraProm", "CIndirectoProm", "CMaquinariaProm"}, Type::Money);

    // Stock on hand of each product in each warehouse.
    Table& existencias = entityTable(s, QStringLiteral("Existencias"));
    owner(existencias, QStringLiteral("FK_Producto_IExistencias"), QStringLiteral("Producto"));
    ref(existencias, QStringLiteral("IAlmacen"), QStringLiteral("Almacen"));
    existencias.column(QStringLiteral("Existencia"), Type::Double).notNull().defaultValue(0)
        .unique({QStringLiteral("FK_Producto_IExistencias"), QStringLiteral("IAlmacen")});

    // Lots and serial numbers of the articles that carry them.
    Table& lote = entityTable(s, QStringLiteral("Lote"));
    owner(lote, QStringLiteral("IProducto"), QStringLiteral("Producto"), OnDelete::Restrict);
    ref(lote, QStringLiteral("IAlmacen"), QStringLiteral("Almacen"));
    lote.text(QStringLiteral("Numero"), 50).notNull()
        .column(QStringLiteral("Caducidad"), Type::DateTime)
        .column(QStringLiteral("Existencia"), Type::Double).notNull().defaultValue(0)
        .index({QStringLiteral("Numero")});

    Table& serie = entityTable(s, QStringLiteral("NumeroSerie"));
    owner(serie, QStringLiteral("IProducto"), QStringLiteral("Producto"), OnDelete::Restrict);
    ref(serie, QStringLiteral("IAlmacen"), QStringLiteral("Almacen"));
    serie.text(QStringLiteral("Numero"), 50).notNull()
        .column(QStringLiteral("Disponible"), Type::Boolean).notNull().defaultValue(1)
        .index({QStringLiteral("Numero")});

    // Production centres (kitchen, bar), with the warehouses their raw
    // materials leave and their products enter.
    Table& cproduccion = entityTable(s, QStringLiteral("CProduccion"));
    cproduccion.text(QStringLiteral("Codigo"), 30)
        .text(QStringLiteral("Descripcion"), 100).notNull()
        .index({QStringLiteral("Codigo")});
    ref(cproduccion, QStringLiteral("AlmacenMP"), QStringLiteral("Almacen"));
    ref(cproduccion, QStringLiteral("AlmacenPT"), QStringLiteral("Almacen"));

    // The production centres that prepare each recipe.
    Table& recetaCentro = entityTable(s, QStringLiteral("CProduccion_Producto_"));
    owner(recetaCentro, QStringLiteral("ICentrosProduccion"), QStringLiteral("CProduccion"));
    owner(recetaCentro, QStringLiteral("IProductos"), QStringLiteral("Producto"));
    recetaCentro.unique({QStringLiteral("ICentrosProduccion"), QStringLiteral("IProductos")});

    // Consumption centres (dining room, counter): the warehouse their sales
    // leave, their price level and the product group they sell.
    Table& cconsumo = entityTable(s, QStringLiteral("CConsumo"));
    cconsumo.text(QStringLiteral("Descripcion"), 100).notNull();
    ref(cconsumo, QStringLiteral("IAlmacen"), QStringLiteral("Almacen"));
    cconsumo.column(QStringLiteral("Precio"), Type::Long).notNull().defaultValue(1)
        .column(QStringLiteral("uf_inhabilitado"), Type::Boolean).notNull().defaultValue(0)
        .index({QStringLiteral("uf_inhabilitado")});
    ref(cconsumo, QStringLiteral("uf_grupoprod"), QStringLiteral("GrupoProductos"), OnDelete::SetNull);

    // The production centres that serve each consumption centre.
    Table& centros = entityTable(s, QStringLiteral("CConsumo_CProduccion_"));
    owner(centros, QStringLiteral("IConsumo"), QStringLiteral("CConsumo"));
    owner(centros, QStringLiteral("ICProduccion"), QStringLiteral("CProduccion"));
    centros.unique({QStringLiteral("IConsumo"), QStringLiteral("ICProduccion")});
}

} // namespace schema
