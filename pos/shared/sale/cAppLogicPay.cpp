// Charging a sale: cash and cards, courtesy, credit and other forms, the
// invoice made at payment time, and the routines they share (cut link,
// stock exits, promotions, the sale's total).
//
// Every charge runs in one transaction that starts by claiming the sale: a
// conditional statement that matches it only while it is unpaid and open,
// so two terminals charging one sale leave one charge, and a sale paid
// elsewhere is refused. Questions (the credit limit) are asked before the
// transaction and what they decided is checked again inside it; messages
// raised inside are shown once it has ended. The drawer, the display, the
// hooks and the prints run after the outermost commit and never after a
// rollback. The stock rows, which every sale of the restaurant changes, are
// held until the charge's own rows are written and written last, in the
// order of their keys, just before the commit: a till keeps them locked for
// the least time.

#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/CommitRetry.h"
#include "pos/shared/sale/HeldStock.h"
#include "pos/shared/sale/ParseDecimal.h"

#include "pos/shared/devices/PoleDisplay.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/db/Placeholders.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/folios/FolioService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/receivables/LBCXC.h"
#include "framework/salesrules/LBPromocion.h"
#include "framework/salesrules/LBVenta.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "controls/fingerkit/cobro/PaymentRules.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"

#include <algorithm>
#include <utility>

namespace pos {

namespace {

const char kRightPay[] = "QJ1-20-30-601";
const char kRightCredit[] = "QJ1-20-30-602";
const char kRightBeyondLimit[] = "QJ1-20-30-602A";
const char kRightCourtesy[] = "QJ1-20-30-606";

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// A key below 1 becomes an empty QVariant, so a sale without a cut or register is not written with
// the number 0 as its reference.
QVariant keyOrNull(qint64 key)
{
    return key > 0 ? QVariant(key) : QVariant();
}

// The name a payment by another form is recorded under; empty for a form
// that cannot be chosen.
QString otherFormName(int form)
{
    const fingerkit::cobro::OtherForm* known = fingerkit::cobro::otherForm(form);
    return known ? known->caption : QString();
}

// Number 7 with the text "lost" gives "7 (lost)". The text is inserted last, so a percent sign
// inside it is not taken for another placeholder.
QString errorOf(const db::Connection& cnn)
{
    return QStringLiteral("%1 (%2)").arg(cnn.lastErrorNumber()).arg(cnn.lastErrorText());
}

// A masked card number: all digits but the last four replaced.
QString maskedCard(const QString& number)
{
    QString masked = number;
    int digits = 0;
    // The scan runs from the right so that the last four digits are the first counted and stay
    // readable. Characters that are not digits are neither counted nor replaced:
    // 1111-2222-3333-4444 becomes ****-****-****-4444.
    for (int i = masked.size() - 1; i >= 0; --i) {
        if (!masked.at(i).isDigit())
            continue;
        if (++digits > 4)
            masked[i] = QLatin1Char('*');
    }
    return masked;
}

// What linking a sale to the current cut writes: the register and the cut,
// each only when the sale names none.
struct CutLink
{
    QStringList columns;
    QVariantList values;
};

// The sale's link to the cut, made on the sale object; nothing when there is
// no cut or register to link it to.
std::optional<CutLink> cutLinkOf(entities::Corte* cut, entities::Venta& sale)
{
    // An empty optional means that the sale cannot be linked. A CutLink without columns means that
    // it already names both a register and a cut, so there is nothing to write. Callers treat the
    // two differently.
    if (!cut || cut->keyValue() < 1)
        return std::nullopt;
    CutLink link;
    // Register and cut are tested separately. A sale with register 5 and no cut, under cut 12,
    // yields just "ICorte = ?" with 12 and keeps its register.
    if (sale.referenceKey(QStringLiteral("ICaja")) < 1) {
        const qint64 registerKey = cashrules::LBEfectivo::registerOf(*cut);
        if (registerKey < 1)
            return std::nullopt;
        sale.setReferenceKey(QStringLiteral("ICaja"), registerKey);
        link.columns << QStringLiteral("ICaja = ?");
        link.values << registerKey;
    }
    if (sale.referenceKey(QStringLiteral("ICorte")) < 1) {
        const qint64 cutKey = cut->keyValue();
        link.columns << QStringLiteral("ICorte = ?");
        link.values << cutKey;
        // The current cut is a row already read; the sale refers to it by
        // key (its fields are read on first use).
        if (!sale.ICorte())
            return std::nullopt;
        sale.setReferenceKey(QStringLiteral("ICorte"), cutKey);
    }
    return link;
}

// The charge's claim: matches the sale only while it is unpaid and open.
// The cut link, when given, is written by the same statement.
bool claimSale(db::Connection& cnn, qint64 saleKey, const CutLink& link)
{
    // Assigning the column to itself changes no data, but it keeps the statement valid when the
    // link has no columns, and the number of matched rows then tells whether the sale was still
    // free to charge.
    QString sql = QStringLiteral("UPDATE Venta SET StatusFinanciero = StatusFinanciero");
    for (const QString& column : link.columns)
        sql += QStringLiteral(", ") + column;
    sql += QStringLiteral(" WHERE Sys_PK = ? AND StatusFinanciero = 0 AND StatusAdministrativo IN (1, 2, 4, 5)");
    qint64 matched = 0;
    // The link's values are bound first because their placeholders stand in the SET part, before
    // the key. A statement that runs but matches no row also gives false; firstStepsOfCharge tells
    // the two cases apart by the connection's error number.
    return cnn.Execute(sql, QVariantList(link.values) << saleKey, &matched) && matched == 1;
}

// The exchange rate of the currency when the category, the currency and the
// cut a cash movement names all exist, read in one round trip; nothing when
// one of them is missing or the read fails (the caller then loads them one
// by one, which says which one).
std::optional<Currency> movementReferencesExist(db::Connection& cnn, qint64 category, qint64 currency, qint64 cut)
{
    if (category < 1 || currency < 1 || cut < 1)
        return std::nullopt;
    // The currency key is bound twice, once for the count and once for the rate, so the values
    // must keep the order category, currency, currency, cut. The counts at positions 0, 1 and 3
    // must each be exactly 1 before the rate at position 2 is used.
    const std::optional<db::Recordset> row = cnn.OpenRecordset(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM Categoria WHERE Sys_PK = ?), "
                       "(SELECT COUNT(*) FROM Divisa WHERE Sys_PK = ?), "
                       "(SELECT TCambio FROM Divisa WHERE Sys_PK = ?), "
                       "(SELECT COUNT(*) FROM Corte WHERE Sys_PK = ?)"),
        {category, currency, currency, cut});
    if (!row || !row->hasRow() || row->field(0).asLong() != 1 || row->field(1).asLong() != 1
        || row->field(3).asLong() != 1)
        return std::nullopt;
    return row->field(2).asCurrency();
}

} // namespace

// --- collaborators ----------------------------------------------------------

void cAppLogic::say(const QString& text, ui::Icon icon)
{
    // The message is put aside instead of shown, since a message box would wait for the cashier
    // while the transaction keeps its rows locked. endCharge or showHeldMessages brings it out
    // later.
    m_heldMessages.append({text, icon});
}

void cAppLogic::showHeldMessages()
{
    // The list is emptied before the first box opens, so a message held while a box is waiting
    // goes into a new list and nothing is shown twice.
    const auto shown = std::exchange(m_heldMessages, {});
    for (const auto& [text, icon] : shown)
        ui::msgBox(nullptr, text, icon);
}

void cAppLogic::endCharge(std::unique_ptr<db::Transaction>& tx)
{
    db::Connection* cnn = m_objects.DataAccess;
    // The cause is asked for before the rollback, while the failed transaction is still there.
    // Without a transaction of its own the charge is not treated as a deadlock that can be
    // repeated here, and its messages are shown.
    const bool deadlocked = tx && cnn && cnn->transactionLostTo() == db::ErrorKind::DeadlockOrBusy;
    if (tx)
        tx->rollback();
    tx.reset();
    if (deadlocked && m_deadlockMayRetry) {
        // Made again from the start: what this attempt said is void.
        m_heldMessages.clear();
        // retryingDeadlocks reads this flag once the charge has returned false. It is what
        // separates a lost attempt from a refusal, which must not be repeated.
        m_deadlocked = true;
        return;
    }
    showHeldMessages();
}

// Runs a charge again when it was the victim of a deadlock. The charge must be repeatable from its
// first step, reading the sale anew and opening its own transaction, because nothing of the failed
// attempt is kept. A call made while a retry loop is already running goes straight through.
bool cAppLogic::retryingDeadlocks(const std::function<bool()>& charge)
{
    db::Connection* cnn = m_objects.DataAccess;
    // Inside a caller's transaction only the caller can start again.
    if (!cnn || cnn->transactionLevel() > 0 || m_deadlockMayRetry)
        return charge();
    for (int attempt = 1;; ++attempt) {
        commitretry::waitBefore(attempt);
        // The last attempt runs with the flag off, so endCharge shows its messages instead of
        // dropping them. With three attempts, for example, the first two may be repeated in
        // silence and the third one reports its failure.
        m_deadlockMayRetry = attempt < commitretry::Attempts;
        m_deadlocked = false;
        const bool done = charge();
        // Success and an ordinary refusal both leave the loop at once; another round needs a false
        // result together with the mark set by endCharge.
        const bool again = !done && m_deadlocked;
        // Both flags are cleared before leaving, or a later charge run outside this loop would
        // drop its messages in endCharge and nobody would repeat it.
        m_deadlockMayRetry = false;
        m_deadlocked = false;
        if (!again)
            return done;
        clearError();
    }
}

