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

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace fingerkit::modif {

namespace {

constexpr int kTextRole = Qt::UserRole + 1;

// Columns of the group bar.
constexpr int kGrDescripcion = 0;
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
constexpr int kPrFirstTax = 14;
constexpr int kPrVariables = 19;

const QString kSeleccione = QStringLiteral("Seleccione un elemento de la lista");

widgets::TouchButton* namedButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new widgets::TouchButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QString numberText(const QVariant& value)
{
    return QString::number(value.toDouble(), 'g', 15);
}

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

cRVariable::cRVariable(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("cRVariable"));
    setWindowTitle(QStringLiteral("Opciones"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_grupos = new eBtnsGrid(this);
    m_grupos->setObjectName(QStringLiteral("gbGrupos"));
    m_grupos->setBackColor(widgets::colorFromBgr(0x0017A7FD));
    m_grupos->setWidthButtons(1500);
    m_grupos->setHeightButtons(700);
    m_grupos->setScrollStyle(eBtnsGrid::cHorizontal);
    m_grupos->setBehaviourStyle(eBtnsGrid::cOptions);
    m_grupos->setMinimumHeight(vb::TwipsToPixels(900));
    connect(m_grupos, &eBtnsGrid::EachItem, this, &cRVariable::dressGroup);
    connect(m_grupos, &eBtnsGrid::OnClick, this, &cRVariable::chooseGroup);
    layout->addWidget(m_grupos);

    auto* body = new QHBoxLayout;
    m_productos = new eBtnsGrid(this);
    m_productos->setObjectName(QStringLiteral("gbProductos"));
    m_productos->setBackColor(widgets::colorFromBgr(0x00C2F2FC));
    m_productos->setWidthButtons(1450);
    m_productos->setHeightButtons(900);
    m_productos->setScrollStyle(eBtnsGrid::cVertical);
    m_productos->setBehaviourStyle(eBtnsGrid::cNormal);
    connect(m_productos, &eBtnsGrid::EachItem, this, &cRVariable::dressProduct);
    connect(m_productos, &eBtnsGrid::OnClick, this, &cRVariable::chooseProduct);
    body->addWidget(m_productos, 3);

    auto* side = new QVBoxLayout;
    m_limites = new QLabel(QStringLiteral("Max=99, Min=99"), this);
    m_limites->setObjectName(QStringLiteral("lblLimites"));
    m_seleccionados = new QLabel(QStringLiteral("Seleccionados=99"), this);
    m_seleccionados->setObjectName(QStringLiteral("lblSeleccionados"));
    side->addWidget(m_limites);
    side->addWidget(m_seleccionados);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstOrden"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamilies({QStringLiteral("Courier New"), fixed.family()});
    m_lista->setFont(fixed);
    connect(m_lista, &QListWidget::currentRowChanged, this, &cRVariable::applyClickRule);
    side->addWidget(m_lista);
    m_importeAdic = new QLabel(QStringLiteral("Importe adicional: $ 99,999.99"), this);
    m_importeAdic->setObjectName(QStringLiteral("lblImporteAdic"));
    m_total = new QLabel(QStringLiteral("Total: $ 99,999.99"), this);
    m_total->setObjectName(QStringLiteral("lblTotal"));
    side->addWidget(m_importeAdic);
    side->addWidget(m_total);

    auto* tools = new QGridLayout;
    m_mas = namedButton("cmdMas", QStringLiteral("+"), this);
    m_menos = namedButton("cmdMenos", QStringLiteral("-"), this);
    m_quitar = namedButton("cmdQuitar", QStringLiteral("&Quitar"), this);
    auto* arriba = namedButton("cmdArriba", QStringLiteral("▲"), this);
    auto* abajo = namedButton("cmdAbajo", QStringLiteral("▼"), this);
    auto* aceptar = namedButton("cmdAceptar", QStringLiteral("&Aceptar"), this);
    auto* cancelar = namedButton("cmdCancelar", QStringLiteral("&Cancelar"), this);
    tools->addWidget(m_mas, 0, 0);
    tools->addWidget(m_menos, 0, 1);
    tools->addWidget(m_quitar, 0, 2);
    tools->addWidget(arriba, 1, 0);
    tools->addWidget(abajo, 1, 1);
    tools->addWidget(aceptar, 2, 0, 1, 2);
    tools->addWidget(cancelar, 2, 2);
    side->addLayout(tools);
    body->addLayout(side, 2);
    layout->addLayout(body, 1);

    connect(m_mas, &QAbstractButton::clicked, this, [this] { CambiarCantidad(1); });
    connect(m_menos, &QAbstractButton::clicked, this, [this] { CambiarCantidad(-1); });
    connect(m_quitar, &QAbstractButton::clicked, this, &cRVariable::QuitarElemento);
    for (auto [button, delta] : {std::pair{arriba, -1}, std::pair{abajo, 1}})
        connect(button, &QAbstractButton::clicked, this, [this, delta = delta] {
            const int row = m_lista->currentRow() + delta;
            if (row >= 0 && row < m_lista->count())
                selectRow(row);
            m_lista->setFocus();
        });
    connect(aceptar, &QAbstractButton::clicked, this, [this] {
        if (!ValidarGrupos())
            return;
        ArmarResultado();
        finish(true);
    });
    connect(cancelar, &QAbstractButton::clicked, this, [this] { finish(false); });

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &cRVariable::tick);
    for (auto* button : {m_mas, m_menos, m_quitar})
        button->setEnabled(false);
}

cRVariable::~cRVariable() = default;

qint16 cRVariable::NPrecioEnUso() const
{
    return Comanda ? modif::NPrecioEnUso(Comanda->PrecioCliente(), Comanda->PrecioCConsumo()) : 1;
}

void cRVariable::SetItem(cItemAB* Item, db::Connection* Cnn, salesrules::SalesRules* ventas)
{
    Conexion = Cnn;
    Ventas = ventas;
    ItemLinea = Item;
    auto rows = AbrirRecordset(Cnn,
                               QStringLiteral("SELECT Descripcion, Grupo AS IGrupo, Minimo, Maximo, PAdicional, Factor "
                                              "FROM IVariable WHERE FK_Producto_IVariables = ? ORDER BY Sys_PK"),
                               {Item ? Item->PKProducto : 0});
    if (!rows)
        return;
    m_grupos->SetDataSource(*rows);
    m_groups.clear();
    for (int i = 0; i < m_grupos->Rows(); ++i) {
        auto grupo = std::make_unique<cColGrupo>();
        grupo->Descripcion = m_grupos->getItem(i, kGrDescripcion).toString();
        grupo->TipoImporteAdic = static_cast<qint16>(m_grupos->getItem(i, kGrRegla).toInt());
        m_groups.push_back(std::move(grupo));
    }
    if (m_grupos->Rows() > 0) {
        // The bar has its buttons once it is laid out: before the dialog is
        // first shown, the first group is chosen when it shows.
        const QString first = m_grupos->getItem(0, kGrGrupo).toString();
        m_firstGroup = m_grupos->ClickByTag(first) ? QString() : first;
    }
}

cColGrupo* cRVariable::group(int position) const
{
    return position >= 1 && position <= static_cast<int>(m_groups.size())
               ? m_groups[static_cast<size_t>(position - 1)].get()
               : nullptr;
}

GridButton* cRVariable::checkedGroup() const
{
    return m_grupos->GetChecked();
}

void cRVariable::dressGroup(GridButton* button, int row)
{
    QString caption = m_grupos->getItem(row, kGrDescripcion).toString();
    switch (m_grupos->getItem(row, kGrRegla).toInt()) {
    case 1: caption += QStringLiteral(" +$"); break;
    case 3: caption += QStringLiteral(" >$"); break;
    case 4: caption += QStringLiteral(" <$"); break;
    default: break;
    }
    button->setCaption(caption);
    button->setTag(m_grupos->getItem(row, kGrGrupo));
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
    if (!products)
        return;
    m_rule = static_cast<qint16>(m_grupos->getItem(row, kGrRegla).toInt());
    m_productos->SetDataSource(*products);
    MostrarGrupo(row + 1);
    m_limites->setText(QStringLiteral("Min=") + numberText(m_grupos->getItem(row, kGrMinimo))
                       + QStringLiteral(", Max=") + numberText(m_grupos->getItem(row, kGrMaximo)));
    m_seleccionados->setText(QStringLiteral("Seleccionados=") + QString::number(SeleccionadosActual(), 'g', 15));
}

tImporteAB cRVariable::amountsOf(int row, double cantidad) const
{
    std::array<QVariant, 4> taxes;
    for (int k = 0; k < 4; ++k)
        taxes[static_cast<size_t>(k)] = m_productos->getItem(row, kPrFirstTax + k);
    const Currency price = Currency::fromVariant(m_productos->getItem(row, NPrecioEnUso() + 2));
    tImporteAB amounts = ImporteProducto(price, m_productos->getItem(row, kPrFactor), taxes,
                                         Comanda && Comanda->ImpuestoFrontera());
    amounts.Cantidad = cantidad;
    return amounts;
}

void cRVariable::dressProduct(GridButton* button, int row)
{
    // The price factor is already in the unit amounts: it is applied once.
    std::optional<Currency> shown;
    if (m_rule != 0) {
        const Currency price = cItemAB::fImporte(amountsOf(row, 1));
        if (price > Currency())
            shown = price;
    }
    button->setCaption(bars::productCaption(m_productos->getItem(row, kPrDescripcion).toString(), shown));
    const qint64 colour = m_productos->getItem(row, kPrColor).toLongLong();
    button->setBackColor(widgets::colorFromBgr(colour > 0 && colour <= 0xFFFFFF ? static_cast<quint32>(colour)
                                                                                : 0xFFFFFFu));
    button->setTag(m_productos->getItem(row, kPrKey));
    button->setHelpContextID(row);
}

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

bool cRVariable::PuedeAgregar() const
{
    const GridButton* selected = checkedGroup();
    return selected
           && CantidadGrupo(selected->HelpContextID() + 1)
                  < m_grupos->getItem(selected->HelpContextID(), kGrMaximo).toDouble();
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
    const bool nested = !Anidado && m_productos->getItem(row, kPrVariables).toInt() != 0;

    int position = 0;
    if (const auto chosen = grupo->BuscarProducto(key)) {
        const tImporteAB previous = chosen->ImporteBase();
        chosen->setImporteBase(amountsOf(row, previous.Cantidad + 1));
        position = chosen->IndexArray - 1;
        if (nested && !ComponerAnidado(*chosen)) {
            chosen->setImporteBase(previous);
            return;
        }
    } else {
        auto product = std::make_shared<cItemAB>();
        product->PKProducto = key;
        product->Descripcion = m_productos->getItem(row, kPrDescripcion).toString();
        product->Factor = m_grupos->getItem(groupRow, kGrFactor).toDouble();
        product->setImporteBase(amountsOf(row, 1));
        if (nested && !ComponerAnidado(*product))
            return;
        grupo->DetalleCol()->Add(product);
        position = grupo->DetalleCol()->Count() - 1;
    }
    MostrarGrupo(groupRow + 1);
    selectRow(position);
}

bool cRVariable::ComponerAnidado(cItemAB& product)
{
    cRVariable nested(this);
    nested.Comanda = Comanda;
    nested.SetItem(&product, Conexion, Ventas);
    nested.Anidado = true;
    Ocupado = true;
    ui::runDialog(nested);
    Ocupado = false;
    m_countdown.start();
    return nested.Aceptado;
}

void cRVariable::MostrarGrupo(int position)
{
    for (auto* button : {m_mas, m_menos, m_quitar})
        button->setEnabled(false);
    m_lista->clear();
    if (const cColGrupo* grupo = group(position)) {
        for (const auto& chosen : *grupo->DetalleCol()) {
            const tImporteAB amounts = chosen->ImporteBase();
            const QString text = TextoRenglon(amounts.Cantidad, chosen->Descripcion,
                                              cColGrupo::ImporteRenglon(amounts).value_or(Currency()));
            auto* item = new QListWidgetItem(text, m_lista);
            item->setData(kTextRole, text);
        }
        if (m_lista->count() > 0) {
            selectRow(0);
            for (auto* button : {m_mas, m_menos, m_quitar})
                button->setEnabled(true);
        }
        const Currency adicional = amountOr0(grupo->ImporteAdic());
        for (const QString& line : LineasResumen(adicional)) {
            auto* item = new QListWidgetItem(line.section(u'\t', 0, 0), m_lista);
            item->setData(kTextRole, line);
        }
    }
    Currency total;
    for (const auto& grupo : m_groups)
        total = Currency::checkedAdd(total, amountOr0(grupo->ImporteAdic())).value_or(total);
    m_seleccionados->setText(QStringLiteral("Seleccionados=") + QString::number(SeleccionadosActual(), 'g', 15));
    m_importeAdic->setText(QStringLiteral("Importe adicional: ") + bars::totalCaption(total));
    const Currency own = ItemLinea ? cItemAB::fImporte(ItemLinea->ImporteBase()) : Currency();
    m_total->setText(QStringLiteral("Total: ") + bars::totalCaption(Currency::checkedAdd(own, total).value_or(own)));
}

int cRVariable::selectedProduct() const
{
    const QListWidgetItem* item = m_lista->currentItem();
    return item && item->isSelected() ? m_lista->row(item) : -1;
}

void cRVariable::CambiarCantidad(int delta)
{
    const int index = selectedProduct();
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
    const int index = selectedProduct();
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
    if (products > 0)
        selectRow(std::min(index, products - 1));
}

void cRVariable::selectRow(int row)
{
    m_lista->setCurrentRow(row);
    applyClickRule();
}

void cRVariable::applyClickRule()
{
    const QListWidgetItem* item = m_lista->currentItem();
    const bool enabled = item && RenglonSeleccionable(item->data(kTextRole).toString());
    for (auto* button : {m_mas, m_menos, m_quitar})
        button->setEnabled(enabled);
}

bool cRVariable::ValidarGrupos()
{
    for (int i = 0; i < m_grupos->Rows(); ++i) {
        const double quantity = CantidadGrupo(i + 1);
        const QVariant minimo = m_grupos->getItem(i, kGrMinimo);
        const QVariant maximo = m_grupos->getItem(i, kGrMaximo);
        if (quantity >= minimo.toDouble() && quantity <= maximo.toDouble())
            continue;
        QString text = QStringLiteral("La cantidad de elementos ") + m_grupos->getItem(i, kGrDescripcion).toString();
        if (minimo.toDouble() == maximo.toDouble())
            text += QStringLiteral(" debe ser ") + numberText(maximo);
        else if (minimo.toDouble() == 0)
            text += QStringLiteral(" debe ser máximo ") + numberText(maximo);
        else
            text += QStringLiteral(" debe estar entre ") + numberText(minimo) + QStringLiteral(" y ")
                    + numberText(maximo);
        ui::msgBox(this, text);
        m_grupos->ClickByTag(m_grupos->getItem(i, kGrGrupo).toString());
        return false;
    }
    return true;
}

void cRVariable::ArmarResultado()
{
    if (!ItemLinea)
        return;
    auto held = ItemLinea->AdicionalesCol();
    if (!held) {
        held = std::make_shared<cItemABCol>();
        ItemLinea->setAdicionalesCol(held);
    }
    for (int i = 0; i < m_grupos->Rows(); ++i) {
        const cColGrupo* grupo = group(i + 1);
        if (!grupo)
            continue;
        const int rule = m_grupos->getItem(i, kGrRegla).toInt();
        // Under rules 3 and 4 only the product the group charges keeps its
        // amounts, for its whole quantity.
        std::shared_ptr<cItemAB> charged;
        if (rule == 3)
            charged = grupo->ElMayor();
        else if (rule == 4)
            charged = grupo->ElMenor();
        for (const auto& chosen : *grupo->DetalleCol()) {
            const tImporteAB amounts = chosen->ImporteBase();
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
    QDialog::showEvent(event);
    if (!m_firstGroup.isEmpty())
        m_grupos->ClickByTag(std::exchange(m_firstGroup, QString()));
    m_countdown.start();
    m_timer->start();
}

void cRVariable::tick()
{
    // While a nested composition is open this one waits.
    if (Ocupado)
        return;
    if (m_countdown.tick())
        finish(false);
}

void cRVariable::finish(bool accepted)
{
    Aceptado = accepted;
    m_timer->stop();
    if (accepted)
        accept();
    else
        reject();
}

} // namespace fingerkit::modif
