/*
 * Runs the main window together with a real script host and checks the traffic in both directions:
 * hooks and commands that call script functions, and program objects that scripts use. The fixture
 * opens the connections, makes the main window, installs pos.js and only then starts the script
 * host, which loads it. The script's functions append to a global array named log, which the tests
 * read back as their record of what arrived. Fake device controls come from a factory lent to the
 * main window, and their events travel through a proxy to evAXInput.
 */
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/printing/qt/ReportViewer.h"
#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/shell/screens/cEHB.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/tests/RecordingPrinter.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/core/ObjectFactory.h"
#include "framework/widgets/ButtonGrid.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/scriptsrc/ScriptSource.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"
#include "framework/vqruntime/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A device control that takes its proxy itself and raises events through it.
class FakeReader : public QWidget
{
    Q_OBJECT
public:
    // Counts the calls, so a test can tell that the proxy was handed over exactly once.
    Q_INVOKABLE void SetProxyEvents(QObject* proxy) { m_proxy = proxy; ++connections; }
    void raise(const QString& event, const QString& data)
    {
        // Calls the proxy by method name, so this control needs no knowledge of its class;
        // RaiseEvent must be invokable with two QString arguments.
        QMetaObject::invokeMethod(m_proxy, "RaiseEvent", Q_ARG(QString, event), Q_ARG(QString, data));
    }
    int connections = 0;

private:
    // A QPointer turns null when the proxy is destroyed, so the control never keeps a dangling
    // pointer to it.
    QPointer<QObject> m_proxy;
};

// A control whose inner object takes the proxy.
class FakeInner : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void SetProxyEvents(QObject* proxy) { this->proxy = proxy; }
    QPointer<QObject> proxy;
};

// Has no SetProxyEvents of its own. Its events can be reported only if the main window follows the
// "Object" property to the inner object and connects that one.
class FakeWrapped : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject* Object READ object)
public:
    QObject* object() { return &inner; }
    FakeInner inner;
};

// The cut hook answers the text "-2" for 9, the number -2 for 8 and true for anything else, so
// both forms of the veto can be tried. evAXInput stores an array of three values where the other
// hooks store plain text, so its parts can be compared one by one.
const QByteArray HookScript = R"(
var log = [];
function evInicioSesion(usuario, caja, cajero) { log.push("login|" + usuario + "|" + caja + "|" + cajero); }
function evAlProcesarVenta(venta) { log.push("venta|" + venta); }
function evAlRealizarCorte(corte) { log.push("corte|" + corte); return corte === 9 ? "-2" : (corte === 8 ? -2 : true); }
function Comando() { log.push("comando"); }
function Falla() { throw new Error("no"); }
function evAXInput(nombre, evento, datos) { log.push([nombre, evento, datos]); }
)";

