/*
 * Provides the product catalogue's editing dialogs: picture paths, product search, members of
 * groups, limits per warehouse and option bars, plus a parser that turns a filter text into an SQL
 * condition. The dialogs that write to the database hold the edits in sets or widgets until
 * Aceptar; then save writes them in one transaction that also marks the catalogue as changed, and
 * the dialog closes only if that succeeded. The picture and search dialogs write nothing and leave
 * their choice to be read after they close. Table and column names enter the SQL as text, so they
 * are matched against the schema, while values are bound.
 */
#include "framework/catalogkit/CatalogDialogs.h"

#include "framework/settings/GlobalVar.h"
#include "framework/db/Connection.h"
#include "framework/db/Dialect.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/schema/Schema.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <optional>

namespace catalogkit {
namespace {

const QString kTitle = QStringLiteral("Tolvena Velmor");

void warn(QWidget* parent, const QString& text)
{
    ui::msgBox(parent, text, ui::Icon::Warning, ui::Buttons::Ok, kTitle);
}

QLabel* heading(const QString& text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The column of the suite's table of that name (without regard to case) as
// the schema spells it; empty when the table has none.
QString columnOf(const QString& table, const QString& column)
{
    // The scan over all tables runs only when findTable gives nothing, and it takes the name in
    // whatever case it is spelt. An unknown table ends in the same empty string as an unknown
    // column, so callers need one test for both.
    const schema::Table* t = schema::Schema::suite().findTable(table);
    if (!t)
        for (const schema::Table& each : schema::Schema::suite().tables())
            if (each.name().compare(table, Qt::CaseInsensitive) == 0)
                t = &each;
    if (!t)
        return {};
    for (const schema::Column& c : t->columns())
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.name;
    return {};
}

QListWidgetItem* listRow(QListWidget* list, const QString& text, const QVariant& key)
{
    // Giving the list as parent appends the item and makes the list its owner. The key travels in
    // UserRole, where the selection and check handlers read it back.
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, key);
    item->setSizeHint(QSize(0, widgets::kTouchSize));
    return item;
}

QListWidget* touchList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setMinimumWidth(220);
    return list;
}

// A quantity typed by the person: blank is none; "," may stand for ".".
std::optional<double> quantity(const QString& typed, bool* valid)
{
    // "2,5" becomes "2.5" and is read as 2.5. "1.000,5" becomes "1.000.5", which is no number and
    // is refused, so thousands separators cannot be typed.
    const QString text = typed.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    *valid = true;
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    *valid = ok && v >= 0;
    // A value comes back even when the text was refused (0 for letters, -1 for "-1"), so the
    // caller has to look at valid before using it.
    return v;
}

QString quantityText(const QVariant& v)
{
    // Null gives a blank box, which quantity reads back as none, so an absent limit survives
    // opening and accepting. The C locale writes "." for decimals, a form quantity accepts: 2.50
    // shows as "2.5".
    return v.isNull() ? QString() : QLocale::c().toString(v.toDouble(), 'g', 12);
}

} // namespace

// Call this after the rest of the column is filled, since the strip is added at its end. Cancelar
// is already wired to reject, but Aceptar is returned unconnected, so that each dialog can check
// or save before it accepts.
widgets::TouchButton* addAcceptStrip(QDialog& dialog, QBoxLayout& column)
{
    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    auto* ok = new widgets::TouchButton(QStringLiteral("&Aceptar"), &dialog);
    ok->setObjectName(QStringLiteral("cmdAceptar"));
    auto* cancel = new widgets::TouchButton(QStringLiteral("&Cancelar"), &dialog);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    for (widgets::TouchButton* b : {ok, cancel}) {
        b->setMinimumSize(140, widgets::kTouchSize);
        strip->addWidget(b);
    }
    column.addLayout(strip);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return ok;
}

// --- images ------------------------------------------------------------------

bool ImageManager::SelectImage(qint64 pk)
{
    QString product;
    QString stored[2];
    db::Connection* cnn = m_connection ? m_connection() : nullptr;
    // A key of 0 or less means a product not stored yet: the dialog opens with no paths and the
    // heading "Producto nuevo". The same happens without a connection or when the row is not
    // found.
    if (pk > 0 && cnn) {
        auto rs = cnn->OpenRecordset(QStringLiteral("SELECT Descripcion, PathImg1, PathImg2 FROM Producto WHERE Sys_PK = ?"),
                                       {pk});
        if (rs && rs->hasRow()) {
            product = rs->field(0).asString();
            stored[0] = rs->field(1).asString();
            stored[1] = rs->field(2).asString();
        }
    }
    dlgImagenes dialog(product, stored[0], stored[1]);
    if (ui::runDialog(dialog) != QDialog::Accepted)
        return false;
    // The dialog works on its own copies, so cancelling leaves m_paths as they were. Nothing is
    // written to Producto here; the accepted paths wait in m_paths.
    m_paths[0] = dialog.path(0);
    m_paths[1] = dialog.path(1);
    return true;
}

