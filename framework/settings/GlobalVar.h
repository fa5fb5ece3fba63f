#pragma once

#include <QString>

#include <optional>

namespace db { class Connection; }

namespace settings {

// Installation-wide values kept as GlobalVar rows (VarName, VarValue). Names
// are matched without regard to case.

// The row's text; nothing when there is no row, its value is Null or the
// query fails.
std::optional<QString> readGlobalVar(db::Connection& connection, const QString& name);

// Updates the row, or adds it when there is none. False, with the reason in
// `error`, when the name is empty, a text is longer than its column or the
// database refuses.
bool writeGlobalVar(db::Connection& connection, const QString& name, const QString& value,
                    QString* error = nullptr);

} // namespace settings
