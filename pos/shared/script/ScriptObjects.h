#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace cashrules { class LBEfectivo; }
namespace db { class Connection; }
namespace fingerkit::mesa { class AutoCodigo; }
namespace receivables { class LBCXC; }
namespace salesrules { class LBPromocion; class LBVenta; }
namespace stockrules { class LBInventario; }
namespace vqlbn { class vqLBN; }

namespace pos {

struct SaleSettings;

// The framework's business objects as "pos.js" reaches them. Each adapter
// asks the program for the live object at every call (the script sees a
// cut opened or a logic made after it was loaded) and offers only the
// members the program's objects publish, with numbers, texts and plain
// objects in and out. An object the program does not have answers as a
// failed call: null, with its error members set.
//
// Amounts come out as numbers, null when they cannot be read.

// "Catalogos": the catalogue's values of the sale settings loaded at log-in.
class ScriptCatalogs : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int DecPreMontos READ DecPreMontos)
    Q_PROPERTY(QString FormatoMontos READ FormatoMontos)
    Q_PROPERTY(int MetodoPorcentaje READ MetodoPorcentaje)
    Q_PROPERTY(double PKDivisaPredeterminada READ PKDivisaPredeterminada)
    Q_PROPERTY(QString Leyenda READ Leyenda)
public:
    explicit ScriptCatalogs(std::function<const SaleSettings*()> settings, QObject* parent = nullptr);

    int DecPreMontos() const;
    QString FormatoMontos() const;
    int MetodoPorcentaje() const;
    double PKDivisaPredeterminada() const;
    // The legend of the setting "QJCA017" ("" when none).
    QString Leyenda() const;

private:
    std::function<const SaleSettings*()> m_settings;
};

// The last error of an adapted object, as its own members say it.
class ScriptLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int LastErrCode READ LastErrCode)
    Q_PROPERTY(QString LastErrDescrip READ LastErrDescrip)
public:
    using QObject::QObject;

    int LastErrCode() const { return m_code; }
    QString LastErrDescrip() const { return m_text; }

protected:
    // What one of the object's figures reads (an amount or a quantity) as a
    // number, with the object's error kept; null when it could not be read
    // or the program has no such object.
    template <class Logic, class Read>
    QJSValue figure(Logic* logic, Read read)
    {
        if (!logic)
            return missing();
        const auto value = read(*logic);
        keep(logic->LastErrCode, logic->LastErrDescrip);
        return value ? QJSValue(value->toDouble()) : QJSValue(QJSValue::NullValue);
    }
    QJSValue missing();
    void keep(qint64 code, const QString& text);

private:
    int m_code = 0;
    QString m_text;
};

// "LBEfectivo": the cash logic and its current cut.
class ScriptCash : public ScriptLogic
{
    Q_OBJECT
public:
    explicit ScriptCash(std::function<cashrules::LBEfectivo*()> cash, QObject* parent = nullptr);

    // The cut this workstation works in (its fields by name), or null.
    Q_INVOKABLE QObject* CorteActual() const;
    // The register's open cut (its fields by name), or null when it has none.
    Q_INVOKABLE QObject* CorteAbierto(double caja);
    // What the register's open cut took in by one payment form (1 cash),
    // of one currency (0 every currency).
    Q_INVOKABLE QJSValue SaldoCaja(double caja, int forma = 1, double divisa = 0);
    // What left the drawer during the cut.
    Q_INVOKABLE QJSValue DeduccionCorte(double corte, double caja);

private:
    std::function<cashrules::LBEfectivo*()> m_cash;
};

// "LBCXC" and "CuentasXCobrar": customers' charges and balances.
class ScriptReceivables : public ScriptLogic
{
    Q_OBJECT
    Q_PROPERTY(double Tolerancia READ Tolerancia)
public:
    explicit ScriptReceivables(std::function<receivables::LBCXC*()> logic, QObject* parent = nullptr);

    Q_INVOKABLE QJSValue SaldoCliente(double cliente);
    double Tolerancia() const;

private:
    std::function<receivables::LBCXC*()> m_logic;
};

// "LBVenta": the customer's credit limit (0 none, below 0 unlimited).
class ScriptSales : public ScriptLogic
{
    Q_OBJECT
public:
    explicit ScriptSales(std::function<salesrules::LBVenta*()> logic, QObject* parent = nullptr);

    Q_INVOKABLE QJSValue LimiteCredito(double cliente);

private:
    std::function<salesrules::LBVenta*()> m_logic;
};

// "LBInventario": the stock of a product in a warehouse.
class ScriptStock : public ScriptLogic
{
    Q_OBJECT
public:
    explicit ScriptStock(std::function<stockrules::LBInventario*()> logic, QObject* parent = nullptr);

    Q_INVOKABLE QJSValue Existencia(double producto, double almacen);

private:
    std::function<stockrules::LBInventario*()> m_logic;
};

// "LBPromocion": applies the promotions a sale earns; the answer is
// {Codigo, Exito} (Codigo: the promotions applied, 0 with Exito false a gift
// short of stock, -99 an error).
class ScriptPromotions : public ScriptLogic
{
    Q_OBJECT
public:
    explicit ScriptPromotions(std::function<salesrules::LBPromocion*()> logic, QObject* parent = nullptr);

    Q_INVOKABLE QJSValue AplicarPromociones(double venta, bool conTransaccion);

private:
    std::function<salesrules::LBPromocion*()> m_logic;
};

