#include "controls/fingerkit/modif/dlgIngrAdic.h"

#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mdlCtr.h"
#include "controls/fingerkit/modif/CompositionList.h"
#include "framework/core/Vb.h"
#include "framework/ui/MessageService.h"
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

constexpr int kKeyRole = Qt::UserRole;
constexpr int kTextRole = Qt::UserRole + 1;
// Positions of a product row: the factor and the first tax text.
constexpr int kFactor = 13;
constexpr int kFirstTax = 14;

const QString kSeleccione = QStringLiteral("Seleccione un elemento de la lista.");

QString moneyText(Currency value)
{
    return vb::Format(QVariant::fromValue(value), QStringLiteral("$ #,#.00"));
}

widgets::TouchButton* namedButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new widgets::TouchButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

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
    for (int i = 1; i <= held->Count(); ++i) {
        const auto element = held->Item(i);
        if (element && element->NoVariable && element->PKProducto == key)
            return i;
    }
    return 0;
}

} // namespace

dlgIngrAdic::dlgIngrAdic(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgIngrAdic"));
    setWindowTitle(QStringLiteral("Ingrediente adicional"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_lineas = new eBtnsGrid(this);
    m_lineas->setObjectName(QStringLiteral("gbLineas"));
    m_lineas->setBackColor(QColor(253, 167, 23));
    m_lineas->setHeightButtons(700);
    m_lineas->setWidthButtons(1500);
    m_lineas->setScrollStyle(eBtnsGrid::cHorizontal);
    m_lineas->setBehaviourStyle(eBtnsGrid::cOptions);
    m_lineas->setMinimumHeight(vb::TwipsToPixels(900));
    showCaptionAndKey(m_lineas);
    connect(m_lineas, &eBtnsGrid::OnClick, this, &dlgIngrAdic::chooseLine);
    layout->addWidget(m_lineas);

    auto* body = new QHBoxLayout;
    m_productos = new eBtnsGrid(this);
    m_productos->setObjectName(QStringLiteral("gbProductos"));
    m_productos->setBackColor(QColor(252, 242, 194));
    m_productos->setHeightButtons(900);
    m_productos->setWidthButtons(1450);
    m_productos->setScrollStyle(eBtnsGrid::cVertical);
    showCaptionAndKey(m_productos);
    connect(m_productos, &eBtnsGrid::OnClick, this, [this](GridButton* button) {
        addQuantity(button->Caption(), button->Tag().toInt(), 1, button->HelpContextID());
    });
    body->addWidget(m_productos, 3);

    auto* side = new QVBoxLayout;
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstOrden"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamilies({QStringLiteral("Courier New"), fixed.family()});
    m_lista->setFont(fixed);
    connect(m_lista, &QListWidget::currentRowChanged, this, &dlgIngrAdic::applyClickRule);
    side->addWidget(m_lista);
    m_importeAdic = new QLabel(this);
    m_importeAdic->setObjectName(QStringLiteral("lblImporteAdic"));
    m_total = new QLabel(this);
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

    connect(m_mas, &QAbstractButton::clicked, this, [this] { step(1); });
    connect(m_menos, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_quitar, &QAbstractButton::clicked, this, &dlgIngrAdic::remove);
    for (auto [button, delta] : {std::pair{arriba, -1}, std::pair{abajo, 1}})
        connect(button, &QAbstractButton::clicked, this, [this, delta = delta] {
            const int row = m_lista->currentRow() + delta;
            if (row >= 0 && row < m_lista->count())
                selectRow(row);
            m_lista->setFocus();
        });
    connect(aceptar, &QAbstractButton::clicked, this, &dlgIngrAdic::accept_);
    connect(cancelar, &QAbstractButton::clicked, this, [this] { finish(false); });

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &dlgIngrAdic::tick);
    rebuild(false, -1);
}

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
    if (!lines)
        return false;
    if (lines->eof()) {
        ui::msgBox(this, QStringLiteral("No existen recetas como ingrediente adicional."), ui::Icon::Information);
    } else {
        m_lineas->SetDataSource(*lines);
        // The grid has its buttons once it is laid out: before the dialog
        // is first shown, the first line is chosen when it shows.
        const QString first = m_lineas->getItem(0, 0).toString();
        m_firstLine = m_lineas->ClickByTag(first) ? QString() : first;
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
        const Currency price = Currency::fromVariant(m_productos->getItem(row, NPrecioEnUso() + 2));
        extra->setImporteBase(ImporteProducto(price, m_productos->getItem(row, kFactor), taxes,
                                              Comanda && Comanda->ImpuestoFrontera()));
        m_working.push_back(std::move(extra));
        rebuild(true, -1);
        return;
    }
    tImporteAB amounts = (*found)->ImporteBase();
    const double quantity = amounts.Cantidad + delta;
    if (quantity <= 0) {
        remove();
        return;
    }
    amounts.Cantidad = quantity;
    (*found)->setImporteBase(amounts);
    rebuild(false, static_cast<int>(found - m_working.begin()));
}