dlgImagenes::dlgImagenes(const QString& product, const QString& first, const QString& second, QWidget* parent)
    : QDialog(parent), m_paths{first.trimmed(), second.trimmed()}
{
    setObjectName(QStringLiteral("dlgImagenes"));
    setWindowTitle(QStringLiteral("Imágenes del producto"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(heading(product.isEmpty() ? QStringLiteral("Producto nuevo") : product, this, "lblProducto"));
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    // Each image takes two grid rows, its caption on i * 2 and its controls below on i * 2 + 1:
    // rows 0 and 1 for the first, 2 and 3 for the second.
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        grid->addWidget(new QLabel(QStringLiteral("Imagen %1:").arg(n), this), i * 2, 0, 1, 3);
        m_pictures[i] = new QLabel(this);
        m_pictures[i]->setObjectName(QStringLiteral("picImagen") + n);
        // The size must be fixed here because show scales the picture to the label's size, and it
        // is first called before the dialog has been laid out.
        m_pictures[i]->setFixedSize(200, 150);
        m_pictures[i]->setAlignment(Qt::AlignCenter);
        m_pictures[i]->setWordWrap(true);
        m_pictures[i]->setFrameShape(QFrame::Box);
        grid->addWidget(m_pictures[i], i * 2 + 1, 0);
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QStringLiteral("txtImagen") + n);
        m_boxes[i]->setReadOnly(true);
        m_boxes[i]->setMinimumSize(320, widgets::kTouchSize);
        grid->addWidget(m_boxes[i], i * 2 + 1, 1);
        auto* pick = new widgets::TouchButton(QStringLiteral("Elegir…"), this);
        pick->setObjectName(QStringLiteral("cmdElegir") + n);
        auto* drop = new widgets::TouchButton(QStringLiteral("Quitar"), this);
        drop->setObjectName(QStringLiteral("cmdQuitar") + n);
        auto* buttons = new QVBoxLayout;
        for (widgets::TouchButton* b : {pick, drop}) {
            b->setMinimumSize(120, widgets::kTouchSize);
            buttons->addWidget(b);
        }
        grid->addLayout(buttons, i * 2 + 1, 2);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        connect(pick, &QPushButton::clicked, this, [this, i] { choose(i); });
        // Only the path is dropped; the image file stays on disk.
        connect(drop, &QPushButton::clicked, this, [this, i] {
            m_paths[i].clear();
            show(i);
        });
        // This needs the box and the picture label of this index, so it comes after both are made.
        show(i);
    }
    connect(addAcceptStrip(*this, *column), &QPushButton::clicked, this, &QDialog::accept);
}

