/*
 * Runs the shipped pos.js over a sample sale and checks the text that reaches the printer. The
 * fixture fills the database before each test; print() then builds a fresh printer and script
 * host, loads the script, runs the routines it is given and returns the recorded documents.
 * Between two calls of print() only the database, nodeVars and saleSettings carry over, so a test
 * changes those first and prints afterwards. Layout checks count characters, on 42 columns unless
 * the test sets another paper. The last test replaces the recording printer with the surface that
 * writes a PDF file.
 */
#include "pos/shared/printing/qt/QtPrinterSurface.h"
#include "pos/shared/sale/SaleSettings.h"
#include "pos/shared/script/ScriptData.h"
#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/script/ScriptObjects.h"
#include "pos/shared/printing/cPrinter.h"
#include "pos/shared/printing/mdlOutPut.h"
#include "pos/shared/tests/RecordingPrinter.h"

#include "framework/settings/AppVars.h"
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

#include <functional>

namespace {

using pos_test::printedDocuments;

// Reads the script from the path the build puts in SUITE_DEFAULT_POS_JS. A file that does not open
// is a non-fatal failure and the function returns an empty string, so the checks that follow fail
// as well.
QString defaultScript()
{
    QFile file(QStringLiteral(SUITE_DEFAULT_POS_JS));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << SUITE_DEFAULT_POS_JS;
    return QString::fromUtf8(file.readAll());
}

// The sample's money mask: amounts with two decimals.
const QString MoneyMask = QStringLiteral("$ #,##0.00");
// order() stores this as the Referencia of each order it inserts. The kitchen order test then
// checks that it does not reach the paper, where the order's key is printed instead.
const QString OrderGuid = QStringLiteral("7f3c2a9e4b1d4e6f8a0b1c2d3e4f5a6b");

// Looks for one complete line. The pattern is a regular expression, so a literal $, point or
// parenthesis has to be escaped, and " +" stands for padding of one blank or more. Both ends are
// tied to line breaks, so "TOTAL +\$ 132\.10" does not match inside "TOTAL VENTAS" or before
// further text. A last line without a line break after it is not found.
bool hasLine(const QString& document, const QString& pattern)
{
    return QRegularExpression(QStringLiteral("(^|\n)") + pattern + QStringLiteral("\n")).match(document).hasMatch();
}

// The first line of a document without its centring.
QString title(const QString& document)
{
    return document.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// A sale line as the ticket lays it out on `width` columns: the quantity
// right-aligned in four, the description, the amount at the right edge.
QString saleLine(const char* quantity, const char* description, const char* amount, int width = 42)
{
    // On 42 columns "   2 Tacos de res" takes 17 and "$ 100.00" takes 8, which leaves 17 blanks
    // between them. The description is read as UTF-8 because it may hold accents; quantity and
    // amount are plain ASCII.
    const QString left = QString::fromLatin1(quantity).rightJustified(4) + QLatin1Char(' ') + QString::fromUtf8(description);
    const QString right = QString::fromLatin1(amount);
    return left + QString(width - left.size() - right.size(), QLatin1Char(' ')) + right;
}

// Where each document went when it ended: the printer in use, or
// "carpeta " and the folder the script kept it in.
QStringList printersOfDocuments(const QStringList& log)
{
    // A document is counted when its "terminar" entry is reached, so a printer selected after the
    // last document adds nothing to the result.
    QStringList printers;
    QString current;
    QString folder;
    for (const QString& entry : log) {
        if (entry.startsWith(QLatin1String("impresora "))) {
            // Skips the ten characters of "impresora " and keeps the name. The name stays current
            // over several documents until another selection replaces it.
            current = entry.mid(10);
        } else if (entry.startsWith(QLatin1String("carpeta "))) {
            // Keeps the whole entry, prefix included. An empty folder name therefore still gives
            // "carpeta ", which is not null and is told apart from no folder at all.
            folder = entry;
        } else if (entry == QLatin1String("terminar")) {
            // A folder wins over the printer in use, and only for this one document: it is cleared
            // here, while the printer is kept.
            printers << (folder.isNull() ? current : folder);
            folder = QString();
        }
    }
    return printers;
}

// The shipped "pos.js" over the sample restaurant with one sale of table
// "Mesa 4", served by Ana López: two orders of tacos (IVA 16%) with a line
// discount, an extra, indications and ingredient changes, and a cola taxed
// at 8%; a global discount of 10% and a tip. Its kitchen orders for the
// kitchen and the bar, its cash cut and its cash movement.
//
//   line          price x qty   line disc.  global disc.  base    tax
//   Tacos de res  50 x 2 = 100  10          10            80      16%  12.80
//   Refresco      25 x 1 =  25   0           2.50         22.50    8%   1.80
//   Subtotal 125, discounts 10 + 12.50, taxes 14.60, tip 15: total 132.10,
//   paid 112.10 in cash (150 given, 37.90 change) and 20 by card.
class DefaultScriptDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure inside the base SetUp only leaves that function. Without this check the
        // inserts below would run on a database that was not set up.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folders.isValid());
        const QDateTime now(QDate(2026, 3, 4), QTime(13, 5));
        // A second tax record for the cola, product 19, so that the sale carries two rates and the
        // documents have to list 16% and 8% apart.
        insert("cfgImpuesto", "Sys_PK,Nombre,I1Venta,I2Venta,I3Venta,I4Venta", {9, "IVA reducido", "8%", "0%", "0%", "0%"});
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET Impuestos = 9 WHERE Sys_PK = 19")));
        // The address is linked to customer 1, the customer of the sale. The delivery line
        // "Entregar en: Av. Juárez 10, Centro, 06000" is expected from its three columns.
        insert("Domicilio", "Sys_PK,Direccion,Colonia,CodPos", {1, "Av. Juárez 10", "Centro", "06000"});
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cliente SET Domicilio1 = 1 WHERE Sys_PK = 1")));
        // The open cash cut that the sale and its cash movement belong to. The tests print it as
        // number 5, and one of them closes it later.
        insert("Corte", "Sys_PK,FApertura,Cerrado,ICajero,ICaja", {5, now, 0, 1, 1});
        // A cash movement keeps its day and its time of day apart, as the
        // cash rules write it.
        insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Hora,Referencia,ICorte,ICliente,Efectivo,Tarjetas,Ingreso",
               {7, 6, QDateTime(now.date(), QTime(0, 0)), now, "T-77", 5, 1, 112.10, 20, 1});
        // The header amounts must agree with the lines below and with movement 7, because the
        // tests compare them across documents: 125 - 10 - 12.50 + 14.60 + 15 = 132.10, which is
        // the 112.10 in cash plus the 20 by card of the movement.
        insert("Venta", "Sys_PK,Documento,Fecha,Referencia,ICliente,ICaja,ICorte,IMovCaja,tlvnMesa,IAgente,Subtotal,"
               "Descuento1,Descuento2,Impuesto1,ImporteAdicional,Notas,StatusAdministrativo,StatusFinanciero",
               {77, 6, now, "T-77", 1, 1, 5, 7, "Mesa 4", 2, 125, 10, 12.5, 14.6, 15, " $pDtoGlobal:10:p$", 3, 2});
        insert("DVenta", "Sys_PK,FK_Venta_Detalle,IProducto,Cantidad,Precio,Descuento1,Descuento2,Impuesto1",
               {1, 77, 11, 2, 50, 10, 10, 12.8});
        insert("DVenta", "Sys_PK,FK_Venta_Detalle,IProducto,Cantidad,Precio,Descuento1,Descuento2,Impuesto1",
               {2, 77, 19, 1, 25, 0, 2.5, 1.8});
        // The food goes to centre 1, which prints as Cocina, and the cola to centre 2, Barra. One
        // sale thus has two kitchen orders.
        order(1532, 77, 1);
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Orden SET Notas = ? WHERE Sys_PK = 1532"),
                                  {QStringLiteral("Alérgico a la nuez")}));
        // The indications are written in their stored form, to check that the script turns them
        // into readable text. Each group has a name, choices and a closing semicolon; "Salsa" has
        // no choice and must not print. After the *@@* marker comes free text whose \p must come
        // out as a separator: "sin chile; bien dorado".
        insert("DOrden", "Sys_PK,FK_Orden_Detalle,IProducto,Cantidad,Precio,Especificaciones,TiempoServicio",
               {900, 1532, 11, 2, 50,
                "Término:\r\nBien cocido;\r\nAcompañar con:\r\nLimones,\r\nCebolla asada;\r\nSalsa:\r\n;\r\n"
                "*@@*sin chile\\p bien dorado",
                1});
        insert("DAdicionales", "Sys_PK,FK_DOrden_Adicionales,IProducto,Cantidad,Precio", {1, 900, 17, 1, 5});
        // Three ingredient quantities for the same dish: 99, 2 and 0. The kitchen order test
        // expects exactly two ingredient lines from them, "Sin Cebolla" and "Mucho Queso fresco".
        insert("DCantidades", "Sys_PK,FK_DOrden_CantidadesVariadas,IProducto,Cantidad", {1, 900, 5, 99});
        insert("DCantidades", "Sys_PK,FK_DOrden_CantidadesVariadas,IProducto,Cantidad", {2, 900, 4, 2});
        insert("DCantidades", "Sys_PK,FK_DOrden_CantidadesVariadas,IProducto,Cantidad", {3, 900, 6, 0});
        order(1533, 77, 2);
        // Here the indications are plain lines with no groups and no marker. They must print one
        // below the other, as "Sin hielo" and "Muy fría".
        insert("DOrden", "Sys_PK,FK_Orden_Detalle,IProducto,Cantidad,Precio,Especificaciones",
               {901, 1533, 19, 1, 25, "Sin hielo\r\nMuy fría"});
    }

    // A kitchen order of a sale for a production centre, taken by Ana López
    // on 4 March 2026 at 13:05.
    void order(int key, int sale, int centre)
    {
        // Day and time are kept in separate columns: FechaPedido holds midnight of the day, and
        // HoraPedido the time on 30 December 1899, the zero day of OLE dates. The order has to
        // print both joined, as "04/03/2026 13:05".
        insert("Orden", "Sys_PK,IVenta,IAgente,ICProduccion,Referencia,Status,FechaPedido,HoraPedido",
               {key, sale, 2, centre, OrderGuid, 0, QDateTime(QDate(2026, 3, 4), QTime(0, 0)),
                QDateTime(QDate(1899, 12, 30), QTime(13, 5))});
    }

    // Adds one row. The columns are a comma list without blanks, and the values must follow in the
    // same order; a different count makes the statement fail. Table and column names go into the
    // SQL text as they are, so they have to be constants of the test, while the values are bound.
    // The assertion ends this function only, not the caller.
    void insert(const char* table, const char* columns, QVariantList values)
    {
        // A fresh Sys_GUID is added to both lists, so callers leave it out. With
        // "Sys_PK,IProducto" the statement ends in (Sys_PK,IProducto,Sys_GUID) VALUES (?,?,?).
        // Id128 writes the identifier as 32 hexadecimal digits without braces or hyphens.
        QStringList names = QString::fromLatin1(columns).split(QLatin1Char(','));
        names << QStringLiteral("Sys_GUID");
        values << QUuid::createUuid().toString(QUuid::Id128);
        const QString placeholders = QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(QLatin1String(table), names.join(QLatin1Char(',')), placeholders),
                                  values))
            << table << ": " << cnn().lastErrorText().toStdString();
    }

    // Writes one workstation setting through the same nodeVars object that print() gives to the
    // script, so it has to run before the print it is meant for. A null value is how the tests
    // write a setting that is not set.
    void setStation(const char* section, const QString& key, const QString& value)
    {
        ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QString::fromLatin1(section), key, value));
    }

    // Gives the business a name, an address and a tax number, which the ticket prints as its
    // heading. Tests that do not look at the heading leave them out. print() makes its own AppVars
    // over the same connection.
    void setRestaurant()
    {
        settings::AppVars vars;
        vars.SetConnection(&cnn());
        ASSERT_TRUE(vars.Set(QStringLiteral("NombreNegocio"), QStringLiteral("Taquería El Fogón")));
        ASSERT_TRUE(vars.Set(QStringLiteral("DomicilioNegocio"), QStringLiteral("Av. Vallarta 1200, Guadalajara")));
        ASSERT_TRUE(vars.Set(QStringLiteral("RFCNegocio"), QStringLiteral("FOG010203AB4")));
    }

    // The cash count of cut 5 with the sections whose keys are given on.
    QString cashCount(const QStringList& on)
    {
        // All nine switches are written each time, "0" for those not asked for, so a call does not
        // inherit sections from an earlier one in the same test.
        for (const char* key : {"cPrintTitle", "DetailsCZ", "LineSales", "DepSales", "cPrintSeller", "cAvSales",
                                "cNoSales", "cDesgIVA", "cVentaXHora"}) {
            const QString name = QString::fromLatin1(key);
            setStation("POSVAR", name, on.contains(name) ? QStringLiteral("1") : QStringLiteral("0"));
        }
        const QStringList docs = print([](pos::mdlOutPut& out) { out.PrintCashCount(5); });
        EXPECT_EQ(docs.size(), 1);
        // value(0) gives an empty string when nothing was printed, so the caller's checks fail
        // instead of reading past the list.
        return docs.value(0);
    }

    // What the program's print routines print through the shipped script on
    // a recording printer with the given printers installed; `log`, when
    // given, gets every call that reached the printer.
    QStringList print(const std::function<void(pos::mdlOutPut&)>& calls, const QStringList& installed = {},
                      QStringList* log = nullptr)
    {
        // Declared before the printer because the recording surface writes into it through the
        // pointer it gets, and so it must outlive the printer.
        QStringList entries;
        pos::cPrinter printer(std::make_unique<pos_test::RecordingPrinter>(&entries, installed));
        // Decimals and mask are fixed here, which makes amounts such as "$ 132.10" independent of
        // the settings of the machine running the test.
        printer.amountDecimals = [] { return 2; };
        printer.moneyMask = [] { return MoneyMask; };
        pos::ScriptHost host;
        pos::cDB database(&cnn());
        settings::AppVars appVars;
        appVars.SetConnection(&cnn());
        // The names under which the script finds the program's objects. They belong to the
        // contract with pos.js and cannot be renamed on this side alone.
        host.addObject(QStringLiteral("Impresora"), &printer);
        host.addObject(QStringLiteral("ThisCnn"), &database);
        host.addObject(QStringLiteral("NodeVars"), &nodeVars);
        host.addObject(QStringLiteral("AppVars"), &appVars);
        // The catalogues get a function and not a copy, so a test can change saleSettings between
        // two calls of print() and the next document shows it. The legend test relies on this.
        pos::ScriptCatalogs catalogs([this] { return &saleSettings; });
        host.addObject(QStringLiteral("Catalogos"), &catalogs);
        // The script is loaded again for each call, so its own variables do not pass from one
        // print() to the next. A syntax error is reported here with its line, before the print
        // routines are tried.
        const pos::ScriptResult loaded = host.addCode(defaultScript(), QStringLiteral("pos.js"));
        EXPECT_TRUE(loaded.ok) << loaded.error.toStdString() << " line " << loaded.line;
        pos::mdlOutPut out(host, nodeVars, [] { return true; });
        {
            ScriptedMessages noErrors;
            calls(out);
        }
        // The caller gets the raw calls besides the text, for what the text does not show: the
        // printer, the folder, the font and the end of each document.
        if (log)
            *log = entries;
        return printedDocuments(entries);
    }

    // Every document of the sale, through the program's print routines.
    static void printAll(pos::mdlOutPut& out)
    {
        // The order of these 13 calls fixes the positions the tests read: 0 the ticket, 1 its
        // copy, 2 to 5 the kitchen documents, 6 the invoice, 7 the cash count, 8 to 11 the
        // receipts of movement 7 and 12 the free notes. A call added or moved here changes those
        // indexes and the two checks for 13 documents.
        const Currency z;
        // The amounts go by position: first the change, second the cash received, fourth the
        // cards. 150 received less 37.90 of change is the 112.10 that the movement holds as cash.
        out.PrintTicket(77, QStringLiteral("T-77"),
                        {Currency::fromDouble(37.9), Currency::fromUnits(150), z, Currency::fromUnits(20), z, z, z}, false);
        // A reprint, marked by the true at the end. Its first amount is -1 instead of a change,
        // and the copy is expected to print no "Cambio" line.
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
        out.PrintFreeNotes(1, QStringLiteral("Mesa 4"), QStringLiteral("M02"), QStringLiteral("sin hielo\r\nrápido"));
    }

    // Reads one amount of sale 77 and writes it with the mask the script's printer uses, so it can
    // be compared as text with the ticket. The query needs exactly one placeholder, for the sale,
    // and should yield a single value.
    QString money(const char* sql)
    {
        return pos::cPrinter::formatMask(Currency::fromVariant(scalar(QString::fromLatin1(sql), {77})).toDouble(),
                                         MoneyMask);
    }

    testing_support::TemporaryFolders folders;
    settings::NodeVars nodeVars;
    pos::SaleSettings saleSettings;
};