// The object is made on first use and kept, while connection, inventory and settings are handed
// over on each call, so a changed setting reaches the next charge. The inventory object is the one
// the charge gives to HeldStock, which is how stock exits made through here come to be held.
salesrules::LBVenta* cAppLogic::LBVenta()
{
    if (!m_lbVenta)
        m_lbVenta = new salesrules::LBVenta(this);
    m_lbVenta->SetObjects(m_objects.DataAccess, m_rules->LBInventario());
    m_lbVenta->SetConfiguracion(Settings.gSaleStock);
    return m_lbVenta;
}

// Kept between calls like the sale rules above, with the connection and the money tolerance
// renewed each time. Failures are left on the returned object, and callers copy its LastErrCode
// and LastErrDescrip.
receivables::LBCXC* cAppLogic::CuentasXCobrar()
{
    if (!m_lbCxc)
        m_lbCxc = new receivables::LBCXC(this);
    m_lbCxc->SetObjects(m_objects.DataAccess);
    m_lbCxc->SetTolerancia(Settings.gMoneyTolerance);
    return m_lbCxc;
}

salesrules::LBPromocion* cAppLogic::LBPromocion()
{
    if (!m_lbPromocion)
        m_lbPromocion = new salesrules::LBPromocion(this);
    m_lbPromocion->SetObjects(m_objects.DataAccess, m_rules->LBInventario());
    m_lbPromocion->SetConfiguracion(Settings.gPromotionStock, Settings.gNoStockMoves);
    return m_lbPromocion;
}

// True once some row carries a certificate number that is neither null nor blank. A closed
// connection or a failed query counts as no electronic invoicing.
bool cAppLogic::FacturacionElectronica(db::Connection* connection)
{
    if (!connection || !connection->isOpen())
        return false;
    const std::optional<QVariant> count = connection->scalar(
        QStringLiteral("SELECT COUNT(*) FROM ut_CFDInfo WHERE COALESCE(uf_noCertificado, '') <> ''"));
    return count && count->toLongLong() > 0;
}

bool cAppLogic::rightGranted(const QString& code)
{
    if (m_chargeWithoutRight)
        return true;
    // A check that cannot run is a refusal.
    // A charge held inside the caller's transaction asks no supervisor.
    return m_objects.gUM && m_objects.gUM->CheckItem(code, true, !m_chargeHeld, QString());
}

bool cAppLogic::CourtesyRight(bool ask)
{
    return m_objects.gUM && m_objects.gUM->CheckItem(QString::fromLatin1(kRightCourtesy), ask, ask, QString());
}

bool cAppLogic::onlyArticlesLeaveStock() const
{
    // A batch reads the workstation's setting once for all its sales.
    if (m_batchCharge && m_batchCharge->m_onlyArticles)
        return *m_batchCharge->m_onlyArticles;
    bool only = false;
    // Without NodeVars, or with a text that is not a boolean, the answer is false, which means the
    // full route: firstStepsOfCharge then runs production as well as the stock exits.
    if (m_objects.NodeVars) {
        const QString text = m_objects.NodeVars->Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                                     QStringLiteral("rSalidaSoloArticulos"), QStringLiteral("0"));
        only = settingtext::toBoolean(text).value_or(false);
    }
    if (m_batchCharge)
        m_batchCharge->m_onlyArticles = only;
    return only;
}

QDateTime cAppLogic::now() const
{
    // The rules object may supply its own clock. Times written by a charge should come through
    // here, so that stock exits, cash movements and invoices agree on the same clock.
    return m_rules->Reloj ? m_rules->Reloj() : QDateTime::currentDateTime();
}

// --- small routines -------------------------------------------------------------

double cAppLogic::ParseDecimal(const QString& text)
{
    return pos::ParseDecimal(text);
}

int cAppLogic::SafeUBound(const QVariant& array)
{
    // Gives the highest index, not the size: a list of three gives 2 and an empty list gives -1. A
    // value that is not one of these list types gives -1 too, so a loop from 0 up to the result
    // does nothing.
    const int type = array.typeId();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList || type == QMetaType::QByteArrayList)
        return int(array.toList().size()) - 1;
    return -1;
}

Currency cAppLogic::GetSaleTotal(qint64 saleKey)
{
    // One unit below zero stands for a failed read. Callers compare with exactly this value and
    // must do so before using the total. The message about the failure has already been shown by
    // then.
    const Currency failed = Currency::fromUnits(-1);
    db::Connection* cnn = m_objects.DataAccess;
    // A sale charged in a batch is read whole once: its total here, the rest
    // for the charge that follows.
    ChargeBatch* const batch = m_batchCharge;
    // The mark is cleared before reading. If this read fails, the charge that follows cannot
    // mistake the row of the previous sale for the one it is about to charge.
    if (batch)
        batch->m_loadedSale = 0;
    std::optional<db::Recordset> rows;
    // A batch reads the whole row because the same recordset also fills its sale object further
    // down; otherwise the columns that make up the total are enough.
    if (cnn)
        rows = cnn->OpenRecordset(batch ? QStringLiteral("SELECT * FROM Venta WHERE Sys_PK = ?")
                                        : QStringLiteral("SELECT Subtotal, Descuento1, Descuento2, Impuesto1, "
                                                         "Impuesto2, Impuesto3, Impuesto4, ImporteAdicional FROM Venta "
                                                         "WHERE Sys_PK = ?"),
                                  {saleKey});
    if (!rows) {
        ui::msgBox(nullptr, QStringLiteral("Error al obtener total de venta ")
                                + (cnn ? errorOf(*cnn) : QStringLiteral("0 (No hay conexión con la base de datos.)")),
                   ui::Icon::Warning);
        return failed;
    }
    if (!rows->hasRow()) {
        ui::msgBox(nullptr, utf8("Error al obtener importe no se encontró la venta indicada."), ui::Icon::Warning);
        return failed;
    }
    const std::optional<Currency> total = saleTotalOfRow(*rows);
    if (!total) {
        ui::msgBox(nullptr, QStringLiteral("Error al obtener total de venta 6 (Desbordamiento)"), ui::Icon::Warning);
        return failed;
    }
    if (batch) {
        if (!batch->m_sale)
            batch->m_sale = std::make_unique<entities::Venta>();
        // A row the sale object does not take is loaded again by the charge,
        // which then says why.
        if (batch->m_sale->LoadFromADORecorset(saleKey, *rows, QString(), cnn)) {
            // The mark is set after the object has taken the row. paySaleOnce uses the batch's
            // object when this key equals the one it is charging, and loads the sale itself
            // otherwise.
            batch->m_loadedSale = saleKey;
            batch->m_loadedSaleUnapplied = rows->field(QStringLiteral("AplicadoA")).isNull();
        }
    }
    // The total is rounded to the configured decimals as the last step, after its parts were added
    // up. With two decimals, a sum of 116.004 is charged as 116.00.
    return total->round(Settings.gMoneyDecimals);
}

// --- cut link, stock exits, promotions -------------------------------------------

entities::Corte* cAppLogic::currentCut()
{
    return m_objects.LBEfectivo ? m_objects.LBEfectivo->CorteActual() : nullptr;
}

bool cAppLogic::LinkSaleToCashCut(entities::Venta& sale)
{
    // Used by the charge when the sale lives on a connection other than the charge's own, since
    // the claim cannot carry the link then. A sale that already names register and cut returns
    // true without a statement.
    std::optional<CutLink> link = cutLinkOf(currentCut(), sale);
    if (!link)
        return false;
    if (link->columns.isEmpty())
        return true;
    // The sale's own connection comes first, so that the link is written where the sale was
    // loaded.
    db::Connection* cnn = sale.ADOCnn() ? sale.ADOCnn() : m_objects.DataAccess;
    return cnn->Execute(QStringLiteral("UPDATE Venta SET ") + link->columns.join(QStringLiteral(", "))
                            + QStringLiteral(" WHERE Sys_PK = ?"),
                        QVariantList(link->values) << sale.keyValue());
}