// "Autocodigo": the next automatic code of an entity ("Cliente") and a
// prefix. Taken inside the connection's open transaction when there is one
// (it then stands or falls with it), else in a transaction of its own. ""
// when none can be given (LastErrDescrip says why).
class ScriptAutoCode : public ScriptLogic
{
    Q_OBJECT
public:
    explicit ScriptAutoCode(std::function<fingerkit::mesa::AutoCodigo*()> codes, QObject* parent = nullptr);

    Q_INVOKABLE QString NewCode(const QString& entidad, const QString& prefijo);

private:
    std::function<fingerkit::mesa::AutoCodigo*()> m_codes;
};

// An object whose members read rows of the database: a list of rows is an
// array of plain objects (fields by name; amounts and quantities as
// numbers, null fields null), a row such an object or null, a figure a
// number or null. A read that fails answers null with the error kept.
// Nothing here writes: what changes data goes through the programs' screens,
// which check the user's rights.
class ScriptReader : public ScriptLogic
{
    Q_OBJECT
public:
    explicit ScriptReader(std::function<db::Connection*()> connection, QObject* parent = nullptr);

protected:
    QJSValue rows(const QString& sql, const QVariantList& values = {});
    QJSValue row(const QString& sql, const QVariantList& values = {});
    QJSValue number(const QString& sql, const QVariantList& values = {});

private:
    std::function<db::Connection*()> m_connection;
};

// "Paises": the countries, their states and their cities (Sys_PK, Codigo,
// Nombre each, by name).
class ScriptCountries : public ScriptReader
{
    Q_OBJECT
public:
    using ScriptReader::ScriptReader;
    Q_INVOKABLE QJSValue Paises();
    Q_INVOKABLE QJSValue Estados(double pais);
    Q_INVOKABLE QJSValue Ciudades(double estado);
};

// "LBCxP" and "CuentasXPagar": what the restaurant owes a supplier.
class ScriptPayables : public ScriptReader
{
    Q_OBJECT
    Q_PROPERTY(double Tolerancia READ Tolerancia)
public:
    ScriptPayables(std::function<db::Connection*()> connection, std::function<const SaleSettings*()> settings,
                   QObject* parent = nullptr);
    Q_INVOKABLE QJSValue SaldoProveedor(double proveedor);
    double Tolerancia() const;

private:
    std::function<const SaleSettings*()> m_settings;
};

// "Venta": a sale as its ticket shows it: its data (with its customer's
// name and its total), its lines and its total.
class ScriptSale : public ScriptReader
{
    Q_OBJECT
public:
    using ScriptReader::ScriptReader;
    Q_INVOKABLE QJSValue Datos(double venta);
    Q_INVOKABLE QJSValue Detalle(double venta);
    Q_INVOKABLE QJSValue Total(double venta);
};

// "Inventario": the warehouses, a product's data and its stock in all of
// them.
class ScriptInventory : public ScriptReader
{
    Q_OBJECT
public:
    using ScriptReader::ScriptReader;
    Q_INVOKABLE QJSValue Almacenes();
    Q_INVOKABLE QJSValue Producto(double producto);
    Q_INVOKABLE QJSValue ExistenciaTotal(double producto);
};

// "Impuestos": the tax configurations and a product's (rates as the
// catalogue writes them, "16%|11%").
class ScriptTaxes : public ScriptReader
{
    Q_OBJECT
public:
    using ScriptReader::ScriptReader;
    Q_INVOKABLE QJSValue Configuraciones();
    Q_INVOKABLE QJSValue ImpuestosProducto(double producto);
};

// "Promocion": the promotions in force on a sale's date and those applied
// to it (with the gift line each one added).
class ScriptPromotion : public ScriptReader
{
    Q_OBJECT
public:
    using ScriptReader::ScriptReader;
    Q_INVOKABLE QJSValue Vigentes(double venta);
    Q_INVOKABLE QJSValue Aplicadas(double venta);
};

// "BMTAsistentes": the product search of the assistants: the products on
// sale whose code or description holds the text (at most 50, by
// description).
class ScriptAssistants : public ScriptReader
{
    Q_OBJECT
public:
    using ScriptReader::ScriptReader;
    Q_INVOKABLE QJSValue BuscarProductos(const QString& texto);
};

// The script objects after the program's own nine, in their order.
class FrameworkScriptObjects
{
public:
    struct Sources
    {
        std::function<const SaleSettings*()> settings;
        std::function<cashrules::LBEfectivo*()> cash;
        std::function<receivables::LBCXC*()> receivables;
        std::function<salesrules::LBVenta*()> sales;
        std::function<stockrules::LBInventario*()> stock;
        std::function<vqlbn::vqLBN*()> functions;
        std::function<salesrules::LBPromocion*()> promotions;
        std::function<fingerkit::mesa::AutoCodigo*()> codes;
        std::function<db::Connection*()> connection;
    };
    explicit FrameworkScriptObjects(Sources sources);
    ~FrameworkScriptObjects();

    // Rows 10 to 26: "Catalogos" … "BMTAsistentes".
    QList<QPair<QString, QObject*>> objects();

private:
    Sources m_sources;
    ScriptCatalogs m_catalogs;
    ScriptCountries m_countries;
    ScriptCash m_cash;
    ScriptReceivables m_receivablesLogic;
    ScriptPayables m_payablesLogic;
    ScriptSale m_sale;
    ScriptSales m_sales;
    ScriptReceivables m_receivables;
    ScriptPayables m_payables;
    ScriptInventory m_inventory;
    ScriptStock m_stock;
    ScriptTaxes m_taxes;
    ScriptPromotion m_promotion;
    ScriptPromotions m_promotions;
    ScriptAutoCode m_codes;
    ScriptAssistants m_assistants;
};

} // namespace pos
