/*
 * Lets a screen pick one product from the Producto table through a dialog and hands the choice
 * back by value. BuscarProducto builds the dialog on its own stack, puts in the text, runs the
 * first search and then the dialog. Inside, search starts the paging over, and more turns the text
 * and the filter into one SELECT and appends a page of rows. Each list item carries its row's
 * columns under Qt::UserRole and up, so take fills the result without a second query. The pages
 * hang together through m_read, the offset where the next one starts.
 */
#include "framework/assistkit/Asistentes.h"

#include "framework/datacore/DataRoot.h"
#include "framework/db/Connection.h"
#include "framework/ui/DialogRunner.h"
#include "framework/widgets/TouchButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace assistkit {

namespace {

// Rows added per page. The query asks for one more, and that extra row tells whether another page
// exists.
constexpr int kPage = 50;

} // namespace

dlgBuscarProducto::dlgBuscarProducto(db::Connection* connection, const ProductFilter& filter, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_filter(filter)
{
    setObjectName(QStringLiteral("dlgBuscarProducto"));
    setWindowTitle(QStringLiteral("Buscar producto"));
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Buscar:"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtBuscar"));
    m_text->setMinimumHeight(widgets::kTouchSize);
    auto* find = new widgets::TouchButton(QStringLiteral("Buscar"), this);
    find->setObjectName(QStringLiteral("cmdBuscar"));
    top->addWidget(caption);
    top->addWidget(m_text, 1);
    top->addWidget(find);
    layout->addLayout(top);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstProductos"));
    // The view may measure one item and use its height for the rest, which holds because the style
    // sheet gives them one minimum height.
    m_list->setUniformItemSizes(true);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }").arg(widgets::kTouchSize));
    layout->addWidget(m_list, 1);
    auto* bottom = new QHBoxLayout;
    m_more = new widgets::TouchButton(QStringLiteral("Más productos"), this);
    m_more->setObjectName(QStringLiteral("cmdMas"));
    auto* accept = new widgets::TouchButton(QStringLiteral("Aceptar"), this);
    accept->setObjectName(QStringLiteral("cmdAceptar"));
    auto* cancel = new widgets::TouchButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    bottom->addWidget(m_more);
    bottom->addStretch(1);
    bottom->addWidget(accept);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    for (widgets::TouchButton* b : {find, m_more, accept, cancel})
        b->setMinimumSize(widgets::kTouchSize * 3, widgets::kTouchSize);

    connect(find, &QPushButton::clicked, this, &dlgBuscarProducto::search);
    connect(m_text, &QLineEdit::returnPressed, this, &dlgBuscarProducto::search);
    connect(m_more, &QPushButton::clicked, this, &dlgBuscarProducto::more);
    connect(accept, &QPushButton::clicked, this, &dlgBuscarProducto::take);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &dlgBuscarProducto::take);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgBuscarProducto::setSearchText(const QString& text)
{
    m_text->setText(text);
}

void dlgBuscarProducto::search()
{
    m_list->clear();
    // The offset goes back to zero before more() runs, since more() reads from there; a leftover
    // offset would skip the first matches of the new text.
    m_read = 0;
    more();
}

