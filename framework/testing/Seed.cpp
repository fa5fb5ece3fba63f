#include "framework/testing/TestDatabase.h"

namespace testing_support {

// Kept small and readable: tests name these rows in their assertions.
bool seedTestData(db::Connection& c)
{
    const QList<QVariantList> globals = {
        {QStringLiteral("QJCA001"), QStringLiteral("2")},
        {QStringLiteral("QJCA003"), QStringLiteral("$ #,#.#")},
    };
    for (const QVariantList& row : globals)
        if (!c.Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"), row))
            return false;
    return true;
}

} // namespace testing_support
