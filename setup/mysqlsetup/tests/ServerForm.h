#pragma once

#include "setup/shared/tests/Touch.h"

#include "framework/db/Connection.h"
#include "framework/testing/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QUuid>

namespace setup_tests {

// A database name of the test server that no other test uses, dropped when
// the fixture goes.
class ServerDatabase
{
public:
    ServerDatabase() : name(QStringLiteral("instalar_") + QUuid::createUuid().toString(QUuid::Id128).left(16)) {}
    ~ServerDatabase()
    {
        if (!testing_support::TestDatabase::useMariaDb())
            return;
        db::Connection admin;
        if (admin.Open(testing_support::mariaDbServerInfo()))
            admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    }
    db::ConnectionInfo info() const
    {
        db::ConnectionInfo i = testing_support::mariaDbServerInfo();
        i.database = name;
        return i;
    }
    const QString name;
};

// The MariaDB set-up's window filled in by a person for the test server,
// then "Aceptar" tapped.
inline void fillServerForm(QWidget* dialog, const db::ConnectionInfo& server, const QString& database,
                           const QString& adminPassword, bool sample)
{
    ASSERT_TRUE(dialog);
    const auto box = [&](const char* name) { return dialog->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    type(box("txtServidor"), server.host);
    type(box("txtPuerto"), QString::number(server.port));
    type(box("txtBaseDatos"), database);
    type(box("txtUsuario"), server.user);
    type(box("txtClave"), server.password);
    type(box("txtClaveAdmin"), adminPassword);
    type(box("txtConfirmar"), adminPassword);
    auto* example = dialog->findChild<QCheckBox*>(QStringLiteral("chkEjemplo"));
    ASSERT_TRUE(example);
    if (example->isChecked() != sample)
        tap(example);
    tap(dialog->findChild<QWidget*>(QStringLiteral("cmdAceptar")));
}

} // namespace setup_tests
