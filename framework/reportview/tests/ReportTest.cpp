/*
 * Runs the report engine end to end against a real test database: a definition is loaded from XML
 * text, its connection is given the database, parameters are set, and the generated document is
 * read back as plain text or saved to disk. The database fixture inserts three known rows, and the
 * shared definition queries them through two data sets, so each expected name can be traced to a
 * row. The order matters throughout: load first, then set connections and parameter values, then
 * generate. The last test needs no database, as it covers loading alone.
 */
#include "framework/reportview/Report.h"

#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// A user list with a header band, one row per user and a footer.
const QString UserReport = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Usuarios">
  <parameter name="pPrimaryKey">0</parameter>
  <parameter name="pNombre"></parameter>
  <connection name="datos">Provider=Tolvena;Data Source=@vqCnnManager.ApplicationDB</connection>
  <dataset name="uno" connection="datos" parameters="pPrimaryKey">SELECT VarValue AS Nombre FROM GlobalVar WHERE VarName = ?</dataset>
  <dataset name="filtro" connection="datos" parameters="pNombre,pPrimaryKey">
    SELECT VarValue AS Nombre FROM GlobalVar WHERE VarValue = ? OR VarName = ? ORDER BY VarName</dataset>
  <band><![CDATA[<h2>Usuario {uno.Nombre}</h2><p>Clave {param:pPrimaryKey}</p><table>]]></band>
  <band dataset="filtro"><![CDATA[<tr><td>[{filtro.Nombre}]</td></tr>]]></band>
  <band><![CDATA[</table><p>Fin</p>]]></band>
</report>
)");

// Gives each test three GlobalVar rows, rpt1 to rpt3, and a helper that connects and generates a
// report. Tests that expect generation to fail call the generator themselves, because the helper
// records a missing document as a failure.
class ReportDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it must be
        // checked here before the connection is used.
        if (HasFatalFailure())
            return;
        // The second name mixes a single quote, double quotes, markup and a percent sign, so it
        // would break spliced SQL or unescaped HTML.
        const char* names[] = {"Ana", "O'Brien \"<b>\" 100%", "Luis"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue, Sys_GUID) VALUES (?, ?, ?)"),
                                      {QStringLiteral("rpt%1").arg(i + 1), QString::fromUtf8(names[i]),
                                       QStringLiteral("rptguid%1").arg(i + 1)}))
                << cnn().lastErrorText().toStdString();
        }
    }

    std::unique_ptr<reportview::ReportDocument> generate(reportview::ReportDefinition& report)
    {
        for (reportview::ReportConnection* connection : report.Connections())
            connection->setConnection(&cnn());
        reportview::ReportGenerator generator;
        auto document = generator.Generate(report, true);
        // EXPECT is used because ASSERT needs a function returning void; callers therefore assert
        // the returned pointer before using it.
        EXPECT_TRUE(document) << generator.lastError().toStdString();
        return document;
    }
};

TEST_F(ReportDbTest, ParametersAreBoundAndValuesEscaped)
{
    reportview::ReportDefinition report;
    ASSERT_TRUE(report.LoadText(UserReport)) << report.lastError().toStdString();
    // The definition spells it pPrimaryKey, so finding it in capitals proves that lookup ignores
    // case.
    ASSERT_TRUE(report.Parameter(QStringLiteral("PPRIMARYKEY")));
    EXPECT_FALSE(report.Parameter(QStringLiteral("pOtro")));
    // rpt3 is Luis, so the header must read "Usuario Luis". The set filtro matches rpt2 by value
    // and rpt3 by name, which gives two rows and leaves out rpt1, Ana.
    report.Parameter(QStringLiteral("pPrimaryKey"))->Value = QStringLiteral("rpt3");
    // A value with quotes and markup is data: bound in the SQL, shown as
    // typed in the document.
    report.Parameter(QStringLiteral("pNombre"))->Value = QStringLiteral("O'Brien \"<b>\" 100%");
    auto document = generate(report);
    ASSERT_TRUE(document);
    const QString text = document->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Usuario Luis"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Clave rpt3")));
    EXPECT_TRUE(text.contains(QStringLiteral("[O'Brien \"<b>\" 100%]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Luis]")));
    EXPECT_FALSE(text.contains(QStringLiteral("[Ana]")));
    // The query sorts by VarName, so rpt2 must come before rpt3. The brackets restrict the search
    // to the row band, since Luis also appears in the header.
    EXPECT_LT(text.indexOf(QStringLiteral("[O'Brien")), text.indexOf(QStringLiteral("[Luis]")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Fin")));
}

TEST_F(ReportDbTest, AReportSavesAsPdfAndAFailedSaveLeavesNoFile)
{
    reportview::ReportDefinition report;
    ASSERT_TRUE(report.LoadText(UserReport));
    // No parameter is set here, so the report is generated with the values written in the
    // definition.
    auto document = generate(report);
    ASSERT_TRUE(document);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("usuarios.pdf"));
    ASSERT_TRUE(document->SaveToXPRFile(file));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // No file with the extra .part suffix may remain beside the finished PDF.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));

    // The parent folders do not exist, so the save has to fail without leaving a file behind.
    const QString unwritable = folder.filePath(QStringLiteral("no/existe/usuarios.pdf"));
    EXPECT_FALSE(document->SaveToXPRFile(unwritable));
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_FALSE(document->SaveToXPRFile(QStringLiteral("  ")));
}

