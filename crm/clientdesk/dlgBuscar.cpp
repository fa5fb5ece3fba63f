/*
 * Finds persons and organisations that match a typed text, lists them, and hands back the key of
 * the one picked. The dialog's search passes the text, the connection and the two kind flags to
 * the model, which builds up to two statements and runs them page by page through readPage. The
 * table view drives the later pages by asking canFetchMore and calling fetchMore as it scrolls.
 * ThisOBJ and at least one of Persons and Orgs must be set before a search, or there is nothing to
 * read. The choice ends in accept or cancel, which set OkButton, and SelectedKey depends on that
 * flag.
 */
#include "crm/clientdesk/dlgBuscar.h"

#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/mdlGeneral.h"
#include "framework/db/Connection.h"
#include "framework/db/Dialect.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/WorkAreaFit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>
#include <QVBoxLayout>

namespace clientdesk {

namespace {

// A Null or a missing column reads as empty text, so the joined cells below lose one part and not
// the whole row.
QString textAt(const QVariantList& row, int column)
{
    return column < row.size() && !row.at(column).isNull() ? row.at(column).toString() : QString();
}

} // namespace

// A fresh Query has done set, so after this canFetchMore is false until search arms a statement.
// The connection is kept.
void SearchResultModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_persons = {};
    m_orgs = {};
    endResetModel();
}

void SearchResultModel::search(db::Connection* cnn, const QString& text, bool persons, bool orgs)
{
    // Drops the rows and offsets of the previous search, so both statements start again at offset
    // 0.
    clear();
    m_cnn = cnn;
    // The escaped text goes with the escape clause in `like`; change one and the other must
    // follow. The text is not trimmed: "ana " looks for "%ana %".
    const QString contains = QLatin1Char('%') + db::escapeLike(text) + QLatin1Char('%');
    const QString like = QStringLiteral(" LIKE ?") + db::likeEscape();
    if (persons) {
        // arg puts the same condition in all three %1 places, which makes three placeholders and
        // so needs three values, in that order.
        QString where = QStringLiteral("Nombre%1 OR Apellido1%1 OR Apellido2%1").arg(like);
        m_persons.values = {contains, contains, contains};
        // A text that sounds like nothing (blanks, "h") adds no condition.
        const QString sound = GenAutoID(text);
        // An empty key would become "%%", a pattern that matches each AutoID that is not Null.
        if (!sound.isEmpty()) {
            where += QStringLiteral(" OR AutoID") + like;
            // The fourth value belongs to the fourth placeholder added just above. "Vasques" binds
            // "%2a01ue0%" here.
            m_persons.values << QLatin1Char('%') + db::escapeLike(sound) + QLatin1Char('%');
        }
        // readPage takes these columns by position, so their order must not change alone. Sys_PK
        // ends the ordering to settle ties between equal names; without it a row could show on two
        // pages or on none.
        m_persons.sql = QStringLiteral("SELECT Sys_PK, Nombre, Apellido1, Apellido2, EMail, Tel_Trabajo, Tel_Movil, "
                                       "Tel_Casa FROM Persona WHERE ")
                        + where + QStringLiteral(" ORDER BY Apellido1, Apellido2, Nombre, Sys_PK");
        // Arms the statement. A kind that was not asked for keeps done set, and fetchMore passes
        // over it.
        m_persons.done = false;
    }
    if (orgs) {
        m_orgs.sql = QStringLiteral("SELECT Sys_PK, Nombre, NomComercial, Tel1, Tel2, Tel3, WebSite FROM Organizacion "
                                    "WHERE Nombre%1 OR NomComercial%1 ORDER BY Nombre, Sys_PK")
                         .arg(like);
        m_orgs.values = {contains, contains};
        m_orgs.done = false;
    }
    // The first page is read before search returns, so the dialog can judge by rowCount whether
    // anything was found.
    fetchMore({});
}