// The program with its connections open, its main window made and a
// trusted "pos.js" of the test's own loaded through the start-up routine.
class frmMainScriptDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // Lowered before the base class sets up the database, so that password hashing in the
        // tests stays quick; TearDown puts the normal cost back for the tests that follow.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        DatabaseTest::SetUp();
        // A fatal check in the base class only returns from its own function, so the failure has
        // to be asked for here before the database is used.
        if (HasFatalFailure())
            return;
        app = std::make_unique<pos::PosApplication>();
        app->quit = [] {};
        // What is printed is recorded in a list of the fixture, so no real printer is needed.
        app->printerSurfaces = [this] { return std::make_unique<pos_test::RecordingPrinter>(&printed); };
        ASSERT_TRUE(app->CreateGlobalObjects());
        app->setConnectionEntry(QStringLiteral("Caja"), database().info());
        QString message;
        ASSERT_EQ(app->OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::Opened) << message.toStdString();
        app->CreateMainWindow();
        scripts = vqruntime::Folders::path(vqruntime::Folder::Scripts);
        ASSERT_TRUE(QDir().mkpath(scripts));
        ASSERT_TRUE(app->gScriptSource());
        ASSERT_TRUE(app->gScriptSource()->AddTrustedLocation(scripts));
        // The scripts folder must be a trusted location and pos.js written and signed before
        // InitScriptHost runs, since that call loads the file.
        install(QStringLiteral("pos.js"), HookScript);
        ScriptedMessages none;
        ASSERT_TRUE(app->InitScriptHost());

        // Four kinds of class: one that takes the proxy itself, one whose inner object takes it, a
        // widget that cannot take it, and an object that is no widget at all.
        factory.registerFactory(QStringLiteral("Dispositivos.Lector"), [] { return new FakeReader; });
        factory.registerFactory(QStringLiteral("Dispositivos.Envuelto"), [] { return new FakeWrapped; });
        factory.registerFactory(QStringLiteral("Dispositivos.Mudo"), [] { return new QWidget; });
        factory.registerFactory(QStringLiteral("Dispositivos.NoControl"), [] { return new QObject; });
        // The main window only borrows the factory through a plain pointer. The factory is a
        // member of the fixture and outlives the program, which TearDown destroys first.
        main()->controlFactory = &factory;
    }

    void TearDown() override
    {
        // The program goes before the base class takes the database down. Deletions it left
        // pending are then delivered by hand, because no event loop is running.
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        DatabaseTest::TearDown();
    }

    // The file is written first and signed afterwards, as the signature is for the file found on
    // disk. A failed check here leaves only this helper, not the calling test.
    void install(const QString& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(testing_support::writeFile(QDir(scripts).filePath(name), bytes));
        ASSERT_TRUE(app->gScriptSource()->SignFile(name)) << app->gScriptSource()->lastError().toStdString();
    }

    pos::frmMain* main() const { return app->MainForm(); }

    // Gives back the value of the last expression in the code. A script error marks the test as
    // failed but does not stop it.
    QJSValue run(const QString& code)
    {
        const pos::ScriptResult result = app->scriptHost().addCode(code, QStringLiteral("prueba.js"));
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        return result.value;
    }

    // Joins the entries with "~" and splits them again, so no entry may contain that character. An
    // array entry comes out as its values separated by commas, and an empty log gives an empty
    // list.
    QStringList scriptLog() { return run(QStringLiteral("log.join('~')")).toString().split(QLatin1Char('~'), Qt::SkipEmptyParts); }

    testing_support::TemporaryFolders folders;
    std::unique_ptr<pos::PosApplication> app;
    QStringList printed;
    QString scripts;
    core::ObjectFactory factory;
};

TEST_F(frmMainScriptDbTest, TheMainWindowsHooksReachTheScript)
{
    ScriptedMessages none;
    // The quotes, the backslash and the line break would damage the call if the name were pasted
    // into script text; the script must receive them unchanged.
    main()->evLogin(QStringLiteral("Ana \"la\" C:\\caja\r\nfin"), 3, 7);
    main()->evAlProcesarVenta(77);
    EXPECT_TRUE(main()->evAlRealizarCorte(5));
    EXPECT_FALSE(main()->evAlRealizarCorte(9)) << "\"-2\" vetoes the cut";
    EXPECT_FALSE(main()->evAlRealizarCorte(8)) << "-2 vetoes the cut";
    EXPECT_EQ(scriptLog(), (QStringList{QStringLiteral("login|Ana \"la\" C:\\caja\r\nfin|3|7"), QStringLiteral("venta|77"),
                                        QStringLiteral("corte|5"), QStringLiteral("corte|9"), QStringLiteral("corte|8")}));

    // Commands: the script's own, a system command, "SYSTEM", text that is
    // no plain name, a failing function and an unknown command.
    run(QStringLiteral("MainForm.AddUserCommand('hola', 'Saludar', '', 'Comando', false, 0);"
                       "MainForm.AddSysCommand('cobrar', 'Cobrar', '', true, 255);"
                       "MainForm.AddUserCommand('sis', '', '', 'SYSTEM', false, 0);"
                       "MainForm.AddUserCommand('dos', '', '', 'Comando();Comando', false, 0);"
                       "MainForm.AddUserCommand('falla', '', '', 'Falla', false, 0);"));
    run(QStringLiteral("log = [];"));
    // The command was registered as "hola": the name is trimmed and compared without regard to
    // case. True is the answer when a script function has run.
    EXPECT_TRUE(main()->UScrCommand(QStringLiteral("  HOLA ")));
    for (const char* command : {"cobrar", "sis", "dos", "falla", "nada"})
        EXPECT_FALSE(main()->UScrCommand(QString::fromLatin1(command))) << command;
    // One entry only, left by "  HOLA ". "dos" would have added more if its text
    // "Comando();Comando" had been run as code and not looked up as a function name.
    EXPECT_EQ(scriptLog(), QStringList{QStringLiteral("comando")});
    EXPECT_TRUE(none.texts().isEmpty()) << "hooks show nothing";

    // The script's program objects are there, "Application" and
    // "Configuracion" among them.
    EXPECT_TRUE(run(QStringLiteral("Application.MainForm === MainForm && Application.ADOCnn === ThisCnn")).toBool());
    EXPECT_EQ(run(QStringLiteral("Configuracion.RutaXML")).toString(), QDir(scripts).filePath(QStringLiteral("XMLForms")));
    EXPECT_TRUE(run(QStringLiteral("Configuracion.eLocalVars === NodeVars && Configuracion.eApplicationVars === AppVars"))
                    .toBool());
}