void dlgBuscarProducto::more()
{
    if (!m_connection)
        return;
    QStringList where;
    QVariantList values;
    const QString typed = m_text->text().trimmed();
    if (!typed.isEmpty()) {
        // The text is bound as a value, not pasted into the SQL: agua becomes %agua%. Values must
        // be added in the order of their question marks. The OR alternatives are put in brackets
        // below, so that the AND conditions apply to each of them.
        const QString pattern = QLatin1Char('%') + db::escapeLike(typed) + QLatin1Char('%');
        QString match = QStringLiteral("Descripcion LIKE ?") + db::likeEscape() + QStringLiteral(" OR Codigo LIKE ?")
                        + db::likeEscape();
        values << pattern << pattern;
        // Bar codes are compared whole, with the typed text and not the pattern: 11 does not find
        // 111.
        if (m_filter.barcodes) {
            match += QStringLiteral(" OR CodBar1 = ? OR CodBar2 = ? OR CodBar3 = ?");
            values << typed << typed << typed;
        }
        where << QLatin1Char('(') + match + QLatin1Char(')');
    }
    // Recipes and articles together give IClase IN (2,4). With no switch on there is no condition
    // at all, as an empty IN () would not be valid SQL.
    QStringList classes;
    if (m_filter.rawMaterials)
        classes << QStringLiteral("1");
    if (m_filter.recipes)
        classes << QStringLiteral("2");
    if (m_filter.articles)
        classes << QStringLiteral("4");
    if (!classes.isEmpty())
        where << QStringLiteral("IClase IN (%1)").arg(classes.join(QLatin1Char(',')));
    // COALESCE counts a NULL mark as enabled; a bare NULL<>1 is not true and would drop those
    // products.
    if (m_filter.enabledOnly)
        where << QStringLiteral("COALESCE(uf_inhabilitado,0)<>1");
    if (m_filter.visibleOnly)
        where << QStringLiteral("Visible<>0");
    QString sql = QStringLiteral("SELECT Sys_PK, Codigo, Unidad, Descripcion FROM Producto");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Sys_PK breaks ties. Without it, products with equal descriptions could change places between
    // two queries, and a page could repeat or miss one.
    sql += m_filter.byCode ? QStringLiteral(" ORDER BY Codigo, Sys_PK") : QStringLiteral(" ORDER BY Descripcion, Sys_PK");
    sql += QStringLiteral(" LIMIT ? OFFSET ?");
    values << kPage + 1 << m_read;
    auto rs = m_connection->OpenRecordset(sql, values);
    int got = 0;
    if (rs) {
        // Stops after 50 rows even if a 51st came; that one is read again as the first row of the
        // next page.
        for (rs->MoveFirst(); !rs->eof() && got < kPage; rs->MoveNext(), ++got) {
            auto* item = new QListWidgetItem(rs->field("Descripcion").asString() + QStringLiteral(" · ")
                                             + rs->field("Codigo").asString());
            item->setData(Qt::UserRole, rs->field("Sys_PK").asLong());
            item->setData(Qt::UserRole + 1, rs->field("Codigo").asString());
            item->setData(Qt::UserRole + 2, rs->field("Unidad").asString());
            item->setData(Qt::UserRole + 3, rs->field("Descripcion").asString());
            m_list->addItem(item);
        }
        // With 60 matches the first query returns 51 rows and leaves the button on; the second
        // returns 10 and turns it off. A failed query leaves the button and the offset as they
        // were.
        m_more->setEnabled(rs->RecordCount() > kPage);
    }
    m_read += got;
    // Only a list without a current row gets one, so a further page does not move the user's
    // selection.
    if (m_list->currentRow() < 0 && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void dlgBuscarProducto::take()
{
    QListWidgetItem* item = m_list->currentItem();
    // With nothing selected the dialog stays open.
    if (!item)
        return;
    m_chosen.key = item->data(Qt::UserRole).toLongLong();
    m_chosen.code = item->data(Qt::UserRole + 1).toString();
    m_chosen.unit = item->data(Qt::UserRole + 2).toString();
    m_chosen.description = item->data(Qt::UserRole + 3).toString();
    accept();
}

Asistentes::Asistentes(QObject* parent) : QObject(parent) {}

void Asistentes::SetUp(datacore::DataRoot* dataAccess)
{
    m_data = dataAccess;
}

ProductChoice Asistentes::BuscarProducto(const QString& text, bool s1, bool s2, bool s3, bool s4, bool s5, bool s6,
                                         bool s7, QWidget* parent)
{
    if (!m_data || !m_data->ADOCnn())
        return {};
    // The switches are positional: their order must stay that of ProductFilter's fields, and as
    // all are bool the compiler would not notice a swap.
    dlgBuscarProducto dialog(m_data->ADOCnn(), ProductFilter{s1, s2, s3, s4, s5, s6, s7}, parent);
    dialog.setSearchText(text);
    dialog.search();
    if (ui::runDialog(dialog) != QDialog::Accepted)
        return {};
    return dialog.chosen();
}

} // namespace assistkit
