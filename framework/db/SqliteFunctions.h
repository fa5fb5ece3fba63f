#pragma once

struct sqlite3;

namespace db {

// Registers on an SQLite connection the MySQL-form functions that the suite's
// SQL uses (NOW, CURDATE, CURTIME, CONCAT, LEFT, RIGHT, YEAR, MONTH, DAY,
// HOUR, MINUTE, SECOND), so both engines run the same statements.
bool registerMySqlFunctions(sqlite3* handle);

} // namespace db