// Prints each kind of document once and checks what identifies it. The fine layout of the ticket,
// the kitchen order and the cash count is left to the tests further down.
TEST_F(DefaultScriptDbTest, EachDocumentOfTheSampleIsPrinted)
{
    const QStringList docs = print(printAll);
    // Fatal on purpose: the checks below read fixed positions up to 12, which must exist.
    ASSERT_EQ(docs.size(), 13) << docs.join(QStringLiteral("----\n")).toStdString();

    const QString& ticket = docs.at(0);
    EXPECT_TRUE(ticket.contains(QStringLiteral("Referencia: T-77"))) << ticket.toStdString();
    EXPECT_FALSE(ticket.contains(QStringLiteral("COPIA")));
    EXPECT_TRUE(hasLine(ticket, QStringLiteral("TOTAL +\\$ 132\\.10"))) << ticket.toStdString();

    const QString& copy = docs.at(1);
    EXPECT_TRUE(copy.contains(QStringLiteral("*** COPIA ***"))) << "a reprint says it is a copy";
    EXPECT_TRUE(copy.contains(QStringLiteral("Entregar en: Av. Juárez 10, Centro, 06000"))) << copy.toStdString();
    EXPECT_FALSE(copy.contains(QStringLiteral("Cambio")));

    EXPECT_EQ(title(docs.at(2)), QStringLiteral("ORDEN")) << docs.at(2).toStdString();
    EXPECT_EQ(title(docs.at(3)), QStringLiteral("ORDEN CANCELADA"));
    EXPECT_EQ(title(docs.at(4)), QStringLiteral("CANCELADO"));
    EXPECT_EQ(title(docs.at(5)), QStringLiteral("MODIFICADO"));
    EXPECT_TRUE(docs.at(4).contains(QStringLiteral("Se cancela: Tacos\n"))) << docs.at(4).toStdString();
    EXPECT_TRUE(docs.at(5).contains(QStringLiteral("Cambios: Tacos \"dorados\"\n")));
    // The order, its cancellation and both line notices have to name the dish in the same way,
    // with the quantity at the start of the line.
    for (int i = 2; i <= 5; ++i)
        EXPECT_TRUE(docs.at(i).contains(QStringLiteral("\n2 Tacos de res\n"))) << docs.at(i).toStdString();
    // A notice about one line must not repeat the dish, either as part of the whole order or a
    // second time under the change.
    EXPECT_EQ(docs.at(4).count(QStringLiteral("Tacos de res")), 1) << "only the changed line";

    const QString& invoice = docs.at(6);
    EXPECT_EQ(title(invoice), QStringLiteral("FACTURA"));
    EXPECT_TRUE(invoice.contains(QStringLiteral("Cliente: Público en general")));
    EXPECT_TRUE(hasLine(invoice, QStringLiteral("TOTAL +\\$ 132\\.10")));
    EXPECT_TRUE(hasLine(invoice, QStringLiteral("IVA 16% +\\$ 12\\.80")));

    EXPECT_TRUE(docs.at(7).contains(QStringLiteral("ARQUEO DE CAJA")));
    EXPECT_TRUE(hasLine(docs.at(7), QStringLiteral("  Efectivo +\\$ 112\\.10")));
    // The movement moved cash and a card: a cash-in or cash-out slip is
    // titled by what moved.
    const char* const receipts[] = {"RECIBO DE CLIENTE", "PAGO A PROVEEDOR", "ENTRADA DE CAJA", "SALIDA DE CAJA"};
    for (int i = 0; i < 4; ++i) {
        // All four slips are made from the same movement 7, so only the title may differ and the
        // amounts are checked alike for each.
        const QString& receipt = docs.at(8 + i);
        EXPECT_EQ(title(receipt), QString::fromLatin1(receipts[i])) << receipt.toStdString();
        // The movement's Fecha holds midnight, so the 13:05 can only come from its Hora column. A
        // slip that printed Fecha alone would show 00:00.
        EXPECT_TRUE(receipt.contains(QStringLiteral("Fecha: 04/03/2026 13:05\n")));
        EXPECT_TRUE(receipt.contains(QStringLiteral("Cliente: Público en general\n")));
        EXPECT_TRUE(hasLine(receipt, QStringLiteral("Efectivo +\\$ 112\\.10")));
        EXPECT_TRUE(hasLine(receipt, QStringLiteral("Tarjetas +\\$ 20\\.00")));
        EXPECT_TRUE(hasLine(receipt, QStringLiteral("TOTAL +\\$ 132\\.10")));
    }
    const QString& notes = docs.at(12);
    // Free notes get their centre as the number 1 and must print its name. The waiter is printed
    // as passed, "M02".
    EXPECT_TRUE(notes.contains(QStringLiteral("Centro: Cocina\nMesa: Mesa 4\nMesero: M02\n"))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("sin hielo\nrápido\n")));

    // Dates are written the Spanish way, never as the script engine's
    // English text of a date.
    static const QRegularExpression english(QStringLiteral("\\b(Mon|Tue|Wed|Thu|Fri|Sat|Sun|GMT|UTC)\\b"));
    // Checks the shape only, two digits, two digits, four digits and a time, on each of the 13
    // documents. The exact dates are checked where they are known.
    static const QRegularExpression date(QStringLiteral("\\b\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\\b"));
    for (const QString& doc : docs) {
        EXPECT_FALSE(doc.contains(english)) << doc.toStdString();
        EXPECT_TRUE(doc.contains(date)) << doc.toStdString();
    }
}

