/*
 * Shows a recipe's fixed ingredients as grid rows, prices them while they are edited, and writes
 * them back to the collection they came from. SetObject supplies the collection and InitInterface
 * builds the columns; after that ShowData fills the rows and GetData collects them. An edit
 * reported by m_strip copies the chosen product's units, factors and cost into the row, then works
 * out its amount, the shares of all rows and m_costoDirecto, which OnAfterCalcularPorcentaje
 * announces. Hidden columns keep the units and factors per row, so amounts need no further lookup.
 * m_loadIncomplete makes GetData refuse after an abandoned load.
 */
#include "backoffice/dishform/CtrRecetaConstante.h"
#include "backoffice/MessageTitle.h"

#include "framework/datacore/DataRoot.h"
#include "framework/assistkit/Asistentes.h"
#include "framework/core/Currency.h"
#include "framework/entities/Entities.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"

#include <QPalette>

#include <algorithm>

namespace dishform {

namespace {

using widgets::ColumnDefinition;

// These are the names of the grid's hidden unit columns. The order matters: the first is the base
// unit, which has no factor, so the unit at index i uses kFactors[i - 1].
const QStringList kUnits{QStringLiteral("UnidadA"), QStringLiteral("UnidadB"), QStringLiteral("UnidadC"),
                         QStringLiteral("UnidadD"), QStringLiteral("UnidadE")};
// Unlike the unit names, these serve both as columns of Producto and as fields of the grid, so a
// change here affects the query and the rows alike.
const QStringList kFactors{QStringLiteral("FactorB"), QStringLiteral("FactorC"), QStringLiteral("FactorD"),
                           QStringLiteral("FactorE")};

// The two flags are stored as -1 for set and 0 for clear.
ColumnDefinition column(const char* caption, const char* field, int kind, int valueType, int size,
                        bool hidden = false, bool readOnly = false)
{
    ColumnDefinition c;
    c.caption = QString::fromUtf8(caption);
    c.fieldName = QString::fromUtf8(field);
    c.editorKind = kind;
    c.valueType = valueType;
    c.size = size;
    c.hidden = hidden ? -1 : 0;
    c.readOnly = readOnly ? -1 : 0;
    return c;
}

// The Descripcion cell holds the product's key, and the lookup shows the description for it.
// Clase, PKReemplazo, the units and the factors are hidden: they carry what the calculations and
// GetData need to know about the row.
QList<ColumnDefinition> columnDefinitions()
{
    using namespace widgets;
    QList<ColumnDefinition> c{
        column("Código", "Codigo", ButtonEditor, TextValue, 25),
        column("Descripción", "Descripcion", LookupEditor, TextValue, 250),
        column("Unidad", "Unidad", PickListEditor, TextValue, 25),
        column("Cantidad", "Cantidad", NumberEditor, DecimalNumber, 25),
        column("Costo", "Costo", CurrencyEditor, DecimalNumber, 25, false, true),
        column("Importe", "Importe", CurrencyEditor, DecimalNumber, 25, false, true),
        column("% Representación", "Representacion", PlainEditor, DecimalNumber, 3, false, true),
        column("Clase", "Clase", PlainEditor, TextValue, 25, true),
        column("Demasiado", "Demasiado", NumberEditor, DecimalNumber, 25),
        column("Mucho", "Mucho", NumberEditor, DecimalNumber, 25),
        column("Poco", "Poco", NumberEditor, DecimalNumber, 25),
        column("Omitible", "Omitible", CheckEditor, YesNo, 25),
        column("Reemplazo", "Reemplazo", ButtonEditor, TextValue, 25),
        column("PKReemplazo", "PKReemplazo", PlainEditor, WholeNumber, 250, true),
    };
    for (const char* unit : {"unidadA", "unidadB", "unidadC", "unidadD", "unidadE"})
        c << column(unit, unit, PlainEditor, TextValue, 20, true);
    for (const char* factor : {"FactorB", "FactorC", "FactorD", "FactorE"})
        c << column(factor, factor, PlainEditor, TextValue, 20, true);
    return c;
}

// A cell with 0 in it counts as filled, which lets the callers tell a quantity of 0 from one not
// entered yet.
bool hasValue(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

} // namespace

CtrRecetaConstante::CtrRecetaConstante(QWidget* parent) : RecipeGrid(parent)
{
    setObjectName(QStringLiteral("CtrRecetaConstante"));
    connect(m_strip, &widgets::Tablestrip::afterEdit, this, &CtrRecetaConstante::onAfterEdit);
    connect(m_strip, &widgets::Tablestrip::editorPreparation, this, &CtrRecetaConstante::onEditorPreparation);
    // This path redoes the shares and the direct cost from the amounts already in the rows; the
    // amounts themselves are not worked out again.
    connect(m_strip, &widgets::Tablestrip::recompute, this, &CtrRecetaConstante::recalculateShares);
    connect(m_strip, &widgets::Tablestrip::focusedRowChanged, this,
            [this](int, int now) { loadRowUnits(now); });
    m_strip->setEditButtonHandler([this](const QString& field, int row) { return onEditButton(field, row); });
}

CtrRecetaConstante::~CtrRecetaConstante() = default;

// The pointers are kept, not copied, so the objects must live as long as this control uses them.
// InitInterface opens its product list on the root given here, so this call comes first.
void CtrRecetaConstante::SetObject(entities::Coleccion* obj, datacore::DataRoot* YBO,
                                   assistkit::Asistentes* mAsistentes, const QString& mAppName)
{
    m_elements = obj;
    m_root = YBO;
    m_assistants = mAsistentes;
    m_appName = mAppName;
}

// Before InitInterface there is no list to query again: the key is just stored, and InitInterface
// uses it for its first query. A negative key is bound as 0. Setting the same key again does
// nothing.
void CtrRecetaConstante::setRecetaActual(qint32 v)
{
    const bool changed = v != m_recetaActual;
    m_recetaActual = v;
    if (!changed)
        return;
    if (const std::shared_ptr<widgets::LookupSource> list = ingredients()) {
        list->Requery({qint64(std::max<qint32>(v, 0))});
        m_grid->viewport()->update();
    }
}

// Null until the strip has been set up, so callers have to check. The list's current product is
// shared state: fillRowFromProduct and onEditorPreparation both work on whichever one is current.
std::shared_ptr<widgets::LookupSource> CtrRecetaConstante::ingredients() const
{
    if (!rows() || m_strip->definition().lookups.isEmpty())
        return nullptr;
    return m_strip->definition().lookups.first().recordset;
}

// Runs once; later calls return at once. The amount format and the decimals are read here, so they
// have to be set before the first call to take effect.
void CtrRecetaConstante::InitInterface()
{
    if (m_built)
        return;
    widgets::LookupSource::Query query;
    // fillRowFromProduct reads its units, factors, costs and class from this list, so a column
    // removed here is missing there.
    query.columns = QStringList{QStringLiteral("Sys_PK"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                                QStringLiteral("Unidad")}
                    + QStringList{QStringLiteral("UnidadB"), QStringLiteral("UnidadC"), QStringLiteral("UnidadD"),
                                  QStringLiteral("UnidadE"), QStringLiteral("CodBar1"), QStringLiteral("CodBar2"),
                                  QStringLiteral("CodBar3"), QStringLiteral("CostoUltimo"),
                                  QStringLiteral("CostoPromedio"), QStringLiteral("IClase")}
                    + kFactors;
    query.from = QStringLiteral("Producto");
    // The recipe shown is left out (no product has key 0, so a new recipe
    // leaves out nothing); setRecetaActual binds the next one.
    query.where = QStringLiteral("Sys_PK<>? AND COALESCE(uf_inhabilitado,0)<>1 AND IClase<>999");
    // One value for the one placeholder. setRecetaActual passes a list of the same length to
    // Requery, so a placeholder added to the condition needs its value in both places.
    query.values << qint64(std::max<qint32>(m_recetaActual, 0));
    // The key as second criterion gives products with the same description a fixed order.
    query.orderBy = QStringList{QStringLiteral("Descripcion"), QStringLiteral("Sys_PK")};

    widgets::LookupDefinition lookup;
    // What a chosen product leaves in the cell is this key, which is why GetData can read
    // Descripcion as a number.
    lookup.keyField = QStringLiteral("Sys_PK");
    lookup.codeField = QStringLiteral("Codigo");
    lookup.displayField = QStringLiteral("Descripcion");
    lookup.searchFields = QStringLiteral("CodBar1,CodBar2,CodBar3");
    lookup.recordset = openLookup(m_root, query);
    lookup.listFields = QStringLiteral("Descripcion;Codigo");

    widgets::GridToolbarSetup setup;
    setup.lookups = {lookup};
    setup.columns = columnDefinitions();
    // These are captions, not field names: "Código", not "Codigo". A caption changed in
    // columnDefinitions has to be changed here too.
    setup.editableColumns = QStringList{QStringLiteral("Código"), QStringLiteral("Descripción"),
                                        QStringLiteral("Unidad"), QStringLiteral("Cantidad"),
                                        QStringLiteral("Demasiado"), QStringLiteral("Mucho"),
                                        QStringLiteral("Poco"), QStringLiteral("Omitible"),
                                        QStringLiteral("Reemplazo"), QStringLiteral("<Nueva Fila>")};
    setup.amountFormat = m_formatoMontos;
    setup.amountDecimals = m_decPreMontos;
    m_strip->setup(m_grid, setup);

    // The row set and its columns can be reached only after the setup above, so the colours,
    // decimals and widths are set here and then applied with refreshColumns.
    widgets::GridRowSet* r = rows();
    const QColor grey = palette().color(QPalette::Button);
    for (const char* name : {"Costo", "Importe", "Representacion"})
        r->column(QLatin1String(name))->background = grey;
    for (const char* name : {"Representacion", "Demasiado", "Mucho", "Poco"})
        r->column(QLatin1String(name))->decimals = 2;
    // No decimals configured for volumes means 4 here, not whole numbers.
    r->column(QStringLiteral("Cantidad"))->decimals = m_decVolumen == 0 ? 4 : m_decVolumen;
    const QList<std::pair<const char*, int>> widths{{"Representacion", 100}, {"Cantidad", 60}, {"Costo", 70},
                                                    {"Importe", 70},         {"Demasiado", 70}, {"Mucho", 60},
                                                    {"Poco", 60},            {"Omitible", 60}};
    for (const auto& [name, width] : widths)
        r->column(QLatin1String(name))->width = width;
    r->column(QStringLiteral("Descripcion"))->width = 240;
    m_strip->refreshColumns();
    m_strip->setBooleanSwitch(true);
    m_built = true;
}

// A cleared grid no longer holds a partial load, so the block on GetData is lifted.
void CtrRecetaConstante::Clear()
{
    m_loadIncomplete = false;
    RecipeGrid::Clear();
}

// Each element becomes a row that is then treated as if its product had just been chosen, which
// fills in the units, the cost and the amount. The connection is the root's if it has one,
// otherwise the one found through the collection's parents; it is used to load the replacements.
void CtrRecetaConstante::ShowData()
{
    widgets::GridRowSet* r = rows();
    if (!r || !m_elements)
        return;
    m_loadIncomplete = false;
    r->setActive(false);
    r->setActive(true);
    db::Connection* cnn = m_root && m_root->ADOCnn() ? m_root->ADOCnn() : m_elements->SearchParentCnn();
    const QList<datacore::DataObject*> elements = m_elements->Elements();
    int shown = 0;
    for (datacore::DataObject* object : elements) {
        auto* element = qobject_cast<entities::Entity*>(object);
        if (!element)
            continue;
        r->append();
        ++shown;
        // The quantity goes in before the product is processed, because fillRowFromProduct puts 1
        // into an empty quantity. Stored quantities are in the base unit, and the row starts in
        // that unit.
        r->setValue(QStringLiteral("Cantidad"), element->real(QStringLiteral("Cantidad")));
        r->setValue(QStringLiteral("Descripcion"), QString::number(element->referenceKey(QStringLiteral("Elemento"))));
        // onAfterEdit chooses its branch by the focused column, so the focus must be on
        // Descripcion before rowEdited reports the row.
        m_strip->setFocusedColumn(QStringLiteral("Descripcion"));
        r->setValue(QStringLiteral("Demasiado"), element->real(QStringLiteral("CantDemasiado")));
        r->setValue(QStringLiteral("Mucho"), element->real(QStringLiteral("CantMucho")));
        r->setValue(QStringLiteral("Poco"), element->real(QStringLiteral("CantPoco")));
        r->setValue(QStringLiteral("Omitible"), element->flag(QStringLiteral("Omitible")));
        const qint64 replacement = element->referenceKey(QStringLiteral("Reemplazo"));
        // Keys start at 1; anything lower means the element has no replacement.
        if (replacement >= 1) {
            entities::Producto product;
            if (product.LoadFromADOConnection(replacement, QString(), cnn, 1)) {
                r->setValue(QStringLiteral("Reemplazo"), product.text(QStringLiteral("Descripcion")));
                r->setValue(QStringLiteral("PKReemplazo"), replacement);
            } else {
                // The replacement is kept by its key, so that collecting the
                // rows again does not lose it.
                r->setValue(QStringLiteral("Reemplazo"), QStringLiteral("(clave %1)").arg(replacement));
                r->setValue(QStringLiteral("PKReemplazo"), replacement);
                if (ui::msgBox(this, QStringLiteral("Error al cargar elementos de la receta."), ui::Icon::Warning,
                               ui::Buttons::YesNo, backoffice::kMessageTitle)
                    == ui::Answer::No) {
                    // The user chose not to go on, so the remaining elements are not shown.
                    // Without this flag GetData would take the short list for the whole recipe and
                    // drop the rest.
                    m_loadIncomplete = true;
                    r->post();
                    break;
                }
            }
        }
        m_strip->rowEdited(r->current());
        r->post();
    }
    topUpAndRewind(shown);
    // With no elements there is no row whose processing would update the direct cost, so it is set
    // to 0 and announced here.
    if (elements.isEmpty()) {
        m_costoDirecto = 0;
        emit OnAfterCalcularPorcentaje();
    }
}

// Tells how many base units one of the row's unit contains. If Unidad equals the text in UnidadC,
// the index is 2 and kFactors[1], FactorC, is read. The base unit, an empty unit and a name not
// found among the five all give 1.
double CtrRecetaConstante::unitFactor(int row) const
{
    const widgets::GridRowSet* r = rows();
    const QVariant unit = r->value(row, QStringLiteral("Unidad"));
    int index = 0;
    if (hasValue(unit))
        for (int i = 0; i < kUnits.size(); ++i) {
            const QVariant name = r->value(row, kUnits[i]);
            if (hasValue(name) && name.toString() == unit.toString()) {
                index = i;
                break;
            }
        }
    if (index == 0)
        return 1;
    return r->value(row, kFactors[index - 1]).toString().toDouble();
}

// Returns false before the collection is touched when there is nothing to collect from or the load
// was abandoned, so the stored elements stay as they were.
bool CtrRecetaConstante::GetData()
{
    widgets::GridRowSet* r = rows();
    if (!r || !m_elements)
        return false;
    if (m_loadIncomplete) {
        ui::msgBox(this, QStringLiteral("Error al cargar elementos de la receta."), ui::Icon::Warning,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
        return false;
    }
    r->moveFirst();
    // The stored rows are replaced by the grid's rows at the product's store:
    // the stored members are given the grid's rows in their order, so that a
    // row shown as it was is not written again; the rest are new rows.
    QList<datacore::DataObject*> stored = m_elements->TakeElements();
    m_elements->ReplaceStoredOnUpdate();
    // Rows without a product or without a quantity above 0 are passed over, and so leave the
    // recipe. The test comes before NextElement, so such a row does not use up a stored element.
    for (int row = 0; row < r->count(); ++row) {
        const QVariant product = r->value(row, QStringLiteral("Descripcion"));
        const QVariant quantity = r->value(row, QStringLiteral("Cantidad"));
        if (!hasValue(product) || product.toString().trimmed().isEmpty() || !hasValue(quantity)
            || quantity.toDouble() <= 0)
            continue;
        auto* element = qobject_cast<entities::Entity*>(m_elements->NextElement(stored));
        if (!element)
            continue;
        // The unit itself is not stored: 2 of a unit with factor 12 is saved as 24 and is shown
        // next time as 24 of the base unit.
        element->setIfChanged(QStringLiteral("Cantidad"), quantity.toDouble() * unitFactor(row));
        element->setReferenceKeyIfChanged(QStringLiteral("Elemento"), product.toLongLong());
        element->setIfChanged(QStringLiteral("CantDemasiado"), r->value(row, QStringLiteral("Demasiado")).toDouble());
        element->setIfChanged(QStringLiteral("CantMucho"), r->value(row, QStringLiteral("Mucho")).toDouble());
        element->setIfChanged(QStringLiteral("CantPoco"), r->value(row, QStringLiteral("Poco")).toDouble());
        element->setIfChanged(QStringLiteral("Omitible"), r->value(row, QStringLiteral("Omitible")).toBool());
        const qint64 replacement = r->value(row, QStringLiteral("PKReemplazo")).toLongLong();
        // Emptying the visible name is enough to remove a replacement, even though its key is
        // still in the hidden column.
        const bool named = !r->value(row, QStringLiteral("Reemplazo")).toString().trimmed().isEmpty();
        element->setReferenceKeyIfChanged(QStringLiteral("Reemplazo"), named && replacement > 0 ? replacement : 0);
    }
    // The elements taken out and not reused belong to this method now, so they are deleted here.
    qDeleteAll(stored);
    return true;
}

// A new product or quantity goes through the product data again, while a new unit changes just the
// amount and the shares. In a row that has no product yet, nothing is calculated.
void CtrRecetaConstante::onAfterEdit(int row)
{
    widgets::GridRowSet* r = rows();
    r->setCurrent(row);
    const QString field = m_strip->focusedColumn().toLower();
    const bool hasQuantity = hasValue(r->value(QStringLiteral("Cantidad")));
    if (field == QLatin1String("codigo") || field == QLatin1String("descripcion")
        || field == QLatin1String("cantidad")) {
        if (!hasValue(r->value(QStringLiteral("Descripcion"))))
            return;
        fillRowFromProduct();
        // Read again rather than taken from hasQuantity, because fillRowFromProduct may just have
        // put a quantity in.
        if (hasValue(r->value(QStringLiteral("Cantidad")))) {
            recalculateRowAmount();
            recalculateShares();
        }
    } else if (field == QLatin1String("unidad") && hasQuantity) {
        recalculateRowAmount();
        recalculateShares();
    }
}

// Copies the list's current product into the current row and posts it. The amount is left to
// recalculateRowAmount, which needs the cost, units and factors written here. Without a current
// product the row stays as it is.
void CtrRecetaConstante::fillRowFromProduct()
{
    const auto list = ingredients();
    if (!list || !list->hasCurrent())
        return;
    const db::Recordset& product = list->current();
    widgets::GridRowSet* r = rows();
    QStringList units;
    for (const char* name : {"Unidad", "UnidadB", "UnidadC", "UnidadD", "UnidadE"})
        if (!product.field(QLatin1String(name)).isNull())
            units << product.field(QLatin1String(name)).asString();
    r->column(QStringLiteral("Unidad"))->items = units;

    r->edit();
    r->setValue(QStringLiteral("Unidad"), product.value(QStringLiteral("Unidad")));
    r->setValue(QStringLiteral("Clase"), product.value(QStringLiteral("IClase")));
    const Currency average = product.field(QStringLiteral("CostoPromedio")).asCurrency();
    const Currency last = product.field(QStringLiteral("CostoUltimo")).asCurrency();
    // The settings object is created at first use and kept for later rows.
    if (!m_settings)
        m_settings = std::make_unique<settings::NodeVars>();
    const QString rule = m_settings->Get(QStringLiteral("Tolvena"), QStringLiteral("Config"),
                                         QStringLiteral("_RecetasCosto"), QStringLiteral("1"));
    // With an average of 1.40 and a last cost of 1.50, rule "0" gives 1.40, "1" gives 1.50, and
    // any other value gives the greater, 1.50. Under "0" an average of 0 falls back to the last
    // cost, so a product without an average is not priced at nothing.
    Currency cost = last;
    if (rule == QLatin1String("0"))
        cost = average > Currency() ? average : last;
    else if (rule != QLatin1String("1"))
        cost = average > last ? average : last;
    r->setValue(QStringLiteral("Costo"), cost.toDouble());

    // A new row starts at 1. If the cell held 3 and -2 is typed, the message appears and 3 comes
    // back.
    const QVariant quantity = r->value(QStringLiteral("Cantidad"));
    if (!hasValue(quantity)) {
        r->setValue(QStringLiteral("Cantidad"), 1.0);
    } else if (quantity.toDouble() <= 0) {
        ui::msgBox(this, QStringLiteral("La cantidad debe ser mayor que cero"), ui::Icon::Warning, ui::Buttons::Ok,
                   backoffice::kMessageTitle);
        // The refused quantity gives way to the one the cell held; only a
        // row that held none starts at 1, as every new ingredient does.
        const QVariant before = m_strip->valueBeforeEdit(r->current(), QStringLiteral("Cantidad"));
        r->setValue(QStringLiteral("Cantidad"), hasValue(before) && before.toDouble() > 0 ? before : QVariant(1.0));
    }
    // Just the empty limits become 0; values already entered survive a change of product.
    for (const char* name : {"Demasiado", "Mucho", "Poco"})
        if (!hasValue(r->value(QLatin1String(name))))
            r->setValue(QLatin1String(name), 0.0);
    const QStringList productUnits{QStringLiteral("Unidad"), QStringLiteral("UnidadB"), QStringLiteral("UnidadC"),
                                   QStringLiteral("UnidadD"), QStringLiteral("UnidadE")};
    // Both lists are in the same order, so the product's Unidad lands in UnidadA. A null is copied
    // as an empty cell, which keeps a unit of the previous product from staying behind.
    for (int i = 0; i < kUnits.size(); ++i)
        r->setValue(kUnits[i], product.field(productUnits[i]).isNull() ? QVariant() : product.value(productUnits[i]));
    for (const QString& factor : kFactors)
        r->setValue(factor, product.field(factor).isNull() ? QVariant() : product.value(factor));
    r->post();
}

// The cost is per base unit, so the factor comes in: 2 of a unit with factor 12 at 1.50 make 12 x
// (2 x 1.50) = 36.00.
void CtrRecetaConstante::recalculateRowAmount()
{
    widgets::GridRowSet* r = rows();
    const int row = r->current();
    r->edit();
    const double amount = unitFactor(row) * (r->value(QStringLiteral("Cantidad")).toDouble()
                                             * r->value(QStringLiteral("Costo")).toDouble());
    r->setValue(QStringLiteral("Importe"), amount);
    r->post();
}

// Two passes are needed because each share depends on the total of all rows. Amounts of 30 and 10
// give 75 and 25 percent; if the second row has class "3", it still counts in the total and in the
// shares, but the direct cost is 30.
void CtrRecetaConstante::recalculateShares()
{
    widgets::GridRowSet* r = rows();
    if (!r)
        return;
    const int remembered = r->current();
    double total = 0;
    for (int row = 0; row < r->count(); ++row)
        if (hasValue(r->value(row, QStringLiteral("Importe"))))
            total += r->value(row, QStringLiteral("Importe")).toDouble();
    double direct = 0;
    for (int row = 0; row < r->count(); ++row) {
        const QVariant amount = r->value(row, QStringLiteral("Importe"));
        if (!hasValue(amount))
            continue;
        // A total of 0 would mean dividing by zero, so the shares are then left as they are.
        if (total != 0)
            r->setValue(row, QStringLiteral("Representacion"), amount.toDouble() * 100 / total);
        if (r->value(row, QStringLiteral("Clase")).toString().trimmed() != QLatin1String("3"))
            direct += amount.toDouble();
    }
    m_costoDirecto = direct;
    // The row that was current is restored before the signal, so listeners find the grid where the
    // user left it and the new direct cost already set.
    r->setCurrent(remembered);
    emit OnAfterCalcularPorcentaje();
}

// The choices belong to the Unidad column and not to a single row, so they are exchanged each time
// the focus moves to another row. They come from that row's hidden units, not from the product
// list.
void CtrRecetaConstante::loadRowUnits(int row)
{
    widgets::GridRowSet* r = rows();
    if (!r || !r->column(QStringLiteral("Unidad")))
        return;
    QStringList units;
    for (const QString& name : kUnits)
        if (hasValue(r->value(row, name)))
            units << r->value(row, name).toString();
    r->column(QStringLiteral("Unidad"))->items = units;
}

void CtrRecetaConstante::onEditorPreparation(int row, int, const QString& fieldName)
{
    // The switch is off while Reemplazo is being edited and goes back on as soon as an editor for
    // another field is prepared.
    if (fieldName == QLatin1String("Reemplazo"))
        m_strip->setBooleanSwitch(false);
    else if (!m_strip->BooleanSwitch())
        m_strip->setBooleanSwitch(true);
    const QVariant product = rows()->value(row, QStringLiteral("Descripcion"));
    if (fieldName != QLatin1String("Unidad") || !hasValue(product) || product.toString() == QLatin1String("0"))
        return;
    const auto list = ingredients();
    if (!list || !list->hasCurrent())
        return;
    // The choices are built anew from the list's current product, and the first one is
    // preselected. Rows with no product, or with "0" as product, do not get this far.
    widgets::GridListEditor* editor = m_strip->ListEditor();
    editor->Clear();
    int index = 0;
    for (const char* name : {"Unidad", "UnidadB", "UnidadC", "UnidadD"})
        editor->AddItem(list->current().field(QLatin1String(name)).asString(), index++);
    editor->setValue(0);
}

// True means the button has been dealt with here. That includes Reemplazo without an assistant,
// where a click does nothing.
bool CtrRecetaConstante::onEditButton(const QString& fieldName, int row)
{
    if (fieldName.toLower() != QLatin1String("reemplazo"))
        return false;
    if (!m_assistants)
        return true;
    const assistkit::ProductChoice choice =
        m_assistants->BuscarProducto(QString(), false, false, false, true, false, false, false, this);
    // Without a chosen product the row keeps its replacement. Key and description are written
    // together because GetData stores a replacement only when both are present.
    if (choice.key > 0) {
        widgets::GridRowSet* r = rows();
        r->setCurrent(row);
        r->edit();
        r->setValue(QStringLiteral("PKReemplazo"), choice.key);
        r->setValue(QStringLiteral("Reemplazo"), choice.description);
        r->post();
    }
    return true;
}

} // namespace dishform