// Reads the next page of one statement and appends it; true when rows were added. A page under 100
// rows ends the statement: 250 persons come as 100, 100 and 50, while exactly 200 need a third,
// empty page to find the end.
bool SearchResultModel::readPage(Query& query, bool person)
{
    QList<Row> page;
    // The two arg calls work on the LIMIT text alone, before it is joined, so a percent sign in
    // the statement is left as it is. With no connection nothing is run and the read counts as
    // failed.
    const bool read = m_cnn && m_cnn->ReadRows(query.sql + QStringLiteral(" LIMIT %1 OFFSET %2")
                                                               .arg(PageSize)
                                                               .arg(query.offset),
                                               query.values, [&page, person](const db::Row& r) {
                                                   const QVariantList& v = r.values();
                                                   Row row;
                                                   const QString sep = QStringLiteral(" / ");
                                                   if (person) {
                                                       // The letter keeps person 8 ("P8") apart from
                                                       // organisation 8 ("O8"), since the two tables number
                                                       // their rows separately.
                                                       row.key = QLatin1Char('P') + textAt(v, 0);
                                                       row.columns[0] = QStringLiteral("Persona");
                                                       // Both surnames come before the name, the same order
                                                       // the statement sorts by.
                                                       row.columns[1] = textAt(v, 2) + QLatin1Char(' ')
                                                                        + textAt(v, 3) + QLatin1Char(' ')
                                                                        + textAt(v, 1);
                                                       // The separators stay when a number is missing: a
                                                       // mobile number 555 alone shows as " / 555 / ".
                                                       row.columns[2] = textAt(v, 5) + sep + textAt(v, 6) + sep
                                                                        + textAt(v, 7);
                                                       row.columns[3] = textAt(v, 4);
                                                   } else {
                                                       row.key = QLatin1Char('O') + textAt(v, 0);
                                                       row.columns[0] = QStringLiteral("Organización");
                                                       row.columns[1] = textAt(v, 1) + sep + textAt(v, 2);
                                                       row.columns[2] = textAt(v, 3) + sep + textAt(v, 4) + sep
                                                                        + textAt(v, 5);
                                                       row.columns[3] = textAt(v, 6);
                                                   }
                                                   page.append(std::move(row));
                                                   return true;
                                               });
    // A failing statement counts as no rows.
    if (!read)
        page.clear();
    // Both are set before the insertion is announced, so a view that asks canFetchMore in answer
    // to it sees the new state. After a failure the emptied page is short, which ends the
    // statement and stops further tries.
    query.offset += PageSize;
    query.done = page.size() < PageSize;
    // beginInsertRows needs a last row not below the first, so an empty page must not get there.
    if (page.isEmpty())
        return false;
    const int first = static_cast<int>(m_rows.size());
    // The range is inclusive: 100 rows held and 50 new ones give 100 to 149.
    beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
    m_rows.append(std::move(page));
    endInsertRows();
    return true;
}

bool SearchResultModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && (!m_persons.done || !m_orgs.done);
}

// A call adds one full page, or a short last page of persons together with the first
// organisations. With 130 persons and 40 organisations, the first call adds 100 rows and the
// second 30 and 40. An empty or failed page sets done, so the loops end.
void SearchResultModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    // Persons first; the organisations once the persons are all read, in
    // the same page when the persons' last one is short.
    while (!m_persons.done)
        if (readPage(m_persons, true) && !m_persons.done)
            return;
    while (!m_orgs.done)
        if (readPage(m_orgs, false))
            return;
}

int SearchResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

// The four columns must agree with Row::columns and the titles in headerData.
int SearchResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    return m_rows.at(index.row()).columns[index.column()];
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const titles[] = {"Tipo", "Nombre", "Teléfonos", "E-Mail"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3)
        return QAbstractTableModel::headerData(section, orientation, role);
    // "Teléfonos" has a letter outside ASCII, so the titles are decoded as UTF-8.
    return QString::fromUtf8(titles[section]);
}

QString SearchResultModel::keyAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).key : QString();
}

