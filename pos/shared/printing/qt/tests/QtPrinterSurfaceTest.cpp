/*
 * Checks where a printed document ends up, as a job on a printer or as a PDF file in a folder, and
 * what the cashier is told about it. Each test builds a QtPrinterSurface over a print system,
 * sends numbered lines through print(), then looks at jobs, files and notices. Some tests use a
 * recording print system that appends to the fixture's job list; the others run CupsPrinters
 * against a private CUPS server whose queues are in different states. HOME must point at the
 * temporary folder before a surface is used, and lastFile() must be copied before the next
 * document changes it.
 */
#include "pos/shared/printing/qt/CupsPrinters.h"
#include "pos/shared/printing/qt/QtPrinterSurface.h"
#include "pos/shared/printing/cPrinter.h"
#include "pos/shared/tests/PrivateCups.h"
#include "pos/shared/tests/RecordingPrintSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using pos::Paper;
using pos::QtPrinterSurface;
using pos_test::RecordingPrintSystem;

// A workstation of its own: the documents folder lies in a temporary home.
class PrinterSurfaceTest : public ::testing::Test
{
protected:
    // Moves the home folder before a surface exists. The last assertion stops the test if
    // documentsFolder() does not follow HOME, since the documents would then land among the user's
    // real files.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The set flag is stored beside the value because qgetenv() returns an empty array both
        // for a variable that is empty and for one that is not set.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", m_home.path().toUtf8());
        // On Linux QStandardPaths looks for user-dirs.dirs in XDG_CONFIG_HOME and falls back to
        // .config under HOME. A value left over from the real session could name a documents
        // folder outside the temporary home.
        qunsetenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(QtPrinterSurface::documentsFolder().startsWith(m_home.path()));
    }
    void TearDown() override
    {
        // googletest calls TearDown even after a fatal failure in SetUp. If the temporary folder
        // was invalid, m_saved is still empty and the environment stays as it was.
        for (const Saved& s : m_saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

    // The program's surface on these printers, with this workstation's
    // printer and paper.
    std::unique_ptr<QtPrinterSurface> surface(RecordingPrintSystem::Setup setup, QString printer = {},
                                              Paper paper = Paper::Roll80)
    {
        // The recorder gets a pointer to the fixture's list, so jobs of several surfaces in one
        // test arrive in a single list, in printing order.
        return surfaceOn(std::make_unique<RecordingPrintSystem>(std::move(setup), &jobs), printer, paper);
    }
    std::unique_ptr<QtPrinterSurface> surfaceOn(std::unique_ptr<pos::PrintSystem> system, QString printer,
                                                Paper paper = Paper::Roll80)
    {
        // Printer and paper are captured by value because the surface keeps the callback after
        // this call has returned. Notices go to the fixture through this, so a surface must not
        // outlive its test.
        return std::make_unique<QtPrinterSurface>(
            std::move(system), [printer, paper] { return QtPrinterSurface::Workstation{printer, paper}; },
            [this](const QString& notice) { notices << notice; });
    }
    // A document of that many lines.
    static void print(pos::PrinterSurface& s, const QString& kind, const QString& reference, int lines = 3)
    {
        // The name comes first and endDocument() last; that last call is what turns the lines into
        // a job or a file. Lines count from 1, so three lines of T-9 end with "T-9 línea 3", and
        // finding that text shows the document is complete to its end.
        s.nameDocument(kind, reference);
        for (int i = 0; i < lines; ++i)
            s.printLine(QStringLiteral("%1 línea %2").arg(reference).arg(i + 1));
        s.endDocument();
    }
    QStringList filesUnder(const QString& folder) const
    {
        QStringList files;
        // The search goes into subfolders because documents are kept in one folder per kind. A
        // folder that does not exist gives an empty list.
        QDirIterator it(folder, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // QDirIterator promises no order; sorting keeps the failure messages stable.
        files.sort();
        return files;
    }

    // What the cashier is told of a document that did not print.
    static QString keptNotice(const QString& document, const QString& printer, const QString& reason,
                              const QString& file)
    {
        // One arg() call with four strings replaces the markers in a single pass, so a percent
        // sign in a path or reason is not taken for another marker.
        return QStringLiteral("No se pudo imprimir %1 en la impresora \"%2\" (%3). Se guardó como archivo PDF en %4; "
                              "puede imprimirlo desde ahí.")
            .arg(document, printer, reason, QDir::toNativeSeparators(file));
    }

    // Only jobs the recording system accepted appear here; a refused one leaves the list
    // unchanged.
    std::vector<RecordingPrintSystem::Job> jobs;
    QStringList notices;

private:
    struct Saved
    {
        // Points at a string literal from SetUp, so it stays valid until TearDown without a copy.
        const char* name;
        QByteArray value;
        bool set;
    };
    QTemporaryDir m_home;
    std::vector<Saved> m_saved;
};

// The width and height of each page of a PDF file, in points.
QList<QSizeF> pdfPages(const QString& file)
{
    // Finds the page sizes by searching the raw bytes for MediaBox entries, which works as long as
    // the page objects are not compressed and each box starts at 0 0. Latin-1 maps every byte to
    // one character, so binary streams do not upset the search. An unreadable file gives an empty
    // list, which the callers' size checks catch.
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return {};
    QList<QSizeF> pages;
    const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    auto it = box.globalMatch(QString::fromLatin1(pdf.readAll()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        pages << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return pages;
}

double mm(double points)
{
    // A point is 1/72 inch and an inch is 25.4 mm: 227 points give 80.08 mm.
    return points * 25.4 / 72.0;
}

QString pdfText(const QString& file)
{
    // The final "-" makes pdftotext write to standard output. If the program is missing, fails or
    // takes over 30 seconds, the returned text holds the error instead, so a check for an expected
    // line fails and shows the cause.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("(pdftotext failed: %1)").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(PrinterSurfaceTest, WithoutAnyPrinterEachDocumentIsOneReceiptPageKeptByKindAndReferenceAndTheCashierIsToldOnce)
{
    // An empty setup has no printers and no default, and the workstation names none either.
    auto s = surface({});
    print(*s, QStringLiteral("Ticket"), QStringLiteral("T-1"), 3);
    const QString first = s->lastFile();
    print(*s, QStringLiteral("Ticket"), QStringLiteral("T-2"), 60);
    const QString second = s->lastFile();
    print(*s, QStringLiteral("Comanda"), QStringLiteral("12"), 2);
    s->endDocument(); // nothing begun: no file
    EXPECT_TRUE(jobs.empty());

    const QString folder = QtPrinterSurface::documentsFolder();
    ASSERT_EQ(filesUnder(folder).size(), 3) << filesUnder(folder).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(folder).filePath(QStringLiteral("Ticket")));
    // The space after the reference matters: a file for T-10 would not match.
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("T-1 "))) << first.toStdString();
    EXPECT_EQ(QFileInfo(s->lastFile()).absolutePath(), QDir(folder).filePath(QStringLiteral("Comanda")));

    // 80 mm wide, one page as long as what was printed.
    const QList<QSizeF> short_ = pdfPages(first);
    const QList<QSizeF> long_ = pdfPages(second);
    ASSERT_EQ(short_.size(), 1);
    ASSERT_EQ(long_.size(), 1);
    EXPECT_NEAR(mm(short_[0].width()), 80.0, 0.4);
    EXPECT_NEAR(mm(long_[0].width()), 80.0, 0.4);
    // Sixty lines against three is twenty times the text, but fixed space on the page lowers the
    // ratio, so the test asks only for more than three times the height.
    EXPECT_GT(long_[0].height(), short_[0].height() * 3);
    // Eight points are 2.82 mm, so sixty lines need about 169 mm; the limit of 150 mm leaves room
    // for tighter spacing.
    EXPECT_GT(mm(long_[0].height()), 60 * 2.5) << "sixty lines of 8 points";
    EXPECT_TRUE(pdfText(second).contains(QStringLiteral("T-2 línea 60"))) << pdfText(second).toStdString();

    // Three documents, one notice: with no printer to be had, the message names the folder once
    // and is not repeated for each file.
    ASSERT_EQ(notices.size(), 1) << notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(folder))) << notices[0].toStdString();
}

