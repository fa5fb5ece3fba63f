#pragma once

#include "framework/db/Connection.h"

#include <QString>

namespace db_tests {

// "Valores": one column of each type the schema declares, as each engine
// declares it. Column names say the type.
inline QString typedTableDdl(db::Engine engine)
{
    if (engine == db::Engine::SQLite)
        return QStringLiteral(
            "CREATE TABLE Valores (Id INTEGER PRIMARY KEY AUTOINCREMENT, Entero INTEGER, Corto SMALLINT, "
            "Doble DOUBLE, Importe DECIMAL(19,4), Texto VARCHAR(200) COLLATE GENERAL_CI, "
            "TextoLargo TEXT COLLATE GENERAL_CI, Fecha DATETIME, Activo BOOLEAN, Datos BLOB)");
    return QStringLiteral(
        "CREATE TABLE Valores (Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, Entero INT, Corto SMALLINT, "
        "Doble DOUBLE, Importe DECIMAL(19,4), Texto VARCHAR(200), TextoLargo LONGTEXT, Fecha DATETIME, "
        "Activo TINYINT(1), Datos LONGBLOB) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
}

} // namespace db_tests
