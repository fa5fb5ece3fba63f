#pragma once

#include <QObject>

class QTimer;

namespace backtools {

// Closes a touch dialog that nobody finishes: a one-second timer counts
// ticks from the moment the dialog (re)starts it, and on the tick that
// finds the count at the limit it reports expired(). Activity does not
// restart the count. Tests call tick() instead of waiting.
class TimeoutCounter : public QObject
{
    Q_OBJECT
public:
    explicit TimeoutCounter(int limit, QObject* parent = nullptr);

    // Sets the count to 1 and (re)starts the timer.
    void restart();
    void stop();

    int count() const { return m_count; }
    int limit() const { return m_limit; }
    QTimer* timer() const { return m_timer; }

public slots:
    void tick();

signals:
    void expired();

private:
    QTimer* m_timer;
    int m_limit;
    int m_count = 1;
};

} // namespace backtools