// From the order-editing dialog a change notice names the order, its
// changed lines and what changed: the lines print as they are now, with what
// hangs from them, and under them each change on a line of its own.
TEST_F(DefaultScriptDbTest, AChangeNoticeOfTheOrderEditorShowsTheLinesAsTheyAreAndWhatChanged)
{
    const QStringList docs = print([](pos::mdlOutPut& out) {
        out.PrintModifiedOrderLine(1532, QStringLiteral("900"), QStringLiteral("Tacos de res: de 1 a 2"));
        out.PrintCancelledOrderLine(1533, QStringLiteral("950"), QStringLiteral("1 * Agua embotellada; 2 * Cerveza"));
    });
    ASSERT_EQ(docs.size(), 2) << docs.join(QStringLiteral("----\n")).toStdString();
    const QString& modified = docs.at(0);
    EXPECT_EQ(title(modified), QStringLiteral("MODIFICADO"));
    for (const char* text : {"Orden No. 1532\n", "Centro: Cocina\n", "Mesa: Mesa 4\n", "\n2 Tacos de res\n",
                             "Término: Bien cocido", "Sin Cebolla", "Cambios: Tacos de res: de 1 a 2\n"})
        EXPECT_TRUE(modified.contains(QString::fromUtf8(text))) << text << "\n" << modified.toStdString();
    // The removed lines are gone from the database: the notice says what
    // they were, one a line, to the bar.
    const QString& cancelled = docs.at(1);
    EXPECT_EQ(title(cancelled), QStringLiteral("CANCELADO"));
    // "Se cancela: " is 12 characters long, and the second product is indented by 12 blanks so
    // that it stands under the first.
    for (const char* text : {"Orden No. 1533\n", "Centro: Barra\n", "Se cancela: 1 * Agua embotellada\n",
                             "            2 * Cerveza\n"})
        EXPECT_TRUE(cancelled.contains(QString::fromUtf8(text))) << text << "\n" << cancelled.toStdString();
    // The cola is still on order 1533 in the database. A notice that printed the whole order would
    // show it.
    EXPECT_FALSE(cancelled.contains(QStringLiteral("Refresco"))) << "only what changed";
}

