/*
 * Puts a start page beside a column of large buttons and hands each choice on to the cashier
 * shell, which does the real work. Load runs after construction: it raises the close guard, opens
 * the page and fills in the texts that come from the node settings. A service button goes through
 * mode, which asks for the user's right before the shell's callback is run. Keys come in through a
 * filter on the whole application and leave as shell commands. The guard flag is shared by Load,
 * CloseForm and closeEvent, and decides whether a close request is obeyed.
 */
#include "pos/tillfront/frmHome.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/CounterSale.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/tables/TableServiceState.h"

#include "framework/core/Vb.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace tillfront {

namespace {

// At 15 twips to the pixel (96 dpi) the panel is 233 pixels wide and a button 199, which leaves 34
// for the margins of the panel's layout. Widen both together.
constexpr int PanelWidth = 3495;   // twips
constexpr int ButtonWidth = 2985;
constexpr int ButtonHeight = 1140;

} // namespace

frmHome::frmHome(CashierShell& shell, QWidget* parent) : QWidget(parent, pos::kScreenWindow), m_shell(shell)
{
    setObjectName(QStringLiteral("frmHome"));
    setWindowTitle(QStringLiteral("Página de inicio"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_web = new QTextBrowser(this);
    m_web->setObjectName(QStringLiteral("W"));
    m_web->setOpenLinks(true);

    m_panel = new widgets::FramedPanel(QString(), this);
    m_panel->setObjectName(QStringLiteral("eR"));
    auto* layout = new QVBoxLayout(m_panel->body());
    m_message = new QLabel(m_panel->body());
    m_message->setObjectName(QStringLiteral("lblMsg"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    m_tables = pos::namedButton(m_panel->body(), "btnTableService", QStringLiteral("     Servicio a &mesas        "));
    m_counter = pos::namedButton(m_panel->body(), "BtnFastFood", QStringLiteral("     Comida &rápida               "));
    m_delivery = pos::namedButton(m_panel->body(), "btnHomeDelivery", QStringLiteral("  Servicio a &domicilio"));
    m_exit = pos::namedButton(m_panel->body(), "btnCloseApp", QStringLiteral("   &Salir                           "));
    // The options (cash in and out, drawer, ticket search, ...) are a touch
    // away here too, not only through their keys.
    m_more = pos::namedButton(m_panel->body(), "btnMas", QStringLiteral("Más opciones"));
    for (widgets::TouchButton* b : {m_tables, m_counter, m_delivery, m_more, m_exit}) {
        // Their full height where the screen has room, a finger's on a
        // short one (a keyboard docked below).
        b->setFixedWidth(vb::TwipsToPixels(ButtonWidth));
        b->setMinimumHeight(widgets::kTouchSize);
        b->setMaximumHeight(vb::TwipsToPixels(ButtonHeight));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    layout->addStretch();
    m_panel->setFixedWidth(vb::TwipsToPixels(PanelWidth));

    // The shell's callback is read at the click, not here, so it may be assigned after this screen
    // is built. An empty one is harmless because mode tests it.
    connect(m_tables, &QAbstractButton::clicked, this,
            [this] { mode("QJ1-20-11-001", m_shell.showTableService); });
    // The options panel is toggled only once the right is granted, and before the counter is
    // shown. A refused user leaves the panel as it was.
    connect(m_counter, &QAbstractButton::clicked, this, [this] {
        mode("QJ1-20-12-001", [this] {
            m_shell.MostrarOcultarOpciones();
            if (m_shell.showCounter)
                m_shell.showCounter();
        });
    });
    connect(m_delivery, &QAbstractButton::clicked, this,
            [this] { mode("QJ1-20-13-001", m_shell.showHomeDelivery); });
    connect(m_exit, &QAbstractButton::clicked, this, [this] {
        if (confirmarSalida())
            m_shell.TerminarAplicacion();
    });
    connect(m_more, &QAbstractButton::clicked, this, [this] {
        m_shell.ColocarOpciones(this);
        m_shell.MostrarOcultarOpciones();
    });
    // The screen sees the keys before its controls.
    qApp->installEventFilter(this);
}

frmHome::~frmHome() = default;

// The guard goes up first, so the screen already refuses to close while the page loads. Without
// node settings the message line stays empty.
void frmHome::Load()
{
    m_closeGuard = true;
    Navigate(m_shell.startPage());
    const settings::NodeVars* node = m_shell.app().NodeVars();
    m_message->setText(node ? node->Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                        QStringLiteral("QJCT207"), QStringLiteral("Tolvena Velmor"))
                            : QString());
    if (MostradorActivo())
        m_counter->setText(QStringLiteral("    Mostrador               "));
    QCoreApplication::processEvents();
}

// fromUserInput accepts a full address, a bare host name or an absolute local path, so the start
// page may be set in any of these forms.
void frmHome::Navigate(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    m_web->setSource(url);
}

// Spaces around the value are dropped and the number is rounded: " 1 " and "1.2" both count as 1.
// Text that is not a number, or missing node settings, gives false.
bool frmHome::MostradorActivo() const
{
    const settings::NodeVars* node = m_shell.app().NodeVars();
    if (!node)
        return false;
    bool ok = false;
    const double value = node->Get(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("102031_a01"),
                                   QStringLiteral("0"))
                             .trimmed()
                             .toDouble(&ok);
    return ok && std::nearbyint(value) == 1.0;
}

// The guard must drop before close, since closeEvent runs inside that call and would refuse it.
// The accepted close then deletes the screen, because WA_DeleteOnClose is set.
void frmHome::CloseForm()
{
    m_closeGuard = false;
    close();
}

bool frmHome::confirmarSalida()
{
    return m_shell.ConfirmarSalida(this);
}

// CheckItem runs first, and a missing user manager counts as a refusal, so no service mode opens
// without a granted right.
void frmHome::mode(const char* right, const std::function<void()>& show)
{
    gatekeep::UserManager* users = m_shell.app().gUM();
    if (!users || !users->CheckItem(QString::fromLatin1(right), true, true))
        return;
    if (show)
        show();
}

bool frmHome::eventFilter(QObject* watched, QEvent* event)
{
    if (pos::screenKeyReleased(this, watched, event, [this] { m_web->reload(); },
                               [this](const QString& command) {
                                   // Ending the program asks first while a counter order is open.
                                   if (command == QStringLiteral("10") && !confirmarSalida())
                                       return;
                                   m_shell.EjecutarComandoTeclado(command);
                               }))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmHome::closeEvent(QCloseEvent* event)
{
    if (m_closeGuard) {
        event->ignore();
        return;
    }
    event->accept();
}

// Activation changes arrive on losing the focus as well as on gaining it; isActiveWindow picks the
// second. The keyboard target is then cleared, so typing no longer goes to a control of another
// screen.
void frmHome::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_shell.app().gKeepCommandFocus = true;
        m_shell.app().SetKeyboardTarget(nullptr, false);
    }
    QWidget::changeEvent(event);
}

// The panel keeps its fixed width at the right edge and the page takes the rest: 1024 pixels less
// 233 leaves 791. A strip of 600 twips below the page stays free, and qMax stops a tiny window
// from giving negative sizes.
void frmHome::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int panelLeft = width() - m_panel->width();
    m_panel->setGeometry(panelLeft, 0, m_panel->width(), height());
    m_web->setGeometry(0, 0, qMax(0, panelLeft), qMax(0, height() - vb::TwipsToPixels(600)));
}

} // namespace tillfront
