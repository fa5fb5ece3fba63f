#pragma once

#include "framework/core/Currency.h"
#include "framework/salesrules/SalesRules.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace db { class Connection; }
namespace entities { class Venta; }
namespace stockrules { class LBInventario; }

namespace salesrules {

// The sales logic the payment routines lean on: the stock exit of a charged
// sale, the consolidation of a ticket into an invoice and the customer's
// credit limit. It is also the price service every order is priced by (the
// program hands this one object to each order-entry control), reading
// product prices through the connection given to SetObjects.
//
// Rules:
// - The stock exit of a sale takes out, in one stock movement (Cardex with
//   IVenta = the sale), every line that no earlier exit covered whose
//   product is stocked (MetodoValuacion other than 99) and is an article
//   (IClase 4) or, unless only articles leave, a raw material sold as it is
//   (IClase 1). Recipes (IClase 2) leave stock through production, which
//   explodes them into their ingredients; concepts (IClase 3) never do. The
//   line's own XSalir is not the measure: the order-taking rules leave it 0
//   on articles whose exit is made here. Each movement line names the sale
//   line it covers (DCardex.IDVenta), so a line never leaves stock twice, and
//   takes Cantidad x Factor from the line's warehouse (the centre's when the
//   line names none). Stock is checked: a short article refuses the whole
//   exit, unless "QJCA015" lets stock go below zero. A sale with nothing to take out gives movement key 0 and writes
//   nothing.
// - Consolidation copies the ticket's lines into the (unsaved) invoice, with
//   their quantities, prices, discounts and taxes; nothing is to invoice or
//   leave stock on the invoice's own lines (the ticket's exit stands).
// - The credit limit is the customer's LimiteCredito: 0 no credit, below 0
//   no limit, above 0 the limit. A customer that does not exist has none.
// - Every operation starts by clearing LastErrCode and LastErrDescrip and
//   leaves them set when it fails. All runs inside the caller's transaction.
class LBVenta : public SalesRules
{
    Q_OBJECT
    Q_PROPERTY(int LastErrCode MEMBER LastErrCode)
    Q_PROPERTY(QString LastErrDescrip MEMBER LastErrDescrip)
public:
    explicit LBVenta(QObject* parent = nullptr);

    // Not owned.
    void SetObjects(db::Connection* dataAccess, stockrules::LBInventario* inventario);
    // The setting "QJCA015": not 0, a sale's stock exit takes what it needs
    // even below zero instead of refusing a short article.
    void SetConfiguracion(int qjca015) { m_sinValidar = qjca015 != 0; }
    bool PermiteExistenciaNegativa() const { return m_sinValidar; }

    // The key of the stock movement made (0: nothing to take out), or
    // nothing when refused. `lineas`, when given, receives how many lines
    // the sale has.
    std::optional<qint64> SalidaVenta(qint64 sale, bool soloArticulos, const QDateTime& fecha,
                                      qint64* lineas = nullptr);
    // The ticket's lines added to the invoice's line collection.
    bool Consolidar(entities::Venta& ticket, entities::Venta& factura);
    // The stock movements of the tickets applied to this invoice are
    // recorded as covering it too: their lines name the invoice in Texto2.
    bool ActualizarDetalleCardex(qint64 factura);
    // The fiscal attributes of an invoice: it must be a stored invoice
    // (Documento 4) that is not cancelled.
    bool AsignarAtributosComprobante(entities::Venta& factura);
    // The customer's credit limit; nothing when it cannot be read.
    std::optional<Currency> LimiteCredito(qint64 cliente, db::Connection* connection);

    int LastErrCode = 0;
    QString LastErrDescrip;

private:
    void clearError();
    bool fail(int code, const QString& text);
    bool failFromDatabase(db::Connection& connection, const QString& context);

    QPointer<db::Connection> m_connection;
    QPointer<stockrules::LBInventario> m_inventario;
    bool m_sinValidar = false;
};

// Error numbers of LBVenta::LastErrCode for what it refuses itself.
enum SalesError {
    ErrNoConnection = 34001,
    ErrNotInvoice = 34002,
    ErrStock = 34003,
};

} // namespace salesrules
