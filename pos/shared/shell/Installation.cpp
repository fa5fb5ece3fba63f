/*
 * Tells whether this workstation has a connection file and, when it has none, says so on a text
 * stream and in a message box. One function builds the text from a path; the other finds the path
 * in the data folder and reports the result.
 */
#include "pos/shared/shell/Installation.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace pos {

QString missingInstallation(const QString& connectionFile)
{
    // Only the file's existence is tested; its content is not read here.
    if (QFileInfo::exists(connectionFile))
        return {};
    return QStringLiteral("Este equipo no tiene instalada ninguna base de datos: falta el archivo de conexiones "
                          "«%1».\n\nPara probar el sistema instale la base de ejemplo con el instalador de datos de "
                          "ejemplo (Demoseed; en el código fuente, ./scripts/run lo ejecuta). Para trabajar con la "
                          "base de un servidor, prepárela con el programa de configuración del servidor. Después "
                          "vuelva a abrir este programa.")
        .arg(QDir::toNativeSeparators(connectionFile));
}

bool reportInstallation(QWidget* over, QTextStream& out)
{
    const QString missing =
        missingInstallation(connreg::connectionFilePath(vqruntime::Folders::path(vqruntime::Folder::Data)));
    if (missing.isEmpty())
        return true;
    // Qt::endl flushes, so the text is out before the box is shown.
    out << missing << Qt::endl;
    ui::msgBox(over, missing, ui::Icon::Information);
    return false;
}

} // namespace pos
