/*
 * Shows the lines of a ticket in a grid and lets the cashier type how much of each comes back.
 * SetObjects fills the labels and the grid, one row per line in the order of m_lines, and the rest
 * of the code relies on that: row n of the grid is entry n of m_lines. The typed quantities live
 * in the cells alone; Lines() reads them back on demand, and total(), the footer and the accept
 * check are built on it. Edits pass through cellChanged, which m_filling silences while the code
 * itself writes cells.
 */
#include "pos/shared/sale/screens/dlgDevolucion.h"

#include "pos/shared/forms/FormKit.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pos {

namespace {

// Writes two decimals with a point whatever the system's locale, so quantityOf can read the text
// back: 1.5 becomes "1.50".
QString quantityText(double value)
{
    return QString::number(value, 'f', 2);
}

// A missing cell counts as 0, while text that is no finite number gives NaN, so callers can tell
// "nothing there" from "unreadable". "1,5" reads as 1.5; "1,234.5" turns into "1.234.5" and gives
// NaN, as does an empty cell.
double quantityOf(const QTableWidgetItem* item)
{
    if (!item)
        return 0;
    QString text = item->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value) ? value : std::nan("");
}

} // namespace

dlgDevolucion::dlgDevolucion(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgDevolucion"));
    setWindowTitle(QStringLiteral("Devolución de mercancía"));
    auto* layout = new QVBoxLayout(this);
    auto* labels = new QGridLayout;
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_customer = label("lblCliente");
    m_centre = label("lblCConsumo");
    m_date = label("lblFecha");
    m_currency = label("lblDivisa");
    labels->addWidget(new QLabel(QStringLiteral("Cliente:"), this), 0, 0);
    labels->addWidget(m_customer, 0, 1);
    labels->addWidget(new QLabel(QStringLiteral("Centro de consumo:"), this), 1, 0);
    labels->addWidget(m_centre, 1, 1);
    labels->addWidget(new QLabel(QStringLiteral("Fecha:"), this), 0, 2);
    labels->addWidget(m_date, 0, 3);
    labels->addWidget(new QLabel(QStringLiteral("Divisa:"), this), 1, 2);
    labels->addWidget(m_currency, 1, 3);
    layout->addLayout(labels);
    m_grid = new QTableWidget(0, 7, this);
    m_grid->setObjectName(QStringLiteral("dxGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Referencia"), QStringLiteral("Producto"),
                                       QStringLiteral("Cantidad"), QStringLiteral("Devolver"),
                                       QStringLiteral("PKProducto"), QStringLiteral("PKDVenta")});
    // The two keys stay in the grid as hidden cells; the visible columns are the five before them.
    m_grid->setColumnHidden(PKProducto, true);
    m_grid->setColumnHidden(PKDVenta, true);
    // Every column in sight: the short ones as wide as what they show, each
    // on one line (a date or a reference broken at its edge reads as
    // another), the product in the rest, wrapped between its words.
    m_grid->horizontalHeader()->setSectionResizeMode(Producto, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("Producto")) + 24);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("x")) * 80);
    layout->addWidget(m_grid);
    m_footer = label("lblDevoluciones");
    m_footer->setAlignment(Qt::AlignRight);
    layout->addWidget(m_footer);
    auto* buttons = new QHBoxLayout;
    auto* accept = namedButton(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    auto* cancel = namedButton(this, "CmdCancel", QStringLiteral("&Cancelar"));
    auto* helpButton = namedButton(this, "cmdHelp", QStringLiteral("A&yuda"));
    buttons->addWidget(helpButton);
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(helpButton, &QPushButton::clicked, this, &dlgDevolucion::cmdHelp_Click);
    connect(accept, &QPushButton::clicked, this, &dlgDevolucion::cmdAceptar_Click);
    connect(cancel, &QPushButton::clicked, this, &dlgDevolucion::CmdCancel_Click);
    // Connected before any row exists, so filling the grid fires it too; SetObjects therefore has
    // to raise m_filling first.
    connect(m_grid, &QTableWidget::cellChanged, this, &dlgDevolucion::cellChanged);
    // A double click on any cell of a row offers the whole returnable quantity, not just one on
    // the Devolver column.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { rowPicked(row); });
    updateFooter();
}

