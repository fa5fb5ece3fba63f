// The recipe editor's own parts of the tab strip: the visibility and colour
// on the first page with the production centres, the price control on
// "Costos y precios", the commission page, and the fixed recipe, variable
// recipe and cost analysis panels with their buttons. What their changes
// set off is in dlgReceta.cpp.

#include "backoffice/menuworks/dlgReceta.h"

#include "backoffice/dishform/CtrRecetaConstante.h"
#include "backoffice/dishform/CtrRecetaVariable.h"
#include "backoffice/menuworks/ProductTabs.h"
#include "backoffice/menuworks/RecipeRecords.h"
#include "framework/widgets/FKField.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/ctrlPrices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace menuworks {

// Order matters here: controls are looked up by name right after they are made, and the recipe
// panels must be built before their buttons and signals are attached.
void dlgReceta::initRecipeControls()
{
    // The pages are taken by position, 0 here and 2 for the prices, and both must already exist
    // with a grid layout, because the casts are used untested.
    auto* general = qobject_cast<QGridLayout*>(tabs()->widget(0)->layout());
    addCheck(general, 4, 0, "ctrlVisible", QStringLiteral("Visible"));
    m_color = addOptions(general, 4, 1, "dxColor", QStringLiteral("Color"));
    for (const auto& [name, value] : product::recipeColours())
        m_color->addItem(name, value);

    // Columns and rows are chosen to fit beside what the page already holds; the price control
    // then spans all three columns of row 2, and the empty row 3 takes the spare height.
    auto* prices = qobject_cast<QGridLayout*>(tabs()->widget(2)->layout());
    addNumber(prices, 0, 2, "ctrlMUtil", QStringLiteral("Utilidad minima"))->setDecimals(2);
    addCheck(prices, 1, 1, "ctrlFlaglimites", QStringLiteral("Limites"));
    addCheck(prices, 1, 2, "ctrlflagUtilidad", QStringLiteral("Utilidad"));
    m_prices = new widgets::ctrlPrices(prices->parentWidget());
    m_prices->setObjectName(QStringLiteral("ctrlPrices"));
    prices->addWidget(m_prices, 2, 0, 1, 3);
    prices->setRowStretch(3, 1);

    QGridLayout* c = addPage(QStringLiteral("Comisiones"), 2);
    // The price control takes the opposite of the tick. The signal comes only when the tick
    // changes, so nothing is passed on at this point.
    connect(findChild<QCheckBox*>(QStringLiteral("ctrlFlaglimites")), &QCheckBox::toggled, this,
            [this](bool on) { m_prices->setHidelim(!on); });
    // A change in either field sends both values, because SetCosto takes cost and margin together.
    // The cost field is not made here and must already be among the editor's controls.
    for (const char* name : {"ctrlCostoUltimo", "ctrlMUtil"})
        connect(findChild<widgets::NumberField*>(QLatin1String(name)), &widgets::NumberField::ValueChanged, this, [this] {
            m_prices->SetCosto(Currency::fromDouble(findChild<widgets::NumberField*>(QStringLiteral("ctrlCostoUltimo"))->Value()),
                               findChild<widgets::NumberField*>(QStringLiteral("ctrlMUtil"))->Value());
        });
    addOptions(c, 0, 0, "ctrlTipoComision", QStringLiteral("Tipo de comisión"));
    addOptions(c, 0, 1, "ctrlFormaComision", QStringLiteral("Forma de comisión"));
    addNumber(c, 1, 0, "ctrlComision", QStringLiteral("Comisión"));
    addNumber(c, 1, 1, "ctrlPPuntos", QStringLiteral("Puntos"));
    c->setRowStretch(2, 1);
    connect(findChild<QComboBox*>(QStringLiteral("ctrlTipoComision")), &QComboBox::currentIndexChanged, this,
            [this] { FillCommissionForms(); });
    // The signal also fires when code clears or fills the list, so the flag keeps those changes
    // from being handled as a choice by the person.
    connect(findChild<QComboBox*>(QStringLiteral("ctrlFormaComision")), &QComboBox::currentIndexChanged, this, [this] {
        if (!m_fillingForms)
            CommissionFormChanged();
    });

    // The centres go on the first page, where a new recipe is named and
    // where the save asks for one.
    auto* panel = new QWidget(general->parentWidget());
    panel->setObjectName(QStringLiteral("pnlCProduccion"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("Centros de producción:"), panel);
    caption->setObjectName(QStringLiteral("lblCProduccion"));
    // Where the tills offer it beside the caption, and beside the centres
    // the group that would put it on sale.
    m_soldAt = new QLabel(panel);
    m_soldAt->setObjectName(QStringLiteral("lblSeVendeEn"));
    auto* heading = new QHBoxLayout;
    heading->addWidget(caption);
    heading->addSpacing(12);
    heading->addWidget(m_soldAt, 1);
    column->addLayout(heading);
    m_centres = new QListWidget(panel);
    m_centres->setObjectName(QStringLiteral("lvwCProduccion"));
    // One row of centres side by side, each a touch target of its own.
    m_centres->setFlow(QListView::LeftToRight);
    // The list is fixed at the height of one row, so centres that wrap onto further rows are
    // reached by scrolling.
    m_centres->setWrapping(true);
    m_centres->setSpacing(2);
    m_centres->setFixedHeight(widgets::kTouchSize + 12);
    m_sellInGroup = new widgets::TouchButton(QStringLiteral("Agregar al grupo"), panel);
    m_sellInGroup->setObjectName(QStringLiteral("cmdVenderEnGrupo"));
    m_sellInGroup->setMinimumSize(widgets::kTouchSize * 4, widgets::kTouchSize);
    // A hidden widget takes no room in the layout, so the centres have the whole row until the
    // button is shown.
    m_sellInGroup->hide();
    auto* centresRow = new QHBoxLayout;
    centresRow->addWidget(m_centres, 1);
    centresRow->addWidget(m_sellInGroup);
    column->addLayout(centresRow);
    connect(m_sellInGroup, &QPushButton::clicked, this, &dlgReceta::sellInGroup);
    // The places of sale depend on this field, so they are worked out again on each change of it.
    connect(findChild<widgets::eFKField*>(QStringLiteral("ctrlILinea")), &widgets::eFKField::Change, this,
            &dlgReceta::showWhereSold);
    // Row 5 lies directly under the visibility and colour controls of row 4 and spans the three
    // columns. The empty row 6 takes the spare height, which leaves the panel at its own.
    general->addWidget(panel, 5, 0, 1, 3);
    general->setRowStretch(5, 0);
    general->setRowStretch(6, 1);

    // Creates both grids and the cost fields used from here on; moved further down, the code below
    // would work on grids and fields that do not exist yet.
    buildRecipePanels();
    // Beside each grid's own row buttons, the buttons that make what it can take.
    const auto buttons = [](dishform::RecipeGrid* grid, std::initializer_list<std::pair<const char*, const char*>> named) {
        // If the toolbar has no horizontal layout, the buttons are still created as its children.
        // They can then be found by name and connected below; only their placement is skipped.
        auto* line = qobject_cast<QHBoxLayout*>(grid->toolbar()->layout());
        for (const auto& [name, caption] : named) {
            auto* b = new widgets::TouchButton(QString::fromUtf8(caption), grid->toolbar());
            b->setObjectName(QLatin1String(name));
            b->setMinimumSize(widgets::kTouchSize * 3, widgets::kTouchSize);
            if (line)
                line->addWidget(b);
        }
    };
    buttons(m_fixed, {{"btnAddMateriaPrima", "Agregar materia prima"},
                      {"btnAddSubreceta", "Agregar subreceta"},
                      {"btnAddArticulo", "Agregar artículo o servicio"}});
    // ProductTabs reads the height of btnAgregarGrupo to decide where the variable recipe's grid
    // starts, so a change of its name or size affects that layout.
    buttons(m_variable, {{"btnAgrRecEnVariable", "Agregar subreceta"}, {"btnAgregarGrupo", "Agregar grupo"}});
    // Of the four figures in the cost analysis, these two recalculate the total when their value
    // changes. Changes in the grids reach it through the two handlers that follow.
    for (const char* typed : {"eNAnManoObra", "eNAnCostoIndirecto"}) {
        auto* field = findChild<widgets::NumberField*>(QLatin1String(typed));
        field->setAllowNegative(true); // typed below 0, it becomes 0
        connect(field, &widgets::NumberField::ValueChanged, this, [this] { RecalcCostTotal(); });
    }
    // Both grid handlers keep one order: show the grid's own cost, then recalculate the materials,
    // then the total. Whatever the later steps read from that cost field is then already up to
    // date.
    connect(m_fixed, &dishform::CtrRecetaConstante::OnAfterCalcularPorcentaje, this, [this] {
        showAmount(findChild<widgets::NumberField*>(QStringLiteral("eNumCostoMateriaPrima")),
                   Currency::fromDouble(m_fixed->CostoDirecto()));
        RecalcMaterials();
        RecalcCostTotal();
    });
    // Here the cost arrives with the signal as a Currency, whereas the handler for the fixed
    // recipe asks its grid for a double and converts it.
    connect(m_variable, &dishform::CtrRecetaVariable::OnCDirectoChange, this, [this](Currency& direct) {
        showAmount(findChild<widgets::NumberField*>(QStringLiteral("eNumCostoPromedioMatPrima")), direct);
        RecalcMaterials();
        RecalcCostTotal();
    });
    // Connects a button by its object name. The name must match the one given above, because a
    // button that is not found is left unconnected with no more than a runtime warning from Qt.
    const auto clicked = [this](const char* name, auto handler) {
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this, handler);
    };
    // The subrecipe buttons of both grids make the same call, so the arguments do not tell
    // addIngredient which grid was used. Only the button for articles and services passes true.
    clicked("btnAddMateriaPrima", [this] { addIngredient("dlgMateriaPrima_BySysPK", false); });
    clicked("btnAddSubreceta", [this] { addIngredient("dlgReceta_BySysPK", false); });
    clicked("btnAgrRecEnVariable", [this] { addIngredient("dlgReceta_BySysPK", false); });
    clicked("btnAddArticulo", [this] { addIngredient("dlgProducto_BySysPK", true); });
    clicked("btnAgregarGrupo", [this] { addGroup(); });
    // A tap anywhere on a centre ticks or unticks it.
    connect(m_centres, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        // Any state other than ticked becomes ticked. The items must not be user-checkable
        // themselves: Qt would then toggle a click on the box first, and this would turn it
        // straight back.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

// Makes an empty panel with its caption row. The panel starts as a child of the dialog and is
// moved into its tab page when that tab is first selected.
QWidget* dlgReceta::recipePanel(const char* name, const QString& caption)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QLatin1String(name));
    auto* row = new QWidget(panel);
    // ProductTabs finds the row under this name, "hdr" plus the panel's name, as a direct child of
    // the panel. The panel has no layout, so the row gets its place only from there.
    row->setObjectName(QStringLiteral("hdr") + panel->objectName());
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, row);
    label->setObjectName(QStringLiteral("lbl") + panel->objectName());
    line->addWidget(label);
    line->addStretch(1);
    return panel;
}

