/*
 * Searches tickets by date range and waiter and shows the lines of the current one. Buscar checks
 * the dates, SearchTickets refills the grid, and LoadTicketLines reads the grid's current Sys_PK
 * to fill the lower list; later row changes run only that last step. Buscando ties these together
 * by muting the row signal while the grid is being replaced. Each query builds a short-lived
 * TicketSearch on the connection that cFunciones holds at that moment.
 */
#include "libs/backtools/dlgBrwTicket.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/DataGrid.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/TouchButton.h"
#include "libs/backtools/KeypadDisplay.h"
#include "libs/backtools/TicketSearch.h"
#include "libs/backtools/cFunctions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace backtools {

namespace {

QString money(const db::Field& f)
{
    return f.asCurrency().toString(2);
}

} // namespace

dlgBrwTicket::dlgBrwTicket(cFunctions* functions, QWidget* parent)
    : QDialog(parent),
      cFunciones(functions),
      m_from(new widgets::DateField(QStringLiteral("Fecha inicial"), this)),
      m_to(new widgets::DateField(QStringLiteral("Fecha final"), this)),
      m_waiter(new QComboBox(this)),
      m_search(new widgets::TouchButton(QStringLiteral("&Buscar"), this)),
      m_grid(new widgets::DataGrid(this)),
      m_lines(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("dlgBrwTicket"));
    setWindowTitle(QStringLiteral("Buscar ticket"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    m_from->setObjectName(QStringLiteral("ctrFI"));
    m_to->setObjectName(QStringLiteral("ctrFF"));
    m_waiter->setObjectName(QStringLiteral("cmbMesero"));
    m_waiter->setMinimumHeight(widgets::kTouchSize);
    QFont comboFont = m_waiter->font();
    comboFont.setPointSize(13);
    m_waiter->setFont(comboFont);
    m_search->setObjectName(QStringLiteral("cmdBuscar"));
    m_search->setTextSize(13);
    m_search->setMinimumWidth(160);
    m_search->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // QDialog lets Enter press an autoDefault button; turning it off keeps Enter in another
    // control from starting a search.
    m_search->setAutoDefault(false);
    m_search->setBackColor(QColor(0x1F, 0x4E, 0x79));
    m_search->setForeColor(Qt::white);
    m_grid->setObjectName(QStringLiteral("dxGrid"));
    m_lines->setObjectName(QStringLiteral("lvw"));
    m_lines->setHeaderLabels({QStringLiteral("Cant"), QStringLiteral("Producto"), QStringLiteral("Total")});
    m_lines->setRootIsDecorated(false);
    m_lines->setUniformRowHeights(true);
    m_lines->setAlternatingRowColors(true);
    m_lines->setStyleSheet(QStringLiteral("QTreeView::item { min-height: 30px; }"));
    QFont linesFont = m_lines->font();
    linesFont.setPointSize(12);
    m_lines->setFont(linesFont);
    m_lines->setColumnWidth(0, 90);
    m_lines->setColumnWidth(1, 600);
    m_lines->headerItem()->setTextAlignment(0, Qt::AlignRight);
    m_lines->headerItem()->setTextAlignment(2, Qt::AlignRight);

    // Hidden from the user but still part of the row: LoadTicketLines reads the sale key from this
    // column.
    m_grid->setColumnHidden(QStringLiteral("Sys_PK"));
    const struct { const char* name; int width; } widths[] = {
        {"Referencia", 100}, {"Fecha", 100}, {"Cliente", 250}, {"Mesa", 50},
        {"Total", 100}, {"FormaPago", 100}, {"Mesero", 250}};
    for (const auto& w : widths)
        m_grid->setColumnWidth(QString::fromUtf8(w.name), w.width);
    // The grid and the line list share money(), so totals show two decimals in both places.
    m_grid->model()->setFormatter(QStringLiteral("Total"), money);
    m_grid->model()->setAlignment(QStringLiteral("Total"), Qt::AlignRight | Qt::AlignVCenter);
    m_grid->model()->setFormatter(QStringLiteral("Fecha"), [](const db::Field& f) {
        return f.asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    });

    connect(m_search, &QPushButton::clicked, this, &dlgBrwTicket::Buscar);
    // Before the first search Buscando is false, and it is false again during a refill, so a row
    // signal at those times runs no query.
    connect(m_grid, &widgets::DataGrid::currentRowChanged, this, [this] {
        if (Buscando)
            LoadTicketLines();
    });

    auto* dates = new QHBoxLayout;
    dates->addWidget(m_from);
    dates->addWidget(m_to);
    auto* waiter = new QHBoxLayout;
    waiter->addWidget(m_waiter, 1);
    waiter->addWidget(m_search);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(dates);
    layout->addLayout(waiter);
    layout->addWidget(m_grid, 3);
    layout->addWidget(m_lines, 2);
    setFixedSize(1000, 700);

    LoadWaiters();
}

void dlgBrwTicket::LoadWaiters()
{
    m_waiter->clear();
    // Without a cFunctions object the search is given a null connection, and the null pointer is
    // not dereferenced.
    const QList<TicketSearch::Waiter> list = TicketSearch(cFunciones ? cFunciones->ADOCnn() : nullptr).waiters();
    // The key travels as item data, and SearchTickets reads it back from the current entry instead
    // of parsing the visible text.
    for (const TicketSearch::Waiter& w : list)
        m_waiter->addItem(w.text, w.key);
    m_waiter->setCurrentIndex(0);
}

// Returns false only after telling the user, so the caller just stops.
bool dlgBrwTicket::ValidateDateRange()
{
    if (TicketSearch::validRange(m_from->Value(), m_to->Value()))
        return true;
    ui::msgBox(this, QStringLiteral("La fecha Inicial no puede ser mayor a la fecha final, verifique por favor "),
               ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Buscar Tickets"));
    return false;
}

void dlgBrwTicket::Buscar()
{
    if (ValidateDateRange())
        SearchTickets();
}

void dlgBrwTicket::SearchTickets()
{
    // With no entry selected currentData() is an invalid QVariant, and toLongLong() makes that 0.
    const qint64 waiter = m_waiter->currentData().toLongLong();
    std::optional<db::Recordset> rs =
        TicketSearch(cFunciones ? cFunciones->ADOCnn() : nullptr).tickets(m_from->Value(), m_to->Value(), waiter);
    if (!rs)
        return;  // the grid keeps what it showed
    Buscando = false;  // no line loads while the grid refills
    m_grid->setRecordset(*rs);
    m_lines->clear();
    Buscando = true;
    // The row signal was muted during the refill, so the lines of the row now current are loaded
    // by this direct call.
    LoadTicketLines();
}

void dlgBrwTicket::LoadTicketLines()
{
    // Cleared before the checks, so an empty grid, a missing row or a failed query leaves no lines
    // of another ticket on show.
    m_lines->clear();
    if (m_grid->rowCount() == 0 || m_grid->currentRow() < 0)
        return;
    const qint64 sale = m_grid->value(QStringLiteral("Sys_PK")).asLong();
    std::optional<db::Recordset> rs = TicketSearch(cFunciones ? cFunciones->ADOCnn() : nullptr).lines(sale);
    if (!rs)
        return;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        // Constructing the item with the tree as parent appends it and gives the tree ownership,
        // so clear() deletes it.
        auto* item = new QTreeWidgetItem(m_lines);
        item->setText(0, plainNumber(rs->field(QStringLiteral("Cantidad")).asDouble()));
        item->setText(1, rs->field(QStringLiteral("Descripcion")).asString());
        item->setText(2, money(rs->field(QStringLiteral("Total"))));
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The line's key is stored as text with a k in front: Sys_PK 57 becomes k57.
        item->setData(0, Qt::UserRole, QStringLiteral("k%1").arg(rs->field(QStringLiteral("Sys_PK")).asLong()));
    }
}

} // namespace backtools
