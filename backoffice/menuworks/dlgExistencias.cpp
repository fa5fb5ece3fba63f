/*
 * Shows the stock of one product, a row per warehouse record, in a read-only grid. SetObject takes
 * the caption, product key and connection and fills the grid through loadRows. SetRecorder
 * supplies a callback that makes the two document buttons visible; when the callback reports true,
 * the rows are read again with the key and connection kept from SetObject.
 */
#include "backoffice/menuworks/dlgExistencias.h"

#include "framework/db/Recordset.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>

namespace menuworks {
namespace {

// A quantity as stock is counted: as many decimals as it holds, up to four.
QString quantityText(double value)
{
    // Formats with four decimals and then trims: 2.5 goes from "2.5000" to "2.5", and 3 from
    // "3.0000" through "3." to "3", with the locale's own decimal point. Further decimals are
    // rounded away, so 0.00001 shows as "0".
    QString text = QLocale().toString(value, 'f', 4);
    const QChar point = QLocale().decimalPoint().front();
    // Zeros are cut only when there is a decimal point; otherwise a text such as "100" would
    // shrink to "1".
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}

// The flags leave out Qt::ItemIsEditable, so the cell can be selected but not typed in. The grid
// takes ownership of the item in setItem.
QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align);
    return item;
}

} // namespace

dlgExistencias::dlgExistencias(QWidget* parent)
    : QDialog(parent), m_label(new QLabel(this)), m_grid(new QTableWidget(0, 4, this))
{
    setObjectName(QStringLiteral("dlgExistencias"));
    setWindowTitle(QStringLiteral("Existencias"));
    setModal(true);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_grid->setObjectName(QStringLiteral("dxGrid"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Almacén"), QStringLiteral("Unidad"), QStringLiteral("Existencia"), QStringLiteral("Clave")});
    m_grid->setColumnHidden(3, true); // the warehouse's key, not filled
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(widgets::kTouchSize);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->setColumnWidth(1, 120);
    m_grid->setColumnWidth(2, 140);
    // Matches the right alignment loadRows gives the quantities below it.
    m_grid->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* close = new widgets::TouchButton(QStringLiteral("&Cerrar"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setMinimumSize(140, widgets::kTouchSize);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_label);
    column->addWidget(m_grid, 1);
    auto* strip = new QHBoxLayout;
    m_documents = new QWidget(this);
    auto* documents = new QHBoxLayout(m_documents);
    documents->setContentsMargins(0, 0, 0, 0);
    // The number in each entry is what the recorder receives to tell which button was pressed.
    for (const auto& [name, caption, kind] : {std::tuple{"cmdEntrada", "Registrar entrada", 1},
                                              std::tuple{"cmdInventario", "Inventario físico", 2}}) {
        auto* b = new widgets::TouchButton(QString::fromUtf8(caption), m_documents);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(170, widgets::kTouchSize);
        documents->addWidget(b);
        // kind is copied into the lambda because the loop variable is gone by the time of the
        // click. The recorder is looked up at that moment, so one set after construction is used,
        // and a false result leaves the grid as it was.
        connect(b, &QPushButton::clicked, this, [this, kind = kind] {
            if (m_recorder && m_recorder(kind))
                loadRows();
        });
    }
    // Hidden until SetRecorder supplies a callback, as the buttons can do nothing without one.
    m_documents->hide();
    strip->addWidget(m_documents);
    strip->addStretch(1);
    strip->addWidget(close);
    column->addLayout(strip);
    resize(640, 420);
}

// An empty recorder is accepted and hides the document buttons again.
void dlgExistencias::SetRecorder(Recorder recorder)
{
    m_recorder = std::move(recorder);
    m_documents->setVisible(bool(m_recorder));
}

void dlgExistencias::SetObject(const QString& sCad, qint64 PK, db::Connection* Cnn)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Kept, with the key, because a reload after recording a document runs the same query later.
    m_cnn = Cnn;
    m_key = PK;
    m_label->setText(sCad);
    loadRows();
    // Override cursors stack, so each set needs its restore. The early exits in loadRows return to
    // this method and still reach it.
    QApplication::restoreOverrideCursor();
}

void dlgExistencias::loadRows()
{
    // Cleared before the checks, so without a connection or a recordset the grid ends up empty
    // instead of showing the previous product's rows.
    m_grid->setRowCount(0);
    if (!m_cnn)
        return;
    // The product key is bound as a parameter. PKAlmacen as second sort key gives warehouses with
    // the same name a steady order.
    auto rs = m_cnn->OpenRecordset(
        QStringLiteral("SELECT * FROM qryExistenciasByAlmacen WHERE PKProducto = ? ORDER BY Almacen, PKAlmacen"),
        {m_key});
    if (!rs)
        return;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        // The row count before inserting is the index of the new last row, so the query's order is
        // kept.
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setItem(row, 0, cell(rs->field(QStringLiteral("Almacen")).asString()));
        m_grid->setItem(row, 1, cell(rs->field(QStringLiteral("Unidad")).asString()));
        m_grid->setItem(row, 2, cell(quantityText(rs->field(QStringLiteral("Existencia")).asDouble()),
                                     Qt::AlignRight | Qt::AlignVCenter));
    }
}

} // namespace menuworks
