/*
 * Runs one SQL statement with bound values and shows failures in a message box. openRecordSet
 * checks the connection first, then returnsRows chooses between Execute and OpenRecordset by the
 * statement's first word. An empty optional stands both for a failure and for a statement without
 * a row set, so callers cannot tell the two apart by the result.
 */
#include "libs/backtools/RecordSets.h"

#include "framework/ui/MessageService.h"

#include <QRegularExpression>

namespace backtools {

namespace {

void showError(int number, const QString& description)
{
    ui::msgBox(nullptr, QStringLiteral("Error %1 (%2)").arg(number).arg(description), ui::Icon::Warning);
}

} // namespace

bool returnsRows(const QString& sql)
{
    // Leading blanks, parentheses and comments do not count.
    static const QRegularExpression lead(QStringLiteral(R"(^(?:\s|\(|--[^\n]*\n|/\*.*?\*/)*([A-Za-z]+))"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = lead.match(sql);
    if (!m.hasMatch())
        return false;
    const QString word = m.captured(1).toUpper();
    return word == QLatin1String("SELECT") || word == QLatin1String("WITH") || word == QLatin1String("SHOW")
        || word == QLatin1String("VALUES") || word == QLatin1String("PRAGMA") || word == QLatin1String("EXPLAIN");
}

std::optional<db::Recordset> openRecordSet(db::Connection* connection, const QString& sql, const QVariantList& values)
{
    if (!connection || !connection->isOpen()) {
        showError(-1, QStringLiteral("No hay una conexión abierta con la base de datos."));
        return std::nullopt;
    }
    if (!returnsRows(sql)) {
        if (!connection->Execute(sql, values))
            showError(connection->lastErrorNumber(), connection->lastErrorText());
        return std::nullopt;
    }
    std::optional<db::Recordset> rs = connection->OpenRecordset(sql, values);
    if (!rs) {
        showError(connection->lastErrorNumber(), connection->lastErrorText());
        return std::nullopt;
    }
    // A WITH that leads into an INSERT passes the first-word test but may have no columns; it
    // gives nothing, without a message.
    if (rs->FieldCount() == 0)
        return std::nullopt;
    return rs;
}

} // namespace backtools
