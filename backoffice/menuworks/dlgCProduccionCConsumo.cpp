/*
 * Lets the user tick which production centres belong to each consumption centre, and add, edit or
 * delete centres of both kinds. The first showing loads both lists; selecting a consumption centre
 * stores the links of the previous one through SaveCC, loads the new one into m_centre and redraws
 * the ticks from it. A tick changes the links held by m_centre, which SaveCC stores on the next
 * change of centre or on closing with the button. The centre editors and deletions are called by
 * name on the catalogue object. Signals are blocked while code changes the lists, because the same
 * signals stand for actions of the user.
 */
#include "backoffice/menuworks/dlgCProduccionCConsumo.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/menuworks/mdlGeneral.h"
#include "framework/datacore/DataRoot.h"
#include "framework/core/CallByName.h"
#include "framework/db/RecordsetObject.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace menuworks {
namespace {

const QString kPickConsumption = QStringLiteral("Seleccione un centro de consumo.");
const QString kPickProduction = QStringLiteral("Seleccione un centro de producción");
constexpr int kLongestName = 60;

widgets::TouchButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(130, widgets::kTouchSize);
    return b;
}

QHBoxLayout* buttonRow(const QList<widgets::TouchButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    for (widgets::TouchButton* b : buttons)
        row->addWidget(b);
    row->addStretch(1);
    return row;
}

// Both lists keep the record key under Qt::UserRole; no item gives 0.
qint64 keyOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

// Names up to 60 characters stay whole. One of 61 is cut to 57 plus three dots, 60 again, so the
// 57 has to move with kLongestName.
QString shortName(const QString& name)
{
    return name.size() > kLongestName ? name.left(57) + QStringLiteral("...") : name;
}

} // namespace

dlgCProduccionCConsumo::dlgCProduccionCConsumo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgCProduccionCConsumo"));
    setWindowTitle(QStringLiteral("Centros de producción y consumo"));
    setModal(true);
    resize(1000, 640);

    auto* column = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;
    column->addLayout(sides, 1);

    TabControl2 = new QTabWidget(this);
    TabControl2->setObjectName(QStringLiteral("TabControl2"));
    auto* consumptionPage = new QWidget(TabControl2);
    auto* left = new QVBoxLayout(consumptionPage);
    lstCConsumo = new QListWidget(consumptionPage);
    lstCConsumo->setObjectName(QStringLiteral("lstCConsumo"));
    left->addWidget(lstCConsumo, 1);
    auto* btnAddCC = button(consumptionPage, "btnAddCC", QStringLiteral("Agregar"));
    auto* BtnEditCC = button(consumptionPage, "BtnEditCC", QStringLiteral("Modificar"));
    auto* btnEliminarCC = button(consumptionPage, "btnEliminarCC", QStringLiteral("Eliminar"));
    left->addLayout(buttonRow({btnAddCC, BtnEditCC, btnEliminarCC}));
    auto* hint = new QLabel(
        QStringLiteral("Seleccione un centro de consumo y marque los centros de producción que desee incluir."),
        consumptionPage);
    hint->setObjectName(QStringLiteral("lblIndicacion"));
    hint->setWordWrap(true);
    left->addWidget(hint);
    TabControl2->addTab(consumptionPage, QStringLiteral("Centros de consumo"));
    sides->addWidget(TabControl2, 1);

    TabControl = new QTabWidget(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    auto* productionPage = new QWidget(TabControl);
    auto* right = new QVBoxLayout(productionPage);
    lblTitulo = new QLabel(
        QStringLiteral("Los centros de producción marcados se encuentran disponibles en el centro de consumo:"),
        productionPage);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setWordWrap(true);
    right->addWidget(lblTitulo);
    lblCC = new QLabel(productionPage);
    lblCC->setObjectName(QStringLiteral("lblCC"));
    lblCC->setWordWrap(true);
    QFont bold = lblCC->font();
    bold.setBold(true);
    lblCC->setFont(bold);
    right->addWidget(lblCC);
    lvwCProduccion = new QTreeWidget(productionPage);
    lvwCProduccion->setObjectName(QStringLiteral("lvwCProduccion"));
    lvwCProduccion->setHeaderLabels({QStringLiteral("Centros de producción")});
    lvwCProduccion->setRootIsDecorated(false);
    lvwCProduccion->header()->setStretchLastSection(true);
    right->addWidget(lvwCProduccion, 1);
    auto* btnAddCP = button(productionPage, "btnAddCP", QStringLiteral("Agregar"));
    auto* btnEdit = button(productionPage, "btnEdit", QStringLiteral("Modificar"));
    auto* btnDelete = button(productionPage, "btnDelete", QStringLiteral("Eliminar"));
    right->addLayout(buttonRow({btnAddCP, btnEdit, btnDelete}));
    TabControl->addTab(productionPage, QStringLiteral("Centros de producción"));
    sides->addWidget(TabControl, 1);
    for (QTabWidget* tabs : {TabControl2, TabControl})
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: %1px; padding: 0 16px; }").arg(widgets::kTouchSize));

    auto* btnClose = button(this, "btnClose", QStringLiteral("&Cerrar"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    column->addLayout(bottom);

    // Connected before any data is there, so the first row LoadCC selects already loads its centre
    // through this signal.
    connect(lstCConsumo, &QListWidget::currentRowChanged, this, [this] { consumptionCentreSelected(); });
    // itemChanged fires for changes of text and stored data as well as for ticks, which is why
    // code that alters items blocks the tree's signals first.
    connect(lvwCProduccion, &QTreeWidget::itemChanged, this, &dlgCProduccionCConsumo::productionCentreTicked);
    connect(btnAddCC, &QPushButton::clicked, this, &dlgCProduccionCConsumo::addConsumptionCentre);
    connect(BtnEditCC, &QPushButton::clicked, this, &dlgCProduccionCConsumo::editConsumptionCentre);
    connect(btnEliminarCC, &QPushButton::clicked, this, &dlgCProduccionCConsumo::deleteConsumptionCentre);
    connect(btnAddCP, &QPushButton::clicked, this, &dlgCProduccionCConsumo::addProductionCentre);
    connect(btnEdit, &QPushButton::clicked, this, &dlgCProduccionCConsumo::editProductionCentre);
    connect(btnDelete, &QPushButton::clicked, this, &dlgCProduccionCConsumo::deleteProductionCentre);
    connect(btnClose, &QPushButton::clicked, this, &dlgCProduccionCConsumo::closeSaving);
}

// Unloading disposes of the centre on screen without storing its links.
dlgCProduccionCConsumo::~dlgCProduccionCConsumo() = default;

// A dialog can be shown more than once; the flag keeps a later showing from reloading the lists.
void dlgCProduccionCConsumo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    // Has to come before LoadCC. That one selects the first row, which leads to FillCP, and FillCP
    // reads the recordset opened here; in the other order the production list would start empty.
    LoadCP();
    LoadCC();
}

