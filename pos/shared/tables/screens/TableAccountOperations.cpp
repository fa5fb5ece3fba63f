/*
 * Carries out the account buttons of a table screen. Operacion turns a button's object name into
 * an action; closing, reopening and cancelling read the selected account's key from the screen,
 * stop below 1 and leave the change itself to the sale logic. A successful close or reopening then
 * refreshes the screen and swaps the button's caption. Joining, splitting and choosing a
 * sub-account go to dialogs made on first use, which receive a dialogContext and reach the screen
 * again through ScreenLink.
 */
#include "pos/shared/tables/screens/TableAccountOperations.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/tables/screens/dlgJoin.h"
#include "pos/shared/tables/screens/dlgSelCuenta.h"
#include "pos/shared/tables/screens/dlgSplit.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/tables/screens/frmTableService.h"

#include "controls/fingerkit/AccountNames.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"

namespace pos {

namespace {

// The caption names what the next press does: after a close it offers the reopening, after a
// reopening the close.
const QString kCerrar = QStringLiteral("Impr/Cerrar");
const QString kReabrir = QStringLiteral("   Reabrir");

} // namespace

// What the join and split dialogs call back on the screen.
class TableAccountOperations::ScreenLink : public TableServiceLink
{
public:
    explicit ScreenLink(frmTableService& screen) : m_screen(screen) {}
    void ActualizarTodo() override { m_screen.ActualizarTodo(); }
    void SeleccionarNuevaMesaUnida(const QString& name) override { m_screen.SeleccionarNuevaMesaUnida(name); }
    void SeleccionarExt(const QString& name) override { m_screen.SeleccionarExt(name); }
    void setJoinButton(bool down) override
    {
        // The button is looked up by object name at each call; on a screen without it the request
        // is ignored.
        if (auto* join = m_screen.findChild<widgets::TouchButton*>(QStringLiteral("btnUnir")))
            join->setValue(down);
    }
    QWidget* window() override { return &m_screen; }

private:
    frmTableService& m_screen;
};

// The screen is the QObject parent, so it deletes this object; that is why m_screen can be a plain
// reference and of() can find the object among the screen's children.
TableAccountOperations::TableAccountOperations(PosApplication& app, frmTableService& screen)
    : QObject(&screen), m_app(app), m_screen(screen), m_link(std::make_unique<ScreenLink>(screen))
{
    setObjectName(QStringLiteral("TableAccountOperations"));
}

// Defined here because unique_ptr needs the complete ScreenLink to delete it, and the header only
// declares that class.
TableAccountOperations::~TableAccountOperations() = default;

TableAccountOperations& TableAccountOperations::of(PosApplication& app, frmTableService& screen)
{
    // The empty name matches any name, so the type alone decides. A new object becomes a direct
    // child in its constructor, and the next call finds it instead of making a second one.
    if (auto* existing = screen.findChild<TableAccountOperations*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TableAccountOperations(app, screen);
}

// True means the button belongs here, not that its action succeeded: BtnCerrarMesa with no account
// selected still returns true.
bool TableAccountOperations::Operacion(const QString& button)
{
    if (button == QLatin1String("BtnCerrarMesa")) {
        if (m_screen.ObtenerCuentaSeleccionada(true) < 1)
            return true;
        // Code 6 is ColStatus. Status 1 (open) closes and 2 (bill printed) reopens; with any other
        // value the press does nothing.
        const qint64 status = m_screen.CampoCuentaSel(6).toLongLong();
        if (status == 1)
            CerrarCuentaMesa();
        else if (status == 2)
            ReabrirCuentaMesa();
        return true;
    }
    if (button == QLatin1String("btnReimprimir")) {
        const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
        if (key >= 1)
            m_screen.ReimprimirTicketCuenta(key);
        return true;
    }
    if (button == QLatin1String("btnUnir")) {
        // Released: the join dialog lets the user choose the second
        // account; pressed: the next account selected completes the join.
        if (!m_screen.findChild<widgets::TouchButton*>(QStringLiteral("btnUnir"))->Value())
            UnirMesasSeleccionadas(m_screen.mesaSeleccionada(), QString());
        return true;
    }
    if (button == QLatin1String("btnDividir")) {
        const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
        if (key < 1)
            return true;
        // The QPointer turns null if the main form deletes the dialog, so this test also covers
        // making it again.
        if (!m_split)
            m_split = new dlgSplit(dialogContext(), m_app.MainForm());
        m_split->Dividir(key);
        return true;
    }
    return false;
}

// Without a user manager every right is refused.
bool TableAccountOperations::granted(const char* right) const
{
    gatekeep::UserManager* users = m_app.gUM();
    return users && users->CheckItem(QString::fromLatin1(right), true, true);
}

bool TableAccountOperations::CerrarCuentaMesa()
{
    const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
    // The selection is tested first, so no right is asked for when there is no account to act on.
    if (key < 1 || !granted("QJ1-20-11-007"))
        return false;
    // The bill prints first: a close the rules refuse has still printed.
    m_screen.ReimprimirTicketCuenta(key);
    rulecore::cActions* rules = m_app.gAppLogic()->TlvnBLogic();
    // After a refusal the method leaves before the refresh and the caption change, so the button
    // goes on offering the close.
    if (!rules->CerrarCuenta(key)) {
        ui::msgBox(&m_screen, rules->LastErrDescrip, ui::Icon::Warning);
        return false;
    }
    // The refresh paints the account by its new status.
    m_screen.ActualizarTodo();
    m_screen.botonCerrarMesa()->setCaption(kReabrir);
    return true;
}

bool TableAccountOperations::ReabrirCuentaMesa()
{
    const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
    if (key < 1 || !granted("QJ1-20-11-008"))
        return false;
    cAppLogic* logic = m_app.gAppLogic();
    // An account with an invoice stays closed; this method adds no message of its own.
    if (logic->CheckExistingInvoice(key, true, true, true, true))
        return false;
    rulecore::cActions* rules = logic->TlvnBLogic();
    if (!rules->ReAbrirCuenta(key)) {
        ui::msgBox(&m_screen, rules->LastErrDescrip, ui::Icon::Warning);
        return false;
    }
    m_screen.ActualizarTodo();
    m_screen.botonCerrarMesa()->setCaption(kCerrar);
    return true;
}

// No right is checked here: both codes are handed to CancelarTicket. A false result with an empty
// LastErrDescrip ends silently, and only a described error is shown.
void TableAccountOperations::CancelarCuentaMesa()
{
    const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
    if (key < 1)
        return;
    cAppLogic* logic = m_app.gAppLogic();
    if (!logic->CancelarTicket(key, &m_screen, QStringLiteral("ActualizarTodo"), 3, QString(), true, true, true,
                               QStringLiteral("QJ1-20-11-009"), QStringLiteral("QJ1-20-11-010"))
        && !logic->LastErrDescrip.isEmpty())
        ui::msgBox(&m_screen, QStringLiteral("Error al cancelar venta ") + logic->LastErrDescrip, ui::Icon::Warning);
}

// The link stays owned by this object; the context only borrows it, along with the logic and the
// connection. A screen whose host has no program gives waiter 0, meaning none.
AccountDialogContext TableAccountOperations::dialogContext()
{
    AccountDialogContext context;
    context.logic = m_app.gAppLogic();
    context.cnn = m_app.DataAccess();
    context.screen = m_link.get();
    context.focoComando = m_screen.host().keepCommandFocus;
    context.setKeyboardTarget = m_screen.host().keyboardTarget;
    context.currentWaiter = m_screen.host().program ? m_screen.host().program->meseroActual() : 0;
    // The temporary Latin-1 bytes live until the call to granted ends, so the pointer holds for
    // the whole check.
    context.checkRight = [this](const QString& right) { return granted(right.toLatin1().constData()); };
    return context;
}

void TableAccountOperations::UnirMesasSeleccionadas(const QString& first, const QString& second)
{
    if (!m_join)
        m_join = new dlgJoin(dialogContext(), m_app.MainForm());
    m_join->Unir(first, second);
}

void TableAccountOperations::ElegirSubcuenta(const QStringList& accounts)
{
    // The guard must come first, since first() needs a non-empty list. The base table is read from
    // the first name alone, so the list should hold accounts of one table, such as 7@A and 7@B.
    if (accounts.isEmpty())
        return;
    if (!m_subAccounts)
        m_subAccounts = new dlgSelCuenta(dialogContext(), m_app.MainForm());
    m_subAccounts->Ofrecer(accounts, fingerkit::AccountNames::baseTable(accounts.first()));
}

} // namespace pos