void dlgImagenes::show(int image)
{
    const QString& path = m_paths[image];
    m_boxes[image]->setText(path);
    QLabel* picture = m_pictures[image];
    // An empty path and a file that cannot be loaded both give a null image; the path then decides
    // which of the two texts is shown.
    const QImage shown = path.isEmpty() ? QImage() : QImage(path);
    // A picture of 800 by 400 is shown as 200 by 100 in the 200 by 150 label, keeping its
    // proportions. Text and pixmap replace each other in a QLabel, so neither has to be cleared
    // first.
    if (!shown.isNull())
        picture->setPixmap(QPixmap::fromImage(shown.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        picture->setText(path.isEmpty() ? QStringLiteral("Sin imagen") : QStringLiteral("No se encuentra la imagen"));
}

void dlgImagenes::choose(int image)
{
    const QString path = ui::messages().openFile(this, QStringLiteral("Elegir imagen"),
                                                 QFileInfo(m_paths[image]).absolutePath(),
                                                 QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (path.isEmpty())
        return;
    // The file is loaded in full as a test, because its extension proves nothing about its
    // content. If it fails, the earlier path and picture remain.
    if (QImage(path).isNull()) {
        warn(this, QStringLiteral("El archivo elegido no es una imagen que se pueda mostrar."));
        return;
    }
    m_paths[image] = path;
    show(image);
}

// --- product search ------------------------------------------------------------

dlgBuscarProducto::dlgBuscarProducto(db::Connection* cnn, QWidget* parent)
    : QDialog(parent), m_cnn(cnn), m_text(new QLineEdit(this)), m_grid(new QTableWidget(0, 3, this)),
      m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("dlgBuscarProducto"));
    setWindowTitle(QStringLiteral("Buscar producto"));
    setModal(true);
    resize(760, 600);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Código o descripción:"), this));
    m_text->setObjectName(QStringLiteral("txtBuscar"));
    m_text->setMinimumHeight(widgets::kTouchSize);
    column->addWidget(m_text);
    m_grid->setObjectName(QStringLiteral("grdProductos"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Línea")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(widgets::kTouchSize);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->setColumnWidth(0, 140);
    m_grid->setColumnWidth(2, 180);
    column->addWidget(m_grid, 1);
    m_note->setObjectName(QStringLiteral("lblAviso"));
    column->addWidget(m_note);
    auto* ok = addAcceptStrip(*this, *column);
    // With no row to choose, Aceptar does nothing and the dialog stays open, so an accepted dialog
    // has a product key above 0. A double click presses the same button and meets the same test.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (chosen() > 0)
            accept();
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, ok, &QPushButton::click);
    // The query runs again at each change of the text, without waiting for Enter.
    connect(m_text, &QLineEdit::textChanged, this, &dlgBuscarProducto::search);
    // The first search has an empty text, so the pattern is "%%" and the dialog opens with the
    // first products listed.
    search();
}

void dlgBuscarProducto::search()
{
    // The old rows and note go first, so that a missing connection or a failed query does not
    // leave the results of an earlier text on view.
    m_grid->setRowCount(0);
    m_note->clear();
    if (!m_cnn)
        return;
    // "caf" becomes "%caf%", found anywhere in the code or the description. The typed text goes
    // through escapeLike and the statement carries the matching likeEscape clause, so that a typed
    // "%" or "_" is searched for as itself; the two have to stay together.
    const QString pattern = QLatin1Char('%') + db::escapeLike(m_text->text().trimmed()) + QLatin1Char('%');
    // One row more than Shown is asked for, which tells whether there are further matches without
    // a second counting query. The LEFT JOIN keeps products that have no line.
    auto rs = m_cnn->OpenRecordset(
        QStringLiteral("SELECT p.Sys_PK, p.Codigo, p.Descripcion, l.Descripcion FROM Producto p "
                       "LEFT JOIN Linea l ON l.Sys_PK = p.ILinea WHERE p.Codigo LIKE ?%1 OR p.Descripcion LIKE ?%1 "
                       "ORDER BY p.Descripcion, p.Sys_PK LIMIT %2")
            .arg(db::likeEscape())
            .arg(Shown + 1),
        {pattern, pattern});
    if (!rs) {
        m_note->setText(QStringLiteral("No se pudieron leer los productos."));
        return;
    }
    const QList<QVariantList> rows = rs->GetRows();
    // The extra row is counted but not shown. If Shown were 50 and 51 rows came back, n would be
    // 50 and the note below would ask for a longer text.
    const int n = int(qMin<qsizetype>(rows.size(), Shown));
    m_grid->setRowCount(n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < 3; ++c) {
            // Column 0 of the result is the key, so the visible texts start at 1. The key goes
            // into the first cell of the row, where chosen looks for it.
            auto* cell = new QTableWidgetItem(rows[r].value(c + 1).toString());
            if (c == 0)
                cell->setData(Qt::UserRole, rows[r].value(0));
            m_grid->setItem(r, c, cell);
        }
    // Selecting the first row lets Aceptar work at once, without a tap on the grid.
    if (n > 0)
        m_grid->selectRow(0);
    if (rows.size() > Shown)
        m_note->setText(QStringLiteral("Se muestran los primeros %1 productos; escriba más para acotar la búsqueda.").arg(Shown));
    else if (n == 0)
        m_note->setText(QStringLiteral("Ningún producto tiene ese código o descripción."));
}

qint64 dlgBuscarProducto::chosen() const
{
    // The current row is -1 in an empty grid; the result is then 0, which the accept handler takes
    // as nothing chosen.
    const int row = m_grid->currentRow();
    const QTableWidgetItem* cell = row >= 0 ? m_grid->item(row, 0) : nullptr;
    return cell ? cell->data(Qt::UserRole).toLongLong() : 0;
}

// --- filters -------------------------------------------------------------------

bool RowFilter::parse(const QString& text, const QString& table, RowFilter* out)
{
    // The accepted language is small on purpose of the pattern: an optional WHERE, then terms of
    // column, comparison and whole number joined by AND. OR, brackets, quoted text and decimals do
    // not match, and one term that fails refuses the whole filter.
    static const QRegularExpression where(QStringLiteral("^\\s*WHERE\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression conj(QStringLiteral("\\s+AND\\s+"), QRegularExpression::CaseInsensitiveOption);
    // At most 18 digits are taken because the largest qint64 has 19, so the conversion to a number
    // below cannot overflow.
    static const QRegularExpression term(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(=|<>|!=|<=|>=|<|>)\\s*(-?\\d{1,18})\\s*$"));
    // The result is built here and copied to out only on success, so a refused text leaves the
    // caller's filter untouched.
    RowFilter f;
    QString rest = text.trimmed();
    rest.remove(where);
    if (rest.isEmpty()) {
        // A condition that is true for each row lets the callers put it after WHERE or AND without
        // a special case for no filter.
        f.condition = QStringLiteral("1 = 1");
        *out = f;
        return true;
    }
    QStringList parts;
    for (const QString& each : rest.split(conj)) {
        const QRegularExpressionMatch m = term.match(each);
        if (!m.hasMatch())
            return false;
        // The name that reaches the SQL is the schema's spelling, not the typed one, and a name
        // the table lacks ends the parse.
        const QString column = columnOf(table, m.captured(1));
        if (column.isEmpty())
            return false;
        const QString op = m.captured(2) == QLatin1String("!=") ? QStringLiteral("<>") : m.captured(2);
        // For a table with the columns ILinea and Sys_PK, "WHERE ilinea = 3 AND Sys_PK != 5" gives
        // "ILinea = ? AND Sys_PK <> ?" with the values 3 and 5. Values are added in the order of
        // their placeholders, and users of the filter must bind them in that order.
        parts << QStringLiteral("%1 %2 ?").arg(column, op);
        f.values << m.captured(3).toLongLong();
    }
    f.condition = parts.join(QStringLiteral(" AND "));
    *out = f;
    return true;
}

// --- products by group ---------------------------------------------------------

bool dlgOrganizarGrupos::fits(const StructProdXGrupo& s)
{
    // Each table is listed with the columns the dialog's statements use on it. An unknown table
    // needs no test of its own, since columnOf then finds none of its columns.
    const QList<QPair<const QString*, QStringList>> tables = {
        {&s.GrupoTabla, {s.GrupoClave, s.GrupoMostrar}},
        {&s.LineaTabla, {s.LineaClave, s.LineaMostrar}},
        {&s.ItemTabla, {s.ItemClave, s.ItemCodigo, s.ItemMostrar, s.ItemClavePadre}},
        {&s.LigaTabla, {s.LigaClaveItem, s.LigaClaveGrupo}}};
    // The test for an empty name is needed because columnOf also answers an empty string for it,
    // and the two would compare as equal.
    for (const auto& [table, names] : tables)
        for (const QString& column : names)
            if (columnOf(*table, column).compare(column, Qt::CaseInsensitive) != 0 || column.isEmpty())
                return false;
    return true;
}

// The names in s go straight into the text of the statements, so s should have passed fits before
// it comes here.
dlgOrganizarGrupos::dlgOrganizarGrupos(const StructProdXGrupo& s, db::Connection* cnn, const QString& title,
                                       const RowFilter& lines, const RowFilter& products, QWidget* parent)
    : QDialog(parent), m_s(s), m_cnn(cnn), m_productFilter(products), m_groups(touchList(this, "lstGrupos")),
      m_lines(touchList(this, "lstLineas")), m_products(touchList(this, "lstProductos"))
{
    setObjectName(QStringLiteral("dlgOrganizarGrupos"));
    setWindowTitle(title);
    setModal(true);
    resize(960, 620);
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    column->addLayout(row, 1);
    const struct
    {
        const char* caption;
        QListWidget* list;
    } panes[] = {{"Grupos", m_groups}, {"Líneas", m_lines}, {"Productos (marcados: del grupo)", m_products}};
    for (const auto& p : panes) {
        auto* pane = new QVBoxLayout;
        pane->addWidget(heading(QString::fromUtf8(p.caption), this, "lblPanel"));
        pane->addWidget(p.list, 1);
        // The products pane gets twice the stretch of the other two, so about half of the width,
        // as its rows hold a code and a description.
        row->addLayout(pane, p.list == m_products ? 2 : 1);
    }
    connect(addAcceptStrip(*this, *column), &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });

    if (m_cnn) {
        if (auto rs = m_cnn->OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2")
                                               .arg(m_s.GrupoClave, m_s.GrupoMostrar, m_s.GrupoTabla)))
            for (const QVariantList& r : rs->GetRows())
                listRow(m_groups, r.value(1).toString(), r.value(0));
        // The condition and the values of the filter belong together: its placeholders are the
        // only ones in this statement, so its values are bound as they are.
        if (auto rs = m_cnn->OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %2")
                                               .arg(m_s.LineaClave, m_s.LineaMostrar, m_s.LineaTabla, lines.condition),
                                           lines.values))
            for (const QVariantList& r : rs->GetRows())
                listRow(m_lines, r.value(1).toString(), r.value(0));
    }
    // Connected after both lists are filled, so that filling them does not start product queries.
    connect(m_groups, &QListWidget::currentRowChanged, this, &dlgOrganizarGrupos::showProducts);
    connect(m_lines, &QListWidget::currentRowChanged, this, &dlgOrganizarGrupos::showProducts);
    // A tap anywhere on a product's row checks or clears it.
    connect(m_products, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Checks belong to a group, so without a current group a tap changes nothing. While
        // showProducts rebuilds the list, m_filling also blocks the handler.
        const QListWidgetItem* group = m_groups->currentItem();
        if (!group || m_filling)
            return;
        const bool in = item->checkState() != Qt::Checked;
        item->setCheckState(in ? Qt::Checked : Qt::Unchecked);
        // This is a reference into m_members, so the insert or remove below is the edit itself;
        // the database is not touched until save.
        QSet<qint64>& set = members(group->data(Qt::UserRole).toLongLong());
        const qint64 key = item->data(Qt::UserRole).toLongLong();
        if (in)
            set.insert(key);
        else
            set.remove(key);
    });
    // showProducts needs both a group and a line. Choosing the group calls it with no line yet,
    // which leaves the list empty, and choosing the line then fills it.
    if (m_groups->count() > 0)
        m_groups->setCurrentRow(0);
    if (m_lines->count() > 0)
        m_lines->setCurrentRow(0);
}

QSet<qint64>& dlgOrganizarGrupos::members(qint64 group)
{
    // A group is read once, at first use, and kept twice: m_stored as it was read and m_members
    // with the edits. Groups never looked at are in neither, so save does not touch them. Do not
    // hold the returned reference over a call for another group, which may insert into m_members.
    if (!m_members.contains(group)) {
        QSet<qint64> stored;
        if (m_cnn)
            if (auto rs = m_cnn->OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                   .arg(m_s.LigaClaveItem, m_s.LigaTabla, m_s.LigaClaveGrupo),
                                               {group}))
                for (const QVariantList& r : rs->GetRows())
                    stored.insert(r.value(0).toLongLong());
        m_stored.insert(group, stored);
        m_members.insert(group, stored);
    }
    return m_members[group];
}

