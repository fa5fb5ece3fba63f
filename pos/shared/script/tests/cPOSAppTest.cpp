/*
 * Runs short scripts through a ScriptHost and checks what they can reach by way of Application,
 * Configuracion and ThisCnn, and what they are refused. The fixture opens a test database and a
 * script folder, builds the three objects on them and registers them with the host under those
 * names. A test then writes script files with install, evaluates code with run, and compares the
 * returned value with the state on the C++ side: the source administrator, the tables, the stored
 * variables or the messages shown. Database and host belong to the fixture, so nothing carries
 * over between tests through them.
 */
#include "pos/shared/script/cPOSApp.h"
#include "pos/shared/script/ScriptData.h"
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

// The callbacks given to application and configuration read the fixture's members when they are
// called, not when they are assigned. A test can therefore replace a single callback, as the
// RutaXML cases do, without building the objects again.
class cPOSAppDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the code below would go on to use a connection that may not be open.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(trusted.open(cnn()));
        // Both values exist only once trusted.open has succeeded, so they are copied here and not
        // where the members are declared.
        scripts = trusted.scripts;
        source = trusted.source.get();
        // The location alone does not let a file through: libre.js lies in this folder without a
        // signature and is still refused.
        ASSERT_TRUE(source->AddTrustedLocation(scripts));

        // This one wrapper serves both as the global ThisCnn and as the answer of the connection
        // callback. The test that compares Application.ADOCnn with ThisCnn by === depends on that.
        thisCnnObject = std::make_unique<pos::cDB>(&cnn());
        application = std::make_unique<pos::cPOSApp>(host, &cnn());
        application->sourceAdmin = [this] { return source; };
        application->mainForm = [this]() -> QObject* { return &window; };
        application->connection = [this]() -> QObject* { return thisCnnObject.get(); };
        configuration.sourceAdmin = [this] { return source; };
        configuration.localVars = [this]() -> QObject* { return &nodeVars; };
        host.addObject(QStringLiteral("Application"), application.get());
        host.addObject(QStringLiteral("Configuracion"), &configuration);
        host.addObject(QStringLiteral("ThisCnn"), thisCnnObject.get());
        window.setObjectName(QStringLiteral("frmMain"));
    }

    // Files are signed unless sign is false; the refusal test uses false to get a file that lies
    // in the right folder but has no signature.
    void install(const QString& name, const QByteArray& code, bool sign = true) { trusted.write(name, code, sign); }

    // Evaluates code that is meant to succeed. A script error is reported with its text and line
    // but does not stop the test, and the value is returned either way. Code that is expected to
    // fail has to call host.addCode itself, or this check would fail the test.
    QJSValue run(const QString& code)
    {
        const pos::ScriptResult result = host.addCode(code, QStringLiteral("prueba.js"));
        EXPECT_TRUE(result.ok) << result.error.toStdString() << " line " << result.line;
        return result.value;
    }

    // Builds the complete alert for one file name. The line break is \r\n and the wording is
    // compared as a whole, so a change to the program's message has to be made here too.
    QString refused(const QString& file) const
    {
        return QStringLiteral("No se puede abrir el archivo ") + file
            + QStringLiteral(".\r\nEs posible que no se encuentre en una ubicación de confianza o no tiene una firma "
                             "registrada.");
    }

    testing_support::TemporaryFolders settingsFolders;
    pos_test::TrustedScripts trusted;
    QString scripts;
    // Borrowed from trusted, which owns it; null until SetUp has filled it in.
    scriptsrc::ScriptSource* source = nullptr;
    pos::ScriptHost host;
    std::unique_ptr<pos::cDB> thisCnnObject;
    QObject window;
    settings::NodeVars nodeVars;
    std::unique_ptr<pos::cPOSApp> application;
    pos::cPOSConfig configuration;
};