QObject* dlgCProduccionCConsumo::catalogue() const
{
    return cTol ? cTol->property("Catalogkit").value<QObject*>() : nullptr;
}

// Null without cTol or when its Dataobjects is not a DataRoot.
db::Connection* dlgCProduccionCConsumo::connection() const
{
    QObject* objects = cTol ? cTol->property("Dataobjects").value<QObject*>() : nullptr;
    auto* root = qobject_cast<datacore::DataRoot*>(objects);
    return root ? root->ADOCnn() : nullptr;
}

// The arguments go by reference because the called member may put an object back into them, which
// the callers read afterwards. No catalogue object gives no value, and the callers take that as
// False or 0.
std::optional<QVariant> dlgCProduccionCConsumo::callCatalogue(const QString& member, QVariantList& args)
{
    QObject* kit = catalogue();
    return kit ? core::callByName(kit, member, args) : std::nullopt;
}

// ------------------------------------------------------------------ lists

void dlgCProduccionCConsumo::LoadCP()
{
    // Stays open in m_production for the life of the dialog: FillCP walks it again for each centre
    // and RefreshCPItem requeries it. After a failure it is null, which both check.
    m_production = NewRecordset(QStringLiteral("SELECT Sys_PK,Descripcion FROM CProduccion ORDER BY Descripcion"));
    if (!m_production)
        ui::msgBox(this, QStringLiteral("Error al cargar Centros de producción"), ui::Icon::Information,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
}

void dlgCProduccionCConsumo::LoadCC()
{
    const auto rows = NewRecordset(QStringLiteral("SELECT Sys_PK,Descripcion, uf_inhabilitado FROM CConsumo "
                                                  "ORDER BY Descripcion"));
    if (!rows)
        return;
    // Emptied once the query has succeeded, so a failed one leaves the previous entries.
    cConsumoCOlection.clear();
    {
        // The block ends before the row is selected below, so that this one signal gets through.
        const QSignalBlocker quiet(lstCConsumo);
        for (rows->MoveFirst(); !rows->eof(); rows->MoveNext()) {
            cColConsumo c;
            c.Descripcion = rows->field(QStringLiteral("Descripcion")).asString();
            c.Sys_PK = rows->field(QStringLiteral("Sys_PK")).asLong();
            c.uf_inhabilitado = rows->field(QStringLiteral("uf_inhabilitado")).asLong() != 0;
            auto* item = new QListWidgetItem(c.Descripcion, lstCConsumo);
            item->setData(Qt::UserRole, c.Sys_PK);
            item->setSizeHint(QSize(0, widgets::kTouchSize));
            cConsumoCOlection << c;
        }
    }
    rows->Close();
    // Selecting the row is what loads the centre, by way of consumptionCentreSelected. On a reload
    // this also stores the links of the centre shown until then.
    if (lstCConsumo->count() > 0)
        lstCConsumo->setCurrentRow(0);
}

void dlgCProduccionCConsumo::FillCP()
{
    // Needed for more than speed. Storing the key fires itemChanged while the item is still
    // unticked, and productionCentreTicked would then unlink a centre that is linked.
    const QSignalBlocker quiet(lvwCProduccion);
    lvwCProduccion->clear();
    // Without an open recordset the list stays empty.
    if (!m_production || m_production->State() != 1)
        return;
    for (m_production->MoveFirst(); !m_production->eof(); m_production->MoveNext()) {
        const qint64 key = m_production->field(QStringLiteral("Sys_PK")).asLong();
        auto* item = new QTreeWidgetItem(lvwCProduccion, {m_production->field(QStringLiteral("Descripcion")).asString()});
        item->setData(0, Qt::UserRole, key);
        item->setSizeHint(0, QSize(0, widgets::kTouchSize));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, IsLinkedCP(key) ? Qt::Checked : Qt::Unchecked);
    }
}