// Can be called again: the rows, m_lines and m_sold are replaced. The labels change only when the
// ticket is found, so without a connection or a row they keep their text and the reference column
// stays empty.
void dlgDevolucion::SetObjects(db::Connection* connection, qint64 ticket,
                               const QList<TicketCancellation::ReturnLine>& lines)
{
    m_lines = lines;
    QString reference;
    if (connection) {
        // The LEFT JOINs keep the ticket's row when it has no customer, centre or currency; the
        // label concerned is then blank.
        std::optional<db::Recordset> row = connection->OpenRecordset(
            QStringLiteral("SELECT v.Referencia, v.Fecha, c.Nombre, cc.Descripcion AS Centro, d.Descripcion AS Divisa "
                           "FROM Venta v LEFT JOIN Cliente c ON c.Sys_PK = v.ICliente "
                           "LEFT JOIN CConsumo cc ON cc.Sys_PK = v.ICConsumo "
                           "LEFT JOIN Divisa d ON d.Sys_PK = v.IDivisa WHERE v.Sys_PK = ?"),
            {ticket});
        if (row && row->hasRow()) {
            reference = row->value(QStringLiteral("Referencia")).toString();
            m_customer->setText(row->value(QStringLiteral("Nombre")).toString());
            m_centre->setText(row->value(QStringLiteral("Centro")).toString());
            m_date->setText(row->value(QStringLiteral("Fecha")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
            m_currency->setText(row->value(QStringLiteral("Divisa")).toString());
        }
    }
    // Each setItem below emits cellChanged; without the flag the handler would check cells and
    // recount the footer on a half-filled grid.
    m_filling = true;
    m_grid->setRowCount(0);
    m_sold = 0;
    double returnable = 0;
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (const TicketCancellation::ReturnLine& l : lines) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        // The order of these texts has to follow the Column enum, since the array index is used as
        // the column number.
        const QString texts[] = {today, reference, l.descripcion, quantityText(l.devolvible), quantityText(0),
                                 QString::number(l.producto), QString::number(l.dventa)};
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Devolver is the one column the cashier can type in.
            if (c != Devolver)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(row, c, item);
        }
        // Two different sums: m_sold adds what was sold and is kept for the full-return question
        // in cmdAceptar_Click, while returnable adds what may still come back and serves only the
        // notice below.
        m_sold += l.vendida;
        returnable += l.devolvible;
    }
    m_filling = false;
    fitShortColumns();
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, Devolver);
    updateFooter();
    if (returnable <= 0)
        ui::msgBox(this, QStringLiteral("No existe mercancía por devolver."), ui::Icon::Information);
}

// Works on a copy of m_lines and replaces each quantity with the one in its row's Devolver cell.
// Unreadable text counts as 0, so a NaN never reaches the caller or the sum.
QList<TicketCancellation::ReturnLine> dlgDevolucion::Lines() const
{
    QList<TicketCancellation::ReturnLine> lines = m_lines;
    for (int row = 0; row < lines.size() && row < m_grid->rowCount(); ++row) {
        const double q = quantityOf(m_grid->item(row, Devolver));
        lines[row].quantity = std::isfinite(q) ? q : 0;
    }
    return lines;
}

double dlgDevolucion::total() const
{
    double sum = 0;
    for (const TicketCancellation::ReturnLine& l : Lines())
        sum += l.quantity;
    return sum;
}

