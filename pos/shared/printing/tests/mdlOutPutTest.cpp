/*
 * Checks that the print calls of mdlOutPut become calls of script functions with the right name
 * and arguments. SetUp loads small functions that append each call to the script array calls, and
 * the tests read that array back through the engine. A callback counts how often the cash drawer
 * is opened, and a node setting decides whether the cash count prints. Script failures are
 * expected as messages on the screen, not as exceptions.
 */
#include "pos/shared/printing/mdlOutPut.h"

#include "pos/shared/script/ScriptHost.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"

#include <QJSEngine>

#include <gtest/gtest.h>

namespace {

// Every print function records its name and its arguments as JSON (texts
// quoted, numbers bare). "Egreso" fails on line 4; "Ingreso" is missing.
const char* Printer = R"(var calls = [];
function rec(name, args) { calls.push(name + JSON.stringify(Array.prototype.slice.call(args))); }
function Egreso(pk) {
    throw new TypeError("sin impresora");
}
)";

// SetUp makes one recording function for each name. A document whose function is not listed here
// ends in a script error instead of a recorded call; Egreso is left out because the script above
// defines it.
const char* Documents[] = {"Ticket", "TicketDom", "ImprimirOrden", "ImprimirOrdenCancelada",
                           "ImprimirDOrdenCancelado", "ImprimirDOrdenModificado", "Factura", "Arqueo",
                           "ReciboCliente", "ReciboProveedor", "ImprimirNotasLibres"};

class mdlOutPutTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        QString code = QString::fromLatin1(Printer);
        // A single arg call fills both %1 places. The functions declare no parameters and record
        // arguments instead, so a missing or extra argument shows up too. They are added after the
        // fixed script, which keeps its line numbers.
        for (const char* name : Documents)
            code += QStringLiteral("function %1() { rec(\"%1\", arguments); }\n").arg(QLatin1String(name));
        ASSERT_TRUE(host.addCode(code, QStringLiteral("pos.js")).ok);
    }

    QStringList calls() const
    {
        // The array keeps the order of the calls, so comparing the list also checks their
        // sequence.
        return host.Engine()->globalObject().property(QStringLiteral("calls")).toVariant().toStringList();
    }

    pos::ScriptHost host;
    settings::NodeVars nodeVars;
    int drawerOpened = 0;
    // host and nodeVars are handed to the constructor, so they have to stay declared above out.
    pos::mdlOutPut out{host, nodeVars, [this] { ++drawerOpened; return true; }};
};

TEST_F(mdlOutPutTest, EachDocumentCallsItsFunctionWithKeysAndAmountsAsNumbers)
{
    const Currency z = Currency::fromUnits(0);
    out.PrintOrder(1532);
    // The last argument picks the function: false calls Ticket, true calls TicketDom. It is not
    // passed on to the script.
    out.PrintTicket(77, QStringLiteral("Mesa"), {z, Currency::fromDouble(150.5), z, Currency::fromUnits(20), z, z, z},
                    false);
    // Different amounts at the first and last of the seven places would reveal a shifted or
    // reversed list.
    out.PrintTicket(77, QStringLiteral("Mesa"), {Currency::fromUnits(-1), z, z, z, z, z, Currency::fromDouble(0.125)},
                    true);
    out.PrintCancelledOrder(-5);
    out.PrintCancelledOrderLine(8, QStringLiteral("Sin sal"));
    out.PrintModifiedOrderLine(9, QStringLiteral("Doble"));
    // The largest 32-bit signed integer has to arrive with all its digits.
    out.PrintInvoice(2147483647);
    out.PrintCashCount(4);
    out.PrintCustomerReceipt(10);
    out.PrintSupplierPayment(11);
    out.PrintFreeNotes(2, QStringLiteral("Mesa 4"), QStringLiteral("Ana"), QStringLiteral("sin hielo"));
    EXPECT_EQ(calls(), (QStringList{
                           QStringLiteral("ImprimirOrden[1532]"),
                           QStringLiteral("Ticket[77,\"Mesa\",0,150.5,0,20,0,0,0]"),
                           QStringLiteral("TicketDom[77,\"Mesa\",-1,0,0,0,0,0,0.125]"),
                           QStringLiteral("ImprimirOrdenCancelada[-5]"),
                           QStringLiteral("ImprimirDOrdenCancelado[8,\"Sin sal\"]"),
                           QStringLiteral("ImprimirDOrdenModificado[9,\"Doble\"]"),
                           QStringLiteral("Factura[2147483647]"),
                           QStringLiteral("Arqueo[4]"),
                           QStringLiteral("ReciboCliente[10]"),
                           QStringLiteral("ReciboProveedor[11]"),
                           QStringLiteral("ImprimirNotasLibres[2,\"Mesa 4\",\"Ana\",\"sin hielo\"]"),
                       }));
    EXPECT_EQ(drawerOpened, 2) << "the two receipts open the drawer";
}