bool cAppLogic::ApplyInventoryOuts(entities::Venta* sale, bool onlyArticles)
{
    // The result tells whether the charge may go on, and the reason for a refusal is left in this
    // text, which firstStepsOfCharge passes on. It is cleared first so that an earlier sale's
    // reason cannot be shown for this one.
    gLastStockExitError.clear();
    if (!sale)
        return false;
    db::Connection* cnn = m_objects.DataAccess;
    const auto failed = [&] {
        gLastStockExitError = QStringLiteral("Error al realizar salidas de almacén") + errorOf(*cnn);
        return false;
    };
    const qint64 key = sale->keyValue();
    const auto empty = [&] {
        gLastStockExitError = utf8("Error al realizar salidas la venta está vacía.");
        return false;
    };
    // The lines are counted where they are kept: the sale is loaded without
    // its collections (an invoice reads them when it consolidates them). The
    // usual exit reads them anyway and counts them there (an empty sale
    // writes nothing on the way).
    const bool countedByExit = !onlyArticles && !Settings.gNoStockMoves;
    // The two routes that may end before SalidaVenta is called need a count of their own, or a
    // sale without lines would pass as a successful exit.
    if (!countedByExit) {
        std::optional<db::Recordset> lines =
            cnn->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {key});
        if (!lines || !lines->hasRow())
            return failed();
        if (lines->field(0).asLong() == 0)
            return empty();
    }
    // In this mode a sale without products of class 4 or 2 has nothing to take out of stock, and
    // that counts as success. Its lines keep the status they had.
    if (onlyArticles) {
        std::optional<db::Recordset> count = cnn->OpenRecordset(
            QStringLiteral("SELECT COUNT(*) FROM DVenta d JOIN Producto p ON p.Sys_PK = d.IProducto "
                           "WHERE d.FK_Venta_Detalle = ? AND p.IClase IN (4, 2)"),
            {key});
        if (!count || !count->hasRow())
            return failed();
        if (count->field(0).asLong() <= 0)
            return true;
    }
    // With stock movements switched off the lines get status 1 and no movement is made. The
    // charges mirror this by writing StatusEntrega 1 instead of 3.
    if (Settings.gNoStockMoves) {
        if (!cnn->Execute(QStringLiteral("UPDATE DVenta SET Status = 1 WHERE FK_Venta_Detalle = ?"), {key}))
            return failed();
        return true;
    }
    salesrules::LBVenta* logic = LBVenta();
    qint64 lineCount = 0;
    // Three results are possible: nothing when the exit failed, 0 when no movement was needed, and
    // otherwise the key of the movement, whose lines are read below.
    const std::optional<qint64> cardex = logic->SalidaVenta(key, onlyArticles, now(), &lineCount);
    if (!cardex) {
        gLastStockExitError = QStringLiteral("Error al realizar salidas (") + logic->LastErrDescrip + QStringLiteral(")");
        return false;
    }
    // This test has to come before the one for 0: an empty sale also makes no movement, and it
    // would otherwise be accepted as charged.
    if (countedByExit && lineCount == 0)
        return empty();
    if (*cardex == 0)
        return true;
    // The lines the movement covers have left stock; recipes keep what is
    // still theirs to leave through production. Read from the movement's
    // lines outwards, then each sale line updated by its key.
    std::optional<db::Recordset> covered = cnn->OpenRecordset(
        QStringLiteral("SELECT x.IDVenta, p.IClase FROM DCardex x LEFT JOIN DVenta d ON d.Sys_PK = x.IDVenta "
                       "LEFT JOIN Producto p ON p.Sys_PK = d.IProducto WHERE x.FK_Cardex_Movimientos = ?"),
        {*cardex});
    if (!covered) {
        gLastStockExitError = QStringLiteral("Error al obtener datos del cardex. (") + cnn->lastErrorText()
                              + QStringLiteral(")");
        return false;
    }
    QList<qint64> left;
    // Lines of products in class 2 are left out, as are movement lines that name no sale line.
    // What remains is the list of sale lines to be marked as gone.
    for (; !covered->eof(); covered->MoveNext())
        if (covered->field(1).asLong() != 2 && !covered->field(0).isNull())
            left << covered->field(0).asLong();
    std::sort(left.begin(), left.end());
    // takeKeyList moves a group of keys from the list into the bound values and returns the
    // matching placeholders. The loop relies on the list getting shorter each time, and a long
    // sale is updated in several statements.
    while (!left.isEmpty()) {
        QVariantList keys;
        const QString marks = db::takeKeyList(left, keys);
        if (!cnn->Execute(QStringLiteral("UPDATE DVenta SET XSalir = 0, Status = 2 WHERE Sys_PK IN (%1)").arg(marks),
                          keys))
            return failed();
    }
    return true;
}

bool cAppLogic::ApplyPromotions(entities::Venta* sale, bool withTransaction)
{
    // The result is true whatever happens, since a promotion that fails is reported by
    // applyPromotionsOf and does not stop the caller. A null sale is skipped.
    if (sale)
        applyPromotionsOf(sale->keyValue(), withTransaction);
    return true;
}

void cAppLogic::applyPromotionsOf(qint64 saleKey, bool withTransaction)
{
    salesrules::LBPromocion* promotions = LBPromocion();
    const salesrules::ResultadoPromocion result = promotions->AplicarPromociones(saleKey, withTransaction);
    // Two failures are told to the user: code -99, with the text of the promotion rules, and code
    // 0, where the movement was saved but not applied. Other codes pass without a message. In a
    // charge this runs after the commit, so the payment stands either way.
    if (!result.Exito) {
        if (result.Codigo == -99)
            ui::msgBox(nullptr, QStringLiteral("Error al aplicar promociones( ") + promotions->LastErrDescrip
                                    + QStringLiteral(")"),
                       ui::Icon::Warning);
        else if (result.Codigo == 0)
            ui::msgBox(nullptr,
                       utf8("No se pudo aplicar el movimiento de salida por promociones (cardex guardado pero no "
                            "aplicado). Es posible que no haya existencias suficientes."),
                       ui::Icon::Information);
    }
}

// --- after the commit -----------------------------------------------------------

void cAppLogic::runAfterSale(qint64 saleKey, const QString& reference, bool withTransaction,
                             const std::array<Currency, 7>& amounts)
{
    // Promotions come first, so their stock movement has been tried before the drawer opens and
    // the ticket prints. The steps after it are optional: a function that was not set is skipped.
    applyPromotionsOf(saleKey, withTransaction);
    if (Settings.gPoleEnabled && payment.displayDespedida)
        payment.displayDespedida();
    if (payment.abrirCajon)
        payment.abrirCajon();
    if (payment.processEvents)
        payment.processEvents();
    if (payment.alProcesarVenta)
        payment.alProcesarVenta(saleKey);
    if (payment.printTicket)
        payment.printTicket(saleKey, reference, amounts);
}

void cAppLogic::queueAfterSale(qint64 saleKey, const QString& reference, bool withTransaction,
                               const std::array<Currency, 7>& amounts, qint64 newInvoice)
{
    // The lambda copies its arguments because it may run long after the charge's local variables
    // are gone: a charge inside a caller's transaction waits for that outer commit. It also holds
    // this object by pointer, so the object must still exist by then.
    m_objects.DataAccess->afterCommit([this, saleKey, reference, withTransaction, amounts, newInvoice] {
        afterPayment(saleKey, reference, withTransaction, amounts, newInvoice);
    });
}

void cAppLogic::afterPayment(qint64 saleKey, const QString& reference, bool withTransaction,
                             const std::array<Currency, 7>& amounts, qint64 newInvoice)
{
    // The order matters to the customer: farewell text, drawer and ticket, then the new invoice,
    // and the welcome text last so that it stays on the display for the next sale. An invoice key
    // of 0 means that there is none to print here.
    runAfterSale(saleKey, reference, withTransaction, amounts);
    if (newInvoice > 0)
        printNewInvoice(newInvoice);
    if (Settings.gPoleEnabled && payment.displayBienvenida)
        payment.displayBienvenida();
}

// The result has two layers. An empty optional is a refusal; a value says whether the sale already
// has a live invoice. Callers must test the optional for the refusal and dereference it for the
// answer, as a contained false still allows the charge.
std::optional<bool> cAppLogic::chargeMayStart(qint64 saleKey, const QString& right, bool invoice,
                                              QObject* invoiceFolio)
{
    if (saleKey < 1)
        return std::nullopt;
    // A sale of a batch whose row was just read applies to no document when
    // its AplicadoA is empty: there is no invoice to look for.
    const bool knownUninvoiced = m_batchCharge && m_batchCharge->m_loadedSale == saleKey
                                 && m_batchCharge->m_loadedSaleUnapplied;
    const qint64 existingInvoice = knownUninvoiced ? 0 : ObtenerFactura(saleKey, true);
    // A lookup that failed (-1) stops the charge, since going on could produce a second invoice
    // for the same sale. The right is asked for after that, so nobody is questioned about a charge
    // that cannot start.
    if (existingInvoice == -1 || !rightGranted(right))
        return std::nullopt;
    const bool alreadyInvoiced = existingInvoice > 0;
    // A folio is needed just for a new invoice. A sale invoiced earlier keeps the one it has, so a
    // null folio is accepted there.
    if (invoice && !alreadyInvoiced && !invoiceFolio) {
        ui::msgBox(nullptr, utf8("El folio de facturación es inválido."), ui::Icon::Critical);
        return std::nullopt;
    }
    return alreadyInvoiced;
}

QString cAppLogic::fiscalAttributesRefusal(qint64 invoiceKey, const QString& loadFailure)
{
    // An empty text means success. The invoice is loaded again by its key, because InvoiceSale
    // returns a key and not the object. The caller supplies the text for a failed load, as the two
    // charges word it differently.
    entities::Venta invoice;
    if (!invoice.LoadFromADOConnection(invoiceKey, QString(), m_objects.DataAccess, 1))
        return loadFailure;
    if (!LBVenta()->AsignarAtributosComprobante(invoice))
        return QStringLiteral("No se pudieron asignar atributos adicionales del comprobante fiscal (2012).");
    return QString();
}

std::optional<Currency> cAppLogic::amountToCharge(qint64 saleKey)
{
    const Currency total = GetSaleTotal(saleKey);
    // GetSaleTotal has already shown its message; this sets the error code and text that the
    // caller reports. A total of exactly zero is refused as well, with a message of its own.
    if (total == Currency::fromUnits(-1)) {
        failWith(-1, utf8("No se pudo leer el total de la venta."));
        return std::nullopt;
    }
    if (total == Currency()) {
        ui::msgBox(nullptr, QStringLiteral("No existe un monto a cobrar."), ui::Icon::Warning);
        return std::nullopt;
    }
    if (Settings.gPoleEnabled && payment.displayMensaje) {
        // The codes are converted to characters and placed between the word and the amount. They
        // default to 13,10, a carriage return and a line feed, which put the amount on the second
        // line of the display.
        const QString codes = m_objects.NodeVars ? m_objects.NodeVars->Get(QStringLiteral("Tolvena"),
                                                                           QStringLiteral("POSVAR"),
                                                                           QStringLiteral("QjSecondLineValue"),
                                                                           QStringLiteral("13,10"))
                                                 : QStringLiteral("13,10");
        payment.displayMensaje(QStringLiteral("Importe") + QString::fromLatin1(CodigosACadena(codes))
                               + total.toString(Settings.gMoneyDecimals));
    }
    // Both payment routines dereference these two objects without testing them again, so this
    // check must stay ahead of their use.
    if (!m_objects.DataAccess || !m_objects.LBEfectivo) {
        failWith(rulecore::cActions::RuleError, QStringLiteral("No hay conexión con la base de datos."));
        return std::nullopt;
    }
    return total;
}

