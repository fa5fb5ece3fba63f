/*
 * Shows the groups of a catalogue as a checkable list and turns the checks into the product's
 * group collection on OK. The list is read from the database, then checked from the collection,
 * and that pair of steps runs again after a group is added, edited or deleted. Since code and user
 * both change check marks through the same signal, the m_filling flag tells them apart. Unchecking
 * a product group is tested against the stock and undone if some is found. The collection itself
 * is touched only on OK.
 */
#include "backoffice/menuworks/dlgOrgGpo.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/menuworks/Library.h"
#include "framework/core/CallByName.h"
#include "framework/db/Recordset.h"
#include "framework/entities/Entity.h"
#include "framework/schema/Schema.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace menuworks {
namespace {

constexpr int kHelpTopic = 10077;
// The position is the operation number that runOperation() receives, so reordering the captions
// would change what the buttons do.
const char* const kOperations[] = {"Agregar", "Editar", "Eliminar", "Organizar"};

// Whether the table and both fields are the schema's own, as it spells them.
bool inSchema(const GroupTable& t)
{
    const schema::Table* table = schema::Schema::suite().findTable(t.table);
    if (!table || t.key.isEmpty() || t.name.isEmpty())
        return false;
    // Each column adds one for matching the key and one for matching the name, so 2 means both
    // were found. A correct key with a misspelt name gives 1 and the table is refused.
    int found = 0;
    for (const schema::Column& c : table->columns())
        found += (c.name == t.key) + (c.name == t.name);
    return found == 2;
}

// The group key a link refers to, or 0 when the object is not an Entity.
qint64 groupOf(datacore::DataObject* link)
{
    auto* entity = qobject_cast<entities::Entity*>(link);
    return entity ? entity->referenceKey(QStringLiteral("IGrupos")) : 0;
}

} // namespace

dlgOrgGpo::dlgOrgGpo(QWidget* parent) : QDialog(parent), m_info(new QLabel(this)), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("dlgOrgGpo"));
    setModal(true);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setWordWrap(true);
    QFont bold = m_info->font();
    bold.setBold(true);
    m_info->setFont(bold);
    m_list->setObjectName(QStringLiteral("lstGpo"));
    auto* operations = new QVBoxLayout;
    // The bound must equal the number of captions in kOperations. The index is captured by value,
    // so each button keeps its own number.
    for (int i = 0; i < 4; ++i) {
        auto* b = new widgets::TouchButton(QLatin1String(kOperations[i]), this);
        b->setObjectName(QStringLiteral("cmdOper%1").arg(i));
        b->setMinimumSize(140, widgets::kTouchSize);
        operations->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { runOperation(i); });
    }
    operations->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(operations);
    auto* help = new widgets::TouchButton(QStringLiteral("A&yuda"), this);
    help->setObjectName(QStringLiteral("cmdAyuda"));
    auto* ok = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* strip = new QHBoxLayout;
    strip->addWidget(help);
    strip->addStretch(1);
    // The loop sizes the three buttons alike but skips adding help, which already stands to the
    // left of the stretch.
    for (widgets::TouchButton* b : {help, ok, cancel}) {
        b->setMinimumSize(140, widgets::kTouchSize);
        if (b != help)
            strip->addWidget(b);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_info);
    column->addLayout(middle, 1);
    column->addLayout(strip);
    connect(help, &QPushButton::clicked, this, [this] { showCatalogueHelp(this, kHelpTopic); });
    connect(ok, &QPushButton::clicked, this, &dlgOrgGpo::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // QListWidget emits itemChanged for changes made by code as well as by the user, hence the
    // m_filling checks.
    connect(m_list, &QListWidget::itemChanged, this, &dlgOrgGpo::itemChanged);
    resize(600, 460);
}

// The members must be set before fillList(), which reads the table and connection, and
// markGroups() must come last because it needs the items in place. The catalogue, collection and
// connection are held in QPointers, which turn null if the object is destroyed while the dialog
// lives.
void dlgOrgGpo::SetObjects(QObject* QjC, const GroupTable& TbGpo, const GroupMethods& MtdGpo,
                           std::function<void()> organise, entities::Coleccion* ColObj, db::Connection* Cnn,
                           const QString& lblTitle, const QString& frmCaption)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cat = QjC;
    m_table = TbGpo;
    m_methods = MtdGpo;
    m_organise = std::move(organise);
    m_groups = ColObj;
    m_cnn = Cnn;
    m_info->setText(lblTitle);
    fillList();
    markGroups();
    setWindowTitle(frmCaption);
    QApplication::restoreOverrideCursor();
}

// Rebuilds the list with every item unchecked; markGroups() has to follow to show the product's
// groups. A missing connection or a table outside the schema leaves the list empty.
void dlgOrgGpo::fillList()
{
    m_filling = true;
    m_list->clear();
    // Table and field names cannot be bound as query parameters, so they are checked before being
    // put into the text. With name Descripcion and key Sys_PK the query selects and sorts by
    // Descripcion, Sys_PK; the key settles the order of groups with equal names.
    if (m_cnn && inSchema(m_table)) {
        // The identifiers are the schema's (checked above), never typed.
        auto rs = m_cnn->OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1, %2")
                                           .arg(m_table.name, m_table.key, m_table.table));
        if (rs)
            for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
                auto* item = new QListWidgetItem(rs->field(0).asString(), m_list);
                item->setData(Qt::UserRole, rs->field(1).asLong());
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
                item->setSizeHint(QSize(0, widgets::kTouchSize));
            }
    }
    m_filling = false;
}

