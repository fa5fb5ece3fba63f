/*
 * Runs queries and reads single fields without failing on a closed connection or a missing row,
 * reads and stores the dialogs' time-out, and appends to the daily log. The single-value query
 * goes through the same opening and field routines as the screens' own queries, so both treat Null
 * and missing fields alike.
 */
#include "pos/shared/shell/ShellData.h"

#include "controls/fingerkit/mdlCtr.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/settings/NodeVars.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>


namespace pos {

namespace {

// Reading and storing the time-out share these names, so both reach the same setting.
const QString Application = QStringLiteral("Tolvena");
const QString Section = QStringLiteral("POSVAR");
const QString TimeoutKey = QStringLiteral("dialogtimeout");

} // namespace

std::optional<db::Recordset> OpenRecordset(db::Connection* connection, const QString& sql, const QVariantList& values,
                                           QString* error)
{
    // Cleared before the connection check: nothing returned with an empty error means no open
    // connection, while a refused statement fills it.
    if (error)
        error->clear();
    if (!connection || !connection->isOpen())
        return std::nullopt;
    std::optional<db::Recordset> rs = connection->OpenRecordset(sql, values);
    if (!rs && error)
        *error = QStringLiteral("Error %1 (%2)").arg(connection->lastErrorNumber()).arg(connection->lastErrorText());
    return rs;
}

QVariant GetFieldValue(const db::Recordset* recordset, const QString& field)
{
    // FieldIndex is below 0 for an unknown name, so value() is asked only for a field that exists
    // on a current row.
    if (!recordset || !recordset->hasRow() || recordset->FieldIndex(field) < 0)
        return {};
    return Nz(recordset->value(field));
}

QVariant Nz(const QVariant& value)
{
    return vb::IsNull(value) ? QVariant() : value;
}

QVariant ScalarQuery(db::Connection* connection, const QString& sql, const QString& field, const QVariantList& values)
{
    const std::optional<db::Recordset> rs = OpenRecordset(connection, sql, values);
    if (!rs)
        return {};
    return GetFieldValue(&*rs, field);
}

int GetDialogTimeout(const settings::NodeVars& settings)
{
    // The touch dialogs and the program read the setting by one rule.
    return fingerkit::dialogTimeoutFromText(settings.Get(Application, Section, TimeoutKey, QStringLiteral("45")));
}

void SetDialogTimeout(settings::NodeVars& settings, int seconds)
{
    settings.Set(Application, Section, TimeoutKey, QString::number(seconds));
}

QString DebugLog::fileFor(const QDateTime& when) const
{
    // With the folder "/var/pos", a line of 5 March 2024 goes to
    // "/var/pos/logPOS_Tolvena_/05032024.log".
    return QDir(m_folder).filePath(QStringLiteral("logPOS_Tolvena_/") + when.toString(QStringLiteral("ddMMyyyy"))
                                   + QStringLiteral(".log"));
}

void DebugLog::Write(const QString& message) const
{
    if (m_folder.isEmpty())
        return;
    // The clock is read once, so a line written around midnight carries the date of the file it
    // lands in.
    const QDateTime when = now();
    const QString path = fileFor(when);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QFile file(path);
    if (!file.open(QIODevice::Append))
        return;
    QString line = QLocale::system().toString(when, QLocale::ShortFormat) + QStringLiteral("> ") + message;
    // The separator goes before the line and only into a file with content, so a new file does not
    // start with a blank line.
    if (file.size() > 0)
        line.prepend(QStringLiteral("\r\n"));
    file.write(line.toUtf8());
}

void DebugLog::Debug(const QString& message) const
{
    if (m_mode == 2)
        Write(message);
}

} // namespace pos
