/*
 * Builds a grid of six command buttons and turns a tapped tag, or a command text handed in from
 * outside, into a call on the terminal. Taps and outside callers share EjecutarComandoTeclado, so
 * both take the same path: hide first, then dispatch. Showing or activating the window restarts a
 * one-second countdown, hiding it stops the timer, and the tick that uses up the count hides the
 * panel.
 */
#include "pos/floorpad/options/frmOpt.h"

#include "pos/floorpad/waiters/WaiterRights.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/ShellData.h"
#include "pos/shared/shell/screens/frmMain.h"

#include "framework/widgets/ButtonGrid.h"
#include "framework/widgets/TouchButton.h"
#include "libs/backtools/cFunctions.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace floorpad {

namespace {

struct Command
{
    const char* caption;
    const char* tag;
};

// Row by row, as the grid shows them.
const Command kCommands[2][3] = {
    {{"Seleccionar mesero", "0"}, {"Terminar turno", "1"}, {"Calculadora", "2"}},
    {{"Configuración", "3"}, {"Buscar ticket", "4"}, {"Cerrar aplicación", "5"}},
};

} // namespace

frmOpt::frmOpt(TerminalCommands& terminal, QWidget* parent)
    : QDialog(parent), m_terminal(terminal), m_grid(new widgets::ButtonGrid(2, 3, this)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmOpt"));
    setWindowTitle(QStringLiteral("Más opciones"));
    auto* layout = new QVBoxLayout(this);
    m_grid->setObjectName(QStringLiteral("eGB"));
    for (int row = 1; row <= 2; ++row) {
        for (int column = 1; column <= 3; ++column) {
            // The grid counts from 1 and the array from 0: row 2, column 1 takes kCommands[1][0],
            // "Configuración" with tag "3".
            const Command& command = kCommands[row - 1][column - 1];
            m_grid->setCaption(row, column, QString::fromUtf8(command.caption));
            m_grid->setTag(row, column, QString::fromLatin1(command.tag));
        }
    }
    // Each command a button a finger finds at once, its caption whole.
    m_grid->setMinimumSize(3 * 3 * widgets::kTouchSize, 2 * 2 * widgets::kTouchSize);
    layout->addWidget(m_grid, 1);
    m_close = pos::namedButton(this, "btncerrar", QStringLiteral("&Cerrar"));
    layout->addWidget(m_close, 0, Qt::AlignRight);

    connect(m_grid, &widgets::ButtonGrid::ButtonClick, this, [this](int, const QString& tag) {
        EjecutarComandoTeclado(tag);
        // The command has already hidden the panel; this covers a panel shown again while the
        // command ran.
        hide();
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &frmOpt::tick);
}

void frmOpt::Configurar()
{
    // A key below 1 means that no waiter is identified.
    if (m_terminal.waiters().gWaiter().Key() >= 1)
        return;
    m_grid->button(1, 1)->setEnabled(false);
    m_grid->button(1, 2)->setEnabled(false);
}

void frmOpt::EjecutarComandoTeclado(const QString& command)
{
    hide();
    if (command == QLatin1String("0"))
        m_terminal.MostrarListaMeseros(false, false);
    else if (command == QLatin1String("1"))
        m_terminal.TerminarTurno();
    else if (command == QLatin1String("2"))
        pos::AbrirCalculadora(m_terminal.app().MainForm());
    else if (command == QLatin1String("3"))
        m_terminal.MostrarConfiguracion();
    else if (command == QLatin1String("4"))
        AbrirBuscarTicket();
    else if (command == QLatin1String("5"))
        m_terminal.TerminarAplicacion();
}

void frmOpt::AbrirBuscarTicket()
{
    // What is chosen in the browser is not used here.
    if (backtools::cFunctions* functions = m_terminal.app().gCFunctions())
        functions->BuscarTicket();
}

void frmOpt::startCounting()
{
    const settings::NodeVars* store = m_terminal.app().NodeVars();
    // Without a settings store the count falls back to 45 seconds.
    m_countdown.start(store ? pos::GetDialogTimeout(*store) : 45);
    m_timer->start();
}

void frmOpt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    startCounting();
}

bool frmOpt::event(QEvent* event)
{
    // Coming back from another window gives the full time again. The isVisible() test keeps an
    // activation that reaches a hidden panel from starting the timer.
    if (event->type() == QEvent::WindowActivate && isVisible())
        startCounting();
    else if (event->type() == QEvent::Hide)
        m_timer->stop();
    return QDialog::event(event);
}

void frmOpt::tick()
{
    // The countdown answers true on the tick after the last second: with 45, ticks 1 to 45 leave
    // the panel open and the 46th hides it.
    if (m_countdown.tick())
        hide();
}

} // namespace floorpad