TEST_F(mdlOutPutTest, TextsOfTheCallersArriveAsTheyWere)
{
    // Line breaks, quotes, a backslash, the Unicode line separator and a piece of script are
    // characters that would end or change a string literal if the text were pasted into code as it
    // is.
    const QString notes = QStringLiteral("línea 1\r\n\"dos\" \\ tres") + QChar(0x2028) + QStringLiteral("');x('");
    // Declaring the function again replaces the recording one from SetUp. The first parameter is
    // the key and is left out of got, so index 0 is the first text.
    ASSERT_TRUE(host.addCode(QStringLiteral("var got; function ImprimirNotasLibres(a, b, c, d) { got = [b, c, d]; }"),
                             QStringLiteral("b.js")).ok);
    out.PrintFreeNotes(1, notes, QStringLiteral("\\"), QStringLiteral("\""));
    const QJSValue got = host.Engine()->globalObject().property(QStringLiteral("got"));
    EXPECT_EQ(got.property(0).toString(), notes);
    EXPECT_EQ(got.property(1).toString(), QStringLiteral("\\"));
    EXPECT_EQ(got.property(2).toString(), QStringLiteral("\""));
}

TEST_F(mdlOutPutTest, AFailedReceiptShowsTheScriptErrorAndStillOpensTheDrawer)
{
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al ejecutar método Ingreso(): "));
        messages.expectMessage(ui::Answer::Ok);
        out.PrintCashIn(3);
        out.PrintCashOut(4);
        ASSERT_EQ(messages.messagesSeen().size(), 2);
        const ui::Message& missing = messages.messagesSeen().at(0);
        EXPECT_TRUE(missing.text.startsWith(QStringLiteral("Error al ejecutar método Ingreso(): ReferenceError: Ingreso")))
            << missing.text.toStdString();
        // A function that does not exist has no line in the script, so 0 is reported.
        EXPECT_TRUE(missing.text.endsWith(QStringLiteral("\r\nLínea: 0")));
        EXPECT_EQ(missing.icon, ui::Icon::Warning);
        EXPECT_EQ(messages.messagesSeen().at(1).text,
                  QStringLiteral("Error al ejecutar método Egreso(): TypeError: sin impresora\r\nLínea: 4"));
    }
    EXPECT_EQ(drawerOpened, 2);
    // Neither call reached a recording function: one name is undefined, and the other throws
    // first.
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(mdlOutPutTest, TheWorkstationCanTurnTheCashCountOff)
{
    // Only a value of 1 stops the printing, also with a space before it. The absent case has to
    // come first, because a value once set stays for the following rounds.
    const struct {
        const char* value; // nullptr: the key is absent
        bool prints;
    } cases[] = {{nullptr, true}, {"0", true}, {"2", true}, {"-1", true}, {"1", false}, {" 1", false}};
    // A running total, as calls is not emptied between rounds: it goes 1, 2, 3, 4 and stays at 4
    // for the last two cases.
    int expected = 0;
    for (const auto& c : cases) {
        if (c.value) {
            ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("102031_a02"),
                                     QLatin1String(c.value)));
        }
        out.PrintCashCount(9);
        expected += c.prints ? 1 : 0;
        EXPECT_EQ(calls().size(), expected) << (c.value ? c.value : "(absent)");
    }
}

} // namespace