TEST_F(PrinterSurfaceTest, ThePaperOfTheWorkstationGivesThePageOfEachFile)
{
    // A roll page grows with its text, so 150 lines stay on one page. On A4 the same lines, at
    // 2.82 mm each, need about 423 mm, which is more than one sheet of 297 mm and less than two.
    const struct
    {
        Paper paper;
        double widthMm;
        int pagesForManyLines;
    } cases[] = {{Paper::Roll80, 80, 1}, {Paper::Roll58, 58, 1}, {Paper::A4, 210, 2}};
    for (const auto& c : cases) {
        auto s = surface({}, {}, c.paper);
        print(*s, QStringLiteral("Corte"), QString::number(int(c.widthMm)), 150);
        const QList<QSizeF> pages = pdfPages(s->lastFile());
        // Must be fatal, because pages[0] below is not valid on an empty list.
        ASSERT_EQ(pages.size(), c.pagesForManyLines) << c.widthMm;
        // One point is 0.35 mm, so the tolerance of 0.4 mm covers a size rounded to the next
        // point.
        EXPECT_NEAR(mm(pages[0].width()), c.widthMm, 0.4); // pages are whole points
        if (c.paper == Paper::A4) {
            EXPECT_NEAR(mm(pages[0].height()), 297, 0.4);
        }
    }
    // An empty or unknown setting falls back to the 80 mm roll.
    EXPECT_EQ(pos::paperFromSetting(QStringLiteral("58")), Paper::Roll58);
    EXPECT_EQ(pos::paperFromSetting(QStringLiteral("a4")), Paper::A4);
    EXPECT_EQ(pos::paperFromSetting(QStringLiteral("")), Paper::Roll80);
    EXPECT_EQ(pos::paperFromSetting(QStringLiteral("otro")), Paper::Roll80);
}