// The ticket: the restaurant, the sale, each line in columns with what the
// kitchen was asked, and every amount as the database holds it.
TEST_F(DefaultScriptDbTest, TheTicketShowsTheRestaurantTheLinesAndTheSaleAmountsToTheCent)
{
    setRestaurant();
    const Currency z;
    const QStringList docs = print([&](pos::mdlOutPut& out) {
        out.PrintTicket(77, QStringLiteral("T-77"),
                        {Currency::fromDouble(37.9), Currency::fromUnits(150), z, Currency::fromUnits(20), z, z, z}, false);
    });
    ASSERT_EQ(docs.size(), 1);
    const QString& ticket = docs.first();
    const QStringList lines = ticket.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Makes the four heading lines below exist before they are read by index.
    ASSERT_GT(lines.size(), 10);
    // The restaurant and the title, centred.
    const char* const heading[] = {"Taquería El Fogón", "Av. Vallarta 1200, Guadalajara", "RFC: FOG010203AB4", "TICKET"};
    for (int i = 0; i < 4; ++i) {
        const QString text = QString::fromUtf8(heading[i]);
        // Counts the blanks before the text, given that nothing trails it. Centring allows a
        // difference of one for odd rests: "TICKET" has 18 on the left, 42 - 6 - 36 = 0, while the
        // 17 characters of the tax line leave 25, so 12 or 13 on the left give 1 or -1.
        const qsizetype left = lines[i].size() - lines[i].trimmed().size();
        EXPECT_EQ(lines[i].trimmed(), text) << ticket.toStdString();
        EXPECT_LE(std::abs(42 - text.size() - 2 * left), 1) << lines[i].toStdString();
    }
    for (const char* text : {"Referencia: T-77", "Fecha: 04/03/2026 13:05", "Mesa: Mesa 4", "Mesero: Ana López"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(text))) << text << "\n" << ticket.toStdString();

    // Quantity, description and amount on one line, the order's details
    // under it.
    const int tacos = int(lines.indexOf(saleLine("2", "Tacos de res", "$ 100.00")));
    // The position of the dish is the starting point for its details and for the order of the
    // totals, so a missing line ends the test here.
    ASSERT_GE(tacos, 0) << ticket.toStdString();
    // Details are indented by seven blanks. "Acompañar con: Limones, Cebolla" ends at column 38,
    // and " asada" would reach 44, so the word moves to a line of its own with the same indent.
    EXPECT_EQ(lines.mid(tacos + 1, 6),
              QStringList({QStringLiteral("       Término: Bien cocido"),
                           QStringLiteral("       Acompañar con: Limones, Cebolla"),
                           QStringLiteral("       asada"), QStringLiteral("       sin chile; bien dorado"),
                           QStringLiteral("       Sin Cebolla"), QStringLiteral("       Mucho Queso fresco")}))
        << ticket.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("       + 1 Extra de queso")));
    // The discount of 10 belongs to the whole line of two tacos, and it prints under the dish as a
    // negative amount. The 100.00 beside the dish is still the amount before it.
    EXPECT_TRUE(hasLine(ticket, QStringLiteral("       Descuento +-\\$ 10\\.00")));
    EXPECT_TRUE(lines.contains(saleLine("1", "Refresco de cola", "$ 25.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("       Sin hielo")));

    // The totals, each as the database holds it.
    const struct {
        // Each row gives the label and amount as printed and, where the amount is stored, the
        // query that yields it. The rows stand in the order they must have on the ticket.
        const char* label;
        const char* amount;
        // Null for the cash received and the change. Both come from the payments passed to
        // PrintTicket; the movement stores only the 112.10 that stayed.
        const char* sql;
    } totals[] = {
        {"Subtotal", "$ 125.00", "SELECT Subtotal FROM Venta WHERE Sys_PK = ?"},
        {"Descuento", "-$ 10.00", "SELECT Descuento1 FROM Venta WHERE Sys_PK = ?"},
        {"Descuento global 10%", "-$ 12.50", "SELECT Descuento2 FROM Venta WHERE Sys_PK = ?"},
        {"IVA 16%", "$ 12.80", "SELECT SUM(d.Impuesto1) FROM DVenta d JOIN Producto p ON p.Sys_PK = d.IProducto "
                               "WHERE d.FK_Venta_Detalle = ? AND p.Impuestos = 1"},
        {"IVA 8%", "$ 1.80", "SELECT SUM(d.Impuesto1) FROM DVenta d JOIN Producto p ON p.Sys_PK = d.IProducto "
                             "WHERE d.FK_Venta_Detalle = ? AND p.Impuestos = 9"},
        {"Propina", "$ 15.00", "SELECT ImporteAdicional FROM Venta WHERE Sys_PK = ?"},
        {"TOTAL", "$ 132.10", "SELECT Subtotal - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 + Impuesto3 + "
                              "Impuesto4 + ImporteAdicional FROM Venta WHERE Sys_PK = ?"},
        {"Efectivo", "$ 150.00", nullptr},
        {"Tarjetas", "$ 20.00", "SELECT m.Tarjetas FROM Venta v JOIN MovCaja m ON m.Sys_PK = v.IMovCaja "
                                "WHERE v.Sys_PK = ?"},
        {"Cambio", "$ 37.90", nullptr},
    };
    // Starts at the dish, so the first total must come after it, and each later one after the
    // total before.
    int previous = tacos;
    for (const auto& t : totals) {
        const QString label = QString::fromUtf8(t.label);
        const QString amount = QString::fromLatin1(t.amount);
        // "TOTAL" has 5 characters and "$ 132.10" has 8, so 29 blanks bring the line to 42. The
        // comparison is of the whole line, which checks the right edge too.
        const QString expected = label + QString(42 - label.size() - amount.size(), QLatin1Char(' ')) + amount;
        // A missing line gives -1, which fails the check below.
        const int at = int(lines.indexOf(expected));
        EXPECT_GT(at, previous) << expected.toStdString() << "\n" << ticket.toStdString();
        // The maximum keeps the last position found when a line is missing, so the order of the
        // remaining totals is still checked properly.
        previous = std::max(previous, at);
        if (t.sql) {
            // Discounts are stored as positive amounts and printed with a minus sign, so the sign
            // is put before the stored amount for the comparison.
            const QString stored = t.amount[0] == '-' ? QStringLiteral("-") + money(t.sql) : money(t.sql);
            EXPECT_EQ(stored, amount) << t.label;
        }
    }
    // The sale was paid without cheques and was served at a table, so neither a cheque line nor
    // the counter's label has a place here.
    EXPECT_FALSE(ticket.contains(QStringLiteral("Cheques")));
    EXPECT_FALSE(ticket.contains(QStringLiteral("Mostrador")));
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 42) << line.toStdString();
}

// A kitchen order says where it goes, for whom, when and what, in words a
// cook reads: no markers of the stored indications, a short number to call.
TEST_F(DefaultScriptDbTest, TheTicketEndsWithTheRestaurantsLegendBeforeItsThanks)
{
    setRestaurant();
    const Currency z;
    // Prints the ticket anew on each call. The first call runs with no legend set by the test, the
    // second after one has been put in saleSettings.
    const auto ticket = [&] {
        const QStringList docs = print([&](pos::mdlOutPut& out) {
            out.PrintTicket(77, QStringLiteral("T-77"), {z, Currency::fromUnits(150), z, z, z, z, z}, false);
        });
        return docs.isEmpty() ? QStringList() : docs.first().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    QStringList lines = ticket();
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines.last().trimmed(), QStringLiteral("Gracias por su preferencia"));
    // Without a legend nothing may stand between the closing rule and the thanks, not even an
    // empty legend block.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("-----")));

    // The legend has two lines with an empty one between them. Since ticket() drops empty lines,
    // the two texts are expected next to each other, and the test does not settle whether the gap
    // is printed.
    saleSettings.gTicketLegend = QString::fromUtf8("Síguenos en redes: @elfogon\r\n\r\nPropina no incluida");
    lines = ticket();
    // Three lines are read from the end, so the list must be longer than that.
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[lines.size() - 3].trimmed(), QString::fromUtf8("Síguenos en redes: @elfogon"));
    EXPECT_EQ(lines[lines.size() - 2].trimmed(), QStringLiteral("Propina no incluida"));
    EXPECT_EQ(lines.last().trimmed(), QStringLiteral("Gracias por su preferencia"));
}

