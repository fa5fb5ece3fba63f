// The entity classes: each one's references, collections and finders.

#include "framework/entities/Entities.h"

#include "framework/core/ObjectFactory.h"

namespace entities {

namespace {

// Pairs a reference column with a class id and a lambda that makes a T when called. Storing the
// lambda builds nothing, so tables that refer to each other can be described in either order:
// Producto lists IEnsamble as a child, and IEnsamble refers back to Producto. T must be a complete
// type here, which the class definitions in the header provide.
template <typename T> RefSpec refTo(const char* column, const char* classId)
{
    return RefSpec{QLatin1String(column), QLatin1String(classId), [] { return new T; }};
}

// A reference held as a key alone (see M_Referencia).
RefSpec keyOnly(const char* column, const char* table)
{
    // The lambda captures this QString by value because it runs after keyOnly has returned. With
    // the table "Venta" the class id becomes "Datakernel.Venta", the same text refTo<Venta> is
    // given, but the object made is an M_Referencia that receives the table name, so no Venta is
    // created for it.
    const QString name = QLatin1String(table);
    return RefSpec{QLatin1String(column), QStringLiteral("Datakernel.") + name, [name] { return new M_Referencia(name); }};
}

// Describes a collection: its name, the column by which the child rows point to their owner, and
// how to make one row object. As with refTo only the lambda is stored, so
// childOf<DVenta>("Detalle", "FK_Venta_Detalle") makes no DVenta until the lambda is called.
template <typename T> ChildSpec childOf(const char* name, const char* foreignKey)
{
    return ChildSpec{QLatin1String(name), QLatin1String(foreignKey), [] { return new T; }};
}

} // namespace

// Built on the first call and shared by all later ones. A function-local static is initialised
// once, even when two threads call first at the same time, and does not depend on the order in
// which globals are set up. The arguments of describe are the table name, the references, the
// collections and the columns the finders search; the other table() methods keep this order.
const datacore::EntityTable& Divisa::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Divisa"), {}, {}, {QStringLiteral("Codigo")});
    return t;
}

// table() is static, so it may run before the Entity base exists. It returns a reference to an
// object that lives until the program ends, so it outlasts ordinary entities built on it. The
// other constructors work the same way.
Divisa::Divisa(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Almacen::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Almacen"), {}, {}, {QStringLiteral("Codigo")});
    return t;
}

Almacen::Almacen(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Marca::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Marca"), {}, {}, {QStringLiteral("Codigo")});
    return t;
}

Marca::Marca(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Departamento::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Departamento"), {}, {}, {QStringLiteral("Codigo")});
    return t;
}

Departamento::Departamento(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Proveedor::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Proveedor"), {}, {}, {QStringLiteral("Codigo")});
    return t;
}