TEST_F(PrinterSurfaceTest, ADocumentGoesToTheWorkstationsPrinterOrTheSystemDefaultAndLeavesNoFile)
{
    // The fields are the installed printers, the system default and the printers that refuse jobs.
    const RecordingPrintSystem::Setup setup{{QStringLiteral("Oficina"), QStringLiteral("Caja")},
                                            QStringLiteral("Oficina"),
                                            {}};
    // The name is matched without regard to case, and the job and lastPrinter() carry the
    // installed spelling, "Caja". The placeholder in angle brackets below stands for the system
    // default, here Oficina.
    auto named = surface(setup, QStringLiteral("caja"));
    print(*named, QStringLiteral("Ticket"), QStringLiteral("T-1"));
    auto byDefault = surface(setup, QStringLiteral("<Impresora Predeterminada>"));
    print(*byDefault, QStringLiteral("Ticket"), QStringLiteral("T-2"));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].printer, QStringLiteral("Caja"));
    EXPECT_EQ(jobs[1].printer, QStringLiteral("Oficina"));
    EXPECT_NEAR(jobs[0].firstPageMm.width(), 80.0, 0.01);
    EXPECT_EQ(named->lastPrinter(), QStringLiteral("Caja"));
    EXPECT_TRUE(named->lastFile().isEmpty());
    EXPECT_TRUE(filesUnder(QtPrinterSurface::documentsFolder()).isEmpty());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrinterSurfaceTest, ADocumentThatCannotBePrintedIsKeptAsAFileAndTheCashierIsToldWhichWhereAndWhy)
{
    const struct
    {
        const char* name;
        RecordingPrintSystem::Setup setup;
        QString workstationPrinter;
        // Differs from the workstation's setting only in the default printer row, where the notice
        // says "predeterminada" instead of the placeholder.
        QString printerShown;
        QString reason;
    } cases[] = {
        {"a printer that is not installed", {{QStringLiteral("Oficina")}, QStringLiteral("Oficina"), {}},
         QStringLiteral("Caja"), QStringLiteral("Caja"), QStringLiteral("no está instalada")},
        {"no default printer", {{QStringLiteral("Oficina")}, QString(), {}}, QStringLiteral("<Impresora Predeterminada>"),
         QStringLiteral("predeterminada"), QStringLiteral("el sistema no tiene una impresora predeterminada")},
        {"a refused job", {{QStringLiteral("Caja")}, QStringLiteral("Caja"), {QStringLiteral("Caja")}},
         QStringLiteral("Caja"), QStringLiteral("Caja"), QStringLiteral("sin papel")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The notices are cleared for each case so that the count of one holds. The jobs are not,
        // so the check after the loop covers the three cases together.
        notices.clear();
        auto s = surface(c.setup, c.workstationPrinter);
        print(*s, QStringLiteral("Ticket"), QStringLiteral("T-9"));
        const QString file = s->lastFile();
        ASSERT_FALSE(file.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(pdfText(file).contains(QStringLiteral("T-9 línea 3")));
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0], keptNotice(QStringLiteral("Ticket T-9"), c.printerShown, c.reason, file));
    }
    EXPECT_TRUE(jobs.empty());
}

