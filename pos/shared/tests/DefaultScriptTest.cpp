/*
 * Runs the default print script against a sample sale and checks the text, the amounts and the
 * files it produces. The fixture fills the database, loads the script into a host with the
 * printer, the database and, for the cash count, the settings, and calls the program's print
 * routines. A recording printer keeps a log, which documents() cuts into one text per document for
 * the tests to search. The final tests use the real printer surface and look at the PDF files it
 * writes.
 */
#include "pos/shared/QtPrinterSurface.h"
#include "pos/shared/ScriptData.h"
#include "pos/shared/ScriptHost.h"
#include "pos/shared/cPrinter.h"
#include "pos/shared/mdlOutPut.h"
#include "pos/shared/tests/RecordingPrinter.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"

#include <QFileInfo>
#include <QDir>
#include <QPrinterInfo>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Declared ahead because the fixture's cashCount() uses it before its definition.
QStringList documents(const QStringList& log);

QString defaultScript()
{
    QFile file(QStringLiteral(SUITE_DEFAULT_POS_JS));
    // A fatal assertion cannot be used in a function that returns a value, so a missing file is
    // reported here and an empty script goes back.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << SUITE_DEFAULT_POS_JS;
    return QString::fromUtf8(file.readAll());
}

// The shipped "pos.js" over the sample restaurant with one sale of table
// "Mesa 4" (two orders of tacos with an extra, one cola), its kitchen order,
// its cash cut and its cash movement.
class DefaultScriptDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // The figures tie together: lines of 2 x 50 and 1 x 50 make the subtotal of 150, taxes of 20.5
    // bring it to 170.5, and the movement pays that with 150.5 in cash and 20 by card. Changing
    // one of them breaks totals expected in several tests.
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        const QDateTime now(QDate(2026, 3, 4), QTime(13, 5));
        insert("Domicilio", "Sys_PK,Direccion,Colonia,CodPos", {1, "Av. Juárez 10", "Centro", "06000"});
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cliente SET Domicilio1 = 1 WHERE Sys_PK = 1")));
        insert("Corte", "Sys_PK,FApertura,Cerrado,ICajero,ICaja", {5, now, 0, 1, 1});
        insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,ICliente,Efectivo,Tarjetas,Ingreso",
               {7, 6, now, "T-77", 5, 1, 150.5, 20, 1});
        insert("Venta", "Sys_PK,Documento,Fecha,Referencia,ICliente,ICaja,ICorte,IMovCaja,tlvnMesa,Subtotal,Impuesto1,"
               "StatusAdministrativo,StatusFinanciero",
               {77, 6, now, "T-77", 1, 1, 5, 7, "Mesa 4", 150, 20.5, 3, 2});
        insert("DVenta", "Sys_PK,FK_Venta_Detalle,IProducto,Cantidad,Precio", {1, 77, 11, 2, 50});
        insert("DVenta", "Sys_PK,FK_Venta_Detalle,IProducto,Cantidad,Precio", {2, 77, 19, 1, 50});
        insert("Orden", "Sys_PK,IVenta,IAgente,ICProduccion,Referencia,Status", {1532, 77, 2, 1, "O-1532", 0});
        insert("DOrden", "Sys_PK,FK_Orden_Detalle,IProducto,Cantidad,Especificaciones", {900, 1532, 11, 2, "sin cebolla"});
        insert("DAdicionales", "Sys_PK,FK_DOrden_Adicionales,IProducto,Cantidad,Precio", {1, 900, 17, 1, 5});
    }

    // Adds one row. The columns are a comma list without blanks, in the order of the values;
    // Sys_GUID is added here with a new id and must not be listed. A failed insert ends this
    // function only, and the calling test goes on.
    void insert(const char* table, const char* columns, QVariantList values)
    {
        QStringList names = QString::fromLatin1(columns).split(QLatin1Char(','));
        names << QStringLiteral("Sys_GUID");
        values << QUuid::createUuid().toString(QUuid::Id128);
        const QString placeholders = QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(QLatin1String(table), names.join(QLatin1Char(',')), placeholders),
                                  values))
            << table << ": " << cnn().lastErrorText().toStdString();
    }

    // The cash count of cut 5 with the sections whose keys are given on,
    // money shown with the printer's mask unless one is given.
    QString cashCount(const QStringList& on, const QString& moneyMask = {})
    {
        testing_support::TemporaryFolders folders;
        settings::NodeVars nodeVars;
        // All nine switches are written, the unwanted ones as 0, so that the result does not
        // depend on any default value.
        for (const char* key : {"cPrintTitle", "DetailsCZ", "LineSales", "DepSales", "cPrintSeller", "cAvSales",
                                "cNoSales", "cDesgIVA", "cVentaXHora"}) {
            const QString name = QString::fromLatin1(key);
            EXPECT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), name,
                                     on.contains(name) ? QStringLiteral("1") : QStringLiteral("0")));
        }
        QStringList log;
        // The printer writes into the log through a pointer, so the log is declared first and
        // outlives it.
        pos::cPrinter printer(std::make_unique<pos_test::RecordingPrinter>(&log));
        printer.amountDecimals = [] { return 2; };
        // Left alone when no mask is given, which is why amounts read 150.5 in one test and 170.50
        // in another.
        if (!moneyMask.isEmpty())
            printer.moneyMask = [moneyMask] { return moneyMask; };
        pos::ScriptHost host;
        pos::cDB database(&cnn());
        // These are the names by which the script reaches the three objects; another name here
        // would leave the script without them.
        host.addObject(QStringLiteral("Impresora"), &printer);
        host.addObject(QStringLiteral("ThisCnn"), &database);
        host.addObject(QStringLiteral("NodeVars"), &nodeVars);
        EXPECT_TRUE(host.addCode(defaultScript(), QStringLiteral("pos.js")).ok);
        pos::mdlOutPut out(host, nodeVars, [] { return true; });
        ScriptedMessages noErrors;
        out.PrintCashCount(5);
        const QStringList docs = documents(log);
        EXPECT_EQ(docs.size(), 1);
        // Gives an empty text when nothing was printed, so the caller's checks fail instead of
        // reading past the list.
        return docs.value(0);
    }

    // Names are read from the database, so the tests do not depend on how the sample products are
    // called.
    QString product(int key) { return scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {key}).toString(); }

    // Every document of the sale, through the program's print routines.
    void printAll(pos::cPrinter& printer)
    {
        pos::ScriptHost host;
        pos::cDB database(&cnn());
        printer.amountDecimals = [] { return 2; };
        host.addObject(QStringLiteral("Impresora"), &printer);
        host.addObject(QStringLiteral("ThisCnn"), &database);
        const pos::ScriptResult loaded = host.addCode(defaultScript(), QStringLiteral("pos.js"));
        // Stops this function only; a caller has to ask HasFatalFailure() before it looks at the
        // documents.
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString() << " line " << loaded.line;
        testing_support::TemporaryFolders folders;
        settings::NodeVars nodeVars;
        pos::mdlOutPut out(host, nodeVars, [] { return true; });
        ScriptedMessages noErrors;
        const Currency z;
        // The second amount is the cash and the fourth the cards, together the 170.5 of the sale;
        // the test looks for the 20 beside "Tarjetas".
        out.PrintTicket(77, QStringLiteral("T-77"), {z, Currency::fromDouble(150.5), z, Currency::fromUnits(20), z, z, z}, false);
        // Same sale with -1 as the first amount and the last argument true: this is the document
        // expected to carry the copy mark and the address.
        out.PrintTicket(77, QStringLiteral("T-77"), {Currency::fromUnits(-1), z, z, z, z, z, z}, true);
        out.PrintOrder(1532);
        out.PrintCancelledOrder(1532);
        out.PrintCancelledOrderLine(900, QStringLiteral("Tacos"));
        out.PrintModifiedOrderLine(900, QStringLiteral("Tacos \"dorados\""));
        out.PrintInvoice(77);
        out.PrintCashCount(5);
        out.PrintCustomerReceipt(7);
        out.PrintSupplierPayment(7);
        out.PrintCashIn(7);
        out.PrintCashOut(7);
        // The note has a carriage return and line feed inside; the test expects it on paper as two
        // plain lines.
        out.PrintFreeNotes(1, QStringLiteral("Mesa 4"), QStringLiteral("M02"), QStringLiteral("sin hielo\r\nrápido"));
    }
};

