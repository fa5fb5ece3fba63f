#pragma once

#include "framework/db/Connection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace settings {

// The application settings store: installation-wide values under coded keys
// ("QJCA013"), kept as GlobalVar rows on the connection handed in. Keys are
// matched without regard to case. A read never fails visibly: a missing row,
// a Null value or a failed query gives the caller's default. Switches are
// stored as "True" and "False".
class AppVars : public QObject
{
    Q_OBJECT
public:
    explicit AppVars(QObject* parent = nullptr);

    Q_INVOKABLE void SetConnection(db::Connection* connection);
    db::Connection* connection() const { return m_connection; }

    // The stored number. "True" and "False" read as -1 and 0; a text that is
    // no number gives the default.
    double GetNumber(const QString& key, double defaultValue) const;
    QString GetText(const QString& key, const QString& defaultValue) const;
    // "True"/"False", "-1"/"0" or any number (not 0 is on); anything else
    // gives the default.
    bool GetSwitch(const QString& key, bool defaultValue) const;

    // For scripts: read as a number when the default is a number, as a
    // switch when it is a Boolean, else as text.
    Q_INVOKABLE QVariant Get(const QString& key, const QVariant& defaultValue) const;

    // Writes the value: a Boolean as "True"/"False", a number in its plain
    // decimal form, anything else as its text. False, with lastErrorText(),
    // when there is no open connection or the row cannot be written.
    Q_INVOKABLE bool Set(const QString& key, const QVariant& value);

    QString lastErrorText() const { return m_lastError; }

private:
    std::optional<QString> read(const QString& key) const;

    QPointer<db::Connection> m_connection;
    QString m_lastError;
};

} // namespace settings
