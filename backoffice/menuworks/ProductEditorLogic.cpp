/*
 * Decides what a product editor accepts before a save, without touching a widget. checkUnits
 * judges the alternative units and leaves its verdict in m_factorError, which firstRefusal reads
 * last, so the units have to be checked again after a change for a refusal to be current.
 * fieldsToCheck then narrows the unique columns to those worth a query, and valueInUse asks the
 * database about one of them.
 */
#include "backoffice/menuworks/ProductEditorLogic.h"

#include "framework/core/TypedNumber.h"
#include "framework/db/Connection.h"

namespace menuworks::product {

QString EditorLogic::said(const char* recipeText, const char* rawMaterialText) const
{
    return QString::fromUtf8(recipe() ? recipeText : rawMaterialText);
}

QList<FactorCheck> EditorLogic::checkUnits(const QList<UnitEntry>& units, const QString& standardUnit)
{
    QList<FactorCheck> outcomes;
    bool wrong = false;
    for (qsizetype i = 0; i < units.size(); ++i) {
        // Position 0 is unit B, the one that needs a positive factor even when its unit is empty.
        FactorCheck outcome = checkUnitFactor(units[i].factor, units[i].unit, standardUnit, i == 0);
        // An outcome without a verdict (a unit left empty) does not count as wrong. The flag is
        // read before the outcome is moved into the list.
        wrong = wrong || outcome.error.value_or(false);
        outcomes << std::move(outcome);
    }
    m_factorError = wrong;
    return outcomes;
}

// The order of the tests is the order the person meets the messages in, one per attempt. For the
// numeric choices 0 means nothing chosen.
std::optional<Refusal> EditorLogic::firstRefusal(const Entries& e) const
{
    if (e.code.trimmed().isEmpty())
        return Refusal{said("Proporcione un código de receta", "Proporcione un código para la materia prima"),
                       "ctrlCodigo"};
    if (e.description.trimmed().isEmpty())
        return Refusal{said("Proporcione una descripción para la receta",
                            "Proporcione una descripción para la materia prima"),
                       "ctrlDescripcion"};
    if (!core::readTypedNumber(e.factorB).ok())
        return Refusal{QStringLiteral("Proporcione Factor B"), "ctrlFactorB"};
    if (e.currency == 0)
        return Refusal{QStringLiteral("Seleccione un tipo de divisa"), "ctrlIDivisa"};
    if (e.line == 0)
        return Refusal{QStringLiteral("Seleccione un tipo de Linea"), "ctrlILinea"};
    if (e.tax == 0)
        return Refusal{QStringLiteral("Seleccione un tipo de impuesto"), "ctrlImpuestos"};
    if (e.stockType == 0)
        return Refusal{said("Seleccione un tipo de receta", "Seleccione un tipo de materia prima"), "ctrlITipo"};
    if (e.valuation == 0)
        return Refusal{QString::fromUtf8("Seleccione método de valuación"), "ctrlMetodoValuacion"};
    if (e.unit.isEmpty())
        return Refusal{said("Seleccione la unidad para receta", "Seleccione la unidad"), "ctrlUnidad"};
    if (m_factorError)
        return Refusal{said("Existe Factores incorrectos en la receta. Verifique sus datos",
                            "Existe Factores incorrectos en la materia prima. Verifique sus datos"),
                       "ctrlFactorB"};
    return std::nullopt;
}

QList<UniqueField> EditorLogic::fieldsToCheck(const QStringList& typed, bool adding, const QStringList& stored)
{
    QList<UniqueField> fields;
    const QList<UniqueField>& all = uniqueFields();
    for (qsizetype i = 0; i < all.size(); ++i) {
        // The three lists are matched by position. A typed list that is too short reads as empty
        // there and is skipped.
        const QString value = uniqueValue(typed.value(i));
        if (value.isEmpty())
            continue;
        // A stored list that is too short counts as changed, so the column is looked up rather
        // than passed over.
        if (adding || i >= stored.size() || value != stored[i])
            fields << all[i];
    }
    return fields;
}

// Leaving out the product's own key lets a stored product keep its code.
bool EditorLogic::valueInUse(db::Connection& cnn, const char* field, const QString& value, qint64 key, bool locking)
{
    // The column is one of uniqueFields(), never input; the value is bound.
    const auto found = cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE UPPER(%1) = UPPER(?) AND Sys_PK <> ?")
                                          .arg(QLatin1String(field))
                                      + (locking ? cnn.dialect().forUpdate() : QString()),
                                  {value, key});
    // No answer counts as in use, so a failed query blocks the save instead of letting a duplicate
    // in.
    return !found || found->toLongLong() > 0;
}

} // namespace menuworks::product
