/*
 * Routes every start through programLauncher(), which answers the installed launcher or, without
 * one, a shared DetachedLauncher that passes the call to startDetached.
 */
#include "setup/shared/ProgramLauncher.h"

#include <QFileInfo>
#include <QProcess>

namespace setup {

namespace {

// Drops the window style, as startDetached has no place for it.
class DetachedLauncher final : public ProgramLauncher
{
public:
    std::optional<StartFailure> start(const QString& program, const QStringList& arguments, ShowStyle) override
    {
        return startDetached(program, arguments);
    }
};

DetachedLauncher& detached()
{
    static DetachedLauncher launcher;
    return launcher;
}

// Not owned: whoever installs a launcher must put the previous one back before destroying it.
ProgramLauncher* installed = nullptr;

} // namespace

ProgramLauncher::~ProgramLauncher() = default;

ProgramLauncher& programLauncher()
{
    return installed ? *installed : detached();
}

// Handing the answer back to this function restores the earlier state, nullptr included.
ProgramLauncher* setProgramLauncher(ProgramLauncher* launcher)
{
    ProgramLauncher* before = installed;
    installed = launcher;
    return before;
}

std::optional<StartFailure> startDetached(const QString& program, const QStringList& arguments)
{
    const QFileInfo file(program);
    // Checked before starting, so that a missing file and a forbidden one get their own numbers
    // instead of the general 5.
    if (!file.isFile())
        return StartFailure{53, QStringLiteral("No se encontró el archivo: ") + program};
    if (!file.isExecutable())
        return StartFailure{70, QStringLiteral("Permiso denegado: ") + program};
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The started program does not depend on this local QProcess and lives on after it is
    // destroyed.
    if (!process.startDetached())
        return StartFailure{5, process.errorString()};
    return std::nullopt;
}

} // namespace setup