TEST_F(frmMainScriptDbTest, TheProgramsObjectsReachTheScriptInTheirOrder)
{
    const QStringList names{
        QStringLiteral("AppVars"), QStringLiteral("NodeVars"), QStringLiteral("ThisCnn"), QStringLiteral("Impresora"),
        QStringLiteral("eBasic"), QStringLiteral("MainForm"), QStringLiteral("Application"),
        QStringLiteral("Configuracion"), QStringLiteral("DataAccess"), QStringLiteral("Catalogos"),
        QStringLiteral("Paises"), QStringLiteral("LBEfectivo"), QStringLiteral("LBCXC"), QStringLiteral("LBCxP"),
        QStringLiteral("Venta"), QStringLiteral("LBVenta"), QStringLiteral("CuentasXCobrar"),
        QStringLiteral("CuentasXPagar"), QStringLiteral("Inventario"), QStringLiteral("LBInventario"),
        QStringLiteral("gFunciones"), QStringLiteral("Impuestos"), QStringLiteral("Promocion"),
        QStringLiteral("LBPromocion"), QStringLiteral("Autocodigo"), QStringLiteral("BMTAsistentes")};
    app->scriptHost().Engine()->globalObject().setProperty(QStringLiteral("nombres"),
                                                           app->scriptHost().Engine()->toScriptValue(names));
    // Text keys of an object are listed in the order in which they were added, so comparing with
    // names checks both that each object is there and the order of their registration. The last
    // argument of filter makes "this" inside the function the global object; a name that holds
    // null or no object is left out and so fails the comparison.
    EXPECT_EQ(run(QStringLiteral("Object.keys(this).filter(function (k) { return nombres.indexOf(k) >= 0 && "
                                 "typeof this[k] === 'object' && this[k] !== null; }, this)"))
                  .toVariant()
                  .toStringList(),
              names);

    // The live objects of the program behind them: the sale logic's
    // settings, its business rules' stock and functions, the data
    // connection's automatic codes; no cash logic in this program.
    app->gAppLogic()->Settings.gMoneyDecimals = 2;
    const QJSValue answers = run(QStringLiteral(
        "[Catalogos.DecPreMontos, LBInventario.Existencia(1, 1), gFunciones.NewReference().length, "
        " Autocodigo.NewCode('Cliente', 'MOST'), LBEfectivo.SaldoCaja(1) === null, LBVenta.LimiteCredito(999)]"));
    EXPECT_EQ(answers.property(0).toInt(), 2);
    EXPECT_EQ(answers.property(1).toInt(), 0);
    EXPECT_EQ(answers.property(2).toInt(), 20);
    // The first code for a new prefix is the prefix and the number 1 filled up to five digits. The
    // table row must then hold 2 as the next number, which the count below checks.
    EXPECT_EQ(answers.property(3).toString(), QStringLiteral("MOST00001"));
    EXPECT_TRUE(answers.property(4).toBool());
    EXPECT_EQ(answers.property(5).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("AutoCodigo"), QStringLiteral("Entidad = 'Cliente' AND Prefijo = 'MOST' AND Siguiente = 2")),
              1);
}