bool dlgCProduccionCConsumo::IsLinkedCP(qint64 key) const
{
    return m_centre && m_centre->isLinked(key);
}

entities::CProduccion* dlgCProduccionCConsumo::FindLinkedCP(qint64 key) const
{
    return m_centre ? m_centre->findLinked(key) : nullptr;
}

QTreeWidgetItem* dlgCProduccionCConsumo::FindCPItem(qint64 key) const
{
    for (int i = 0; i < lvwCProduccion->topLevelItemCount(); ++i)
        if (keyOf(lvwCProduccion->topLevelItem(i)) == key)
            return lvwCProduccion->topLevelItem(i);
    return nullptr;
}

// Brings one row up to date after its centre was added or edited. Rereading the whole list is
// avoided; a failed requery or a key not found leaves it as it is.
void dlgCProduccionCConsumo::RefreshCPItem(qint64 key, bool isNew)
{
    if (!m_production || !m_production->Requery())
        return;
    for (m_production->MoveFirst(); !m_production->eof(); m_production->MoveNext()) {
        if (m_production->field(QStringLiteral("Sys_PK")).asLong() != key)
            continue;
        const QString text = m_production->field(QStringLiteral("Descripcion")).asString();
        const QSignalBlocker quiet(lvwCProduccion);
        // A new centre goes to the end of the list, not to its place by description; the next
        // FillCP puts it in order. It starts unticked, as nothing has linked it yet.
        if (isNew) {
            auto* item = new QTreeWidgetItem(lvwCProduccion, {text});
            item->setData(0, Qt::UserRole, key);
            item->setSizeHint(0, QSize(0, widgets::kTouchSize));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        } else if (QTreeWidgetItem* item = FindCPItem(key)) {
            // Just the text changes, so the tick stays as the user left it.
            item->setText(0, text);
        }
        return;
    }
}

// ------------------------------------------------------------------ links

