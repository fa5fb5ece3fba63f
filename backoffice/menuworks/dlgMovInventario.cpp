/*
 * Builds and runs a modal entry form for a stock document, whose grid cells are live widgets
 * (combos, line edits, a label) rather than table items. Choosing a product refills that row's
 * units, and the unit's factor then drives the displayed stock and, on a receipt, the proposed
 * cost. Changing the warehouse refreshes the stock of the rows. Nothing is kept beside the
 * widgets: saving reads the rows back from the grid, hands them to stock::record in one call, and
 * closes the dialog only if that succeeds. The product list is read once, in the constructor, and
 * shared by the rows added later.
 */
#include "backoffice/menuworks/dlgMovInventario.h"
#include "backoffice/MessageTitle.h"

#include "framework/db/Connection.h"
#include "framework/stockrules/LBInventario.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace menuworks {
namespace {

// The values are the grid's column indexes, so the order must match the header labels set in the
// constructor. ColumnCount stays last because it gives the table its width.
enum Column { ProductColumn, UnitColumn, StockColumn, QuantityColumn, CostColumn, ColumnCount };

widgets::TouchButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(150, widgets::kTouchSize);
    return b;
}

} // namespace

// The connection may be null: the combos then stay empty and save() returns without recording. The
// order matters at the end, since addRow() copies m_products into the new row's combo.
dlgMovInventario::dlgMovInventario(stock::Kind kind, db::Connection* cnn, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_cnn(cnn), m_warehouse(new QComboBox(this)), m_notes(new QLineEdit(this)),
      m_rows(new QTableWidget(0, ColumnCount, this))
{
    setObjectName(QStringLiteral("dlgMovInventario"));
    setWindowTitle(stock::title(kind));
    setModal(true);
    m_warehouse->setObjectName(QStringLiteral("cboAlmacen"));
    m_warehouse->setMinimumHeight(widgets::kTouchSize);
    m_notes->setObjectName(QStringLiteral("txtReferencia"));
    m_notes->setMinimumHeight(widgets::kTouchSize);
    m_notes->setMaxLength(200);
    if (m_cnn) {
        // The key travels as item data and the description as text. QComboBox selects the first
        // item added to an empty list, so the first warehouse by description starts out chosen.
        if (auto rs = m_cnn->OpenRecordset(QStringLiteral("SELECT Sys_PK, Descripcion FROM Almacen ORDER BY Descripcion")))
            for (; !rs->eof(); rs->MoveNext())
                m_warehouse->addItem(rs->field(1).asString(), rs->field(0).asLong());
        // Stocked raw materials and articles: recipes are made, not received.
        if (auto rs = m_cnn->OpenRecordset(QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Producto "
                                                          "WHERE IClase IN (1, 4) AND ITipo = 2 ORDER BY Descripcion")))
            for (; !rs->eof(); rs->MoveNext())
                m_products << qMakePair(rs->field(0).asLong(),
                                        rs->field(1).asString() + QStringLiteral(" - ") + rs->field(2).asString());
    }
    // Connected after the combo is filled, so loading the warehouses does not trigger it. Only the
    // stock depends on the warehouse; units and costs are left alone, which keeps a cost the user
    // typed.
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] {
        for (int row = 0; row < m_rows->rowCount(); ++row)
            showStockOf(row);
    });

    m_rows->setObjectName(QStringLiteral("grdRenglones"));
    m_rows->setHorizontalHeaderLabels({QStringLiteral("Producto"), QStringLiteral("Unidad"), QStringLiteral("Existencia"),
                                       kind == stock::Kind::Receipt ? QStringLiteral("Cantidad recibida")
                                                                    : QStringLiteral("Cantidad contada"),
                                       QStringLiteral("Costo unitario")});
    // Hiding the column keeps its cell widgets, so save() can read the cost box for any kind of
    // document.
    m_rows->setColumnHidden(CostColumn, kind != stock::Kind::Receipt);
    m_rows->verticalHeader()->setDefaultSectionSize(widgets::kTouchSize + 4);
    m_rows->horizontalHeader()->setSectionResizeMode(ProductColumn, QHeaderView::Stretch);
    m_rows->setColumnWidth(UnitColumn, 120);
    m_rows->setColumnWidth(StockColumn, 110);
    m_rows->setColumnWidth(QuantityColumn, 150);
    m_rows->setColumnWidth(CostColumn, 130);
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Almacén:"), m_warehouse);
    head->addRow(QStringLiteral("Referencia:"), m_notes);
    auto* add = button(this, "cmdAgregarRenglon", QStringLiteral("Agregar renglón"));
    auto* remove = button(this, "cmdQuitarRenglon", QStringLiteral("Quitar renglón"));
    auto* save = button(this, "cmdGuardar", QStringLiteral("&Guardar"));
    auto* cancel = button(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    connect(add, &QPushButton::clicked, this, &dlgMovInventario::addRow);
    connect(remove, &QPushButton::clicked, this, &dlgMovInventario::removeRow);
    connect(save, &QPushButton::clicked, this, &dlgMovInventario::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* strip = new QHBoxLayout;
    strip->addWidget(add);
    strip->addWidget(remove);
    strip->addStretch(1);
    strip->addWidget(save);
    strip->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addWidget(m_rows, 1);
    column->addLayout(strip);
    // Above the docked keyboard of a touch screen.
    resize(880, 380);
    // A new document opens with one blank row, which is also the row SetProduct() fills.
    addRow();
}

// Gives null when the cell is absent or holds another type of widget. Callers use the result
// unchecked, so pass an existing row and only ProductColumn or UnitColumn.
QComboBox* dlgMovInventario::comboAt(int row, int column) const
{
    return qobject_cast<QComboBox*>(m_rows->cellWidget(row, column));
}

// The counterpart of comboAt() for QuantityColumn and CostColumn; StockColumn holds a QLabel and
// would give null here.
QLineEdit* dlgMovInventario::boxAt(int row, int column) const
{
    return qobject_cast<QLineEdit*>(m_rows->cellWidget(row, column));
}

// The key of the chosen warehouse, or 0 when none is chosen, for instance when the list is empty.
qint64 dlgMovInventario::warehouse() const
{
    return m_warehouse->currentIndex() < 0 ? 0 : m_warehouse->currentData().toLongLong();
}

// Builds the five widgets, places them in the grid and only then connects the signals. The
// handlers look widgets up through the grid, so a signal arriving earlier would find an incomplete
// row.
void dlgMovInventario::addRow()
{
    const int row = m_rows->rowCount();
    m_rows->insertRow(row);
    auto* product = new QComboBox(m_rows);
    product->setObjectName(QStringLiteral("cboProducto%1").arg(row + 1));
    for (const auto& p : m_products)
        product->addItem(p.second, p.first);
    // Adding items selects the first one, so the selection is cleared again. Without this a new
    // row would already name a product, and save() would no longer skip it as blank.
    product->setCurrentIndex(-1);
    auto* unit = new QComboBox(m_rows);
    unit->setObjectName(QStringLiteral("cboUnidad%1").arg(row + 1));
    auto* stock = new QLabel(m_rows);
    stock->setObjectName(QStringLiteral("lblExistencia%1").arg(row + 1));
    stock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* quantity = new QLineEdit(m_rows);
    quantity->setObjectName(QStringLiteral("txtCantidad%1").arg(row + 1));
    quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    widgets::markNumberBox(quantity, false);
    auto* cost = new QLineEdit(m_rows);
    cost->setObjectName(QStringLiteral("txtCosto%1").arg(row + 1));
    cost->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    widgets::markNumberBox(cost, true);
    // Matches the hidden column: outside a receipt the cost cannot be typed, and unitChosen() does
    // not fill it either.
    cost->setEnabled(m_kind == stock::Kind::Receipt);
    m_rows->setCellWidget(row, ProductColumn, product);
    m_rows->setCellWidget(row, UnitColumn, unit);
    m_rows->setCellWidget(row, StockColumn, stock);
    m_rows->setCellWidget(row, QuantityColumn, quantity);
    m_rows->setCellWidget(row, CostColumn, cost);
    // The lambda keeps the widget and searches for its row at the time of the signal, because row
    // numbers shift. After row 0 is removed, the combo created in row 2 sits in row 1, and a
    // captured number would update the wrong row.
    connect(product, &QComboBox::currentIndexChanged, this, [this, product] {
        for (int r = 0; r < m_rows->rowCount(); ++r)
            if (m_rows->cellWidget(r, ProductColumn) == product)
                productChosen(r);
    });
    connect(unit, &QComboBox::currentIndexChanged, this, [this, unit] {
        for (int r = 0; r < m_rows->rowCount(); ++r)
            if (m_rows->cellWidget(r, UnitColumn) == unit)
                unitChosen(r);
    });
    // Makes the new row current, so "Quitar renglón" applies to it until another row is picked.
    m_rows->setCurrentCell(row, ProductColumn);
}

// Works on the grid's current row and does nothing when there is none. Any answer other than Yes
// leaves the row in place.
void dlgMovInventario::removeRow()
{
    const int row = m_rows->currentRow();
    if (row < 0)
        return;
    const QString product = comboAt(row, ProductColumn)->currentText();
    // The row is shown counting from 1. The product text is inserted last, so a percent sign
    // inside it is not taken for a placeholder.
    const QString question = product.isEmpty()
                                 ? QStringLiteral("¿Desea quitar el renglón %1?").arg(row + 1)
                                 : QStringLiteral("¿Desea quitar el renglón %1 (%2)?").arg(row + 1).arg(product);
    if (ui::msgBox(this, question, ui::Icon::Question,
                   ui::Buttons::YesNo, backoffice::kMessageTitle, 2) != ui::Answer::Yes)
        return;
    m_rows->removeRow(row);
}

// Rebuilds the unit list of the row and selects its first unit. With no product or no units the
// selection is -1, which later reads as factor 0 and blanks the stock.
void dlgMovInventario::productChosen(int row)
{
    QComboBox* units = comboAt(row, UnitColumn);
    // Clearing and refilling the combo would emit currentIndexChanged while the list is half
    // built. The signals are held back and unitChosen() is called once at the end.
    const QSignalBlocker quiet(units);
    units->clear();
    const qint64 product = comboAt(row, ProductColumn)->currentData().toLongLong();
    if (m_cnn && product > 0)
        for (const stock::Unit& u : stock::unitsOf(*m_cnn, product))
            units->addItem(u.name, u.factor);
    units->setCurrentIndex(units->count() > 0 ? 0 : -1);
    unitChosen(row);
}

// Refreshes what depends on the unit. On a receipt this also replaces a cost already typed in the
// row, because the old figure was for another unit or product.
void dlgMovInventario::unitChosen(int row)
{
    showStockOf(row);
    if (m_kind != stock::Kind::Receipt || !m_cnn)
        return;
    // The last cost of the product, in the unit chosen.
    const qint64 product = comboAt(row, ProductColumn)->currentData().toLongLong();
    const double factor = comboAt(row, UnitColumn)->currentData().toDouble();
    const auto cost = m_cnn->scalar(QStringLiteral("SELECT CostoUltimo FROM Producto WHERE Sys_PK = ?"), {product});
    // CostoUltimo is multiplied by the factor to price the chosen unit: a last cost of 2.50 and a
    // factor of 12 propose 30.
    if (cost && factor > 0)
        boxAt(row, CostColumn)->setText(
            Currency::fromDouble(Currency::fromVariant(*cost).toDouble() * factor).toString(2));
}

// Shows the stock in the chosen unit, so the held quantity is divided by the factor, the reverse
// of the cost: 30 held with a factor of 12 shows 2.5. Four decimals are kept, so 10 held shows
// 0.8333.
void dlgMovInventario::showStockOf(int row)
{
    auto* label = qobject_cast<QLabel*>(m_rows->cellWidget(row, StockColumn));
    const qint64 product = comboAt(row, ProductColumn)->currentData().toLongLong();
    const double factor = comboAt(row, UnitColumn)->currentData().toDouble();
    // The factor check also prevents a division by zero. The label is cleared so that the previous
    // product's stock does not remain on the row.
    if (!label || !m_cnn || product <= 0 || factor <= 0) {
        if (label)
            label->clear();
        return;
    }
    stockrules::LBInventario inventory;
    inventory.SetObjects(m_cnn);
    const std::optional<stockrules::Quantity> held = inventory.Existencia(product, warehouse());
    // An absent result leaves the label blank instead of showing 0, which would read as a known
    // empty stock.
    label->setText(held ? stockrules::Quantity::fromDouble(held->toDouble() / factor).round(4).toString() : QString());
}

// Selecting the entry emits the combo's signal, and that loads the units, stock and cost. A
// product that is not in the list gives index -1 and leaves the row without a product.
void dlgMovInventario::SetProduct(qint64 product)
{
    if (m_rows->rowCount() == 0)
        addRow();
    QComboBox* list = comboAt(0, ProductColumn);
    list->setCurrentIndex(list->findData(product));
}

// Checks the number boxes first, then gathers the rows, then records. Each early return leaves the
// dialog open with the entries as typed.
void dlgMovInventario::save()
{
    QString why;
    if (QLineEdit* box = widgets::unreadableNumberBox(this, &why)) {
        ui::msgBox(this, why, ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
        box->setFocus();
        return;
    }
    QList<stock::Line> lines;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        const QString quantity = boxAt(row, QuantityColumn)->text();
        const qint64 product = comboAt(row, ProductColumn)->currentData().toLongLong();
        if (product <= 0 && quantity.trimmed().isEmpty())
            continue; // a row left blank
        // A blank is not taken as zero: on a count, a typed 0 passes this check while an empty box
        // is asked for.
        if (quantity.trimmed().isEmpty()) {
            ui::msgBox(this, QStringLiteral("Indique la cantidad del renglón %1.").arg(row + 1), ui::Icon::Information,
                       ui::Buttons::Ok, backoffice::kMessageTitle);
            boxAt(row, QuantityColumn)->setFocus();
            return;
        }
        // Quantity and cost stay in the unit shown on the row, and the unit goes along by name; no
        // factor is applied here.
        stock::Line line;
        line.product = product;
        line.unit = comboAt(row, UnitColumn)->currentText();
        line.quantity = widgets::typedValue(quantity);
        line.unitCost = Currency::fromDouble(widgets::typedValue(boxAt(row, CostColumn)->text()));
        lines << line;
    }
    if (!m_cnn)
        return;
    const stock::Outcome done =
        stock::record(*m_cnn, m_kind, warehouse(), lines, m_notes->text(), QDateTime::currentDateTime());
    // The error text comes from stock::record. The dialog stays open so the rows can be corrected
    // and saved again.
    if (!done.ok) {
        ui::msgBox(this, done.error, ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    // Set before accept(), which ends the dialog, so a caller that sees it accepted can already
    // read movement().
    m_movement = done.movement;
    accept();
}

} // namespace menuworks
