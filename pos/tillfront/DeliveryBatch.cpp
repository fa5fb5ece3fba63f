#include "pos/tillfront/DeliveryBatch.h"

#include "pos/shared/sale/cAppLogic.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/vqlbn/vqLBN.h"
#include "libs/rulecore/cActions.h"

namespace tillfront::delivery {

namespace {

QString errorText(qint64 number, const QString& description)
{
    return QStringLiteral("Error %1 (%2)").arg(number).arg(description);
}

} // namespace

QString batchDeliveredNote()
{
    return QStringLiteral("Venta entregada, cobro de conjunto de ventas");
}

BatchResult chargeBatch(pos::cAppLogic& logic, const QList<BatchSale>& sales, bool delivered)
{
    BatchResult result;
    db::Connection* cnn = logic.objects().DataAccess;
    cashrules::LBEfectivo* cash = logic.objects().LBEfectivo;
    rulecore::cActions* rules = logic.TlvnBLogic();
    if (!cnn || !cash || !rules) {
        result.message = errorText(rulecore::cActions::RuleError, QStringLiteral("No hay conexión con la base de datos."));
        return result;
    }
    // A failed statement, or a refusal of the rules.
    const auto failed = [&] {
        result.kind = BatchResult::Failed;
        result.message = errorText(cnn->lastErrorNumber(), cnn->lastErrorText());
        return result;
    };
    const auto refused = [&] {
        result.kind = BatchResult::Failed;
        result.message = errorText(rules->LastErrCode, rules->LastErrDescrip);
        return result;
    };

    // The charge itself leaves each sale paid in cash (StatusFinanciero 2,
    // FormaPago 1): only a sale marked delivered has more to write, with its
    // lock's release.
    const QString deliveredColumns =
        QStringLiteral("StatusFinanciero = 2, FormaPago = 1, StatusAdministrativo = 3, tlvnNota = ?");
    const QDateTime date = rules->Reloj ? rules->Reloj() : QDateTime::currentDateTime();

    db::Transaction tx(*cnn);
    if (!tx.ok())
        return failed();
    // Declared after the transaction: it goes before the transaction ends
    // on the way out.
    pos::cAppLogic::ChargeBatch batch(logic);
    for (const BatchSale& sale : sales) {
        result.sale = sale.key;
        result.reference = sale.reference;
        // Usually the lock is taken at once. When it is not, the sale is
        // looked at as before: charged elsewhere first, then held elsewhere
        // (with the lock's own message). A sale charged elsewhere that could
        // still be locked is refused by the charge's claim below.
        if (!rules->LockSale(sale.key)) {
            const qint64 status = rules->StatusFinanciero(sale.key);
            if (rules->LastErrCode != 0)
                return refused();
            if (status != 0) {
                result.kind = BatchResult::ChargedElsewhere;
                return result;
            }
            if (!rules->BloquearVentaConMensaje(sale.key)) {
                result.kind = BatchResult::NotLocked;
                result.message = rules->LastErrDescrip;
                return result;
            }
        }
        if (!logic.PaySaleInTransaction(sale.key, cash->Funciones()->NewReference(), date)) {
            const QString cause = logic.LastErrDescrip;
            tx.rollback();
            // Charged at another terminal, before the lock or since: the
            // charge's own claim refused it.
            if (rules->StatusFinanciero(sale.key) != 0) {
                result.kind = BatchResult::ChargedElsewhere;
                return result;
            }
            result.kind = BatchResult::NotCharged;
            result.message = QStringLiteral("Error al realizar cobro de venta ") + sale.reference + QLatin1Char('(')
                             + cause + QLatin1Char(')');
            return result;
        }
        // The lock goes as the sale stops being open (delivered).
        const bool released = delivered ? rules->DesbloquearVentaConMensaje(sale.key, deliveredColumns,
                                                                            {batchDeliveredNote()})
                                        : rules->DesbloquearVentaConMensaje(sale.key);
        if (!released)
            return refused();
    }
    // The stock of every sale, last, just before the commit.
    if (!batch.writeStock()) {
        result.kind = BatchResult::Failed;
        result.message = errorText(logic.LastErrCode, logic.LastErrDescrip);
        return result;
    }
    if (!tx.commit())
        return failed();
    result = BatchResult{};
    result.kind = BatchResult::Charged;
    return result;
}

} // namespace tillfront::delivery
