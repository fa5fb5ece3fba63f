/*
 * Turns a structure record into a Level, which is two queries, the member names and the object
 * they are called on, and runs the browser from it. The constructor lists the groups; choosing one
 * runs the items query in the query browser with the group's key bound. The buttons take the
 * current product's key from that browser and go through call(), which calls the member by name
 * and reads the products again. The connection, browser and target are held as QPointers and
 * checked before use, as they may go away before this widget does.
 */
#include "backoffice/host/frmProductos.h"

#include "framework/catalogkit/QueryBrowser.h"
#include "framework/core/CallByName.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/widgets/TouchButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace backoffice {

// Each product belongs to one line, through the parent key in its own table. Class 1 gives "Clase
// = ?" bound to 1; class 4 gives "Clase BETWEEN ? AND ?" bound to 3 and 5, so a class other than 1
// and 2 lists the lines of 3 to 5 together.
frmProductos::Level frmProductos::byLine(const catalogkit::StructTypeProductos& s, int productClass)
{
    Level level;
    level.caption = s.GrupoTitulo;
    // The lines of the class asked for: articles and services share theirs.
    const bool ownClass = productClass == 1 || productClass == 2;
    // The names are put into the text, as SQL cannot bind a table or a column, while the classes
    // are bound as values. The two forms need one and two values, so groupValues must follow the
    // same choice.
    level.groups = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %2")
                       .arg(s.GrupoClave, s.GrupoMostrar, s.GrupoTabla,
                            ownClass ? QStringLiteral("Clase = ?") : QStringLiteral("Clase BETWEEN ? AND ?"));
    level.groupValues = ownClass ? QVariantList{productClass} : QVariantList{3, 5};
    // The key must stay the first column, as chooseGroup hides column 0.
    level.items = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                      .arg(s.ItemClave, s.ItemCodigo, s.ItemMostrar, s.ItemTabla, s.ItemClavePadre);
    // Adding and editing are the same member; key 0 tells it to make a new product.
    level.add = s.ItemEditorPorClave;
    level.edit = s.ItemEditorPorClave;
    level.remove = s.ItemEliminarPorClave;
    level.target = s.Objeto;
    return level;
}

// Here a product can be in several groups, so the items come through the link table. The IN
// subquery shows a product once even if it is linked twice to the same group. The groups query has
// no placeholder, so groupValues stays empty, and forClass is left for the caller to set.
frmProductos::Level frmProductos::byGroup(const catalogkit::StructProdXGrupo& s)
{
    Level level;
    level.caption = s.GrupoTitulo;
    level.groups = QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2").arg(s.GrupoClave, s.GrupoMostrar, s.GrupoTabla);
    level.items = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 IN (SELECT %5 FROM %6 WHERE %7 = ?)")
                      .arg(s.ItemClave, s.ItemCodigo, s.ItemMostrar, s.ItemTabla, s.LigaClaveItem, s.LigaTabla,
                           s.LigaClaveGrupo);
    level.add = s.ItemEditorPorClave;
    level.edit = s.ItemEditorPorClave;
    level.remove = s.ItemEliminarPorClave;
    level.target = s.Objeto;
    return level;
}

