#pragma once

struct sqlite3;

namespace db {

// Registers on an SQLite connection the MySQL-form functions that the suite's
// SQL uses (NOW, CURDATE, CURTIME, CONCAT, YEAR, MONTH, DAY, HOUR, MINUTE,
// SECOND), so both engines run the same statements; and makes text compare as
// on the server: the collation GENERAL_CI (case, accents and trailing blanks
// ignored) that every text column declares, LIKE folding the same way (the
// backslash escapes when no ESCAPE is given), UPPER/LOWER beyond ASCII.
bool registerMySqlFunctions(sqlite3* handle);

} // namespace db
