/*
 * Reads query results so that an absent connection, row or column comes back as an empty result.
 */
#include "libs/rulecore/mdlBL.h"

#include "framework/db/Connection.h"

namespace rulecore::mdlBL {

std::optional<db::Recordset> AbrirRecordset(db::Connection* Cnn, const QString& SQL, const QVariantList& values)
{
    if (!Cnn)
        return std::nullopt;
    return Cnn->OpenRecordset(SQL, values);
}

QVariant ValorCampo(const db::Recordset* Rs, const QString& Campo)
{
    // The pointer is tested first, and field() is reached only with a row and a known column.
    if (!Rs || !Rs->hasRow() || Rs->FieldIndex(Campo) < 0)
        return {};
    const db::Field field = Rs->field(Campo);
    return field.isNull() ? QVariant() : field.Value();
}

} // namespace rulecore::mdlBL
