// A sale charged as one of several in the caller's transaction: PaySale run
// so that nothing is shown or asked while that transaction is open.

#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/HeldStock.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "libs/rulecore/cActions.h"

#include <QScopeGuard>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace pos {

namespace {

// Stands in for the message service while the charge runs: keeps every text
// instead of showing it, answers each question as a person who closed the
// box without choosing (so nothing is confirmed) and cancels every input.
// The service installed before comes back when it goes.
class HeldMessages final : public ui::MessageService
{
public:
    HeldMessages() : m_previous(ui::setMessageService(this)) {}
    ~HeldMessages() override { ui::setMessageService(m_previous); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    ui::Answer message(QWidget*, const ui::Message& message) override
    {
        m_texts << message.text;
        return ui::dismissAnswer(message.buttons);
    }
    std::optional<QString> input(QWidget*, const QString& prompt, const QString&, const QString&) override
    {
        m_texts << prompt;
        return std::nullopt;
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }

    QString said() const { return m_texts.join(QLatin1Char(' ')).trimmed(); }

private:
    ui::MessageService* m_previous;
    QStringList m_texts;
};

} // namespace

bool cAppLogic::chargeInCallersTransaction(bool withoutRight, const std::function<bool()>& charge)
{
    clearError();
    db::Connection* cnn = m_objects.DataAccess;
    if (!cnn || cnn->transactionLevel() == 0)
        return failWith(rulecore::cActions::RuleError,
                        QStringLiteral("El cobro no fue realizado: no hay una transacción abierta."));
    // In a batch the caller rolls its whole transaction back when a sale
    // fails: a savepoint per sale would undo nothing more.
    std::optional<db::Transaction> own;
    if (!m_batchCharge) {
        own.emplace(*cnn);
        if (!own->ok())
            return failWith(cnn->lastErrorNumber(), cnn->lastErrorText());
    }
    bool paid = false;
    QString said;
    {
        HeldMessages held;
        const bool before = std::exchange(m_chargeWithoutRight, withoutRight);
        const bool wasHeld = std::exchange(m_chargeHeld, true);
        paid = charge();
        m_chargeHeld = wasHeld;
        m_chargeWithoutRight = before;
        said = held.said();
    }
    if (paid && (!own || own->commit()))
        return true;
    const QString cause = !said.isEmpty() ? said : cnn->lastErrorText();
    if (own)
        own->rollback();
    return failWith(LastErrCode != 0 ? LastErrCode : rulecore::cActions::RuleError,
                    cause.isEmpty() ? QStringLiteral("El cobro no fue realizado.") : cause);
}

bool cAppLogic::PaySaleInTransaction(qint64 saleKey, const QString& reference, const QDateTime& date)
{
    ChargeBatch* const batch = std::exchange(m_batchCharge, m_batch);
    const auto restore = qScopeGuard([&] {
        if (m_batchCharge)
            m_batchCharge->m_loadedSale = 0;
        m_batchCharge = batch;
    });
    return chargeInCallersTransaction(true, [&] {
        const Currency total = GetSaleTotal(saleKey);
        if (total == Currency())
            ui::msgBox(nullptr, QStringLiteral("No existe un monto a cobrar."), ui::Icon::Warning);
        return total > Currency()
               && PaySale(saleKey, total, false, QString(), reference, date, total, Currency(), nullptr, false,
                          false, nullptr, false);
    });
}

cAppLogic::ChargeBatch::ChargeBatch(cAppLogic& logic)
    : m_logic(logic), m_previous(std::exchange(logic.m_batch, this)),
      m_heldStock(std::make_unique<HeldStock>(logic.m_rules->LBInventario()))
{
}

cAppLogic::ChargeBatch::~ChargeBatch()
{
    m_heldStock.reset();
    m_logic.m_batch = m_previous;
}

bool cAppLogic::ChargeBatch::writeStock()
{
    const QString refused = m_heldStock ? m_heldStock->write() : QString();
    m_heldStock.reset();
    return refused.isEmpty() || m_logic.failWith(rulecore::cActions::RuleError, refused);
}

bool cAppLogic::PayCourtesyInTransaction(qint64 saleKey, Currency total, const QString& notes,
                                         const QString& reference, const QDateTime& date, bool authorised)
{
    return chargeInCallersTransaction(authorised, [&] {
        return PaySale(saleKey, total, true, notes, reference, date, Currency(), Currency(), nullptr, true, false,
                       nullptr, false);
    });
}

} // namespace pos
