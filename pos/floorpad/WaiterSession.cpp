/*
 * Reads the workstation's terminal settings and keeps the idle count and the typed-text rule, with
 * no window involved. TerminalSettings::read turns the stored texts into values, apply copies them
 * into the session, and from then on tick and typedText decide by the session's own fields. The
 * caller supplies the one-second rhythm and says whether the waiter list is showing.
 */
#include "pos/floorpad/WaiterSession.h"

#include "framework/core/Vb.h"
#include "framework/settings/NodeVars.h"

#include <QRegularExpression>

namespace floorpad {

namespace {

const QString kApplication = QStringLiteral("Tolvena");

QString node(const settings::NodeVars& vars, const char* key, const char* fallback)
{
    return vars.Get(kApplication, QStringLiteral("NodeVars"), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

} // namespace

int leadingWholeNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)))"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok)
        return 0;
    // Rounding comes before the clamp, which keeps the narrowing to int in range: "3000000000"
    // gives 2147483647.
    const qint64 whole = vb::CLng(value);
    if (whole > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (whole < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(whole);
}

bool TerminalSettings::soloCadenaLibre(const settings::NodeVars& vars)
{
    const QString text =
        vars.Get(kApplication, QStringLiteral("POSVAR"), QStringLiteral("cSoloCadenaLibre"), QStringLiteral("0"));
    return vb::ToBoolean(text.trimmed()).value_or(false);
}

TerminalSettings TerminalSettings::read(const settings::NodeVars& vars)
{
    TerminalSettings s;
    s.title = node(vars, "QJCT208", "Tolvena Prime");
    s.identificationMode = leadingWholeNumber(node(vars, "QJCT205", "0"));
    s.idleLimit = leadingWholeNumber(node(vars, "QJCT211", "15"));
    return s;
}

void WaiterSession::apply(const TerminalSettings& settings)
{
    title = settings.title;
    identificationMode = settings.identificationMode;
    idleLimit = settings.idleLimit;
}

bool WaiterSession::tick()
{
    int count = idleCounter;
    // A paused tick clears the count and then counts itself, leaving idleCounter at 1, so the
    // limit cannot build up behind an open dialog.
    if (m_idlePause) {
        idleCounter = 0;
        count = 0;
    }
    if (idleLimit <= 0)
        return false;
    // With a limit of 15, fifteen ticks raise the count from 0 to 15 and the sixteenth returns
    // true.
    if (count < idleLimit) {
        idleCounter = count + 1;
        return false;
    }
    idleCounter = 0;
    return true;
}

std::optional<QString> WaiterSession::typedText(QString& text, bool listShown)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // Typing counts as activity even when the text is not accepted below.
    activity();
    if (!acceptsTypedText || !listShown)
        return std::nullopt;
    // "+0112+013" becomes "123", while "12+01" stays as it is because the mark is not at its
    // start.
    const QString mark = QStringLiteral("+01");
    if (text.startsWith(mark))
        text.remove(mark);
    return text;
}

} // namespace floorpad