frmProductos::frmProductos(db::Connection* cnn, const Level& level, catalogkit::cQueryBrw* browser, QWidget* parent)
    : QWidget(parent), m_cnn(cnn), m_level(level), m_browser(browser), m_groups(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmProductos"));
    setMinimumWidth(280);
    setMaximumWidth(360);
    auto* title = new QLabel(level.caption, this);
    title->setObjectName(QStringLiteral("lblGrupos"));
    m_groups->setObjectName(QStringLiteral("lstGrupos"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(title);
    column->addWidget(m_groups, 1);
    auto* buttons = new QGridLayout;
    const struct
    {
        const char* name;
        const char* caption;
        QString* member;
        Command command;
    } commands[] = {{"cmdAgregar", "Agregar", &m_level.add, Command::Add},
                    {"cmdEditar", "Editar", &m_level.edit, Command::Edit},
                    {"cmdEliminar", "Eliminar", &m_level.remove, Command::Remove}};
    int at = 0;
    for (const auto& c : commands) {
        auto* b = new widgets::TouchButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QLatin1String(c.name));
        // The object may be gone by the time of the tap, so call() checks it again.
        b->setEnabled(!c.member->isEmpty() && m_level.target);
        const Command command = c.command;
        connect(b, &QPushButton::clicked, this, [this, command] {
            // The key is 0 when there is no browser or the field gives no number. Editing and
            // deleting then do nothing, while adding needs no current product.
            const qint64 key = m_browser ? m_browser->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong() : 0;
            if (command != Command::Add && key <= 0)
                return;
            call(command, command == Command::Add ? 0 : key);
        });
        // Two buttons to a row: numbers 0, 1 and 2 land at (0,0), (0,1) and (1,0).
        buttons->addWidget(b, at / 2, at % 2);
        ++at;
    }
    column->addLayout(buttons);

    if (m_cnn) {
        if (auto rs = m_cnn->OpenRecordset(level.groups, level.groupValues)) {
            for (const QVariantList& row : rs->GetRows()) {
                auto* item = new QListWidgetItem(row.value(1).toString(), m_groups);
                item->setData(Qt::UserRole, row.value(0));
            }
        }
    }
    // Connected after the list is filled and before the first row is chosen, so that choice itself
    // loads the first group's products. With no groups nothing is queried.
    connect(m_groups, &QListWidget::currentRowChanged, this, &frmProductos::chooseGroup);
    if (m_groups->count() > 0)
        m_groups->setCurrentRow(0);
}

// The list reports row -1 when it has no current row; that leaves the products as they are.
void frmProductos::chooseGroup(int row)
{
    if (!m_browser || row < 0 || row >= m_groups->count())
        return;
    m_browser->model()->setCaption(QStringLiteral("Codigo"), QStringLiteral("Código"));
    m_browser->model()->setCaption(QStringLiteral("Descripcion"), QStringLiteral("Descripción"));
    m_browser->setQuery(m_cnn, m_level.items, {m_groups->item(row)->data(Qt::UserRole)});
    // The key is for the members called, not for the person.
    m_browser->view()->setColumnHidden(0, true);
    m_browser->fitColumns();
}

// Choosing the row goes through the list's signal to chooseGroup. When the group is already the
// current one there is no signal, so its products are not read again.
bool frmProductos::chooseGroupKey(qint64 key)
{
    for (int row = 0; row < m_groups->count(); ++row)
        if (m_groups->item(row)->data(Qt::UserRole).toLongLong() == key) {
            m_groups->setCurrentRow(row);
            return true;
        }
    return false;
}

void frmProductos::call(Command command, qint64 key)
{
    // A copy, so that taking another class's members lasts for this one call and m_level keeps
    // serving the next.
    Level level = m_level;
    // A product of another class is edited and deleted by its own members.
    if (command != Command::Add && level.forClass && m_cnn)
        if (const auto productClass = m_cnn->scalar(QStringLiteral("SELECT IClase FROM Producto WHERE Sys_PK = ?"), {key}))
            level = level.forClass(productClass->toInt());
    const QString member = command == Command::Add ? level.add : command == Command::Edit ? level.edit : level.remove;
    if (!level.target || member.isEmpty())
        return;
    const std::optional<QVariant> result = core::callByName(level.target.data(), member, {key});
    if (!m_browser)
        return;
    // Read again whatever the member answered, as it may have changed data without giving a
    // result.
    m_browser->RefreshRst();
    // An add that gives the new key shows its row when it is of this group.
    if (key == 0 && result && result->metaType() == QMetaType::fromType<qint64>())
        m_browser->GoToKey(result->toLongLong());
}

} // namespace backoffice