TEST_F(PrinterSurfaceTest, APrinterTheScriptChoosesHoldsForItsDocumentOnlyAndAMissingOneIsReported)
{
    auto s = surface({{QStringLiteral("Caja"), QStringLiteral("Cocina")}, QStringLiteral("Caja"), {}},
                     QStringLiteral("Caja"));
    pos::cPrinter printer(std::move(s));
    // The surface now belongs to the cPrinter, so it is reached through that object. The cast
    // holds because surface() above made a QtPrinterSurface. From here on the local name hides the
    // fixture's method.
    auto& surface = static_cast<QtPrinterSurface&>(printer.surface());
    // The choice is used up by Comanda 5; Ticket T-3 then returns to the workstation's Caja.
    printer.SetPrinter(QStringLiteral("COCINA"));
    print(surface, QStringLiteral("Comanda"), QStringLiteral("5"));
    print(surface, QStringLiteral("Ticket"), QStringLiteral("T-3"));
    // Barra is not installed. Comanda 6 is not diverted to Caja but kept as a file, so the job
    // count stays at two.
    printer.SetPrinter(QStringLiteral("Barra"));
    print(surface, QStringLiteral("Comanda"), QStringLiteral("6"));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].printer, QStringLiteral("Cocina"));
    EXPECT_EQ(jobs[1].printer, QStringLiteral("Caja"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("No se pudo imprimir Comanda 6 en la impresora \"Barra\" "
                                                     "(no está instalada).")))
        << notices[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(surface.lastFile()));
}

TEST_F(PrinterSurfaceTest, AReferenceNeverLeadsAFileOutOfItsFolder)
{
    auto s = surface({});
    print(*s, QStringLiteral("../Ticket"), QStringLiteral("../../fuera/T:1*"));
    const QString file = s->lastFile();
    const QString folder = QtPrinterSurface::documentsFolder();
    // Checked first because canonicalFilePath() is empty for a file that does not exist.
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // The canonical path has links and ".." resolved. The added slash keeps a sibling folder whose
    // name merely begins the same way from passing.
    EXPECT_TRUE(QFileInfo(file).canonicalFilePath().startsWith(QFileInfo(folder).canonicalFilePath() + QLatin1Char('/')))
        << file.toStdString();
    // The kind "../Ticket" becomes the single folder name "_Ticket", so it cannot climb a level.
    EXPECT_EQ(QFileInfo(file).dir().dirName(), QStringLiteral("_Ticket"));
    EXPECT_FALSE(QFileInfo(file).fileName().contains(QLatin1Char(':')));

    // Two documents of one reference in the same second keep both files.
    print(*s, QStringLiteral("Ticket"), QStringLiteral("T-1"));
    const QString one = s->lastFile();
    print(*s, QStringLiteral("Ticket"), QStringLiteral("T-1"));
    EXPECT_NE(s->lastFile(), one);
    EXPECT_TRUE(QFileInfo::exists(one));
}

// The workstation's own print system on a print server of the test's own:
// a queue that prints, one that rejects jobs, one stopped, one that holds
// every job, and the default.
class RealPrintServerTest : public PrinterSurfaceTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so it is called by hand; without it the kept files
        // would go to the real home.
        PrinterSurfaceTest::SetUp();
        ASSERT_TRUE(cups.running()) << cups.error().toStdString();
        for (const char* queue : {"Caja", "Oficina", "Rechaza", "Detenida"})
            ASSERT_TRUE(cups.addQueue(QString::fromLatin1(queue))) << cups.error().toStdString();
        // CUPS holds each new job on this queue until someone releases it, so a job is accepted
        // but does not print.
        ASSERT_TRUE(cups.addQueue(QStringLiteral("Retiene"), {QStringLiteral("job-hold-until-default=indefinite")}))
            << cups.error().toStdString();
        // A queue must exist before it can be made the default.
        ASSERT_TRUE(cups.tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Oficina")}));
        // Rejecting and disabling are separate states in CUPS: a rejecting queue takes no new
        // jobs, while a disabled one may still take them but prints nothing. The text after -r is
        // the reason that the notices are expected to repeat.
        ASSERT_TRUE(cups.tool(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("Sin papel"),
                                                             QStringLiteral("Rechaza")}));
        ASSERT_TRUE(cups.tool(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), QStringLiteral("Tapa abierta"),
                                                              QStringLiteral("Detenida")}));
    }
    // The queue's jobs done, once the server has finished them.
    int doneJobs(const QString& queue)
    {
        // The second argument selects unfinished jobs when false and finished ones when true. The
        // wait ends after 100 rounds of 50 ms, about five seconds, and then the count is returned
        // as it stands.
        for (int i = 0; i < 100 && cups.jobs(queue, false) > 0; ++i)
            QThread::msleep(50);
        return cups.jobs(queue, true);
    }

    // googletest makes a new fixture for each test, so each has its own server, and stopping it in
    // one test does not reach another.
    pos_test::PrivateCups cups;
};

