#pragma once

#include <QList>
#include <QString>

namespace gatekeep {

struct RightInfo
{
    QString code;
    QString description;
};

// Every right code the suite checks, with its Spanish description, in one
// list: the set-up programs and the test seed register these.
const QList<RightInfo>& knownRights();

} // namespace gatekeep