// The documents as printed text, one per Terminar.
QStringList documents(const QStringList& log)
{
    // Starts with one empty text, and each "terminar" opens the next. For "texto A", "texto B",
    // "terminar" the list becomes "A\nB\n" and an empty text, and the latter is removed at the
    // end. Text after the last "terminar" goes with it, and an empty log gives an empty list.
    // Other log entries are skipped.
    QStringList docs{QString()};
    for (const QString& entry : log) {
        // The 6 is the length of "texto " with its blank.
        if (entry == QLatin1String("terminar"))
            docs << QString();
        else if (entry.startsWith(QLatin1String("texto ")))
            docs.last() += entry.mid(6) + QLatin1Char('\n');
    }
    docs.removeLast();
    return docs;
}

TEST_F(DefaultScriptDbTest, EachDocumentOfTheSampleIsPrinted)
{
    QStringList log;
    pos::cPrinter printer(std::make_unique<pos_test::RecordingPrinter>(&log));
    printAll(printer);
    // printAll() may have stopped halfway, and then the indexes below would point at nothing.
    if (HasFatalFailure())
        return;
    const QStringList docs = documents(log);
    ASSERT_EQ(docs.size(), 13) << log.join(QLatin1Char('\n')).toStdString();

    const QString& ticket = docs.at(0);
    EXPECT_TRUE(ticket.contains(QStringLiteral("Referencia: T-77"))) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(QStringLiteral("2 ") + product(11)));
    EXPECT_TRUE(ticket.contains(QStringLiteral("1 ") + product(19)));
    // The line break closes the pattern, so 170.5 must end the line and 170.50 would not match.
    EXPECT_TRUE(ticket.contains(QRegularExpression(QStringLiteral("TOTAL +\\$ 170\\.5\n"))));
    // The lines at their price add up to the subtotal; with the taxes they
    // make the total. No discount or tip, no line for them.
    EXPECT_TRUE(ticket.contains(QRegularExpression(QStringLiteral("2 %1\n +\\$ 100\n").arg(QRegularExpression::escape(product(11))))))
        << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(QRegularExpression(QStringLiteral("Subtotal +\\$ 150\n"))));
    EXPECT_TRUE(ticket.contains(QRegularExpression(QStringLiteral("Impuestos +\\$ 20\\.5\n"))));
    // The sample has neither discount nor tip, and the first print is not a copy, so none of these
    // words may appear.
    EXPECT_FALSE(ticket.contains(QStringLiteral("Descuento")));
    EXPECT_FALSE(ticket.contains(QStringLiteral("Propina")));
    EXPECT_FALSE(ticket.contains(QStringLiteral("COPIA")));
    EXPECT_TRUE(ticket.contains(QRegularExpression(QStringLiteral("Tarjetas +\\$ 20\n"))));

    const QString& copy = docs.at(1);
    EXPECT_TRUE(copy.contains(QStringLiteral("*** COPIA ***"))) << "a reprint says it is a copy";
    EXPECT_TRUE(copy.contains(QStringLiteral("Av. Juárez 10"))) << "home delivery gives the address";

    const QString& order = docs.at(2);
    // The kitchen order must name its production centre, the table, the note on the dish, and the
    // extra with a plus sign under its product.
    for (const QString& part : {QStringLiteral("Cocina"), QStringLiteral("Mesa 4"), QStringLiteral("sin cebolla"),
                                product(11), QStringLiteral("+ 1 ") + product(17)})
        EXPECT_TRUE(order.contains(part)) << part.toStdString() << "\n" << order.toStdString();
    EXPECT_TRUE(docs.at(3).contains(QStringLiteral("ORDEN CANCELADA")));
    // Quotes in the product's name must reach the paper unchanged, even though the name passes
    // through the script.
    EXPECT_TRUE(docs.at(5).contains(QStringLiteral("Tacos \"dorados\"")));
    EXPECT_TRUE(docs.at(7).contains(QStringLiteral("ARQUEO")));
    EXPECT_TRUE(docs.at(7).contains(QRegularExpression(QStringLiteral("Efectivo +\\$ 150\\.5\n"))));
    EXPECT_TRUE(docs.at(12).contains(QStringLiteral("sin hielo\nrápido\n")));
}

