/*
 * Gives each table a class whose objects load a row and lead on to related rows. A finder picks
 * the column, usually trims the text, and passes connection and load level on to the loading code
 * in Entity. Accessors then fetch single records through ref and lists of rows through collection,
 * both by name. Those names and types have to agree with the table() description of the same
 * class, which the constructor hands to Entity. Where only the key of a sale is held, the accessor
 * returns M_Referencia instead of Venta.
 */
#pragma once

#include "framework/entities/Geography.h"
#include "framework/entities/Entity.h"

namespace core { class ObjectFactory; }

namespace entities {

class Divisa;
class Almacen;
class Marca;
class Departamento;
class Proveedor;
class CfgImpuesto;
class Linea;
class GrupoProductos;
class Categoria;
class IEnsamble;
class IVariable;
class Existencias;
// This declaration is required: IEnsamble returns Producto pointers and is defined before
// Producto.
class Producto;
class CProduccion;
class CProduccion_Producto_;
class GrupoProductos_Producto_;
class CConsumo;
class Domicilio;
class TipoCliente;
class Cliente;
class Agente;
class Repartidor;
class TarjetaCredito;
class VentaPredeterminada;
class Cajero;
class Caja;
class Corte;
class BlockDocumentos;
class FoliosDocumentos;
class DetalleTarjetas;
class DetalleOtrasFormas;
class MovCaja;
class DVenta;
class Venta;
class DAdic2;
class DAdicionales;
class DCantidades;
class DOrden;
class Orden;
class DCardex;
class Cardex;

// The framework's entities, one per table. Every column is a field of its
// own name (FieldbyName, value/set and the typed reads of Entity); the members
// below are the references, collections and finders callers use by name.

// A currency and its exchange rate (TCambio). Table "Divisa".
class Divisa : public Entity
{
    Q_OBJECT
public:
    // Q_INVOKABLE on a constructor lets Qt create the class through its meta-object with
    // QMetaObject::newInstance. The other entities mark their constructors the same way.
    Q_INVOKABLE explicit Divisa(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // Trims the text and searches the column Codigo, so " USD " and "USD" are looked up as the
    // same code. An empty text is not refused here; that is the job of LoadByCode. Cnn and
    // NivelCarga go through unchanged. The other classes with a Codigo column repeat this pair of
    // methods, except Producto, which handles its texts in loadByText.
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        // The test for empty text comes first, so && skips the load: "   " trims to "" and gives
        // false without a lookup. The code is passed on untrimmed because LoadFromADOCByCodigo
        // trims it.
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A warehouse. Table "Almacen".
class Almacen : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Almacen(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    // For text typed or scanned by a user this is the better entry than LoadFromADOCByCodigo,
    // since a blank input ends here with false.
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A brand. Table "Marca".
class Marca : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Marca(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A department. Table "Departamento".
class Departamento : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Departamento(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A supplier. Table "Proveedor".
class Proveedor : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Proveedor(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A tax configuration: four texts of rates such as "16%|11%". Table "cfgImpuesto".
class CfgImpuesto : public Entity
{
    Q_OBJECT
public:
    // Has no finder of its own; from a product it is reached through Producto::Impuestos().
    Q_INVOKABLE explicit CfgImpuesto(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
};

// A product line; Clase 1 raw materials, 2 recipes, 3-5 articles and services. Table "Linea".
class Linea : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Linea(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // The search uses the code alone. Clase plays no part in it, so a caller that accepts only
    // recipes has to test for Clase 2 after loading.
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A product group. Table "GrupoProductos".
class GrupoProductos : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit GrupoProductos(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // Only the ends of the name are trimmed; spaces inside it stay, so a name typed with two inner
    // spaces is a different text from the one with a single space. There is no LoadByCode here to
    // stop an empty text, which goes on to loadByKeyColumn as it is.
    Q_INVOKABLE bool LoadFromADOCByNombre(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Nombre"), value.trimmed(), Cnn, NivelCarga);
    }
};

// A category of cash and stock movements. Table "Categoria".
class Categoria : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Categoria(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // One table serves MovCaja and Cardex, which both refer to it as ICategoria. The finder does
    // not ask which of the two the category is meant for.
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A fixed ingredient of a recipe. Table "IEnsamble".
class IEnsamble : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit IEnsamble(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // The ingredient is a Producto like the one that owns the row, so it can have Elementos of its
    // own; code that walks a recipe down has to allow for several levels.
    Producto* Elemento() { return ref<Producto>(QStringLiteral("Elemento")); }
    Producto* Reemplazo() { return ref<Producto>(QStringLiteral("Reemplazo")); }
};

// A group row of a variable recipe. Table "IVariable".
class IVariable : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit IVariable(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // Gives the group only. GrupoProductos has no collection of its members; membership is kept in
    // the rows of GrupoProductos_Producto_.
    GrupoProductos* Grupo() { return ref<GrupoProductos>(QStringLiteral("Grupo")); }
};

// The stock of a product in a warehouse. Table "Existencias".
class Existencias : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Existencias(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // Tells apart the rows of Producto::IExistencias(). A row has no accessor for its product, so
    // keep the product at hand while going through them.
    Almacen* IAlmacen() { return ref<Almacen>(QStringLiteral("IAlmacen")); }
};

// A product: raw material (IClase 1), recipe (2), concept (3) or article (4). Table "Producto".
class Producto : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Producto(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // ref takes the column as text, so the compiler cannot notice a misspelling: the string has to
    // equal the column declared in Producto::table(), and the type has to be the one given to
    // refTo there. The same pairing holds for the other references in this header.
    Linea* ILinea() { return ref<Linea>(QStringLiteral("ILinea")); }
    Marca* IMarca() { return ref<Marca>(QStringLiteral("IMarca")); }
    Divisa* IDivisa() { return ref<Divisa>(QStringLiteral("IDivisa")); }
    Departamento* IDepartamento() { return ref<Departamento>(QStringLiteral("IDepartamento")); }
    CfgImpuesto* Impuestos() { return ref<CfgImpuesto>(QStringLiteral("Impuestos")); }
    // Suppliers sit in three fixed columns and not in a collection, so code that asks whether a
    // product comes from a given supplier has to check all three accessors.
    Proveedor* Proveedor1() { return ref<Proveedor>(QStringLiteral("Proveedor1")); }
    Proveedor* Proveedor2() { return ref<Proveedor>(QStringLiteral("Proveedor2")); }
    Proveedor* Proveedor3() { return ref<Proveedor>(QStringLiteral("Proveedor3")); }
    // The rows are IEnsamble objects, and the ingredient of each is its Elemento(). A complete
    // view of a recipe also needs IVariables(), whose rows name groups. The text passed to
    // collection is the name given to childOf in table().
    Coleccion* Elementos() { return collection(QStringLiteral("Elementos")); }
    Coleccion* IVariables() { return collection(QStringLiteral("IVariables")); }
    Coleccion* IExistencias() { return collection(QStringLiteral("IExistencias")); }
    // The production centres that prepare a recipe (links of CProduccion_Producto_).
    Coleccion* CentrosProduccion() { return collection(QStringLiteral("CentrosProduccion")); }
    // The product groups the product belongs to (links of GrupoProductos_Producto_).
    Coleccion* IGrupos() { return collection(QStringLiteral("IGrupos")); }
    // Passes the text on untrimmed, whereas the Codigo finders of the other entities trim it
    // before calling loadByKeyColumn. The bar-code finders below do the same, so the handling of
    // product texts is kept in one place, loadByText.
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByText(QStringLiteral("Codigo"), value, Cnn, NivelCarga);
    }
    // Searches CodBar1 alone: a bar code stored in CodBar2 is not found by this call. The two
    // finders after it cover one column each in the same way.
    Q_INVOKABLE bool LoadFromADOCByCodBar1(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByText(QStringLiteral("CodBar1"), value, Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadFromADOCByCodBar2(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByText(QStringLiteral("CodBar2"), value, Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadFromADOCByCodBar3(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByText(QStringLiteral("CodBar3"), value, Cnn, NivelCarga);
    }
    // By code, or by any of the three bar codes; an empty text finds nothing.
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1);
    Q_INVOKABLE bool LoadByBarcode(const QString& barcode, db::Connection* Cnn = nullptr, int NivelCarga = 1);

private:
    // Empty codes and bar codes are many; none of them names a product.
    bool loadByText(const QString& column, const QString& value, db::Connection* Cnn, int NivelCarga);
};

// A production centre (kitchen, bar). Table "CProduccion".
class CProduccion : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CProduccion(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // AlmacenMP() and AlmacenPT() read different columns, so code that moves stock for a centre
    // has to pick the right one; both return the same type, and the compiler will not catch a
    // swap.
    Almacen* AlmacenMP() { return ref<Almacen>(QStringLiteral("AlmacenMP")); }
    Almacen* AlmacenPT() { return ref<Almacen>(QStringLiteral("AlmacenPT")); }
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A production centre that prepares a recipe. Table "CProduccion_Producto_".
class CProduccion_Producto_ : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CProduccion_Producto_(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // The second half of the way from a product to its centres: take a row from
    // Producto::CentrosProduccion() and call this on it. The link has no accessor for the product.
    CProduccion* ICentrosProduccion() { return ref<CProduccion>(QStringLiteral("ICentrosProduccion")); }
};

// A product's membership of a product group. Table "GrupoProductos_Producto_".
class GrupoProductos_Producto_ : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit GrupoProductos_Producto_(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // Returns a single group, whereas Producto::IGrupos() returns the collection of these link
    // rows.
    GrupoProductos* IGrupos() { return ref<GrupoProductos>(QStringLiteral("IGrupos")); }
};

// A consumption centre. Table "CConsumo".
class CConsumo : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CConsumo(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Almacen* IAlmacen() { return ref<Almacen>(QStringLiteral("IAlmacen")); }
    // The method keeps the exact spelling of the column, lower case included, so the same name
    // serves for the accessor and for the reference declared in table().
    GrupoProductos* uf_grupoprod() { return ref<GrupoProductos>(QStringLiteral("uf_grupoprod")); }
};

// An address. Table "Domicilio".
class Domicilio : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Domicilio(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    clientbase::Ciudad* ICiudad() { return ref<clientbase::Ciudad>(QStringLiteral("ICiudad")); }
};

// A customer type. Table "TipoCliente".
class TipoCliente : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TipoCliente(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
};

// A customer. Table "Cliente".
class Cliente : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Cliente(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // Cliente keeps its address under Domicilio1 and Agente under IDomicilio, so code that handles
    // both needs a different call for each, though the type returned is the same.
    Domicilio* Domicilio1() { return ref<Domicilio>(QStringLiteral("Domicilio1")); }
    Divisa* IDivisa() { return ref<Divisa>(QStringLiteral("IDivisa")); }
    TipoCliente* Tipo() { return ref<TipoCliente>(QStringLiteral("Tipo")); }
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A waiter; uf_Capitan marks a captain. Table "Agente".
class Agente : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Agente(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Domicilio* IDomicilio() { return ref<Domicilio>(QStringLiteral("IDomicilio")); }
    // uf_Capitan is not part of the search, so a captain is found by code like the other waiters;
    // test the field after loading where the difference matters.
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A delivery person. Table "Repartidor".
class Repartidor : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Repartidor(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A card type. Table "TarjetaCredito".
class TarjetaCredito : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TarjetaCredito(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
};

// The defaults of a workstation's sales. Table "VentaPredeterminada".
class VentaPredeterminada : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit VentaPredeterminada(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // The only reference this class declares; the other defaults are plain columns, read as
    // fields.
    Cliente* ICliente() { return ref<Cliente>(QStringLiteral("ICliente")); }
};

// A cashier. Table "Cajero".
class Cajero : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Cajero(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), value.trimmed(), Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadByCode(const QString& code, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
    }
};

// A cash register. Table "Caja".
class Caja : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Caja(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // Returns a consumption centre, not a production centre: CConsumo and CProduccion are
    // unrelated classes apart from their common base.
    CConsumo* CentroConsumo() { return ref<CConsumo>(QStringLiteral("CentroConsumo")); }
};

// A cash cut. Table "Corte".
class Corte : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Corte(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Cajero* ICajero() { return ref<Cajero>(QStringLiteral("ICajero")); }
    // The way from a cut to its consumption centre goes through here: ICaja() and then
    // CentroConsumo().
    Caja* ICaja() { return ref<Caja>(QStringLiteral("ICaja")); }
};

// A document series. Table "BlockDocumentos".
class BlockDocumentos : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit BlockDocumentos(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
};

// A folio given out by a series. Table "FoliosDocumentos".
class FoliosDocumentos : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit FoliosDocumentos(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // The link runs from folio to series only; BlockDocumentos has no collection of the folios it
    // gave out.
    BlockDocumentos* Block() { return ref<BlockDocumentos>(QStringLiteral("Block")); }
};

// A card payment of a cash movement. Table "DetalleTarjetas".
class DetalleTarjetas : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DetalleTarjetas(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // The currency of this line, separate from MovCaja::IDivisa(). Code that adds up the lines
    // should not assume that the two are the same record.
    Divisa* IDivisa() { return ref<Divisa>(QStringLiteral("IDivisa")); }
    TarjetaCredito* ITarjeta() { return ref<TarjetaCredito>(QStringLiteral("ITarjeta")); }
};

// A payment of a cash movement by another form. Table "DetalleOtrasFormas".
class DetalleOtrasFormas : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DetalleOtrasFormas(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Divisa* IDivisa() { return ref<Divisa>(QStringLiteral("IDivisa")); }
};

// A cash movement. Table "MovCaja".
class MovCaja : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MovCaja(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Divisa* IDivisa() { return ref<Divisa>(QStringLiteral("IDivisa")); }
    Categoria* ICategoria() { return ref<Categoria>(QStringLiteral("ICategoria")); }
    Corte* ICorte() { return ref<Corte>(QStringLiteral("ICorte")); }
    Cliente* ICliente() { return ref<Cliente>(QStringLiteral("ICliente")); }
    // The card lines and the other-form lines (the columns Tarjetas and Vales
    // hold their totals).
    Coleccion* DetalleTarjetas() { return collection(QStringLiteral("DetalleTarjetas")); }
    // Named like its row class, which it hides inside MovCaja. A member added here that needs the
    // class has to write ::entities::DetalleOtrasFormas.
    Coleccion* DetalleOtrasFormas() { return collection(QStringLiteral("DetalleOtrasFormas")); }
    // Searches Referencia with the ends trimmed. No test for empty text stands before it, so an
    // empty reference reaches loadByKeyColumn. Venta and Orden have the same finder, each on its
    // own table.
    Q_INVOKABLE bool LoadFromADOCByReferencia(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Referencia"), value.trimmed(), Cnn, NivelCarga);
    }
};

// A sale line. Table "DVenta".
class DVenta : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DVenta(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Producto* IProducto() { return ref<Producto>(QStringLiteral("IProducto")); }
    // Returns the holder of a key and not a Venta, so the sale has to be loaded separately when
    // its fields are needed. The column Documento of Venta is something else: it holds the kind of
    // document, such as 6 for a ticket.
    M_Referencia* Documento() { return ref<M_Referencia>(QStringLiteral("Documento")); }
    Almacen* IAlmacen() { return ref<Almacen>(QStringLiteral("IAlmacen")); }
    // The line has its own centre beside Venta::ICConsumo(), so the lines of one sale can name
    // different centres.
    CConsumo* ICConsumo() { return ref<CConsumo>(QStringLiteral("ICConsumo")); }
};

// A sale document: ticket (Documento 6), invoice (4) or credit note (5). Table "Venta".
class Venta : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Venta(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    FoliosDocumentos* IFolio() { return ref<FoliosDocumentos>(QStringLiteral("IFolio")); }
    Cliente* ICliente() { return ref<Cliente>(QStringLiteral("ICliente")); }
    Agente* IAgente() { return ref<Agente>(QStringLiteral("IAgente")); }
    CConsumo* ICConsumo() { return ref<CConsumo>(QStringLiteral("ICConsumo")); }
    Caja* ICaja() { return ref<Caja>(QStringLiteral("ICaja")); }
    // The cut of the sale itself. IMovCaja()->ICorte() reads another column, in the cash movement,
    // and nothing here keeps the two equal.
    Corte* ICorte() { return ref<Corte>(QStringLiteral("ICorte")); }
    MovCaja* IMovCaja() { return ref<MovCaja>(QStringLiteral("IMovCaja")); }
    Repartidor* IRepartidor() { return ref<Repartidor>(QStringLiteral("IRepartidor")); }
    Divisa* IDivisa() { return ref<Divisa>(QStringLiteral("IDivisa")); }
    // Typed M_Referencia, like DVenta::Documento(), although it points to the same table as this
    // class. To read the lines or the customer of that other sale, load it as a Venta by its key.
    M_Referencia* AplicadoA() { return ref<M_Referencia>(QStringLiteral("AplicadoA")); }
    // The rows are DVenta objects. Orden has a Detalle() too, but its rows are DOrden objects, so
    // shared code cannot tell the row class from the name.
    Coleccion* Detalle() { return collection(QStringLiteral("Detalle")); }
    // Compares Referencia alone and does not look at the kind of document. Where only an invoice
    // will do, test for Documento 4 after loading.
    Q_INVOKABLE bool LoadFromADOCByReferencia(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Referencia"), value.trimmed(), Cnn, NivelCarga);
    }
};

// An extra of an extra. Table "DAdic2".
class DAdic2 : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DAdic2(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Producto* IProducto() { return ref<Producto>(QStringLiteral("IProducto")); }
};

// An extra of an order line. Table "DAdicionales".
class DAdicionales : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DAdicionales(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Producto* IProducto() { return ref<Producto>(QStringLiteral("IProducto")); }
    // The rows are DAdic2 objects and not further DAdicionales, so a walk through the extras is
    // two nested loops of different types, not a recursion.
    Coleccion* IAdicionales() { return collection(QStringLiteral("IAdicionales")); }
};

// A changed ingredient quantity of an order line (a code). Table "DCantidades".
class DCantidades : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DCantidades(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // The ingredient that was changed; the product ordered is the IProducto() of the DOrden line
    // that holds this row.
    Producto* IProducto() { return ref<Producto>(QStringLiteral("IProducto")); }
};

// An order line. Table "DOrden".
class DOrden : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DOrden(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Producto* IProducto() { return ref<Producto>(QStringLiteral("IProducto")); }
    // Kept per line, beside Orden::IDivisa() for the whole order.
    Divisa* IDivisa() { return ref<Divisa>(QStringLiteral("IDivisa")); }
    // Each extra is a product of its own and may have extras in turn, through
    // DAdicionales::IAdicionales(). CantidadesVariadas() is a separate list and has no second
    // level.
    Coleccion* Adicionales() { return collection(QStringLiteral("Adicionales")); }
    Coleccion* CantidadesVariadas() { return collection(QStringLiteral("CantidadesVariadas")); }
};

// A production order. Table "Orden".
class Orden : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Orden(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    // A full Venta, so the lines of the sale are within reach as IVenta()->Detalle(). Those are
    // DVenta rows, distinct from the DOrden rows of this order's own Detalle().
    Venta* IVenta() { return ref<Venta>(QStringLiteral("IVenta")); }
    Agente* IAgente() { return ref<Agente>(QStringLiteral("IAgente")); }
    // Easily mixed up with ICConsumo() below. The return types differ, so a swapped call shows up
    // at compile time, but a swapped column text would not.
    CProduccion* ICProduccion() { return ref<CProduccion>(QStringLiteral("ICProduccion")); }
    CConsumo* ICConsumo() { return ref<CConsumo>(QStringLiteral("ICConsumo")); }
    Divisa* IDivisa() { return ref<Divisa>(QStringLiteral("IDivisa")); }
    Coleccion* Detalle() { return collection(QStringLiteral("Detalle")); }
    Q_INVOKABLE bool LoadFromADOCByReferencia(const QString& value, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Referencia"), value.trimmed(), Cnn, NivelCarga);
    }
};

// A line of a stock movement. Table "DCardex".
class DCardex : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DCardex(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Producto* IProducto() { return ref<Producto>(QStringLiteral("IProducto")); }
    // The warehouse belongs to the line; Cardex declares none, so the lines of one movement can
    // name different warehouses.
    Almacen* IAlmacen() { return ref<Almacen>(QStringLiteral("IAlmacen")); }
    DVenta* IDVenta() { return ref<DVenta>(QStringLiteral("IDVenta")); }
};

// A stock movement. Table "Cardex".
class Cardex : public Entity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Cardex(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    Categoria* ICategoria() { return ref<Categoria>(QStringLiteral("ICategoria")); }
    // IOrden()->IVenta() gives a Venta object, while IVenta() below gives only a key. They read
    // different columns in different tables, so use the one whose record is meant.
    Orden* IOrden() { return ref<Orden>(QStringLiteral("IOrden")); }
    M_Referencia* IVenta() { return ref<M_Referencia>(QStringLiteral("IVenta")); }
    // The rows are DCardex objects. Product and warehouse are found on them and not on the
    // movement, so stock figures have to be worked out line by line.
    Coleccion* Movimientos() { return collection(QStringLiteral("Movimientos")); }
};

// Registers every entity class under "Datakernel.<table>". Registering again
// changes nothing.
void registerClasses(core::ObjectFactory& factory);
// The names registered, "Datakernel.Venta" and the rest.
QStringList classNames();

} // namespace entities