// The part of a charge that is the same for every form of payment, in a fixed order: claim, cut
// link, production, stock exits. The claim leads so that a sale paid elsewhere is refused before
// anything else is written. It neither shows messages nor rolls back; it fills refusal and icon
// and leaves both to the caller.
bool cAppLogic::firstStepsOfCharge(entities::Venta& sale, bool onlyArticles, QString& refusal, int& icon)
{
    const qint64 saleKey = sale.keyValue();
    db::Connection* cnn = m_objects.DataAccess;
    refusal.clear();
    icon = int(ui::Icon::Warning);
    // The claim writes the link to the cut as well (LinkSaleToCashCut in
    // one statement with it) when the sale is on the charge's connection; a
    // sale that cannot be linked is still claimed first, so that a sale paid
    // elsewhere is refused as such.
    const bool ownConnection = !sale.ADOCnn() || sale.ADOCnn() == cnn;
    const std::optional<CutLink> link = ownConnection ? cutLinkOf(currentCut(), sale) : std::nullopt;
    if (!claimSale(*cnn, saleKey, link ? *link : CutLink())) {
        // An error number means that the statement itself failed. Without one it ran and matched
        // no row, so the sale was paid or closed in the meantime.
        refusal = cnn->lastErrorNumber() != 0
                      ? QStringLiteral("Error al realizar cobro (") + cnn->lastErrorText() + QStringLiteral(")")
                      : utf8("El cobro no fue realizado la venta ya fue cobrada o ya no está abierta.");
        return false;
    }
    progress("reclamada");
    // A sale that cannot be linked to a cut returns false with an empty refusal. The callers' stop
    // function then adds no message of its own and goes on to roll back.
    if (!ownConnection && !LinkSaleToCashCut(sale))
        return false;
    if (ownConnection && !link)
        return false;
    progress("corte");
    // Production runs before the exits, because recipes leave stock through it. It is skipped when
    // just articles leave stock. Its last argument asks for no transaction of its own, as the
    // charge's is already open.
    if (!onlyArticles && !m_rules->ProducirVenta(saleKey, int(Settings.gProductionMode), false)) {
        refusal = utf8("Error al ejecutar proceso de producción (") + m_rules->LastErrDescrip + QStringLiteral(")");
        icon = int(ui::Icon::None);
        return false;
    }
    progress("produccion");
    // The exits leave their reason in gLastStockExitError, which must be copied here before
    // another sale's exits clear it.
    if (!ApplyInventoryOuts(&sale, onlyArticles)) {
        refusal = gLastStockExitError;
        icon = int(ui::Icon::Critical);
        return false;
    }
    progress("salidas");
    return true;
}

void cAppLogic::progress(const char* step)
{
    if (workProgress)
        workProgress(step);
}

void cAppLogic::printNewInvoice(qint64 invoiceKey)
{
    // An electronic invoice goes to the generarCFD script instead of the printer. If no script
    // function is set, nothing is printed for it.
    const bool electronic = payment.electronicInvoicing && payment.electronicInvoicing();
    if (electronic) {
        if (payment.callScript)
            payment.callScript(QStringLiteral("generarCFD"), QString::number(invoiceKey));
    } else {
        printInvoice(invoiceKey);
    }
}

void cAppLogic::printInvoice(qint64 invoiceKey)
{
    if (payment.printInvoice)
        payment.printInvoice(invoiceKey);
}

// --- cash, cards and courtesy -----------------------------------------------------

bool cAppLogic::PaySale(qint64 saleKey, Currency total, bool courtesy, const QString& notes,
                        const QString& reference, const QDateTime& date, Currency cash, Currency change,
                        const QList<QObject*>* cardLines, bool markProcessed, bool invoice, QObject* invoiceFolio,
                        bool withTransaction)
{
    // Each attempt starts paySaleOnce from its first check with the same arguments. Without a
    // transaction of its own the charge runs once, because a deadlock there takes the caller's
    // work with it and only the caller could repeat that.
    const auto charge = [&] {
        return paySaleOnce(saleKey, total, courtesy, notes, reference, date, cash, change, cardLines, markProcessed,
                           invoice, invoiceFolio, withTransaction);
    };
    return withTransaction ? retryingDeadlocks(charge) : charge();
}