bool dlgCProduccionCConsumo::SaveCC()
{
    // No centre held means nothing to store, which counts as success.
    if (!m_centre)
        return true;
    if (m_centre->save())
        return true;
    // Told whether or not any centre is ticked: the old links would
    // otherwise stay in place unseen.
    ui::msgBox(this, QStringLiteral("Error al actualizar centro de consumo ") + m_centre->description(),
               ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
    return false;
}

// Without a centre held the link is refused with no message; productionCentreTicked then takes the
// tick back. A refusal by m_centre is told with its reason.
bool dlgCProduccionCConsumo::LinkCP(qint64 key)
{
    if (!m_centre)
        return false;
    if (m_centre->link(key))
        return true;
    ui::msgBox(this, QStringLiteral("No se pudo agregar el centro de producción seleccionado. ") + m_centre->lastError(),
               ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
    return false;
}

bool dlgCProduccionCConsumo::UnlinkCP(qint64 key)
{
    return m_centre && m_centre->unlink(key);
}

// Signals are blocked so that putting a tick back is not handled as another click of the user.
void dlgCProduccionCConsumo::setTick(QTreeWidgetItem* item, bool ticked)
{
    const QSignalBlocker quiet(lvwCProduccion);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void dlgCProduccionCConsumo::productionCentreTicked(QTreeWidgetItem* item, int column)
{
    if (!item || column != 0)
        return;
    const qint64 key = keyOf(item);
    const bool ticked = item->checkState(0) == Qt::Checked;
    // A change that leaves tick and link in agreement is no work. Ticking key 7 while it is not
    // linked calls LinkCP(7), and if that fails the tick is removed, so the screen keeps matching
    // m_centre.
    if (ticked == IsLinkedCP(key))
        return;
    if (ticked && !LinkCP(key))
        setTick(item, false);
    else if (!ticked && !UnlinkCP(key))
        setTick(item, true);
}

void dlgCProduccionCConsumo::showProductionSide(bool enabled)
{
    TabControl->setEnabled(enabled);
    lvwCProduccion->setEnabled(enabled);
}

void dlgCProduccionCConsumo::consumptionCentreSelected()
{
    if (lstCConsumo->count() == 0)
        return;
    // The first selection makes the holder of the links. Each later one stores the centre being
    // left before load replaces it, because afterwards its ticks would be gone.
    if (!m_centre)
        m_centre = std::make_unique<ConsumptionCentreLinks>(connection());
    else
        SaveCC();
    const QListWidgetItem* item = lstCConsumo->currentItem();
    if (!item)
        return;
    if (!m_centre->load(item->data(Qt::UserRole).toLongLong())) {
        // Nothing of the centre shown before stays on screen to be ticked.
        lblCC->clear();
        const QSignalBlocker quiet(lvwCProduccion);
        lvwCProduccion->clear();
        ui::msgBox(this, QStringLiteral("Error al cargar centro de consumo. ") + m_centre->lastError(),
                   ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    lblCC->setText(shortName(m_centre->description()));
    {
        const QSignalBlocker quiet(lvwCProduccion);
        lvwCProduccion->clear();
    }
    // Rows that do not match switch the right side on, and a match on a disabled centre switches
    // it off last. With keys 3 and 5, where 5 is disabled and loaded, 3 enables, then 5 disables
    // and returns before FillCP, so the list stays empty. The buttons for production centres sit
    // on the same tab and go off with it.
    for (const cColConsumo& c : std::as_const(cConsumoCOlection)) {
        if (c.uf_inhabilitado && c.Sys_PK == m_centre->key()) {
            showProductionSide(false);
            return;
        }
        showProductionSide(true);
    }
    FillCP();
}

// ------------------------------------------------------------------ buttons

void dlgCProduccionCConsumo::reloadConsumptionCentres()
{
    {
        // Clearing changes the current row; blocked, that change starts nothing, and the selection
        // made by LoadCC is the one that counts. It goes to the first centre, not back to the one
        // shown before.
        const QSignalBlocker quiet(lstCConsumo);
        lstCConsumo->clear();
    }
    LoadCC();
}

void dlgCProduccionCConsumo::addConsumptionCentre()
{
    // The slot goes in as a null object and may come back holding the new centre, so the list has
    // to outlive the call. Deleting it is harmless when it is still null.
    QVariantList args{QVariant::fromValue<QObject*>(nullptr)};
    const bool saved = callCatalogue(QStringLiteral("dlgCConsumo"), args).value_or(false).toBool();
    // The new centre the editor hands back is the caller's.
    delete args.value(0).value<QObject*>();
    if (saved)
        reloadConsumptionCentres();
}

void dlgCProduccionCConsumo::editConsumptionCentre()
{
    // A selected row is not enough: the centre itself must have been loaded, since the editor
    // works on that object.
    if (lstCConsumo->selectedItems().isEmpty() || !m_centre || !m_centre->centre()) {
        ui::msgBox(this, kPickConsumption, ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    QVariantList args{QVariant::fromValue<QObject*>(m_centre->centre())};
    const bool saved = callCatalogue(QStringLiteral("dlgCConsumo"), args).value_or(false).toBool();
    // Runs whether or not the editor saved, since the slot may hold another object after the call.
    // It has to come before the reload, whose selection signal calls SaveCC on m_centre.
    m_centre->adopt(args.value(0).value<QObject*>());
    if (saved)
        reloadConsumptionCentres();
}

void dlgCProduccionCConsumo::deleteConsumptionCentre()
{
    const QList<QListWidgetItem*> selected = lstCConsumo->selectedItems();
    QListWidgetItem* item = selected.isEmpty() ? nullptr : selected.first();
    if (!item || !m_centre || !m_centre->centre()) {
        ui::msgBox(this, kPickConsumption, ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    QVariantList args{QVariant::fromValue<QObject*>(m_centre->centre())};
    // Without a True answer the list and the centre held stay untouched.
    if (!callCatalogue(QStringLiteral("DelCConsumo"), args).value_or(false).toBool())
        return;
    // The centre is gone, and its links with it: there is nothing to store.
    m_centre.reset();
    {
        const QSignalBlocker quiet(lstCConsumo);
        delete item;
        // Deleting the item can make a neighbour current while signals are blocked. Going to -1
        // first makes the selection of row 0 below a real change, so its signal is sent and the
        // centre is loaded.
        lstCConsumo->setCurrentRow(-1);
    }
    if (lstCConsumo->count() > 0) {
        // With m_centre reset, the selection makes a new holder instead of storing the links of
        // the deleted centre.
        lstCConsumo->setCurrentRow(0);
    } else {
        // The last centre is gone, so no selection signal will clear the right side; it is done
        // here.
        lblCC->clear();
        const QSignalBlocker quiet(lvwCProduccion);
        lvwCProduccion->clear();
    }
}

// Tells the user when nothing is selected, so the callers simply return on null.
QTreeWidgetItem* dlgCProduccionCConsumo::selectedProductionCentre()
{
    const QList<QTreeWidgetItem*> selected = lvwCProduccion->selectedItems();
    if (selected.isEmpty()) {
        ui::msgBox(this, kPickProduction, ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
        return nullptr;
    }
    return selected.first();
}

void dlgCProduccionCConsumo::addProductionCentre()
{
    // A new centre needs no selection: the first one of all is added to an
    // empty list.
    QVariantList args;
    // The answer is read as the new key. No answer becomes 0, and a row is added for a key above
    // 0.
    const qint64 key = callCatalogue(QStringLiteral("dlgCProduccion_BySysPK"), args).value_or(0).toLongLong();
    if (key > 0)
        RefreshCPItem(key, true);
}

void dlgCProduccionCConsumo::editProductionCentre()
{
    QTreeWidgetItem* item = selectedProductionCentre();
    if (!item)
        return;
    const qint64 key = keyOf(item);
    // A linked centre is edited through the object m_centre holds, so that object carries the
    // change and gives the new text. An unticked one has no such object and is edited by key,
    // after which its text is read from the database.
    if (item->checkState(0) == Qt::Checked) {
        entities::CProduccion* linked = FindLinkedCP(key);
        if (!linked)
            return;
        QVariantList args{QVariant::fromValue<QObject*>(linked)};
        if (callCatalogue(QStringLiteral("dlgCProduccion"), args).value_or(false).toBool()) {
            const QSignalBlocker quiet(lvwCProduccion);
            item->setText(0, linked->text(QStringLiteral("Descripcion")));
        }
        return;
    }
    QVariantList args{key};
    if (callCatalogue(QStringLiteral("dlgCProduccion_BySysPK"), args).value_or(false).toBool())
        RefreshCPItem(key, false);
}

void dlgCProduccionCConsumo::deleteProductionCentre()
{
    QTreeWidgetItem* item = selectedProductionCentre();
    if (!item)
        return;
    const QString question = QStringLiteral("Está acción borrará definitivamente el centro de producción ") + item->text(0)
                             + QStringLiteral(". Si unicamente desea quitarlo del centro de consumo entonces sólo "
                                              "desmarquelo.\nSeleccione sí para eliminar el centro de producción.");
    if (ui::msgBox(this, question, ui::Icon::Warning, ui::Buttons::YesNo, backoffice::kMessageTitle) != ui::Answer::Yes)
        return;
    const qint64 key = keyOf(item);
    QVariantList args{key};
    if (!callCatalogue(QStringLiteral("DelCProduccion_BySysPK"), args).value_or(false).toBool())
        return;
    // Done while the item still exists to be asked for its tick. Unlinking keeps the next SaveCC
    // from storing a link to a centre that was just deleted.
    if (item->checkState(0) == Qt::Checked)
        UnlinkCP(key);
    {
        // Deleting a QTreeWidgetItem also takes it out of the tree.
        const QSignalBlocker quiet(lvwCProduccion);
        delete item;
    }
    // Without this the recordset would still hold the deleted row, and the next FillCP would list
    // it again.
    if (m_production)
        m_production->Requery();
}

// The result of SaveCC does not hold the dialog open: a failed store is told by its message, and
// then the dialog closes as accepted.
void dlgCProduccionCConsumo::closeSaving()
{
    SaveCC();
    accept();
}

} // namespace menuworks
