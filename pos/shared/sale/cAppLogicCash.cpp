// The cash documents of the options panel: customer payments, supplier
// payments, cash deposits and withdrawals.
#include "pos/shared/sale/cAppLogic.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/entities/Entities.h"
#include "framework/payables/CashDocuments.h"
#include "libs/rulecore/cActions.h"

namespace pos {

// The four commands below share this path: right, document service, creation, print. The checks
// come first because the create functions use afterSaleSetup.documents without testing it. A null
// document means failure, and its code and text are copied from the service. An empty print
// function skips printing and the command still succeeds.
bool cAppLogic::cashDocument(const char* right, const std::function<std::unique_ptr<entities::MovCaja>()>& create,
                             const std::function<void(qint64)>& print)
{
    clearError();
    if (!granted(QString::fromLatin1(right)))
        return false;
    payables::CashDocuments* documents = afterSaleSetup.documents;
    if (!documents)
        return failWith(rulecore::cActions::RuleError, QStringLiteral("No hay documentos de caja."));
    std::unique_ptr<entities::MovCaja> document = create();
    if (!document)
        return failWith(documents->LastErrCode, documents->LastErrDescrip);
    if (print)
        print(document->keyValue());
    return true;
}

bool cAppLogic::cmdRecepcionCobros(qint64& customer)
{
    // The lambda holds a copy of the key rather than the caller's reference. The caller's variable
    // is read here and not written back.
    const qint64 chosen = customer;
    return cashDocument("QJ1-20-10-008", [this, chosen] {
        cashrules::LBEfectivo* cash = m_objects.LBEfectivo;
        return afterSaleSetup.documents->AbonoCliente(cash ? cash->CorteActual() : nullptr, chosen,
                                                 TlvnBLogic()->Reloj().date(), QString(),
                                                 QStringLiteral("Abono cliente"), Currency(), true, true);
    }, afterSaleSetup.printCustomerReceipt);
}

bool cAppLogic::cmdPagos()
{
    // Unlike the other three commands, this one passes no cut to the document service.
    return cashDocument("QJ1-20-10-009", [this] {
        return afterSaleSetup.documents->PagoProveedor(0, TlvnBLogic()->Reloj().date(), QString(),
                                                  QStringLiteral("Pago a proveedor"), Currency(), true, true, true);
    }, afterSaleSetup.printSupplierPayment);
}

bool cAppLogic::cmdIngresos()
{
    // The deposit (the opening float among them) is cash of the current cut.
    return cashDocument("QJ1-20-10-007", [this] {
        // The cut is looked up when the document is created, after the right was granted. Without
        // a cash object a null cut is passed on, and the document service decides what to do with
        // it.
        cashrules::LBEfectivo* cash = m_objects.LBEfectivo;
        return afterSaleSetup.documents->IngresoCaja(cash ? cash->CorteActual() : nullptr, QString(),
                                                QStringLiteral("Ingreso a caja"),
                                                Settings.gDefaultCurrency, Currency(), 0, true, true, 0);
    }, afterSaleSetup.printCashIn);
}

bool cAppLogic::cmdRetiros()
{
    return cashDocument("QJ1-20-10-010", [this] {
        cashrules::LBEfectivo* cash = m_objects.LBEfectivo;
        // As in the other commands, the amount handed over is an empty Currency. The key printed
        // afterwards comes from the document returned here.
        return afterSaleSetup.documents->EgresoCaja(cash ? cash->CorteActual() : nullptr, QString(),
                                               QStringLiteral("Egreso de caja"), Settings.gDefaultCurrency,
                                               Currency(), 0, 0, true, true);
    }, afterSaleSetup.printCashOut);
}

} // namespace pos