TEST_F(cPOSAppDbTest, ATrustedModuleIsReachedByItsNameAndKeepsItsOwnScope)
{
    install(QStringLiteral("util.js"),
            "var contador = 0;\n"
            "function doble(x) { return 2 * x; }\n"
            "function Suma(a, b) { contador++; return doble(a) / 2 + b; }\n"
            "function Cuenta() { return contador; }\n"
            "function Nombre() { return Application.AppName; }\n");
    ScriptedMessages none;
    EXPECT_EQ(run(QStringLiteral("Application.LoadScript('util.js')")).toBool(), true);
    // Suma(1, 2) is 2 / 2 + 2 = 3 and Suma(0, 0.5) is 0 / 2 + 0.5 = 0.5, together 3.5. Getting
    // there needs the module's private doble, and the two calls leave contador at 2 for the next
    // check.
    EXPECT_EQ(run(QStringLiteral("util.Suma(1, 2) + util.Suma(0, 0.5)")).toNumber(), 3.5);
    EXPECT_EQ(run(QStringLiteral("util.Cuenta()")).toInt(), 2);
    // A scope of its own does not cut the module off from the registered objects: Application is
    // still visible inside it.
    EXPECT_EQ(run(QStringLiteral("util.Nombre()")).toString(), QStringLiteral("Tolvena"));
    // The module's names stay inside it.
    EXPECT_EQ(run(QStringLiteral("typeof doble + ',' + typeof contador")).toString(),
              QStringLiteral("undefined,undefined"));
    // Scripts say util, while the host keeps the module under the same name with mdl in front.
    EXPECT_TRUE(host.hasModule(QStringLiteral("mdlutil")));

    // A second load of the same module fails and the first stays.
    EXPECT_FALSE(run(QStringLiteral("Application.LoadScript('util.js')")).toBool());
    // Still 2: a module loaded afresh would have started again with contador at 0.
    EXPECT_EQ(run(QStringLiteral("util.Cuenta()")).toInt(), 2);
    // A reset drops it.
    host.reset();
    EXPECT_FALSE(host.hasModule(QStringLiteral("mdlutil")));
}

TEST_F(cPOSAppDbTest, ARefusedOrBrokenFileAddsNoModule)
{
    install(QStringLiteral("libre.js"), "function F() { return 1; }\n", false);
    // The closing brace is left out on purpose. The file is signed, so it passes the source check
    // and fails only when its code is read.
    install(QStringLiteral("roto.js"), "function F() { return 1;\n");
    // The hyphen is the point here: mal-nombre cannot be a script identifier, since a script would
    // read it as a subtraction.
    install(QStringLiteral("mal-nombre.js"), "function F() { return 1; }\n");
    {
        // The inner block ends this recorder before the next one is made, so the single expected
        // alert is not mixed with the silent cases below.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, refused(QStringLiteral("libre.js")));
        EXPECT_FALSE(run(QStringLiteral("Application.LoadScript('libre.js')")).toBool());
        // Fatal, because the next two lines index the first message.
        ASSERT_EQ(messages.messagesSeen().size(), 1);
        EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Critical);
        EXPECT_EQ(messages.messagesSeen()[0].title, QStringLiteral("Tolvena"));
    }
    ScriptedMessages none;
    EXPECT_FALSE(run(QStringLiteral("Application.LoadScript('roto.js')")).toBool());
    EXPECT_FALSE(run(QStringLiteral("Application.LoadScript('mal-nombre.js')")).toBool());
    // typeof on an undeclared name gives the text undefined and does not throw, so run still
    // succeeds and the two answers join into one word.
    EXPECT_EQ(run(QStringLiteral("typeof libre + typeof roto")).toString(), QStringLiteral("undefinedundefined"));
    EXPECT_FALSE(host.hasModule(QStringLiteral("mdllibre")));
    EXPECT_FALSE(host.hasModule(QStringLiteral("mdlroto")));

    // Without the alert the refusal is silent.
    EXPECT_EQ(run(QStringLiteral("Application.VerifyFileSource('libre.js', false)")).toString(), QString());
    // The recorder dates from before the loads of roto.js and mal-nombre.js, so this also shows
    // that those two failed without a message.
    EXPECT_TRUE(none.texts().isEmpty());
    // Verification looks at where the file comes from, not at its syntax: the text comes back
    // although it does not parse.
    EXPECT_EQ(run(QStringLiteral("Application.VerifyFileSource('roto.js', false)")).toString(),
              QStringLiteral("function F() { return 1;\n"));
}

