/*
 * Sells at the counter and checks what each sale leaves on paper: jobs handed to a recording print
 * system or to a private CUPS server, or PDF files kept when no printer can take them. The fixture
 * plays the cashier, selling and choosing the printer, and measures or pictures the files that
 * result. Printers are set up before the cash session opens, and expected messages are registered
 * before the sale that raises them. Sales and kept files add up within a test, so the folios run
 * T-1, T-2 and so on, and the expected counts grow with them.
 */
#include "pos/tillfront/systemtests/Till.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QTreeWidget>

namespace {

// Documents as the program prints them through its own printer object, on
// the printers a workstation has (or has not).
class DocumentsSystemTest : public system_tests::TillSystemTest
{
protected:
    // A counter sale of those products paid in cash with that amount.
    void sellInCash(const QStringList& products, const char* given)
    {
        QWidget* counter = openCounter();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on to its own checks without a sale.
        ASSERT_TRUE(counter);
        tap("btnNueva", counter);
        tap("btnAceptarPred");
        orderProducts(products);
        tap("btnNota", find("picFormaCobro"));
        payCash(counter, given);
        // Closing the counter lets the next call open it afresh, and also leaves the home screen
        // for the other helpers.
        tap("btnCloseFastFood", counter);
    }
    // The cashier picks the ticket printer in the workstation's
    // configuration, from the list of the printers installed.
    void chooseTicketPrinter(const QString& name, int installed)
    {
        tap("btnMas", find("frmHome"));
        // Handlers are registered from the outside in: the chooser opens while the configuration
        // is still being handled, so its handler is set inside that of dlgConfig, before the
        // button that brings it up is tapped.
        dialogs.expectDialog(QStringLiteral("dlgConfig"), [this, name, installed](QDialog& config) {
            dialogs.expectDialog(QStringLiteral("dlgPrinter"), [this, name, installed](QDialog& chooser) {
                auto* list = find<QTreeWidget>("lvwPrinters", &chooser);
                EXPECT_EQ(list ? list->topLevelItemCount() : 0, installed);
                // If no row carries the name nothing is tapped here, and the comparison with
                // dxPrinter below reports it.
                for (int row = 0; list && row < list->topLevelItemCount(); ++row)
                    if (list->topLevelItem(row)->text(0) == name)
                        tapRow(list, row);
                tap("cmdSelect", &chooser);
                return int(QDialog::Accepted);
            });
            tap("dxPrinterButton", &config);
            EXPECT_EQ(find<QLineEdit>("dxPrinter", &config)->text(), name);
            tap("cmdAceptar", &config);
            // Passes on the result that cmdAceptar gave the dialog, so a configuration that
            // refused to close is not reported as accepted.
            return config.result();
        });
        // This tap opens dlgConfig, so it must come after the handlers are in place.
        tapCaption(QStringLiteral("Configuración"), find("gOptionsPane"));
    }
    // The width of the first page of a PDF file, in millimetres.
    static double widthMm(const QString& file)
    {
        QFile pdf(file);
        // Zero stands for a file that cannot be read or has no matching page box. No real paper is
        // that wide, so the caller's width check fails.
        if (!pdf.open(QIODevice::ReadOnly))
            return 0;
        // PDF measures pages in points, 72 to the inch, so a width of 226.77 becomes 226.77 * 25.4
        // / 72 = 80.0 mm. The first MediaBox found in the raw bytes is the one used.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ")).match(QString::fromLatin1(pdf.readAll()));
        return m.hasMatch() ? m.captured(1).toDouble() * 25.4 / 72.0 : 0;
    }
    // A picture of the document's first page for a person to look at
    // (build/screens/documents/<name>.png).
    static void picture(const QString& file, const QString& name)
    {
#ifdef SUITE_SCREENS_DIR
        const QString folder = QStringLiteral(SUITE_SCREENS_DIR "/documents");
        QDir().mkpath(folder);
        // The pictures are only an aid: the exit code is not looked at, so a machine without
        // pdftoppm still passes. With -singlefile only the first page is drawn and no page number
        // is added to the name.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                                      QStringLiteral("-singlefile"), file,
                                                      QDir(folder).filePath(name)});
#else
        Q_UNUSED(file);
        Q_UNUSED(name);
#endif
    }
};

