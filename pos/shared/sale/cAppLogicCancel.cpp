// Cancelling open sales: the whole account at once, or handed to the order
// editor, and the cancellation log.
#include "pos/shared/sale/cAppLogic.h"

#include "pos/shared/sale/SaleCodes.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/MessageService.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"

#include <QMetaObject>

namespace pos {

namespace {

enum CancelMode { WholeAccount = 0, EditOrders = 1, Choose = 3 };
enum CancelAnswer { AnswerWhole = 0, AnswerEdit = 1 };

const char* const kWholeDetail = "Cancelación total de la cuenta";

// Each CR LF pair becomes one space; everything else stays as typed.
QString oneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

void callBack(QObject* caller, const QString& method)
{
    if (caller && !method.trimmed().isEmpty())
        QMetaObject::invokeMethod(caller, method.trimmed().toLatin1().constData());
}

} // namespace

bool cAppLogic::granted(const QString& right)
{
    return right.isEmpty() || rightGranted(right);
}

bool cAppLogic::lockOpenSale(qint64 saleKey)
{
    // A sale that stopped being open meanwhile (another terminal cancelled
    // or charged it) is refused without the lock's messages, which would
    // blame a lock nobody holds.
    rulecore::cActions* rules = TlvnBLogic();
    if (VentaEnEdicion(saleKey))
        return failWith(rulecore::cActions::RuleError, kVentaEnEdicion);
    if (rules->SaleLockedBy(saleKey) == rulecore::cActions::NoSale || !rules->LockSale(saleKey)) {
        if (rules->SaleLockedBy(saleKey) == rulecore::cActions::NoSale)
            return failWith(rulecore::cActions::RuleError,
                            QStringLiteral("La venta ya no está abierta; no se puede cancelar."));
        return BloquearVenta(saleKey);
    }
    return true;
}

bool cAppLogic::CancelarTicket(qint64 saleKey, QObject* caller, const QString& method, int mode,
                               const QString& caption, bool ownTransaction, bool wholeEnabled, bool editEnabled,
                               const QString& wholeRight, const QString& editRight)
{
    clearError();
    switch (mode) {
    case WholeAccount:
        return cancelWholeAccount(saleKey, caller, method, ownTransaction, wholeRight);
    case EditOrders:
        return editOrders(saleKey, caller, method, editRight, false);
    case Choose: {
        if (!afterSaleSetup.cancelDialog)
            return failWith(rulecore::cActions::RuleError, QStringLiteral("No se pudo abrir el diálogo de cancelación."));
        const int answer = afterSaleSetup.cancelDialog(caption, wholeEnabled, editEnabled);
        if (answer == AnswerWhole)
            return cancelWholeAccount(saleKey, caller, method, ownTransaction, wholeRight);
        if (answer == AnswerEdit)
            return editOrders(saleKey, caller, method, editRight, true);
        return false;
    }
    default:
        return true;
    }
}

bool cAppLogic::cancelWholeAccount(qint64 saleKey, QObject* caller, const QString& method, bool ownTransaction,
                                   const QString& right)
{
    // The whole cancellation is all or nothing whether or not the caller
    // asked for a transaction of its own: inside a caller's transaction it
    // is a savepoint of it.
    (void)ownTransaction;
    db::Connection* cnn = m_objects.DataAccess;
    if (!cnn)
        return connectionFailed();
    if (!granted(right))
        return false;
    if (CheckExistingInvoice(saleKey, true, true, true, true))
        return false;
    // Only an open, unpaid sale is cancelled here; the statement below
    // decides again, this only spares the user a reason asked for nothing.
    const std::optional<QVariant> open = cnn->scalar(
        QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND StatusAdministrativo IN (1, 2, 4, 5) "
                       "AND StatusFinanciero = 0"),
        {saleKey});
    if (!open)
        return connectionFailed();
    if (open->toLongLong() == 0)
        return failWith(rulecore::cActions::RuleError,
                        QStringLiteral("La venta ya no está abierta; no se puede cancelar."));
    QString reason;
    if (Settings.gNotesRequired) {
        reason = Notas(1);
        if (reason.trimmed().isEmpty())
            return false;
    }
    if (!lockOpenSale(saleKey))
        return false;