// The administrator a script reaches answers what a script needs and
// nothing that would widen its trust: no folder trusted, no file signed.
TEST_F(cPOSAppDbTest, AScriptGetsTheAdministratorForReadingOnly)
{
    ScriptedMessages none;
    install(QStringLiteral("util.js"), "var x = 1;\n");
    // The folder really exists, so a refusal below cannot be put down to a missing path.
    const QString elsewhere = settingsFolders.filePath(QStringLiteral("ajena"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Made a global so that the calls in the loop can name the path without quoting it inside
    // script text.
    host.Engine()->globalObject().setProperty(QStringLiteral("ajena"), elsewhere);
    // Counted before the attempts and compared at the end, so a row added by either call would
    // show even if the call reported an error.
    const qint64 trustedFolders = count(QStringLiteral("ut_UbicacionConfiable"));
    const qint64 signatures = count(QStringLiteral("ut_FirmaArchivo"));
    EXPECT_EQ(run(QStringLiteral("Application.SourceAdmin.Verify('util.js')")).toString(), QStringLiteral("var x = 1;\n"));
    EXPECT_EQ(run(QStringLiteral("Application.ScrAdmin.ModuleAlias('util.js')")).toString(), QStringLiteral("util"));
    EXPECT_EQ(run(QStringLiteral("Application.ScrAdmin.ResolvePath('util.js')")).toString(),
              source->ResolvePath(QStringLiteral("util.js")));
    for (const char* call : {"AddTrustedLocation(ajena)", "SignFile(ajena + '/x.js')"}) {
        SCOPED_TRACE(call);
        // Only the part before the parenthesis is tested, for example AddTrustedLocation from
        // AddTrustedLocation(ajena). The method must be absent for the script, although SetUp
        // calls it on the C++ object.
        EXPECT_EQ(run(QStringLiteral("typeof Application.SourceAdmin.%1").arg(QString::fromLatin1(call).section(u'(', 0, 0)))
                      .toString(),
                  QStringLiteral("undefined"));
        const pos::ScriptResult result =
            host.addCode(QStringLiteral("Application.SourceAdmin.%1").arg(QLatin1String(call)), QStringLiteral("x.js"));
        EXPECT_FALSE(result.ok);
    }
    EXPECT_FALSE(source->isTrustedLocation(elsewhere));
    EXPECT_EQ(count(QStringLiteral("ut_UbicacionConfiable")), trustedFolders);
    EXPECT_EQ(count(QStringLiteral("ut_FirmaArchivo")), signatures);
}

TEST_F(cPOSAppDbTest, EvalAndTheObjectsItHandsOut)
{
    ScriptedMessages none;
    EXPECT_EQ(run(QStringLiteral("Application.Eval('1 + 2 * 3')")).toInt(), 7);
    // Broken syntax and, on the next line, an unknown function both come back as undefined. The
    // error stays inside Eval, so the calling script runs on and run reports success.
    EXPECT_TRUE(run(QStringLiteral("Application.Eval('1 +')")).isUndefined());
    EXPECT_TRUE(run(QStringLiteral("Application.Eval('no_hay()')")).isUndefined());
    EXPECT_TRUE(run(QStringLiteral("Application.MainForm === Application.ActiveWindow && "
                                   "Application.MainForm.objectName === 'frmMain'"))
                    .toBool());
    EXPECT_TRUE(run(QStringLiteral("Application.ADOCnn === ThisCnn")).toBool());
    EXPECT_TRUE(run(QStringLiteral("Application.ScrAdmin === Application.SourceAdmin && "
                                   "Application.ScrAdmin.ScriptFolder(0) !== ''"))
                    .toBool());
    EXPECT_EQ(run(QStringLiteral("Application.AppName")).toString(), QStringLiteral("Tolvena"));

    // Today, just after midnight, without a time of day.
    application->today = [] { return QDate(2026, 12, 18); };
    // The replaced today callback fixes the date, so the result does not depend on the machine's
    // clock.
    const QJSValue today = run(QStringLiteral("Application.CurrentDate"));
    EXPECT_EQ(today.toDateTime().date(), QDate(2026, 12, 18));
    EXPECT_EQ(today.toDateTime().time(), QTime(0, 0));
}

TEST_F(cPOSAppDbTest, DatabaseOpensRecordsetsAndReportsFailures)
{
    // The values hold a single quote here and a double quote in the update below, so they come
    // through intact only if they are bound as parameters.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue, Sys_GUID) VALUES (?, ?, ?)"),
                              {QStringLiteral("zzApp"), QStringLiteral("a'b"), QStringLiteral("guid-zz-app")}));
    ScriptedMessages none;
    // The script gathers its answers in one array, checked by position: 0 to 2 for the update, 3
    // and 4 for the first query, 5 to 7 for the broken statement, 8 and 9 for the query with an
    // explicit connection, 10 and 11 for the wrong object.
    const QJSValue answers = run(QStringLiteral(
        "var db = Application.Database;\n"
        "var r = [];\n"
        "r.push(db.OpenRecordset('UPDATE GlobalVar SET VarValue = ? WHERE VarName = ?', [\"c\\\"d\", 'zzApp']) === null);\n"
        "r.push(db.LastErrorCode, db.LastErrorDescrip);\n"
        "var rs = db.OpenRecordset('SELECT VarValue FROM GlobalVar WHERE VarName = ?', ['zzApp']);\n"
        "r.push(rs.Fields('VarValue'), db.LastErrorCode);\n"
        "r.push(db.OpenRecordset('SELEC nada') === null, db.LastErrorCode !== 0, db.LastErrorDescrip !== '');\n"
        "var other = db.OpenRecordset('SELECT VarName FROM GlobalVar WHERE VarValue = ?', ThisCnn, ['c\"d']);\n"
        "r.push(other.Fields(0), db.LastErrorCode);\n"
        "r.push(db.OpenRecordset('SELECT 1', Application, []) === null, db.LastErrorCode);\n"
        "r;"));
    ASSERT_TRUE(answers.isArray());
    EXPECT_TRUE(answers.property(0).toBool());
    // The update gave null as well, yet the code is 0: null alone does not mean failure, and a
    // caller has to look at LastErrorCode.
    EXPECT_EQ(answers.property(1).toInt(), 0);
    EXPECT_EQ(answers.property(2).toString(), QString());
    EXPECT_EQ(answers.property(3).toString(), QStringLiteral("c\"d"));
    EXPECT_EQ(answers.property(4).toInt(), 0);
    EXPECT_TRUE(answers.property(5).toBool());
    EXPECT_TRUE(answers.property(6).toBool());
    EXPECT_TRUE(answers.property(7).toBool());
    EXPECT_EQ(answers.property(8).toString(), QStringLiteral("zzApp"));
    // The broken statement before it had set a code other than 0; a successful open puts it back
    // to 0.
    EXPECT_EQ(answers.property(9).toInt(), 0);
    EXPECT_TRUE(answers.property(10).toBool()) << "an object that is no connection runs nothing";
    EXPECT_NE(answers.property(11).toInt(), 0);
}

