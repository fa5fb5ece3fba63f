#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace core {

// Calls a member of `target` by its name, without regard to case
// ("dlgAgente_BySysPk" reaches dlgAgente_BySysPK), as the host's browsers and
// scripts call the catalogue's members. The member chosen is the invokable
// one of that name with as many parameters as `args` holds (a member with
// optional parameters takes fewer). Each argument is converted to its
// parameter's type; parameters taken by reference are written back into
// `args`. The member's result (an empty QVariant for none); nullopt when no
// member matches or an argument cannot be converted.
std::optional<QVariant> callByName(QObject* target, const QString& name, QVariantList& args);
std::optional<QVariant> callByName(QObject* target, const QString& name, QVariantList&& args = {});

} // namespace core
