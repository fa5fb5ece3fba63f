/*
 * Runs the sign-in window from loading its lists to handing control to the shell. Load fills the
 * registers and picks the first, and each register picked reloads the cashier list through
 * SeleccionarCaja and CargarCajeros. Aceptar passes both choices and the password to AbrirSesion
 * and goes on only if it succeeds. Two pieces of state span the methods: m_closeGuard, which makes
 * closeEvent refuse until a deliberate exit clears it, and the application's focus switch, stored
 * on activation and written back once by restoreFocusSwitch.
 */
#include "pos/tillfront/frmSesionCaja.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/CashSession.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/screens/frmMain.h"

#include "framework/widgets/ColumnFit.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "framework/core/Vb.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace tillfront {

namespace {

// Both lists keep the record's key under this role in column 0, where selectedKey reads it.
constexpr int KeyRole = Qt::UserRole;
constexpr int StateWidth = 2000; // twips

QTreeWidget* reportList(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The column widths are set by resizeEvent, so the header must not stretch the last one by
    // itself.
    list->header()->setStretchLastSection(false);
    return list;
}

// Qt keeps the current row and the selection apart, so a row can be current without being
// selected; only a selected one counts. The flag tells "nothing chosen" from a key, since the
// returned 0 alone could not.
qint64 selectedKey(QTreeWidget* list, bool* chosen)
{
    QTreeWidgetItem* item = list->currentItem();
    *chosen = item && item->isSelected();
    return *chosen ? item->data(0, KeyRole).toLongLong() : 0;
}

} // namespace

frmSesionCaja::frmSesionCaja(CashierShell& shell, QWidget* parent) : QWidget(parent, pos::kScreenWindow), m_shell(shell)
{
    setObjectName(QStringLiteral("frmSesionCaja"));
    setWindowTitle(QStringLiteral("Identificación de cajero"));
    // An accepted close deletes the form, but hide() does not; Unload therefore schedules the
    // deletion itself.
    setAttribute(Qt::WA_DeleteOnClose);

    m_lbl1 = new QLabel(QStringLiteral("Seleccione una caja"), this);
    m_lbl1->setObjectName(QStringLiteral("lbl1"));
    m_lbl2 = new QLabel(QStringLiteral("Seleccione un cajero"), this);
    m_lbl2->setObjectName(QStringLiteral("lbl2"));
    m_registers = reportList(this, "List1", {QStringLiteral("Descripcion"), QStringLiteral("Estado"),
                                             QStringLiteral("Cajero")});
    // The hidden column carries the key of the register's cashier, which SeleccionarCaja reads
    // back as a number.
    m_registers->setColumnHidden(2, true);
    m_cashiers = reportList(this, "List2", {QStringLiteral("Cajero")});

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("picBottom"));
    auto* band = new QVBoxLayout(m_bottom);
    m_lbl3 = new QLabel(QStringLiteral("Contraseña:"), m_bottom);
    m_lbl3->setObjectName(QStringLiteral("lbl3"));
    m_lbl4 = new QLabel(QStringLiteral("Proporcione la contraseña para el cajero."), m_bottom);
    m_lbl4->setObjectName(QStringLiteral("lbl4"));
    m_password = pos::passwordBox(m_bottom, "txtPWD");
    auto* buttons = new QHBoxLayout;
    m_accept = pos::namedButton(m_bottom, "cmdAceptar", QStringLiteral("&Aceptar"));
    m_cancel = pos::namedButton(m_bottom, "cmdCancelar", QStringLiteral("&Cancelar"));
    buttons->addStretch();
    buttons->addWidget(m_accept);
    buttons->addWidget(m_cancel);
    band->addWidget(m_lbl3);
    band->addWidget(m_lbl4);
    band->addWidget(m_password);
    band->addLayout(buttons);
    // Taken once the layout is filled, so the hint covers all its rows. resizeEvent relies on this
    // fixed height to place the lists above the band.
    m_bottom->setFixedHeight(m_bottom->sizeHint().height());

    // These three widgets report their focus changes to eventFilter, which makes each the keyboard
    // target in turn.
    for (QWidget* w : {static_cast<QWidget*>(m_registers), static_cast<QWidget*>(m_cashiers),
                       static_cast<QWidget*>(m_password)})
        w->installEventFilter(this);
    connect(m_registers, &QTreeWidget::itemClicked, this, [this] { SeleccionarCaja(); });
    connect(m_accept, &QAbstractButton::clicked, this, &frmSesionCaja::Aceptar);
    connect(m_cancel, &QAbstractButton::clicked, this, &frmSesionCaja::Cancelar);
    resize(800, 600);
}