// Fixes the whole text of the food order from its heading to its closing rule, and the dish lines
// of the drinks order. It is the check that stored indications, extras, ingredient changes and the
// order's notes become plain lines.
TEST_F(DefaultScriptDbTest, TheKitchenOrderNamesItsPlaceWaiterTimeAndEachDishInReadableWords)
{
    const QStringList docs = print([](pos::mdlOutPut& out) {
        out.PrintOrder(1532);
        out.PrintOrder(1533);
    });
    ASSERT_EQ(docs.size(), 2);
    const QStringList kitchen = docs.at(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(title(docs.at(0)), QStringLiteral("ORDEN"));
    // The seven lines after the title: five of heading between two rules over the full width. The
    // number shown is the order's key.
    EXPECT_EQ(kitchen.mid(1, 7), QStringList({QString(42, QLatin1Char('-')),
                                              QStringLiteral("Orden No. 1532"), QStringLiteral("Centro: Cocina"),
                                              QStringLiteral("Mesa: Mesa 4"), QStringLiteral("Mesero: Ana López"),
                                              QStringLiteral("Hora: 04/03/2026 13:05"), QString(42, QLatin1Char('-'))}))
        << docs.at(0).toStdString();
    // The indent is four blanks here instead of the ticket's seven, so the garnish line takes 41
    // characters and stays whole. "1er. Tiempo" comes from TiempoServicio 1, and the order's own
    // notes follow between rules.
    EXPECT_EQ(kitchen.mid(8, 11),
              QStringList({QStringLiteral("2 Tacos de res"), QStringLiteral("    Término: Bien cocido"),
                           QStringLiteral("    Acompañar con: Limones, Cebolla asada"),
                           QStringLiteral("    sin chile; bien dorado"), QStringLiteral("    Sin Cebolla"),
                           QStringLiteral("    Mucho Queso fresco"), QStringLiteral("    + 1 Extra de queso"),
                           QStringLiteral("    1er. Tiempo"), QString(42, QLatin1Char('-')),
                           QStringLiteral("Notas: Alérgico a la nuez"), QString(42, QLatin1Char('-'))}))
        << docs.at(0).toStdString();
    // What must not leak from the stored form: the marker, a backslash of \p, the group without a
    // choice and a semicolon closing a line. The names of ingredients that need no word for the
    // cook stay out too.
    for (const QString& doc : docs)
        for (const char* marker : {"*@@*", "\\", "Salsa", ";\n", "Cilantro"})
            EXPECT_FALSE(doc.contains(QString::fromUtf8(marker))) << marker << "\n" << doc.toStdString();
    EXPECT_FALSE(docs.at(0).contains(OrderGuid));
    EXPECT_TRUE(docs.at(1).contains(QStringLiteral("Centro: Barra\n")));
    EXPECT_TRUE(docs.at(1).contains(QStringLiteral("\n1 Refresco de cola\n    Sin hielo\n    Muy fría\n")))
        << docs.at(1).toStdString();
}

// Outside table service the order names the counter sale or the home
// delivery by the sale's folio, and never shows an empty table.
TEST_F(DefaultScriptDbTest, AnOrderWithoutATableNamesTheCounterOrTheDeliveryByItsFolio)
{
    const QDateTime now(QDate(2026, 3, 4), QTime(14, 20));
    // Both sales have an empty tlvnMesa. They differ in StatusAdministrativo, 1 for the counter
    // and 4 for the delivery, and in the customer.
    insert("Venta", "Sys_PK,Documento,Fecha,Referencia,ICliente,ICaja,ICorte,tlvnMesa,StatusAdministrativo",
           {80, 6, now, "T-80", 1, 1, 5, "", 1});
    insert("Venta", "Sys_PK,Documento,Fecha,Referencia,ICliente,ICaja,ICorte,tlvnMesa,StatusAdministrativo",
           {81, 6, now, "T-81", 102, 1, 5, "", 4});
    // The orders have no dishes, since only the heading matters here.
    order(1540, 80, 1);
    order(1541, 81, 1);
    const struct {
        int order;
        const char* place;
    } cases[] = {
        {1540, "Mostrador: T-80\n"},
        {1541, "Domicilio: T-81\nCliente: María Fernández\n"},
    };
    for (const auto& c : cases) {
        const QStringList docs = print([&](pos::mdlOutPut& out) { out.PrintOrder(c.order); });
        ASSERT_EQ(docs.size(), 1);
        EXPECT_TRUE(docs.first().contains(QString::fromUtf8(c.place))) << docs.first().toStdString();
        // With an empty table in the sale, a heading that did not look at it would print a bare
        // "Mesa:".
        EXPECT_FALSE(docs.first().contains(QStringLiteral("Mesa"))) << docs.first().toStdString();
    }
}

// Each production centre's kitchen documents go where the workstation
// routes them: nowhere, to a printer of their own, to a folder, or to the
// ticket printer (not set up, no printer named, no known mode), and again
// to each centre named for a copy, as that centre is routed. Orders,
// cancelled orders and changed lines alike.
TEST_F(DefaultScriptDbTest, KitchenDocumentsGoWhereTheWorkstationRoutesTheirCentre)
{
    // The ticket printer that documents fall back to, and the one that must be selected again
    // after a centre's printer was used.
    setStation("POSVAR", QStringLiteral("PRINTER"), QStringLiteral("Caja"));
    const QStringList installed{QStringLiteral("Caja"), QStringLiteral("Cocina Caliente"), QStringLiteral("Barra")};
    const struct {
        const char* name;
        // A route has three parts separated by @: the mode, its destination and the centres that
        // get a copy. The cases use mode 0 for nothing, 1 for a printer and 2 for a folder. Copies
        // are separated by semicolons, and -1 stands for none. "1@Cocina Caliente@2;-1" prints on
        // that printer and copies to centre 2.
        const char* kitchen;  // EnviarComandaA$1
        const char* bar;      // EnviarComandaA$2
        QStringList printers; // where each document went
        // Runs parallel to printers, with one entry for each document.
        QStringList copyFor;  // "" for the centre's own document
    } cases[] = {
        {"not set up", nullptr, nullptr, {"Caja"}, {""}},
        {"not sent", "0@@", nullptr, {}, {}},
        {"not sent, as the routing dialog stores it", "0@@-1;-1", nullptr, {}, {}},
        {"its own printer", "1@Cocina Caliente@", nullptr, {"Cocina Caliente"}, {""}},
        {"its own printer, in other letters", "1@cocina caliente@-1;-1", nullptr, {"Cocina Caliente"}, {""}},
        {"the ticket printer, as the routing dialog stores it", "1@@", nullptr, {"Caja"}, {""}},
        {"a mode that is none", "7@Cocina Caliente@", nullptr, {"Caja"}, {""}},
        {"a folder", "2@/var/comandas@", nullptr, {"carpeta /var/comandas"}, {""}},
        {"a folder with blanks", "2@ /var/comandas @-1;-1", nullptr, {"carpeta /var/comandas"}, {""}},
        {"a copy for the bar", "1@Cocina Caliente@2;-1", "1@Barra@", {"Cocina Caliente", "Barra"}, {"", "Barra"}},
        {"a copy for a bar that gets nothing", "1@Cocina Caliente@2;-1", "0@@", {"Cocina Caliente"}, {""}},
        {"only copies, each as its centre is routed", "0@@2;1", "2@@", {"carpeta "}, {"Barra"}},
    };
    const std::function<void(pos::mdlOutPut&)> kinds[] = {
        [](pos::mdlOutPut& out) { out.PrintOrder(1532); },
        [](pos::mdlOutPut& out) { out.PrintCancelledOrder(1532); },
        [](pos::mdlOutPut& out) { out.PrintCancelledOrderLine(900, QStringLiteral("Tacos de res")); },
        [](pos::mdlOutPut& out) { out.PrintModifiedOrderLine(900, QStringLiteral("Extra de queso")); },
        [](pos::mdlOutPut& out) { out.PrintFreeNotes(1, QStringLiteral("Mesa 4"), QString(), QStringLiteral("Rápido")); },
    };
    for (const auto& c : cases) {
        // Both routes are written for each case, null where none is given, so that the route of
        // the case before does not stay in force.
        ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("EnviarComandaA$1"),
                                 c.kitchen ? QString::fromLatin1(c.kitchen) : QString()));
        ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("EnviarComandaA$2"),
                                 c.bar ? QString::fromLatin1(c.bar) : QString()));
        // The limit must follow the number of entries in kinds.
        for (int k = 0; k < 5; ++k) {
            QStringList log;
            const QStringList docs = print(kinds[k], installed, &log);
            EXPECT_EQ(printersOfDocuments(log), c.printers) << c.name << ", kind " << k;
            // Fatal because copyFor is read with the document's index below.
            ASSERT_EQ(docs.size(), c.copyFor.size()) << c.name << ", kind " << k;
            for (int i = 0; i < docs.size(); ++i) {
                // A copy for the bar still names the kitchen as its centre, since that is where
                // the dish is made. The "Copia para:" line tells the bar why it received it.
                EXPECT_TRUE(docs[i].contains(QStringLiteral("Centro: Cocina\n"))) << c.name << "\n" << docs[i].toStdString();
                const QString& copy = c.copyFor[i];
                EXPECT_EQ(docs[i].contains(QStringLiteral("Copia para: ") + copy + QLatin1Char('\n')), !copy.isEmpty())
                    << c.name << "\n" << docs[i].toStdString();
            }
            // A printer of its own is left for the ticket printer afterwards.
            if (!c.printers.isEmpty()) {
                // The check is skipped when no document went out, because the log may then hold no
                // printer entry and last() needs a list that is not empty.
                EXPECT_EQ(log.filter(QStringLiteral("impresora ")).last(), QStringLiteral("impresora Caja")) << c.name;
            }
        }
    }
}

