/*
 * Maps the executive entity onto the rows of table Agente. The description is built on the first
 * call of table() and shared by every Ejecutivo, whose constructor passes it to DataObject.
 */
#include "data/clientbase/Ejecutivo.h"

namespace clientbase {

using datacore::plainField;

const datacore::EntityTable& Ejecutivo::table()
{
    static const datacore::EntityTable t = [] {
        datacore::EntityTable e;
        e.className = QStringLiteral("Ejecutivo");
        e.tableName = QStringLiteral("Agente");
        e.finders = {QStringLiteral("Codigo"), QStringLiteral("Nombre")};
        e.recordsNoCommandError = true;
        // Where onColumn is used, the field name and the column differ: a value set as FKUsuario
        // belongs to column UF_IUser.
        e.fields = {plainField(QStringLiteral("Codigo"), QStringLiteral("String"), 10, true),
                    datacore::onColumn(plainField(QStringLiteral("FKUsuario"), QStringLiteral("Long"), 0, true),
                                       QStringLiteral("UF_IUser")),
                    plainField(QStringLiteral("Nombre"), QStringLiteral("String"), 80, true),
                    datacore::onColumn(plainField(QStringLiteral("Sys_GUID_Agente"), QStringLiteral("String"), 32),
                                       QStringLiteral("Sys_Info"))};
        return e;
    }();
    return t;
}

Ejecutivo::Ejecutivo(QObject* parent) : DataObject(table(), parent) {}

} // namespace clientbase
