/*
 * Builds the running cashier program the dialog tests work on and takes it down again. SetUp
 * follows a fixed order: script into the database, application object, hooks, globals, paths,
 * connection, business objects and last the script host. The quit and printer hooks write into the
 * fixture's quits and printed, which the tests read afterwards.
 */
#include "pos/tillfront/config/tests/ConfigTestSupport.h"

#include "pos/shared/tests/InstalledScript.h"
#include "pos/shared/tests/RecordingPrinter.h"

#include "framework/gatekeep/Passwords.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/vqruntime/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace config_test {

void ConfigAppDbTest::SetUp()
{
    // Hashing passwords at the minimum cost keeps the tests quick. The setting is global, so
    // TearDown puts the interactive cost back.
    gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
    RestaurantDatabaseTest::SetUp();
    if (HasFatalFailure())
        return;
    // The default script, as the sample installer leaves it before the
    // program starts.
    pos_test::installRepositoryScript(cnn());
    if (HasFatalFailure())
        return;
    app = std::make_unique<pos::PosApplication>();
    app->quit = [this] { ++quits; };
    app->printerSurfaces = [this] { return std::make_unique<pos_test::RecordingPrinter>(&printed); };
    ASSERT_TRUE(app->CreateGlobalObjects());
    // Where the program finds its connection file, key and scripts, as its
    // start-up sets them.
    app->FixPaths();
    app->setConnectionEntry(QStringLiteral("Restaurante"), database().info());
    QString message;
    ASSERT_EQ(app->OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::Opened) << message.toStdString();
    ASSERT_TRUE(app->WireBusinessObjects());
    app->gAmountDecimals = 2;
    ScriptedMessages noMessage;
    ASSERT_TRUE(app->InitScriptHost());
}

void ConfigAppDbTest::TearDown()
{
    app.reset();
    // No event loop runs here, so objects waiting for deleteLater() are deleted by hand before the
    // base class takes the database down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
    RestaurantDatabaseTest::TearDown();
}

void ConfigAppDbTest::logIn(const QString& user)
{
    QString refusal;
    ASSERT_EQ(app->LogIn(user, user, &refusal), pos::AppCore::LogInOutcome::LoggedIn) << refusal.toStdString();
}

QStringList ConfigAppDbTest::documents() const
{
    return pos_test::printedDocuments(printed);
}

} // namespace config_test