// Every document is laid out for the workstation's paper in a fixed-pitch
// font: 42 characters at 8 points on an 80 mm roll (also when not set), 32
// at 7 points on 58 mm, 80 at 10 points on A4.
TEST_F(DefaultScriptDbTest, EachDocumentFitsThePaperOfTheWorkstation)
{
    // The longer heading of the restaurant is included in the width check, so it has to fit 32
    // columns too.
    setRestaurant();
    const struct {
        const char* paper;
        int columns;
        int points;
        const char* colaDescription; // what fits beside the amount
        const char* nextLine;
    } cases[] = {
        {nullptr, 42, 8, "Refresco de cola", "       Sin hielo"},
        {"80", 42, 8, "Refresco de cola", "       Sin hielo"},
        {"58", 32, 7, "Refresco de", "     cola"},
        {"A4", 80, 10, "Refresco de cola", "       Sin hielo"},
    };
    for (const auto& c : cases) {
        setStation("POSVAR", QStringLiteral("PAPEL"), c.paper ? QString::fromLatin1(c.paper) : QString());
        QStringList log;
        const QStringList docs = print(printAll, {}, &log);
        ASSERT_EQ(docs.size(), 13) << c.paper;
        // Each document starts with the font, before any text.
        int documentStart = 0;
        // Runs one step past the end so that the last piece of the log is looked at as well; the
        // bound is tested before log[i] is read. Each "terminar" closes the slice that began after
        // the one before.
        for (int i = 0; i <= log.size(); ++i) {
            if (i < log.size() && log[i] != QLatin1String("terminar"))
                continue;
            const QStringList doc = log.mid(documentStart, i - documentStart);
            documentStart = i + 1;
            // Whatever follows the last "terminar" belongs to no document and needs no font.
            if (i == log.size())
                break;
            const qsizetype font = doc.indexOf(QStringLiteral("fuente DejaVu Sans Mono"));
            const qsizetype size = doc.indexOf(QStringLiteral("tam %1").arg(c.points));
            // When a document has no text entry, the search ends at the end of the slice, so text
            // is then the slice's length.
            const qsizetype text = std::find_if(doc.begin(), doc.end(),
                                                [](const QString& e) { return e.startsWith(QLatin1String("texto ")); })
                                   - doc.begin();
            // An absent entry gives -1, which would pass the "before the text" check, so being
            // present is checked separately.
            EXPECT_GE(font, 0) << c.paper;
            EXPECT_LT(font, text) << c.paper;
            EXPECT_GE(size, 0) << c.paper;
            EXPECT_LT(size, text) << c.paper;
        }
        for (const QString& doc : docs) {
            const QStringList lines = doc.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& line : lines)
                EXPECT_LE(line.size(), c.columns) << c.paper << ": " << line.toStdString();
            // A rule as wide as the paper proves that the document uses the full width. The limit
            // on line length alone would also accept a narrow layout on A4.
            EXPECT_TRUE(lines.contains(QString(c.columns, QLatin1Char('-')))) << c.paper;
        }
        // Empty lines are kept this time, so cola + 1 is the line printed directly below.
        const QStringList ticket = docs.first().split(QLatin1Char('\n'));
        const qsizetype cola = ticket.indexOf(saleLine("1", c.colaDescription, "$ 25.00", c.columns));
        ASSERT_GE(cola, 0) << c.paper << "\n" << docs.first().toStdString();
        EXPECT_EQ(ticket.value(cola + 1), QString::fromLatin1(c.nextLine)) << c.paper;
        // The blanks are counted exactly: the columns less 5 for "TOTAL" and 8 for the amount,
        // which makes 29 on 80 mm, 19 on 58 mm and 67 on A4.
        EXPECT_TRUE(docs.first().contains(QRegularExpression(
            QStringLiteral("\nTOTAL {%1}\\$ 132\\.10\n").arg(c.columns - 5 - 8))))
            << c.paper << "\n" << docs.first().toStdString();
    }
}

