/*
 * Turns the workstation's drawer setting into an opener program and starts it. AbrirCajon reads
 * the text through stored, has resolve match it to a file of the opener folder, and hands the
 * resulting Command to the launcher. When resolve gives nothing, nothing is started.
 */
#include "pos/shared/devices/CashDrawer.h"

#include "framework/settings/NodeVars.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace pos {

namespace drawer {

namespace {

const QString Application = QStringLiteral("Tolvena");
const QString Section = QStringLiteral("POSVAR");
const QString Key = QStringLiteral("CashDrawer");

} // namespace

QString folder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(FolderName));
}

QString stored(const settings::NodeVars& settings)
{
    return settings.Get(Application, Section, Key, QString());
}

bool store(settings::NodeVars& settings, const QString& value)
{
    return settings.Set(Application, Section, Key, value);
}

std::optional<Command> resolve(const QString& storedText, const QString& drawerFolder)
{
    // With "abrir.sh -p 2", no file has that whole name, so it splits into the program abrir.sh
    // and the arguments -p and 2. An existing file "abrir caja.sh" stays one name without
    // arguments.
    if (storedText.trimmed().isEmpty())
        return std::nullopt;
    // A name chosen from the list is taken whole, blanks and all; anything
    // else is a command line.
    QStringList parts = QFileInfo(QDir(drawerFolder).filePath(storedText)).isFile()
                            && !storedText.contains(QLatin1Char('/')) && !storedText.contains(QLatin1Char('\\'))
                            ? QStringList{storedText}
                            : QProcess::splitCommand(storedText);
    if (parts.isEmpty())
        return std::nullopt;
    const QString name = parts.takeFirst();
    // Tested before the name is joined to the folder, because QDir::filePath returns an absolute
    // path unchanged.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return std::nullopt;
    const QFileInfo dir(drawerFolder);
    const QFileInfo file(QDir(drawerFolder).filePath(name));
    if (!dir.isDir() || !file.isFile() || !file.isExecutable())
        return std::nullopt;
    // Through a link the file could lie anywhere: it must really be in the folder.
    const QString real = file.canonicalFilePath();
    // Both sides are canonical, so a drawer folder that is itself reached through a link still
    // matches.
    if (real.isEmpty() || QFileInfo(real).absolutePath() != dir.canonicalFilePath())
        return std::nullopt;
    return Command{file.absoluteFilePath(), parts};
}

QStringList programs(const QString& drawerFolder)
{
    QStringList names;
    // Links are left out of this list, although resolve accepts one whose target lies in the
    // folder.
    const QFileInfoList files =
        QDir(drawerFolder).entryInfoList(QDir::Files | QDir::Executable | QDir::NoSymLinks,
                                   QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        names << file.fileName();
    return names;
}

bool startDetached(const Command& command)
{
    // The opener runs with its own folder as working directory, so relative file names in it
    // resolve there.
    return QProcess::startDetached(command.program, command.arguments, QFileInfo(command.program).absolutePath());
}

} // namespace drawer

bool AbrirCajon(const settings::NodeVars& settings, const QString& programFolder, const drawer::Launcher& launcher)
{
    const std::optional<drawer::Command> command =
        drawer::resolve(drawer::stored(settings), drawer::folder(programFolder));
    return command && launcher && launcher(*command);
}

} // namespace pos
