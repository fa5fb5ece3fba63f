#pragma once

#include "framework/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

namespace db { class Connection; }
namespace settings { class NodeVars; }

namespace pos {

// The small database and log routines every screen of the POS programs
// uses. They hold no state; they work on the program's connection and
// settings, handed in.

// A snapshot of the query on the connection, or nothing when it cannot run
// (no open connection, bad SQL). `error` receives "Error <number> (<text>)"
// for a statement the engine refused, which the caller shows; a query
// without rows is an open, empty recordset. Values are bound, never spliced.
std::optional<db::Recordset> OpenRecordset(db::Connection* connection, const QString& sql,
                                           const QVariantList& values = {}, QString* error = nullptr);
// The named field of the current row; Empty when there is no row, the value
// is Null or no field has that name.
QVariant GetFieldValue(const db::Recordset* recordset, const QString& field);
// The value, or Empty when it is Null.
QVariant Nz(const QVariant& value);
// The named field of the first row; Empty for no row, a Null, a bad query,
// a missing field or a closed connection. Nothing is reported.
QVariant ScalarQuery(db::Connection* connection, const QString& sql, const QString& field,
                     const QVariantList& values = {});

// Seconds after which the self-closing dialogs close (0: never), from the
// workstation setting "dialogtimeout" (default 45), by the rule the touch
// dialogs use (fingerkit::dialogTimeoutFromText): a fraction rounds half to
// even, a negative number or a text that is no 16-bit number gives 0.
int GetDialogTimeout(const settings::NodeVars& settings);
void SetDialogTimeout(settings::NodeVars& settings, int seconds);

// The daily debug log: one file per day, "ddMMyyyy.log" in the folder
// "logPOS_Tolvena_" under the log folder; each line is the local date and
// time, "> " and the message; lines are separated by CR LF and the file
// does not end with one. Lines are appended (a day's file is never read
// back), so writing costs the same at the end of a long day as at its
// start. A line that cannot be written is lost silently.
class DebugLog
{
public:
    using Clock = std::function<QDateTime()>;

    // Mode 2 writes through Debug(); any other mode only through Write().
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    void setFolder(const QString& logFolder) { m_folder = logFolder; }
    const QString& folder() const { return m_folder; }
    // Where the time of each line comes from (tests set it).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The file the line written at `when` goes to.
    QString fileFor(const QDateTime& when) const;
    // WriteLog: writes whatever the mode.
    void Write(const QString& message) const;
    // DebugLog: writes only in mode 2.
    void Debug(const QString& message) const;

private:
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    int m_mode = 0;
    QString m_folder;
    Clock m_clock;
};

} // namespace pos
