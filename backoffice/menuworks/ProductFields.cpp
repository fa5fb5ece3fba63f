/*
 * Keeps the fixed tables that describe the product editors, and the rules that turn typed values
 * into stored ones and a save into log text. The tables are built on first use and handed out by
 * reference, and several of them are tied to other code by position, so their order is part of
 * their meaning. For the log, two ChangeSnapshot values, before and after a save, go through
 * composeChangeLog, whose text recipeChangedNote wraps into a sentence. Nothing here reads a
 * widget or runs a query.
 */
#include "backoffice/menuworks/ProductFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace menuworks::product {

// Every occurrence of the marker is replaced, and text without it comes back unchanged. The match
// minds letter case exactly as asksForAutoCode does, so the two agree on what counts as a request
// for a code.
QString withAutoCode(const QString& typed, const QString& code)
{
    QString stored = typed;
    return stored.replace(kAutoCode, code, Qt::CaseSensitive);
}

bool asksForAutoCode(const QString& typed)
{
    return typed.contains(kAutoCode, Qt::CaseSensitive);
}

qint64 deliveryDays(double typed)
{
    // NaN and the infinities have to go first: converting them to an integer is undefined in C++.
    if (!std::isfinite(typed))
        return 0;
    // So 2.5 gives 2 and 3.5 gives 4.
    const double whole = std::nearbyint(typed); // the default rounding mode: halves to even
    // The result is held within 32 bits although the return type is wider: 3000000000 typed gives
    // 2147483647.
    if (whole >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (whole <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint64(whole);
}

// Reads the whole number a text begins with and ignores what follows: " -12 kg" gives -12, "12.5"
// gives 12, and "kg" gives 0.
qint64 leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    const int digits = end;
    // Eighteen digits always fit in a qint64, so the conversion cannot overflow; further digits
    // are dropped, not rounded.
    while (end < t.size() && t[end].isDigit() && end - digits < 18)
        ++end;
    // No digit after the optional sign, as in "-" or an empty text, reads as 0.
    if (end == digits)
        return 0;
    return t.left(end).toLongLong();
}

// Ties each product field to its control, the kind of value it holds and the editors that have it.
// The order matters to whoever walks the table, as the commission type must come before its form.
// The product code has no row here; it appears in uniqueFields and lockedControls.
const QList<Field>& fields()
{
    static const QList<Field> table = {
        {"ILinea", "ctrlILinea", Kind::Reference, Both},
        {"IMarca", "ctrlIMarca", Kind::Reference, Both},
        {"CodBar1", "ctrlCodBar1", Kind::Trimmed, Both},
        {"CodBar2", "ctrlCodBar2", Kind::Trimmed, Both},
        {"CodBar3", "ctrlCodBar3", Kind::Trimmed, Both},
        {"Descripcion", "ctrlDescripcion", Kind::Trimmed, Both},
        {"IDivisa", "ctrlIDivisa", Kind::Reference, Both},
        {"IDepartamento", "ctrlIDepartamento", Kind::Reference, Both},
        {"Unidad", "ctrlUnidad", Kind::Text, Both},
        {"FactorB", "ctrlFactorB", Kind::Number, Both},
        {"UnidadB", "ctrlUnidadB", Kind::Text, Both},
        {"FactorC", "ctrlFactorC", Kind::Number, Both},
        {"UnidadC", "ctrlUnidadC", Kind::Text, Both},
        {"FactorD", "ctrlFactorD", Kind::Number, Both},
        {"UnidadD", "ctrlUnidadD", Kind::Text, Both},
        {"FactorE", "ctrlFactorE", Kind::Number, Both},
        {"UnidadE", "ctrlUnidadE", Kind::Text, Both},
        {"CostoUltimo", "ctrlCostoUltimo", Kind::Money, Both},
        {"MetodoValuacion", "ctrlMetodoValuacion", Kind::Option, Both},
        {"Impuestos", "ctrlImpuestos", Kind::Reference, Both},
        {"PuntoReorden", "ctrlPRO", Kind::Number, Both},
        {"UtilidadMinima", "ctrlMUtil", Kind::Number, Recipe},
        {"flagLimites", "ctrlFlaglimites", Kind::Flag, Recipe},
        {"flagUtilidad", "ctrlflagUtilidad", Kind::Flag, Recipe},
        {"Proveedor1", "ctrlProveedor1", Kind::Reference, Both},
        {"Proveedor2", "ctrlProveedor2", Kind::Reference, Both},
        {"Proveedor3", "ctrlProveedor3", Kind::Reference, Both},
        {"Minimo", "ctrlMinimo", Kind::Number, Both},
        {"Maximo", "ctrlMaximo", Kind::Number, Both},
        {"DiasEntrega", "ctrlDiasEntrega", Kind::DeliveryDays, Both},
        // The type first: its list decides the forms the commission may take.
        {"TipoComision", "ctrlTipoComision", Kind::Option, Recipe},
        {"FormaComision", "ctrlFormaComision", Kind::Option, Recipe},
        {"Comision", "ctrlComision", Kind::Number, Recipe},
        {"PPuntos", "ctrlPPuntos", Kind::Money, Recipe},
        {"Notas", "ctrlNotas", Kind::Memo, Both},
        // Shown from the product only when it is stored; a new one shows the defaults.
        {"Visible", "ctrlVisible", Kind::Flag, Recipe},
        {"ITipo", "ctrlITipo", Kind::Option, Both},
    };
    return table;
}

QList<Field> fieldsOf(int editor)
{
    QList<Field> chosen;
    for (const Field& f : fields())
        if (f.editors & editor)
            chosen << f;
    return chosen;
}

// Covers the Reference fields of fields() except the line, whose choices depend on the product
// class and come from linesQuery. The three suppliers read the same view.
const QList<ReferenceList>& referenceLists()
{
    static const QList<ReferenceList> lists = {
        {"ctrlIDivisa", "V_Divisas", "Codigo", "Descripcion", "Divisa"},
        {"ctrlIMarca", "V_Marcas", "Codigo", "Descripcion", "Marca"},
        {"ctrlIDepartamento", "V_Departamentos", "Codigo", "Descripcion", "Departamento"},
        {"ctrlImpuestos", "V_CfgImpuestos", "", "Nombre", "Impuestos"},
        {"ctrlProveedor1", "V_Proveedores", "Codigo", "Nombre", "Proveedor 1"},
        {"ctrlProveedor2", "V_Proveedores", "Codigo", "Nombre", "Proveedor 2"},
        {"ctrlProveedor3", "V_Proveedores", "Codigo", "Nombre", "Proveedor 3"},
    };
    return lists;
}

// Any class other than the recipe one selects the raw-material lines, so only those two numbers
// can reach the SQL text.
QString linesQuery(int productClass)
{
    // The class is one of the editors' own two constants, never typed.
    return QStringLiteral("SELECT Sys_PK,Codigo,Descripcion FROM Linea WHERE Clase=%1").arg(
        productClass == kRecipeClass ? kRecipeClass : kRawMaterialClass);
}

const Defaults& defaults()
{
    static const Defaults values;
    return values;
}

// The values start at 1, which leaves 0 free to mean nothing chosen; EditorLogic::firstRefusal
// refuses a save on that 0.
const Options& stockTypes()
{
    static const Options options = {{QStringLiteral("No inventariable"), 1}, {QStringLiteral("Inventariable"), 2}};
    return options;
}

// Here 0 is a real choice, no commission, so it cannot be taken as a sign that the person chose
// nothing.
const Options& commissionTypes()
{
    static const Options options = {
        {QStringLiteral("Sin Comisión"), 0}, {QStringLiteral("En Dinero"), 1}, {QStringLiteral("En Porcentajes"), 2}};
    return options;
}

// As with the commission types, 0 is a choice of its own.
const Options& commissionForms()
{
    static const Options options = {{QStringLiteral("Ninguno"), 0},
                                    {QStringLiteral("Por Producto"), 1},
                                    {QStringLiteral("Por Precio"), 2},
                                    {QStringLiteral("Por Vendedor"), 3}};
    return options;
}

// Listed from B to E, the order EditorLogic::checkUnits expects: its first entry is held to the
// stricter rule for unit B, so moving a row would apply that rule to another unit.
const QList<AlternativeUnit>& alternativeUnits()
{
    static const QList<AlternativeUnit> units{{"ctrlFactorB", "ctrlUnidadB", "lblFactor"},
                                              {"ctrlFactorC", "ctrlUnidadC", "lblFactorC"},
                                              {"ctrlFactorD", "ctrlUnidadD", "lblFactorD"},
                                              {"ctrlFactorE", "ctrlUnidadE", "lblFactorE"}};
    return units;
}

// A list of its own rather than one drawn from fields(), because it also names controls without a
// row there: ctrlCodigo for both editors and ctrlPrices for recipes.
QStringList lockedControls(int editor)
{
    QStringList names = {
        QStringLiteral("ctrlCodigo"),       QStringLiteral("ctrlILinea"),         QStringLiteral("ctrlIMarca"),
        QStringLiteral("ctrlCodBar1"),      QStringLiteral("ctrlCodBar2"),        QStringLiteral("ctrlCodBar3"),
        QStringLiteral("ctrlDescripcion"),  QStringLiteral("ctrlIDivisa"),        QStringLiteral("ctrlITipo"),
        QStringLiteral("ctrlIDepartamento"), QStringLiteral("ctrlUnidad"),        QStringLiteral("ctrlFactorB"),
        QStringLiteral("ctrlUnidadB"),      QStringLiteral("ctrlFactorC"),        QStringLiteral("ctrlUnidadC"),
        QStringLiteral("ctrlFactorD"),      QStringLiteral("ctrlUnidadD"),        QStringLiteral("ctrlFactorE"),
        QStringLiteral("ctrlUnidadE"),      QStringLiteral("ctrlCostoUltimo"),    QStringLiteral("ctrlMetodoValuacion"),
        QStringLiteral("ctrlPRO"),          QStringLiteral("ctrlImpuestos"),      QStringLiteral("ctrlProveedor1"),
        QStringLiteral("ctrlProveedor2"),   QStringLiteral("ctrlProveedor3"),     QStringLiteral("ctrlMinimo"),
        QStringLiteral("ctrlMaximo"),       QStringLiteral("ctrlDiasEntrega"),    QStringLiteral("ctrlNotas"),
    };
    // These controls are named for the recipe editor only, so the raw-material editor never gets a
    // name it has no field for.
    if (editor == Recipe)
        names << QStringLiteral("ctrlVisible") << QStringLiteral("ctrlPrices") << QStringLiteral("ctrlFlaglimites")
              << QStringLiteral("ctrlflagUtilidad") << QStringLiteral("ctrlFormaComision")
              << QStringLiteral("ctrlTipoComision") << QStringLiteral("ctrlComision") << QStringLiteral("ctrlPPuntos");
    return names;
}

// ------------------------------------------------------------- checking

FactorCheck checkUnitFactor(double factor, const QString& unit, const QString& standardUnit, bool unitB)
{
    // "Not a number" fails the positive factor as 0 does.
    if (!(factor > 0) && (!unit.isEmpty() || unitB))
        return {QStringLiteral("El Factor debe ser mayor a 0"), true};
    // Outer blanks do not make two units different, but letter case does: "KG " equals "KG", while
    // "kg" is another unit.
    const QString standard = standardUnit.trimmed();
    const QString alternative = unit.trimmed();
    // The same unit under both names can only convert one to one, and two different units may not.
    // With standard unit KG, a factor of 12 is wrong for KG, and a factor of 1 is wrong for CAJA.
    if (alternative == standard && factor != 1)
        return {QStringLiteral("El factor no es correcto,debe ser 1"), true};
    if (alternative != standard && factor == 1)
        return {QStringLiteral("El factor no es correcto,debe ser diferente de 1"), true};
    // With a unit missing there is nothing to compare, so the caption is empty and the verdict is
    // none rather than right or wrong.
    if (standard.isEmpty() || alternative.isEmpty())
        return {QString(), std::nullopt};
    // For CAJA with factor 1200 and standard unit KG this reads "1 CAJA es equivalente a 1200 KG".
    // Group separators are removed, while the decimal sign stays that of the locale.
    return {QStringLiteral("1 ") + unit + QStringLiteral(" es equivalente a ")
                + QLocale().toString(factor, 'g', QLocale::FloatingPointShortest).remove(QLocale().groupSeparator())
                + QLatin1Char(' ') + standardUnit,
            false};
}

// EditorLogic::fieldsToCheck matches its typed and stored lists to these rows by position, so a
// new row or another order has to be followed by its callers. The column names go into the SQL
// text of EditorLogic::valueInUse unquoted and must stay fixed names.
const QList<UniqueField>& uniqueFields()
{
    static const QList<UniqueField> fields = {
        {"Codigo", "ctrlCodigo", "Ya existe una receta, materia prima, artículo o servicio con el código indicado",
         "Ya existe una materia prima, receta, artículo o servicio con el código indicado"},
        {"CodBar1", "ctrlCodBar1",
         "Ya existe una receta, materia prima, artículo o servicio con el Código de Barras 1 indicado",
         "Ya existe una materia prima, receta, artículo o servicio con el Código de Barras 1 indicado"},
        {"CodBar2", "ctrlCodBar2",
         "Ya existe una receta, materia prima, artículo o servicio con el Código de Barras 2 indicado",
         "Ya existe una materia prima, receta, artículo o servicio con el Código de Barras 2 indicado"},
        {"CodBar3", "ctrlCodBar3",
         "Ya existe una receta, materia prima, artículo o servicio con el Código de Barras 3 indicado",
         "Ya existe una materia prima, receta, artículo o servicio con el Código de Barras 3 indicado"},
    };
    return fields;
}

// -------------------------------------------------------------- the log

namespace {

// An amount as plain decimals: at most four, no trailing zeros, no grouping.
QString amountText(Currency amount, const QLocale& locale)
{
    QString text = amount.toString(4);
    // Zeros are cut only behind a decimal point: "12.5000" becomes "12.5" and "12.0000" becomes
    // "12", while a text such as "100" has to keep its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // The locale's decimal sign comes last, because the trimming above looks for a point.
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

// A quantity with up to 15 significant digits.
QString quantityText(double quantity, const QLocale& locale)
{
    // Fifteen digits hide the noise of binary fractions: a sum of 0.1 and 0.2 is written as 0.3.
    return QString::number(quantity, 'g', 15).replace(QLatin1Char('.'), locale.decimalPoint());
}

// The opening brings the bracket that is closed here, as in "Se cambió el precio 1 (Anterior: 10 -
// Actual: 12.5) | ". The closing bar separates the entry from the next one.
QString changed(const char* opening, const QString& before, const QString& now)
{
    return QString::fromUtf8(opening) + before + QStringLiteral(" - Actual: ") + now + QStringLiteral(") | ");
}

} // namespace

// The order is that of the money lists in ChangeSnapshot and of the openings in composeChangeLog.
// Moving a name here without moving its opening would log an amount under the wrong label.
const QStringList& snapshotMoneyFields()
{
    static const QStringList names = {QStringLiteral("CostoUltimo"), QStringLiteral("CDirecto"),
                                      QStringLiteral("CIndirecto"),  QStringLiteral("Precio1"),
                                      QStringLiteral("Precio2"),     QStringLiteral("Precio3"),
                                      QStringLiteral("Precio4"),     QStringLiteral("Precio5")};
    return names;
}

// Compares two snapshots of a product and writes one entry for each difference, in a fixed order:
// amounts, description, code, line, groups, ingredients. Identical snapshots give an empty text.
QString composeChangeLog(const ChangeSnapshot& before, const ChangeSnapshot& now, const QLocale& locale)
{
    static const char* const openings[] = {
        "Se cambió el costo ultimo (Anterior: ", "Se cambió el costo directo (Anterior: ",
        "Se cambió el costo indirecto (Anterior: ", "Se cambió el precio 1 (Anterior: ",
        "Se cambió el precio 2 (Anterior: ", "Se cambió el precio 3(Anterior: ",
        "Se cambió el precio 4 (Anterior: ", "Se cambió el precio 5 (Anterior: "};
    QString text;
    // The bound is the number of openings. A money list that is shorter yields default amounts
    // through value(), so the index cannot run past its end.
    for (int i = 0; i < 8; ++i) {
        const Currency was = before.money.value(i);
        const Currency is = now.money.value(i);
        // The amounts themselves are compared, not their texts.
        if (was != is)
            text += changed(openings[i], amountText(was, locale), amountText(is, locale));
    }
    if (before.description != now.description)
        text += changed("Se cambió la descripción (Anterior: ", before.description, now.description);
    if (before.code != now.code)
        text += changed("Se cambió la código (Anterior: ", before.code, now.code);
    // The line is compared by key but logged by description, so a line that was merely renamed
    // makes no entry.
    if (before.line != now.line)
        text += changed("Se cambió la línea (Anterior: ", before.lineDescription, now.lineDescription);

    // Groups are matched by key as well, so a renamed group counts neither as added nor as
    // removed.
    const auto holds = [](const QList<QPair<qint64, QString>>& groups, qint64 key) {
        return std::any_of(groups.begin(), groups.end(), [key](const auto& g) { return g.first == key; });
    };
    for (const auto& [key, name] : now.groups)
        if (!holds(before.groups, key))
            text += QStringLiteral("El producto se añadió al grupo ") + name + QStringLiteral(" | ");
    for (const auto& [key, name] : before.groups)
        if (!holds(now.groups, key))
            text += QStringLiteral("El producto se eliminó del grupo ") + name + QStringLiteral(" | ");

    // Each present ingredient is looked for among the earlier ones by its element key: found with
    // another quantity it is logged as modified, not found it is logged as added.
    for (const cElementosReceta& item : now.ingredients) {
        bool matched = false;
        // The search goes on after a match, so an element that was listed twice is compared with
        // both of its rows and can make two entries.
        for (const cElementosReceta& was : before.ingredients) {
            if (was.Elemento != item.Elemento)
                continue;
            matched = true;
            if (was.Cantidad != item.Cantidad)
                text += QStringLiteral(" Se modificó la cantidad del ingrediente ") + item.DescripcionIngrediente
                        + QStringLiteral(" (Anterior: ") + quantityText(was.Cantidad, locale)
                        + QStringLiteral(" , Actual: ") + quantityText(item.Cantidad, locale) + QStringLiteral(" ) | ");
        }
        if (!matched)
            text += QStringLiteral("Se agregó el ingrediente ") + item.DescripcionIngrediente
                    + QStringLiteral(" a la receta | ");
    }
    // The opposite direction: only a pass over the earlier ingredients can find those that are
    // gone.
    for (const cElementosReceta& was : before.ingredients)
        if (std::none_of(now.ingredients.begin(), now.ingredients.end(),
                         [&was](const cElementosReceta& i) { return i.Elemento == was.Elemento; }))
            text += QStringLiteral("Se eliminó el ingrediente ") + was.DescripcionIngrediente
                    + QStringLiteral(" a la receta | ");
    return text;
}

QString recipeAddedNote(const QString& code, const QString& description)
{
    return QStringLiteral("Se agregó la receta ") + code + QStringLiteral(" - ") + description + QLatin1Char('.');
}

// The changes come in as composeChangeLog left them, with the bar after the last entry, so a note
// with changes ends in " | .".
QString recipeChangedNote(const QString& code, const QString& description, const QString& changes)
{
    return QStringLiteral("Se modificó la receta ") + code + QStringLiteral(" - ") + description + QStringLiteral(": ")
           + changes + QLatin1Char('.');
}

// Unlike the recipe note, this one carries no list of changes; added only chooses the opening
// sentence.
QString rawMaterialNote(bool added, const QString& code, const QString& description)
{
    return (added ? QStringLiteral("Se ha agregado al catálogo la siguiente materia prima: ")
                  : QStringLiteral("Se ha modificado al catálogo la siguiente materia prima: "))
           + code + QStringLiteral(" -- ") + description;
}

} // namespace menuworks::product
