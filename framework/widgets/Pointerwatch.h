#pragma once

#include <QObject>
#include <QPointer>

namespace widgets {

// The pointer watcher: once started, it raises OnSystemMouseMove for every
// movement of the mouse or of a finger (touch, pen) over any window of the
// program, whichever window has the focus and whether or not a button is
// pressed. It watches the application as a whole (an event filter on it)
// and counts each movement once, at the window that receives it.
class Pointerwatch : public QObject
{
    Q_OBJECT
public:
    explicit Pointerwatch(QObject* parent = nullptr);
    ~Pointerwatch() override;

    // Starts watching for the given window (kept for the watcher's owner;
    // movements anywhere in the program count). Starting twice changes
    // nothing.
    Q_INVOKABLE void Start(QObject* window);
    Q_INVOKABLE void Stop();
    bool watching() const { return m_watching; }

signals:
    void OnSystemMouseMove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> m_window;
    bool m_watching = false;
};

} // namespace widgets
