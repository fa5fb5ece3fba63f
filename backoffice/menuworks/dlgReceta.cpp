#include "backoffice/menuworks/dlgReceta.h"

#include "backoffice/dishform/CtrRecetaConstante.h"
#include "backoffice/dishform/CtrRecetaVariable.h"
#include "backoffice/menuworks/FormScript.h"
#include "backoffice/menuworks/Library.h"
#include "data/core/DataRoot.h"
#include "framework/assistkit/Asistentes.h"
#include "framework/core/ObjectFactory.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/ColumnFit.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/ctrlPrices.h"

#include <QCheckBox>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace menuworks {
namespace {

// Colours are kept as the RGB value of the product's Color column
// (red + green * 256 + blue * 65536).
constexpr qint64 rgb(int r, int g, int b)
{
    return qint64(r) + qint64(g) * 256 + qint64(b) * 65536;
}
constexpr qint64 kWhite = rgb(255, 255, 255);

const QList<QPair<QString, qint64>>& colours()
{
    static const QList<QPair<QString, qint64>> named = {
        {QStringLiteral("Sin color"), 0},             {QStringLiteral("Blanco"), kWhite},           {QStringLiteral("Amarillo"), rgb(255, 255, 128)},
        {QStringLiteral("Naranja"), rgb(255, 192, 128)}, {QStringLiteral("Rojo"), rgb(255, 128, 128)},
        {QStringLiteral("Verde"), rgb(128, 255, 128)},  {QStringLiteral("Azul"), rgb(128, 192, 255)},
        {QStringLiteral("Gris"), rgb(192, 192, 192)},
    };
    return named;
}

QStringList numbered(const QString& stem, int first, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << stem + QString::number(first + i);
    return names;
}

const QStringList& priceFields() { static const QStringList n = numbered(QStringLiteral("Precio"), 1, 5); return n; }
const QStringList& marginFields() { static const QStringList n = numbered(QStringLiteral("Utilidad"), 1, 5); return n; }
const QStringList& commissionFields() { static const QStringList n = numbered(QStringLiteral("Comision"), 1, 5); return n; }
const QStringList& extraPriceFields() { static const QStringList n = numbered(QStringLiteral("PrecioAdicional"), 1, 5); return n; }
const QStringList& limitFields() { static const QStringList n = numbered(QStringLiteral("lim"), 2, 4); return n; }
const QStringList& extraValueFields() { static const QStringList n = numbered(QStringLiteral("ValorExtra"), 1, 4); return n; }

QList<Currency> moneyList(entities::Producto& p, const QStringList& names)
{
    QList<Currency> values;
    for (const QString& n : names)
        values << p.money(n);
    return values;
}

QList<double> numberList(entities::Producto& p, const QStringList& names)
{
    QList<double> values;
    for (const QString& n : names)
        values << p.real(n);
    return values;
}

void store(entities::Producto& p, const QStringList& names, const QList<Currency>& values)
{
    for (int i = 0; i < names.size(); ++i)
        p.setMoney(names[i], values.value(i));
}

void store(entities::Producto& p, const QStringList& names, const QList<double>& values)
{
    for (int i = 0; i < names.size(); ++i)
        p.set(names[i], values.value(i));
}

void selectColour(QComboBox* list, qint64 colour)
{
    int at = list->findData(colour);
    if (at < 0) {
        list->addItem(QStringLiteral("Personalizado"), colour);
        at = list->count() - 1;
    }
    list->setCurrentIndex(at);
}

const char* const kAnalysis[] = {"eNumCostoMateriaPrima", "eNumCostoPromedioMatPrima", "eNAnMateriasPrimas",
                                 "eNAnManoObra",          "eNAnCostoIndirecto",        "eNAnCostoTotal"};

} // namespace

dlgReceta::dlgReceta(QWidget* parent) : dlgMatPrima(product::Recipe, parent)
{
    setObjectName(QStringLiteral("dlgReceta"));
    setWindowTitle(QStringLiteral("Receta"));
    buildCommonControls(); // here, where the recipe's own parts are this class's
}