// Two sales make several documents but only one message, which must name the folder where they are
// kept.
TEST_F(DocumentsSystemTest, WithoutAnyPrinterEveryDocumentIsAReceiptPdfAndTheCashierIsToldWhereOnce)
{
    // An empty setup means a workstation with no printers installed, and it is put in place before
    // the program starts its session.
    printers = pos_test::RecordingPrintSystem::Setup{};
    openCashSession();
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No hay ninguna impresora instalada"));
    sellInCash({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")}, "200");
    EXPECT_TRUE(messages.texts().first().contains(QDir::toNativeSeparators(pos::QtPrinterSurface::documentsFolder())))
        << messages.texts().first().toStdString();
    // A second sale says nothing more.
    sellInCash({QStringLiteral("Quesadilla")}, "100");
    EXPECT_EQ(messages.texts().size(), 1);

    const QStringList tickets = keptDocuments(QStringLiteral("Ticket"));
    ASSERT_EQ(tickets.size(), 2);
    EXPECT_TRUE(QFileInfo(tickets[0]).fileName().startsWith(QStringLiteral("T-1 "))) << tickets[0].toStdString();
    // The tolerance of 0.4 mm leaves room for a page width rounded to whole points.
    EXPECT_NEAR(widthMm(tickets[0]), 80.0, 0.4);
    // What the paper says: the restaurant, the folio with its day and
    // time, each product with its amount on its own line, the tax by its
    // rate, the total, what was paid and the change, as the sale holds them.
    const QString ticket = pdfText(tickets[0]);
    // The time is read from the stored sale, not from the clock, so a minute passing between sale
    // and check cannot break the comparison.
    const QDateTime sold = scalar(QStringLiteral("SELECT Fecha FROM Venta WHERE Referencia = 'T-1'")).toDateTime();
    for (const QString& text : {QStringLiteral("Tolvena Velmor"), QStringLiteral("RFC: XAXX010101000"),
                                QStringLiteral("Referencia: T-1"),
                                sold.toString(QStringLiteral("dd/MM/yyyy HH:mm")), QStringLiteral("Mostrador")})
        EXPECT_TRUE(ticket.contains(text)) << text.toStdString() << " in\n" << ticket.toStdString();
    const struct
    {
        const char* caption;
        const char* amount;
    } lines[] = {{"1 Tacos de res", "85.00"},   {"1 Refresco de cola", "30.00"}, {"Subtotal", "115.00"},
                 {"IVA 16%", "18.40"},          {"TOTAL", "133.40"},             {"Efectivo", "200.00"},
                 {"Cambio", "66.60"}};
    // Removes the indent at the start of each line so that a caption begins its line when
    // printedAmount looks for it. The original text is kept for the column check below, which
    // needs the spaces.
    const QString flush = QString(ticket).replace(QRegularExpression(QStringLiteral("\n +")), QStringLiteral("\n"));
    for (const auto& line : lines)
        EXPECT_EQ(printedAmount(flush, QString::fromUtf8(line.caption)),
                  Currency::parse(QString::fromLatin1(line.amount)).value())
            << line.caption;
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Impuesto1 FROM Venta WHERE Referencia = 'T-1'"))),
              Currency::parse(u"18.40").value());
    // The amounts stand in one column.
    const QRegularExpression amountAtEnd(QStringLiteral("\\$ [0-9,.]+$"));
    // Collects the length of every line that ends in an amount. In text laid out by position,
    // equal lengths mean equal right edges, so one column leaves one value in the set; no amounts
    // at all would leave none and fail too.
    QSet<qsizetype> ends;
    for (const QString& l : ticket.split(QLatin1Char('\n')))
        if (l.contains(amountAtEnd))
            ends << l.size();
    EXPECT_EQ(ends.size(), 1) << ticket.toStdString();
    picture(tickets[0], QStringLiteral("ticket"));

    // The kitchen's paper: the centre, where the dish goes, the time, a
    // short number to call out and the dish.
    const QStringList orders = keptDocuments(QStringLiteral("Comanda"));
    ASSERT_FALSE(orders.isEmpty());
    const QString order = pdfText(orders[0]);
    // The lowest key is the first order of the test, the one belonging to T-1, and it is the
    // number printed for calling out.
    const qint64 orderKey = count(QStringLiteral("SELECT MIN(Sys_PK) FROM Orden"));
    for (const QString& text : {QStringLiteral("Centro: Cocina"), QStringLiteral("Mostrador: T-1"),
                                QStringLiteral("Orden No. %1").arg(orderKey), sold.toString(QStringLiteral("HH:mm")),
                                QStringLiteral("1 Tacos de res")})
        EXPECT_TRUE(order.contains(text)) << text.toStdString() << " in\n" << order.toStdString();
    picture(orders[0], QStringLiteral("comanda"));

    // The cut's count is kept too.
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Desea realizar el corte de caja?"));
    tap("btnCorte", counter);
    const QStringList cuts = keptDocuments(QStringLiteral("Corte"));
    ASSERT_EQ(cuts.size(), 1);
    const QString cut = pdfText(cuts[0]);
    // Both sales at their totals, not at the cash handed over: 133.40 + 52.20 = 185.60, which is
    // 200 and 100 less the change of 66.60 and 47.80.
    EXPECT_TRUE(cut.contains(QRegularExpression(QStringLiteral("EFECTIVO EN CAJA +\\$ 185\\.60")))) << cut.toStdString();
    picture(cuts[0], QStringLiteral("corte"));
    EXPECT_TRUE(printJobs.empty());
}

// The same workstation over three starts of the program: the printer works, then is missing, then
// refuses. The choice made in the first start is never repeated, so the later messages naming
// "Caja" also show that it was remembered.
TEST_F(DocumentsSystemTest, APrinterThatIsGoneOrRefusesIsReportedAndTheDocumentIsKept)
{
    printers = pos_test::RecordingPrintSystem::Setup{{QStringLiteral("Oficina"), QStringLiteral("Caja")},
                                                     QStringLiteral("Oficina"),
                                                     {}};
    openCashSession();
    chooseTicketPrinter(QStringLiteral("Caja"), 2);
    sellInCash({QStringLiteral("Tacos de res")}, "100");
    ASSERT_FALSE(printJobs.empty());
    // Every job must go to the chosen printer, the kitchen order included, and none to "Oficina".
    for (const auto& job : printJobs)
        EXPECT_EQ(job.printer, QStringLiteral("Caja"));
    EXPECT_TRUE(keptDocuments(QStringLiteral("Ticket")).isEmpty());

    // The next morning the ticket printer is gone.
    killProgram();
    // The printers change while the program is stopped, so the next start meets the new list. The
    // recorded jobs are cleared as well, or those of the first sale would spoil the check that
    // nothing was printed.
    printers->installed = {QStringLiteral("Oficina")};
    printJobs.clear();
    openCashSession();
    // Two messages for one sale: the kitchen order fails first, then the ticket, and each has its
    // own expectation in that order.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("en la impresora \"Caja\" (no está instalada)"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo imprimir Ticket T-2 en la impresora \"Caja\" "
                                                          "(no está instalada). Se guardó como archivo PDF en "));
    sellInCash({QStringLiteral("Quesadilla")}, "100");
    EXPECT_TRUE(printJobs.empty());
    const QStringList kept = keptDocuments(QStringLiteral("Ticket"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(messages.texts().last().contains(QDir::toNativeSeparators(kept[0]))) << messages.texts().last().toStdString();
    // The kept file must be this sale's ticket: a quesadilla at 45.00 plus 16 % tax is 52.20.
    EXPECT_TRUE(pdfText(kept[0]).contains(QStringLiteral("$ 52.20")));
    // The sale stands whatever its paper did.
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Referencia = 'T-2'")), 2);

    // Back, but out of paper.
    killProgram();
    printers->installed = {QStringLiteral("Oficina"), QStringLiteral("Caja")};
    printers->refusing = {QStringLiteral("Caja")};
    openCashSession();
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("(sin papel)"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo imprimir Ticket T-3 en la impresora \"Caja\" "
                                                          "(sin papel)"));
    sellInCash({QStringLiteral("Quesadilla")}, "60");
    // T-2 was kept in the second start and T-3 now; kept files outlive a restart. T-1 reached the
    // printer and has none.
    EXPECT_EQ(keptDocuments(QStringLiteral("Ticket")).size(), 2);
}