bool cAppLogic::paySaleOnce(qint64 saleKey, Currency total, bool courtesy, const QString& notes,
                            const QString& reference, const QDateTime& date, Currency cash, Currency change,
                            const QList<QObject*>* cardLines, bool markProcessed, bool invoice,
                            QObject* invoiceFolio, bool withTransaction)
{
    clearError();
    const std::optional<bool> invoiced =
        chargeMayStart(saleKey, QString::fromLatin1(courtesy ? kRightCourtesy : kRightPay), invoice, invoiceFolio);
    if (!invoiced)
        return false;
    const bool alreadyInvoiced = *invoiced;
    // The workstation's setting is read before the transaction begins, so the lookup adds nothing
    // to the time the rows stay locked.
    const bool onlyArticles = onlyArticlesLeaveStock();
    db::Connection* cnn = m_objects.DataAccess;
    if (!cnn) {
        ui::msgBox(nullptr, QStringLiteral("Error no se pudo cargar la venta venta (No hay conexión con la base de datos.)"),
                   ui::Icon::Critical);
        return false;
    }
    // Every charge belongs to an open cut: without one nothing is written.
    entities::Corte* cut = currentCut();
    if (!cut || cut->keyValue() < 1) {
        ui::msgBox(nullptr, QStringLiteral("Error al cargar corte actual."), ui::Icon::Critical);
        return false;
    }
    // The cash taken is what was handed over less the change; a payment
    // whose change exceeds the cash is refused before anything is written.
    const int decimals = Settings.gMoneyDecimals;
    // With 500 handed over and 380 in change, 120 goes into the movement as cash. With 100 and 150
    // the result is -50 and the payment is refused. A courtesy takes no cash, whatever amounts
    // were passed in.
    const Currency cashAmount = courtesy ? Currency() : (cash - change).round(decimals);
    if (cashAmount < Currency()) {
        ui::msgBox(nullptr, QStringLiteral("El importe en efectivo es incorrecto."), ui::Icon::Warning);
        return false;
    }

    // A sale of a batch was loaded with its total, into the batch's object.
    ChargeBatch* const batch = m_batchCharge;
    std::unique_ptr<entities::Venta> ownSale;
    // The batch's object is used just when its mark names this very sale. Otherwise ownSale holds
    // a freshly loaded one until the charge returns, and the plain pointer lets the rest of the
    // code treat both alike.
    entities::Venta* sale = batch && batch->m_loadedSale == saleKey ? batch->m_sale.get() : nullptr;
    if (!sale) {
        ownSale = std::make_unique<entities::Venta>();
        sale = ownSale.get();
        if (!sale->LoadFromADOConnection(saleKey, QString(), cnn, 1)) {
            ui::msgBox(nullptr, QStringLiteral("Error no se pudo cargar la venta venta (") + sale->lastErrDescrip
                                    + QStringLiteral(")"),
                       ui::Icon::Critical);
            return false;
        }
    }

    std::unique_ptr<db::Transaction> tx;
    // Without this flag tx stays null and the charge works inside the transaction its caller has
    // open; the commit further down is then skipped and left to the caller.
    if (withTransaction) {
        tx = std::make_unique<db::Transaction>(*cnn);
        if (!tx->ok()) {
            // A transaction that could not begin often means a dropped connection. The failed
            // object is removed first, then one reconnect and one more attempt follow before
            // giving up.
            tx.reset();
            // A reconnect inside an open transaction would lose the caller's work.
            const bool reopened = cnn->transactionLevel() == 0
                                  && (this->sale.reconnect ? this->sale.reconnect() : cnn->Reconnect());
            if (reopened)
                tx = std::make_unique<db::Transaction>(*cnn);
            if (!tx || !tx->ok()) {
                tx.reset();
                ui::msgBox(nullptr, utf8("Error al iniciar transacción. Falló el intento de reconectar."),
                           ui::Icon::Warning);
                return false;
            }
        }
    }
    // The common way out once writing may have begun. The text is held before endCharge runs,
    // because endCharge shows the held messages, or drops them when the charge is going to be
    // repeated.
    const auto stop = [&](const QString& text, ui::Icon icon) {
        if (!text.isEmpty())
            say(text, icon);
        endCharge(tx);
        return false;
    };
    // The connection's error is turned into text before stop is entered, and so before the
    // rollback, which could replace it.
    const auto handler = [&] {
        return stop(QStringLiteral("Error al realizar cobro ") + errorOf(*cnn), ui::Icon::Warning);
    };

    // This must exist before the first steps run: production and exits change stock through this
    // same inventory object, and from here on those changes are held back until write is called. A
    // charge that stops earlier leaves them unwritten.
    HeldStock heldStock(m_rules->LBInventario());
    QString refusal;
    int refusalIcon = 0;
    if (!firstStepsOfCharge(*sale, onlyArticles, refusal, refusalIcon))
        return stop(refusal, ui::Icon(refusalIcon));

    // The cash movement (in a batch, the batch's object made new again).
    std::unique_ptr<entities::MovCaja> ownMovement;
    if (batch && !batch->m_movement)
        batch->m_movement = std::make_unique<entities::MovCaja>();
    else if (!batch)
        ownMovement = std::make_unique<entities::MovCaja>();
    entities::MovCaja& movement = batch ? *batch->m_movement : *ownMovement;
    // AddNew comes first so that a movement reused from the batch starts as a new record and does
    // not save over the previous sale's payment.
    movement.AddNew();
    movement.setADOCnn(cnn);
    const qint64 cutKey = cut->keyValue();
    // The movement refers to its category, currency and cut by key once one
    // read has found all three (once per batch: they are the same for all its
    // sales); otherwise they are loaded one by one, and the first one missing
    // stops the charge.
    std::optional<Currency> exchangeRate;
    const ChargeBatch::MovementReferences* known =
        batch && batch->m_references ? &*batch->m_references : nullptr;
    // The remembered references count just while category, currency and cut are the same three
    // keys. If a setting or the cut changes during the batch, they are read again.
    if (known && known->category == Settings.gPaymentCategory && known->currency == Settings.gDefaultCurrency
        && known->cut == cutKey)
        exchangeRate = known->exchangeRate;
    else
        exchangeRate = movementReferencesExist(*cnn, Settings.gPaymentCategory, Settings.gDefaultCurrency, cutKey);
    if (exchangeRate && batch)
        batch->m_references =
            ChargeBatch::MovementReferences{Settings.gPaymentCategory, Settings.gDefaultCurrency, cutKey, *exchangeRate};
    // The keys are set without loading the entities, as the single read has shown that the rows
    // exist.
    if (exchangeRate) {
        movement.setReferenceKey(QStringLiteral("ICategoria"), Settings.gPaymentCategory);
        movement.setReferenceKey(QStringLiteral("IDivisa"), Settings.gDefaultCurrency);
        movement.setReferenceKey(QStringLiteral("ICorte"), cutKey);
    } else {
        // This slower way loads the three rows one after another, and comparing the key after each
        // load makes sure that the row asked for is the one that came. It also has to fill
        // exchangeRate, which is dereferenced below on both ways.
        entities::Categoria* category = movement.ICategoria();
        if (!category || !category->LoadFromADOConnection(Settings.gPaymentCategory, QString(), cnn, 1)
            || category->keyValue() != Settings.gPaymentCategory)
            return stop(utf8("Error al cargar categoría predeterminada de ingresos.")
                            + (category ? category->lastErrDescrip : QString()),
                        ui::Icon::Critical);
        entities::Divisa* currency = movement.IDivisa();
        if (!currency || !currency->LoadFromADOConnection(Settings.gDefaultCurrency, QString(), cnn, 1)
            || currency->keyValue() != Settings.gDefaultCurrency)
            return stop(QStringLiteral("Error al cargar divisa."), ui::Icon::Critical);
        entities::Corte* movementCut = movement.ICorte();
        if (cutKey < 1 || !movementCut || !movementCut->LoadFromADOConnection(cutKey, QString(), cnn, 1)
            || movementCut->keyValue() != cutKey)
            return stop(QStringLiteral("Error al cargar corte actual."), ui::Icon::Critical);
        exchangeRate = currency->money(QStringLiteral("TCambio"));
    }
    const qint64 registerKey = cashrules::LBEfectivo::registerOf(*cut);

    const QString saleReference = sale->text(QStringLiteral("Referencia"));
    movement.set(QStringLiteral("TipoDocumento"), 6);
    movement.set(QStringLiteral("Fecha"), date);
    Currency cardTotal;
    Currency otherForms;
    // A courtesy is recorded as a payment by another form for the whole total: the amount goes to
    // Vales with one detail line to match, and no cash or card amount is entered.
    if (courtesy) {
        otherForms = total;
        movement.set(QStringLiteral("Referencia"), reference + QStringLiteral("_CORTESIA_"));
        movement.set(QStringLiteral("Notas"), notes + utf8(" Cortesía de documento con referencia ") + saleReference);
        movement.setMoney(QStringLiteral("Vales"), total);
        auto* line = qobject_cast<entities::DetalleOtrasFormas*>(movement.DetalleOtrasFormas()->NewElement(0));
        if (!line)
            return handler();
        line->set(QStringLiteral("Fecha"), date);
        line->setReferenceKey(QStringLiteral("IDivisa"), Settings.gDefaultCurrency);
        line->setMoney(QStringLiteral("Importe"), total);
        line->set(QStringLiteral("Texto1"), QStringLiteral("CORTESIA"));
        line->set(QStringLiteral("Texto2"), QStringLiteral("CORTESIA"));
    } else {
        movement.set(QStringLiteral("Referencia"), reference);
        movement.set(QStringLiteral("Notas"), notes + QStringLiteral(" Cobro de venta con referencia ") + saleReference);
        movement.setMoney(QStringLiteral("Efectivo"), cashAmount);
        // A null list counts as no cards, and objects of another type are skipped. The values are
        // copied into lines of the movement's own collection, so the caller's objects stay
        // unchanged, and the card number is masked on the way and not stored in full.
        for (QObject* object : cardLines ? *cardLines : QList<QObject*>()) {
            auto* given = qobject_cast<entities::DetalleTarjetas*>(object);
            if (!given)
                continue;
            auto* line = qobject_cast<entities::DetalleTarjetas*>(movement.DetalleTarjetas()->NewElement(0));
            if (!line)
                return handler();
            const Currency amount = given->money(QStringLiteral("Importe"));
            line->setReferenceKey(QStringLiteral("IDivisa"), given->referenceKey(QStringLiteral("IDivisa")));
            line->setReferenceKey(QStringLiteral("ITarjeta"), given->referenceKey(QStringLiteral("ITarjeta")));
            line->setMoney(QStringLiteral("Importe"), amount);
            line->set(QStringLiteral("Referencia"), maskedCard(given->text(QStringLiteral("Referencia"))));
            cardTotal += amount;
        }
    }
    // The sum is rounded once at the end, not card by card. Two cards of 200.50 and 99.50 give
    // 300.00 in Tarjetas.
    cardTotal = cardTotal.round(decimals);
    movement.setMoney(QStringLiteral("Tarjetas"), cardTotal);
    movement.set(QStringLiteral("Ingreso"), true);
    movement.set(QStringLiteral("Cancelado"), false);
    movement.set(QStringLiteral("Hora"), now());
    // The rate found earlier is stored with the movement, so a later change to the currency's rate
    // does not alter what was recorded for this payment.
    movement.setMoney(QStringLiteral("TipoCambio"), *exchangeRate);
    // The movement has to be saved before the sale, since the statement below stores its key in
    // IMovCaja.
    if (!movement.Update())
        return stop(QStringLiteral("El cobro no fue realizado ") + movement.lastErrDescrip, ui::Icon::Warning);
    progress("movimiento");

    // The sale paid.
    QString update = QStringLiteral("UPDATE Venta SET StatusEntrega = ?, ");
    QVariantList values{Settings.gNoStockMoves ? 1 : 3};
    if (markProcessed)
        update += QStringLiteral("StatusAdministrativo = 3, ");
    update += QStringLiteral("StatusFacturacion = 1, StatusFinanciero = 2, FormaPago = 1, IMovCaja = ?, ICorte = ?, "
                             "ICaja = ? WHERE Sys_PK = ?");
    // The values follow the order of the placeholders, with the delivery status already first in
    // the list. Unlike the link made by the claim, this writes the current cut and register even
    // when the sale named others, so the sale ends up in the same cut as its payment.
    values << movement.keyValue() << cutKey << keyOrNull(registerKey) << saleKey;
    if (!cnn->Execute(update, values))
        return handler();
    progress("venta");

    qint64 invoiceKey = 0;
    // Invoicing must follow the update above, which sets StatusFacturacion to 1; InvoiceSale then
    // raises it to 3. In the opposite order an invoiced ticket would end up marked as not
    // invoiced. A sale invoiced earlier passes here too, so that its invoice becomes paid and
    // processed.
    if (invoice || alreadyInvoiced) {
        invoiceKey = InvoiceSale(*sale, invoiceFolio);
        if (invoiceKey < 1)
            return stop(QStringLiteral("Error al facturar. El cobro no ha sido realizado."), ui::Icon::Critical);
        const QString refused = fiscalAttributesRefusal(
            invoiceKey, QStringLiteral("Error al cargar objeto factura para asignar atributos adicionales del "
                                       "comprobante fiscal (2012)."));
        if (!refused.isEmpty())
            return stop(refused, ui::Icon::Warning);
        progress("factura");
    }
    if (const QString refused = heldStock.write(); !refused.isEmpty())
        return stop(refused, ui::Icon::Critical);
    progress("existencias");

    // After the commit, in this order: promotions, display, drawer, the
    // processed-sale hook, the ticket, the new invoice, the welcome text.
    const std::array<Currency, 7> amounts{change, cash, Currency(), cardTotal, otherForms, Currency(), Currency()};
    const bool printInvoice = invoice && !alreadyInvoiced;
    // The follow-up must be queued before the commit, because the commit is what sets it off. An
    // invoice that existed before the charge is passed as 0 and so is not printed again.
    queueAfterSale(saleKey, saleReference, withTransaction, amounts, printInvoice ? invoiceKey : 0);
    if (tx && !tx->commit())
        return handler();
    // The transaction object is released before the messages appear, so no box waits for the
    // cashier while it is still there.
    tx.reset();
    showHeldMessages();
    return true;
}

// --- credit and other forms -----------------------------------------------------

bool cAppLogic::ValidarLimiteCredito(qint64 customer, Currency amount, db::Connection* connection)
{
    // The limit has three meanings: zero is no credit, a negative value is credit without limit,
    // and a positive one is compared with the balance plus this sale. With a limit of 1000 and 850
    // owed, a sale of 150 passes and one of 151 is refused with code -99.
    const std::optional<Currency> limit = LBVenta()->LimiteCredito(customer, connection);
    if (!limit) {
        LastErrCode = LBVenta()->LastErrCode;
        LastErrDescrip = LBVenta()->LastErrDescrip;
        return false;
    }
    // No credit is refused without setting an error text. PagarCredito relies on this and fills in
    // its own wording when the text is still empty.
    if (*limit == Currency())
        return false;
    if (*limit < Currency())
        return true;
    receivables::LBCXC* cxc = CuentasXCobrar();
    const std::optional<Currency> balance = cxc->SaldoCliente(customer);
    if (!balance) {
        LastErrCode = cxc->LastErrCode;
        LastErrDescrip = cxc->LastErrDescrip;
        return false;
    }
    if (*balance + amount > *limit) {
        LastErrCode = -99;
        LastErrDescrip = utf8("El límite de crédito del cliente se ha excedido");
        return false;
    }
    return true;
}

