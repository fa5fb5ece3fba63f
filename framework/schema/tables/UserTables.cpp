#include "framework/schema/Schema.h"
#include "framework/schema/SuiteTables.h"

namespace schema {

void defineUserTables(Schema& s)
{
    // People who log in. The log-in name has a column of its own, longer than
    // the five characters of the Sys_User columns; it is unique without
    // regard to case. Only the password's Argon2id hash is kept.
    s.addTable(QStringLiteral("TUser"))
        .systemColumns()
        .unique({QStringLiteral("Sys_GUID")})
        .text(QStringLiteral("Usuario"), 30).notNull()
        .text(QStringLiteral("Nombre"), 100)
        .text(QStringLiteral("ClaveHash"), 255).notNull()
        .column(QStringLiteral("Habilitado"), Type::Boolean).notNull().defaultValue(1)
        .unique({QStringLiteral("Usuario")});

    // Groups of users; a group marked Administradores holds every registered
    // right without grants of its own.
    s.addTable(QStringLiteral("UserGroup"))
        .systemColumns()
        .unique({QStringLiteral("Sys_GUID")})
        .text(QStringLiteral("Nombre"), 50).notNull()
        .text(QStringLiteral("Descripcion"), 255)
        .column(QStringLiteral("Administradores"), Type::Boolean).notNull().defaultValue(0)
        .unique({QStringLiteral("Nombre")});

    // The link tables below hold keys of the tables above: a link to a row
    // that does not exist is refused, and deleting a user, group or right
    // removes its links. SQLite does not index a referencing column by
    // itself, and each delete above looks its links up: every such column
    // leads an index.

    // Membership: which users belong to which group.
    s.addTable(QStringLiteral("UserGroup_TUser_"))
        .systemColumns()
        .unique({QStringLiteral("Sys_GUID")})
        .column(QStringLiteral("IGrupo"), Type::Long).notNull().references(QStringLiteral("UserGroup"), OnDelete::Cascade)
        .column(QStringLiteral("IUsuario"), Type::Long).notNull().references(QStringLiteral("TUser"), OnDelete::Cascade)
        .unique({QStringLiteral("IGrupo"), QStringLiteral("IUsuario")})
        .index({QStringLiteral("IUsuario")});

    // The right codes that CheckItem knows; an unregistered code is refused.
    s.addTable(QStringLiteral("UserRight"))
        .systemColumns()
        .unique({QStringLiteral("Sys_GUID")})
        .text(QStringLiteral("Codigo"), 30).notNull()
        .text(QStringLiteral("Descripcion"), 255)
        .unique({QStringLiteral("Codigo")});

    // A right granted to one user.
    s.addTable(QStringLiteral("UserRight_TUser_"))
        .systemColumns()
        .unique({QStringLiteral("Sys_GUID")})
        .column(QStringLiteral("IDerecho"), Type::Long).notNull().references(QStringLiteral("UserRight"), OnDelete::Cascade)
        .column(QStringLiteral("IUsuario"), Type::Long).notNull().references(QStringLiteral("TUser"), OnDelete::Cascade)
        .unique({QStringLiteral("IDerecho"), QStringLiteral("IUsuario")})
        .index({QStringLiteral("IUsuario")});

    // A right granted to every member of a group.
    s.addTable(QStringLiteral("UserRight_UserGroup_"))
        .systemColumns()
        .unique({QStringLiteral("Sys_GUID")})
        .column(QStringLiteral("IDerecho"), Type::Long).notNull().references(QStringLiteral("UserRight"), OnDelete::Cascade)
        .column(QStringLiteral("IGrupo"), Type::Long).notNull().references(QStringLiteral("UserGroup"), OnDelete::Cascade)
        .unique({QStringLiteral("IDerecho"), QStringLiteral("IGrupo")})
        .index({QStringLiteral("IGrupo")});
}

} // namespace schema