void dlgOrganizarGrupos::showProducts()
{
    m_filling = true;
    m_products->clear();
    const QListWidgetItem* group = m_groups->currentItem();
    const QListWidgetItem* line = m_lines->currentItem();
    if (group && line && m_cnn) {
        // The marks come from the edited set and not from the database, so unsaved changes are
        // still there when the person goes to another group or line and returns.
        const QSet<qint64>& set = members(group->data(Qt::UserRole).toLongLong());
        // The line's key is bound first because its placeholder stands before those of the filter
        // condition. All names are replaced in one arg call, so text that was put in is not
        // searched for markers again.
        if (auto rs = m_cnn->OpenRecordset(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 ORDER BY %3")
                                               .arg(m_s.ItemClave, m_s.ItemCodigo, m_s.ItemMostrar, m_s.ItemTabla,
                                                    m_s.ItemClavePadre, m_productFilter.condition),
                                           QVariantList{line->data(Qt::UserRole)} + m_productFilter.values))
            for (const QVariantList& r : rs->GetRows()) {
                QListWidgetItem* item = listRow(m_products, QStringLiteral("%1 — %2").arg(r.value(1).toString(),
                                                                                          r.value(2).toString()),
                                                r.value(0));
                // The flags leave out ItemIsUserCheckable, so Qt does not switch the box itself.
                // Otherwise a tap on the box would be switched twice, once by Qt and once by the
                // itemClicked handler, and seem to do nothing.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setCheckState(set.contains(r.value(0).toLongLong()) ? Qt::Checked : Qt::Unchecked);
            }
    }
    m_filling = false;
}

