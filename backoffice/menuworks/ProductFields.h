#pragma once

#include "framework/core/Currency.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// What the two product editors (recipes and raw materials) decide without a
// widget, each rule in one place: the fields they move between the product
// and their controls and how each is converted, the defaults of a new
// product, the automatic-code marker, the tax the workstation names for a
// new raw material, and the controls they lock together.
namespace menuworks::product {

// The product classes the editors store.
inline constexpr int kRawMaterialClass = 1;
inline constexpr int kRecipeClass = 2;

// Typed into the code, replaced by the next automatic code when saved.
inline const QString kAutoCode = QStringLiteral("<A>");
// The entity the automatic codes of products are counted under (the
// product table).
inline const QString kAutoCodeEntity = QStringLiteral("Producto");
// Every "<A>" of the typed code (exactly, in that case) replaced by the
// automatic code; a text without it comes back unchanged.
QString withAutoCode(const QString& typed, const QString& code);
bool asksForAutoCode(const QString& typed);

// Delivery days are whole: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
qint64 deliveryDays(double typed);
// The leading number of a setting's text, 0 when it starts with none
// ("7" -> 7, "12 IVA" -> 12, "x" -> 0).
qint64 leadingNumber(const QString& text);

// The workstation setting that names the tax configuration of a new raw
// material ("NodeVars" section) and its default.
inline const QString kRawMaterialTaxSection = QStringLiteral("NodeVars");
inline const QString kRawMaterialTaxKey = QStringLiteral("QJIMP_PRIMA");
inline const QString kRawMaterialTaxDefault = QStringLiteral("3");

// How a field travels between the product and its control. The first word
// says what the control shows, the second what the field gets.
enum class Kind {
    Text,         // text box / the text, as typed
    Trimmed,      // text box / the text trimmed at both ends
    Memo,         // memo box / the text, as typed
    Reference,    // reference field / the reference loaded by the chosen key
    Option,       // option list / the chosen value as a whole number
    Number,       // number box / the number
    Money,        // number box / the number as Currency (four decimals)
    DeliveryDays, // number box / the number rounded to a whole day
    Flag,         // check box / true when checked
};

enum Editors { RawMaterial = 1, Recipe = 2, Both = 3 };

struct Field
{
    const char* field;   // product column ("CodBar1")
    const char* control; // control name ("ctrlCodBar1")
    Kind kind;
    int editors;         // Editors
};

// The plain fields (one control each) in the order the editors move them;
// the code, the price control's lists and the recipe's cost analysis are
// moved by the editors themselves.
const QList<Field>& fields();
// The fields of one editor, in that order.
QList<Field> fieldsOf(int editor);

// The reference fields whose rows come from a list of the data-access
// object (the line comes from the lines of the editor's class).
struct ReferenceList
{
    const char* control;
    const char* source;     // member of the data-access object ("V_Divisas")
    const char* codeField;
    const char* listField;
    const char* caption;
};
const QList<ReferenceList>& referenceLists();
// The lines of a product class.
QString linesQuery(int productClass);

// What a new product shows, in the order the editors put it in.
struct Defaults
{
    QString code = kAutoCode;
    QString unit = QStringLiteral("PZA");
    QString unitB = QStringLiteral("PZA");
    double factorB = 1;
    double factorC = 0, factorD = 0, factorE = 0;
    int commissionType = 1; // "En Dinero"
    int commissionForm = 1; // "Por Producto"
    int valuationMethod = 1;
    int stockType = 2;      // "Inventariable"
    bool visible = true;
};
const Defaults& defaults();

// The option lists: (text, value) in the order shown.
using Options = QList<QPair<QString, int>>;
const Options& stockTypes();
const Options& commissionTypes();
const Options& commissionForms();

// The most decimals a stored amount holds (Currency).
inline constexpr int kAmountDecimals = 4;

// The alternative units B to E: their factor, their name and their status
// caption.
struct AlternativeUnit
{
    const char* factor;
    const char* unit;
    const char* caption;
};
const QList<AlternativeUnit>& alternativeUnits();

// The data controls that UnlockForm and LockForm switch together.
QStringList lockedControls(int editor);

// ------------------------------------------------------------- checking

// The check of one alternative unit and its factor (units B to E) as the
// person edits them: the unit's status caption and what becomes of the
// editor's factor-error flag (empty: it keeps its value). The unit texts
// are as typed; a unit of blanks counts as filled in for the positive
// factor and as empty afterwards.
struct FactorCheck
{
    QString caption;
    std::optional<bool> error;
};
FactorCheck checkUnitFactor(double factor, const QString& unit, const QString& standardUnit, bool unitB);

// The product columns that name one product among all classes, in the
// order they are checked, with the control each is typed in and what each
// editor says when another product holds the typed value.
struct UniqueField
{
    const char* field;
    const char* control;
    const char* recipeMessage;
    const char* rawMaterialMessage;
};
const QList<UniqueField>& uniqueFields();
// The text a product's code or bar code is looked up and stored by.
inline QString uniqueValue(const QString& typed) { return typed.trimmed(); }

// -------------------------------------------------------------- the log

// One ingredient of a recipe as its change log compares them.
class cElementosReceta
{
public:
    qint64 Elemento = 0;
    double Cantidad = 0;
    QString DescripcionIngrediente;
};

// What the change log of a recipe compares: the values of the product as
// stored, its line, its groups and its ingredients.
struct ChangeSnapshot
{
    // CostoUltimo, CDirecto, CIndirecto, Precio1..Precio5, in that order.
    QList<Currency> money;
    QString description;
    QString code;
    qint64 line = 0;
    QString lineDescription;
    QList<QPair<qint64, QString>> groups; // (key, name) in the stored order
    QList<cElementosReceta> ingredients;
};
// The money columns of a snapshot, in its order.
const QStringList& snapshotMoneyFields();
// The text of what changed from `before` to `now`, empty when nothing did;
// each change ends with " | ". Numbers use `locale`'s decimal sign.
QString composeChangeLog(const ChangeSnapshot& before, const ChangeSnapshot& now, const QLocale& locale);

// The notes of the operation log. A recipe: added, or changed (`changes`
// not empty), with the code and description it had before.
QString recipeAddedNote(const QString& code, const QString& description);
QString recipeChangedNote(const QString& code, const QString& description, const QString& changes);
QString rawMaterialNote(bool added, const QString& code, const QString& description);
// The entities the editors log their products under (auditrail::cMain).
inline constexpr int kRecipeEntity = 48;
inline constexpr int kRawMaterialEntity = 49;

} // namespace menuworks::product
