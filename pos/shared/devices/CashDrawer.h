#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace settings { class NodeVars; }

namespace pos {

// The cash drawer opens by running an opener program of the folder
// "DSP_Cajon" under the program folder. The workstation setting
// [POSVAR] "CashDrawer" names it, possibly with arguments ("abrir.sh -p 2").
//
// The stored text is split as a command line and started directly as a
// program with its arguments, detached, never through a shell. The program
// must be a file of that folder itself: a path, "..", a name with shell
// characters or a file outside the folder (also through a link) runs
// nothing, silently, as a drawer that is not there.
namespace drawer {

inline constexpr char FolderName[] = "DSP_Cajon";

// The openers' folder under the program folder.
QString folder(const QString& programFolder);

// The stored setting ("" when unset).
QString stored(const settings::NodeVars& settings);
bool store(settings::NodeVars& settings, const QString& value);

struct Command
{
    QString program;    // absolute path of the opener
    QStringList arguments;
};

// What runs for a stored text, or nothing.
std::optional<Command> resolve(const QString& storedText, const QString& drawerFolder);

// The executable files of the folder, by name.
QStringList programs(const QString& drawerFolder);

// Starts a program detached; true when it started.
using Launcher = std::function<bool(const Command&)>;
bool startDetached(const Command& command);

} // namespace drawer

// Opens the drawer as the setting says (nothing when it is blank or names
// nothing runnable). True when an opener was started.
bool AbrirCajon(const settings::NodeVars& settings, const QString& programFolder,
                const drawer::Launcher& launcher = drawer::startDetached);

} // namespace pos
