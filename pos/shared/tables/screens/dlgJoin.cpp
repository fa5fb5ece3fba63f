/*
 * Builds and runs the dialog that merges one open table account into another. Unir checks the
 * right, fills both lists from one query and puts the dialog in place of the table-service screen;
 * Aceptar validates the choice, checks both sales again and hands the merge to the business rules.
 * The outcome stays in m_joined and m_joinedName until closeEvent reads them to decide whether the
 * screen is refreshed and which account it selects. m_loaded records that the focus switch is
 * held, so a path that ends a showing has to release it once and clear the flag.
 */
#include "pos/shared/tables/screens/dlgJoin.h"

#include "controls/fingerkit/AccountNames.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"
#include "pos/shared/forms/FormKit.h"
#include "pos/shared/sale/cAppLogic.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <utility>

namespace pos {

namespace {

int px(int twips)
{
    return vb::TwipsToPixels(twips);
}

// Item role for the sale key: the row's text is only the account name, and Aceptar needs the key
// for the rules.
constexpr int KeyRole = Qt::UserRole;

} // namespace

// m_focus is built from the member m_context, because the parameter has already been moved from;
// m_context must therefore stay declared before m_focus.
dlgJoin::dlgJoin(AccountDialogContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context)), m_focus(m_context)
{
    setObjectName(QStringLiteral("dlgJoin"));
    setWindowTitle(QStringLiteral("Unir mesa"));
    m_bk = new widgets::CaptionBand(QString(), this);
    m_bk->setObjectName(QStringLiteral("Bk"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("eR"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->resize(px(5415), px(6165));
    m_eR = frame;
    auto* title = new widgets::CaptionBand(QStringLiteral("Unir mesas"), frame);
    title->setObjectName(QStringLiteral("ShortcutCaption1"));
    title->setGeometry(0, 0, px(5415), px(465));
    m_label1 = new QLabel(QStringLiteral("De:"), frame);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(px(375), px(600), px(4665), px(375));
    m_from = new QListWidget(frame);
    m_from->setObjectName(QStringLiteral("lstFrom"));
    m_from->setGeometry(px(375), px(975), px(4665), px(1785));
    m_label2 = new QLabel(QStringLiteral("A:"), frame);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(px(375), px(3000), px(4665), px(375));
    m_to = new QListWidget(frame);
    m_to->setObjectName(QStringLiteral("lstTo"));
    m_to->setGeometry(px(375), px(3375), px(4665), px(1785));
    auto* aceptar = namedButton(frame, "cmdAceptar", QStringLiteral("&Aceptar"));
    aceptar->setGeometry(px(600), px(5355), px(2010), px(600));
    auto* cancelar = namedButton(frame, "cmdCancelar", QStringLiteral("&Cancelar"));
    cancelar->setGeometry(px(2805), px(5355), px(2010), px(600));
    m_from->installEventFilter(this);
    m_to->installEventFilter(this);
    // Only a click updates the captions; rows preselected by Seleccionar leave them as
    // CargarCuentasAbiertas set them.
    connect(m_from, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_label1->setText(QStringLiteral("De: ") + item->text()); });
    connect(m_to, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_label2->setText(QStringLiteral("A: ") + item->text()); });
    connect(aceptar, &QPushButton::clicked, this, &dlgJoin::Aceptar);
    connect(cancelar, &QPushButton::clicked, this, &dlgJoin::Cancelar);
    resize(px(5415) + 40, px(6165) + 40);
}

dlgJoin::~dlgJoin() = default;

// True means the dialog is on screen, not that a join took place; the result reaches the screen
// later, through closeEvent. An empty checkRight callback counts as a refusal.
bool dlgJoin::Unir(const QString& origin, const QString& destination)
{
    if (!m_context.checkRight || !m_context.checkRight(kRightJoinAccounts))
        return false;
    // The load takes the focus switch before it queries. When it fails the dialog is never shown
    // and closeEvent will not run, so the switch is released here.
    if (!CargarCuentasAbiertas()) {
        if (m_loaded) {
            m_loaded = false;
            m_focus.release();
        }
        return false;
    }
    Seleccionar(origin, destination);
    // In the table screen's place, above the docked keyboard.
    showOnWholeScreen(this);
    // Hidden only after the list has loaded, so a refused or failed call leaves the screen
    // visible. closeEvent shows it again.
    if (m_context.screen && m_context.screen->window())
        m_context.screen->window()->hide();
    return true;
}

bool dlgJoin::CargarCuentasAbiertas()
{
    // Each showing is a fresh load: the focus switch is saved and cleared.
    if (!m_loaded) {
        m_focus.take();
        m_loaded = true;
    }
    // The previous result is cleared, otherwise closing this showing by the window button would
    // report the earlier join again.
    m_joined = false;
    m_joinedName.clear();
    m_label1->setText(QStringLiteral("De:"));
    m_label2->setText(QStringLiteral("A:"));
    m_from->clear();
    m_to->clear();
    std::optional<db::Recordset> rs;
    if (m_context.cnn)
        rs = m_context.cnn->OpenRecordset(
            QStringLiteral("SELECT Sys_PK,tlvnMesa FROM qVentasServicioMesa WHERE StatusAdministrativo=1 AND "
                           "ICConsumo=? ORDER BY Sys_PK"),
            {m_context.logic->sale.centre});
    // A null connection and a failed query both end here; an empty result does not, and simply
    // leaves both lists without rows.
    if (!rs) {
        ui::msgBox(this, QStringLiteral("Error al cargar lista de mesas."), ui::Icon::Warning);
        return false;
    }
    for (db::Recordset row = *rs; !row.eof(); row.MoveNext()) {
        const QString name = row.field(QStringLiteral("tlvnMesa")).asString();
        const qint64 key = row.field(QStringLiteral("Sys_PK")).asLong();
        // Both lists get the same rows in the same order, so an account can be picked on either
        // side; ValidarSeleccion refuses the same name on both.
        for (QListWidget* list : {m_from, m_to}) {
            auto* item = new QListWidgetItem(name, list);
            item->setData(KeyRole, key);
        }
    }
    return true;
}

// Compares names without regard to case and takes the first match. A name that matches no row
// leaves that list's selection as it was.
void dlgJoin::Seleccionar(const QString& origin, const QString& destination)
{
    const auto select = [](QListWidget* list, const QString& name) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().toLower() == name.toLower()) {
                list->setCurrentRow(i);
                return;
            }
        }
    };
    select(m_from, origin);
    select(m_to, destination);
}