// The delivery ticket tells the delivery person where to go and whom to
// call: an address longer than a line breaks between words, the address's
// telephone and reference are given, and the day reads day/month/year.
TEST_F(DefaultScriptDbTest, TheDeliveryTicketKeepsTheAddressWordsWholeAndGivesTelephoneDayAndReference)
{
    // With its label the street alone takes 54 characters, so it cannot fit one line of 42 and has
    // to be wrapped.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Domicilio SET Direccion = ?, Telefonos = ?, Notas = ? "
                                             "WHERE Sys_PK = 1"),
                              {QStringLiteral("Prolongación Avenida de las Américas 1500"), QStringLiteral("3338254410"),
                               QStringLiteral("Portón verde")}));
    // The customer's own telephone is removed, so the number on the ticket can only come from the
    // address.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cliente SET Telefonos = NULL WHERE Sys_PK = 1")));
    const QStringList docs = print([](pos::mdlOutPut& out) {
        out.PrintTicket(77, QStringLiteral("T-77"), {}, true);
    });
    ASSERT_EQ(docs.size(), 1);
    const QString ticket = docs.first();
    const QStringList lines = ticket.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 42) << line.toStdString();
    // Joined again, the wrapped lines give the whole address, no word cut.
    const qsizetype address = lines.indexOf(QRegularExpression(QStringLiteral("^Entregar en: .*")));
    // The position is used as an index next, so a ticket without a delivery line ends the test.
    ASSERT_GE(address, 0) << ticket.toStdString();
    QString whole = lines.at(address);
    // Continuation lines are recognised by their leading blank; the first line that starts at the
    // margin ends the address.
    for (qsizetype i = address + 1; i < lines.size() && lines.at(i).startsWith(QLatin1Char(' ')); ++i)
        whole += QLatin1Char(' ') + lines.at(i).trimmed();
    // simplified() reduces runs of blanks to one, so the comparison depends on the words and not
    // on where the lines broke. A word cut in two would show an extra blank.
    EXPECT_EQ(whole.simplified(), QStringLiteral("Entregar en: Prolongación Avenida de las Américas 1500, Centro, 06000"))
        << ticket.toStdString();
    for (const char* text : {"Portón verde", "3338254410", "04/03/2026 13:05"})
        EXPECT_TRUE(ticket.contains(QString::fromUtf8(text))) << text << "\n" << ticket.toStdString();
}

// A workstation with a certificate asks the script for the electronic
// invoice: the default script stamps nothing, and says so on the invoice it
// prints instead of failing the paid sale.
TEST_F(DefaultScriptDbTest, TheElectronicInvoiceOfTheDefaultScriptPrintsTheInvoiceSayingItIsNotStamped)
{
    bool called = false;
    const QStringList docs = print([&called](pos::mdlOutPut& out) {
        // The script function is called by its name, with the sale's key passed as text.
        called = out.CallScript(QStringLiteral("generarCFD"), {QJSValue(QStringLiteral("77"))});
    });
    EXPECT_TRUE(called);
    ASSERT_EQ(docs.size(), 1);
    EXPECT_TRUE(docs.first().contains(QStringLiteral("FACTURA ELECTRONICA NO CONFIGURADA"))) << docs.first().toStdString();
    EXPECT_TRUE(docs.first().contains(QStringLiteral("Referencia: T-77"))) << docs.first().toStdString();
}

// The cash count with the sections switched on under POSVAR: each switch
// adds its section; with none the count prints who, when, the payment forms
// and the totals.
TEST_F(DefaultScriptDbTest, TheCashCountPrintsTheSectionsTheWorkstationChose)
{
    // The switches and the texts that give their sections away run in parallel: position i of one
    // belongs to position i of the other.
    const char* const keyNames[] = {"cPrintTitle", "DetailsCZ", "LineSales", "DepSales", "cPrintSeller",
                           "cAvSales", "cNoSales", "cDesgIVA", "cVentaXHora"};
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
        // Indexes into both lists.
        QList<int> on;
    } cases[] = {
        {"none", {}},
        {"title and hours", {0, 8}},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        QStringList on;
        for (int i : c.on)
            on << keys[i];
        const QString count = cashCount(on);
        EXPECT_EQ(title(count), QStringLiteral("ARQUEO DE CAJA")) << c.name;
        // These lines are patterns, hence the escaped parentheses. Cut 5 has neither a closing
        // date nor the closed mark here, so its closing reads "(abierto)".
        for (const char* line : {"Corte: 5", "Caja: Caja principal", "Cajero: Cajero de prueba",
                                 "Apertura: 04/03/2026 13:05", "Cierre: \\(abierto\\)", "ENTRADAS", "SALIDAS"})
            EXPECT_TRUE(hasLine(count, QString::fromLatin1(line))) << c.name << ": " << line << "\n" << count.toStdString();
        EXPECT_TRUE(hasLine(count, QStringLiteral("  Efectivo +\\$ 112\\.10"))) << c.name;
        EXPECT_TRUE(hasLine(count, QStringLiteral("  Tarjetas +\\$ 20\\.00"))) << c.name;
        EXPECT_TRUE(hasLine(count, QStringLiteral("TOTAL VENTAS +\\$ 132\\.10"))) << c.name;
        // Checks both directions: a section that is on must show its mark, and one that is off
        // must not.
        for (int i = 0; i < marks.size(); ++i)
            EXPECT_EQ(count.contains(marks[i]), c.on.contains(i)) << c.name << ": " << marks[i].toStdString() << "\n"
                                                                  << count.toStdString();
        // Every amount stands at the right edge of the one column.
        const QStringList lines = count.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Two lines in a row starting with a dash would be two rules with nothing between them,
        // the trace of a section that printed no content.
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_FALSE(lines[i].startsWith(QLatin1Char('-')) && lines[i - 1].startsWith(QLatin1Char('-')))
                << c.name << ": no empty section\n" << count.toStdString();
        for (const QString& line : lines) {
            if (line.contains(QLatin1Char('$'))) {
                // An amount must end the line, and the line must be exactly 42 long; together
                // these place it at the right edge.
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^.* -?\\$ [0-9,]+\\.\\d\\d$")).match(line).hasMatch()
                            && line.size() == 42)
                    << c.name << ": " << line.toStdString();
            }
        }
        // The detail checks need each section, so they run only for the case that switches on all
        // nine.
        if (c.on.size() == keys.size()) {
            // Line amounts are net of the line's discounts, which are
            // amounts of the whole line.
            EXPECT_TRUE(hasLine(count, QStringLiteral("  2 Tacos de res +\\$ 80\\.00"))) << count.toStdString();
            // 25 less its 2.50 share of the global discount.
            EXPECT_TRUE(hasLine(count, QStringLiteral("  1 Refresco de cola +\\$ 22\\.50"))) << count.toStdString();
            // The figure in parentheses is the number of sales. With a single sale, the waiter's
            // total, the average and the total of the hour are all 132.10.
            EXPECT_TRUE(hasLine(count, QStringLiteral("  Ana López \\(1\\) +\\$ 132\\.10"))) << count.toStdString();
            EXPECT_TRUE(hasLine(count, QStringLiteral("Venta promedio +\\$ 132\\.10")));
            EXPECT_TRUE(hasLine(count, QStringLiteral("  Subtotal +\\$ 125\\.00")));
            // The line discount and the global one together, 10 + 12.50.
            EXPECT_TRUE(hasLine(count, QStringLiteral("  Descuentos +\\$ 22\\.50")));
            EXPECT_TRUE(hasLine(count, QStringLiteral("  IVA 16% +\\$ 12\\.80"))) << count.toStdString();
            EXPECT_TRUE(hasLine(count, QStringLiteral("  IVA 8% +\\$ 1\\.80")));
            EXPECT_TRUE(hasLine(count, QStringLiteral("  Propinas +\\$ 15\\.00")));
            // The sale of 13:05 falls in the hour that starts at 13:00.
            EXPECT_TRUE(hasLine(count, QStringLiteral("  13:00 \\(1\\) +\\$ 132\\.10")));
            EXPECT_TRUE(hasLine(count, QStringLiteral("Ventas: 1")));
        }
    }
}

