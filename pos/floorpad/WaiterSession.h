#pragma once

#include <QString>

#include <optional>

namespace settings { class NodeVars; }

namespace floorpad {

// A whole number read from the start of a setting's text: leading blanks
// skipped, an optional sign, digits with at most one decimal point; reading
// stops at the first character that cannot continue the number, no number
// gives 0, and the value is rounded to the nearest whole number, a half
// going to the even neighbour (" 16.5" is 16, "17.5" is 18, "abc" is 0).
int leadingWholeNumber(const QString& text);

// The terminal's settings of the workstation (application "Tolvena").
struct TerminalSettings
{
    // The number-pad-only switch ("POSVAR" cSoloCadenaLibre, default "0").
    static bool soloCadenaLibre(const settings::NodeVars& node);
    // "NodeVars" QJCT208, default "Tolvena Prime": the title of the waiter list.
    QString title;
    // "NodeVars" QJCT205, default "0": the waiter identification mode (0
    // none, 1 password, 2 fingerprint text, 3 identification text).
    int identificationMode = 0;
    // "NodeVars" QJCT211, default "15": the idle limit in seconds; 0 or less
    // switches the idle time-out off.
    int idleLimit = 15;

    static TerminalSettings read(const settings::NodeVars& node);
};

// The waiter workflow's state for the whole run and its two rules without
// any screen: the idle count that brings an unattended terminal back to
// the waiter list, and what typed text identifies a waiter.
class WaiterSession
{
public:
    // The idle pause is the program's modal-dialog switch: while it is on,
    // the count is held at 0.
    explicit WaiterSession(const bool& idlePause) : m_idlePause(idlePause) {}

    int idleCounter = 0;
    int idleLimit = 15;
    // While true (and the waiter list is on screen), typed text identifies
    // a waiter.
    bool acceptsTypedText = false;
    bool soloCadenaLibre = false;
    QString title = QStringLiteral("Tolvena Prime");
    int identificationMode = 0;

    void apply(const TerminalSettings& settings);

    // Any activity (a pointer movement, typed text): the count starts again.
    void activity() { idleCounter = 0; }

    // One second of the idle count: true when the limit was reached, and the
    // terminal goes back to the waiter list (the count starts again). With
    // the limit L the return comes at the (L + 1)-th tick after the last
    // activity; with a limit of 0 or less it never comes.
    bool tick();

    // Text typed on the command line (the caller's text): blank text
    // changes nothing; other text restarts the idle count and, when typed
    // text is accepted and `listShown` (the waiter list is on screen),
    // gives the identification text for the waiter list: the text with
    // every "+01" removed when it begins with "+01", the caller's text
    // changed alike; otherwise the text unchanged.
    std::optional<QString> typedText(QString& text, bool listShown);

private:
    const bool& m_idlePause;
};

} // namespace floorpad
