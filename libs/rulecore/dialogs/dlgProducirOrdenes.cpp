/*
 * Shows the sales that have pending orders, lists the orders of the focused sale or of all sales,
 * and hands the marked ones to the rules object as one batch. The constructor wires the signals
 * and then loads the sales, and each sale loaded or focused leads on to its orders. Every change
 * of sale or of the all-sales box rebuilds the order grid, so marks live only in its check cells
 * and are lost on reload. A finished batch sets Procesado and closes the dialog, and the opener
 * installed at the end returns that flag to the caller.
 */
#include "libs/rulecore/dialogs/dlgProducirOrdenes.h"

#include "framework/db/Connection.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/DataGrid.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/PendingOrders.h"
#include "libs/rulecore/cActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rulecore {

namespace {

// The order must match the header labels and the column count of 5 given to m_gridOrden. The tests
// address these columns by plain number (0, 1 and 4), so a reorder has to change them too.
enum OrderColumn { ColProducir, ColFolio, ColCP, ColCC, ColVenta };

} // namespace

dlgProducirOrdenes::dlgProducirOrdenes(cActions* acciones, QWidget* parent) : QDialog(parent), Acciones(acciones)
{
    setObjectName(QStringLiteral("dlgProducirOrdenes"));
    setWindowTitle(QStringLiteral("Procesar ordenes de producción"));
    m_label1 = new QLabel(QStringLiteral("Ventas:"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_gridVenta = new widgets::DataGrid(this);
    m_gridVenta->setObjectName(QStringLiteral("GridVenta"));
    m_chkTodo = new QCheckBox(QStringLiteral("Mostrar ordenes de todas las ventas"), this);
    m_chkTodo->setObjectName(QStringLiteral("chkTodo"));
    m_label3 = new QLabel(QStringLiteral("Ordenes sin producir:"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_gridOrden = new QTableWidget(0, 5, this);
    m_gridOrden->setObjectName(QStringLiteral("GridOrden"));
    m_gridOrden->setHorizontalHeaderLabels({QStringLiteral("Producir"), QStringLiteral("Folio"),
                                            QStringLiteral("Centro de producción"), QStringLiteral("Centro de consumo"),
                                            QStringLiteral("Venta")});
    m_gridOrden->verticalHeader()->hide();
    m_gridOrden->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridOrden->setSelectionMode(QAbstractItemView::SingleSelection);
    m_chkSel = new QCheckBox(QStringLiteral("Seleccionar todas las ordenes"), this);
    m_chkSel->setObjectName(QStringLiteral("chkSel"));
    m_label2 = new QLabel(QStringLiteral("Selecciona una venta y marque las ordenes que desea producir."), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_btnPro = new widgets::TouchButton(QStringLiteral("&Producir"), this);
    m_btnPro->setObjectName(QStringLiteral("btnPro"));
    m_btnClose = new widgets::TouchButton(QStringLiteral("&Cerrar"), this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_label2, 1);
    buttons->addWidget(m_btnPro);
    buttons->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label1);
    layout->addWidget(m_gridVenta, 1);
    layout->addWidget(m_chkTodo);
    layout->addWidget(m_label3);
    layout->addWidget(m_gridOrden, 1);
    layout->addWidget(m_chkSel);
    layout->addLayout(buttons);
    resize(680, 520);

    connect(m_gridVenta, &widgets::DataGrid::currentRowChanged, this, [this] { loadFocusedSale(); });
    connect(m_chkTodo, &QCheckBox::clicked, this, [this] { chkTodoClick(); });
    connect(m_chkSel, &QCheckBox::clicked, this, [this] { chkSelClick(); });
    connect(m_btnPro, &QPushButton::clicked, this, [this] { btnProClick(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    // Loading comes last because it reads m_chkTodo and m_chkSel and fills both grids, so all of
    // them must exist. If it fails, the warning appears before the dialog itself is shown, and the
    // grids stay empty.
    CargarVentasPendientes();
}

void dlgProducirOrdenes::CargarVentasPendientes()
{
    db::Connection* cnn = Acciones ? Acciones->Dataobjects() : nullptr;
    const std::optional<db::Recordset> rs = cnn ? cargarVentasPendientes(*cnn) : std::nullopt;
    if (!rs) {
        ui::msgBox(this, QStringLiteral("Error al obtener ventas."), ui::Icon::Warning);
        return;
    }
    // Filling the grid and moving its current row would emit currentRowChanged and load the orders
    // midway. Signals stay blocked until the method returns, and the single explicit
    // loadFocusedSale() call below does that load once.
    const QSignalBlocker block(m_gridVenta);
    m_gridVenta->setRecordset(*rs);
    m_gridVenta->setColumnHidden(QStringLiteral("Sys_PK"));
    m_gridVenta->setColumnWidth(QStringLiteral("Fecha"), 100);
    m_gridVenta->setColumnWidth(QStringLiteral("Referencia"), 100);
    m_gridVenta->setColumnWidth(QStringLiteral("NombreCliente"), 415);
    if (m_gridVenta->rowCount() > 0)
        m_gridVenta->setCurrentRow(0);
    loadFocusedSale();
}

void dlgProducirOrdenes::loadFocusedSale()
{
    // With the box checked the grid already holds the orders of all sales, so a change of focused
    // sale must not narrow it.
    if (m_chkTodo->isChecked())
        return;
    // Without a current row the id is 0, which CargarOrdenesPendientes treats as no filter by
    // sale. An empty sales list therefore still shows pending orders that belong to no sale.
    const qint64 venta = m_gridVenta->currentRow() < 0 ? 0 : m_gridVenta->value(QStringLiteral("Sys_PK")).asLong(0);
    CargarOrdenesPendientes(venta);
}

void dlgProducirOrdenes::CargarOrdenesPendientes(qint64 venta)
{
    db::Connection* cnn = Acciones ? Acciones->Dataobjects() : nullptr;
    std::optional<db::Recordset> rs = cnn ? cargarOrdenesPendientes(*cnn, venta) : std::nullopt;
    if (!rs) {
        ui::msgBox(this, QStringLiteral("Error al cargar ordenes de producción.") + (cnn ? cnn->lastErrorText() : QString()),
                   ui::Icon::Warning);
        return;
    }
    // Rows are cleared only after the query has succeeded, so a failed load leaves the previous
    // orders and their marks in place.
    m_gridOrden->setRowCount(0);
    for (; !rs->eof(); rs->MoveNext()) {
        const int row = m_gridOrden->rowCount();
        m_gridOrden->insertRow(row);
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // New rows follow the select-all box, so with it checked the orders of the next sale
        // arrive already marked.
        check->setCheckState(m_chkSel->isChecked() ? Qt::Checked : Qt::Unchecked);
        m_gridOrden->setItem(row, ColProducir, check);
        const auto cell = [this, row](int column, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            // Leaving out Qt::ItemIsEditable keeps the text read-only. This matters most for the
            // folio, which btnProClick reads back as the order's key.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_gridOrden->setItem(row, column, item);
        };
        // The folio is the order's primary key as plain digits, so toLongLong() in btnProClick
        // restores the same number.
        cell(ColFolio, QString::number(rs->value(QStringLiteral("Sys_PK")).toLongLong()));
        cell(ColCP, rs->value(QStringLiteral("DescCP")).toString());
        cell(ColCC, rs->value(QStringLiteral("DescCC")).toString());
        cell(ColVenta, rs->value(QStringLiteral("RefVenta")).toString());
    }
    if (m_gridOrden->rowCount() > 0)
        m_gridOrden->setCurrentCell(0, ColProducir);
}

// Connected to clicked, so it runs on a user's click and not when code calls setChecked(). The
// sales grid is disabled and given the button colour while all sales are shown. Unchecking goes
// back to the sale that is still current in it.
void dlgProducirOrdenes::chkTodoClick()
{
    const bool all = m_chkTodo->isChecked();
    m_gridVenta->setEnabled(!all);
    QPalette palette = m_gridVenta->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(all ? QPalette::Button : QPalette::Base));
    m_gridVenta->setPalette(palette);
    if (all)
        CargarOrdenesPendientes(0);
    else
        loadFocusedSale();
}

void dlgProducirOrdenes::chkSelClick()
{
    const Qt::CheckState state = m_chkSel->isChecked() ? Qt::Checked : Qt::Unchecked;
    // Each row has a check item because CargarOrdenesPendientes creates one with every row, so
    // item() is not null here.
    for (int row = 0; row < m_gridOrden->rowCount(); ++row)
        m_gridOrden->item(row, ColProducir)->setCheckState(state);
}

void dlgProducirOrdenes::btnProClick()
{
    if (m_gridOrden->rowCount() == 0) {
        ui::msgBox(this, QStringLiteral("Marque las ordenes que desea producir."), ui::Icon::Information);
        return;
    }
    QList<qint64> marked;
    // Collects the keys from the cells, not from the recordset. With folios 1 and 2 listed and
    // only the first row checked, marked becomes {1}.
    for (int row = 0; row < m_gridOrden->rowCount(); ++row)
        if (m_gridOrden->item(row, ColProducir)->checkState() == Qt::Checked)
            marked << m_gridOrden->item(row, ColFolio)->text().toLongLong();
    // Acciones is a QPointer and turns null if the rules object is destroyed while the dialog is
    // open.
    if (!Acciones)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<int> produced = Acciones->ProducirOrdenes(marked, ModoProduccion);
    // Restored before either message below, so the user doesn't answer a box under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // An empty optional means the batch failed. The dialog stays open with its marks, so the user
    // can unmark the failing order and try again.
    if (!produced) {
        ui::msgBox(this, Acciones->LastErrDescrip, ui::Icon::Warning);
        return;
    }
    ui::msgBox(this, QStringLiteral("Total de ordenes producidas: %1").arg(*produced), ui::Icon::Information);
    Procesado = true;
    accept();
}

void dlgProducirOrdenes::btnCloseClick()
{
    // Closing by Escape or the window frame doesn't come through here, but Procesado starts as
    // false, so the caller gets the same answer.
    Procesado = false;
    reject();
}

void installPendingOrdersDialog()
{
    cActions::installPendingOrdersOpener([](cActions& acciones, int modo) {
        dlgProducirOrdenes dialog(&acciones);
        // Any mode other than 0 becomes 1. It is set after construction, which is early enough
        // because only btnProClick reads it.
        dialog.ModoProduccion = modo != 0 ? 1 : 0;
        ui::runDialog(dialog);
        return dialog.Procesado;
    });
}

} // namespace rulecore