// The cash count with the sections switched on under POSVAR: each switch
// adds its section, and with none the count prints the payment forms and
// the total only.
TEST_F(DefaultScriptDbTest, TheCashCountPrintsTheSectionsTheWorkstationChose)
{
    // The two lists go in pairs: the switch at one index turns on the section whose mark has the
    // same index in the other. A new section needs an entry in both, at the same place.
    const char* const keyNames[] = {"cPrintTitle", "DetailsCZ", "LineSales", "DepSales", "cPrintSeller",
                           "cAvSales", "cNoSales", "cDesgIVA", "cVentaXHora"};
    // "Partidas: 2" depends on the sample sale having exactly two lines.
    const char* const markNames[] = {"CORTE No. 5", "VENTA POR PRODUCTO", "VENTA POR LINEA", "VENTA POR DEPARTAMENTO",
                            "VENTA POR MESERO", "Venta promedio", "Partidas: 2", "DESGLOSE DE IMPUESTOS",
                            "VENTAS POR HORA"};
    QStringList keys, marks;
    for (const char* key : keyNames)
        keys << QString::fromLatin1(key);
    for (const char* mark : markNames)
        marks << QString::fromLatin1(mark);
    const struct {
        const char* name;
        QList<int> on;
    } cases[] = {
        {"none", {}},
        {"title and hours", {0, 8}},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        QStringList on;
        // The cases hold indexes into the list of switches, not names.
        for (int i : c.on)
            on << keys[i];
        const QString count = cashCount(on);
        EXPECT_TRUE(count.contains(QStringLiteral("ARQUEO DE CAJA"))) << c.name;
        EXPECT_TRUE(count.contains(QStringLiteral("Cajero: "))) << c.name;
        EXPECT_TRUE(count.contains(QRegularExpression(QStringLiteral("Efectivo +\\$ 150\\.5\n")))) << c.name;
        EXPECT_TRUE(count.contains(QRegularExpression(QStringLiteral("TOTAL VENTAS +\\$ 170\\.5\n")))) << c.name;
        // Works both ways: a section that is on must be there, and one that is off must be absent.
        for (int i = 0; i < marks.size(); ++i)
            EXPECT_EQ(count.contains(marks[i]), c.on.contains(i)) << c.name << ": " << marks[i].toStdString() << "\n"
                                                                  << count.toStdString();
        // Contents are checked only with every section on. There is a single sale, so the average
        // equals its total of 170.5; made at 13:05 and without a waiter, it counts once under
        // 13:00 and once under "(sin mesero)".
        if (c.on.size() == keys.size()) {
            EXPECT_TRUE(count.contains(QStringLiteral("2 ") + product(11))) << count.toStdString();
            EXPECT_TRUE(count.contains(QStringLiteral("(sin mesero) (1)")));
            EXPECT_TRUE(count.contains(QRegularExpression(QStringLiteral("Venta promedio +\\$ 170\\.5\n"))));
            EXPECT_TRUE(count.contains(QRegularExpression(QStringLiteral("IVA +\\$ 20\\.5\n"))));
            EXPECT_TRUE(count.contains(QStringLiteral("13:00 (1)")));
            EXPECT_TRUE(count.contains(QStringLiteral("Ventas: 1")));
        }
    }
}

