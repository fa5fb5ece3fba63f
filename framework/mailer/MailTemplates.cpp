/*
 * Resolves a template path to a folder, lists its ".txt" files and reads one of them into a
 * subject and a body. An empty folder text means "no folder" throughout: templateNames then lists
 * nothing and loadTemplate refuses. Sub-folders of "R:" are held inside their base by comparing
 * cleaned paths, and a template is held inside its folder by comparing canonical ones.
 */
#include "framework/mailer/MailTemplates.h"

#include "framework/settings/NodeVars.h"
#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mailer {

namespace {

constexpr settings::NodeSetting kRFolder{settings::kSuiteApplication, "Correo", "CarpetaR", ""};

// True when `path` (made canonical) lies in `folder` (canonical).
bool inside(const QString& folder, const QString& path)
{
    // The slash is added so that a sibling with the same beginning does not match: "/srv/mail/a"
    // lies in "/srv/mail", "/srv/mail2" does not.
    return !folder.isEmpty() && !path.isEmpty() && (path == folder || path.startsWith(folder + u'/'));
}

} // namespace

QString rFolder()
{
    return vqruntime::normalizePath(settings::NodeVars().Get(kRFolder)).trimmed();
}

QString templateFolder(const QString& templatePath)
{
    const QString path = vqruntime::normalizePath(templatePath.trimmed());
    if (!path.startsWith(QLatin1String("R:"), Qt::CaseInsensitive))
        return path;
    const QString base = rFolder();
    if (base.isEmpty())
        return {};
    QString rest = path.mid(2);
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return QDir::cleanPath(base);
    // The ".." parts are resolved before the comparison: with the base "/m", "R:/../otro" becomes
    // "/otro" and is answered with an empty text.
    const QString folder = QDir::cleanPath(base + u'/' + rest);
    const QString cleanBase = QDir::cleanPath(base);
    return inside(cleanBase, folder) ? folder : QString();
}

QStringList templateNames(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

std::optional<MailTemplate> loadTemplate(const QString& folder, const QString& name, QString* error)
{
    const auto refuse = [&](const char* why) -> std::optional<MailTemplate> {
        if (error)
            *error = QString::fromUtf8(why) + name;
        return std::nullopt;
    };
    const bool plainName = !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':')
                           && name != QLatin1String(".") && name != QLatin1String("..");
    if (folder.isEmpty() || !plainName)
        return refuse("La plantilla no está en la carpeta de plantillas: ");
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(QDir(folder).filePath(name));
    if (!file.exists())
        return refuse("No se puede leer la plantilla: ");
    // Links are resolved on both sides before comparing, so a link in the folder is judged by
    // where its target lies.
    if (!inside(canonicalFolder, QFileInfo(file.canonicalFilePath()).absolutePath()))
        return refuse("La plantilla no está en la carpeta de plantillas: ");
    QFile f(file.canonicalFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return refuse("No se puede leer la plantilla: ");
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MailTemplate t;
    // Without a line break `end` is -1 and the whole text counts as the first line: "Asunto: Hola"
    // alone gives the subject "Hola" and an empty body.
    const qsizetype end = text.indexOf(u'\n');
    const QString first = end < 0 ? text : text.left(end);
    if (first.startsWith(QLatin1String("Asunto:"), Qt::CaseInsensitive)) {
        t.subject = first.mid(7).trimmed();
        t.body = end < 0 ? QString() : text.mid(end + 1);
    } else {
        t.body = text;
    }
    if (error)
        error->clear();
    return t;
}

} // namespace mailer