namespace {

bool askBeyondLimit()
{
    return ui::msgBox(nullptr,
                      utf8("Limite de crédito del cliente excedido.\r\n¿Desea continuar con la operación?"),
                      ui::Icon::Question, ui::Buttons::YesNo)
        == ui::Answer::Yes;
}

} // namespace

bool cAppLogic::PagarContado(entities::Venta& sale, int option, bool ownTransaction, bool markProcessed,
                             const OtherPayment& other)
{
    Q_UNUSED(option);
    db::Connection* cnn = m_objects.DataAccess;
    const qint64 saleKey = sale.keyValue();
    // The total is read again here, inside the charge's transaction when PayByOtherForm calls, so
    // the amount recorded comes from the row as it stands after the claim.
    const std::optional<Currency> charged = amountToCharge(saleKey);
    if (!charged)
        return false;
    const Currency total = *charged;
    std::unique_ptr<db::Transaction> tx;
    if (ownTransaction) {
        tx = std::make_unique<db::Transaction>(*cnn);
        if (!tx->ok())
            return connectionFailed();
    }
    cashrules::Movement in;
    const QString reference = sale.text(QStringLiteral("Referencia"));
    in.reference = reference;
    in.concepto = QStringLiteral("Cobro de documento ") + reference;
    in.currency = sale.referenceKey(QStringLiteral("IDivisa"));
    in.amount = total;
    in.category = Settings.gPaymentCategory;
    in.documentType = 6;
    const QString formName = otherFormName(other.form);
    // The form's name doubles as the check that the form may be used. It comes before the cast to
    // PaymentForm, which would accept whatever number it was given.
    if (formName.isEmpty()) {
        failWith(rulecore::cActions::RuleError, QStringLiteral("Forma de pago desconocida: %1.").arg(other.form));
        return false;
    }
    in.form = cashrules::PaymentForm(other.form);
    std::unique_ptr<entities::MovCaja> movement = m_objects.LBEfectivo->Ingreso(m_objects.LBEfectivo->CorteActual(), in);
    if (payment.processEvents)
        payment.processEvents();
    if (!movement) {
        LastErrCode = m_objects.LBEfectivo->LastErrCode;
        LastErrDescrip = m_objects.LBEfectivo->LastErrDescrip;
        return false;
    }
    // The detail of the payment: its form and the reference the cashier gave.
    if (!cnn->Execute(QStringLiteral("INSERT INTO DetalleOtrasFormas (Sys_GUID, FK_MovCaja_OtrasFormas, Fecha, IDivisa, "
                                     "Importe, Texto1, Texto2) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {rulecore::eGUID().GetGUID(), movement->keyValue(), now(), keyOrNull(in.currency),
                       QVariant::fromValue(total), formName, other.reference.trimmed().left(50)}))
        return connectionFailed();
    // An invoice made in this charge keeps the ticket invoiced.
    QString update = QStringLiteral("UPDATE Venta SET StatusEntrega = ?, ");
    // StatusAdministrativo is written just when asked for; otherwise the sale keeps the state in
    // which the claim found it.
    if (markProcessed)
        update += QStringLiteral("StatusAdministrativo = 3, ");
    // PayByOtherForm invoices before it pays, so by now the ticket may already carry status 3 and
    // an AplicadoA. The CASE keeps that status and writes 1 just for a ticket applied to no
    // document. paySaleOnce needs no such test, because it invoices after its update.
    update += QStringLiteral("StatusFacturacion = CASE WHEN AplicadoA IS NULL THEN 1 ELSE StatusFacturacion END, "
                             "StatusFinanciero = 2, FormaPago = 1, IMovCaja = ? WHERE Sys_PK = ?");
    if (!cnn->Execute(update, {Settings.gNoStockMoves ? 1 : 3, movement->keyValue(), saleKey}))
        return connectionFailed();
    // The same seven positions as in paySaleOnce, filled from the saved movement, so the ticket
    // shows the amounts under the form in which the cash rules recorded them.
    const std::array<Currency, 7> amounts{Currency(),
                                          movement->money(QStringLiteral("Efectivo")),
                                          movement->money(QStringLiteral("Cheques")),
                                          movement->money(QStringLiteral("Tarjetas")),
                                          movement->money(QStringLiteral("Vales")),
                                          movement->money(QStringLiteral("Depositos")),
                                          Currency()};
    // The invoice key is passed as 0 because PayByOtherForm queues the printing of a new invoice
    // itself.
    queueAfterSale(saleKey, reference, ownTransaction, amounts, 0);
    if (tx && !tx->commit())
        return connectionFailed();
    return true;
}

bool cAppLogic::PagarCredito(entities::Venta& sale, bool ownTransaction, bool markProcessed, qint64 invoiceKey)
{
    db::Connection* cnn = m_objects.DataAccess;
    const qint64 saleKey = sale.keyValue();
    // The permission is taken and cleared in one step, before the first possible return, so that
    // it serves this sale and cannot carry over to the next customer's credit.
    const bool granted = std::exchange(m_creditBeyondLimitGranted, false);
    const std::optional<Currency> charged = amountToCharge(saleKey);
    if (!charged)
        return false;
    const Currency total = *charged;
    const qint64 customer = sale.referenceKey(QStringLiteral("ICliente"));
    // Outside any transaction the question is asked here; inside one it
    // was asked before the transaction began.
    bool beyondLimit = granted;
    if (!beyondLimit && cnn->transactionLevel() == 0 && !ValidarLimiteCredito(customer, total, cnn)) {
        if (!askBeyondLimit() || !rightGranted(QString::fromLatin1(kRightBeyondLimit)))
            return false;
        beyondLimit = true;
    }
    std::unique_ptr<db::Transaction> tx;
    if (ownTransaction) {
        tx = std::make_unique<db::Transaction>(*cnn);
        if (!tx->ok())
            return connectionFailed();
    }
    // The limit is checked again inside the transaction, as another terminal may have added to the
    // customer's debt since the first check. A customer already allowed beyond the limit is not
    // checked a second time.
    if (!beyondLimit && !ValidarLimiteCredito(customer, total, cnn)) {
        if (LastErrDescrip.isEmpty())
            LastErrDescrip = utf8("El cliente no tiene crédito autorizado.");
        return false;
    }
    // The document that carries the debt: the invoice when there is one.
    entities::Venta invoiceObject;
    entities::Venta* document = &sale;
    if (invoiceKey > 0) {
        invoiceObject.setADOCnn(cnn);
        if (!invoiceObject.LoadFromADOConnection(invoiceKey, QString(), cnn, 1)) {
            say(QStringLiteral("Error al cargar información acerca de la nueva factura"), ui::Icon::None);
            failWith(invoiceObject.lastErr != 0 ? invoiceObject.lastErr : rulecore::cActions::RuleError,
                     QStringLiteral("Error al cargar información acerca de la nueva factura"));
            if (ownTransaction)
                endCharge(tx);
            return false;
        }
        document = &invoiceObject;
    }
    receivables::Cargo charge;
    // Customer, date, reference and folio come from the chosen document, so with an invoice the
    // debt names the invoice and not the ticket. The amount is the ticket's total in both cases,
    // and the due date is the document's own date.
    charge.cliente = document->referenceKey(QStringLiteral("ICliente"));
    charge.fecha = document->date(QStringLiteral("Fecha"));
    charge.vencimiento = charge.fecha;
    charge.referencia = document->text(QStringLiteral("Referencia"));
    charge.concepto = QStringLiteral("Venta a credito: ") + charge.referencia;
    charge.importe = total;
    charge.tipoCambio = document->money(QStringLiteral("TipoCambio")).toDouble();
    charge.tipoDocumento = int(document->number(QStringLiteral("Documento")));
    charge.folio = document->referenceKey(QStringLiteral("IFolio"));
    charge.documento = document->keyValue();
    receivables::LBCXC* cxc = CuentasXCobrar();
    if (!cxc->NuevoCargo(charge)) {
        LastErrCode = cxc->LastErrCode;
        LastErrDescrip = cxc->LastErrDescrip;
        return false;
    }
    entities::Corte* cut = m_objects.LBEfectivo->CorteActual();
    const qint64 cutKey = cut ? cut->keyValue() : 0;
    const qint64 registerKey = cut ? cashrules::LBEfectivo::registerOf(*cut) : 0;
    const int delivery = Settings.gNoStockMoves ? 1 : 3;
    const QString processed = markProcessed ? QStringLiteral("StatusAdministrativo = 3, ") : QString();
    // With an invoice, the invoice carries the debt (StatusFinanciero 1) and the ticket counts as
    // settled (2). Without one, the ticket itself gets 1. This overwrites the paid status that
    // InvoiceSale gave the invoice, so it has to run after it.
    if (invoiceKey > 0) {
        if (!cnn->Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = 1, FormaPago = 2, ICorte = ?, ICaja = ? "
                                         "WHERE Sys_PK = ?"),
                          {keyOrNull(cutKey), keyOrNull(registerKey), invoiceKey}))
            return connectionFailed();
        if (!cnn->Execute(QStringLiteral("UPDATE Venta SET StatusEntrega = ?, ") + processed
                              + QStringLiteral("StatusFacturacion = 3, StatusFinanciero = 2, FormaPago = 2, ICorte = ?, "
                                               "ICaja = ? WHERE Sys_PK = ?"),
                          {delivery, keyOrNull(cutKey), keyOrNull(registerKey), saleKey}))
            return connectionFailed();
    } else if (!cnn->Execute(QStringLiteral("UPDATE Venta SET StatusEntrega = ?, ") + processed
                                 + QStringLiteral("StatusFacturacion = 1, StatusFinanciero = 1, FormaPago = 2, "
                                                  "ICorte = ?, ICaja = ? WHERE Sys_PK = ?"),
                             {delivery, keyOrNull(cutKey), keyOrNull(registerKey), saleKey})) {
        return connectionFailed();
    }
    // A credit sale takes in no money, so the total stands alone in the last of the seven
    // positions.
    const std::array<Currency, 7> amounts{Currency(), Currency(), Currency(), Currency(),
                                          Currency(), Currency(), total};
    const QString reference = sale.text(QStringLiteral("Referencia"));
    queueAfterSale(saleKey, reference, ownTransaction, amounts, 0);
    if (tx && !tx->commit())
        return connectionFailed();
    return true;
}

