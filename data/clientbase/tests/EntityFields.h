#pragma once

// What the entity tests read of a data object's descriptors.

#include "framework/datacore/DataObject.h"

#include <QStringList>

// The ClassField of every descriptor, in order.
inline QStringList fieldNames(const datacore::DataObject& e)
{
    QStringList names;
    for (const datacore::clsTypeInfo* f : e.cTypeInfo())
        names << f->ClassField();
    return names;
}

// The nine system fields every entity ends with.
inline const QStringList SystemNames{"Sys_PK", "Sys_TimeStamp", "Sys_GUID", "Sys_DTCreated", "Sys_User",
                                     "Sys_LastUser", "Sys_Exported", "Sys_DTExported", "Sys_Info"};