// The same rules against a real CUPS queue, where a job could also be taken in and printed later,
// after the cashier was told that it failed.
TEST_F(DocumentsSystemTest, ARealQueueThatRejectsOrIsStoppedAndAServerThatIsDownKeepEveryTicketAndKitchenOrder)
{
    printServer = std::make_unique<pos_test::PrivateCups>();
    ASSERT_TRUE(printServer->running()) << printServer->error().toStdString();
    ASSERT_TRUE(printServer->addQueue(QStringLiteral("Caja")));
    ASSERT_TRUE(printServer->addQueue(QStringLiteral("Oficina")));
    // The default queue is deliberately the other one, so jobs arriving at "Caja" come from the
    // configured choice and not from the default.
    ASSERT_TRUE(printServer->tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Oficina")}));
    openCashSession();
    chooseTicketPrinter(QStringLiteral("Caja"), 2);
    sellInCash({QStringLiteral("Tacos de res")}, "100");
    // The queue prints on its own time, so this waits up to five seconds (100 times 50 ms) for its
    // pending jobs to finish before the finished ones are counted.
    for (int i = 0; i < 100 && printServer->jobs(QStringLiteral("Caja"), false) > 0; ++i)
        QThread::msleep(50);
    // Kept as the baseline: the refused sales below must not raise it.
    const int printed = printServer->jobs(QStringLiteral("Caja"), true);
    EXPECT_GE(printed, 2) << "the kitchen order and the ticket";
    EXPECT_TRUE(keptDocuments(QStringLiteral("Ticket")).isEmpty());
    EXPECT_TRUE(keptDocuments(QStringLiteral("Comanda")).isEmpty());

    // Each way the queue or its server can refuse the documents: they are
    // kept, the cashier is told which printer and why, and nothing is left
    // on the queue to come out later.
    const struct
    {
        const char* tool;
        QString reason;
        const char* ticket;
    } refusals[] = {
        {"cupsreject", QStringLiteral("la cola de impresión no acepta trabajos: Sin papel"), "T-2"},
        {"cupsdisable", QStringLiteral("la impresora está detenida: Sin papel"), "T-3"},
        {nullptr, QStringLiteral("el servidor de impresión no responde"), "T-4"},
    };
    // One ticket and one kitchen order are kept per refusal, so this is the expected number of
    // each after every round.
    int kept = 0;
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.ticket);
        // The queue is first made to accept and print again, so that each round fails for its own
        // reason and not for the last one's. These tools need a running server, which is why the
        // entry that stops it has to be the last.
        if (refusal.tool) {
            ASSERT_TRUE(printServer->tool(QStringLiteral("cupsaccept"), {QStringLiteral("Caja")}));
            ASSERT_TRUE(printServer->tool(QStringLiteral("cupsenable"), {QStringLiteral("Caja")}));
            ASSERT_TRUE(printServer->tool(QString::fromLatin1(refusal.tool),
                                          {QStringLiteral("-r"), QStringLiteral("Sin papel"), QStringLiteral("Caja")}));
        } else {
            printServer->stop();
        }
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo imprimir Comanda"));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo imprimir Ticket %1 en la impresora \"Caja\" "
                                                              "(%2). Se guardó como archivo PDF en ")
                                                   .arg(QString::fromLatin1(refusal.ticket), refusal.reason));
        sellInCash({QStringLiteral("Quesadilla")}, "60");
        ++kept;
        const QStringList tickets = keptDocuments(QStringLiteral("Ticket"));
        ASSERT_EQ(tickets.size(), kept);
        EXPECT_EQ(keptDocuments(QStringLiteral("Comanda")).size(), kept);
        EXPECT_TRUE(messages.texts().last().contains(QDir::toNativeSeparators(tickets.last())));
        EXPECT_TRUE(pdfText(tickets.last()).contains(QString::fromLatin1(refusal.ticket)))
            << pdfText(tickets.last()).toStdString();
        // The last message is about the ticket and the one before it about the kitchen order; both
        // must give the printer and the same reason.
        const QStringList said = messages.texts();
        EXPECT_TRUE(said[said.size() - 2].contains(QStringLiteral("en la impresora \"Caja\" (%1)").arg(refusal.reason)))
            << said[said.size() - 2].toStdString();
        // A stopped CUPS queue still accepts jobs, so both counts matter: none pending and none
        // newly finished. A server that is down cannot be asked, so that round skips the check.
        if (refusal.tool) {
            EXPECT_EQ(printServer->jobs(QStringLiteral("Caja"), false), 0);
            EXPECT_EQ(printServer->jobs(QStringLiteral("Caja"), true), printed);
        }
        // The sale stands whatever its paper did.
        EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Referencia = ?"),
                        {QString::fromLatin1(refusal.ticket)}),
                  2);
    }
}

} // namespace
