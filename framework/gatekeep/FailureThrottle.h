#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

namespace gatekeep {

// How guessing a secret is slowed down, wherever one is typed (the log-in,
// the waiter terminal's passwords and identification codes): after
// FreeFailures refusals in a row under one key, each further attempt under
// it is refused without looking at what was typed until a wait has passed
// since the last refusal, a wait that doubles with each refusal (2 s, 4 s,
// 8 s, ... at most MaxWaitSeconds). A success clears the key's count. Keys
// are compared without regard to case or blanks around them.
class FailureThrottle
{
public:
    static constexpr int FreeFailures = 5;
    static constexpr int MaxWaitSeconds = 300;

    // Seconds before an attempt under the key is heard again (0: at once).
    int secondsToWait(const QString& key) const;
    // Counts a refusal under the key; answers the refusals in a row.
    int refused(const QString& key);
    void succeeded(const QString& key);
    // The time the waits are measured with (the machine's clock unless set).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // "Demasiados intentos fallidos<what>. Espere n segundos antes de volver a intentarlo."
    static QString waitText(const QString& what, int seconds);

private:
    struct Failures
    {
        int count = 0;
        QDateTime last;
    };
    static QString normal(const QString& key) { return key.trimmed().toLower(); }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTimeUtc(); }

    QHash<QString, Failures> m_failures;
    std::function<QDateTime()> m_clock;
};

} // namespace gatekeep
