/*
 * Lets the user pick a consumption centre and passes control on to the waiter list. Load takes
 * over the keyboard target and the focus switch, sets the close lock and fills the list; Aceptar
 * then loads the picked centre into the shared gCashRegister object and its price level before
 * anything is handed over. A centre named on the command line takes the same path from inside
 * LlenarLista. Whichever way the form goes, Unload gives the keyboard state back once.
 */
#include "pos/floorpad/waiters/frmCConsumo.h"

#include "pos/floorpad/waiters/WaiterLookup.h"
#include "pos/floorpad/waiters/WaiterTerminalHooks.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/shell/screens/PosApplication.h"

#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace floorpad {

namespace {

// The centre's key travels with its list entry under this role; Aceptar reads it back from there,
// not from the visible text.
constexpr int KeyRole = Qt::UserRole;
constexpr int PanelWidth = 620;  // px
constexpr int PanelHeight = 520; // px
constexpr int RowHeight = 56;    // px: a finger's row

} // namespace

frmCConsumo::frmCConsumo(WaiterTerminalHooks& hooks, QWidget* parent) : QWidget(parent, pos::kScreenWindow), m_hooks(hooks)
{
    setObjectName(QStringLiteral("frmCConsumo"));
    setWindowTitle(QStringLiteral("Centro de consumo"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_background = new widgets::CaptionBand(QString(), this);
    m_background->setObjectName(QStringLiteral("BK"));
    m_background->setBackColor(QColor(0x2B, 0x3A, 0x4A));

    m_panel = new widgets::FramedPanel(QString(), this);
    m_panel->setObjectName(QStringLiteral("eR"));
    m_panel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(m_panel->body());
    m_heading = new widgets::CaptionBand(QStringLiteral("Seleccione el centro de consumo"), m_panel->body());
    m_heading->setObjectName(QStringLiteral("ShortcutCaption1"));
    m_list = new QListWidget(m_panel->body());
    m_list->setObjectName(QStringLiteral("lst"));
    QFont font = m_list->font();
    font.setPointSize(14);
    m_list->setFont(font);
    auto* buttons = new QHBoxLayout;
    m_ok = pos::namedButton(m_panel->body(), "btnOK", QStringLiteral("&Aceptar"));
    m_cancel = pos::namedButton(m_panel->body(), "btnCancel", QStringLiteral("&Cancelar"));
    for (widgets::TouchButton* button : {m_ok, m_cancel}) {
        button->setMinimumSize(160, 64);
        button->setTextSize(13);
    }
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    column->addWidget(m_heading);
    column->addWidget(m_list, 1);
    column->addLayout(buttons);

    connect(m_ok, &QAbstractButton::clicked, this, &frmCConsumo::Aceptar);
    connect(m_cancel, &QAbstractButton::clicked, this, &frmCConsumo::Cancelar);
    resize(1024, 640);
}

frmCConsumo::~frmCConsumo()
{
    // Covers a form deleted without a close or unloadForm; after either of those Unload does
    // nothing.
    Unload();
}

void frmCConsumo::Load()
{
    pos::PosApplication& app = m_hooks.app();
    // Saved before it is switched off, since Unload puts back this value and not a fixed one.
    m_savedFocusSwitch = app.gKeepCommandFocus;
    app.gKeepCommandFocus = false;
    app.SetKeyboardTarget(m_list, false);
    // The lock is on before the form is shown, and filling the list comes last because it may
    // already confirm the choice and schedule the form's deletion.
    m_closeLock = true;
    m_loaded = true;
    pos::showOnWholeScreen(this);
    LlenarLista();
}

void frmCConsumo::LlenarLista()
{
    m_list->clear();
    pos::PosApplication& app = m_hooks.app();
    if (!app.NodeVars() || !app.DataAccess())
        return;
    // Without a value here the list stays empty, and Aceptar can then only ask for a selection.
    const std::optional<qint64> warehouse = defaultCentreWarehouse(*app.NodeVars());
    if (!warehouse)
        return;
    std::optional<db::Recordset> rs = openCentres(*app.DataAccess(), *warehouse);
    if (!rs)
        return;
    const qint64 chosen = m_hooks.gCmdCentre();
    for (; !rs->eof(); rs->MoveNext()) {
        const qint64 key = rs->field(0).asLong();
        auto* item = new QListWidgetItem(rs->field(1).asString(), m_list);
        item->setData(KeyRole, key);
        item->setSizeHint(QSize(0, RowHeight));
        // With 3 on the command line, the entry whose key is 3 is made current and confirmed at
        // once; a chosen value of 0 matches no entry.
        if (chosen > 0 && key == chosen) {
            m_list->setCurrentItem(item);
            // The recordset is released before Aceptar uses the same connection for its own load.
            // The loop must not go on afterwards: rs is empty and the form may be on its way out.
            rs.reset();
            Aceptar();
            return;
        }
    }
    rs.reset();
    // Reached when no centre was named or the named one is not listed: the first entry is
    // preselected and the user confirms it.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void frmCConsumo::Aceptar()
{
    QListWidgetItem* item = m_list->currentItem();
    // A current entry can be unselected, so both are checked.
    if (!item || !item->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione un centro de consumo."), ui::Icon::Information);
        return;
    }
    pos::PosApplication& app = m_hooks.app();
    entities::CConsumo& centre = m_hooks.gCashRegister();
    const qint64 key = item->data(KeyRole).toLongLong();
    // A load that reports success but leaves a key below 1 counts as a failure too.
    if (!centre.LoadFromADOConnection(key, QString(), app.DataAccess(), 1) || centre.keyValue() < 1) {
        // The framework's load tells no cause of a row it did not find.
        if (centre.lastErrDescrip.isEmpty())
            centre.lastErrDescrip = QStringLiteral("No se pudo leer el centro de consumo %1.").arg(key);
        ui::msgBox(this, QStringLiteral("Error al obtener centro de consumo. ") + centre.lastErrDescrip,
                   ui::Icon::Critical);
        return;
    }
    // The form stays up with its lock on when the price level cannot be read, so the user can
    // choose again.
    if (!m_hooks.LoadCentrePriceLevel())
        return;
    // From here the choice is final. The lock holds through the hand-over, so a close request
    // arriving in between is still refused.
    hide();
    m_hooks.UnloadLogInForms();
    m_hooks.IrAListaMeseros();
    m_closeLock = false;
    unloadForm();
}

void frmCConsumo::Cancelar()
{
    if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea salir?"), ui::Icon::Question, ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    // TerminarAplicacion comes last because it deletes the forms; nothing here may touch the form
    // after it.
    m_closeLock = false;
    unloadForm();
    m_hooks.TerminarAplicacion();
}

void frmCConsumo::unloadForm()
{
    Unload();
    hide();
    // Deletion waits for the event loop, since this runs inside the form's own button handler or
    // inside LlenarLista.
    deleteLater();
}

void frmCConsumo::Unload()
{
    // Acts only after Load, and once. A second run, from the destructor for instance, would
    // overwrite a focus switch that another screen has set since.
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    pos::PosApplication& app = m_hooks.app();
    app.gKeepCommandFocus = m_savedFocusSwitch;
    app.SetKeyboardTarget(nullptr, false);
}

void frmCConsumo::closeEvent(QCloseEvent* event)
{
    if (m_closeLock) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

void frmCConsumo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void frmCConsumo::layOut()
{
    m_background->setGeometry(rect());
    // The panel shrinks with a small window. At 1024 x 640 it is 620 x 520 at (202, 60); at a
    // height of 400 it becomes 384 high and starts at 8.
    const int width = qMin(PanelWidth, this->width());
    const int height = qMin(PanelHeight, qMax(0, this->height() - 16));
    m_panel->setGeometry(qMax(0, (this->width() - width) / 2), qMax(0, (this->height() - height) / 2), width, height);
    m_panel->raise();
}

} // namespace floorpad
