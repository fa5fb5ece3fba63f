/*
 * Reads and writes single named values with plain statements on the caller's connection. A write
 * tries UPDATE first, then INSERT, then UPDATE once more in case another workstation added the row
 * in between. The catalogue stamp is an ordinary value stored the same way.
 */
#include "framework/settings/GlobalVar.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"

namespace settings {

namespace {

const QString kTable = QStringLiteral("GlobalVar");

bool fitsColumn(const QString& column, const QString& text)
{
    return schema::textFits(kTable, column, text);
}

// The return value tells whether the statement ran, `updated` whether it met a row. On failure
// `updated` is left as it was.
bool updateRow(db::Connection& connection, const QString& name, const QString& value, bool* updated)
{
    qint64 affected = 0;
    if (!connection.Execute(QStringLiteral("UPDATE GlobalVar SET VarValue = ? WHERE VarName = ?"), {value, name},
                            &affected))
        return false;
    *updated = affected > 0;
    return true;
}

} // namespace

std::optional<QString> readGlobalVar(db::Connection& connection, const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    const auto value = connection.scalar(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = ?"), {name});
    if (!value || vb::IsNull(*value) || vb::IsEmpty(*value))
        return std::nullopt;
    return value->toString();
}

bool writeGlobalVar(db::Connection& connection, const QString& name, const QString& value, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (name.isEmpty())
        return fail(QStringLiteral("Falta el nombre de la variable."));
    // Both lengths are checked before a statement runs, so a refused text leaves the stored row as
    // it was.
    if (!fitsColumn(QStringLiteral("VarName"), name))
        return fail(QStringLiteral("El nombre de la variable \"%1\" es demasiado largo.").arg(name));
    if (!fitsColumn(QStringLiteral("VarValue"), value))
        return fail(QStringLiteral("El valor de la variable \"%1\" es demasiado largo.").arg(name));

    // An empty text is stored as one, never as Null (which reads as missing).
    const QString text = value.isNull() ? QStringLiteral("") : value;
    bool updated = false;
    if (!updateRow(connection, name, text, &updated))
        return fail(connection.lastErrorText());
    if (updated)
        return true;
    if (connection.Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue, Sys_GUID) VALUES (?, ?, ?)"),
                           {name, text, vb::NewGuidText()}))
        return true;
    // Kept now because the second UPDATE may replace the connection's error text. If that finds no
    // row either, the INSERT's reason is the one to report.
    const QString insertError = connection.lastErrorText();
    // Another workstation may have added the row in between: write over it.
    if (updateRow(connection, name, text, &updated) && updated)
        return true;
    return fail(insertError);
}

// Starts no transaction of its own, so the stamp is committed or rolled back with the caller's
// change.
bool markCatalogueChanged(db::Connection& connection, QString* error)
{
    return writeGlobalVar(connection, QLatin1String(kCatalogueStamp), vb::NewGuidText(), error);
}

// Stamps are GUIDs without order: compare them for equality only, never as older or newer.
QString catalogueStamp(db::Connection& connection)
{
    return readGlobalVar(connection, QLatin1String(kCatalogueStamp)).value_or(QString());
}

} // namespace settings
