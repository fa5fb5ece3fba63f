/*
 * Runs cPrinter::PrintReport on report files and a database row, up to the point where a finished
 * document would be shown. The fixture opens the script folder on the test connection, inserts row
 * 4100 and gives the printer callbacks for its script source, connection and viewer. The viewer
 * stores a document's plain text in viewed, so tests read the merged report there, and an empty
 * list means that no document got that far. Questions and errors are met by a ScriptedMessages
 * object, which must exist before the call it answers.
 */
#include "pos/shared/printing/cPrinter.h"
#include "pos/shared/tests/RecordingPrinter.h"
#include "pos/shared/tests/TrustedScripts.h"

#include "framework/reportview/Report.h"
#include "framework/scriptsrc/ScriptSource.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A report of settings rows: the key parameter picks one row, the extra
// parameter "pTitulo" heads the page.
QByteArray report(const QString& connectionText)
{
    // The ? in the query is filled from pPrimaryKey, so the key given to PrintReport picks the
    // row. The defaults 0 and "Sin titulo" show up when a test sets nothing. CDATA keeps the HTML
    // of the band from being read as elements of the report XML.
    return QStringLiteral(R"(<report title="Variables">
  <parameter name="pPrimaryKey">0</parameter>
  <parameter name="pTitulo">Sin titulo</parameter>
  <connection name="c">%1</connection>
  <dataset name="v" connection="c" parameters="pPrimaryKey">SELECT VarName, VarValue FROM GlobalVar WHERE Sys_PK = ?</dataset>
  <band><![CDATA[<h1>{param:pTitulo}</h1><p>Variable {v.VarName} = {v.VarValue}.</p>]]></band>
</report>
)")
        .arg(connectionText)
        .toUtf8();
}

class PrintReportDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base class only leaves the base SetUp; without this check the
        // lines below would run on a database that is not ready.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(trusted.open(cnn()));
        ASSERT_TRUE(source()->AddTrustedLocation(trusted.scripts));
        // The value holds a percent sign, quotes and a tag, so a test can tell text from markup on
        // the finished page.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (Sys_PK, VarName, VarValue, Sys_GUID) VALUES (?, ?, ?, ?)"),
                                  {4100, QStringLiteral("rptPropina"), QStringLiteral("10% \"fija\" <b>"),
                                   QStringLiteral("rpt-guid-4100")}));

        printer.scriptSource = [this] { return source(); };
        printer.reportConnection = [this] { return &cnn(); };
        // The text is stored before viewerError is looked at, so a document that fails here still
        // counts in viewed.
        printer.reportViewer = [this](reportview::ReportDocument& document, QString* error) {
            viewed << document.toPlainText();
            if (!viewerError.isEmpty()) {
                *error = viewerError;
                return false;
            }
            return true;
        };
    }

    // Writes a report into the script folder, signed unless told.
    QString install(const QString& name, const QByteArray& bytes, bool sign = true)
    {
        trusted.write(name, bytes, sign);
        return name;
    }
    scriptsrc::ScriptSource* source() const { return trusted.source.get(); }

    testing_support::TemporaryFolders settingsFolders;
    pos_test::TrustedScripts trusted;
    QStringList log;
    // The recording printer is given the address of log, so log has to stay declared above
    // printer: it is then built first and destroyed last.
    pos::cPrinter printer{std::make_unique<pos_test::RecordingPrinter>(&log)};
    QStringList viewed;
    QString viewerError;
};

TEST_F(PrintReportDbTest, ParametersAreSetOnlyWhenGiven)
{
    const QString file = install(QStringLiteral("variables.xpr"), report(QStringLiteral("Provider=Tolvena")));
    ScriptedMessages messages;
    // The name is in capitals while the report declares pTitulo; the parameter is found all the
    // same.
    ASSERT_TRUE(printer.PrintReport(file, 4100, true, QStringLiteral("PTITULO"), QStringLiteral("Cierre \"B\" 100%")));
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("Cierre \"B\" 100%"))) << viewed[0].toStdString();
    // The tag is readable in the plain text, so the value was escaped on its way into the band.
    // Taken as markup, it would have vanished from the text.
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("Variable rptPropina = 10% \"fija\" <b>.")));

    // Key 0 and a blank name set nothing and ask nothing.
    ASSERT_TRUE(printer.PrintReport(file, 0, true, QStringLiteral("   "), QStringLiteral("x")));
    ASSERT_EQ(viewed.size(), 2);
    EXPECT_TRUE(viewed[1].contains(QStringLiteral("Sin titulo")));
    // Key 0 finds no row, so both fields are empty. The two spaces left around the missing name
    // collapse into one, as HTML does.
    EXPECT_TRUE(viewed[1].contains(QStringLiteral("Variable = .")));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(log.isEmpty()) << "a report never draws on the ticket printer";
}