bool dlgOrganizarGrupos::save()
{
    if (!m_cnn)
        return false;
    // The link table may or may not have a Sys_GUID column; where it does, each new link is given
    // a fresh one.
    const bool withGuid = !columnOf(m_s.LigaTabla, QStringLiteral("Sys_GUID")).isEmpty();
    bool ok = true;
    {
        // The block destroys tx before the warning further down opens and waits for the person.
        db::Transaction tx(*m_cnn);
        ok = tx.ok();
        for (auto it = m_members.cbegin(); ok && it != m_members.cend(); ++it) {
            // Only differences are written. With 1, 2, 3 stored and 2, 3, 5 marked now, the first
            // loop inserts 5 and the second deletes 1, while 2 and 3 are left alone.
            const QSet<qint64>& before = m_stored.value(it.key());
            for (qint64 p : it.value() - before) {
                // Another station may have linked it meanwhile.
                const auto there = m_cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                                     .arg(m_s.LigaTabla, m_s.LigaClaveGrupo, m_s.LigaClaveItem),
                                                 {it.key(), p});
                // No value means that the count itself failed, which ends the save. A count above
                // 0 is no failure: the link is there already and the insert is skipped.
                ok = there.has_value();
                if (ok && there->toLongLong() == 0)
                    ok = withGuid ? m_cnn->Execute(QStringLiteral("INSERT INTO %1 (Sys_GUID, %2, %3) VALUES (?, ?, ?)")
                                                       .arg(m_s.LigaTabla, m_s.LigaClaveGrupo, m_s.LigaClaveItem),
                                                   {QUuid::createUuid().toString(QUuid::Id128), it.key(), p})
                                  : m_cnn->Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                                       .arg(m_s.LigaTabla, m_s.LigaClaveGrupo, m_s.LigaClaveItem),
                                                   {it.key(), p});
                // This leaves only the inner loop; the delete loop and the outer loop then do
                // nothing more because they test ok themselves.
                if (!ok)
                    break;
            }
            for (qint64 p : before - it.value()) {
                ok = ok && m_cnn->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                                              .arg(m_s.LigaTabla, m_s.LigaClaveGrupo, m_s.LigaClaveItem),
                                          {it.key(), p});
            }
        }
        // The change mark is set inside the transaction and before the commit, so links and mark
        // are stored together. If an earlier step failed, neither the mark nor the commit is
        // tried.
        ok = ok && settings::markCatalogueChanged(*m_cnn) && tx.commit();
    }
    if (!ok) {
        warn(this, QStringLiteral("No se pudieron guardar los grupos: ") + m_cnn->lastErrorText());
        return false;
    }
    // What was just written becomes the new base for comparison, so a further save would write
    // only later edits.
    m_stored = m_members;
    m_saved = true;
    return true;
}