// Adds to cut 5 what must not be counted as a sale and what must move the cash, then closes the
// cut. The odd amounts make a wrongly included row visible in the totals.
TEST_F(DefaultScriptDbTest, TheCashCountCountsPaidTicketsAndTheCashTheDrawerShouldHold)
{
    // An open account of the cut, with lines, opened at 21:10: no sale yet.
    insert("Venta", "Sys_PK,Documento,Fecha,Referencia,ICaja,ICorte,tlvnMesa,Subtotal,Impuesto1,StatusAdministrativo,"
           "StatusFinanciero",
           {78, 6, QDateTime(QDate(2026, 3, 4), QTime(21, 10)), "T-78", 1, 5, "Mesa 5", 99, 15.84, 1, 0});
    // The account sells the same tacos as the paid sale, so a count that included it would show 3
    // instead of 2.
    insert("DVenta", "Sys_PK,FK_Venta_Detalle,IProducto,Cantidad,Precio,Impuesto1", {3, 78, 11, 1, 99, 15.84});
    // The opening float, a withdrawal, a refund, a cancelled deposit and
    // another cut's cash.
    const QDateTime when(QDate(2026, 3, 4), QTime(12, 0));
    // A second open cut on the same till, so the till alone does not tell the movements apart;
    // only ICorte does.
    insert("Corte", "Sys_PK,FApertura,Cerrado,ICajero,ICaja", {6, when, 0, 1, 1});
    // Ingreso is 1 for money coming in and 0 for money going out; the amounts themselves are
    // positive in both cases. Cancelado 1 takes a row out of the count.
    insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,Efectivo,Ingreso,Cancelado", {8, 0, when, "", 5, 500, 1, 0});
    insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,Efectivo,Ingreso,Cancelado", {9, 0, when, "", 5, 30.25, 0, 0});
    insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,Efectivo,Ingreso,Cancelado", {10, 0, when, "", 5, 10.1, 0, 0});
    insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,Efectivo,Ingreso,Cancelado", {11, 0, when, "", 5, 7.77, 1, 1});
    insert("MovCaja", "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,Efectivo,Ingreso,Cancelado", {12, 0, when, "", 6, 40, 1, 0});
    // Once the cut is closed, the count must print the closing time where an open one says
    // "(abierto)".
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Corte SET Cerrado = 1, FCierre = ? WHERE Sys_PK = 5"),
                              {QDateTime(QDate(2026, 3, 4), QTime(23, 45))}));

    const QString count = cashCount({QStringLiteral("cNoSales"), QStringLiteral("cVentaXHora"),
                                     QStringLiteral("DetailsCZ"), QStringLiteral("cPrintSeller"),
                                     QStringLiteral("cDesgIVA")});
    // 500 + 112.10 - 30.25 - 10.10
    EXPECT_TRUE(hasLine(count, QStringLiteral("EFECTIVO EN CAJA +\\$ 571\\.75"))) << count.toStdString();
    // 500 + 112.10. With the cancelled deposit it would be 619.87, and with the other cut's cash
    // 652.10.
    EXPECT_TRUE(hasLine(count, QStringLiteral("  Efectivo +\\$ 612\\.10"))) << "cash in: float and sale";
    // The withdrawal and the refund, 30.25 + 10.10.
    EXPECT_TRUE(hasLine(count, QStringLiteral("  Efectivo +\\$ 40\\.35"))) << "cash out";
    // The float is cash in the drawer but no sale, so the sales total stays at the one paid
    // ticket.
    EXPECT_TRUE(hasLine(count, QStringLiteral("TOTAL VENTAS +\\$ 132\\.10"))) << count.toStdString();
    EXPECT_TRUE(hasLine(count, QStringLiteral("Cierre: 04/03/2026 23:45"))) << count.toStdString();
    EXPECT_TRUE(count.contains(QStringLiteral("Ventas: 1\n")));
    // The two lines of sale 77; the open account's line would make three.
    EXPECT_TRUE(count.contains(QStringLiteral("Partidas: 2\n")));
    EXPECT_TRUE(hasLine(count, QStringLiteral("  2 Tacos de res +\\$ 80\\.00"))) << count.toStdString();
    EXPECT_FALSE(count.contains(QStringLiteral("3 Tacos de res"))) << count.toStdString();
    // With the 15.84 of the open account this line would read 28.64.
    EXPECT_TRUE(hasLine(count, QStringLiteral("  IVA 16% +\\$ 12\\.80"))) << "the open account's tax is no sale";
    EXPECT_TRUE(count.contains(QStringLiteral("Ana López (1)")));
    EXPECT_TRUE(count.contains(QStringLiteral("13:00 (1)")));
    // The account was opened at 21:10 and would otherwise bring an hour of its own into the list.
    EXPECT_FALSE(count.contains(QStringLiteral("21:00"))) << count.toStdString();
}

// Sends the same 13 documents through the drawing surface instead of the recorder. Each document
// replaces the file of the one before, so what is read at the end is the last one.
TEST_F(DefaultScriptDbTest, DocumentsPrintToPdf)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("documentos.pdf"));
    {
        // The block destroys the printer and its surface before the file is opened for reading.
        pos::cPrinter printer(std::make_unique<pos::QtPrinterSurface>(file));
        printer.amountDecimals = [] { return 2; };
        pos::ScriptHost host;
        pos::cDB database(&cnn());
        host.addObject(QStringLiteral("Impresora"), &printer);
        host.addObject(QStringLiteral("ThisCnn"), &database);
        host.addObject(QStringLiteral("NodeVars"), &nodeVars);
        ASSERT_TRUE(host.addCode(defaultScript(), QStringLiteral("pos.js")).ok);
        pos::mdlOutPut out(host, nodeVars, [] { return true; });
        ScriptedMessages noErrors;
        printAll(out);
    }
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // "%PDF-" is the signature a PDF file begins with. The check shows that a PDF was written, not
    // what its pages look like.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

} // namespace