frmSesionCaja::~frmSesionCaja()
{
    restoreFocusSwitch();
}

void frmSesionCaja::Load()
{
    m_closeGuard = true;
    CargarCajas();
}

// eventFilter gives the application plain pointers to this form's widgets, so the target is reset
// before they are destroyed.
void frmSesionCaja::Dispose()
{
    m_shell.app().SetKeyboardTarget(nullptr, false);
}

void frmSesionCaja::CargarCajas()
{
    pos::PosApplication& app = m_shell.app();
    // The namespace is spelled out because the member of the same name hides the free function.
    // Without node variables the warehouse passed is 0.
    const auto rows = tillfront::CargarCajas(app.DataAccess(), m_shell.cash(),
                                             app.NodeVars() ? defaultWarehouse(*app.NodeVars()) : 0);
    // A null result leaves the list as it was, while an empty one clears it.
    if (rows) {
        m_registers->clear();
        for (const RegisterRow& r : *rows) {
            auto* item = new QTreeWidgetItem(m_registers, {r.name, r.state(), QString::number(r.cashier)});
            item->setData(0, KeyRole, r.key);
        }
    }
    if (m_registers->topLevelItemCount() > 0) {
        // Setting the current item selects it but raises no itemClicked, so the cashiers have to
        // be loaded by an explicit call.
        m_registers->setCurrentItem(m_registers->topLevelItem(0));
        SeleccionarCaja();
    }
}

void frmSesionCaja::SeleccionarCaja()
{
    bool chosen = false;
    const qint64 key = selectedKey(m_registers, &chosen);
    if (!chosen)
        return;
    qint64 cashier = 0;
    // Finds the row by its key and takes the cashier from the hidden column. With no register
    // selected, the cashier list has already been left untouched by the return above.
    for (int i = 0; i < m_registers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_registers->topLevelItem(i);
        if (item->data(0, KeyRole).toLongLong() == key) {
            cashier = item->text(2).toLongLong();
            break;
        }
    }
    CargarCajeros(cashier);
}

void frmSesionCaja::CargarCajeros(qint64 cashierKey)
{
    const auto rows = tillfront::CargarCajeros(m_shell.app().DataAccess(), cashierKey);
    if (!rows)
        return;
    m_cashiers->clear();
    for (const CashierRow& r : *rows) {
        auto* item = new QTreeWidgetItem(m_cashiers, {r.name});
        item->setData(0, KeyRole, r.key);
    }
    // No cashier is preselected: until one is picked, AbrirSesion passes cashierChosen as false.
    m_cashiers->setCurrentItem(nullptr);
}

// Sends the keys along with their chosen flags and leaves the verdict to the free function. A
// refusal brings its own message and icon, and moves the focus to the password only when the
// outcome asks for it.
bool frmSesionCaja::AbrirSesion()
{
    bool registerChosen = false;
    bool cashierChosen = false;
    const qint64 registerKey = selectedKey(m_registers, &registerChosen);
    const qint64 cashierKey = selectedKey(m_cashiers, &cashierChosen);
    const SessionOutcome out =
        tillfront::AbrirSesion(m_shell.sessionObjects(), registerKey, registerChosen, cashierKey, cashierChosen,
                               m_password->text());
    if (out.opened)
        return true;
    ui::msgBox(this, out.message, out.icon);
    if (out.focusPassword)
        m_password->setFocus(Qt::OtherFocusReason);
    return false;
}

