/*
 * Edits the extra products of one order line through copies. SetItem loads the product lines into
 * the top grid and copies the line's extras into m_working; a touched line fills the product grid,
 * and a touched product goes to addQuantity. Changes in quantity and removals alter m_working and
 * end in rebuild, which redraws the list and both amounts. Removals of extras the line already
 * holds are also noted in m_removed, because confirm is the step that replays the changes on the
 * line itself.
 */
#include "controls/fingerkit/modif/dlgIngrAdic.h"

#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mdlCtr.h"
#include "controls/fingerkit/modif/CompositionList.h"
#include "framework/core/Vb.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <utility>

namespace fingerkit::modif {

namespace {

// Positions of a product row: the factor and the first tax text.
constexpr int kFactor = 13;
// The four tax texts are read from consecutive columns, 14 to 17.
constexpr int kFirstTax = 14;

const QString kSeleccione = QStringLiteral("Seleccione un elemento de la lista.");

// Each button carries what its click handler needs later: the key from column 0 in the tag and its
// grid row in the help context id. The row lets addQuantity find the price and taxes of a touched
// product again.
void showCaptionAndKey(eBtnsGrid* grid)
{
    QObject::connect(grid, &eBtnsGrid::EachItem, grid, [grid](GridButton* button, int row) {
        button->setCaption(grid->getItem(row, 1).toString());
        button->setTag(grid->getItem(row, 0));
        button->setHelpContextID(row);
    });
}

// The first extra of the line with that product; variable-recipe choices of
// the same product are never matched. 0 when there is none.
int heldExtra(const cItemAB* line, qint32 key)
{
    const auto held = line ? line->AdicionalesCol() : nullptr;
    if (!held)
        return 0;
    // The collection counts from 1, which leaves 0 free to mean "not held".
    for (int i = 1; i <= held->Count(); ++i) {
        const auto element = held->Item(i);
        if (element && element->NoVariable && element->PKProducto == key)
            return i;
    }
    return 0;
}

} // namespace

dlgIngrAdic::dlgIngrAdic(QWidget* parent) : CompositionDialog("gbLineas", parent)
{
    setObjectName(QStringLiteral("dlgIngrAdic"));
    setWindowTitle(QStringLiteral("Ingrediente adicional"));
    showCaptionAndKey(m_top);
    connect(m_top, &eBtnsGrid::OnClick, this, &dlgIngrAdic::chooseLine);
    showCaptionAndKey(m_productos);
    connect(m_productos, &eBtnsGrid::OnClick, this, [this](GridButton* button) {
        addQuantity(button->Caption(), button->Tag().toInt(), 1, button->HelpContextID());
    });
    m_importeAdic = addLabel("lblImporteAdic", QString(), false);
    m_total = addLabel("lblTotal", QString(), false);
    // Has to come after both labels are created, since rebuild writes to them. No line is set yet,
    // so its own amount counts as zero.
    rebuild(false, -1);
}

// Level 1 serves when no order control is set. The namespace is spelled out in the call because
// this member hides the free function of the same name.
qint16 dlgIngrAdic::NPrecioEnUso() const
{
    return Comanda ? modif::NPrecioEnUso(Comanda->PrecioCliente(), Comanda->PrecioCConsumo()) : 1;
}

bool dlgIngrAdic::SetItem(cItemAB* line, db::Connection* connection)
{
    ItemLinea = line;
    m_connection = connection;
    m_lista->clear();
    m_removed.clear();

    auto lines = AbrirRecordset(connection, QStringLiteral("SELECT Sys_PK,Descripcion FROM qLineaRecetasAdicionales "
                                                           "ORDER BY Sys_PK"));
    // ItemLinea and m_removed have already been reset here, but m_working still holds the copies
    // from the previous call.
    if (!lines)
        return false;
    if (lines->eof()) {
        // Having no lines to offer is not a failure: the extras already held are still listed and
        // can be changed or removed.
        ui::msgBox(this, QStringLiteral("No existen recetas como ingrediente adicional."), ui::Icon::Information);
    } else {
        m_top->SetDataSource(*lines);
        // The grid has its buttons once it is laid out: before the dialog
        // is first shown, the first line is chosen when it shows.
        const QString first = m_top->getItem(0, 0).toString();
        m_firstLine = m_top->ClickByTag(first) ? QString() : first;
    }

    m_working.clear();
    if (const auto held = line ? line->AdicionalesCol() : nullptr) {
        for (const auto& element : *held) {
            if (!element || !element->NoVariable)
                continue;
            auto copy = std::make_shared<cItemAB>();
            copy->PKProducto = element->PKProducto;
            copy->Descripcion = element->Descripcion;
            copy->EsAdicional = element->EsAdicional;
            copy->NoVariable = element->NoVariable;
            copy->Factor = element->Factor;
            copy->setImporteBase(element->ImporteBase());
            m_working.push_back(std::move(copy));
        }
    }
    rebuild(false, -1);
    return true;
}

// Without a numeric tag ok stays false, so a button with no key is not taken for key 0. If the
// query fails, the products shown before stay in the grid.
void dlgIngrAdic::chooseLine(GridButton* button)
{
    bool ok = false;
    const qint32 key = button ? button->Tag().toInt(&ok) : -1;
    if (!ok || key < 0)
        return;
    auto products = AbrirRecordset(m_connection,
                                   QStringLiteral("SELECT * FROM qProdTlvn2 WHERE IClase=2 AND Adicional<>0 "
                                                  "AND ILinea=? ORDER BY Sys_PK"),
                                   {key});
    if (products)
        m_productos->SetDataSource(*products);
}

// Adds delta to the extra with that product, or creates it with quantity 1. The row is needed just
// for a new extra, whose price, factor and taxes are read from the product grid; stepQuantity can
// pass -1 because its product is already in m_working.
void dlgIngrAdic::addQuantity(const QString& descripcion, qint32 key, int delta, int row)
{
    const auto found = std::find_if(m_working.begin(), m_working.end(),
                                    [key](const Extra& e) { return e->PKProducto == key; });
    if (found == m_working.end()) {
        if (row < 0 || row >= m_productos->Rows()) {
            ui::msgBox(this, QStringLiteral("Error al agregar elemento"), ui::Icon::Warning);
            return;
        }
        auto extra = std::make_shared<cItemAB>();
        extra->PKProducto = key;
        extra->Descripcion = descripcion;
        extra->EsAdicional = true;
        extra->NoVariable = true;
        extra->Factor = 1;
        std::array<QVariant, 4> taxes;
        for (int k = 0; k < 4; ++k)
            taxes[static_cast<size_t>(k)] = m_productos->getItem(row, kFirstTax + k);
        // Price columns start at 3 for level 1, hence the + 2; level 3 reads column 5.
        const Currency price = Currency::fromVariant(m_productos->getItem(row, NPrecioEnUso() + 2));
        extra->setImporteBase(ImporteProducto(price, m_productos->getItem(row, kFactor), taxes,
                                              Comanda && Comanda->ImpuestoFrontera()));
        m_working.push_back(std::move(extra));
        rebuild(true, -1);
        return;
    }
    tImporteAB amounts = (*found)->ImporteBase();
    // The amounts are a local copy, so nothing changes until setImporteBase. From 1, a step of -1
    // gives 0 and goes to removeChosen, where answering No leaves the quantity at 1; from 1.5 the
    // same step leaves 0.5 in the list.
    const double quantity = amounts.Cantidad + delta;
    if (quantity <= 0) {
        removeChosen();
        return;
    }
    amounts.Cantidad = quantity;
    (*found)->setImporteBase(amounts);
    rebuild(false, static_cast<int>(found - m_working.begin()));
}

// List rows and m_working share their indexes because rebuild adds one row per extra, in order,
// before the summary. A row past the extras gives -1, and a selected row of -1 passes through as
// it is; the cast keeps that comparison signed.
int dlgIngrAdic::selectedExtra() const
{
    const int row = selectedRow();
    return row < static_cast<int>(m_working.size()) ? row : -1;
}

void dlgIngrAdic::stepQuantity(int delta)
{
    const int selected = selectedExtra();
    if (selected < 0) {
        ui::msgBox(this, kSeleccione, ui::Icon::Information);
        return;
    }
    const Extra& extra = m_working[static_cast<size_t>(selected)];
    addQuantity(extra->Descripcion, extra->PKProducto, delta, -1);
}

void dlgIngrAdic::removeChosen()
{
    const int selected = selectedExtra();
    if (selected < 0) {
        ui::msgBox(this, kSeleccione, ui::Icon::Information);
        return;
    }
    if (ui::msgBox(this, QStringLiteral("¿Seguro desea quitar este elemento de la lista?"), ui::Icon::Question,
                   ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    const qint32 key = m_working[static_cast<size_t>(selected)]->PKProducto;
    // Only a product the line itself holds needs removing on confirm; one added in this session
    // just leaves m_working. Removing, adding and removing again may note a key twice.
    if (heldExtra(ItemLinea, key) > 0)
        m_removed << key;
    m_working.erase(m_working.begin() + selected);
    rebuild(false, -1);
}

void dlgIngrAdic::rebuild(bool selectLast, int position)
{
    clearList();
    Currency adicional;
    for (const Extra& extra : m_working) {
        const Currency amount = cItemAB::fImporte(extra->ImporteBase());
        addRow(TextoRenglon(extra->ImporteBase().Cantidad, extra->Descripcion, amount));
        adicional = Currency::checkedAdd(adicional, amount).value_or(adicional);
    }
    // Counted before the summary rows go in, so that the selection falls on an extra. A position
    // of -1 is clamped to 0 and selects the first one.
    const int count = m_lista->count();
    if (count > 0)
        selectRow(selectLast ? count - 1 : std::clamp(position, 0, count - 1));
    addSummary(adicional);
    m_importeAdic->setText(QStringLiteral("Importe adicional: ") + importeTexto(adicional));
    const Currency own = ItemLinea ? cItemAB::fImporte(ItemLinea->ImporteBase()) : Currency();
    m_total->setText(QStringLiteral("Total: ") + importeTexto(Currency::checkedAdd(own, adicional).value_or(own)));
    setToolsEnabled(count > 0);
}

void dlgIngrAdic::confirm()
{
    if (ItemLinea) {
        auto held = ItemLinea->AdicionalesCol();
        if (!held) {
            held = std::make_shared<cItemABCol>();
            ItemLinea->setAdicionalesCol(held);
        }
        // Removals go first: an extra removed and then added again is dropped here and appended
        // below as a new element. The index is looked up again for every key because Remove shifts
        // the later ones, and a key no longer found is skipped.
        for (const qint32 key : std::as_const(m_removed))
            if (const int index = key >= 1 ? heldExtra(ItemLinea, key) : 0)
                held->Remove(index);
        for (const Extra& extra : m_working) {
            if (const int index = heldExtra(ItemLinea, extra->PKProducto)) {
                // The held element is updated in place, so its fields other than these three keep
                // their values.
                const auto element = held->Item(index);
                element->Descripcion = extra->Descripcion;
                element->Factor = extra->Factor;
                element->setImporteBase(extra->ImporteBase());
            } else {
                held->Add(extra);
            }
        }
    }
    finish(true);
}

// Clicks the line that SetItem could not click before the buttons existed. The exchange empties
// m_firstLine, so showing the dialog again does not repeat the click.
void dlgIngrAdic::showEvent(QShowEvent* event)
{
    CompositionDialog::showEvent(event);
    if (!m_firstLine.isEmpty())
        m_top->ClickByTag(std::exchange(m_firstLine, QString()));
}

} // namespace fingerkit::modif