TEST_F(DefaultScriptDbTest, TheCashCountCountsPaidTicketsAndTheCashTheDrawerShouldHold)
{
    // An open account of the cut, with lines, opened at 21:10: no sale yet.
    insert("Venta", "Sys_PK,Documento,Fecha,Referencia,ICaja,ICorte,tlvnMesa,Subtotal,Impuesto1,StatusAdministrativo,"
           "StatusFinanciero",
           {78, 6, QDateTime(QDate(2026, 3, 4), QTime(21, 10)), "T-78", 1, 5, "Mesa 5", 99, 15.84, 1, 0});
    // Same product as in the paid sale, so a wrong count shows up as "3" in front of its name.
    insert("DVenta", "Sys_PK,FK_Venta_Detalle,IProducto,Cantidad,Precio", {3, 78, 11, 1, 99});
    // The opening float, a withdrawal, a refund, a cancelled deposit and
    // another cut's cash.
    const QDateTime when(QDate(2026, 3, 4), QTime(12, 0));
    // Cut 6 exists only to own the 40 in cash that must stay out of the count of cut 5.
    insert("Corte", "Sys_PK,FApertura,Cerrado,ICajero,ICaja", {6, when, 0, 1, 1});
    // The last two values are the direction, 1 for money in and 0 for money out, and whether the
    // movement is cancelled. The 7.77 below is cancelled and must not count.
    insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,Efectivo,Ingreso,Cancelado", {8, 0, when, "", 5, 500, 1, 0});
    insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,Efectivo,Ingreso,Cancelado", {9, 0, when, "", 5, 30.25, 0, 0});
    insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,Efectivo,Ingreso,Cancelado", {10, 0, when, "", 5, 10.1, 0, 0});
    insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,Efectivo,Ingreso,Cancelado", {11, 0, when, "", 5, 7.77, 1, 1});
    insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,Efectivo,Ingreso,Cancelado", {12, 0, when, "", 6, 40, 1, 0});

    const QString count = cashCount({QStringLiteral("cNoSales"), QStringLiteral("cVentaXHora"),
                                     QStringLiteral("DetailsCZ"), QStringLiteral("cPrintSeller")},
                                    QStringLiteral("$ #,0.00"));
    // 500 + 150.50 - 30.25 - 10.10
    EXPECT_TRUE(count.contains(QRegularExpression(QStringLiteral("EFECTIVO EN CAJA +\\$ 610\\.15\n")))) << count.toStdString();
    EXPECT_TRUE(count.contains(QRegularExpression(QStringLiteral("TOTAL VENTAS +\\$ 170\\.50\n")))) << count.toStdString();
    EXPECT_TRUE(count.contains(QStringLiteral("Ventas: 1\n")));
    EXPECT_TRUE(count.contains(QStringLiteral("Partidas: 2\n")));
    EXPECT_TRUE(count.contains(QStringLiteral("2 ") + product(11))) << count.toStdString();
    EXPECT_FALSE(count.contains(QStringLiteral("3 ") + product(11))) << count.toStdString();
    EXPECT_TRUE(count.contains(QStringLiteral("(sin mesero) (1)")));
    EXPECT_TRUE(count.contains(QStringLiteral("13:00 (1)")));
    EXPECT_FALSE(count.contains(QStringLiteral("21:00"))) << count.toStdString();
}