void frmSesionCaja::Aceptar()
{
    if (!AbrirSesion())
        return;
    // The guard drops before the shell takes over, so a close that follows is accepted. The form
    // is only hidden here, not deleted.
    m_closeGuard = false;
    hide();
    m_shell.IniciarSesionCaja();
}

void frmSesionCaja::Cancelar()
{
    // Any answer but Yes leaves the guard up and the form open. After Yes the form is hidden
    // first, then the main form, if there is one, is closed.
    if (ui::msgBox(this, QStringLiteral("¿Seguro desea cancelar la autenticación y salir del programa?"),
                   ui::Icon::Information, ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    m_closeGuard = false;
    hide();
    if (pos::frmMain* main = m_shell.app().MainForm())
        main->CloseForm();
}

// Ends the form without going through closeEvent. deleteLater waits for the event loop, so a
// handler of this form that is still running can finish first.
void frmSesionCaja::Unload()
{
    m_closeGuard = false;
    restoreFocusSwitch();
    hide();
    deleteLater();
}

void frmSesionCaja::restoreFocusSwitch()
{
    // Reached from closeEvent, Unload and the destructor, often more than one of them for the same
    // form; the flag lets only the first call act.
    if (m_restored)
        return;
    m_restored = true;
    m_shell.app().gKeepCommandFocus = m_savedFocusSwitch;
    Dispose();
}

bool frmSesionCaja::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Only the password box passes true. The cast holds because the filter is installed on
        // widgets alone, and returning the base result lets the focus event go on to its widget.
        if (watched == m_password)
            m_shell.app().SetKeyboardTarget(m_password, true);
        else
            m_shell.app().SetKeyboardTarget(static_cast<QWidget*>(watched), false);
    }
    return QWidget::eventFilter(watched, event);
}

void frmSesionCaja::closeEvent(QCloseEvent* event)
{
    if (m_closeGuard) {
        // Ignoring the event also keeps WA_DeleteOnClose from deleting the form.
        event->ignore();
        return;
    }
    restoreFocusSwitch();
    event->accept();
}

void frmSesionCaja::changeEvent(QEvent* event)
{
    // Qt sends this event both on gaining and on losing activation; isActiveWindow() picks out the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_savedFocusSwitch = m_shell.app().gKeepCommandFocus;
        m_shell.app().gKeepCommandFocus = false;
    }
    QWidget::changeEvent(event);
}

void frmSesionCaja::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int top = m_lbl1->sizeHint().height();
    // The lists share the width in halves: at 800 pixels the registers take 400, and the cashiers
    // start at 400 + gap with 400 - gap, ending at the right edge.
    const int left = w / 2;
    const int gap = vb::TwipsToPixels(15);
    m_registers->setGeometry(0, top, left, h - m_bottom->height() - top);
    m_cashiers->setGeometry(left + gap, top, w - left - gap, h - m_bottom->height() - top);
    m_lbl1->setGeometry(0, 0, left, top);
    m_lbl2->setGeometry(left + gap, 0, w - left - gap, top);
    m_bottom->setGeometry(0, h - m_bottom->height(), w, m_bottom->height());
    const int state = vb::TwipsToPixels(StateWidth);
    m_registers->setColumnWidth(1, state);
    // The name column takes what the state column and a 100-twip allowance leave, and never less
    // than 0 in a narrow window.
    m_registers->setColumnWidth(0, qMax(0, left - state - vb::TwipsToPixels(100)));
    m_cashiers->setColumnWidth(0, m_cashiers->width());
    widgets::keepColumnsInView(m_registers, 0);
    widgets::keepColumnsInView(m_cashiers, 0);
}

} // namespace tillfront