// --- maximum and minimum per warehouse -----------------------------------------

dlgMaxMinAlmacen::dlgMaxMinAlmacen(db::Connection* cnn, qint64 product, const QString& description, QWidget* parent)
    : QDialog(parent), m_cnn(cnn), m_product(product)
{
    setObjectName(QStringLiteral("dlgMaxMinAlmacen"));
    setWindowTitle(QStringLiteral("Máximos y mínimos por almacén"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(heading(description, this, "lblProducto"));
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* inside = new QWidget(area);
    auto* grid = new QGridLayout(inside);
    int at = 0;
    for (const char* caption : {"Almacén", "Mínimo", "Máximo"})
        grid->addWidget(heading(QString::fromUtf8(caption), inside, "lblColumna"), 0, at++);
    // The product is tested in the join and not in a WHERE, so a warehouse without limits for it
    // still gets a row, with two null values that show as blank boxes.
    if (m_cnn)
        if (auto rs = m_cnn->OpenRecordset(QStringLiteral("SELECT a.Sys_PK, a.Descripcion, m.Minimo, m.Maximo FROM Almacen a "
                                                          "LEFT JOIN MaxMinAlmacen m ON m.IAlmacen = a.Sys_PK AND m.IProducto = ? "
                                                          "ORDER BY a.Descripcion, a.Sys_PK"),
                                           {product}))
            for (const QVariantList& r : rs->GetRows()) {
                Row row{r.value(0).toLongLong(), r.value(1).toString(), new QLineEdit(inside), new QLineEdit(inside)};
                // The warehouse key makes the names of the boxes unique and keeps them the same
                // whatever the order of the rows.
                const QString key = QString::number(row.almacen);
                row.minimo->setObjectName(QStringLiteral("txtMinimo_") + key);
                row.maximo->setObjectName(QStringLiteral("txtMaximo_") + key);
                row.minimo->setText(quantityText(r.value(2)));
                row.maximo->setText(quantityText(r.value(3)));
                const int line = int(m_rows.size()) + 1;
                auto* name = new QLabel(row.name, inside);
                name->setMinimumWidth(260);
                grid->addWidget(name, line, 0);
                for (QLineEdit* box : {row.minimo, row.maximo}) {
                    box->setMinimumSize(140, widgets::kTouchSize);
                    box->setAlignment(Qt::AlignRight);
                }
                grid->addWidget(row.minimo, line, 1);
                grid->addWidget(row.maximo, line, 2);
                m_rows << row;
            }
    // The empty row after the last one takes up spare height, which keeps the warehouses together
    // at the top.
    grid->setRowStretch(int(m_rows.size()) + 1, 1);
    area->setWidget(inside);
    // The height grows with the rows up to a limit and then the area scrolls: 3 warehouses give 70
    // + 180 = 250, while 7 would give 490 and are held to 480.
    area->setMinimumSize(620, qMin(480, 70 + int(m_rows.size()) * 60));
    column->addWidget(area, 1);
    connect(addAcceptStrip(*this, *column), &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
}

bool dlgMaxMinAlmacen::save()
{
    struct Kept
    {
        qint64 almacen;
        double minimo;
        // A QVariant, so that a blank maximum can be stored as NULL and stay apart from a maximum
        // of 0.
        QVariant maximo;
    };
    QList<Kept> kept;
    // All rows are checked before anything is written. The first bad one is named in a warning,
    // its box gets the focus and the dialog stays open with what was typed.
    for (const Row& r : m_rows) {
        bool minOk = true;
        bool maxOk = true;
        const std::optional<double> minimo = quantity(r.minimo->text(), &minOk);
        const std::optional<double> maximo = quantity(r.maximo->text(), &maxOk);
        if (!minOk || !maxOk) {
            warn(this, QStringLiteral("Indique cantidades de cero o más en «%1».").arg(r.name));
            (minOk ? r.maximo : r.minimo)->setFocus();
            return false;
        }
        // The two are compared only if both were given, and may be equal: 5 and 5 passes, 5 and 3
        // does not.
        if (minimo && maximo && *maximo < *minimo) {
            warn(this, QStringLiteral("En «%1» el máximo no puede ser menor que el mínimo.").arg(r.name));
            r.maximo->setFocus();
            return false;
        }
        // A row with both boxes blank is not kept, and so loses its stored limits when the old
        // rows are deleted below. With only a maximum of 10 typed, the row is stored with a
        // minimum of 0 and shows "0" the next time.
        if (minimo || maximo)
            kept << Kept{r.almacen, minimo.value_or(0), maximo ? QVariant(*maximo) : QVariant()};
    }
    if (!m_cnn)
        return false;
    bool ok = true;
    {
        db::Transaction tx(*m_cnn);
        // The product's limits are replaced as a whole, which saves telling new, changed and
        // emptied rows apart. The delete has to come first, and the shared transaction keeps a
        // failed insert from costing the old limits.
        ok = tx.ok() && m_cnn->Execute(QStringLiteral("DELETE FROM MaxMinAlmacen WHERE IProducto = ?"), {m_product});
        for (const Kept& k : kept)
            ok = ok && m_cnn->Execute(QStringLiteral("INSERT INTO MaxMinAlmacen (IProducto, IAlmacen, Minimo, Maximo) "
                                                     "VALUES (?, ?, ?, ?)"),
                                      {m_product, k.almacen, k.minimo, k.maximo});
        ok = ok && settings::markCatalogueChanged(*m_cnn) && tx.commit();
    }
    if (!ok) {
        warn(this, QStringLiteral("No se pudieron guardar los máximos y mínimos: ") + m_cnn->lastErrorText());
        return false;
    }
    m_saved = true;
    return true;
}

// --- option bars -----------------------------------------------------------------

namespace {

// The assignments of a line (kind 0) or of a product (any other kind), as
// the order-line modifiers tell them apart.
QString assignedTo(int kind, const QString& prefix = {})
{
    // The prefix goes before both columns: kind 1 with "a." gives "a.Tipo <> 0 AND a.FK = ?". The
    // text holds one placeholder, so each use of it needs the key bound once.
    return (kind == 0 ? QStringLiteral("%1Tipo = 0 AND %1FK = ?") : QStringLiteral("%1Tipo <> 0 AND %1FK = ?")).arg(prefix);
}

} // namespace

// Any kind other than 0 is stored as 1, because save writes m_kind into Tipo. Reading tests for
// "not 0", so assignments stored with other non-zero values are found as well.
dlgBarrasOpciones::dlgBarrasOpciones(db::Connection* cnn, qint64 key, int kind, const QString& description, QWidget* parent)
    : QDialog(parent), m_cnn(cnn), m_key(key), m_kind(kind == 0 ? 0 : 1)
{
    setObjectName(QStringLiteral("dlgBarrasOpciones"));
    setWindowTitle(QStringLiteral("Barras de opciones"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(heading(QStringLiteral("Barras que se ofrecen al ordenar «%1»").arg(description), this, "lblProducto"));
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* inside = new QWidget(area);
    auto* grid = new QGridLayout(inside);
    if (m_cnn)
        if (auto rs = m_cnn->OpenRecordset(
                QStringLiteral("SELECT b.Sys_PK, b.Nombre, b.Tipo, "
                               "(SELECT COUNT(*) FROM tlvnAsignBarra a WHERE a.IBarra = b.Sys_PK AND %1), "
                               "(SELECT MAX(a.Auto) FROM tlvnAsignBarra a WHERE a.IBarra = b.Sys_PK AND %1) "
                               "FROM tlvnBarra b ORDER BY b.Nombre, b.Sys_PK")
                    .arg(assignedTo(m_kind, QStringLiteral("a."))),
                {key, key}))
            for (const QVariantList& r : rs->GetRows()) {
                // The count tells whether the bar is assigned, and the highest Auto whether it
                // opens by itself. Without an assignment that maximum is null and reads as 0, so
                // automatic is false. Both are kept as the state that save compares with.
                Bar bar{r.value(0).toLongLong(), r.value(3).toLongLong() > 0, r.value(4).toLongLong() != 0,
                        new QCheckBox(QStringLiteral("%1 (%2)").arg(r.value(1).toString(),
                                                                    r.value(2).toLongLong() == 0
                                                                        ? QStringLiteral("una opción")
                                                                        : QStringLiteral("varias opciones")),
                                      inside),
                        new QCheckBox(QStringLiteral("Abrir sola"), inside)};
                const QString n = QString::number(bar.key);
                bar.shown->setObjectName(QStringLiteral("chkBarra_") + n);
                bar.opens->setObjectName(QStringLiteral("chkAuto_") + n);
                bar.shown->setChecked(bar.assigned);
                bar.opens->setChecked(bar.assigned && bar.automatic);
                bar.opens->setEnabled(bar.assigned);
                for (QCheckBox* box : {bar.shown, bar.opens})
                    box->setMinimumHeight(widgets::kTouchSize);
                // The pointer is copied out for the handler because bar is local to this pass of
                // the loop, while the check box lives on with the dialog.
                QCheckBox* opens = bar.opens;
                // A bar that is not offered cannot open by itself, so clearing the first box also
                // clears and disables the second. Checking it again enables the second box but
                // leaves it clear.
                connect(bar.shown, &QCheckBox::toggled, opens, [opens](bool on) {
                    opens->setEnabled(on);
                    if (!on)
                        opens->setChecked(false);
                });
                const int line = int(m_bars.size());
                // Each box as wide as its caption: a tap beside the caption
                // would check nothing.
                grid->addWidget(bar.shown, line, 0, Qt::AlignLeft);
                grid->addWidget(bar.opens, line, 1, Qt::AlignLeft);
                m_bars << bar;
            }
    if (m_bars.isEmpty())
        grid->addWidget(new QLabel(QStringLiteral("No hay barras de opciones definidas."), inside), 0, 0);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(int(m_bars.size()) + 1, 1);
    area->setWidget(inside);
    // Here 7 bars give 40 + 392 = 432, and from 8 on the height stays at 480 and the area scrolls.
    area->setMinimumSize(560, qMin(480, 40 + int(m_bars.size()) * 56));
    column->addWidget(area, 1);
    connect(addAcceptStrip(*this, *column), &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
}

bool dlgBarrasOpciones::save()
{
    if (!m_cnn)
        return false;
    // The bar's key is bound first and then m_key. In the update the new Auto value comes before
    // both, since SET stands ahead of WHERE.
    const QString where = QStringLiteral("IBarra = ? AND ") + assignedTo(m_kind);
    bool ok = true;
    {
        db::Transaction tx(*m_cnn);
        ok = tx.ok();
        // Each bar is compared with its state when the dialog opened, which leads to an insert, a
        // delete, an update of Auto or nothing. A bar that was assigned without Auto and now has
        // both boxes checked gets only the update.
        for (const Bar& b : m_bars) {
            const bool shown = b.shown->isChecked();
            // The second box counts only together with the first, so an unassigned bar is never
            // taken as opening by itself.
            const bool opens = shown && b.opens->isChecked();
            if (shown && !b.assigned)
                ok = ok && m_cnn->Execute(QStringLiteral("INSERT INTO tlvnAsignBarra (IBarra, Tipo, FK, Auto) VALUES (?, ?, ?, ?)"),
                                          {b.key, m_kind, m_key, opens ? 1 : 0});
            else if (!shown && b.assigned)
                ok = ok && m_cnn->Execute(QStringLiteral("DELETE FROM tlvnAsignBarra WHERE ") + where, {b.key, m_key});
            else if (shown && opens != b.automatic)
                ok = ok && m_cnn->Execute(QStringLiteral("UPDATE tlvnAsignBarra SET Auto = ? WHERE ") + where,
                                          {opens ? 1 : 0, b.key, m_key});
        }
        // As with the groups, the change mark belongs to the same transaction, and one failed
        // statement keeps the commit from being reached.
        ok = ok && settings::markCatalogueChanged(*m_cnn) && tx.commit();
    }
    if (!ok) {
        warn(this, QStringLiteral("No se pudieron guardar las barras de opciones: ") + m_cnn->lastErrorText());
        return false;
    }
    m_saved = true;
    return true;
}

} // namespace catalogkit