// Sets each short column to its widest text, caption included, measured in the font that text is
// drawn in. It has to run after the rows are filled, as it measures the cells.
void dlgDevolucion::fitShortColumns()
{
    // The cell's margins on both sides and a little air, as every list of
    // the program leaves its texts.
    constexpr int kCellMargins = 16;
    const QFontMetrics cells(m_grid->font());
    const QFontMetrics captions(m_grid->horizontalHeader()->font());
    for (const Column c : {Fecha, Referencia, Cantidad, Devolver}) {
        int widest = captions.horizontalAdvance(m_grid->horizontalHeaderItem(c)->text());
        for (int row = 0; row < m_grid->rowCount(); ++row)
            if (const QTableWidgetItem* item = m_grid->item(row, c))
                widest = std::max(widest, cells.horizontalAdvance(item->text()));
        m_grid->setColumnWidth(c, widest + kCellMargins);
    }
}

void dlgDevolucion::updateFooter()
{
    m_footer->setText(QString::asprintf("Devoluciones:   %.2f", total()));
}

// Checks a quantity once its cell is committed. With 3 returnable, "3" and "2,5" stand, while "4",
// "-1" and "abc" bring the message and put the cell back to 0.00.
void dlgDevolucion::cellChanged(int row, int column)
{
    if (m_filling || column != Devolver || row >= m_lines.size())
        return;
    const double q = quantityOf(m_grid->item(row, Devolver));
    const double available = m_lines[row].devolvible;
    // The small margin keeps a quantity equal to the limit from being refused over a
    // floating-point rounding difference.
    if (!std::isfinite(q) || q > available + 1e-9 || q < 0) {
        ui::msgBox(this, QStringLiteral("Cantidad incorrecta"), ui::Icon::Information);
        // Setting the text emits cellChanged again; the flag stops that nested call, and the
        // footer is refreshed once below.
        m_filling = true;
        m_grid->item(row, Devolver)->setText(quantityText(0));
        m_filling = false;
    }
    updateFooter();
}

void dlgDevolucion::rowPicked(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    // This write is left unguarded on purpose of effect: it runs cellChanged, which refreshes the
    // footer.
    m_grid->item(row, Devolver)->setText(quantityText(m_lines[row].devolvible));
}

void dlgDevolucion::commitTyping()
{
    // The touch buttons take no focus, so a quantity still being typed in
    // its cell is taken (and checked) here, as leaving the cell would.
    if (QWidget* editor = m_grid->indexWidget(m_grid->currentIndex())) {
        // The commit comes before the close: it writes the editor's text into the cell and so runs
        // cellChanged, whereas closing alone would drop what was typed.
        emit m_grid->itemDelegate()->commitData(editor);
        emit m_grid->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// The typing must be committed before total() is read, or the quantity still in its editor would
// be left out of the sum. Each early return keeps the dialog open with the quantities as they are.
void dlgDevolucion::cmdAceptar_Click()
{
    commitTyping();
    const double sum = total();
    if (sum <= 0) {
        ui::msgBox(this, QStringLiteral("Especifique la cantidad de elementos a devolver."), ui::Icon::Warning);
        return;
    }
    // Asks only when the sum equals everything sold. For one line with 5 sold and 3 still
    // returnable, returning 3 is not the whole document (3 against 5) and goes through without the
    // question.
    if (std::fabs(sum - m_sold) < 1e-9
        && ui::msgBox(this,
                      QStringLiteral("Ha indicado la devolución total del documento\r\n¿Está seguro de continuar con "
                                     "el proceso?"),
                      ui::Icon::Question, ui::Buttons::YesNo)
            != ui::Answer::Yes)
        return;
    // Set before accept(), so code that runs on the dialog's accepted signal already sees it.
    Confirmed = true;
    accept();
}

void dlgDevolucion::cmdHelp_Click()
{
    if (help)
        help(this, 11000);
}

void dlgDevolucion::CmdCancel_Click()
{
    Confirmed = false;
    reject();
}

} // namespace pos