dlgReceta::~dlgReceta() = default;

void dlgReceta::initRecipeControls()
{
    auto* general = qobject_cast<QGridLayout*>(tabs()->widget(0)->layout());
    addCheck(general, 4, 0, "ctrlVisible", QStringLiteral("Visible"));
    m_color = addOptions(general, 4, 1, "dxColor", QStringLiteral("Color"));
    for (const auto& [name, value] : colours())
        m_color->addItem(name, value);

    auto* prices = qobject_cast<QGridLayout*>(tabs()->widget(2)->layout());
    addNumber(prices, 0, 2, "ctrlMUtil", QStringLiteral("Utilidad minima"))->setDecimals(2);
    addCheck(prices, 1, 1, "ctrlFlaglimites", QStringLiteral("Limites"));
    addCheck(prices, 1, 2, "ctrlflagUtilidad", QStringLiteral("Utilidad"));
    m_prices = new widgets::ctrlPrices(prices->parentWidget());
    m_prices->setObjectName(QStringLiteral("ctrlPrices"));
    prices->addWidget(m_prices, 2, 0, 1, 3);
    prices->setRowStretch(3, 1);

    QGridLayout* c = addPage(QStringLiteral("Comisiones"), 2);
    addOptions(c, 0, 0, "ctrlTipoComision", QStringLiteral("Tipo de comisión"));
    addOptions(c, 0, 1, "ctrlFormaComision", QStringLiteral("Forma de comisión"));
    addNumber(c, 1, 0, "ctrlComision", QStringLiteral("Comisión"));
    addNumber(c, 1, 1, "ctrlPPuntos", QStringLiteral("Puntos"));
    c->setRowStretch(2, 1);

    QGridLayout* e = addPage(QStringLiteral("Ensamble"), 6);
    m_fixed = new dishform::CtrRecetaConstante(e->parentWidget());
    m_fixed->setObjectName(QStringLiteral("CtrRecetaConstante"));
    m_variable = new dishform::CtrRecetaVariable(e->parentWidget());
    m_variable->setObjectName(QStringLiteral("CtrRecetaVariable"));
    // Each grid shows at least two rows; what is left of the page goes to
    // the fixed recipe.
    for (dishform::RecipeGrid* grid : std::initializer_list<dishform::RecipeGrid*>{m_fixed, m_variable})
        grid->grid()->setMinimumHeight(32 + 2 * widgets::kTouchSize + 4);
    e->addWidget(m_fixed, 0, 0, 1, 6);
    e->addWidget(m_variable, 1, 0, 1, 6);
    e->setRowStretch(0, 3);
    e->setRowStretch(1, 2);
    const QString captions[] = {QStringLiteral("Materia prima"), QStringLiteral("Costo promedio"),
                                QStringLiteral("Materias primas"), QStringLiteral("Mano de obra"),
                                QStringLiteral("Costo indirecto"), QStringLiteral("Costo total")};
    for (int i = 0; i < 6; ++i)
        addNumber(e, 2, i, kAnalysis[i], captions[i]);
}

void dlgReceta::initControls()
{
    dlgMatPrima::initControls();
    fillOptions(findChild<QComboBox*>(QStringLiteral("ctrlTipoComision")), product::commissionTypes());
    // The forms a commission may take; which of them each type allows is
    // decided with the commission type's own rules.
    fillOptions(findChild<QComboBox*>(QStringLiteral("ctrlFormaComision")), product::commissionForms());
    for (const char* name : {"eNumCostoMateriaPrima", "eNumCostoPromedioMatPrima"})
        findChild<widgets::NumberField*>(QLatin1String(name))->editor()->setReadOnly(true);
    for (const char* name : {"eNAnMateriasPrimas", "eNAnCostoTotal"})
        findChild<widgets::NumberField*>(QLatin1String(name))->setEnabled(false);
    for (const char* name : kAnalysis)
        formatAmount(findChild<widgets::NumberField*>(QLatin1String(name)));
    formatAmount(findChild<widgets::NumberField*>(QStringLiteral("ctrlPPuntos")));
    const QObject* cat = catalogue();
    m_prices->SetFormat(cat ? cat->property("DecPreMontos").toInt() : 2,
                        cat ? cat->property("FormatoMontos").toString() : QString());
    m_prices->setHidecom(false);
}

