/*
 * Edits a recipe on top of the product form dlgMatPrima, adding commissions, a cost analysis,
 * price levels, two ingredient grids and production centres. The product entity is the shared
 * state: showRecipeData and recipeSetUp bring it to the controls, while collectRecipeParts and
 * getRecipeData take the controls back to it. Production centres are written apart from the
 * entity, by SaveProductionCentres, which needs the product's key. The change log compares two
 * readings of the database, so TakeChangeSnapshot belongs before the store and ComposeChangeLog
 * after it.
 */
#include "backoffice/menuworks/dlgReceta.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/dishform/CtrRecetaConstante.h"
#include "backoffice/dishform/CtrRecetaVariable.h"
#include "backoffice/menuworks/FormScript.h"
#include "backoffice/menuworks/Library.h"
#include "backoffice/menuworks/ProductTabs.h"
#include "backoffice/menuworks/RecipeRecords.h"
#include "framework/datacore/DataRoot.h"
#include "framework/assistkit/Asistentes.h"
#include "framework/core/CallByName.h"
#include "framework/core/ObjectFactory.h"
#include "framework/core/Vb.h"
#include "framework/db/Transaction.h"
#include "backoffice/menuworks/mdlGeneral.h"
#include "framework/entities/Entities.h"
#include "framework/stockrules/RecipeCycle.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/ColumnFit.h"
#include "framework/widgets/FKField.h"
#include "framework/widgets/NumberField.h"
#include "backoffice/menuworks/SaleCentres.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/ctrlPrices.h"

#include <QCheckBox>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <cmath>
#include <QTabWidget>