bool dlgJoin::ValidarSeleccion()
{
    const QListWidgetItem* from = m_from->currentItem();
    const QListWidgetItem* to = m_to->currentItem();
    // A Qt list can have a current row that is not selected, for instance after it merely received
    // focus, so both conditions are tested.
    if (!from || !from->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione un mesa de origen."), ui::Icon::Information);
        return false;
    }
    if (!to || !to->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione un mesa destino."), ui::Icon::Information);
        return false;
    }
    if (from->text() == to->text()) {
        ui::msgBox(this, QStringLiteral("Seleccione una mesa diferente en la lista de mesas de destino."),
                   ui::Icon::Information);
        return false;
    }
    return true;
}

// Each early return leaves the dialog open with its selection, so the user can choose another
// account or cancel.
void dlgJoin::Aceptar()
{
    if (!ValidarSeleccion())
        return;
    const QListWidgetItem* from = m_from->currentItem();
    const QListWidgetItem* to = m_to->currentItem();
    const qint64 origin = from->data(KeyRole).toLongLong();
    const qint64 destination = to->data(KeyRole).toLongLong();
    const QString name = fingerkit::AccountNames::joined(from->text(), to->text());
    rulecore::cActions* rules = m_context.logic->TlvnBLogic();
    // The list may be out of date by now, so both sales are checked before anything is changed.
    // Status 1 is the same condition the list's query filters on.
    for (const auto& [key, text] : {std::pair{origin, from->text()}, std::pair{destination, to->text()}}) {
        if (m_context.logic->VentaEnEdicion(key)) {
            ui::msgBox(this, cAppLogic::kVentaEnEdicion, ui::Icon::Warning);
            return;
        }
        if (rules->StatusAdministrativo(key) != 1) {
            ui::msgBox(this,
                       QStringLiteral("No se puede continuar porque la mesa ") + text
                           + QStringLiteral(" no se ecuentra disponible. Es posible que otra terminal la tenga en uso."),
                       ui::Icon::Warning);
            return;
        }
    }
    if (!rules->UnirMesas(origin, destination, name, QString(), true)) {
        ui::msgBox(this, QStringLiteral("Error al unir mesas (") + rules->LastErrDescrip + QStringLiteral(")"),
                   ui::Icon::Warning);
        return;
    }
    // Set before close(), which runs closeEvent at once; that handler reads both values.
    m_joined = true;
    m_joinedName = name;
    close();
}