int dlgIngrAdic::selectedExtra() const
{
    const QListWidgetItem* item = m_lista->currentItem();
    if (!item || !item->isSelected())
        return -1;
    const int row = m_lista->row(item);
    return row < static_cast<int>(m_working.size()) ? row : -1;
}

void dlgIngrAdic::step(int delta)
{
    const int selected = selectedExtra();
    if (selected < 0) {
        ui::msgBox(this, kSeleccione, ui::Icon::Information);
        return;
    }
    const Extra& extra = m_working[static_cast<size_t>(selected)];
    addQuantity(extra->Descripcion, extra->PKProducto, delta, -1);
}

void dlgIngrAdic::remove()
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
    if (heldExtra(ItemLinea, key) > 0)
        m_removed << key;
    m_working.erase(m_working.begin() + selected);
    rebuild(false, -1);
}

void dlgIngrAdic::rebuild(bool selectLast, int position)
{
    m_lista->clear();
    Currency adicional;
    for (const Extra& extra : m_working) {
        const Currency amount = cItemAB::fImporte(extra->ImporteBase());
        const QString text = TextoRenglon(extra->ImporteBase().Cantidad, extra->Descripcion, amount);
        auto* item = new QListWidgetItem(text, m_lista);
        item->setData(kKeyRole, extra->PKProducto);
        item->setData(kTextRole, text);
        adicional = Currency::checkedAdd(adicional, amount).value_or(adicional);
    }
    const int count = m_lista->count();
    if (count > 0)
        selectRow(selectLast ? count - 1 : std::clamp(position, 0, count - 1));

    if (adicional > Currency()) {
        for (const QString& line : LineasResumen(adicional)) {
            auto* item = new QListWidgetItem(line.section(u'\t', 0, 0), m_lista);
            item->setData(kTextRole, line);
        }
    }
    m_importeAdic->setText(QStringLiteral("Importe adicional: ") + moneyText(adicional));
    const Currency own = ItemLinea ? cItemAB::fImporte(ItemLinea->ImporteBase()) : Currency();
    m_total->setText(QStringLiteral("Total: ") + moneyText(Currency::checkedAdd(own, adicional).value_or(own)));
    for (auto* button : {m_mas, m_menos, m_quitar})
        button->setEnabled(count > 0);
}

void dlgIngrAdic::selectRow(int row)
{
    m_lista->setCurrentRow(row);
    applyClickRule();
}

void dlgIngrAdic::applyClickRule()
{
    const QListWidgetItem* item = m_lista->currentItem();
    const bool enabled = !item || RenglonSeleccionable(item->data(kTextRole).toString());
    for (auto* button : {m_mas, m_menos, m_quitar})
        button->setEnabled(enabled);
}

void dlgIngrAdic::accept_()
{
    if (ItemLinea) {
        auto held = ItemLinea->AdicionalesCol();
        if (!held) {
            held = std::make_shared<cItemABCol>();
            ItemLinea->setAdicionalesCol(held);
        }
        for (const qint32 key : std::as_const(m_removed))
            if (const int index = key >= 1 ? heldExtra(ItemLinea, key) : 0)
                held->Remove(index);
        for (const Extra& extra : m_working) {
            if (const int index = heldExtra(ItemLinea, extra->PKProducto)) {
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

void dlgIngrAdic::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_firstLine.isEmpty())
        m_lineas->ClickByTag(std::exchange(m_firstLine, QString()));
    m_countdown.start();
    m_timer->start();
}

void dlgIngrAdic::tick()
{
    if (m_countdown.tick())
        finish(false);
}

void dlgIngrAdic::finish(bool accepted)
{
    Aceptado = accepted;
    m_timer->stop();
    if (accepted)
        accept();
    else
        reject();
}

} // namespace fingerkit::modif