TEST_F(RealPrintServerTest, AJobIsFollowedOnTheServerAndOneRejectedStoppedOrHeldIsKeptAsAFileWithNothingLeftQueued)
{
    const pos::CupsPrinters system;
    QStringList installed = system.printers();
    installed.sort();
    EXPECT_EQ(installed, QStringList({QStringLiteral("Caja"), QStringLiteral("Detenida"), QStringLiteral("Oficina"),
                                      QStringLiteral("Rechaza"), QStringLiteral("Retiene")}));
    EXPECT_EQ(system.defaultPrinter(), QStringLiteral("Oficina"));
    EXPECT_EQ(system.unreachable(), QString());

    const struct
    {
        // Also the printer name expected in the notice and the queue asked about afterwards, so
        // the failing rows use real queue names.
        QString printer;
        QString reason; // "" when it prints
    } cases[] = {
        {QStringLiteral("Caja"), {}},
        {QStringLiteral("<Impresora Predeterminada>"), {}},
        {QStringLiteral("Rechaza"), QStringLiteral("la cola de impresión no acepta trabajos: Sin papel")},
        {QStringLiteral("Detenida"), QStringLiteral("la impresora está detenida: Tapa abierta")},
        {QStringLiteral("Retiene"), QStringLiteral("el sistema de impresión retuvo el trabajo; se retiró de la cola")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer.toStdString());
        notices.clear();
        auto s = surfaceOn(std::make_unique<pos::CupsPrinters>(), c.printer);
        print(*s, QStringLiteral("Ticket"), QStringLiteral("T-9"));
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(s->lastFile().isEmpty());
            EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        const QString file = s->lastFile();
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_TRUE(pdfText(file).contains(QStringLiteral("T-9 línea 3")));
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0], keptNotice(QStringLiteral("Ticket T-9"), c.printer, c.reason, file));
        // Nothing waits on the queue to come out a second time.
        EXPECT_EQ(cups.jobs(c.printer, false), 0);
    }
    EXPECT_EQ(doneJobs(QStringLiteral("Caja")), 1);
    // This one job came through the default printer row, since lpadmin made Oficina the default.
    EXPECT_EQ(doneJobs(QStringLiteral("Oficina")), 1);
    EXPECT_EQ(cups.jobs(QStringLiteral("Rechaza"), true), 0);
    EXPECT_EQ(cups.jobs(QStringLiteral("Detenida"), true), 0);
}