void dlgJoin::Cancelar()
{
    m_joined = false;
    close();
}

void dlgJoin::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // Guards the release: a second close of the same showing finds the flag cleared and does not
    // release the switch twice.
    if (m_loaded) {
        m_loaded = false;
        m_focus.release();
    }
    TableServiceLink* screen = m_context.screen;
    if (!screen)
        return;
    QWidget* window = screen->window();
    // Back over the whole screen, as it was.
    if (window)
        showOnWholeScreen(window);
    screen->setJoinButton(false);
    // Refreshed while the window is still hidden and before the selection below, so the joined
    // name is selected on data read after the join.
    if (m_joined)
        screen->ActualizarTodo();
    if (window)
        window->show();
    if (m_joined)
        screen->SeleccionarNuevaMesaUnida(m_joinedName);
    if (window) {
        window->raise();
        window->activateWindow();
    }
}

void dlgJoin::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_bk->setGeometry(0, 0, width(), height());
    // The band covers the whole dialog and must stay behind the frame.
    m_bk->lower();
    // Above a docked keyboard the room may be lower than the frame: its two
    // lists give up height, the rest keeps its place.
    const int fullHeight = px(6165);
    // Worked in twips: a room 1000 too low gives spare 1000, each list drops from 1785 to 1285 and
    // shrunk is 500. The second list then starts at 2875, the buttons at 4355, and the frame is
    // 5165 high.
    const int spare = std::max(0, fullHeight - height());
    // The half is rounded up so an odd spare does not leave the frame one pixel too tall. Lists
    // stop shrinking at 750 twips, which keeps the frame at 4095 or more.
    const int listHeight = std::max(px(750), px(1785) - (spare + 1) / 2);
    const int shrunk = px(1785) - listHeight;
    m_from->setGeometry(px(375), px(975), px(4665), listHeight);
    m_label2->move(px(375), px(3000) - shrunk);
    m_to->setGeometry(px(375), px(3375) - shrunk, px(4665), listHeight);
    // The buttons stand below both lists, so they move up by twice what one list lost; the label
    // between the lists moves by it once.
    for (QWidget* button : {findChild<QWidget*>(QStringLiteral("cmdAceptar")), findChild<QWidget*>(QStringLiteral("cmdCancelar"))})
        if (button)
            button->move(button->x(), px(5355) - 2 * shrunk);
    m_eR->resize(m_eR->width(), fullHeight - 2 * shrunk);
    // The lower bound of 0 keeps the frame's top left corner visible when the room is smaller than
    // the frame.
    m_eR->move(std::max(0, (width() - m_eR->width()) / 2), std::max(0, (height() - m_eR->height()) / 2));
}

// Reports the list that gains focus as the keyboard's target and passes the event on, so the list
// still handles it.
bool dlgJoin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && m_context.setKeyboardTarget && (watched == m_from || watched == m_to))
        m_context.setKeyboardTarget(qobject_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
}

} // namespace pos
