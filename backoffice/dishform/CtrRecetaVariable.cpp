/*
 * Shows a recipe's group rows in a grid, checks and costs them as they are edited, and writes them
 * back to the collection. SetObject must come before InitInterface, which opens the group list on
 * the root's connection, and ShowData and GetData do nothing until the grid is built. An edit
 * reaches onAfterEdit, which corrects the cell and hands the group to calcRowCosts; that reads the
 * group's figures once and has groupCost work out three costs from them. The path ends in
 * totalDirectCost, which sums the rows and signals the result. GetData takes the way back and
 * stops at the first row that rowIsEmpty finds incomplete.
 */
#include "backoffice/dishform/CtrRecetaVariable.h"
#include "backoffice/MessageTitle.h"

#include "framework/datacore/DataRoot.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"

#include <QScopeGuard>
#include <QPalette>

#include <cmath>
#include <optional>

namespace dishform {

namespace {

// The order counts: ruleText and ruleCode pair these positions 0 to 3 with the stored codes 0, 1,
// 3 and 4, and the pick list shows them in this order. A rule added here needs its code in both
// methods.
const QStringList kRules{QStringLiteral("Ninguno"), QStringLiteral("Sumatoria"), QStringLiteral("El más caro"),
                         QStringLiteral("El más barato")};

bool hasValue(const QVariant& v)
{
    // A zero counts as a value, so a minimum of 0 passes as filled in; an invalid or null variant
    // and an empty string do not.
    return v.isValid() && !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

widgets::ColumnDefinition column(const char* caption, const char* field, int kind, int valueType, int size,
                                 bool readOnly = false)
{
    widgets::ColumnDefinition c;
    // Captions hold accented letters and are decoded as UTF-8; field names are plain ASCII.
    c.caption = QString::fromUtf8(caption);
    c.fieldName = QLatin1String(field);
    c.editorKind = kind;
    c.valueType = valueType;
    c.size = size;
    c.readOnly = readOnly ? -1 : 0;
    return c;
}

void inform(QWidget* parent, const QString& text)
{
    ui::msgBox(parent, text, ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
}

} // namespace

CtrRecetaVariable::CtrRecetaVariable(QWidget* parent) : RecipeGrid(parent)
{
    setObjectName(QStringLiteral("CtrRecetaVariable"));
    connect(m_strip, &widgets::Tablestrip::afterEdit, this, &CtrRecetaVariable::onAfterEdit);
    connect(m_strip, &widgets::Tablestrip::editorPreparation, this, &CtrRecetaVariable::onEditorPreparation);
    // A recompute request renews the sum alone: the cost cells are added up as they stand, without
    // reading the groups again.
    connect(m_strip, &widgets::Tablestrip::recompute, this, &CtrRecetaVariable::totalDirectCost);
}

QString CtrRecetaVariable::ruleText(qint64 code)
{
    switch (code) {
    case 0: return kRules[0];
    case 1: return kRules[1];
    case 3: return kRules[2];
    case 4: return kRules[3];
    // Code 2 ends here too. The empty text then counts as a missing rule in rowIsEmpty, so GetData
    // stops at such a row until a rule is chosen.
    default: return {};
    }
}

int CtrRecetaVariable::ruleCode(const QString& text)
{
    // Upper and lower case are treated alike, and the position found picks the code: "el más caro"
    // is at position 2 and gives 3.
    const QString lower = text.toLower();
    const int codes[] = {0, 1, 3, 4};
    for (int i = 0; i < kRules.size(); ++i)
        if (lower == kRules[i].toLower())
            return codes[i];
    return 0;
}

void CtrRecetaVariable::SetObject(entities::Coleccion* obj, datacore::DataRoot* YBO, const QString& mAppName)
{
    // The collection and the root are held by QPointer: they belong to others, and the pointers
    // turn null when the objects are destroyed. Nothing is drawn until ShowData.
    m_rows = obj;
    m_root = YBO;
    m_appName = mAppName;
}

void CtrRecetaVariable::InitInterface()
{
    if (m_built)
        return;
    using namespace widgets;
    LookupDefinition groups;
    groups.keyField = QStringLiteral("Sys_PK");
    groups.codeField = QStringLiteral("Sys_PK");
    groups.displayField = QStringLiteral("Grupo");
    // The alias gives the name column the same name as displayField and listFields, by which the
    // list finds it.
    groups.recordset = openLookup(m_root, LookupSource::Query{{QStringLiteral("Sys_PK"), QStringLiteral("Nombre AS Grupo")},
                                                              QStringLiteral("GrupoProductos"),
                                                              {},
                                                              {},
                                                              {QStringLiteral("Nombre"), QStringLiteral("Sys_PK")}});
    groups.listFields = QStringLiteral("Grupo");

    GridToolbarSetup setup;
    // The group list must stay first, because RecipeGrid::UpdateList reads the first look-up
    // again.
    setup.lookups = {groups, LookupDefinition{}};
    // The three costs are read-only because calcRowCosts writes them from the group's figures; a
    // typed cost would be lost at the next change of factor or maximum.
    setup.columns = {column("Grupo", "Grupo", LookupEditor, TextValue, 25),
                     column("Descripción", "Descripcion", PlainEditor, TextValue, 35),
                     column("Factor", "Factor", NumberEditor, WholeNumber, 0),
                     column("Máximo", "Maximo", NumberEditor, DecimalNumber, 0),
                     column("Mínimo", "Minimo", NumberEditor, DecimalNumber, 0),
                     column("Importe adicional", "ImpAdicional", PickListEditor, TextValue, 40),
                     column("Costo directo", "CDirecto", CurrencyEditor, DecimalNumber, 0, true),
                     column("Costo mano obra", "CManoObra", CurrencyEditor, DecimalNumber, 0, true),
                     column("Costo indirecto", "CIndirecto", CurrencyEditor, DecimalNumber, 0, true),
                     ColumnDefinition{}};
    // These names are the captions, accents included, and not the field names: "Máximo" here,
    // "Maximo" in the calls on the row set.
    setup.editableColumns = {QStringLiteral("Grupo"),   QStringLiteral("Descripción"),
                             QStringLiteral("Factor"),  QStringLiteral("Máximo"),
                             QStringLiteral("Mínimo"),  QStringLiteral("Importe adicional"),
                             QStringLiteral("<Nueva Fila>"), QString()};
    setup.amountFormat = m_formatoMontos;
    setup.amountDecimals = m_decPreMontos;
    m_strip->setup(m_grid, setup);

    GridRowSet* r = rows();
    const QColor grey = palette().color(QPalette::Button);
    // The columns are fetched by field name and used without a null check, so these names must
    // match the definitions above, and the strip must be set up first.
    for (const char* name : {"CDirecto", "CManoObra", "CIndirecto"}) {
        GridColumn* c = r->column(QLatin1String(name));
        c->background = grey;
        c->width = 80;
        c->displayFormat = m_formatoMontos;
    }
    r->column(QStringLiteral("ImpAdicional"))->width = 90;
    for (const char* name : {"Factor", "Minimo", "Maximo"}) {
        r->column(QLatin1String(name))->width = 50;
        r->column(QLatin1String(name))->decimals = 2;
    }
    r->column(QStringLiteral("Grupo"))->width = 130;
    r->column(QStringLiteral("Descripcion"))->width = 200;
    r->column(QStringLiteral("ImpAdicional"))->items = kRules;
    m_strip->refreshColumns();
    m_strip->setBooleanSwitch(true);
    m_built = true;
}

void CtrRecetaVariable::ShowData()
{
    widgets::GridRowSet* r = rows();
    if (!r || !m_rows)
        return;
    // Closing and opening the row set drops the rows of an earlier load, so that ShowData can be
    // called again for another recipe.
    r->setActive(false);
    r->setActive(true);
    int shown = 0;
    for (datacore::DataObject* object : m_rows->Elements()) {
        auto* element = qobject_cast<entities::Entity*>(object);
        if (!element)
            continue;
        r->append();
        ++shown;
        r->setValue(QStringLiteral("Descripcion"), element->text(QStringLiteral("Descripcion")));
        // The cell holds the group's key as text, which onAfterEdit and GetData turn back into a
        // number; the group's name comes from the look-up list.
        r->setValue(QStringLiteral("Grupo"), QString::number(element->referenceKey(QStringLiteral("Grupo"))));
        m_strip->setFocusedColumn(QStringLiteral("Grupo"));
        r->setValue(QStringLiteral("Factor"), element->real(QStringLiteral("Factor")));
        r->setValue(QStringLiteral("Minimo"), element->real(QStringLiteral("Minimo")));
        r->setValue(QStringLiteral("Maximo"), element->real(QStringLiteral("Maximo")));
        r->setValue(QStringLiteral("ImpAdicional"), ruleText(element->number(QStringLiteral("PAdicional"))));
        r->setValue(QStringLiteral("CDirecto"), element->money(QStringLiteral("CDirectoProm")).toDouble());
        r->setValue(QStringLiteral("CManoObra"), element->money(QStringLiteral("CManoObraProm")).toDouble());
        r->setValue(QStringLiteral("CIndirecto"), element->money(QStringLiteral("CIndirectoProm")).toDouble());
        r->post();
    }
    // Elements that are not entities were skipped and not counted, so the topping up goes by the
    // rows really appended.
    topUpAndRewind(shown);
    // The sum comes after the last row, and it is signalled for an empty collection too, with 0.
    totalDirectCost();
}

QString CtrRecetaVariable::groupName(int row) const
{
    // Asks for the cell's displayed text, since value() gives the group's key, which would say
    // little in a message.
    return rows()->text(row, QStringLiteral("Grupo"));
}

// The caller needs both answers: true means skip the row, false with *complete unset means a
// message was shown and collecting must stop. Description and group alone decide whether a row is
// empty, so a row with just a factor is skipped without a word.
bool CtrRecetaVariable::rowIsEmpty(int row, bool* complete)
{
    widgets::GridRowSet* r = rows();
    *complete = false;
    const bool described = hasValue(r->value(row, QStringLiteral("Descripcion")));
    const bool grouped = hasValue(r->value(row, QStringLiteral("Grupo")));
    if (!described && !grouped)
        return true;
    if (!described) {
        inform(this, QStringLiteral("Aun no ha indicado el valor del campo descripción para el grupo ") + groupName(row));
        return false;
    }
    if (!grouped) {
        inform(this, QStringLiteral("Aun no ha indicado el grupo para el elemento ")
                         + r->value(row, QStringLiteral("Descripcion")).toString());
        return false;
    }
    // Fields are checked in this order and the first one missing ends the check, so one message is
    // shown for a row even when several fields are blank.
    const struct
    {
        const char* field;
        const char* name;
    } required[] = {{"Factor", "factor"}, {"Minimo", "mínimo"}, {"Maximo", "máximo"},
                    {"ImpAdicional", "Importe adicional"}};
    for (const auto& f : required)
        if (!hasValue(r->value(row, QLatin1String(f.field)))) {
            // arg() fills the template before the group's name is joined on, so a "%1" inside a
            // name is left as it is.
            inform(this, QStringLiteral("Aun no ha indicado el valor del campo %1 para el grupo ")
                                 .arg(QString::fromUtf8(f.name))
                             + groupName(row));
            return false;
        }
    *complete = true;
    return false;
}

bool CtrRecetaVariable::GetData()
{
    widgets::GridRowSet* r = rows();
    if (!r || !m_rows)
        return false;
    // As the fixed grid: the stored members take the grid's rows in their
    // order, and a row shown as it was is not written again.
    QList<datacore::DataObject*> stored = m_rows->TakeElements();
    m_rows->ReplaceStoredOnUpdate();
    // Whatever is still in the list on leaving is deleted, on the early returns as well.
    const auto dropStored = qScopeGuard([&stored] { qDeleteAll(stored); });
    // The root's connection comes first; without one, the connection found through the
    // collection's parent is used.
    db::Connection* cnn = m_root && m_root->ADOCnn() ? m_root->ADOCnn() : m_rows->SearchParentCnn();
    r->moveFirst();
    for (int row = 0; row < r->count(); ++row) {
        bool complete = false;
        if (rowIsEmpty(row, &complete))
            continue;
        if (!complete)
            return false;
        // An element is asked for after the row has proved complete, so blank rows use none up:
        // with rows 0 and 2 filled, they get the first and the second.
        auto* element = qobject_cast<entities::Entity*>(m_rows->NextElement(stored));
        if (!element)
            continue;
        element->setADOCnn(cnn);
        element->setIfChanged(QStringLiteral("Descripcion"), r->value(row, QStringLiteral("Descripcion")).toString());
        const qint64 key = r->value(row, QStringLiteral("Grupo")).toLongLong();
        // The group is loaded just to find out that it still exists; its key is what gets stored.
        entities::GrupoProductos group;
        if (!group.LoadFromADOConnection(key, QString(), cnn, 1)) {
            // A failed load without an error text is taken to mean that no group has this key.
            const QString cause = group.lastErrDescrip.isEmpty()
                                      ? QStringLiteral("el grupo %1 ya no existe.").arg(key)
                                      : group.lastErrDescrip;
            inform(this, QStringLiteral("Error al cargar grupo ") + cause);
            return false;
        }
        element->setReferenceKeyIfChanged(QStringLiteral("Grupo"), key);
        element->setIfChanged(QStringLiteral("Factor"), r->value(row, QStringLiteral("Factor")).toDouble());
        element->setIfChanged(QStringLiteral("Minimo"), r->value(row, QStringLiteral("Minimo")).toDouble());
        element->setIfChanged(QStringLiteral("Maximo"), r->value(row, QStringLiteral("Maximo")).toDouble());
        element->setIfChanged(QStringLiteral("PAdicional"), ruleCode(r->value(row, QStringLiteral("ImpAdicional")).toString()));
        // The costs are stored as the cells show them, without working them out again from the
        // group.
        element->setMoneyIfChanged(QStringLiteral("CDirectoProm"),
                                   Currency::fromDouble(r->value(row, QStringLiteral("CDirecto")).toDouble()));
        element->setMoneyIfChanged(QStringLiteral("CIndirectoProm"),
                                   Currency::fromDouble(r->value(row, QStringLiteral("CIndirecto")).toDouble()));
        element->setMoneyIfChanged(QStringLiteral("CManoObraProm"),
                                   Currency::fromDouble(r->value(row, QStringLiteral("CManoObra")).toDouble()));
    }
    return true;
}

void CtrRecetaVariable::totalDirectCost()
{
    widgets::GridRowSet* r = rows();
    if (!r)
        return;
    // The row current before the sum is put back ahead of the signal, so handlers find the grid
    // where the user left it.
    const int remembered = r->current();
    // The sum is kept in Currency rather than double, so that adding many rows brings in no binary
    // rounding errors.
    Currency sum;
    for (int row = 0; row < r->count(); ++row)
        if (hasValue(r->value(row, QStringLiteral("CDirecto"))))
            sum += Currency::fromDouble(r->value(row, QStringLiteral("CDirecto")).toDouble());
    r->setCurrent(remembered);
    m_costoDirecto = sum;
    // The member itself is passed by reference, so it has to be assigned first: what a handler
    // writes into it is what CostoDirecto answers.
    emit OnCDirectoChange(m_costoDirecto);
}

// Corrects the edited cell after its message, then works out the row's costs if the edited column
// affects them. The column is the strip's focused one, not an argument.
void CtrRecetaVariable::onAfterEdit(int row)
{
    widgets::GridRowSet* r = rows();
    // The reads and writes below name no row and work on the current one.
    r->setCurrent(row);
    const QString field = m_strip->focusedColumn().toLower();
    bool isGroup = false;
    // An empty or non-numeric group leaves isGroup false, and no costs are worked out until a
    // group is chosen.
    const qint64 group = r->value(QStringLiteral("Grupo")).toString().toLongLong(&isGroup);
    if (field == QLatin1String("grupo")) {
        r->edit();
        // A new group starts from one choice and no extra amount. The factor is left alone here;
        // calcRowCosts puts 1 in a blank one.
        r->setValue(QStringLiteral("Minimo"), 1.0);
        r->setValue(QStringLiteral("Maximo"), 1.0);
        r->setValue(QStringLiteral("ImpAdicional"), kRules[0]);
        r->post();
        if (isGroup)
            calcRowCosts(group);
    } else if (field == QLatin1String("factor")) {
        const QVariant factor = r->value(QStringLiteral("Factor"));
        // A blank factor passes without a message and becomes 1 in calcRowCosts; 0 or -3 is
        // reported and replaced by 1.
        if (hasValue(factor) && !(factor.toDouble() > 0)) {
            inform(this, QStringLiteral("Factor incorrecto"));
            r->setValue(QStringLiteral("Factor"), 1);
            r->post();
        }
        if (isGroup)
            calcRowCosts(group);
    } else if (field == QLatin1String("minimo")) {
        const QVariant minimum = r->value(QStringLiteral("Minimo"));
        // A blank or negative minimum becomes 0 before the comparison with the maximum, which
        // reads the cell again. With a maximum of 2, a typed 5 goes back to 2. The costs do not
        // depend on the minimum here, so they are not renewed.
        if (!hasValue(minimum) || minimum.toDouble() < 0) {
            inform(this, QStringLiteral("El valor mínimo debe ser mayor o igual a cero"));
            r->setValue(QStringLiteral("Minimo"), 0.0);
            r->post();
        }
        const QVariant maximum = r->value(QStringLiteral("Maximo"));
        if (hasValue(maximum) && r->value(QStringLiteral("Minimo")).toDouble() > maximum.toDouble()) {
            inform(this, QStringLiteral("El valor mínimo debe ser menor o igual que el máximo"));
            r->setValue(QStringLiteral("Minimo"), maximum);
            r->post();
        }
    } else if (field == QLatin1String("maximo")) {
        const QVariant maximum = r->value(QStringLiteral("Maximo"));
        const double minimum = r->value(QStringLiteral("Minimo")).toDouble();
        // A blank maximum, or one below the minimum, is raised to it: with a minimum of 2, a typed
        // 1 becomes 2. The costs follow, as the maximum multiplies them.
        if (!hasValue(maximum) || maximum.toDouble() < minimum) {
            inform(this, QStringLiteral("El valor máximo debe ser mayor o igual al mínimo"));
            r->setValue(QStringLiteral("Maximo"), r->value(QStringLiteral("Minimo")));
            r->post();
        }
        if (isGroup)
            calcRowCosts(group);
    }
}

// Expects the row to be current. It stays in edit from here to post(), so the three costs are
// stored together, and the total is taken after that.
void CtrRecetaVariable::calcRowCosts(qint64 group)
{
    widgets::GridRowSet* r = rows();
    r->edit();
    qint64 factor = 1;
    const double typed = r->value(QStringLiteral("Factor")).toDouble();
    // 2.5 counts as 2 and 3.5 as 4.
    if (typed > 0)
        factor = qint64(std::nearbyint(typed));  // halves to the even number
    else
        r->setValue(QStringLiteral("Factor"), 1);
    double maximum = 0;
    const QVariant maximo = r->value(QStringLiteral("Maximo"));
    // A maximum of 0 is accepted and stays in the cell, although groupCost counts it as 1. A
    // missing or negative one takes the minimum, in the cell too.
    if (hasValue(maximo) && maximo.toDouble() >= 0) {
        maximum = maximo.toDouble();
    } else {
        maximum = r->value(QStringLiteral("Minimo")).toDouble();
        r->setValue(QStringLiteral("Maximo"), maximum);
    }
    // One read serves all three columns. If it fails, the costs become 0 without a message.
    const std::optional<GroupSums> sums = readGroup(group);
    for (const char* name : {"CDirecto", "CManoObra", "CIndirecto"}) {
        // groupCost may change both arguments, so each column gets its own copies.
        qint64 f = factor;
        double m = maximum;
        r->setValue(QLatin1String(name), groupCost(QLatin1String(name), sums, f, m).toDouble());
    }
    r->post();
    totalDirectCost();
}

// An empty optional means the figures could not be read; a count of 0 means the group has no
// products. groupCost is silent on the first and reports the second.
std::optional<CtrRecetaVariable::GroupSums> CtrRecetaVariable::readGroup(qint64 group) const
{
    db::Connection* cnn = m_root ? m_root->ADOCnn() : nullptr;
    if (!cnn)
        return std::nullopt;
    // The group's figures, kept as its products' costs and its members
    // change: each cost column's sum, the last costs' sum, the count and how
    // many products have no positive direct cost (a database null counts as
    // 0). A group without figures has no products.
    const auto rs = cnn->OpenRecordset(
        QStringLiteral("SELECT c.Cuantos, c.SinCDirecto, c.CDirecto, c.CManoObra, c.CIndirecto, c.CostoUltimo "
                       "FROM GrupoProductosCostos c WHERE c.IGrupo = ?"),
        {group});
    if (!rs)
        return std::nullopt;
    GroupSums sums;
    // Keys are in lower case because groupCost looks them up that way. Without a row the sums are
    // filled with zeros, so the keys exist all the same.
    for (const char* name : {"CDirecto", "CManoObra", "CIndirecto", "CostoUltimo"})
        sums.sum.insert(QString::fromLatin1(name).toLower(), rs->hasRow() ? rs->field(QLatin1String(name)).asCurrency()
                                                                          : Currency());
    if (rs->hasRow()) {
        sums.count = rs->field(QStringLiteral("Cuantos")).asLong();
        sums.withoutDirectCost = rs->field(QStringLiteral("SinCDirecto")).asLong();
    }
    return sums;
}

// Three products with direct costs adding up to 30, factor 2 and maximum 2 give 10 * 2 * 2 = 40.
// The call on the last costs goes one level deep, as "costoultimo" does not meet its condition
// again.
Currency CtrRecetaVariable::groupCost(const QString& column, const std::optional<GroupSums>& group, qint64& factor,
                                      double& maximum)
{
    if (factor < 1)
        factor = 1;
    if (maximum < 1)
        maximum = 1;
    const QString lower = column.toLower();
    if (!group || !group->sum.contains(lower))
        return {};
    // This check also keeps the average below from dividing by zero.
    if (group->count == 0) {
        inform(this, QStringLiteral("Error al obtener costo ") + column);
        return {};
    }
    // A product without a positive direct cost: the group is costed on its
    // products' last costs.
    if (lower == QLatin1String("cdirecto") && group->withoutDirectCost > 0)
        return groupCost(QStringLiteral("costoultimo"), group, factor, maximum);
    const double average = group->sum.value(lower).toDouble() / double(group->count);
    // Rounding comes once, at the end: 10 over three products with factor 3 gives 10.00, where a
    // rounded average of 3.33 would give 9.99.
    return Currency::fromDouble(average * double(factor) * maximum).round(m_decPreMontos);
}

void CtrRecetaVariable::onEditorPreparation(int, int, const QString& fieldName)
{
    if (fieldName != QLatin1String("ImpAdicional"))
        return;
    widgets::GridListEditor* editor = m_strip->ListEditor();
    editor->Clear();
    // Items are numbered by position, not by stored code: "El más caro" is 2 here and 3 in the
    // collection. ruleCode goes by the text, so the two do not clash.
    for (int i = 0; i < kRules.size(); ++i)
        editor->AddItem(kRules[i], i);
    editor->setValue(0);
}

} // namespace dishform