void dlgReceta::handPrices(entities::Producto& p, bool withMargins)
{
    if (withMargins) {
        const double minimum = p.real(QStringLiteral("UtilidadMinima"));
        const double cost = findChild<widgets::NumberField*>(QStringLiteral("ctrlCostoUltimo"))->Value();
        // The cost is always that of the product shown, so that a margin
        // typed next works from it.
        m_prices->SetCosto(Currency::fromDouble(cost), minimum == 0 ? 1 : minimum);
        m_prices->setUtilidades(numberList(p, marginFields()));
        m_prices->CalcularPrecios();
    }
    m_prices->setPrecios(moneyList(p, priceFields()));
}

void dlgReceta::showRecipeData(entities::Producto& p)
{
    const QObject* cat = catalogue();
    m_prices->setMetodoPorcentaje(cat && cat->property("MetodoPorcentaje").toInt() == 1);
    selectColour(m_color, p.number(QStringLiteral("Color")));
    const std::pair<const char*, const char*> costs[] = {
        {"eNAnManoObra", "CManoObra"}, {"eNumCostoMateriaPrima", "CDirecto"}, {"eNAnCostoIndirecto", "CIndirecto"}};
    for (const auto& [name, field] : costs)
        showAmount(findChild<widgets::NumberField*>(QLatin1String(name)), p.money(QLatin1String(field)));
    handPrices(p, p.real(QStringLiteral("UtilidadMinima")) != 0 || p.money(QStringLiteral("CostoUltimo")) != Currency());
    m_prices->setPreciosAdicionales(moneyList(p, extraPriceFields()));
    m_prices->setAdicional(p.flag(QStringLiteral("Adicional")));
    m_prices->setLimites(numberList(p, limitFields()));
    m_prices->setComisiones(numberList(p, commissionFields()));
    // Kept with the product, so that saving it again does not lose them.
    m_prices->setValoresExtra(numberList(p, extraValueFields()));
}

void dlgReceta::clearRecipeControls(entities::Producto& p)
{
    selectColour(m_color, kWhite);
    findChild<widgets::NumberField*>(QStringLiteral("ctrlMUtil"))->setValue(0);
    m_prices->setPrecios(moneyList(p, priceFields()));
    m_prices->setUtilidades(numberList(p, marginFields()));
    m_prices->setPreciosAdicionales(moneyList(p, extraPriceFields()));
    m_prices->setLimites(numberList(p, limitFields()));
    m_prices->setAdicional(p.flag(QStringLiteral("Adicional")));
    m_prices->setComisiones(numberList(p, commissionFields()));
    m_prices->setValoresExtra(numberList(p, extraValueFields()));
}

void dlgReceta::getRecipeData(entities::Producto& p)
{
    store(p, priceFields(), m_prices->Precios());
    store(p, marginFields(), m_prices->Utilidades());
    store(p, extraValueFields(), m_prices->ValoresExtra());
    const bool extra = m_prices->Adicional();
    p.set(QStringLiteral("Adicional"), extra);
    store(p, extraPriceFields(), extra ? m_prices->PreciosAdicionales() : QList<Currency>(5));
    store(p, limitFields(), m_prices->Limites());
    store(p, commissionFields(), m_prices->Comisiones());
    p.set(QStringLiteral("IndicadorA"), false);
    p.set(QStringLiteral("IndicadorB"), false);
    const std::pair<const char*, const char*> costs[] = {
        {"CDirecto", "eNAnMateriasPrimas"}, {"CIndirecto", "eNAnCostoIndirecto"}, {"CManoObra", "eNAnManoObra"}};
    for (const auto& [field, name] : costs)
        p.setMoney(QLatin1String(field),
                   Currency::fromDouble(findChild<widgets::NumberField*>(QLatin1String(name))->Value()));
    p.set(QStringLiteral("Color"), m_color->currentData().toLongLong());
}