namespace menuworks {
namespace {

using product::commissionFields;
using product::extraPriceFields;
using product::extraValueFields;
using product::limitFields;
using product::marginFields;
using product::moneyList;
using product::numberList;
using product::priceFields;
using product::store;

// The cost analysis' fields, each with its number box.
const std::pair<const char*, const char*> kCostBoxes[] = {
    {"CDirecto", "eNAnMateriasPrimas"}, {"CIndirecto", "eNAnCostoIndirecto"}, {"CManoObra", "eNAnManoObra"}};

// A colour that the list does not offer gets an entry of its own instead of being replaced,
// because getRecipeData saves whatever the current entry holds. Showing the same colour again
// finds that entry and adds no second one.
void selectColour(QComboBox* list, qint64 colour)
{
    int at = list->findData(colour);
    if (at < 0) {
        list->addItem(QStringLiteral("Personalizado"), colour);
        at = list->count() - 1;
    }
    list->setCurrentIndex(at);
}

// Beyond this an amount is not added up (a Currency holds about 9e14).
constexpr double kLargestAmount = 9e14;

// The boxes that initControls gives the money format. Of these only eNAnManoObra and
// eNAnCostoIndirecto are left open for typing.
const char* const kAnalysis[] = {"eNumCostoMateriaPrima", "eNumCostoPromedioMatPrima", "eNAnMateriasPrimas",
                                 "eNAnManoObra",          "eNAnCostoIndirecto",        "eNAnCostoTotal"};

} // namespace

// While the base constructor runs, virtual calls resolve to the base's versions; in this body they
// resolve to those of dlgReceta.
dlgReceta::dlgReceta(QWidget* parent) : dlgMatPrima(product::Recipe, parent)
{
    setObjectName(QStringLiteral("dlgReceta"));
    setWindowTitle(QStringLiteral("Receta"));
    buildCommonControls(); // here, where the recipe's own parts are this class's
}

dlgReceta::~dlgReceta() = default;

void dlgReceta::initControls()
{
    dlgMatPrima::initControls();
    // The types go in first, because FillCommissionForms reads the chosen type to decide which
    // forms to offer.
    fillOptions(findChild<QComboBox*>(QStringLiteral("ctrlTipoComision")), product::commissionTypes());
    FillCommissionForms();
    // It is the read-only editor that keeps typing out of these two, not their enabled state:
    // enableRecipeControls switches them on with the other controls.
    for (const char* name : {"eNumCostoMateriaPrima", "eNumCostoPromedioMatPrima"})
        findChild<widgets::NumberField*>(QLatin1String(name))->editor()->setReadOnly(true);
    // Computed by RecalcMaterials and RecalcCostTotal. enableRecipeControls does not list them, so
    // it leaves them disabled.
    for (const char* name : {"eNAnMateriasPrimas", "eNAnCostoTotal"})
        findChild<widgets::NumberField*>(QLatin1String(name))->setEnabled(false);
    for (const char* name : kAnalysis)
        formatAmount(findChild<widgets::NumberField*>(QLatin1String(name)));
    formatAmount(findChild<widgets::NumberField*>(QStringLiteral("ctrlPPuntos")));
    const QObject* cat = catalogue();
    // Without a catalogue the prices fall back to two decimals and an empty format.
    m_prices->SetFormat(cat ? cat->property("DecPreMontos").toInt() : 2,
                        cat ? cat->property("FormatoMontos").toString() : QString());
    // Neither the per-level commissions nor the limits until the commission
    // form or the limits switch asks for them.
    m_prices->setHidecom(true);
    m_prices->setHidelim(!findChild<QCheckBox*>(QStringLiteral("ctrlFlaglimites"))->isChecked());
}

// --------------------------------------------------------------- commission

int dlgReceta::commissionType() const
{
    // -1 stands for no choice and must stay distinct from 0, which is a real type: the one that
    // switches the commission off.
    const QComboBox* list = findChild<QComboBox*>(QStringLiteral("ctrlTipoComision"));
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}

int dlgReceta::commissionForm() const
{
    const QComboBox* list = findChild<QComboBox*>(QStringLiteral("ctrlFormaComision"));
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}

// Rebuilds the list of forms for the chosen type, then brings the price control and the amount box
// in line with it.
void dlgReceta::FillCommissionForms()
{
    auto* forms = findChild<QComboBox*>(QStringLiteral("ctrlFormaComision"));
    const int type = commissionType();
    product::Options allowed;
    // Type 0 keeps only form 0 and type 1 keeps forms 1 and 2. Any other type, also the -1 of no
    // choice, keeps every form above 0, form 3 included.
    for (const auto& form : product::commissionForms())
        if (type == 0 ? form.second == 0 : form.second > 0 && (form.second < 3 || type != 1))
            allowed << form;
    // Marks the refill, during which the list reports index changes that no user made. The effects
    // of the new form are applied once, below, when the list is complete.
    m_fillingForms = true;
    fillOptions(forms, allowed);
    // While a record is shown its stored form is chosen afterwards.
    forms->setCurrentIndex(loading() ? -1 : 0);
    m_fillingForms = false;
    // Type 0 hides the per-level commissions directly, because its only form, 0, falls into the
    // default case of CommissionFormChanged, which leaves them as they were.
    if (type == 0)
        m_prices->setHidecom(true);
    else
        CommissionFormChanged();
    applyCommissionState();
}

// Adapts the amount box and the per-level commissions to the form. A form of -1, as while a record
// is loading, changes neither and only reaches applyCommissionState.
void dlgReceta::CommissionFormChanged()
{
    auto* amount = findChild<widgets::NumberField*>(QStringLiteral("ctrlComision"));
    switch (commissionForm()) {
    case 1: {
        // An amount in the catalogue's money format, or a percentage.
        const QObject* cat = catalogue();
        // With type 1 and no catalogue neither branch runs, and the box keeps its format and
        // caption.
        if (commissionType() == 1 && cat) {
            const QString format = cat->property("FormatoMontos").toString();
            amount->setProperty("Formato", format);
            amount->setDecimals(cat->property("DecPreMontos").toInt());
            // The currency symbol is what stands before the first # of the format: "$ #,##0.00"
            // gives "$" and the caption "Comisión ($)", while "#,##0.00" gives nothing and the
            // plain caption.
            const QString symbol = format.left(format.indexOf(QLatin1Char('#'))).trimmed();
            amount->setCaption(symbol.isEmpty() ? QStringLiteral("Comisión")
                                                : QStringLiteral("Comisión (") + symbol + QLatin1Char(')'));
        } else if (commissionType() != 1) {
            amount->setProperty("Formato", QStringLiteral("#.## %"));
            amount->setDecimals(2);
            amount->setCaption(QStringLiteral("Comisión (%)"));
        }
        m_prices->setHidecom(true);
        break;
    }
    case 2: // given per price level in the price control
        m_prices->setHidecom(false);
        break;
    case 3:
        m_prices->setHidecom(true);
        break;
    default:
        break;
    }
    applyCommissionState();
}

// Type 0 disables both the form list and the amount. Otherwise form 1 opens the amount, forms 2
// and 3 close it, and with no form chosen it stays as it is.
void dlgReceta::applyCommissionState()
{
    // A locked record must not get its commission boxes enabled again just because the type or
    // form was filled in.
    if (!unlocked())
        return;
    const int type = commissionType();
    const int form = commissionForm();
    findChild<QWidget*>(QStringLiteral("ctrlFormaComision"))->setEnabled(type != 0);
    auto* amount = findChild<QWidget*>(QStringLiteral("ctrlComision"));
    if (type == 0 || form == 2 || form == 3)
        amount->setEnabled(false);
    else if (form == 1)
        amount->setEnabled(true);
}

// ------------------------------------------------------------ cost analysis

void dlgReceta::RecalcMaterials()
{
    // Adds the variable and the fixed part: 12.50 and 30.00 show 42.50 in eNAnMateriasPrimas.
    // RecalcCostTotal reads that box, so showRecipeData calls it after this method.
    const auto value = [this](const char* name) {
        return findChild<widgets::NumberField*>(QLatin1String(name))->Value();
    };
    const double variable = value("eNumCostoPromedioMatPrima");
    const double fixed = value("eNumCostoMateriaPrima");
    // A sum that is not finite or is too large for Currency is dropped, and the box keeps its
    // previous amount.
    if (!std::isfinite(variable + fixed) || std::abs(variable + fixed) > kLargestAmount)
        return;
    // The double sum serves only the range check. The amount shown is added again as Currency,
    // since doubles make 0.1 + 0.2 slightly more than 0.3.
    showAmount(findChild<widgets::NumberField*>(QStringLiteral("eNAnMateriasPrimas")),
               Currency::fromDouble(variable) + Currency::fromDouble(fixed));
}

// Labour 20.00, materials 42.50 and indirect cost 7.50 give a total of 70.00. A negative typed
// cost is set to 0 in its box first, so that the box and the total agree.
void dlgReceta::RecalcCostTotal()
{
    const auto field = [this](const char* name) { return findChild<widgets::NumberField*>(QLatin1String(name)); };
    for (const char* typed : {"eNAnCostoIndirecto", "eNAnManoObra"})
        if (field(typed)->Value() < 0)
            field(typed)->setValue(0);
    const double labour = field("eNAnManoObra")->Value();
    const double materials = field("eNAnMateriasPrimas")->Value();
    const double indirect = field("eNAnCostoIndirecto")->Value();
    const double sum = labour + materials + indirect;
    if (!std::isfinite(sum) || std::abs(sum) > kLargestAmount)
        return;
    const Currency total = Currency::fromDouble(labour) + Currency::fromDouble(materials) + Currency::fromDouble(indirect);
    // Past the range check, so a total that cannot be held reaches neither this box nor
    // ctrlCostoUltimo.
    showAmount(field("eNAnCostoTotal"), total);
    // A new recipe costs what it is made of; a stored one keeps its last cost.
    if (CurrentAction() == 1 && !loading())
        showAmount(field("ctrlCostoUltimo"), total);
}

// Runs a catalogue operation by name and refreshes the ingredient list only if a key came back.
// Operations of m_tolvenaCat take a key argument, passed as 0 here; those of the catalogue are
// called without arguments.
void dlgReceta::addIngredient(const char* operation, bool fromCatalogue)
{
    QObject* owner = fromCatalogue ? catalogue() : m_tolvenaCat.data();
    if (!owner)
        return;
    const std::optional<QVariant> key = fromCatalogue ? core::callByName(owner, QLatin1String(operation))
                                                      : core::callByName(owner, QLatin1String(operation), {qint64(0)});
    // A Bool is ruled out first because true converts to 1 and would pass for a key.
    if (key && key->typeId() != QMetaType::Bool && key->toLongLong() > 0)
        m_fixed->UpdateList();
}

void dlgReceta::addGroup()
{
    if (QObject* cat = catalogue())
        core::callByName(cat, QStringLiteral("dlgGrupoProductos"));
    // Whatever the group editor did, the list of groups is read again.
    m_variable->UpdateList();
}

// Without margins only the prices are set, and the cost and margins already in the price control
// stay as they are.
void dlgReceta::handPrices(entities::Producto& p, bool withMargins)
{
    if (withMargins) {
        // A minimum margin of 0 is handed on as 1; any other value goes through unchanged.
        const double minimum = p.real(QStringLiteral("UtilidadMinima"));
        // Read from the box and not from p, so ctrlCostoUltimo must be filled before this method
        // is called.
        const double cost = findChild<widgets::NumberField*>(QStringLiteral("ctrlCostoUltimo"))->Value();
        // The cost is always that of the product shown, so that a margin
        // typed next works from it.
        m_prices->SetCosto(Currency::fromDouble(cost), minimum == 0 ? 1 : minimum);
        m_prices->setUtilidades(numberList(p, marginFields()));
        m_prices->CalcularPrecios();
    }
    // Comes last on purpose: CalcularPrecios has just worked prices out from the margins, and the
    // product's own prices have to replace them.
    m_prices->setPrecios(moneyList(p, priceFields()));
}

// Fills the cost boxes first, then the amounts calculated from them, and then the price control,
// which needs the cost.
void dlgReceta::showRecipeData(entities::Producto& p)
{
    const QObject* cat = catalogue();
    m_prices->setMetodoPorcentaje(cat && cat->property("MetodoPorcentaje").toInt() == 1);
    selectColour(m_color, p.number(QStringLiteral("Color")));
    // CDirecto goes into eNumCostoMateriaPrima here but is saved from eNAnMateriasPrimas, the sum
    // of fixed and variable cost. Until the grids report, the fixed box therefore holds the whole
    // direct cost.
    const std::pair<const char*, const char*> costs[] = {
        {"eNAnManoObra", "CManoObra"}, {"eNumCostoMateriaPrima", "CDirecto"}, {"eNAnCostoIndirecto", "CIndirecto"}};
    for (const auto& [name, field] : costs)
        showAmount(findChild<widgets::NumberField*>(QLatin1String(name)), p.money(QLatin1String(field)));
    // Until the grids report their costs the stored direct cost stands for
    // the raw materials.
    findChild<widgets::NumberField*>(QStringLiteral("eNumCostoPromedioMatPrima"))->setValue(0);
    // Materials before total, because the total reads the box that this call fills.
    RecalcMaterials();
    RecalcCostTotal();
    // The margins are handed over if either the minimum margin or the last cost is not 0. With
    // both at 0 there is nothing to calculate prices from.
    handPrices(p, p.real(QStringLiteral("UtilidadMinima")) != 0 || p.money(QStringLiteral("CostoUltimo")) != Currency());
    m_prices->setPreciosAdicionales(moneyList(p, extraPriceFields()));
    m_prices->setAdicional(p.flag(QStringLiteral("Adicional")));
    m_prices->setLimites(numberList(p, limitFields()));
    m_prices->setComisiones(numberList(p, commissionFields()));
    // Kept with the product, so that saving it again does not lose them.
    m_prices->setValoresExtra(numberList(p, extraValueFields()));
    CargarCProduccion();
}

// Apart from the colour and ctrlMUtil the values still come from p, so p must already hold the
// blank ones. CalcularPrecios is not run here.
void dlgReceta::clearRecipeControls(entities::Producto& p)
{
    selectColour(m_color, product::kWhiteColour);
    findChild<widgets::NumberField*>(QStringLiteral("ctrlMUtil"))->setValue(0);
    m_prices->setPrecios(moneyList(p, priceFields()));
    m_prices->setUtilidades(numberList(p, marginFields()));
    m_prices->setPreciosAdicionales(moneyList(p, extraPriceFields()));
    m_prices->setLimites(numberList(p, limitFields()));
    m_prices->setAdicional(p.flag(QStringLiteral("Adicional")));
    m_prices->setComisiones(numberList(p, commissionFields()));
    m_prices->setValoresExtra(numberList(p, extraValueFields()));
}

// The way back from the controls to the product. A field added here belongs in recipeFields as
// well, which lists the same ones.
void dlgReceta::getRecipeData(entities::Producto& p)
{
    store(p, priceFields(), m_prices->Precios());
    store(p, marginFields(), m_prices->Utilidades());
    store(p, extraValueFields(), m_prices->ValoresExtra());
    const bool extra = m_prices->Adicional();
    p.set(QStringLiteral("Adicional"), extra);
    // With the extra prices switched off, five zero amounts are stored, so that earlier ones do
    // not remain in the product behind a cleared flag.
    store(p, extraPriceFields(), extra ? m_prices->PreciosAdicionales() : QList<Currency>(5));
    store(p, limitFields(), m_prices->Limites());
    store(p, commissionFields(), m_prices->Comisiones());
    p.set(QStringLiteral("IndicadorA"), false);
    p.set(QStringLiteral("IndicadorB"), false);
    for (const auto& [field, name] : kCostBoxes)
        p.setMoney(QLatin1String(field),
                   Currency::fromDouble(findChild<widgets::NumberField*>(QLatin1String(name))->Value()));
    p.set(QStringLiteral("Color"), m_color->currentData().toLongLong());
}

// Has to name each field that getRecipeData writes; the two are kept in step by hand, apart from
// the shared field lists and kCostBoxes.
QStringList dlgReceta::recipeFields() const
{
    QStringList names = priceFields() + marginFields() + extraValueFields() + extraPriceFields() + limitFields()
                        + commissionFields();
    names << QStringLiteral("Adicional") << QStringLiteral("IndicadorA") << QStringLiteral("IndicadorB")
          << QStringLiteral("Color");
    for (const auto& [field, name] : kCostBoxes)
        names << QLatin1String(field);
    return names;
}

void dlgReceta::setRecipeDefaults()
{
    const product::Defaults& d = product::defaults();
    // The type comes before the form because the forms on offer depend on it: a default form 3,
    // for example, is not in the list for type 1.
    selectOption(findChild<QComboBox*>(QStringLiteral("ctrlTipoComision")), d.commissionType);
    selectOption(findChild<QComboBox*>(QStringLiteral("ctrlFormaComision")), d.commissionForm);
}

void dlgReceta::enableRecipeControls(bool on)
{
    // The two recipe panels carry their grids. The production centres
    // follow as well: a record shown read-only takes no tap.
    for (const char* name : {"dxColor", "btnAddArticulo", "btnAddMateriaPrima", "btnAddSubreceta",
                             "btnAgrRecEnVariable", "btnAgregarGrupo", "eNumCostoMateriaPrima",
                             "eNumCostoPromedioMatPrima", "eNAnManoObra", "eNAnCostoIndirecto", "PicRecetaConstante",
                             "PicRecetaVariable", "lvwCProduccion"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(on);
    // The commission boxes are not in the list above, since their state depends on type and form
    // as well as on the lock.
    applyCommissionState();
}

// Moves both grids into the product and stops at the first part that fails. Only the variable
// grid's failure is reported here; a cycle leaves its text in runtimeError.
bool dlgReceta::collectRecipeParts()
{
    if (!m_fixed->GetData())
        return false;
    // Must follow the fixed grid's GetData, because the check reads the ingredients from the
    // product and would otherwise judge the old ones. Despite the name, true means that no cycle
    // was found.
    if (!refuseCycle())
        return false;
    if (!m_variable->GetData()) {
        ui::msgBox(this, QStringLiteral("Por favor revise la información de los elementos de la receta variable."),
                   ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
        return false;
    }
    return true;
}

bool dlgReceta::refuseCycle()
{
    // Read inside the saving transaction: the ingredients as collected from
    // the grid, every other recipe as stored.
    entities::Producto* p = product();
    db::Connection* cnn = connection();
    // With no product or connection the check cannot be made, and that counts as a refusal.
    if (!p || !cnn)
        return false;
    QList<qint64> ingredients;
    for (datacore::DataObject* object : p->Elementos()->Elements())
        if (auto* element = qobject_cast<entities::Entity*>(object))
            ingredients << element->referenceKey(QStringLiteral("Elemento"));
    // If this recipe lists B and the stored recipe of B lists this one, the walk is not sound and
    // its message explains why the save stops.
    const stockrules::RecipeWalk walk = stockrules::walkEditedRecipe(
        *cnn, stockrules::RecipeStop{p->keyValue(), p->text(QStringLiteral("Descripcion"))}, ingredients);
    if (walk.sound())
        return true;
    runtimeError = walk.message();
    return false;
}

// Binds the two ingredient grids to the product's collections: first the settings, then the
// object, then the interface and last the rows.
void dlgReceta::recipeSetUp()
{
    entities::Producto* p = product();
    if (!p)
        return;
    // Action 2 is a stored recipe, whose collections are loaded and shown. Otherwise nothing is
    // loaded and the grids are cleared.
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
        // This method can run again for another record, so the property on the grid keeps the
        // column fitting from being installed twice. A grid without a model is not marked and gets
        // its turn on a later call.
        if (grid->property("columnsKeptInView").toBool() || !grid->grid()->model())
            continue;
        const QAbstractItemModel* model = grid->grid()->model();
        // The last column is the fallback. With the headers Código, Descripción and Cantidad the
        // loop picks column 1; if several headers match, the last one wins.
        int description = model->columnCount() - 1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString().startsWith(QStringLiteral("Descrip")))
                description = c;
        widgets::keepColumnsInView(grid->grid(), description);
        grid->setProperty("columnsKeptInView", true);
    }
    showWhereSold();
}

// Returns the keys of the product's groups, including links that are not saved yet, and loads the
// stored links first when that is still needed.
QList<qint64> dlgReceta::productGroups()
{
    QList<qint64> keys;
    entities::Producto* p = product();
    if (!p)
        return keys;
    entities::Coleccion* groups = p->IGrupos();
    // An empty collection may also mean that the user removed every group. changesStoredRows tells
    // that case apart, since loading then would bring the removed groups back.
    if (p->keyValue() > 0 && groups->Count() == 0 && !groups->changesStoredRows())
        groups->load();
    // Items are numbered from 1 up to and including Count().
    for (int i = 1; i <= groups->Count(); ++i)
        if (auto* link = qobject_cast<entities::Entity*>(groups->Item(i)))
            keys << link->referenceKey(QStringLiteral("IGrupos"));
    return keys;
}

void dlgReceta::showWhereSold()
{
    db::Connection* cnn = connection();
    const auto* line = findChild<widgets::eFKField*>(QStringLiteral("ctrlILinea"));
    // Stays empty without a connection or line field, and then the text is cleared and the button
    // hidden.
    const std::optional<product::SaleCentres> where =
        cnn && line ? product::saleCentres(*cnn, line->Value(), productGroups()) : std::nullopt;
    m_soldAt->setText(where ? product::saleCentresText(*where) : QString());
    // The offer is made only if no centre sells the recipe and a group is named that would change
    // this. A value of 0 means no offer, which sellInGroup checks again.
    m_groupToSell = where && where->centres.isEmpty() ? where->missingGroup : 0;
    m_sellInGroup->setText(QStringLiteral("Agregar al grupo «%1»").arg(where ? where->missingGroupName : QString()));
    m_sellInGroup->setVisible(m_groupToSell > 0);
}

void dlgReceta::sellInGroup()
{
    entities::Producto* p = product();
    if (!p || m_groupToSell <= 0)
        return;
    // productGroups loads only into an empty collection. Were the new link added first, the count
    // would be 1 and the stored groups would not be read any more.
    productGroups(); // the stored groups first, so that they are kept
    if (auto* link = qobject_cast<entities::Entity*>(p->IGrupos()->NewElement(0))) {
        link->setADOCnn(connection());
        link->setReferenceKey(QStringLiteral("IGrupos"), m_groupToSell);
        // The new link exists only in memory so far; the flag marks the product as changed.
        p->isDirty = true;
    }
    // Worked out again with the unsaved link included, so the text and the button reflect the
    // group just added.
    showWhereSold();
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
    // The ticks now stand for the stored links, and IsCentreLinked answers from this list without
    // another query.
    m_linkedCentres = tickedCentres();
    // A new recipe has its key now: the ingredient list leaves it out.
    if (const entities::Producto* p = product())
        m_fixed->setRecetaActual(qint32(p->keyValue()));
}

// At least one centre must be ticked. If not, the tab with the list is brought forward so that the
// user can act on the message.
bool dlgReceta::checkRecipeParts()
{
    if (AnyCentreChecked())
        return true;
    ui::msgBox(this, QStringLiteral("Seleccione un centro de producción para la receta actual."),
               ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
    FocusTabOfControl(m_centres, tabs());
    return false;
}

bool dlgReceta::confirmRecipePrices()
{
    // value(0) yields a zero amount for an empty list too, so having no prices at all also leads
    // to the question. A negative price passes here and is left to confirmPriceLevels.
    if (m_prices->Precios().value(0) != Currency())
        return true;
    const QObject* cat = catalogue();
    const QString zero = vb::Format(0, cat ? cat->property("FormatoMontos").toString() : QString());
    if (ui::msgBox(this, QStringLiteral("El precio 1 asignado es ") + zero + QStringLiteral(". ¿Está seguro que desea continuar?"),
                   ui::Icon::Question, ui::Buttons::YesNo, backoffice::kMessageTitle, 2)
        == ui::Answer::Yes)
        return true;
    FocusTabOfControl(m_prices, tabs());
    return false;
}

// Asks separately about each doubtful price, and the first answer other than Yes ends the check
// and shows the prices. With a cost of 25, prices of -1 and 20 raise a question, while 0 and 30 do
// not.
bool dlgReceta::confirmPriceLevels()
{
    const QObject* cat = catalogue();
    const QString format = cat ? cat->property("FormatoMontos").toString() : QString();
    const Currency cost =
        Currency::fromDouble(findChild<widgets::NumberField*>(QStringLiteral("ctrlCostoUltimo"))->Value());
    const QList<Currency> prices = m_prices->Precios();
    for (int i = 0; i < prices.size(); ++i) {
        const Currency price = prices[i];
        QString question;
        // A price of exactly 0 matches neither condition, so an unfilled level raises no question.
        if (price < Currency())
            question = QStringLiteral("El precio %1 asignado es %2, menor que cero. ¿Está seguro que desea continuar?")
                           .arg(i + 1)
                           .arg(vb::Format(price.toDouble(), format));
        else if (price > Currency() && price < cost)
            question = QStringLiteral("El precio %1 asignado (%2) es menor que el costo (%3). ¿Está seguro que desea "
                                      "continuar?")
                           .arg(i + 1)
                           .arg(vb::Format(price.toDouble(), format), vb::Format(cost.toDouble(), format));
        if (question.isEmpty())
            continue;
        if (ui::msgBox(this, question, ui::Icon::Question, ui::Buttons::YesNo, backoffice::kMessageTitle, 2)
            != ui::Answer::Yes) {
            FocusTabOfControl(m_prices, tabs());
            return false;
        }
    }
    return true;
}

// Returns an empty text if nothing changed. A change is noted under the code and description from
// before the store, so that a renamed recipe can still be matched with its earlier entries.
QString dlgReceta::logNote(int action)
{
    entities::Producto* p = product();
    if (action == 1)
        return product::recipeAddedNote(p->text(QStringLiteral("Codigo")), p->text(QStringLiteral("Descripcion")));
    const QString changes = ComposeChangeLog();
    return changes.isEmpty() ? QString() : product::recipeChangedNote(m_before.code, m_before.description, changes);
}

// ------------------------------------------------------ production centres

void dlgReceta::CargarCProduccion()
{
    // Both are emptied before any query, so that a failure cannot leave the centres of the
    // previous record on show.
    m_centres->clear();
    m_linkedCentres.clear();
    db::Connection* cnn = connection();
    const entities::Producto* p = product();
    if (!cnn)
        return;
    std::optional<db::Recordset> rows =
        cnn->OpenRecordset(QStringLiteral("SELECT Sys_PK,Descripcion FROM CProduccion ORDER BY Descripcion"));
    if (!rows)
        return; // the list stays empty, and the save is refused for it
    // A recipe without a key has no links yet, and all its centres start unticked.
    if (p && p->keyValue() > 0) {
        std::optional<db::Recordset> links = cnn->OpenRecordset(
            QStringLiteral("SELECT ICentrosProduccion FROM CProduccion_Producto_ WHERE IProductos = ?"), {p->keyValue()});
        // Leaves before any line is added. Showing every centre unticked would look like a recipe
        // without links, and saving it could replace the real ones.
        if (!links) {
            ui::msgBox(this,
                       QStringLiteral("Error %1 (%2) in procedure CargarCProduccion of Formulario dlgReceta")
                           .arg(cnn->lastErrorNumber())
                           .arg(cnn->lastErrorText()), ui::Icon::None, ui::Buttons::Ok, backoffice::kMessageTitle);
            return;
        }
        for (db::Recordset& r = *links; r.hasRow(); r.MoveNext())
            m_linkedCentres << r.field(0).asLong();
    }
    // Runs after the links are read, because the tick of each line comes from IsCentreLinked.
    for (db::Recordset& r = *rows; r.hasRow(); r.MoveNext()) {
        auto* line = new QListWidgetItem(r.field(1).asString(), m_centres);
        const qint64 key = r.field(0).asLong();
        line->setData(Qt::UserRole, key);
        // Ticked by a tap on the line (itemClicked), not by the box alone.
        line->setFlags(Qt::ItemIsEnabled);
        line->setCheckState(IsCentreLinked(key) ? Qt::Checked : Qt::Unchecked);
        // Wide enough for the text plus 56 pixels, but at least 160: a text of 80 pixels gives
        // 160, one of 150 gives 206.
        line->setSizeHint(QSize(std::max(160, m_centres->fontMetrics().horizontalAdvance(line->text()) + 56),
                                widgets::kTouchSize));
    }
}

bool dlgReceta::IsCentreLinked(qint64 centre) const
{
    return m_linkedCentres.contains(centre);
}

bool dlgReceta::AnyCentreChecked() const
{
    for (int i = 0; i < m_centres->count(); ++i)
        if (m_centres->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

// The ticks in the list are the only record of the user's choice; the keys were put under
// Qt::UserRole by CargarCProduccion.
QList<qint64> dlgReceta::tickedCentres() const
{
    QList<qint64> ticked;
    for (int i = 0; i < m_centres->count(); ++i) {
        const QListWidgetItem* line = m_centres->item(i);
        if (line->checkState() == Qt::Checked)
            ticked << line->data(Qt::UserRole).toLongLong();
    }
    return ticked;
}

// Writes nothing to the database. The text behind why is set only on failure, and the pointer must
// not be null.
bool dlgReceta::CheckProductionCentres(QString* why)
{
    const QString warning = QStringLiteral("No se pudo actualizar la lista de centros de producción.");
    db::Connection* cnn = connection();
    if (!cnn) {
        *why = warning;
        return false;
    }
    // Every ticked centre must still exist.
    const QString cause = product::centresMissing(*cnn, tickedCentres());
    // centresMissing returns an empty text when there is nothing to report; otherwise its text is
    // added to the warning.
    if (cause.isEmpty())
        return true;
    *why = warning + QStringLiteral("\r\nError al cargar Centro de producción ") + cause;
    return false;
}

bool dlgReceta::SaveProductionCentres(QString* why)
{
    db::Connection* cnn = connection();
    entities::Producto* p = product();
    const QString warning = QStringLiteral("No se pudo actualizar la lista de centros de producción.");
    // The links refer to the product by key, so a new recipe has to be stored before its centres
    // can be.
    if (!cnn || !p || p->keyValue() <= 0) {
        *why = warning;
        return false;
    }
    // The ticked keys are handed over as the complete set, not as a difference from
    // m_linkedCentres.
    const bool ok = product::replaceCentreLinks(*cnn, p->keyValue(), tickedCentres());
    if (!ok)
        *why = warning + QStringLiteral("\r\n") + cnn->lastErrorText();
    return ok;
}

// ------------------------------------------------------------- change log

product::ChangeSnapshot dlgReceta::readSnapshot(qint64 key) const
{
    db::Connection* cnn = connection();
    // Without a connection a default snapshot is returned instead of an error, so a missing log
    // does not stop the caller.
    return cnn ? product::readChangeSnapshot(*cnn, key) : product::ChangeSnapshot();
}

// Has to run before the store, while the database still holds the old values. Without a product
// the key read is 0.
void dlgReceta::TakeChangeSnapshot()
{
    const entities::Producto* p = product();
    m_before = readSnapshot(p ? p->keyValue() : 0);
}

QString dlgReceta::ComposeChangeLog() const
{
    const entities::Producto* p = product();
    // Without a before-image of its values nothing can be told.
    if (!p || m_before.money.isEmpty())
        return QString();
    // The second snapshot is read at the moment of the call. Before the store it would compare the
    // same row with itself and find no change.
    return product::composeChangeLog(m_before, readSnapshot(p->keyValue()), QLocale());
}

void dlgReceta::CancelButton()
{
    // The script hears of the discard before the dialog closes.
    JSE()->evaluate(QStringLiteral("OnDiscard()"));
    // A record saved while browsing still counts as saved.
    if (!browserMode())
        setBtnOK(false);
    // The qualified call goes straight to QDialog and passes by any override of done.
    QDialog::done(QDialog::Rejected);
}

// Returns true if both editors are available afterwards, whether registered now or earlier, so a
// repeated call succeeds too.
bool registerProductEditors(core::ObjectFactory& factory)
{
    // Each result is kept in its own variable, so that a failure here does not skip the second
    // registration. The dialogs are made without a parent, which leaves their ownership to whoever
    // asks the factory for them.
    const bool recipe = factory.registerFactory(QStringLiteral("Menuworks.dlgReceta"), [] { return new dlgReceta; })
                        || factory.contains(QStringLiteral("Menuworks.dlgReceta"));
    const bool raw = factory.registerFactory(QStringLiteral("Menuworks.dlgMatPrima"), [] { return new dlgMatPrima; })
                     || factory.contains(QStringLiteral("Menuworks.dlgMatPrima"));
    return recipe && raw;
}

} // namespace menuworks
