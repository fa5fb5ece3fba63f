#pragma once

#include "framework/ui/MessageService.h"

#include <QDateTime>
#include <QString>

class QWidget;

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cashdrop { class cMainRecoleccion; }
namespace cashrules { class LBEfectivo; }
namespace db { class Connection; }
namespace entities { class CConsumo; }
namespace gatekeep { class UserManager; }
namespace settings { class NodeVars; }

namespace tillfront {

// A register as the cash-session form lists it.
struct RegisterRow
{
    qint64 key = 0;
    QString name;
    qint64 cashier = 0; // the cashier of its open cut; 0 when free
    bool inUse() const { return cashier > 0; }
    QString state() const;
};

struct CashierRow
{
    qint64 key = 0;
    QString name;
};

// The warehouse whose registers the workstation offers: "Config"
// "AlmacenPredeterminado" under "Tolvena", else under "Brandmart"; 0 (every
// warehouse) when neither holds a number of 1 or more.
qint64 defaultWarehouse(const settings::NodeVars& settings);

// The registers of enabled consumption centres (a centre whose disabled flag
// is NULL counts as enabled), of the warehouse when it is 1 or more, each
// with the cashier of its open cut. Nothing when the query cannot run.
std::optional<std::vector<RegisterRow>> CargarCajas(db::Connection* connection, cashrules::LBEfectivo& cash,
                                                    qint64 warehouse);
// Every cashier, or only that one when the key is 1 or more.
std::optional<std::vector<CashierRow>> CargarCajeros(db::Connection* connection, qint64 cashierKey);

// The price level of a consumption centre; nothing when its row is missing
// or cannot be read.
std::optional<qint64> LoadCentrePriceLevel(db::Connection* connection, qint64 centreKey);

// What a cash session opens with and fills.
struct SessionObjects
{
    db::Connection* connection = nullptr;
    cashrules::LBEfectivo* cash = nullptr;
    cashdrop::cMainRecoleccion* collection = nullptr; // may be absent
    entities::CConsumo* cashRegister = nullptr;       // gCashRegister: the register's centre
    qint64* centrePriceLevel = nullptr;               // gCentrePriceLevel
    std::function<QDateTime()> clock;                 // now (tests set it)
};

// The outcome of AbrirSesion: opened, or the message to show and where the
// focus goes.
struct SessionOutcome
{
    bool opened = false;
    QString message;
    ui::Icon icon = ui::Icon::None;
    bool focusPassword = false;
};

// The opening check of the cash-session form, from the chosen keys on
// (0: nothing chosen). Opens or resumes the register's cut for the cashier,
// makes it current, hands the cash logic to the partial collection and
// loads the register's consumption centre and its price level.
SessionOutcome AbrirSesion(const SessionObjects& objects, qint64 registerKey, bool registerChosen,
                           qint64 cashierKey, bool cashierChosen, const QString& password);

// The cash cut of the current cut.
enum class CutOutcome { NoRight, NotConfirmed, Vetoed, Refused, Done };
struct CutSteps
{
    gatekeep::UserManager* users = nullptr;
    cashrules::LBEfectivo* cash = nullptr;
    // The script's "evAlRealizarCorte": false keeps the session.
    std::function<bool(qint64 cutKey)> allowCut;
    // Prints the closed cut's cash count.
    std::function<void(qint64 cutKey)> printCashCount;
    QWidget* parent = nullptr; // of the confirmation
};
// The question that confirms a cut: it cannot be undone, and the open
// accounts not yet paid are named, since they are not sales of this cut.
QString cutQuestion(qint64 openAccounts);
// Right QJ1-20-10-012, the cashier's confirmation (Yes/No; asked only when
// there is a cut to close), the script's veto, the cut, the cash count, and
// the user is logged out: the session is over. Anything short of Done
// leaves the session as it was; Refused leaves the text to show in
// `message`.
CutOutcome RealizarCorte(const CutSteps& steps, QString* message);

} // namespace tillfront