Proveedor::Proveedor(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& CfgImpuesto::table()
{
    // The table name starts with a lower-case c, unlike the class name. No lookup column is
    // listed, and the class accordingly has no finder of its own.
    static const datacore::EntityTable t = describe(QStringLiteral("cfgImpuesto"), {}, {}, {});
    return t;
}

CfgImpuesto::CfgImpuesto(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Linea::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Linea"), {}, {}, {QStringLiteral("Codigo")});
    return t;
}

Linea::Linea(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& GrupoProductos::table()
{
    // Groups are searched by Nombre, not by Codigo; this entry goes with LoadFromADOCByNombre in
    // the header, so change the two together.
    static const datacore::EntityTable t = describe(QStringLiteral("GrupoProductos"), {}, {}, {QStringLiteral("Nombre")});
    return t;
}

GrupoProductos::GrupoProductos(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Categoria::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Categoria"), {}, {}, {QStringLiteral("Codigo")});
    return t;
}

Categoria::Categoria(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& IEnsamble::table()
{
    // Elemento and Reemplazo both lead to Producto, each through its own column. The product that
    // owns the row is not listed as a reference: it appears only as FK_Producto_Elementos, which
    // Producto::table() names for its collection.
    static const datacore::EntityTable t = describe(QStringLiteral("IEnsamble"), {refTo<Producto>("Elemento", "Datakernel.Producto"), refTo<Producto>("Reemplazo", "Datakernel.Producto")}, {}, {});
    return t;
}

IEnsamble::IEnsamble(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& IVariable::table()
{
    // The row points to a whole GrupoProductos, where an IEnsamble row points to single products.
    static const datacore::EntityTable t = describe(QStringLiteral("IVariable"), {refTo<GrupoProductos>("Grupo", "Datakernel.GrupoProductos")}, {}, {});
    return t;
}

IVariable::IVariable(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Existencias::table()
{
    // Only the warehouse is a reference here; the product side is the column
    // FK_Producto_IExistencias, named in Producto::table().
    static const datacore::EntityTable t = describe(QStringLiteral("Existencias"), {refTo<Almacen>("IAlmacen", "Datakernel.Almacen")}, {}, {});
    return t;
}

Existencias::Existencias(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Producto::table()
{
    // The three Proveedor columns share a target class but stay separate references. Elementos,
    // IVariables and IExistencias hold rows that belong to the product, each found by its own
    // FK_Producto_ column. CentrosProduccion and IGrupos are many-to-many: their rows are link
    // entities whose IProductos column holds the product and whose reference leads to the centre
    // or the group. The header's accessors ask for these same names as text, so a rename has to be
    // made in both places. The last list matches the four LoadFromADOCBy finders.
    static const datacore::EntityTable t = describe(QStringLiteral("Producto"), {refTo<Linea>("ILinea", "Datakernel.Linea"), refTo<Marca>("IMarca", "Datakernel.Marca"), refTo<Divisa>("IDivisa", "Datakernel.Divisa"), refTo<Departamento>("IDepartamento", "Datakernel.Departamento"), refTo<CfgImpuesto>("Impuestos", "Datakernel.CfgImpuesto"), refTo<Proveedor>("Proveedor1", "Datakernel.Proveedor"), refTo<Proveedor>("Proveedor2", "Datakernel.Proveedor"), refTo<Proveedor>("Proveedor3", "Datakernel.Proveedor")}, {childOf<IEnsamble>("Elementos", "FK_Producto_Elementos"), childOf<IVariable>("IVariables", "FK_Producto_IVariables"), childOf<Existencias>("IExistencias", "FK_Producto_IExistencias"), childOf<CProduccion_Producto_>("CentrosProduccion", "IProductos"), childOf<GrupoProductos_Producto_>("IGrupos", "IProductos")}, {QStringLiteral("Codigo"), QStringLiteral("CodBar1"), QStringLiteral("CodBar2"), QStringLiteral("CodBar3")});
    return t;
}

Producto::Producto(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& CProduccion_Producto_::table()
{
    // The link row declares only the centre as a reference. The product side, IProductos, serves
    // as the foreign key of Producto's collection, so the description supports going from a
    // product to its centres but has no collection for the way back.
    static const datacore::EntityTable t = describe(QStringLiteral("CProduccion_Producto_"), {refTo<CProduccion>("ICentrosProduccion", "Datakernel.CProduccion")}, {}, {});
    return t;
}

CProduccion_Producto_::CProduccion_Producto_(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& GrupoProductos_Producto_::table()
{
    // IGrupos names two things: the collection in Producto::table() and this column of the link
    // row, which holds one group.
    static const datacore::EntityTable t = describe(QStringLiteral("GrupoProductos_Producto_"), {refTo<GrupoProductos>("IGrupos", "Datakernel.GrupoProductos")}, {}, {});
    return t;
}

GrupoProductos_Producto_::GrupoProductos_Producto_(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& CProduccion::table()
{
    // AlmacenMP and AlmacenPT are separate columns with the same target class, so they may name
    // two warehouses or the same one twice.
    static const datacore::EntityTable t = describe(QStringLiteral("CProduccion"), {refTo<Almacen>("AlmacenMP", "Datakernel.Almacen"), refTo<Almacen>("AlmacenPT", "Datakernel.Almacen")}, {}, {QStringLiteral("Codigo")});
    return t;
}

CProduccion::CProduccion(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& CConsumo::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("CConsumo"), {refTo<Almacen>("IAlmacen", "Datakernel.Almacen"), refTo<GrupoProductos>("uf_grupoprod", "Datakernel.GrupoProductos")}, {}, {});
    return t;
}

CConsumo::CConsumo(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Domicilio::table()
{
    // Ciudad belongs to the clientbase namespace, so its id starts with "Clientbase." and it has
    // no row in kClasses below.
    static const datacore::EntityTable t = describe(QStringLiteral("Domicilio"), {refTo<clientbase::Ciudad>("ICiudad", "Clientbase.Ciudad")}, {}, {});
    return t;
}

Domicilio::Domicilio(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& TipoCliente::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("TipoCliente"), {}, {}, {});
    return t;
}

TipoCliente::TipoCliente(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Cliente::table()
{
    // The address is a record of its own, so a customer's city is two steps away: Domicilio1 and
    // then ICiudad.
    static const datacore::EntityTable t = describe(QStringLiteral("Cliente"), {refTo<Domicilio>("Domicilio1", "Datakernel.Domicilio"), refTo<Divisa>("IDivisa", "Datakernel.Divisa"), refTo<TipoCliente>("Tipo", "Datakernel.TipoCliente")}, {}, {QStringLiteral("Codigo")});
    return t;
}

Cliente::Cliente(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Agente::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Agente"), {refTo<Domicilio>("IDomicilio", "Datakernel.Domicilio")}, {}, {QStringLiteral("Codigo")});
    return t;
}

Agente::Agente(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Repartidor::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Repartidor"), {}, {}, {QStringLiteral("Codigo")});
    return t;
}

Repartidor::Repartidor(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& TarjetaCredito::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("TarjetaCredito"), {}, {}, {});
    return t;
}

TarjetaCredito::TarjetaCredito(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& VentaPredeterminada::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("VentaPredeterminada"), {refTo<Cliente>("ICliente", "Datakernel.Cliente")}, {}, {});
    return t;
}

VentaPredeterminada::VentaPredeterminada(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Cajero::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Cajero"), {}, {}, {QStringLiteral("Codigo")});
    return t;
}

Cajero::Cajero(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Caja::table()
{
    // The register names a centre and no warehouse; the warehouse follows from the IAlmacen of
    // that centre.
    static const datacore::EntityTable t = describe(QStringLiteral("Caja"), {refTo<CConsumo>("CentroConsumo", "Datakernel.CConsumo")}, {}, {});
    return t;
}

Caja::Caja(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Corte::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("Corte"), {refTo<Cajero>("ICajero", "Datakernel.Cajero"), refTo<Caja>("ICaja", "Datakernel.Caja")}, {}, {});
    return t;
}

Corte::Corte(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& BlockDocumentos::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("BlockDocumentos"), {}, {}, {});
    return t;
}

BlockDocumentos::BlockDocumentos(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& FoliosDocumentos::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("FoliosDocumentos"), {refTo<BlockDocumentos>("Block", "Datakernel.BlockDocumentos")}, {}, {});
    return t;
}

FoliosDocumentos::FoliosDocumentos(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& DetalleTarjetas::table()
{
    // Each card line has a currency of its own beside the one of its MovCaja, so the lines of one
    // movement can differ in currency.
    static const datacore::EntityTable t = describe(QStringLiteral("DetalleTarjetas"), {refTo<Divisa>("IDivisa", "Datakernel.Divisa"), refTo<TarjetaCredito>("ITarjeta", "Datakernel.TarjetaCredito")}, {}, {});
    return t;
}

DetalleTarjetas::DetalleTarjetas(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& DetalleOtrasFormas::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("DetalleOtrasFormas"), {refTo<Divisa>("IDivisa", "Datakernel.Divisa")}, {}, {});
    return t;
}

DetalleOtrasFormas::DetalleOtrasFormas(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& MovCaja::table()
{
    // The qualified class names are needed because MovCaja has methods called DetalleTarjetas and
    // DetalleOtrasFormas: inside this member function the bare names would find the methods and
    // the template arguments would not compile. The quoted names are the collection names and need
    // no qualifier.
    static const datacore::EntityTable t = describe(QStringLiteral("MovCaja"), {refTo<Divisa>("IDivisa", "Datakernel.Divisa"), refTo<Categoria>("ICategoria", "Datakernel.Categoria"), refTo<Corte>("ICorte", "Datakernel.Corte"), refTo<Cliente>("ICliente", "Datakernel.Cliente")}, {childOf<::entities::DetalleTarjetas>("DetalleTarjetas", "FK_MovCaja_Tarjetas"), childOf<::entities::DetalleOtrasFormas>("DetalleOtrasFormas", "FK_MovCaja_OtrasFormas")}, {QStringLiteral("Referencia")});
    return t;
}

MovCaja::MovCaja(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& DVenta::table()
{
    // Documento is held as a key because the sale itself lists DVenta rows under Detalle: a full
    // Venta here would lead from a line to its sale and back to the lines. The remaining
    // references make full objects.
    static const datacore::EntityTable t = describe(QStringLiteral("DVenta"), {refTo<Producto>("IProducto", "Datakernel.Producto"), keyOnly("Documento", "Venta"), refTo<Almacen>("IAlmacen", "Datakernel.Almacen"), refTo<CConsumo>("ICConsumo", "Datakernel.CConsumo")}, {}, {});
    return t;
}

DVenta::DVenta(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Venta::table()
{
    // AplicadoA points from one sale to another in the same table; kept as a key, it does not
    // start a chain of Venta objects, each with references of its own. Detalle pairs with the
    // Documento reference of DVenta, but the rows are tied to the sale by the column
    // FK_Venta_Detalle.
    static const datacore::EntityTable t = describe(QStringLiteral("Venta"), {refTo<FoliosDocumentos>("IFolio", "Datakernel.FoliosDocumentos"), refTo<Cliente>("ICliente", "Datakernel.Cliente"), refTo<Agente>("IAgente", "Datakernel.Agente"), refTo<CConsumo>("ICConsumo", "Datakernel.CConsumo"), refTo<Caja>("ICaja", "Datakernel.Caja"), refTo<Corte>("ICorte", "Datakernel.Corte"), refTo<MovCaja>("IMovCaja", "Datakernel.MovCaja"), refTo<Repartidor>("IRepartidor", "Datakernel.Repartidor"), refTo<Divisa>("IDivisa", "Datakernel.Divisa"), keyOnly("AplicadoA", "Venta")}, {childOf<DVenta>("Detalle", "FK_Venta_Detalle")}, {QStringLiteral("Referencia")});
    return t;
}

Venta::Venta(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& DAdic2::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("DAdic2"), {refTo<Producto>("IProducto", "Datakernel.Producto")}, {}, {});
    return t;
}

DAdic2::DAdic2(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& DAdicionales::table()
{
    // The first of two levels of extras. Its rows have children of class DAdic2, and DAdic2
    // declares no collection, so the nesting ends there.
    static const datacore::EntityTable t = describe(QStringLiteral("DAdicionales"), {refTo<Producto>("IProducto", "Datakernel.Producto")}, {childOf<DAdic2>("IAdicionales", "FK_DAdicionales_IAdicionales")}, {});
    return t;
}

DAdicionales::DAdicionales(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& DCantidades::table()
{
    static const datacore::EntityTable t = describe(QStringLiteral("DCantidades"), {refTo<Producto>("IProducto", "Datakernel.Producto")}, {}, {});
    return t;
}

DCantidades::DCantidades(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& DOrden::table()
{
    // Two independent lists hang from one line, each with its own foreign key, so a DAdicionales
    // row and a DCantidades row have no link to each other beyond the shared line.
    static const datacore::EntityTable t = describe(QStringLiteral("DOrden"), {refTo<Producto>("IProducto", "Datakernel.Producto"), refTo<Divisa>("IDivisa", "Datakernel.Divisa")}, {childOf<DAdicionales>("Adicionales", "FK_DOrden_Adicionales"), childOf<DCantidades>("CantidadesVariadas", "FK_DOrden_CantidadesVariadas")}, {});
    return t;
}

DOrden::DOrden(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Orden::table()
{
    // IVenta is a full reference, unlike the Documento of DVenta. That makes no loop, since Venta
    // declares no reference or collection that leads to Orden. Below an order the tree runs from
    // Detalle to Adicionales and CantidadesVariadas, and from Adicionales on to IAdicionales.
    static const datacore::EntityTable t = describe(QStringLiteral("Orden"), {refTo<Venta>("IVenta", "Datakernel.Venta"), refTo<Agente>("IAgente", "Datakernel.Agente"), refTo<CProduccion>("ICProduccion", "Datakernel.CProduccion"), refTo<CConsumo>("ICConsumo", "Datakernel.CConsumo"), refTo<Divisa>("IDivisa", "Datakernel.Divisa")}, {childOf<DOrden>("Detalle", "FK_Orden_Detalle")}, {QStringLiteral("Referencia")});
    return t;
}

Orden::Orden(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& DCardex::table()
{
    // IDVenta makes a full sale line, but from there the sale itself is given only as the key in
    // Documento.
    static const datacore::EntityTable t = describe(QStringLiteral("DCardex"), {refTo<Producto>("IProducto", "Datakernel.Producto"), refTo<Almacen>("IAlmacen", "Datakernel.Almacen"), refTo<DVenta>("IDVenta", "Datakernel.DVenta")}, {}, {});
    return t;
}

DCardex::DCardex(QObject* parent) : Entity(table(), parent) {}

const datacore::EntityTable& Cardex::table()
{
    // The sale is a key here while the order is a full reference. No lookup column is listed, so a
    // movement has no finder by text.
    static const datacore::EntityTable t = describe(QStringLiteral("Cardex"), {refTo<Categoria>("ICategoria", "Datakernel.Categoria"), refTo<Orden>("IOrden", "Datakernel.Orden"), keyOnly("IVenta", "Venta")}, {childOf<DCardex>("Movimientos", "FK_Cardex_Movimientos")}, {});
    return t;
}

Cardex::Cardex(QObject* parent) : Entity(table(), parent) {}

namespace {

// One row of the registration list. A plain function pointer is enough because these factories
// need no captured data, unlike the lambda of keyOnly, which has to remember a table name.
struct ClassEntry
{
    const char* name;
    QObject* (*create)();
};

// Gives each class a plain function whose address fits ClassEntry::create. The new object has no
// parent, so nothing deletes it unless the code that receives it takes ownership.
template <typename T> QObject* make()
{
    return new T;
}

// The one list behind both functions below: a new entity needs a row here, besides its class and
// table(), to be registered and named. The text after the dot is the table name given to describe,
// so "Datakernel.Venta" goes with the table "Venta".
const ClassEntry kClasses[] = {
    {"Datakernel.Divisa", make<Divisa>},
    {"Datakernel.Almacen", make<Almacen>},
    {"Datakernel.Marca", make<Marca>},
    {"Datakernel.Departamento", make<Departamento>},
    {"Datakernel.Proveedor", make<Proveedor>},
    {"Datakernel.cfgImpuesto", make<CfgImpuesto>},
    {"Datakernel.Linea", make<Linea>},
    {"Datakernel.GrupoProductos", make<GrupoProductos>},
    {"Datakernel.Categoria", make<Categoria>},
    {"Datakernel.IEnsamble", make<IEnsamble>},
    {"Datakernel.IVariable", make<IVariable>},
    {"Datakernel.Existencias", make<Existencias>},
    {"Datakernel.Producto", make<Producto>},
    {"Datakernel.CProduccion", make<CProduccion>},
    {"Datakernel.CProduccion_Producto_", make<CProduccion_Producto_>},
    {"Datakernel.GrupoProductos_Producto_", make<GrupoProductos_Producto_>},
    {"Datakernel.CConsumo", make<CConsumo>},
    {"Datakernel.Domicilio", make<Domicilio>},
    {"Datakernel.TipoCliente", make<TipoCliente>},
    {"Datakernel.Cliente", make<Cliente>},
    {"Datakernel.Agente", make<Agente>},
    {"Datakernel.Repartidor", make<Repartidor>},
    {"Datakernel.TarjetaCredito", make<TarjetaCredito>},
    {"Datakernel.VentaPredeterminada", make<VentaPredeterminada>},
    {"Datakernel.Cajero", make<Cajero>},
    {"Datakernel.Caja", make<Caja>},
    {"Datakernel.Corte", make<Corte>},
    {"Datakernel.BlockDocumentos", make<BlockDocumentos>},
    {"Datakernel.FoliosDocumentos", make<FoliosDocumentos>},
    {"Datakernel.DetalleTarjetas", make<DetalleTarjetas>},
    {"Datakernel.DetalleOtrasFormas", make<DetalleOtrasFormas>},
    {"Datakernel.MovCaja", make<MovCaja>},
    {"Datakernel.DVenta", make<DVenta>},
    {"Datakernel.Venta", make<Venta>},
    {"Datakernel.DAdic2", make<DAdic2>},
    {"Datakernel.DAdicionales", make<DAdicionales>},
    {"Datakernel.DCantidades", make<DCantidades>},
    {"Datakernel.DOrden", make<DOrden>},
    {"Datakernel.Orden", make<Orden>},
    {"Datakernel.DCardex", make<DCardex>},
    {"Datakernel.Cardex", make<Cardex>},
};

} // namespace

// Reads the same list as registerClasses, so the names returned and the names registered cannot
// drift apart. They come in the order of kClasses.
QStringList classNames()
{
    QStringList names;
    for (const ClassEntry& c : kClasses)
        names << QLatin1String(c.name);
    return names;
}

void registerClasses(core::ObjectFactory& factory)
{
    // Passes c.create without calling it, so this loop creates no entity. The names are string
    // literals and stay valid for the whole run.
    for (const ClassEntry& c : kClasses)
        factory.registerFactory(QLatin1String(c.name), c.create);
}

} // namespace entities
