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
        ASSERT_TRUE(counter);
        tap("btnNueva", counter);
        tap("btnAceptarPred");
        orderProducts(products);
        tap("btnNota", find("picFormaCobro"));
        payCash(counter, given);
        tap("btnCloseFastFood", counter);
    }
    // The width of the first page of a PDF file, in millimetres.
    static double widthMm(const QString& file)
    {
        QFile pdf(file);
        if (!pdf.open(QIODevice::ReadOnly))
            return 0;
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
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                                      QStringLiteral("-singlefile"), file,
                                                      QDir(folder).filePath(name)});
#else
        Q_UNUSED(file);
        Q_UNUSED(name);
#endif
    }
};

TEST_F(DocumentsSystemTest, WithoutAnyPrinterEveryDocumentIsAReceiptPdfAndTheCashierIsToldWhereOnce)
{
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
    EXPECT_NEAR(widthMm(tickets[0]), 80.0, 0.4);
    // What the paper says: the restaurant, the folio with its day and
    // time, each product with its amount on its own line, the tax by its
    // rate, the total, what was paid and the change, as the sale holds them.
    const QString ticket = pdfText(tickets[0]);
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
    const QString flush = QString(ticket).replace(QRegularExpression(QStringLiteral("\n +")), QStringLiteral("\n"));
    for (const auto& line : lines)
        EXPECT_EQ(printedAmount(flush, QString::fromUtf8(line.caption)),
                  Currency::parse(QString::fromLatin1(line.amount)).value())
            << line.caption;
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Impuesto1 FROM Venta WHERE Referencia = 'T-1'"))),
              Currency::parse(u"18.40").value());
    // The amounts stand in one column.
    const QRegularExpression amountAtEnd(QStringLiteral("\\$ [0-9,.]+$"));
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
    EXPECT_TRUE(cut.contains(QRegularExpression(QStringLiteral("EFECTIVO EN CAJA +\\$ 185\\.60")))) << cut.toStdString();
    picture(cuts[0], QStringLiteral("corte"));
    EXPECT_TRUE(printJobs.empty());
}

TEST_F(DocumentsSystemTest, APrinterThatIsGoneOrRefusesIsReportedAndTheDocumentIsKept)
{
    printers = pos_test::RecordingPrintSystem::Setup{{QStringLiteral("Oficina"), QStringLiteral("Caja")},
                                                     QStringLiteral("Oficina"),
                                                     {}};
    openCashSession();
    // The cashier picks the ticket printer in the workstation's configuration.
    tap("btnMas", find("frmHome"));
    dialogs.expectDialog(QStringLiteral("dlgConfig"), [this](QDialog& config) {
        dialogs.expectDialog(QStringLiteral("dlgPrinter"), [this](QDialog& chooser) {
            auto* list = find<QTreeWidget>("lvwPrinters", &chooser);
            EXPECT_EQ(list ? list->topLevelItemCount() : 0, 2);
            if (list && list->topLevelItemCount() == 2)
                tapRow(list, 1);
            tap("cmdSelect", &chooser);
            return int(QDialog::Accepted);
        });
        tap("dxPrinterButton", &config);
        EXPECT_EQ(find<QLineEdit>("dxPrinter", &config)->text(), QStringLiteral("Caja"));
        tap("cmdAceptar", &config);
        return config.result();
    });
    tapCaption(QStringLiteral("Configuración"), find("gOptionsPane"));
    sellInCash({QStringLiteral("Tacos de res")}, "100");
    ASSERT_FALSE(printJobs.empty());
    for (const auto& job : printJobs)
        EXPECT_EQ(job.printer, QStringLiteral("Caja"));
    EXPECT_TRUE(keptDocuments(QStringLiteral("Ticket")).isEmpty());

    // The next morning the ticket printer is gone.
    killProgram();
    printers->installed = {QStringLiteral("Oficina")};
    printJobs.clear();
    openCashSession();
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("en la impresora \"Caja\" (no está instalada)"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo imprimir Ticket T-2 en la impresora \"Caja\" "
                                                          "(no está instalada). Se guardó como archivo PDF en "));
    sellInCash({QStringLiteral("Quesadilla")}, "100");
    EXPECT_TRUE(printJobs.empty());
    const QStringList kept = keptDocuments(QStringLiteral("Ticket"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(messages.texts().last().contains(QDir::toNativeSeparators(kept[0]))) << messages.texts().last().toStdString();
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
    EXPECT_EQ(keptDocuments(QStringLiteral("Ticket")).size(), 2);
}

} // namespace
