#pragma once

#include "framework/db/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace db { class Connection; }

// The two recordset routines the business rules read with. Neither reports
// an error: a query that cannot run gives no recordset, a value that cannot
// be read gives Empty (an invalid QVariant).
namespace rulecore::mdlBL {

// A snapshot of the query on the connection; nothing when there is no
// connection or the query fails. Values are bound, never spliced.
std::optional<db::Recordset> AbrirRecordset(db::Connection* Cnn, const QString& SQL, const QVariantList& values = {});

// The column's value in the current row: Empty when there is no recordset,
// no current row, no such column, or the value is Null.
QVariant ValorCampo(const db::Recordset* Rs, const QString& Campo);

} // namespace rulecore::mdlBL
