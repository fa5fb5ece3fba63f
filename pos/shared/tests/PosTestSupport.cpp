#include "pos/shared/tests/PosTestSupport.h"

#include "pos/shared/shell/screens/frmLogIn.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/vqruntime/Folders.h"

#include <QCoreApplication>

namespace pos_test {

void PosAppDbTest::SetUp()
{
    gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
    DatabaseTest::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(folders.isValid());
    app = std::make_unique<pos::PosApplication>();
    app->quit = [this] { ++quits; };
}

void PosAppDbTest::TearDown()
{
    app.reset();
    // Forms unloaded with deleteLater go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
    DatabaseTest::TearDown();
}

QString PosAppDbTest::connectionFile() const
{
    return connreg::connectionFilePath(vqruntime::Folders::path(vqruntime::Folder::Data));
}

void PosAppDbTest::writeConnections(const QStringList& names, const QString& defaultEntry,
                                    const QString& administratorPassword)
{
    connreg::ConnectionRegistry registry;
    registry.LoadFile(connectionFile());
    for (const QString& name : names) {
        connreg::ConnectionEntry* entry = registry.NewEntry();
        entry->setName(name);
        entry->setGroup(QStringLiteral("Tolvena"));
        entry->setDefault(name == defaultEntry);
        entry->setConnectionInfo(database().info());
        ASSERT_TRUE(registry.AddEntry(entry)) << registry.LastError().toStdString();
    }
    // An entry of another application is never listed.
    connreg::ConnectionEntry* other = registry.NewEntry();
    other->setName(QStringLiteral("Otra"));
    other->setGroup(QStringLiteral("Examples"));
    other->setConnectionInfo(database().info());
    ASSERT_TRUE(registry.AddEntry(other));
    if (!administratorPassword.isEmpty()) {
        ASSERT_TRUE(registry.SetAdministratorPassword(administratorPassword));
    }
    ASSERT_TRUE(registry.SaveFile(connectionFile())) << registry.LastError().toStdString();
}

void PosAppDbTest::writeUnreachableConnection(const QString& name)
{
    db::ConnectionInfo info = database().info();
    if (info.engine == db::Engine::SQLite)
        info.file = folders.filePath(QStringLiteral("no/such/folder/base.db"));
    else
        info.password = QStringLiteral("not the password");
    connreg::ConnectionRegistry registry;
    registry.LoadFile(connectionFile());
    connreg::ConnectionEntry* entry = registry.NewEntry();
    entry->setName(name);
    entry->setGroup(QStringLiteral("Tolvena"));
    entry->setConnectionInfo(info);
    ASSERT_TRUE(registry.AddEntry(entry));
    ASSERT_TRUE(registry.SaveFile(connectionFile()));
}

void PosAppDbTest::start(const QString& commandLine)
{
    app->Main(commandLine);
}

bool PosAppDbTest::logInShown() const
{
    return logIn() && logIn()->isVisible();
}

} // namespace pos_test