TEST_F(RealPrintServerTest, AStoppedServerIsToldForEachDocumentOfANamedPrinterAndOnceWhereOnlyTheDefaultIsWanted)
{
    cups.stop();
    const pos::CupsPrinters system;
    EXPECT_TRUE(system.printers().isEmpty());
    // The same reason is expected from unreachable() and inside both kinds of notice below.
    const QString noAnswer = QStringLiteral("el servidor de impresión no responde");
    EXPECT_EQ(system.unreachable(), noAnswer);

    // A named printer is a definite wish, so each document that misses it gets its own notice with
    // its own file.
    auto named = surfaceOn(std::make_unique<pos::CupsPrinters>(), QStringLiteral("Caja"));
    print(*named, QStringLiteral("Ticket"), QStringLiteral("T-1"));
    const QString first = named->lastFile();
    print(*named, QStringLiteral("Comanda"), QStringLiteral("7"));
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0], keptNotice(QStringLiteral("Ticket T-1"), QStringLiteral("Caja"), noAnswer, first));
    EXPECT_EQ(notices[1], keptNotice(QStringLiteral("Comanda 7"), QStringLiteral("Caja"), noAnswer, named->lastFile()));

    // Cleared so that the count below belongs to the second surface alone: two documents, one
    // notice, which names the folder rather than a file.
    notices.clear();
    auto byDefault = surfaceOn(std::make_unique<pos::CupsPrinters>(), QStringLiteral("<Impresora Predeterminada>"));
    print(*byDefault, QStringLiteral("Ticket"), QStringLiteral("T-2"));
    print(*byDefault, QStringLiteral("Ticket"), QStringLiteral("T-3"));
    EXPECT_TRUE(QFileInfo::exists(byDefault->lastFile()));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], QStringLiteral("No hay ninguna impresora disponible (el servidor de impresión no responde): "
                                         "los tickets, comandas y cortes se guardan como archivos PDF en la carpeta %1.")
                              .arg(QDir::toNativeSeparators(QtPrinterSurface::documentsFolder())));
}

// A document the script sends to a folder is a file there, named after its
// kind and reference, and goes to no printer; the next document goes to the
// printer again. An empty folder is the documents folder; a folder that
// cannot be written keeps the document in the documents folder and says so.
TEST_F(PrinterSurfaceTest, ADocumentSentToAFolderIsAFileThereAndTheNextOneIsPrintedAgain)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    // A plain file stands where a parent folder is needed, so creating a folder below it fails
    // whatever rights the user has.
    QFile blocker(outside.filePath(QStringLiteral("no-carpeta")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Neither level exists yet, so both have to be created on the way.
    const QString comandas = outside.filePath(QStringLiteral("comandas/barra"));
    const QString kept = QDir(QtPrinterSurface::documentsFolder()).filePath(QStringLiteral("Comanda"));
    const struct
    {
        const char* name;
        // The first row has spaces around the path, and the file is still expected in the folder
        // without them.
        QString folder;
        QString landsIn;
        bool told;
    } cases[] = {
        {"a folder of its own", QStringLiteral("  ") + comandas + QStringLiteral(" "), comandas, false},
        {"no folder named", QString(), kept, false},
        {"a folder that cannot be made", blocker.fileName() + QStringLiteral("/dentro"), kept, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round ends by printing a ticket, so the job left from the round before must go.
        jobs.clear();
        notices.clear();
        pos::cPrinter printer(surface({{QStringLiteral("Caja")}, QStringLiteral("Caja"), {}}, QStringLiteral("Caja")));
        auto& s = static_cast<QtPrinterSurface&>(printer.surface());
        // The folder wins over a printer chosen for the same document, even when the folder is
        // empty or cannot be made: no job may appear.
        printer.SetFolder(c.folder);
        printer.SetPrinter(QStringLiteral("Caja"));
        print(s, QStringLiteral("Comanda"), QStringLiteral("7"));
        const QString file = s.lastFile();
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(c.landsIn).absoluteFilePath());
        // In the documents folder the subfolder already tells the kind, so the name starts with "7
        // ". In a folder of the script's own the kind leads the name: "Comanda 7 ".
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(c.landsIn == comandas ? QStringLiteral("Comanda 7 ")
                                                                                 : QStringLiteral("7 ")))
            << file.toStdString();
        EXPECT_TRUE(pdfText(file).contains(QStringLiteral("7 línea 3")));
        EXPECT_TRUE(jobs.empty());
        ASSERT_EQ(notices.size(), c.told ? 1 : 0);
        if (c.told) {
            // The folder marker occurs twice, once for the target and once within the reason, and
            // a single argument fills both.
            EXPECT_EQ(notices[0], QStringLiteral("No se pudo guardar Comanda 7 en la carpeta %1 (no se pudo crear la "
                                                 "carpeta %1). Se guardó en %2.")
                                      .arg(QDir::toNativeSeparators(c.folder), QDir::toNativeSeparators(file)));
        }
        // The folder held for the one document, so this ticket goes to the workstation's printer.
        print(s, QStringLiteral("Ticket"), QStringLiteral("T-4"));
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].printer, QStringLiteral("Caja"));
    }
}

} // namespace