// Builds the three panels and hands them to the tab strip. The two recipe panels have no layout;
// their resize functions in ProductTabs place the grid and cost field, which they find by the
// names given here.
void dlgReceta::buildRecipePanels()
{
    // The fixed recipe: its grid between the caption row and its cost.
    QWidget* fixed = recipePanel("PicRecetaConstante", QStringLiteral("Seleccione los elementos que incluye la receta:"));
    m_fixed = new dishform::CtrRecetaConstante(fixed);
    m_fixed->setObjectName(QStringLiteral("CtrRecetaConstante"));
    auto* materials = new widgets::NumberField(QStringLiteral("Costo de materias primas:"), fixed);
    materials->setObjectName(QStringLiteral("eNumCostoMateriaPrima"));

    QWidget* variable = recipePanel("PicRecetaVariable",
                                    QStringLiteral("Seleccione los elementos variables que se pueden incluir en la receta:"));
    m_variable = new dishform::CtrRecetaVariable(variable);
    m_variable->setObjectName(QStringLiteral("CtrRecetaVariable"));
    auto* average = new widgets::NumberField(QStringLiteral("Costo promedio de materias primas"), variable);
    average->setObjectName(QStringLiteral("eNumCostoPromedioMatPrima"));
    // No layout sizes these two fields, so they are sized here: the hinted width but at least 320
    // pixels, so a hint of 250 gives 320 and one of 400 stays 400. Later layout only moves them.
    for (widgets::NumberField* cost : {materials, average}) {
        cost->setDecimals(4);
        cost->resize(std::max(cost->sizeHint().width(), 320), cost->sizeHint().height());
    }

    // The cost analysis: what the recipe costs to make.
    auto* analysis = new QWidget(this);
    // This panel has a layout of its own, so it needs no resize function; ProductTabs only fits it
    // to its tab.
    analysis->setObjectName(QStringLiteral("PicAnalisisCP"));
    auto* column = new QVBoxLayout(analysis);
    auto* costs = new QGridLayout;
    column->addLayout(costs);
    // The number is both the grid column and the end of the label's name, as in lblAn2. Column 1
    // gets no heading, because labour belongs to the direct cost begun in column 0.
    const auto group = [&](int at, const QString& title) {
        auto* heading = new QLabel(title, analysis);
        heading->setObjectName(QStringLiteral("lblAn%1").arg(at));
        costs->addWidget(heading, 0, at);
    };
    group(0, QStringLiteral("Costo directo:"));
    group(2, QStringLiteral("Costo indirecto:"));
    group(3, QStringLiteral("Costo total de producción:"));
    const std::pair<const char*, const char*> figures[] = {{"eNAnMateriasPrimas", "Materias primas:"},
                                                           {"eNAnManoObra", "Mano de obra:"},
                                                           {"eNAnCostoIndirecto", "Costo indirecto:"},
                                                           {"eNAnCostoTotal", "Total:"}};
    // The position in the array is the column, so the order of the figures must fit the headings
    // above: materials and labour under direct cost, then indirect cost, then the total. The bound
    // must follow the array's length.
    for (int i = 0; i < 4; ++i) {
        auto* field = new widgets::NumberField(QString::fromUtf8(figures[i].second), analysis);
        field->setObjectName(QLatin1String(figures[i].first));
        field->setDecimals(4);
        costs->addWidget(field, 1, i);
    }
    column->addStretch(1);

    // Each grid shows at least two rows.
    for (dishform::RecipeGrid* grid : std::initializer_list<dishform::RecipeGrid*>{m_fixed, m_variable})
        grid->grid()->setMinimumHeight(32 + 2 * widgets::kTouchSize + 4);
    // The fixed recipe must stay first, because showsFixedRecipe compares the selected tab with
    // the first panel. Captions are matched to panels by position.
    productTabs()->addRecipePanels({fixed, variable, analysis},
                                   {QStringLiteral("Receta"), QStringLiteral("Receta variable"),
                                    QString::fromUtf8("Análisis de costos")});
}

} // namespace menuworks