bool cAppLogic::PayByOtherForm(qint64 saleKey, int creditFlag, bool markProcessed, bool invoice,
                               QObject* invoiceFolio, const OtherPayment& other)
{
    clearError();
    // A permission left from an earlier charge is dropped before anything else, since PagarCredito
    // would accept it for this sale.
    m_creditBeyondLimitGranted = false;
    const bool credit = creditFlag == 1;
    const std::optional<bool> invoiced =
        chargeMayStart(saleKey, QString::fromLatin1(credit ? kRightCredit : kRightPay), invoice, invoiceFolio);
    if (!invoiced)
        return false;
    const bool alreadyInvoiced = *invoiced;
    const bool onlyArticles = onlyArticlesLeaveStock();
    db::Connection* cnn = m_objects.DataAccess;
    auto sale = std::make_unique<entities::Venta>();
    if (!cnn || !sale->LoadFromADOConnection(saleKey, QString(), cnn, 1)) {
        ui::msgBox(nullptr, QStringLiteral("Error al cargar venta (") + sale->lastErrDescrip + QStringLiteral(")"),
                   ui::Icon::Warning);
        return false;
    }
    // What the money side needs to ask, asked before the transaction.
    const Currency total = GetSaleTotal(saleKey);
    if (total == Currency::fromUnits(-1))
        return false;
    if (total == Currency()) {
        ui::msgBox(nullptr, QStringLiteral("No existe un monto a cobrar."), ui::Icon::Warning);
        return false;
    }
    if (credit && !ValidarLimiteCredito(sale->referenceKey(QStringLiteral("ICliente")), total, cnn)) {
        if (!askBeyondLimit()) {
            ui::msgBox(nullptr, QStringLiteral("El cobro no fue realizado ") + LastErrorDescription(),
                       ui::Icon::Warning);
            return false;
        }
        if (!rightGranted(QString::fromLatin1(kRightBeyondLimit)))
            return false;
        m_creditBeyondLimitGranted = true;
    }
    // Someone who agreed to go beyond the limit still has its error text stored. Without clearing
    // it, a later failure could be reported as an exceeded limit.
    clearError();

    auto tx = std::make_unique<db::Transaction>(*cnn);
    if (!tx->ok()) {
        tx.reset();
        m_creditBeyondLimitGranted = false;
        ui::msgBox(nullptr, QStringLiteral("Error al realizar cobro (") + cnn->lastErrorText() + QStringLiteral(")"),
                   ui::Icon::Warning);
        return false;
    }
    // As in paySaleOnce, with one addition: the permission to exceed the limit is withdrawn, since
    // the charge may stop before PagarCredito has used it.
    const auto stop = [&](const QString& text, ui::Icon icon) {
        m_creditBeyondLimitGranted = false;
        if (!text.isEmpty())
            say(text, icon);
        endCharge(tx);
        return false;
    };
    HeldStock heldStock(m_rules->LBInventario());
    QString refusal;
    int refusalIcon = 0;
    if (!firstStepsOfCharge(*sale, onlyArticles, refusal, refusalIcon))
        return stop(refusal, ui::Icon(refusalIcon));
    qint64 invoiceKey = 0;
    // Here the invoice comes before the payment, the reverse of paySaleOnce, because a credit
    // charge has to name the invoice as the document that is owed.
    if (invoice || alreadyInvoiced) {
        invoiceKey = InvoiceSale(*sale, invoiceFolio);
        if (invoiceKey < 1)
            return stop(QStringLiteral("Error al facturar. El cobro no ha sido realizado."), ui::Icon::Critical);
    }
    // Both routines are told not to open a transaction, as this method owns it and commits below.
    // On false they leave their reason in the error fields, and stop adds it to the message and
    // rolls back.
    const bool paid = credit ? PagarCredito(*sale, false, markProcessed, invoiceKey)
                             : PagarContado(*sale, 0, false, markProcessed, other);
    if (!paid)
        return stop(QStringLiteral("El cobro no fue realizado ") + LastErrorDescription(), ui::Icon::Warning);
    progress("cobro");
    if (invoiceKey > 0) {
        const QString refused = fiscalAttributesRefusal(
            invoiceKey, QStringLiteral("Error al cargar objeto factura para asignar atributos adicionales del "
                                       "comprobante fiscal 2012."));
        if (!refused.isEmpty())
            return stop(refused, ui::Icon::Warning);
        progress("factura");
    }
    if (const QString refused = heldStock.write(); !refused.isEmpty())
        return stop(refused, ui::Icon::Critical);
    progress("existencias");
    // Queued before the commit, like the rest of the follow-up, so a rollback prints no invoice.
    // An invoice made before this charge is not printed again.
    if (invoice && !alreadyInvoiced)
        cnn->afterCommit([this, invoiceKey] { printNewInvoice(invoiceKey); });
    if (!tx->commit())
        return stop(QStringLiteral("Error al realizar cobro (") + cnn->lastErrorText() + QStringLiteral(")"),
                    ui::Icon::Warning);
    tx.reset();
    showHeldMessages();
    return true;
}

// --- invoicing ----------------------------------------------------------------------

qint64 cAppLogic::ObtenerFactura(qint64 saleKey, bool showMessages)
{
    // The result is -1 when the state could not be read, 0 when there is no live invoice, and
    // otherwise the invoice's key. Callers have to keep -1 apart from 0, or a failed read would
    // look like a sale free to be invoiced.
    db::Connection* cnn = m_objects.DataAccess;
    std::optional<db::Recordset> rows;
    if (cnn)
        rows = cnn->OpenRecordset(QStringLiteral("SELECT AplicadoA FROM Venta WHERE Sys_PK = ?"), {saleKey});
    if (!rows) {
        if (showMessages)
            ui::msgBox(nullptr, QStringLiteral("No se pudo comprobar si la venta esta facturada."), ui::Icon::Warning);
        return -1;
    }
    if (!rows->hasRow()) {
        if (showMessages)
            ui::msgBox(nullptr, QStringLiteral("La clave de venta es incorrecta."), ui::Icon::Warning);
        return -1;
    }
    if (rows->field(0).isNull())
        return 0;
    const qint64 applied = rows->field(0).asLong();
    rows = cnn->OpenRecordset(QStringLiteral("SELECT Documento, StatusAdministrativo FROM Venta WHERE Sys_PK = ?"),
                              {applied});
    if (!rows) {
        if (showMessages)
            ui::msgBox(nullptr, QStringLiteral("No se pudo comprobar si la venta esta facturada. Error al ejecutar comando."),
                       ui::Icon::Warning);
        return -1;
    }
    if (!rows->hasRow()) {
        ui::msgBox(nullptr, QStringLiteral("Error 3021 (No existe el documento al que se aplicó la venta.) in procedure "
                                           "ObtenerFactura"),
                   ui::Icon::Warning);
        return -1;
    }
    // AplicadoA may name a document that is not an invoice. It counts when its Documento is 4 and
    // its StatusAdministrativo is not 99, the value CancelarFacturaTemporal writes. A cancelled
    // invoice therefore gives 0 and the sale can be invoiced again.
    return rows->field(0).asLong() == 4 && rows->field(1).asLong() != 99 ? applied : 0;
}

bool cAppLogic::CheckExistingInvoice(qint64 saleKey, bool inform, bool showMessages, bool offerCancel,
                                     bool withTransaction)
{
    // True means that the caller cannot go on. A failed lookup (-1) is not 0, so it falls through
    // to true as well, and a sale whose state is unknown is treated as invoiced.
    const qint64 key = ObtenerFactura(saleKey, showMessages);
    if (key == 0)
        return false;
    if (inform && key >= 1) {
        if (!offerCancel) {
            ui::msgBox(nullptr, QStringLiteral("Ya existe una factura para esta cuenta."), ui::Icon::Information);
            return true;
        }
        const ui::Answer answer = ui::msgBox(
            nullptr,
            utf8("Ya existe una factura para esta cuenta. Para poder continuar debe cancelarla. ¿Desea cancelar la "
                 "factura ahora?"),
            ui::Icon::Question, ui::Buttons::YesNo);
        // The result is turned round: a cancellation that succeeds leaves no invoice and gives
        // false, while one that fails, or the answer no, leaves the invoice in place and gives
        // true.
        if (answer == ui::Answer::Yes)
            return !CancelarFacturaTemporal(saleKey, key, withTransaction);
    }
    return true;
}

bool cAppLogic::CancelarFacturaTemporal(qint64 saleKey, qint64 invoiceKey, bool withTransaction)
{
    // Without a key the invoice is looked up from the sale. Both 0 and -1 end here, so nothing is
    // changed unless a live invoice was found.
    if (invoiceKey < 1) {
        invoiceKey = ObtenerFactura(saleKey, true);
        if (invoiceKey < 1)
            return false;
    }
    db::Connection* cnn = m_objects.DataAccess;
    if (!cnn)
        return false;
    std::unique_ptr<db::Transaction> tx;
    // The steps below form one chain that ends at the first failure, with the commit as its last
    // link. Just lines in status 3, the mark InvoiceSale sets, are restored: to 1 if the sale's
    // StatusEntrega is 1, to 0 if XSalir is still above zero, and to 2 otherwise.
    if (withTransaction)
        tx = std::make_unique<db::Transaction>(*cnn);
    // The ticket's lines that the invoice had marked go back to what is
    // left of them to invoice, with the status their stock exit gave them.
    const bool done =
        (!tx || tx->ok())
        && cnn->Execute(QStringLiteral("UPDATE Venta SET AplicadoA = NULL, StatusFacturacion = 1 WHERE Sys_PK = ?"),
                        {saleKey})
        && cnn->Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99 WHERE Sys_PK = ?"), {invoiceKey})
        && cnn->Execute(QStringLiteral("UPDATE DVenta SET XFacturar = Cantidad, Status = CASE WHEN (SELECT "
                                       "StatusEntrega FROM Venta WHERE Sys_PK = ?) = 1 THEN 1 WHEN XSalir > 0 THEN 0 "
                                       "ELSE 2 END WHERE FK_Venta_Detalle = ? AND Status = 3"),
                        {saleKey, saleKey})
        && (!tx || tx->commit());
    if (done)
        return true;
    // The error text is built before the transaction is released, because the rollback may replace
    // the connection's last error. The message then waits for the user with no transaction open.
    const QString text = QStringLiteral("Error ") + errorOf(*cnn) + QStringLiteral(" in procedure CancelarFacturaTemporal");
    tx.reset();
    ui::msgBox(nullptr, text, ui::Icon::Critical);
    return false;
}