TEST_F(ReportDbTest, ABrokenQueryOrAMissingConnectionGivesNoDocument)
{
    reportview::ReportDefinition report;
    ASSERT_TRUE(report.LoadText(UserReport));
    reportview::ReportGenerator generator;
    EXPECT_FALSE(generator.Generate(report, true)) << "no connection was set";
    // The message must name the connection that lacks a database, so the report's writer can find
    // it.
    EXPECT_TRUE(generator.lastError().contains(QStringLiteral("datos")));

    QString broken = UserReport;
    // The pattern occurs only in the set uno, because filtro continues with VarValue after WHERE.
    // Only one query is broken, and the error must name that set.
    broken.replace(QStringLiteral("FROM GlobalVar WHERE VarName = ?<"), QStringLiteral("FROM NoHay WHERE VarName = ?<"));
    ASSERT_TRUE(report.LoadText(broken));
    // The database is set again after each load, because the connections belong to the definition
    // just read. This definition has a single one, so the first is enough.
    report.Connections().first()->setConnection(&cnn());
    EXPECT_FALSE(generator.Generate(report, true));
    EXPECT_TRUE(generator.lastError().contains(QStringLiteral("uno")));

    QString unknownField = UserReport;
    unknownField.replace(QStringLiteral("{filtro.Nombre}"), QStringLiteral("{filtro.Apellido}"));
    ASSERT_TRUE(report.LoadText(unknownField));
    report.Connections().first()->setConnection(&cnn());
    // With rpt1 the set filtro returns Ana's row, so its band is filled and the unknown field is
    // actually looked up.
    report.Parameter(QStringLiteral("pPrimaryKey"))->Value = QStringLiteral("rpt1");
    EXPECT_FALSE(generator.Generate(report, true));
    EXPECT_TRUE(generator.lastError().contains(QStringLiteral("filtro.Apellido")));
}

TEST(ReportTest, MalformedDefinitionsAreRefused)
{
    // Each text has one defect. The names a and A count as a repeat because parameter names ignore
    // case.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"not xml", QStringLiteral("hola")},
        {"another root", QStringLiteral("<reporte/>")},
        {"unclosed", QStringLiteral("<report><band>x</band>")},
        {"unknown element", QStringLiteral("<report><tabla/></report>")},
        {"repeated parameter", QStringLiteral("<report><parameter name='a'/><parameter name='A'/></report>")},
        {"unknown connection", QStringLiteral("<report><dataset name='s' connection='c'>SELECT 1</dataset></report>")},
        {"unknown parameter",
         QStringLiteral("<report><connection name='c'>x</connection>"
                        "<dataset name='s' connection='c' parameters='p'>SELECT ?</dataset></report>")},
        {"band of unknown set", QStringLiteral("<report><band dataset='s'>x</band></report>")},
    };
    for (const auto& c : cases) {
        reportview::ReportDefinition report;
        EXPECT_FALSE(report.LoadText(c.text)) << c.name;
        EXPECT_FALSE(report.lastError().isEmpty()) << c.name;
        // Some cases fail after a valid parameter or connection has been read, so this shows that
        // nothing of a partial load is kept.
        EXPECT_TRUE(report.parameters().isEmpty() && report.Connections().isEmpty()) << c.name;
    }
    reportview::ReportDefinition report;
    EXPECT_FALSE(report.Load(QStringLiteral("/no/existe/reporte.xpr")));
    // The same object must accept a good definition after a failed load.
    ASSERT_TRUE(report.LoadText(UserReport));
    ASSERT_EQ(report.Connections().size(), 1);
    // The text is kept exactly as written, with the @ reference left unreplaced.
    EXPECT_EQ(report.Connections().first()->ConnectionString(),
              QStringLiteral("Provider=Tolvena;Data Source=@vqCnnManager.ApplicationDB"));
}

} // namespace
