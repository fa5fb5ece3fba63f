/*
 * Keeps the main window's commands in one list and finds the script function behind a typed name.
 * Both public ways of adding end in the same private routine, and the look-up walks the list from
 * its start.
 */
#include "pos/shared/shell/CommandRegistry.h"

#include <cmath>
#include <limits>

namespace pos {

void CommandRegistry::AddSysCommand(const QString& sComando, const QString& sAccion, const QString& sDescrip,
                                    bool Bold, double Color)
{
    add(sComando, sAccion, sDescrip, true, {}, Bold, Color);
}

void CommandRegistry::AddUserCommand(const QString& sComando, const QString& sAccion, const QString& sDescrip,
                                     const QString& sJSFunction, bool Bold, double Color)
{
    add(sComando, sAccion, sDescrip, false, sJSFunction, Bold, Color);
}

void CommandRegistry::add(const QString& command, const QString& action, const QString& description, bool system,
                          const QString& function, bool bold, double color)
{
    // A colour that is no 32-bit whole number is not kept: the entry is
    // drawn in the default colour.
    int rgb = 0;
    // The range is checked before rounding, since a double beyond int cannot be converted
    // reliably. 255.5 is kept as 256.
    if (std::isfinite(color) && color >= std::numeric_limits<int>::min() && color <= std::numeric_limits<int>::max())
        rgb = int(std::lround(color));
    // The registry is the entry's parent and deletes it; the list only points to it.
    auto* entry = new cPOSCommand(this);
    entry->Negrita = bold;
    entry->Color = rgb;
    entry->Comando = command;
    entry->Accion = action;
    entry->Descripcion = description;
    entry->Sistema = system;
    entry->JSFuncion = function;
    m_commands.append(entry);
}

QString CommandRegistry::FindProgramByCommand(const QString& sComando) const
{
    const QString wanted = sComando.trimmed().toLower();
    for (const cPOSCommand* command : m_commands) {
        // A program command matches too and gives its empty function, which hides a script command
        // added later under that name.
        if (command->Comando.trimmed().toLower() == wanted)
            return command->JSFuncion;
    }
    return {};
}

} // namespace pos