TEST_F(frmMainScriptDbTest, AScriptControlsEventsReachEvAXInputUnchanged)
{
    ScriptedMessages none;
    // The class was registered as "Dispositivos.Lector", so class names are matched without regard
    // to case. The last two arguments are put before and after the data of each event.
    EXPECT_TRUE(run(QStringLiteral("MainForm.CreateAX('dispositivos.lector', 'Lector1', '[', ']')")).toBool());
    ASSERT_EQ(main()->AXCol().size(), 1);
    auto* reader = qobject_cast<FakeReader*>(main()->AXCol()[0]->AXControl());
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->connections, 1);
    EXPECT_EQ(reader->parentWidget(), main()->picAXContainer());
    EXPECT_FALSE(reader->isVisibleTo(main()->picAXContainer())) << "the script places and shows it";
    // The search ignores case, but Name returns the spelling given when the control was created.
    EXPECT_EQ(run(QStringLiteral("MainForm.getAX('LECTOR1').Name + '|' + MainForm.getAX('LECTOR1').Prefijo")).toString(),
              QStringLiteral("Lector1|["));
    EXPECT_TRUE(run(QStringLiteral("MainForm.getAX(' Lector1') === null")).toBool()) << "names are not trimmed";

    // Placed and shown, the control is on screen in its container, which
    // covers no more of the window than its controls.
    main()->show();
    reader->setGeometry(10, 20, 100, 50);
    run(QStringLiteral("MainForm.getAX('Lector1').AXControl.show()"));
    EXPECT_TRUE(reader->isVisible());
    // The container reaches from its origin to the far edges of the visible control: 10 + 100 =
    // 110 wide and 20 + 50 = 70 high. Once the control is hidden, nothing is left to cover and the
    // size falls to zero.
    EXPECT_EQ(main()->picAXContainer()->size(), QSize(110, 70));
    reader->hide();
    EXPECT_EQ(main()->picAXContainer()->size(), QSize(0, 0));

    // Holds a quote, a backslash, a line break, the line separator U+2028 and an apostrophe,
    // characters that could end or alter a script string. The escape takes exactly four digits, so
    // the B after it is a letter of its own.
    const QString data = QStringLiteral("4\"5\\6\r\nA\u2028B'");
    reader->raise(QStringLiteral("Lectura \"x\""), data);
    const QJSValue entry = run(QStringLiteral("log[0]"));
    ASSERT_TRUE(entry.isArray());
    EXPECT_EQ(entry.property(0).toString(), QStringLiteral("Lector1"));
    EXPECT_EQ(entry.property(1).toString(), QStringLiteral("Lectura \"x\""));
    // Only the data is wrapped in the prefix and suffix; the control's name and the event's name
    // arrive as they are.
    EXPECT_EQ(entry.property(2).toString(), QStringLiteral("[") + data + QStringLiteral("]"));

    // A class that is not registered, or that makes no control, and a name
    // in use in any case (another control of the window too) keep nothing.
    for (const char* call : {"MainForm.CreateAX('Dispositivos.NoHay', 'Otro', '', '')",
                             "MainForm.CreateAX('Dispositivos.NoControl', 'Otro', '', '')",
                             "MainForm.CreateAX('Dispositivos.Lector', 'lector1', '', '')",
                             "MainForm.CreateAX('Dispositivos.Lector', 'PICAXCONTAINER', '', '')",
                             "MainForm.CreateAX('Dispositivos.Lector', '', '', '')"})
        EXPECT_FALSE(run(QString::fromLatin1(call)).toBool()) << call;
    // After five refused calls only "Lector1" is left, so a refused control is not kept in the
    // collection.
    EXPECT_EQ(main()->AXCol().size(), 1);

    // A control without the proxy method is created, and never reports;
    // one whose inner object takes the proxy reports.
    EXPECT_TRUE(run(QStringLiteral("MainForm.CreateAX('Dispositivos.Mudo', 'Mudo', '', '')")).toBool());
    EXPECT_TRUE(run(QStringLiteral("MainForm.CreateAX('Dispositivos.Envuelto', 'Envuelto', '<', '>')")).toBool());
    // Controls are kept in the order of their creation: "Lector1" is 0, "Mudo" is 1 and "Envuelto"
    // is 2.
    auto* wrapped = qobject_cast<FakeWrapped*>(main()->AXCol()[2]->AXControl());
    ASSERT_TRUE(wrapped && wrapped->inner.proxy);
    run(QStringLiteral("log = [];"));
    QMetaObject::invokeMethod(wrapped->inner.proxy, "RaiseEvent", Q_ARG(QString, QStringLiteral("Clic")),
                              Q_ARG(QString, QStringLiteral("1")));
    EXPECT_EQ(run(QStringLiteral("log[0].join('|')")).toString(), QStringLiteral("Envuelto|Clic|<1>"));
    EXPECT_EQ(main()->AXCol().size(), 3);
}

