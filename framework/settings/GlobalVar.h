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

// The catalogue's change stamp: every change of what the tills sell (a
// product, its prices, groups, lines, centres) gives it a new value inside
// the change's own transaction, so that a program holding catalogue rows
// (the order control's product bars) reads one row to know whether they
// are still as stored.
inline constexpr char kCatalogueStamp[] = "CAT_CambioCatalogo";
bool markCatalogueChanged(db::Connection& connection, QString* error = nullptr);
// The stamp as stored; empty when none was written yet or it cannot be read.
QString catalogueStamp(db::Connection& connection);

} // namespace settings
