/*
 * Turns random identifiers into fixed-width text; the null one becomes empty text, whose size
 * makes the drawing loop try again.
 */
#include "libs/rulecore/eGUID.h"

namespace rulecore {

QString eGUID::text(const QUuid& id)
{
    if (id.isNull())
        return QString();
    return QString::fromLatin1(id.toString(QUuid::Id128).toLatin1().toUpper());
}

QString eGUID::GetGUID() const
{
    constexpr int Attempts = 100;
    for (int i = 0; i < Attempts; ++i) {
        const QString result = text(QUuid::createUuid());
        if (result.size() == 32)
            return result;
    }
    return QString();
}

} // namespace rulecore