TEST_F(DefaultScriptDbTest, DocumentsPrintToPdf)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("documentos.pdf"));
    {
        // The inner block ends the printer's life, so the file is complete before it is opened
        // below.
        pos::cPrinter printer(std::make_unique<pos::QtPrinterSurface>(file));
        printAll(printer);
    }
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST(QtPrinterSurfaceTest, WithoutAnyPrinterEachDocumentIsAReceiptPdfInTheDocumentsFolder)
{
    // With a printer installed the documents would not go to files, so the test has nothing to
    // look at.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this workstation has a printer";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Points the home folder at a temporary one while the surface works, so that no receipts land
    // in the user's own documents.
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const QString folder = pos::QtPrinterSurface::documentsFolder();
    EXPECT_TRUE(folder.startsWith(home.path()));
    QStringList files;
    {
        pos::QtPrinterSurface surface;
        for (const char* text : {"Ticket T-1", "Ticket T-2"}) {
            surface.printLine(QString::fromLatin1(text));
            surface.endDocument();
            files << surface.lastFile();
        }
        surface.endDocument(); // nothing begun: no file
        EXPECT_EQ(surface.lastFile(), files.last());
    }
    // Put back before the fatal checks, since one that fails leaves the test at once and later
    // tests would keep the temporary home.
    qputenv("HOME", saved);
    ASSERT_EQ(files.size(), 2);
    EXPECT_NE(files[0], files[1]);
    // Counts the files on disk too: the extra endDocument() must not have left an empty third one.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2);
    for (const QString& f : files) {
        EXPECT_EQ(QFileInfo(f).absolutePath(), folder);
        QFile pdf(f);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << f.toStdString();
        const QByteArray bytes = pdf.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        // 80 mm wide: 226.77 points.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 22[67][. ]"))
                        .match(QString::fromLatin1(bytes))
                        .hasMatch());
    }
}

} // namespace
