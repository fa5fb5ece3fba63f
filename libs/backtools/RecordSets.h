#pragma once

#include "framework/db/Connection.h"

#include <QVariantList>

#include <optional>

namespace backtools {

// Runs a statement on a connection and gives its rows. A statement that
// returns no rows (an INSERT, say) runs and gives nothing, silently. Any
// failure, a missing or closed connection included, shows "Error <number>
// (<description>)" with the warning icon and gives nothing. Values from
// outside go in `values`, bound to the statement's "?" marks.
std::optional<db::Recordset> openRecordSet(db::Connection* connection, const QString& sql,
                                           const QVariantList& values = {});

// True when the statement's first word is one that returns rows.
bool returnsRows(const QString& sql);

} // namespace backtools