// Sets each item's mark from the collection, which holds the groups as of the last OK and not the
// checks made since. Without a collection the items stay unchecked.
void dlgOrgGpo::markGroups()
{
    if (!m_groups)
        return;
    QSet<qint64> own;
    // Collecting the keys first lets each item be tested with one set lookup instead of a pass
    // over the links.
    for (datacore::DataObject* link : m_groups->Elements())
        own.insert(groupOf(link));
    m_filling = true;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        item->setCheckState(own.contains(item->data(Qt::UserRole).toLongLong()) ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void dlgOrgGpo::runOperation(int index)
{
    // Only "Agregar" (0) makes sense on an empty list; the other operations need at least one
    // group.
    if (index > 0 && m_list->count() == 0)
        return;
    // Handled before the catalogue check because it uses only the callback. The list is not read
    // again after it.
    if (index == 3) {
        if (m_organise)
            m_organise();
        return;
    }
    if (!m_cat)
        return;
    const QListWidgetItem* current = m_list->currentItem();
    // Editing and deleting act on the highlighted row, not on the checked ones. With no current
    // row the key is 0.
    const qint64 key = current ? current->data(Qt::UserRole).toLongLong() : 0;
    std::optional<QVariant> done;
    if (index == 0)
        done = core::callByName(m_cat, m_methods.add);
    else
        done = core::callByName(m_cat, index == 1 ? m_methods.edit : m_methods.remove, {key});
    // The list is reloaded only when the call gave a result and that result is true, so a
    // cancelled editor leaves the list and its checks as they are.
    if (done && done->toBool()) {
        fillList();
        markGroups();
    }
}

// The signal arrives after the mark has changed, so refusing means checking the item again. Only a
// user's uncheck in the GrupoProductos table goes on to the stock query; checking a group is not
// restricted.
void dlgOrgGpo::itemChanged(QListWidgetItem* item)
{
    if (m_filling || item->checkState() != Qt::Unchecked
        || m_table.table.compare(QStringLiteral("GrupoProductos"), Qt::CaseInsensitive) != 0 || !m_groups)
        return;
    auto* product = qobject_cast<datacore::DataObject*>(m_groups->Parent());
    if (!product || !hasStock(item->data(Qt::UserRole).toLongLong(), product->keyValue()))
        return;
    ui::msgBox(this, QStringLiteral("No es posible eliminar el producto ya que cuenta con existencias."),
               ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
    // Restoring the mark emits itemChanged again, and the flag makes that nested call return at
    // once.
    m_filling = true;
    item->setCheckState(Qt::Checked);
    m_filling = false;
}

// Goes from the group to its consumption centres, to their warehouses, to the stock of the product
// there. A product without a positive key is answered false without a query.
bool dlgOrgGpo::hasStock(qint64 group, qint64 product) const
{
    if (!m_cnn || product <= 0)
        return false;
    // Any quantity above nothing is stock (0.4 kg as well); an unknown one too.
    const auto found = m_cnn->scalar(
        QStringLiteral("SELECT COUNT(*) FROM CConsumo "
                       "INNER JOIN Almacen ON CConsumo.IAlmacen = Almacen.Sys_PK "
                       "INNER JOIN Existencias ON Almacen.Sys_PK = Existencias.IAlmacen "
                       "WHERE CConsumo.uf_grupoprod = ? AND Existencias.FK_Producto_IExistencias = ? "
                       "AND (Existencias.Existencia > 0 OR Existencias.Existencia IS NULL)"),
        {group, product});
    // One matching stock row is enough: warehouses holding 0 and 3 give a count of 1, so true. If
    // the query yields no value the answer is false.
    return found && found->toLongLong() > 0;
}

// Empties the collection and creates one link per checked group, instead of working out the
// differences. Without a collection it only closes the dialog.
void dlgOrgGpo::accept()
{
    if (m_groups) {
        auto* product = qobject_cast<datacore::DataObject*>(m_groups->Parent());
        QList<qint64> chosen;
        for (int i = 0; i < m_list->count(); ++i)
            if (m_list->item(i)->checkState() == Qt::Checked)
                chosen << m_list->item(i)->data(Qt::UserRole).toLongLong();
        // The rows stored now are replaced by these at the product's next save.
        m_groups->DeleteAll();
        for (qint64 key : chosen) {
            if (auto* entity = qobject_cast<entities::Entity*>(m_groups->NewElement(0))) {
                entity->setADOCnn(m_cnn);
                entity->setReferenceKey(QStringLiteral("IGrupos"), key);
            }
        }
        // Marks the product as changed on every OK with a collection, even if the same groups are
        // checked, because its links were recreated.
        if (product)
            product->isDirty = true;
    }
    // The base version is named explicitly; a plain accept() would call this override again
    // without end.
    QDialog::accept();
}

} // namespace menuworks
