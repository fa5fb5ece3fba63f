/*
 * Checks how a script host is filled from pos.js: a signed file runs with NDec and the objects at
 * hand, an unsigned or altered one is refused with a message, and a broken one still counts as
 * loaded. Each test writes pos.js through install into the folder that SetUp opened, then hands
 * InitScriptHost the fixture's host, source and object list. The host lives as long as the test,
 * so a second load also shows what the first one left behind.
 */
#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/tests/TrustedScripts.h"

#include "framework/scriptsrc/ScriptSource.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"

#include <QDir>
#include <QJSEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Refused = QStringLiteral("No se puede abrir el archivo pos.js\r\nEs posible que no se encuentre en una "
                                       "ubicación de confianza o no tiene una firma registrada.");

class InitScriptHostDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure inside the base SetUp ends that function but not this one, so it is
        // checked before cnn() is used.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(trusted.open(cnn()));
        scripts = trusted.scripts;
        source = trusted.source.get();
        objects = {{QStringLiteral("NodeVars"), &nodeVars}, {QStringLiteral("ThisCnn"), &cnn()}};
    }

    void install(const QByteArray& code, bool sign = true)
    {
        trusted.write(QStringLiteral("pos.js"), code, sign);
    }

    QJSValue global(const QString& name) { return host.Engine()->globalObject().property(name); }

    // Declared ahead of nodeVars, so the folders exist before the settings store is built and
    // outlive it.
    testing_support::TemporaryFolders settingsFolders;
    pos_test::TrustedScripts trusted;
    QString scripts;
    scriptsrc::ScriptSource* source = nullptr;
    settings::NodeVars nodeVars;
    pos::ScriptObjects objects;
    // Declared last and therefore destroyed first, while the objects its engine refers to still
    // exist.
    pos::ScriptHost host;
};

TEST_F(InitScriptHostDbTest, ATrustedScriptSeesTheObjectsAndNDec)
{
    install("var ndec = NDec;\n"
            "var caja = NodeVars.Get('Tolvena', 'Config', 'Caja', 'sin caja');\n"
            "function Hola() { return 'hola'; }\n");
    // Stored before the load, because the script reads the value while its top level runs; a
    // missed lookup would show as "sin caja".
    ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("Caja"),
                             QStringLiteral("C-1")));
    ScriptedMessages messages;
    EXPECT_TRUE(pos::InitScriptHost(host, *source, objects, 2));
    EXPECT_EQ(global(QStringLiteral("ndec")).toInt(), 2);
    EXPECT_EQ(global(QStringLiteral("caja")).toString(), QStringLiteral("C-1"));
    EXPECT_EQ(host.call(QStringLiteral("Hola")).value.toString(), QStringLiteral("hola"));

    // A reload starts afresh: what the script added earlier is gone.
    host.addCode(QStringLiteral("var extra = 1;"), QStringLiteral("x.js"));
    EXPECT_TRUE(pos::InitScriptHost(host, *source, objects, 4));
    EXPECT_TRUE(global(QStringLiteral("extra")).isUndefined());
    EXPECT_EQ(global(QStringLiteral("ndec")).toInt(), 4);
}

TEST_F(InitScriptHostDbTest, ARefusedOrAlteredScriptLoadsNoCode)
{
    const struct {
        const char* what;
        bool trust;
        bool alterAfterwards;
    } cases[] = {{"unsigned", false, false}, {"altered after signing", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        install("function Hola() { return 1; }\n", c.trust);
        if (c.alterAfterwards) {
            // The file is signed while Hola returns 1 and then overwritten directly with one that
            // returns 2, so its text no longer matches what was signed.
            ASSERT_TRUE(testing_support::writeFile(QDir(scripts).filePath(QStringLiteral("pos.js")),
                                                   "function Hola() { return 2; }\n"));
        }
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, Refused);
        EXPECT_FALSE(pos::InitScriptHost(host, *source, objects, 2));
        ASSERT_EQ(messages.messagesSeen().size(), 1);
        EXPECT_EQ(messages.messagesSeen().at(0).text, Refused);
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Critical);
        EXPECT_FALSE(global(QStringLiteral("Hola")).isCallable());
        EXPECT_TRUE(global(QStringLiteral("NodeVars")).isQObject()) << "the objects stay";
    }
}

TEST_F(InitScriptHostDbTest, BrokenOrEndlessCodeStillCountsAsLoaded)
{
    // Bounds the second script, whose loop would otherwise hang the test.
    host.setTimeLimit(std::chrono::milliseconds(200));
    for (const char* code : {"function Hola( {\n", "var n = 0; while (true) { n++; }\n"}) {
        SCOPED_TRACE(code);
        install(code);
        ScriptedMessages messages;
        // True says that the file was accepted, not that its code ran to the end: the first text
        // does not parse and the second is cut off by the limit.
        EXPECT_TRUE(pos::InitScriptHost(host, *source, objects, 0));
        EXPECT_FALSE(host.call(QStringLiteral("Hola")).ok);
    }
}

} // namespace