TEST_F(PrintReportDbTest, AMissingExtraParameterAsksWhetherToGoOn)
{
    const QString file = install(QStringLiteral("variables.xpr"), report(QStringLiteral("Provider=Tolvena")));
    const QString question =
        QStringLiteral("No se encontró el parametro adicional con el nombre 'pFecha'. ¿Desea continuar?");
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::No, question);
        EXPECT_FALSE(printer.PrintReport(file, 4100, true, QStringLiteral("pFecha"), 5));
        // The question comes before the viewer is reached, so answering No leaves no document
        // behind.
        EXPECT_TRUE(viewed.isEmpty());
        ASSERT_EQ(messages.messagesSeen().size(), 1);
        EXPECT_EQ(messages.messagesSeen()[0].text, question);
        EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Question);
        EXPECT_EQ(messages.messagesSeen()[0].buttons, ui::Buttons::YesNo);
    }
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes, question);
    EXPECT_TRUE(printer.PrintReport(file, 4100, true, QStringLiteral("pFecha"), 5));
    // Yes goes on without the extra parameter. The count is 1 because the refused run above added
    // nothing.
    EXPECT_EQ(viewed.size(), 1);
}

TEST_F(PrintReportDbTest, AnUntrustedOrAlteredReportShowsTheTrustMessage)
{
    const QString unsigned_ = install(QStringLiteral("libre.xpr"), report(QStringLiteral("Tolvena")), false);
    const QString altered = install(QStringLiteral("cambiado.xpr"), report(QStringLiteral("Tolvena")));
    // Overwrites the signed file directly, not through install, so its signature is not renewed.
    // One added space is enough to make the report count as altered.
    ASSERT_TRUE(testing_support::writeFile(QDir(trusted.scripts).filePath(altered), report(QStringLiteral("Tolvena")) + " "));
    // Unsigned, altered and absent files give the same message, which names the full path and not
    // just the file name passed in.
    for (const QString& file : {unsigned_, altered, QStringLiteral("no-existe.xpr")}) {
        ScriptedMessages messages;
        const QString path = QDir(trusted.scripts).filePath(file);
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("No se puede abrir el archivo ") + path
                                   + QStringLiteral(".\r\nEs posible que no se encuentre en una ubicación de confianza "
                                                    "o no tiene una firma registrada."));
        EXPECT_FALSE(printer.PrintReport(file, 4100, true)) << file.toStdString();
        ASSERT_EQ(messages.messagesSeen().size(), 1);
        EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Critical);
    }
    EXPECT_TRUE(viewed.isEmpty());
}

TEST_F(PrintReportDbTest, OnlyTheProgramsConnectionTextsGetTheReportConnection)
{
    const struct {
        const char* text;
        bool bound;
    } cases[] = {
        {"Provider=MSDASQL;Data Source=TOLVENA", true},
        {"@vqCnnManager.ApplicationDB;Catalog=brandmart", true},
        {"@VQCNNMANAGER.applicationdb", false},
        {"Brandmart", false},
        {"Provider=SQLOLEDB;Data Source=otro", false},
    };
    for (const auto& c : cases) {
        // The same file name is written and signed again in each round, so the signature matches
        // the connection text under test.
        const QString file = install(QStringLiteral("conexion.xpr"), report(QString::fromUtf8(c.text)));
        ScriptedMessages none;
        // Emptied in each round so that the size below speaks for this case alone.
        viewed.clear();
        // A connection the program does not give has no database: no document.
        EXPECT_EQ(printer.PrintReport(file, 4100, true), c.bound) << c.text;
        EXPECT_EQ(viewed.size(), c.bound ? 1 : 0) << c.text;
    }
}

TEST_F(PrintReportDbTest, SavingWritesAPdfAndAFailedPrintIsShown)
{
    const QString file = install(QStringLiteral("variables.xpr"), report(QStringLiteral("Tolvena")));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("variables.pdf"));
    {
        ScriptedMessages none;
        // The empty name and value skip the extra parameter; they are passed only to reach the
        // save flag and the path behind them.
        ASSERT_TRUE(printer.PrintReport(file, 4100, true, QString(), QVariant(), true, pdf));
        QFile saved(pdf);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.read(5) == "%PDF-");
        EXPECT_TRUE(viewed.isEmpty()) << "a saved report is not printed";
        // The folders in this path do not exist, so the file cannot be written and the call
        // returns false.
        EXPECT_FALSE(printer.PrintReport(file, 4100, true, QString(), QVariant(), true,
                                         out.filePath(QStringLiteral("no/hay/carpeta.pdf"))));
    }
    // From here on the viewer fails with this text, which PrintReport shows unchanged as a warning
    // before it returns false.
    viewerError = QStringLiteral("La impresora no responde");
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("La impresora no responde"));
    EXPECT_FALSE(printer.PrintReport(file, 4100, false));
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Warning);
}

} // namespace