// The program's own touch keyboard and button grid, placed by the script,
// report what is touched to "evAXInput".
TEST_F(frmMainScriptDbTest, TheProgramsKeyboardAndButtonGridPlacedByTheScriptReportTheirTouches)
{
    ScriptedMessages none;
    main()->controlFactory = nullptr;  // the program's own classes
    EXPECT_TRUE(run(QStringLiteral("MainForm.CreateAX('Fingerkit.HStdKeyboard', 'Teclado', '', '')")).toBool());
    // EachItem is connected and the array filled before GoToPage, because showing a page is what
    // fills its buttons. Column 0 gives the caption and column 1 the tag of each row.
    EXPECT_TRUE(run(QStringLiteral(
                        "MainForm.CreateAX('Fingerkit.eBtnsGrid', 'Botones', '[', ']') && (function () {\n"
                        "  var g = MainForm.getAX('Botones').AXControl;\n"
                        "  g.EachItem.connect(function (b, fila) { b.Caption = g.getItem(fila, 0); "
                        "b.Tag = g.getItem(fila, 1); });\n"
                        "  g.RedimArray(2, 2);\n"
                        "  g.LetItem(0, 0, 'Café'); g.LetItem(0, 1, 'CAFE');\n"
                        "  g.LetItem(1, 0, 'Té'); g.LetItem(1, 1, '');\n"
                        "  g.Left = 0; g.Top = 0; g.Width = 3300; g.Height = 1800;\n"
                        "  g.show(); g.GoToPage(1);\n"
                        "  return true; })()"))
                    .toBool());
    ASSERT_EQ(main()->AXCol().size(), 2);
    main()->show();
    auto* keyboard = qobject_cast<fingerkit::HStdKeyboard*>(main()->AXCol()[0]->AXControl());
    ASSERT_TRUE(keyboard);
    keyboard->resize(700, 300);
    keyboard->show();
    auto* numbers = keyboard->findChild<widgets::ButtonGrid*>(QStringLiteral("Numbers"));
    ASSERT_TRUE(numbers);
    QTest::mouseClick(numbers->button(1, 1), Qt::LeftButton);

    auto* grid = qobject_cast<fingerkit::eBtnsGrid*>(main()->AXCol()[1]->AXControl());
    ASSERT_TRUE(grid);
    // Buttons are counted from 1 and the rows of the array from 0, so button 1 shows "Café" and
    // button 2 shows "Té".
    for (int k : {1, 2}) {
        fingerkit::GridButton* button = grid->button(k);
        ASSERT_TRUE(button && button->isVisible()) << k;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A grid button reports its tag, here "CAFE"; the second row has an empty tag, so its caption
    // "Té" is sent instead. The keyboard was created with empty prefix and suffix, so its "1" has
    // no brackets. The commas come from joining the array entries.
    EXPECT_EQ(scriptLog(), (QStringList{QStringLiteral("Teclado,VKeyPress,1"), QStringLiteral("Botones,OnClick,[CAFE]"),
                                        QString::fromUtf8("Botones,OnClick,[Té]")}));
}

TEST_F(frmMainScriptDbTest, AReportPrintsThroughTheMainWindowsViewer)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue, Sys_GUID) VALUES (?, ?, ?)"),
                              {QStringLiteral("rptVisor"), QStringLiteral("valor visto"), QStringLiteral("guid-rpt-visor")}));
    // The parameter's fixed text "rptVisor" is bound to the question mark of the query, which
    // finds the row inserted above; the band then prints its VarValue.
    install(QStringLiteral("visor.xpr"), R"(<report title="Visor">
  <parameter name="pNombre">rptVisor</parameter>
  <connection name="c">@vqCnnManager.ApplicationDB;Brandmart</connection>
  <dataset name="v" connection="c" parameters="pNombre">SELECT VarValue FROM GlobalVar WHERE VarName = ?</dataset>
  <band><![CDATA[<p>{v.VarValue}</p>]]></band>
</report>)");
    QTemporaryDir out;
    // Sends the report to a file that the test can open afterwards.
    main()->XPRVw()->outputFile = out.filePath(QStringLiteral("visor.pdf"));
    ScriptedMessages none;
    EXPECT_TRUE(run(QStringLiteral("Impresora.PrintReport('visor.xpr', 0, true)")).toBool());
    QFile pdf(main()->XPRVw()->outputFile);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Looks only at the signature with which a PDF file begins, so this shows that a document was
    // written, not what it contains.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    // The viewer's failure is shown and answers false.
    main()->XPRVw()->outputFile = out.filePath(QStringLiteral("no/hay/visor.pdf"));
    none.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede escribir el archivo"));
    EXPECT_FALSE(run(QStringLiteral("Impresora.PrintReport('visor.xpr')")).toBool());
}

} // namespace

#include "frmMainScriptTest.moc"
