#pragma once

#include <QString>

namespace pos {

// When the keyboard window's command line runs by itself: once its text,
// not blank, has stayed the same over two ticks of the command timer.
// Blank text never runs and does not count as seen.
class CommandWatch
{
public:
    // Called at each tick with the command line's text; true when the text
    // is to run now. The caller clears the line after running it and the
    // next tick sees that.
    bool tick(const QString& text)
    {
        if (text.trimmed().isEmpty())
            return false;
        const bool run = text == m_lastSeen;
        m_lastSeen = run ? QString() : text;
        return run;
    }

private:
    QString m_lastSeen;
};

} // namespace pos
