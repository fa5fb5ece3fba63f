#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using namespace tables;

namespace {

const char* const kGroupCostColumns[] = {"CDirecto", "CManoObra", "CIndirecto", "CostoUltimo"};

// Whether a product's direct cost, as `row` (NEW, OLD or p) holds it, is
// not positive: 1 or 0.
QString withoutDirectCost(const QString& row)
{
    return QStringLiteral("CASE WHEN COALESCE(%1.CDirecto, 0) <= 0 THEN 1 ELSE 0 END").arg(row);
}

// Adds (sign "+") or takes away ("-") one product from one group's figures.
// Every sum is rounded to the four decimals of an amount, so that SQLite's
// doubles add and take away amounts exactly as MariaDB's decimals do.
QString countProduct(const QString& sign, const QString& product, const QString& group)
{
    const QString read = QStringLiteral("(SELECT %1 FROM Producto p WHERE p.Sys_PK = ") + product + QLatin1Char(')');
    QStringList set{QStringLiteral("Cuantos = Cuantos ") + sign + QStringLiteral(" 1"),
                    QStringLiteral("SinCDirecto = SinCDirecto ") + sign + QStringLiteral(" COALESCE(")
                        + read.arg(withoutDirectCost(QStringLiteral("p"))) + QStringLiteral(", 0)")};
    for (const char* column : kGroupCostColumns) {
        const QString c = QLatin1String(column);
        set << QStringLiteral("%1 = ROUND(%1 %2 COALESCE(%3, 0), 4)").arg(c, sign, read.arg(QStringLiteral("p.") + c));
    }
    return QStringLiteral("UPDATE GrupoProductosCostos SET ") + set.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE IGrupo = ") + group;
}

void defineGroupCostTriggers(Schema& s)
{
    s.addTrigger({QStringLiteral("tr_grupoproductos_costos"), QStringLiteral("GrupoProductos"),
                  QStringLiteral("AFTER INSERT"),
                  {QStringLiteral("INSERT INTO GrupoProductosCostos (IGrupo) VALUES (NEW.Sys_PK)")}});
    s.addTrigger({QStringLiteral("tr_grupoproducto_alta"), QStringLiteral("GrupoProductos_Producto_"),
                  QStringLiteral("AFTER INSERT"),
                  {countProduct(QStringLiteral("+"), QStringLiteral("NEW.IProductos"), QStringLiteral("NEW.IGrupos"))}});
    s.addTrigger({QStringLiteral("tr_grupoproducto_baja"), QStringLiteral("GrupoProductos_Producto_"),
                  QStringLiteral("AFTER DELETE"),
                  {countProduct(QStringLiteral("-"), QStringLiteral("OLD.IProductos"), QStringLiteral("OLD.IGrupos"))}});
    s.addTrigger({QStringLiteral("tr_grupoproducto_cambio"), QStringLiteral("GrupoProductos_Producto_"),
                  QStringLiteral("AFTER UPDATE"),
                  {countProduct(QStringLiteral("-"), QStringLiteral("OLD.IProductos"), QStringLiteral("OLD.IGrupos")),
                   countProduct(QStringLiteral("+"), QStringLiteral("NEW.IProductos"), QStringLiteral("NEW.IGrupos"))}});
    // A product's costs changed: the difference goes to each of its groups.
    QStringList set{QStringLiteral("SinCDirecto = SinCDirecto + ") + withoutDirectCost(QStringLiteral("NEW"))
                    + QStringLiteral(" - ") + withoutDirectCost(QStringLiteral("OLD"))};
    QStringList changed;
    for (const char* column : kGroupCostColumns) {
        const QString c = QLatin1String(column);
        set << QStringLiteral("%1 = ROUND(%1 + COALESCE(NEW.%1, 0) - COALESCE(OLD.%1, 0), 4)").arg(c);
        changed << QStringLiteral("COALESCE(NEW.%1, 0) <> COALESCE(OLD.%1, 0)").arg(c);
    }
    s.addTrigger({QStringLiteral("tr_producto_costos"), QStringLiteral("Producto"), QStringLiteral("AFTER UPDATE"),
                  {QStringLiteral("UPDATE GrupoProductosCostos SET ") + set.join(QStringLiteral(", "))
                   + QStringLiteral(" WHERE (") + changed.join(QStringLiteral(" OR "))
                   + QStringLiteral(") AND IGrupo IN (SELECT gp.IGrupos FROM GrupoProductos_Producto_ gp WHERE "
                                    "gp.IProductos = NEW.Sys_PK)")}});
    // A product leaves its groups before it goes: MariaDB's cascade would
    // delete its memberships without telling their triggers.
    s.addTrigger({QStringLiteral("tr_producto_baja"), QStringLiteral("Producto"), QStringLiteral("BEFORE DELETE"),
                  {QStringLiteral("DELETE FROM GrupoProductos_Producto_ WHERE IProductos = OLD.Sys_PK")}});
}

} // namespace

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

    // The cost figures of each group's products, kept by the triggers below
    // in the statement that changes a product's costs or a group's members:
    // the products counted, those whose direct cost is not positive, and
    // the sums of each cost column (a NULL counts as 0). A group row is
    // costed from them without reading its products.
    Table& figuras = s.addTable(QStringLiteral("GrupoProductosCostos")).key(QStringLiteral("Sys_PK"));
    owner(figuras, QStringLiteral("IGrupo"), QStringLiteral("GrupoProductos"));
    figuras.unique({QStringLiteral("IGrupo")});
    figuras.column(QStringLiteral("Cuantos"), Type::Long).notNull().defaultValue(0)
        .column(QStringLiteral("SinCDirecto"), Type::Long).notNull().defaultValue(0);
    columns(figuras, {"CDirecto", "CManoObra", "CIndirecto", "CostoUltimo"}, Type::Money);
    defineGroupCostTriggers(s);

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
