#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace setup {

// Why a program could not be started: a number and the system's
// description, as the set-up programs show them.
struct StartFailure
{
    int number = 0;
    QString description;
};

// How a started program's window first shows (the set-up programs name
// it; the started program decides).
enum class ShowStyle { Normal = 1, Minimized = 2 };

// Starts the other set-up programs: by their path and an argument list,
// never through a shell, without waiting for them. Tests put a recording
// one in its place.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher();
    // Nothing when the program was started.
    virtual std::optional<StartFailure> start(const QString& program, const QStringList& arguments,
                                              ShowStyle style) = 0;
};

// The launcher in use: the real one unless another was installed.
ProgramLauncher& programLauncher();
// Installs a launcher the caller keeps alive (nullptr: the real one again);
// answers the one installed before.
ProgramLauncher* setProgramLauncher(ProgramLauncher* launcher);

// The real launcher's answer for a program file: a missing file is 53
// ("No se encontró el archivo"), one that cannot run 70 ("Permiso
// denegado"); a start the system refuses is 5 with its description.
std::optional<StartFailure> startDetached(const QString& program, const QStringList& arguments);

} // namespace setup
