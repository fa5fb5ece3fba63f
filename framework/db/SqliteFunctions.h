#pragma once

struct sqlite3;

namespace db {

// Registers on an SQLite connection the MySQL-form functions that the suite's
// SQL uses (NOW, CURDATE, CURTIME, CONCAT, YEAR, MONTH, DAY, HOUR, MINUTE,
// SECOND), so both engines run the same statements. SQLite cannot parse LEFT
// and RIGHT as functions: write Dialect::left() and Dialect::right().
bool registerMySqlFunctions(sqlite3* handle);

} // namespace db