dlgBuscar::dlgBuscar(QWidget* parent)
    : QDialog(parent), m_label(new QLabel(QStringLiteral("Buscar:"), this)), m_text(new QLineEdit(this)),
      m_find(new widgets::TouchButton(QStringLiteral("OK"), this)), m_list(new QTableView(this)),
      m_model(new SearchResultModel(this))
{
    setObjectName(QStringLiteral("dlgBuscar"));
    setWindowTitle(QStringLiteral("Buscar persona y organizaciones"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setMinimumHeight(48);
    m_find->setObjectName(QStringLiteral("Command1"));
    m_list->setObjectName(QStringLiteral("Lvw"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most can be selected, which is why SelectedKey may take the first.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(44);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 120);
    m_list->setColumnWidth(1, 220);
    m_list->setColumnWidth(2, 160);
    // Sends the table's key presses through eventFilter first, where Enter and Escape get their
    // own meaning.
    m_list->installEventFilter(this);
    auto* accept = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    accept->setObjectName(QStringLiteral("Command2"));
    auto* cancel = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("Command3"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_label);
    top->addWidget(m_text, 1);
    top->addWidget(m_find);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(accept);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    resize(720, 480);

    connect(m_find, &widgets::TouchButton::clicked, this, &dlgBuscar::search);
    connect(m_text, &QLineEdit::returnPressed, this, &dlgBuscar::search);
    // The signal carries an index that accept does not take; the click has already selected the
    // row.
    connect(m_list, &QTableView::doubleClicked, this, &dlgBuscar::accept);
    connect(accept, &widgets::TouchButton::clicked, this, &dlgBuscar::accept);
    connect(cancel, &widgets::TouchButton::clicked, this, &dlgBuscar::cancel);
}

void dlgBuscar::showEvent(QShowEvent* event)
{
    widgets::fitInWorkArea(this);
    QDialog::showEvent(event);
}

// Shows the message, then puts the focus in the text field so that the person can type again.
void dlgBuscar::say(const QString& text)
{
    ui::msgBox(this, text, ui::Icon::None, ui::Buttons::Ok, displayName());
    m_text->setFocus(Qt::OtherFocusReason);
}

void dlgBuscar::search()
{
    const QString text = m_text->text();
    // Trimming serves this test only. Blanks alone would otherwise match any name that has a blank
    // in it.
    if (text.trimmed().isEmpty()) {
        say(QStringLiteral("Escriba el texto a buscar"));
        return;
    }
    clientbase::Clientbase* root = ThisOBJ ? ThisOBJ->DataObjects() : nullptr;
    // Without a facade or root the model gets a null connection, reads no rows, and the search
    // ends in the message for no match.
    m_model->search(root ? root->ADOCnn() : nullptr, text, Persons, Orgs);
    if (m_model->rowCount() > 0) {
        // The first row found is the one Enter takes.
        m_list->selectRow(0);
        // With the focus in the table, the next Enter reaches eventFilter and accepts the selected
        // row.
        m_list->setFocus(Qt::OtherFocusReason);
        return;
    }
    say(QStringLiteral("No se encontró ninguna coincidencia"));
}

QString dlgBuscar::SelectedKey() const
{
    // search selects a row by itself, so a selection alone does not mean that the person chose it.
    if (!OkButton)
        return {};
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : m_model->keyAt(rows.first().row());
}

void dlgBuscar::accept()
{
    if (!m_list->selectionModel()->hasSelection()) {
        say(QStringLiteral("Seleccione un elemento de la lista"));
        return;
    }
    // Set before done, whose signals may lead a caller to read SelectedKey at once.
    OkButton = true;
    QDialog::done(QDialog::Accepted);
}

void dlgBuscar::cancel()
{
    // Clears what an earlier accept on the same dialog object may have left.
    OkButton = false;
    QDialog::done(QDialog::Rejected);
}

bool dlgBuscar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Enter is the one on the numeric keypad. Returning true keeps the key from the table
        // and the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
        // Escape in the table only goes back to the text; passed on, it would reach the dialog and
        // close it.
        if (key == Qt::Key_Escape) {
            m_text->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace clientdesk
