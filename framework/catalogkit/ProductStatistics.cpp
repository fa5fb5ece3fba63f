/*
 * Adds up one product's sales by month and shows them in a three-column grid. The connection and
 * the key must be set before Display, which runs load and then decides from the grid's row count
 * whether the no-sales label appears. load reads the matching sale lines, gathers them in a map
 * keyed by year and month, and fills the grid from the map's end backwards. Small helpers at the
 * top build the cells and trim the quantities.
 */
#include "framework/catalogkit/ProductStatistics.h"

#include "framework/widgets/WorkArea.h"

#include "framework/core/Currency.h"
#include "framework/db/Recordset.h"
#include "framework/widgets/TouchButton.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QTableWidget>
#include <QVBoxLayout>

namespace catalogkit {
namespace {

QTableWidgetItem* cell(const QString& text, Qt::Alignment align)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(align);
    return item;
}

// Fixed notation with four decimals guarantees a decimal point, so the trimming stops there at the
// latest and the zeros of a whole number stay: 100 goes from 100.0000 to "100." and then 100,
// while 2.5000 ends as 2.5.
QString quantityText(double value)
{
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

ProductStatistics::ProductStatistics(QWidget* parent)
    // A window of the editor that opens it, kept above it.
    : QWidget(parent, Qt::Dialog), m_product(new QLabel(this)), m_none(new QLabel(QStringLiteral("Este producto no tiene ventas registradas."), this)),
      m_grid(new QTableWidget(0, 3, this))
{
    setObjectName(QStringLiteral("frmEstadisticas"));
    setWindowTitle(QStringLiteral("Estadísticas"));
    // Closing deletes the object, so it must be created with new and its pointer not used after
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    m_product->setObjectName(QStringLiteral("lblProducto"));
    m_product->setWordWrap(true);
    QFont bold = m_product->font();
    bold.setBold(true);
    m_product->setFont(bold);
    m_none->setObjectName(QStringLiteral("lblSinVentas"));
    m_none->hide();
    m_grid->setObjectName(QStringLiteral("grdVentas"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Mes"), QStringLiteral("Cantidad"), QStringLiteral("Importe")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(widgets::kTouchSize);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->setColumnWidth(1, 120);
    m_grid->setColumnWidth(2, 140);
    auto* close = new widgets::TouchButton(QStringLiteral("&Cerrar"), this);
    close->setObjectName(QStringLiteral("cmdCerrar"));
    close->setMinimumSize(140, widgets::kTouchSize);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_product);
    column->addWidget(m_none);
    column->addWidget(m_grid, 1);
    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    strip->addWidget(close);
    column->addLayout(strip);
    resize(520, 420);
}

void ProductStatistics::Display()
{
    load();
    m_none->setVisible(m_grid->rowCount() == 0);
    // Beside the editor it was opened from, above the docked keyboard.
    widgets::showBeside(this, parentWidget() ? parentWidget()->window() : nullptr);
}

void ProductStatistics::load()
{
    // Emptied before the early returns, so a second Display can't keep the rows or name of an
    // earlier product.
    m_grid->setRowCount(0);
    m_product->clear();
    if (!m_cnn)
        return;
    if (const auto name = m_cnn->scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {m_key}))
        m_product->setText(name->toString());
    // Tickets (6) and invoices (4); 99 is a cancelled sale.
    auto rs = m_cnn->OpenRecordset(QStringLiteral("SELECT Venta.Fecha, DVenta.Cantidad, DVenta.Precio FROM DVenta "
                                                  "INNER JOIN Venta ON DVenta.FK_Venta_Detalle = Venta.Sys_PK "
                                                  "WHERE DVenta.IProducto = ? AND Venta.Documento IN (4, 6) "
                                                  "AND Venta.StatusAdministrativo <> 99"),
                                   {m_key});
    if (!rs)
        return;
    struct Month
    {
        double quantity = 0;
        Currency amount;
    };
    // The key is year times 100 plus month: March 2024 is 202403, so the map's ascending order is
    // the order of time, across years too.
    QMap<int, Month> months; // yyyymm
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        const QDate day = rs->field(0).asDateTime().date();
        if (!day.isValid())
            continue;
        // A month met for the first time starts at zero here; a month without sales gets no row.
        Month& m = months[day.year() * 100 + day.month()];
        const double quantity = rs->field(1).asDouble();
        m.quantity += quantity;
        m.amount = m.amount + rs->field(2).asCurrency() * quantity;
    }
    const QLocale spanish(QLocale::Spanish, QLocale::Mexico);
    // constEnd stands past the last month, so the step back comes before the first read; with no
    // months both ends are equal and the body is skipped.
    for (auto it = months.constEnd(); it != months.constBegin();) {
        --it;
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        const QDate first(it.key() / 100, it.key() % 100, 1);
        // Qt gives Spanish month names in lower case, hence the capital set below; the check for
        // an empty name guards month[0].
        QString month = spanish.standaloneMonthName(first.month());
        if (!month.isEmpty())
            month[0] = month[0].toUpper();
        m_grid->setItem(row, 0, cell(QStringLiteral("%1 %2").arg(month).arg(first.year()), Qt::AlignLeft | Qt::AlignVCenter));
        m_grid->setItem(row, 1, cell(quantityText(it->quantity), Qt::AlignRight | Qt::AlignVCenter));
        m_grid->setItem(row, 2, cell(QStringLiteral("$ ") + it->amount.toString(2), Qt::AlignRight | Qt::AlignVCenter));
    }
}

} // namespace catalogkit