bool cAppLogic::FacturarSinCobrar(qint64 saleKey, Currency total, QObject* invoiceFolio, bool withTransaction)
{
    Q_UNUSED(saleKey);
    Q_UNUSED(total);
    Q_UNUSED(invoiceFolio);
    Q_UNUSED(withTransaction);
    return false;
}

void cAppLogic::SetCfdDate(entities::Venta& sale)
{
    if (!payment.electronicInvoicing || !payment.electronicInvoicing())
        return;
    // The day comes from the document and the time from the clock, because Consolidate dates its
    // invoices at midnight and the field needs a real time.
    const QDateTime date = sale.date(QStringLiteral("Fecha"));
    sale.set(QStringLiteral("uf_FechaCFD"), date.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                                                + now().time().toString(QStringLiteral("HH:mm:ss")));
}

std::unique_ptr<entities::Venta> cAppLogic::Consolidate(entities::Venta& ticket, QObject* invoiceFolio)
{
    // Builds the invoice in memory from the ticket and returns it unsaved; InvoiceSale gives it
    // its number and stores it. Failures are held with say, as this runs inside the charge's
    // transaction.
    if (!invoiceFolio) {
        say(QStringLiteral("No se ha indicado un folio"), ui::Icon::None);
        return nullptr;
    }
    db::Connection* cnn = m_objects.DataAccess;
    auto invoice = std::make_unique<entities::Venta>();
    invoice->setADOCnn(cnn);
    invoice->AddNew();
    const QDateTime today(now().date(), QTime(0, 0));
    // Kind 4 is what ObtenerFactura and InvoiceSale look for when they decide whether a document
    // is an invoice.
    invoice->set(QStringLiteral("Documento"), 4);
    invoice->set(QStringLiteral("Fecha"), today);
    invoice->set(QStringLiteral("FormaPago"), 1);
    // This folio is provisional: InvoiceSale replaces it once a number has been taken.
    if (auto* folio = qobject_cast<entities::Entity*>(invoiceFolio); folio && folio->keyValue() > 0)
        invoice->setReferenceKey(QStringLiteral("IFolio"), folio->keyValue());
    for (const char* reference : {"ICConsumo", "IDivisa", "IAgente", "ICliente"})
        invoice->setReferenceKey(QLatin1String(reference), ticket.referenceKey(QLatin1String(reference)));
    // The amounts are copied from the ticket and not worked out from the lines, so the header of
    // the invoice cannot differ from the ticket by a rounding.
    for (const char* column : {"Impuesto1", "Impuesto2", "Impuesto3", "Impuesto4", "ImporteAdicional", "Descuento1",
                               "Descuento2", "Subtotal", "TipoCambio"})
        invoice->set(QLatin1String(column), ticket.value(QLatin1String(column)));
    invoice->set(QStringLiteral("StatusAdministrativo"), 3);
    invoice->set(QStringLiteral("StatusEntrega"), 3);
    invoice->set(QStringLiteral("StatusFacturacion"), 0);
    // The invoice starts out as paid. For a credit sale PagarCredito changes this to 1 afterwards.
    invoice->set(QStringLiteral("StatusFinanciero"), 2);
    entities::Corte* cut = currentCut();
    if (cut) {
        invoice->setReferenceKey(QStringLiteral("ICorte"), cut->keyValue());
        invoice->setReferenceKey(QStringLiteral("ICaja"), cashrules::LBEfectivo::registerOf(*cut));
    }
    // The ticket was loaded without its lines; they are read here.
    if (!ticket.loadCollectionsDeep() || !LBVenta()->Consolidar(ticket, *invoice)) {
        say(QStringLiteral("Error al intentar consolidar el documento."), ui::Icon::Critical);
        return nullptr;
    }
    entities::Coleccion* lines = invoice->Detalle();
    // The collection counts from 1, so the loop includes Count. The lines are marked with nothing
    // left to leave stock or to invoice, because the ticket's own lines have already gone through
    // the stock exit.
    for (int i = 1; lines && i <= lines->Count(); ++i) {
        auto* line = qobject_cast<entities::DVenta*>(lines->Item(i));
        if (!line)
            continue;
        line->setReferenceKey(QStringLiteral("ICConsumo"), sale.centre);
        line->set(QStringLiteral("XSalir"), 0.0);
        line->set(QStringLiteral("XFacturar"), 0.0);
        line->set(QStringLiteral("Status"), 2);
    }
    SetCfdDate(*invoice);
    return invoice;
}

qint64 cAppLogic::InvoiceSale(entities::Venta& ticket, QObject* invoiceFolio)
{
    db::Connection* cnn = m_objects.DataAccess;
    const qint64 ticketKey = ticket.keyValue();
    qint64 invoiceKey = 0;
    // The key is taken from the ticket object as it was loaded. It may point to a document of
    // another kind, so the next query checks for kind 4 before the document is reused as the
    // invoice; in the other cases a new invoice is made.
    const qint64 applied = ticket.referenceKey(QStringLiteral("AplicadoA"));
    std::optional<db::Recordset> kind;
    if (applied >= 1)
        kind = cnn->OpenRecordset(QStringLiteral("SELECT Documento FROM Venta WHERE Sys_PK = ?"), {applied});
    if (applied >= 1 && kind && kind->hasRow() && kind->field(0).asLong() == 4) {
        // An invoice made before charging: it is paid and processed now.
        entities::Venta invoice;
        if (!invoice.LoadFromADOConnection(applied, QString(), ticket.ADOCnn() ? ticket.ADOCnn() : cnn, 3)) {
            say(QStringLiteral("Error al cargar factura generada antes de cobrar. ") + invoice.lastErrDescrip,
                ui::Icon::Warning);
            return 0;
        }
        // The ticket's invoice was made while the sale was still unpaid, so its states are brought
        // to those Consolidate gives a new one. A failure returns 0, and the calling charge shows
        // the message and rolls back.
        if (!cnn->Execute(QStringLiteral("UPDATE Venta SET FormaPago = 1, StatusAdministrativo = 3, StatusEntrega = 3, "
                                         "StatusFinanciero = 2 WHERE Sys_PK = ?"),
                          {applied}))
            return 0;
        invoiceKey = applied;
    } else {
        std::unique_ptr<entities::Venta> invoice = Consolidate(ticket, invoiceFolio);
        if (!invoice)
            return 0;
        // The folio's number is taken inside this transaction, then the
        // invoice carries it as its reference.
        auto* folioObject = qobject_cast<entities::Entity*>(invoiceFolio);
        folios::FolioService service(*cnn);
        std::optional<folios::Folio> folio =
            folioObject ? service.prepare(folioObject->referenceKey(QStringLiteral("Block")), folios::Factura)
                        : std::nullopt;
        // A folio object of the wrong type, a block without a number to prepare and a failed save
        // all end here, before the invoice is stored, so no invoice is saved without its number.
        if (!folio || !service.save(*folio)) {
            say(QStringLiteral("No se pudo guardar el folio."), ui::Icon::Warning);
            return 0;
        }
        // The caller's folio object is updated too and keeps these values even if the charge is
        // rolled back. A repeated attempt still reads the block from it and prepares a number
        // again.
        folioObject->setKeyValue(folio->key);
        folioObject->set(QStringLiteral("Folio"), folio->number);
        invoice->setReferenceKey(QStringLiteral("IFolio"), folio->key);
        invoice->set(QStringLiteral("Referencia"), folios::FolioService::text(*folio));
        if (!invoice->Update()) {
            say(QStringLiteral("Error al guardar factura. ") + invoice->lastErrDescrip, ui::Icon::Warning);
            return 0;
        }
        invoiceKey = invoice->keyValue();
    }
    // The ticket is tied to its invoice and its lines are closed for invoicing. These are the
    // marks that CancelarFacturaTemporal looks for and takes back, so a change here has to be made
    // there as well.
    if (!cnn->Execute(QStringLiteral("UPDATE Venta SET StatusFacturacion = 3, AplicadoA = ? WHERE Sys_PK = ?"),
                      {invoiceKey, ticketKey})
        || !cnn->Execute(QStringLiteral("UPDATE DVenta SET XFacturar = 0, Status = 3 WHERE FK_Venta_Detalle = ?"),
                         {ticketKey}))
        return 0;
    // The object in memory is brought in line with the row just written, so that code using this
    // ticket later in the charge sees the invoice.
    if (auto* appliedTo = ticket.AplicadoA())
        appliedTo->SetPrimaryKey(invoiceKey);
    salesrules::LBVenta* logic = LBVenta();
    // This comes last because it works from the key of the stored invoice. If it fails, 0 is
    // returned and the charge undoes the invoice together with everything else.
    if (!logic->ActualizarDetalleCardex(invoiceKey)) {
        say(QStringLiteral("Error al actualizar detalle de cardex. ") + logic->LastErrDescrip, ui::Icon::Warning);
        return 0;
    }
    return invoiceKey;
}

} // namespace pos