TEST_F(cPOSAppDbTest, ConfiguracionGivesTheFormsFolderAndTheProgramsStores)
{
    // The folder may come with or without a final separator, and with backslashes; the result has
    // exactly one slash before XMLForms and only forward slashes.
    const struct {
        QString folder;
        QString expected;
    } cases[] = {
        {QStringLiteral("/srv/scripts"), QStringLiteral("/srv/scripts/XMLForms")},
        {QStringLiteral("/srv/scripts/"), QStringLiteral("/srv/scripts/XMLForms")},
        {QStringLiteral("C:\\Tolvena\\Scripts\\"), QStringLiteral("C:/Tolvena/Scripts/XMLForms")},
    };
    for (const auto& c : cases) {
        scriptsrc::ScriptSource other(cnn(), *trusted.key, c.folder);
        // The callback points at a local that ends with each pass, so the fixture's own source has
        // to be put back after the loop, before a script asks for the path.
        configuration.sourceAdmin = [&other] { return &other; };
        EXPECT_EQ(configuration.RutaXML(), c.expected) << c.folder.toStdString();
    }
    configuration.sourceAdmin = [this] { return source; };
    ScriptedMessages none;
    EXPECT_EQ(run(QStringLiteral("Configuracion.RutaXML")).toString(), QDir(scripts).filePath(QStringLiteral("XMLForms")));
    EXPECT_EQ(run(QStringLiteral("Configuracion.GetApplicationName")).toString(), QStringLiteral("Tolvena"));
    // What the script stores through the workstation store is the program's.
    run(QStringLiteral("Configuracion.eLocalVars.Set(Configuracion.GetApplicationName, 'POSVAR', 'PRINTER', 'Caja \"2\"')"));
    // Read from the C++ object with an empty default, so a value that never arrived would fail the
    // comparison.
    EXPECT_EQ(nodeVars.Get(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("PRINTER"), QString()),
              QStringLiteral("Caja \"2\""));
    // SetUp assigns no callback for these variables, and the script then sees null, not undefined.
    EXPECT_TRUE(run(QStringLiteral("Configuracion.eApplicationVars === null")).toBool());
}

} // namespace