    rulecore::cActions* rules = TlvnBLogic();
    QString logFailure;
    bool done = false;
    {
        db::Transaction tx(*cnn);
        // The take comes first: one statement that cancels only a sale still
        // open and unpaid and releases its lock with it. Taking the row
        // before anything else also keeps terminals racing for it from
        // deadlocking on the log row's reference to it.
        qint64 changed = 0;
        if (!tx.ok()) {
            connectionFailed();
        } else if (!cnn->Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = ?, Sys_Info = NULL "
                                                "WHERE Sys_PK = ? AND StatusAdministrativo IN (1, 2, 4, 5) "
                                                "AND StatusFinanciero = 0"),
                                 {int(sale::Cancelada), saleKey}, &changed)) {
            connectionFailed();
        } else if (changed == 0) {
            failWith(rulecore::cActions::RuleError, QStringLiteral("La venta ya no está abierta; no se puede cancelar."));
        } else if (Settings.gNotesRequired
                   && !AddCancelTxt(saleKey, 0, reason, QString::fromUtf8(kWholeDetail), false)) {
            logFailure = LastErrDescrip;
        } else if (!cnn->Execute(QStringLiteral("UPDATE Orden SET Status = ? WHERE IVenta = ?"),
                                 {sale::OrdenCancelada, saleKey})) {
            connectionFailed();
        } else if (ImprimirOrdenesCanceladas(saleKey)) {
            done = tx.commit();
            if (!done)
                connectionFailed();
        }
    }
    if (!done) {
        rules->UnLockSale(saleKey);
        if (!logFailure.isEmpty())
            ui::msgBox(nullptr, logFailure + QStringLiteral("\nNo se guardó la razón de la cancelación."));
        callerStaysAfterRefusal(caller);
        return false;
    }
    callBack(caller, method);
    return true;
}

bool cAppLogic::editOrders(qint64 saleKey, QObject* caller, const QString& method, const QString& right,
                           bool hideCaller)
{
    if (!granted(right)) {
        // Entered directly, the caller is still the screen on view.
        if (!hideCaller)
            callerStaysAfterRefusal(caller);
        return false;
    }
    if (CheckExistingInvoice(saleKey, true, true, true, true))
        return false;
    if (hideCaller && caller)
        QMetaObject::invokeMethod(caller, "hide");
    if (!lockOpenSale(saleKey)) {
        callerStaysAfterRefusal(caller);
        return false;
    }
    if (!orderEditor || !orderEditor(saleKey, caller, method)) {
        TlvnBLogic()->UnLockSale(saleKey);
        if (LastErrDescrip.isEmpty())
            failWith(rulecore::cActions::RuleError, QStringLiteral("No se pudo abrir la edición de órdenes."));
        return false;
    }
    if (caller)
        QMetaObject::invokeMethod(caller, "hide");
    return true;
}

bool cAppLogic::ImprimirOrdenesCanceladas(qint64 saleKey)
{
    db::Connection* cnn = m_objects.DataAccess;
    std::optional<db::Recordset> rows;
    if (cnn) {
        rows = cnn->OpenRecordset(QStringLiteral("SELECT DISTINCT o.Sys_PK FROM Orden o INNER JOIN DOrden d "
                                                 "ON d.FK_Orden_Detalle = o.Sys_PK WHERE o.IVenta = ? "
                                                 "ORDER BY o.Sys_PK"),
                                  {saleKey});
    }
    if (!rows)
        return failWith(rulecore::cActions::RuleError,
                        QStringLiteral("No se pudieron obtener las ordenes de venta."));
    QList<qint64> orders;
    for (; !rows->eof(); rows->MoveNext())
        orders << rows->value(QStringLiteral("Sys_PK")).toLongLong();
    // The kitchen hears of the cancellation only once it is committed.
    for (const qint64 order : orders) {
        cnn->afterCommit([this, order] {
            if (afterSaleSetup.printCancelledOrder)
                afterSaleSetup.printCancelledOrder(order);
        });
    }
    return true;
}

void cAppLogic::CancelarTicketProcesado(QObject* caller, const QString& method)
{
    clearError();
    if (!granted(QStringLiteral("QJ1-20-10-015")))
        return;
    if (afterSaleSetup.ticketSearch)
        afterSaleSetup.ticketSearch(caller, method);
}

bool cAppLogic::AddCancelTxt(qint64 saleKey, qint64 orderKey, const QString& notes, const QString& detail,
                             bool showErrors)
{
    const QDateTime now = TlvnBLogic()->Reloj();
    const QDate d = now.date();
    const QTime t = now.time();
    const qint64 dateNumber = qint64(d.year()) * 10000 + d.month() * 100 + d.day();
    const qint64 timeNumber = qint64(t.hour()) * 10000 + t.minute() * 100 + t.second();
    QString user;
    if (m_objects.gUM) {
        if (const gatekeep::User* current = m_objects.gUM->CurrentUser())
            user = current->UserName();
    }
    db::Connection* cnn = m_objects.DataAccess;
    const bool written =
        cnn
        && cnn->Execute(QStringLiteral("INSERT INTO ut_TvCancel (Sys_GUID, IVenta, IOrden, Fecha, Hora, Usuario, "
                                       "Notas, Detalle) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {rulecore::eGUID().GetGUID(), saleKey, orderKey, dateNumber, timeNumber, user,
                         oneLine(notes), oneLine(detail)});
    if (written)
        return true;
    if (cnn)
        failWith(cnn->lastErrorNumber(), cnn->lastErrorText());
    else
        connectionFailed();
    // No message while a transaction is open: the caller tells it once it
    // has rolled back.
    if (showErrors && (!cnn || cnn->transactionLevel() == 0))
        ui::msgBox(nullptr, LastErrDescrip + QStringLiteral("\nNo se guardó la razón de la cancelación."));
    return false;
}

} // namespace pos