void dlgReceta::setRecipeDefaults()
{
    const product::Defaults& d = product::defaults();
    selectOption(findChild<QComboBox*>(QStringLiteral("ctrlTipoComision")), d.commissionType);
    selectOption(findChild<QComboBox*>(QStringLiteral("ctrlFormaComision")), d.commissionForm);
}

void dlgReceta::enableRecipeControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_fixed, m_variable, m_color})
        w->setEnabled(on);
    for (const char* name : {"eNAnManoObra", "eNAnCostoIndirecto"})
        findChild<QWidget*>(QLatin1String(name))->setEnabled(on);
}

bool dlgReceta::collectRecipeParts()
{
    if (!m_fixed->GetData())
        return false;
    if (!m_variable->GetData()) {
        ui::msgBox(this, QStringLiteral("Por favor revise la información de los elementos de la receta variable."),
                   ui::Icon::Information);
        return false;
    }
    return true;
}

void dlgReceta::recipeSetUp()
{
    entities::Producto* p = product();
    if (!p)
        return;
    const bool stored = CurrentAction() == 2;
    if (stored) {
        p->Elementos()->load();
        p->IVariables()->load();
    }
    auto* root = qobject_cast<datacore::DataRoot*>(library().dataobjects());
    const QObject* cat = catalogue();
    const qint16 decimals = qint16(cat ? cat->property("DecPreMontos").toInt() : 2);
    const QString format = cat ? cat->property("FormatoMontos").toString() : QString();
    m_fixed->setDecPreMontos(decimals);
    m_fixed->setFormatoMontos(format);
    m_fixed->setRecetaActual(qint32(p->keyValue()));
    m_fixed->SetObject(p->Elementos(), root, qobject_cast<assistkit::Asistentes*>(library().asistentes.data()),
                       library().appName);
    m_fixed->InitInterface();
    if (stored)
        m_fixed->ShowData();
    else
        m_fixed->Clear();
    m_variable->setDecPreMontos(decimals);
    m_variable->setFormatoMontos(format);
    m_variable->SetObject(p->IVariables(), root, library().appName);
    m_variable->InitInterface();
    if (stored)
        m_variable->ShowData();
    else
        m_variable->Clear();
    // Both grids show every column without sliding sideways: the description gives way first.
    for (dishform::RecipeGrid* grid : std::initializer_list<dishform::RecipeGrid*>{m_fixed, m_variable}) {
        if (grid->property("columnsKeptInView").toBool() || !grid->grid()->model())
            continue;
        const QAbstractItemModel* model = grid->grid()->model();
        int description = model->columnCount() - 1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString().startsWith(QStringLiteral("Descrip")))
                description = c;
        widgets::keepColumnsInView(grid->grid(), description);
        grid->setProperty("columnsKeptInView", true);
    }
}

void dlgReceta::resetRecipeParts()
{
    m_variable->UpdateList();
    m_variable->Clear();
    m_fixed->UpdateList();
    m_fixed->Clear();
}

void dlgReceta::afterStore()
{
    Edit(); // a saved recipe is edited from now on
}

void dlgReceta::CancelButton()
{
    JSE()->evaluate(QStringLiteral("OnDiscard()"));
    // A record saved while browsing still counts as saved.
    if (!browserMode())
        setBtnOK(false);
    QDialog::done(QDialog::Rejected);
}

bool registerProductEditors(core::ObjectFactory& factory)
{
    const bool recipe = factory.registerFactory(QStringLiteral("Menuworks.dlgReceta"), [] { return new dlgReceta; })
                        || factory.contains(QStringLiteral("Menuworks.dlgReceta"));
    const bool raw = factory.registerFactory(QStringLiteral("Menuworks.dlgMatPrima"), [] { return new dlgMatPrima; })
                     || factory.contains(QStringLiteral("Menuworks.dlgMatPrima"));
    return recipe && raw;
}

} // namespace menuworks
