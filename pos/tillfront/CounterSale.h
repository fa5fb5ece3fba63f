#pragma once

#include "framework/core/Currency.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;
namespace auditrail { class cMain; }
namespace db { class Connection; }
namespace gatekeep { class UserManager; }
namespace fingerkit { class cItemAB; template <typename T> class Collection; }
namespace pos { class cAppLogic; }

namespace tillfront {

// The counter's sale steps that must survive a shaky connection, without
// any screen: creating the sale, reading the total to charge and cancelling.
//
// Rules:
// - A sale is tried at most three times, with a reconnect before the second
//   and before the third attempt; after the third failure the program ends.
//   In debug mode 1 the first failure is reported and nothing is retried.
//   A sale undone because another till wrote the same rows at once is no
//   failure of these: it is made again after a random wait (the tills'
//   rule for a refused commit, pos::commitretry), at most that rule's tries.
// - In order-first mode the sale and the order taken before it are one
//   transaction: an order the rules refuse leaves no sale (and is not
//   retried: it is no connection fault).
// - The total is read at most twice, with one reconnect between. A total of
//   0 is a total (nothing to charge: said, the program goes on); only a total
//   that cannot be read asks for the reconnect, and a second unreadable one
//   ends the program. Debug mode 1 never reconnects.
// - A reconnect happens only outside a transaction (the program's Reconnect
//   refuses inside one).
class CounterSale
{
public:
    using OrderLines = fingerkit::Collection<fingerkit::cItemAB>;

    // What the steps use of the program.
    struct Host
    {
        pos::cAppLogic* logic = nullptr;
        db::Connection* connection = nullptr;
        std::function<int()> debugMode;                  // workstation "debugmode"
        std::function<void(const QString&)> debugLog;    // written in debug mode 2 only
        std::function<bool()> reconnect;                 // true when the connection is open again
        std::function<void()> processEvents;
        std::function<void()> endProgram;                // ends at once, no unload events
        std::function<auditrail::cMain*()> logger;       // the operation log, may be absent
        gatekeep::UserManager* users = nullptr;          // for an operation log made here
    };

    // The sale-logic object's whole-account cancellation (sale, object to
    // call back, its operation, mode, caption, own transaction, the two
    // choices of the cancellation dialog, the two right codes).
    using CancelTicket = std::function<bool(qint64 sale, QObject* callBack, const QString& method, int mode,
                                            const QString& caption, bool withTransaction, bool choice1,
                                            bool choice2, const QString& right1, const QString& right2)>;

    explicit CounterSale(Host host);

    // Creates the sale for the customer: its key, 0 when none. With an
    // order (order-first mode) the order is written with the sale; when the
    // rules refuse it, `orderRefused` is set and the cause is in the
    // sale-logic object's LastErrDescrip.
    qint64 CrearVenta(qint64 customer, const QString& notes, OrderLines* order = nullptr,
                      const QString& orderNotes = {}, bool* orderRefused = nullptr);

    // The total to charge, or nothing when there is none (already said) or
    // the program was ended.
    std::optional<Currency> LeerTotal(qint64 sale);

    // Cancels the whole sale without right codes and records it in the
    // operation log. False, after its message, when nothing was cancelled.
    bool CancelarVenta(qint64 sale, const CancelTicket& cancel, QObject* callBack);

    // The operation-log note of a cancelled sale; empty when the sale or its
    // cut cannot be read.
    QString cancellationNote(qint64 sale, QString* reference) const;

private:
    int debugMode() const { return m_host.debugMode ? m_host.debugMode() : 0; }
    void debug(const QString& line) const;
    void endProgram() const;

    Host m_host;
};

// Asks before the cashier leaves the counter or the program while a counter
// order is open: an order being taken in the order dialog (what is not
// confirmed yet is lost) or open counter sales of the cash cut (they stay,
// to be finished or cancelled later). True when the cashier leaves: nothing
// is open, or the answer is Yes.
bool confirmarSalidaMostrador(pos::cAppLogic* logic, QWidget* parent, bool orderBeingTaken);

} // namespace tillfront
