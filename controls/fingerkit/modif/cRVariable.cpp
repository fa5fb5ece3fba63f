/*
 * Lets the operator compose a recipe group by group and keeps the choices in m_groups, one
 * cColGrupo per row of the group bar and in the same order. A button's help context id is its row,
 * counted from 0, while groups and their entries are addressed from 1, so row + 1 names the group.
 * Choosing a group loads its products, touching a product adds an entry or raises its quantity,
 * and MostrarGrupo then rebuilds the list and the totals from m_groups. The additions of the order
 * line stay as they were until confirm, which checks every group before ArmarResultado hands the
 * entries over.
 */
#include "controls/fingerkit/modif/cRVariable.h"

#include "controls/fingerkit/comanda/ProductBars.h"
#include "controls/fingerkit/comanda/cColGrupo.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mdlCtr.h"
#include "controls/fingerkit/modif/CompositionList.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/salesrules/SalesRules.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/BgrColor.h"
#include "framework/widgets/TouchButton.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <utility>

namespace fingerkit::modif {

namespace {

// Columns of the group bar.
constexpr int kGrDescripcion = 0;
// These positions follow the column order of the SELECT in SetItem: Descripcion, IGrupo, Minimo,
// Maximo, PAdicional, Factor. Changing one without the other makes the dialog read a wrong column
// without any error.
constexpr int kGrGrupo = 1;
constexpr int kGrMinimo = 2;
constexpr int kGrMaximo = 3;
constexpr int kGrRegla = 4;
constexpr int kGrFactor = 5;

// Positions of a product row (qProdTlvn2).
constexpr int kPrKey = 0;
constexpr int kPrDescripcion = 1;
constexpr int kPrColor = 8;
constexpr int kPrFactor = 13;
// Four tax columns start here, positions 14 to 17; amountsOf reads them as one run.
constexpr int kPrFirstTax = 14;
constexpr int kPrVariables = 19;

const QString kSeleccione = QStringLiteral("Seleccione un elemento de la lista");

QString numberText(const QVariant& value)
{
    // Up to 15 significant digits without trailing zeros, so 2.0 reads "2" and 2.5 reads "2.5" in
    // labels and messages.
    return QString::number(value.toDouble(), 'g', 15);
}

// A group that has nothing to charge counts as zero in the sums.
Currency amountOr0(const std::optional<tImporteAB>& record)
{
    return record ? cItemAB::fImporte(*record) : Currency();
}

// A record holding only a quantity: a product the group does not charge.
tImporteAB quantityOnly(double cantidad)
{
    tImporteAB r;
    r.Cantidad = cantidad;
    return r;
}

} // namespace

cRVariable::cRVariable(QWidget* parent) : CompositionDialog("gbGrupos", parent)
{
    setObjectName(QStringLiteral("cRVariable"));
    setWindowTitle(QStringLiteral("Opciones"));
    connect(m_top, &eBtnsGrid::EachItem, this, &cRVariable::dressGroup);
    connect(m_top, &eBtnsGrid::OnClick, this, &cRVariable::chooseGroup);
    connect(m_productos, &eBtnsGrid::EachItem, this, &cRVariable::dressProduct);
    connect(m_productos, &eBtnsGrid::OnClick, this, &cRVariable::chooseProduct);
    m_limites = addLabel("lblLimites", QStringLiteral("Max=99, Min=99"), true);
    m_seleccionados = addLabel("lblSeleccionados", QStringLiteral("Seleccionados=99"), true);
    m_importeAdic = addLabel("lblImporteAdic", QStringLiteral("Importe adicional: $ 99,999.99"), false);
    m_total = addLabel("lblTotal", QStringLiteral("Total: $ 99,999.99"), false);
    setToolsEnabled(false);
}

cRVariable::~cRVariable() = default;

// Without a Comanda the dialog works with price level 1.
qint16 cRVariable::NPrecioEnUso() const
{
    return Comanda ? modif::NPrecioEnUso(Comanda->PrecioCliente(), Comanda->PrecioCConsumo()) : 1;
}

void cRVariable::SetItem(cItemAB* Item, db::Connection* Cnn, salesrules::SalesRules* ventas)
{
    Conexion = Cnn;
    Ventas = ventas;
    ItemLinea = Item;
    // The order by Sys_PK fixes the position of each group, and that position ties the bar to
    // m_groups. Without an Item the query asks for product 0.
    auto rows = AbrirRecordset(Cnn,
                               QStringLiteral("SELECT Descripcion, Grupo AS IGrupo, Minimo, Maximo, PAdicional, Factor "
                                              "FROM IVariable WHERE FK_Producto_IVariables = ? ORDER BY Sys_PK"),
                               {Item ? Item->PKProducto : 0});
    if (!rows)
        return;
    m_top->SetDataSource(*rows);
    // Loading a line drops the groups of the line before it, together with what was chosen in
    // them. The bar is filled first because the loop takes its row count, descriptions and rules
    // from it.
    m_groups.clear();
    for (int i = 0; i < m_top->Rows(); ++i) {
        auto grupo = std::make_unique<cColGrupo>();
        grupo->Descripcion = m_top->getItem(i, kGrDescripcion).toString();
        grupo->TipoImporteAdic = static_cast<qint16>(m_top->getItem(i, kGrRegla).toInt());
        m_groups.push_back(std::move(grupo));
    }
    if (m_top->Rows() > 0) {
        // The bar has its buttons once it is laid out: before the dialog is
        // first shown, the first group is chosen when it shows.
        const QString first = m_top->getItem(0, kGrGrupo).toString();
        m_firstGroup = m_top->ClickByTag(first) ? QString() : first;
    }
}

// Positions run from 1. Position 0 gives null, which is how QuitarElemento passes on that no group
// is checked.
cColGrupo* cRVariable::group(int position) const
{
    return position >= 1 && position <= static_cast<int>(m_groups.size())
               ? m_groups[static_cast<size_t>(position - 1)].get()
               : nullptr;
}

GridButton* cRVariable::checkedGroup() const
{
    return m_top->GetChecked();
}

// The mark after the name tells how the group charges: +$ for rule 1, >$ for rule 3, <$ for rule
// 4. With another rule, such as 0, the name stands alone.
void cRVariable::dressGroup(GridButton* button, int row)
{
    QString caption = m_top->getItem(row, kGrDescripcion).toString();
    switch (m_top->getItem(row, kGrRegla).toInt()) {
    case 1: caption += QStringLiteral(" +$"); break;
    case 3: caption += QStringLiteral(" >$"); break;
    case 4: caption += QStringLiteral(" <$"); break;
    default: break;
    }
    button->setCaption(caption);
    button->setTag(m_top->getItem(row, kGrGrupo));
    // The row is kept on the button; the other methods read it back to find the group's limits and
    // its place in m_groups.
    button->setHelpContextID(row);
}

void cRVariable::chooseGroup(GridButton* button)
{
    if (!button)
        return;
    const int row = button->HelpContextID();
    auto products = AbrirRecordset(Conexion,
                                   QStringLiteral("SELECT q.* FROM qProdTlvn2 q INNER JOIN GrupoProductos_Producto_ g "
                                                  "ON g.IProductos = q.Sys_PK WHERE g.IGrupos = ? ORDER BY q.Sys_PK"),
                                   {static_cast<qint32>(vb::Val(button->tagText()))});
    // Leaving before anything is changed keeps m_rule and the products on screen belonging to the
    // same group when the query fails.
    if (!products)
        return;
    // The rule has to be in place before the products are loaded, since dressProduct reads it to
    // decide whether a caption carries a price.
    m_rule = static_cast<qint16>(m_top->getItem(row, kGrRegla).toInt());
    m_productos->SetDataSource(*products);
    MostrarGrupo(row + 1);
    m_limites->setText(QStringLiteral("Min=") + numberText(m_top->getItem(row, kGrMinimo))
                       + QStringLiteral(", Max=") + numberText(m_top->getItem(row, kGrMaximo)));
    m_seleccionados->setText(QStringLiteral("Seleccionados=") + QString::number(SeleccionadosActual(), 'g', 15));
}

tImporteAB cRVariable::amountsOf(int row, double cantidad) const
{
    std::array<QVariant, 4> taxes;
    for (int k = 0; k < 4; ++k)
        taxes[static_cast<size_t>(k)] = m_productos->getItem(row, kPrFirstTax + k);
    // The price column is the level in use plus 2, so level 1 reads position 3 of the product row.
    const Currency price = Currency::fromVariant(m_productos->getItem(row, NPrecioEnUso() + 2));
    tImporteAB amounts = ImporteProducto(price, m_productos->getItem(row, kPrFactor), taxes,
                                         Comanda && Comanda->ImpuestoFrontera());
    // The quantity is put in last, on top of the amounts worked out from price, factor and taxes;
    // calls for 1 and for 3 of the same product differ in Cantidad alone.
    amounts.Cantidad = cantidad;
    return amounts;
}

void cRVariable::dressProduct(GridButton* button, int row)
{
    // The price factor is already in the unit amounts: it is applied once.
    std::optional<Currency> shown;
    // A group under rule 0 charges nothing, so its products show no price; under the other rules a
    // price of zero is left out as well.
    if (m_rule != 0) {
        const Currency price = cItemAB::fImporte(amountsOf(row, 1));
        if (price > Currency())
            shown = price;
    }
    button->setCaption(bars::productCaption(m_productos->getItem(row, kPrDescripcion).toString(), shown));
    const qint64 colour = m_productos->getItem(row, kPrColor).toLongLong();
    // Colours from 1 to 0xFFFFFF are used as they are. Zero, negative and larger values give
    // white, so a product without a colour does not turn black.
    button->setBackColor(widgets::colorFromBgr(colour > 0 && colour <= 0xFFFFFF ? static_cast<quint32>(colour)
                                                                                : 0xFFFFFFu));
    button->setTag(m_productos->getItem(row, kPrKey));
    button->setHelpContextID(row);
}

// Adds up quantities, not entries: one product taken twice and another taken once make 3. A
// position without a group gives 0.
double cRVariable::CantidadGrupo(int position) const
{
    double quantity = 0;
    if (const cColGrupo* grupo = group(position))
        for (const auto& chosen : *grupo->DetalleCol())
            quantity += chosen->ImporteBase().Cantidad;
    return quantity;
}

double cRVariable::SeleccionadosActual() const
{
    const GridButton* selected = checkedGroup();
    return selected ? CantidadGrupo(selected->HelpContextID() + 1) : 0;
}

// The comparison is strict because the caller is about to add one more: with a maximum of 3, a
// group holding 2 may grow and a group holding 3 may not.
bool cRVariable::PuedeAgregar() const
{
    const GridButton* selected = checkedGroup();
    return selected
           && CantidadGrupo(selected->HelpContextID() + 1)
                  < m_top->getItem(selected->HelpContextID(), kGrMaximo).toDouble();
}

void cRVariable::tooMany(const GridButton& groupButton)
{
    ui::msgBox(this,
               QStringLiteral("No se pueden agregar más elementos ") + groupButton.Caption() + QLatin1Char('\n')
                   + QStringLiteral("Si desea realizar un cambio elimine o disminuya la cantidad de alguno de los "
                                    "elementos y vuelva a intentarlo."));
}

void cRVariable::chooseProduct(GridButton* button)
{
    GridButton* selected = checkedGroup();
    if (!selected || !button)
        return;
    if (!PuedeAgregar()) {
        tooMany(*selected);
        return;
    }
    const int groupRow = selected->HelpContextID();
    cColGrupo* grupo = group(groupRow + 1);
    const int row = button->HelpContextID();
    if (!grupo || row < 0 || row >= m_productos->Rows())
        return;
    const qint32 key = static_cast<qint32>(vb::Val(button->tagText()));
    // Inside a nested dialog Anidado is set, so a product with variables is taken there as a plain
    // one and the nesting ends after one level.
    const bool nested = !Anidado && m_productos->getItem(row, kPrVariables).toInt() != 0;

    int position = 0;
    // A product has one entry per group, so touching it again raises the quantity, say from 2 to
    // 3, instead of adding a second row. The former amounts are kept to be put back when the
    // nested dialog is not accepted.
    if (const auto chosen = grupo->BuscarProducto(key)) {
        const tImporteAB previous = chosen->ImporteBase();
        chosen->setImporteBase(amountsOf(row, previous.Cantidad + 1));
        // IndexArray counts from 1 and the rows of the list from 0.
        position = chosen->IndexArray - 1;
        if (nested && !ComponerAnidado(*chosen)) {
            chosen->setImporteBase(previous);
            return;
        }
    } else {
        auto product = std::make_shared<cItemAB>();
        product->PKProducto = key;
        product->Descripcion = m_productos->getItem(row, kPrDescripcion).toString();
        // This factor is the group's own column; the product's price factor has already gone into
        // the amounts through amountsOf.
        product->Factor = m_top->getItem(groupRow, kGrFactor).toDouble();
        product->setImporteBase(amountsOf(row, 1));
        // The product joins the group only after its own composition was accepted, so giving up
        // there leaves the group as it was.
        if (nested && !ComponerAnidado(*product))
            return;
        grupo->DetalleCol()->Add(product);
        position = grupo->DetalleCol()->Count() - 1;
    }
    MostrarGrupo(groupRow + 1);
    selectRow(position);
}

// Runs a second dialog whose order line is the product itself, so what is accepted there ends up
// in the product's AdicionalesCol. The answer tells the caller whether to keep the product or undo
// its change.
bool cRVariable::ComponerAnidado(cItemAB& product)
{
    cRVariable nested(this);
    // Comanda goes in before SetItem, which may choose the first group at once and then needs the
    // price level and the border switch for the products.
    nested.Comanda = Comanda;
    nested.SetItem(&product, Conexion, Ventas);
    nested.Anidado = true;
    Ocupado = true;
    ui::runDialog(nested);
    Ocupado = false;
    restartCount();
    return nested.Aceptado;
}

// Rebuilds the list from the group, so it must follow each change of an entry. It selects the
// first product; callers that want another row select it afterwards.
void cRVariable::MostrarGrupo(int position)
{
    setToolsEnabled(false);
    clearList();
    if (const cColGrupo* grupo = group(position)) {
        for (const auto& chosen : *grupo->DetalleCol()) {
            const tImporteAB amounts = chosen->ImporteBase();
            addRow(TextoRenglon(amounts.Cantidad, chosen->Descripcion,
                                cColGrupo::ImporteRenglon(amounts).value_or(Currency())));
        }
        // Tested before the summary lines are added, so the count covers products alone and an
        // empty group leaves the tools disabled.
        if (m_lista->count() > 0) {
            selectRow(0);
            setToolsEnabled(true);
        }
        addSummary(amountOr0(grupo->ImporteAdic()));
    }
    Currency total;
    // The additional amount covers all groups, not just the one shown. A group whose amount would
    // overflow the sum is left out of it, and the total reached so far stands.
    for (const auto& grupo : m_groups)
        total = Currency::checkedAdd(total, amountOr0(grupo->ImporteAdic())).value_or(total);
    m_seleccionados->setText(QStringLiteral("Seleccionados=") + QString::number(SeleccionadosActual(), 'g', 15));
    m_importeAdic->setText(QStringLiteral("Importe adicional: ") + importeTexto(total));
    const Currency own = ItemLinea ? cItemAB::fImporte(ItemLinea->ImporteBase()) : Currency();
    m_total->setText(QStringLiteral("Total: ") + importeTexto(Currency::checkedAdd(own, total).value_or(own)));
}

void cRVariable::CambiarCantidad(int delta)
{
    const int index = selectedRow();
    if (index < 0) {
        ui::msgBox(this, kSeleccione);
        return;
    }
    GridButton* selected = checkedGroup();
    if (!selected)
        return;
    if (delta > 0 && !PuedeAgregar()) {
        tooMany(*selected);
        return;
    }
    const int position = selected->HelpContextID() + 1;
    const cColGrupo* grupo = group(position);
    const auto chosen = grupo ? grupo->DetalleCol()->Item(index + 1) : nullptr;
    if (!chosen)
        return;
    tImporteAB amounts = chosen->ImporteBase();
    // With delta -1 a quantity of 2 becomes 1 here; a quantity of 1 would become 0, so it goes on
    // to QuitarElemento, which asks before removing the entry.
    if (amounts.Cantidad + delta > 0) {
        amounts.Cantidad += delta;
        chosen->setImporteBase(amounts);
        MostrarGrupo(position);
        selectRow(index);
        return;
    }
    QuitarElemento();
}

void cRVariable::QuitarElemento()
{
    const int index = selectedRow();
    if (index < 0) {
        ui::msgBox(this, kSeleccione);
        return;
    }
    if (ui::msgBox(this, QStringLiteral("¿Seguro desea quitar este elemento de la lista?"), ui::Icon::None,
                   ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    GridButton* selected = checkedGroup();
    const int position = selected ? selected->HelpContextID() + 1 : 0;
    const cColGrupo* grupo = group(position);
    if (!grupo || !grupo->DetalleCol()->Item(index + 1))
        return;
    grupo->DetalleCol()->Remove(index + 1);
    MostrarGrupo(position);
    // The summary lines are never chosen: past the last product, the last
    // product is.
    const int products = grupo->DetalleCol()->Count();
    // MostrarGrupo has just selected the first row, so the place is restored here. After removing
    // the last of three products, index 2, two remain and min(2, 1) selects row 1.
    if (products > 0)
        selectRow(std::min(index, products - 1));
}

// Stops at the first group outside its limits, tells which limit applies and chooses that group,
// so that the operator sees what to change.
bool cRVariable::ValidarGrupos()
{
    for (int i = 0; i < m_top->Rows(); ++i) {
        const double quantity = CantidadGrupo(i + 1);
        const QVariant minimo = m_top->getItem(i, kGrMinimo);
        const QVariant maximo = m_top->getItem(i, kGrMaximo);
        if (quantity >= minimo.toDouble() && quantity <= maximo.toDouble())
            continue;
        QString text = QStringLiteral("La cantidad de elementos ") + m_top->getItem(i, kGrDescripcion).toString();
        // Equal limits are tested first, so 2 and 2 read "debe ser 2" and 0 and 0 read "debe ser
        // 0". Limits 0 and 3 then read "debe ser máximo 3", and 1 and 3 read "debe estar entre 1 y
        // 3".
        if (minimo.toDouble() == maximo.toDouble())
            text += QStringLiteral(" debe ser ") + numberText(maximo);
        else if (minimo.toDouble() == 0)
            text += QStringLiteral(" debe ser máximo ") + numberText(maximo);
        else
            text += QStringLiteral(" debe estar entre ") + numberText(minimo) + QStringLiteral(" y ")
                    + numberText(maximo);
        ui::msgBox(this, text);
        m_top->ClickByTag(m_top->getItem(i, kGrGrupo).toString());
        return false;
    }
    return true;
}

// Rewrites the amounts of the entries while handing them over, so what a rule drops cannot be
// worked out again from m_groups. It belongs after ValidarGrupos, just before the dialog closes.
// Entries the line already had in its collection stay there.
void cRVariable::ArmarResultado()
{
    if (!ItemLinea)
        return;
    auto held = ItemLinea->AdicionalesCol();
    if (!held) {
        held = std::make_shared<cItemABCol>();
        ItemLinea->setAdicionalesCol(held);
    }
    for (int i = 0; i < m_top->Rows(); ++i) {
        const cColGrupo* grupo = group(i + 1);
        if (!grupo)
            continue;
        const int rule = m_top->getItem(i, kGrRegla).toInt();
        // Under rules 3 and 4 only the product the group charges keeps its
        // amounts, for its whole quantity.
        std::shared_ptr<cItemAB> charged;
        // The charged product is picked before the loop, because the loop clears the very amounts
        // that ElMayor and ElMenor would have to compare.
        if (rule == 3)
            charged = grupo->ElMayor();
        else if (rule == 4)
            charged = grupo->ElMenor();
        for (const auto& chosen : *grupo->DetalleCol()) {
            const tImporteAB amounts = chosen->ImporteBase();
            // Rule 1 meets neither condition and keeps all amounts. Under rule 3, with products at
            // 10 and 15, the one at 15 is charged and the other keeps its quantity alone. The
            // product key is compared too, so of two products at 15 just one is charged.
            if (rule == 0)
                chosen->setImporteBase(quantityOnly(amounts.Cantidad));
            else if ((rule == 3 || rule == 4) && charged
                     && (cItemAB::fImporte(amounts) != cItemAB::fImporte(charged->ImporteBase())
                         || chosen->PKProducto != charged->PKProducto))
                chosen->setImporteBase(quantityOnly(amounts.Cantidad));
            chosen->EsAdicional = true;
            held->Add(chosen);
        }
    }
}

void cRVariable::showEvent(QShowEvent* event)
{
    CompositionDialog::showEvent(event);
    // The pending group is emptied before the click, so showing the dialog again does not jump
    // back to the first group.
    if (!m_firstGroup.isEmpty())
        m_top->ClickByTag(std::exchange(m_firstGroup, QString()));
}

// When a group is outside its limits the dialog stays open and nothing has been written to the
// line.
void cRVariable::confirm()
{
    if (!ValidarGrupos())
        return;
    ArmarResultado();
    finish(true);
}

} // namespace fingerkit::modif
