#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mailer {

// The workstation setting naming the folder "R:" stands for in a template
// path (section "Correo", key "CarpetaR"); empty: no such folder.
QString rFolder();

// The folder a template path names: "R:" alone or followed by a sub-folder
// ("R:\Ventas") lies in rFolder(); any other text is a folder of its own.
// An empty text when the path names none, or a sub-folder that would leave
// the "R:" folder ("R:..\otro").
QString templateFolder(const QString& templatePath);

// A template: the subject on a first line "Asunto: ...", the body after it
// (a first line of any other form makes the whole text the body).
struct MailTemplate
{
    QString subject;
    QString body;
};

// The templates of the folder: the names of its ".txt" files, sorted.
QStringList templateNames(const QString& folder);

// The template of that name in the folder. Only a plain file name of the
// folder is taken: a name with a folder part, "..", or one that reaches
// out of the folder through a link is refused with `error` "La plantilla
// no está en la carpeta de plantillas: " + the name; a missing or
// unreadable file with "No se puede leer la plantilla: " + the name.
std::optional<MailTemplate> loadTemplate(const QString& folder, const QString& name, QString* error = nullptr);

} // namespace mailer
