/*
 * Checks what cPrinter sends to a printer and what its text, rounding and money functions return.
 * A recording printer turns the operations into lines of text in log, and comparing the whole list
 * pins their order as well as their numbers. Position, zoom and cache are state of the printer
 * object, so calls within a test build on each other, while the next test starts from a new
 * fixture. The last test drives the same object from a script.
 */
#include "pos/shared/printing/cPrinter.h"

#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/tests/RecordingPrinter.h"

#include <QJSEngine>

#include <gtest/gtest.h>

namespace {

class cPrinterTest : public ::testing::Test
{
protected:
    QStringList log;
    // Two of the names differ only in case, which lets a test see which one a lookup takes.
    pos::cPrinter printer{std::make_unique<pos_test::RecordingPrinter>(
        &log, QStringList{QStringLiteral("Cocina"), QStringLiteral("Caja-Tickets"), QStringLiteral("caja-tickets")})};
};

TEST_F(cPrinterTest, ANewObjectAndItsCache)
{
    EXPECT_EQ(printer.GetPosX(), 500);
    EXPECT_EQ(printer.GetPosY(), 1);
    EXPECT_EQ(printer.FZoom, 1.0);
    EXPECT_EQ(printer.getCache(), QString());

    printer.keepCache = true;
    printer.Texto(QStringLiteral("A"));
    printer.Texto(QStringLiteral("B"));
    // The line break goes in front of each text, so the cache starts with one.
    EXPECT_EQ(printer.getCache(), QStringLiteral("\r\nA\r\nB"));
    EXPECT_TRUE(log.isEmpty()) << "nothing printed";
    // The empty piece between the two separators gives no line. The others are padded to 10
    // columns: "uno" gets 7 spaces.
    printer.MTexto(QStringLiteral("uno||dos"), QStringLiteral("|"), 10, 0);
    EXPECT_EQ(log, (QStringList{QStringLiteral("texto uno       "), QStringLiteral("texto dos       ")}))
        << "MTexto prints even while caching";
    printer.clearCache();
    EXPECT_EQ(printer.getCache(), QString());
}

TEST_F(cPrinterTest, ZoomScalesDrawingPensAndFonts)
{
    printer.FZoom = 2;
    // Positions are stored unscaled and multiplied on the way out: 100,50 at zoom 2 is drawn from
    // 200,100.
    printer.SetPos(100, 50);
    printer.Linea(300, 50);
    printer.TamFuente(10);
    printer.GrosorBorde(1.5);
    printer.Circ(100, 100);
    // Changing the second argument from 100 to 50 turns the logged size from 200x200 into 100x200.
    // After an ellipse the cursor is back at the object's position, while after a line it stays at
    // the line's end.
    printer.Circ(100, 50);
    EXPECT_EQ(log, (QStringList{
                       QStringLiteral("linea 200,100-600,100"),
                       QStringLiteral("cursor 600,100"),
                       QStringLiteral("tam 20"),
                       QStringLiteral("grosor 3"),
                       QStringLiteral("elipse 200,100 200x200"),
                       QStringLiteral("cursor 200,100"),
                       QStringLiteral("elipse 200,100 100x200"),
                       QStringLiteral("cursor 200,100"),
                   }));
    EXPECT_EQ(printer.GetPosX(), 100) << "drawing never moves the object's own position";

    // Fractions become whole numbers with ties going to the even one: 10.5 gives 10 and 11.5 gives
    // 12.
    printer.SetPos(10.5, 11.5);
    EXPECT_EQ(printer.GetPosX(), 10);
    EXPECT_EQ(printer.GetPosY(), 12);
}

TEST_F(cPrinterTest, LineAdvanceKeepsTheLeftMargin)
{
    printer.SetPos(900, 40);
    EXPECT_TRUE(printer.IrLinea(0));
    EXPECT_EQ(printer.GetPosX(), 900);
    EXPECT_EQ(printer.GetPosY(), 1);
    // A line above 0 also puts X back to 500. Y goes from 1 to 601, which is 200 for each of the 3
    // lines.
    EXPECT_TRUE(printer.IrLinea(3));
    EXPECT_EQ(printer.GetPosX(), 500);
    EXPECT_EQ(printer.GetPosY(), 601);
}

TEST_F(cPrinterTest, PrinterChosenByNameInAnyCase)
{
    // The log shows the name as the printer list spells it, not as the caller typed it.
    printer.SetPrinter(QStringLiteral("CAJA-TICKETS"));
    printer.SetPrinter(QStringLiteral("<Impresora Predeterminada>"));
    EXPECT_EQ(log, QStringList{QStringLiteral("impresora Caja-Tickets")}) << "the first match only, the default none";
}

TEST_F(cPrinterTest, TextLayout)
{
    const struct {
        int alignment;
        // 0 pads on the right, 1 on the left and 2 on both sides, where the odd third dot goes to
        // the right. Any other alignment, here 3, gives an empty text.
        const char* expected;
    } abc[] = {{0, "ABC..."}, {1, "...ABC"}, {2, ".ABC.."}, {3, ""}};
    for (const auto& c : abc)
        EXPECT_EQ(printer.AligTextInString(QStringLiteral("ABC"), 6, c.alignment, QStringLiteral(".")),
                  QLatin1String(c.expected)) << c.alignment;
    // A text too long for the width is cut before the alignment matters, so even 3 returns the
    // first 5 characters.
    for (int a = 0; a <= 3; ++a)
        EXPECT_EQ(printer.AligTextInString(QStringLiteral("ABCDEFGH"), 5, a, QStringLiteral(".")), QStringLiteral("ABCDE"));
    EXPECT_EQ(printer.AligTextInString(QStringLiteral("AB"), 4, 0, QString()), QStringLiteral("AB"));
    EXPECT_EQ(printer.AligTextInStr(QStringLiteral("x"), QStringLiteral("no"), 0, QStringLiteral("-")), QString())
        << "a column count that is no number counts as 0";

    // Twelve characters at width 5 give 5, 5 and 2, and the last line is padded. At width 4 they
    // fit exactly and no empty line follows.
    EXPECT_EQ(printer.getTextMultiLine(QStringLiteral("ABCDEFGHIJKL"), 5, 0), QStringLiteral("ABCDE\r\nFGHIJ\r\nKL   "));
    EXPECT_EQ(printer.getTextMultiLine(QStringLiteral("ABCDEFGHIJKL"), 4, 0), QStringLiteral("ABCD\r\nEFGH\r\nIJKL"));
    // Both \r and \r\n end a line, and an empty line becomes three spaces. A lone \n is an
    // ordinary character, so "d\ne" fills the width of 3.
    EXPECT_EQ(printer.getTextMultiLine(QStringLiteral("ab\rc\r\n\r\nd\ne"), 3, 1),
              QStringLiteral(" ab\r\n  c\r\n   \r\nd\ne"));
    EXPECT_EQ(printer.getTextMultiLine(QString(), 3, 0), QString());
    // Only the first character of the text is repeated.
    EXPECT_EQ(printer.SetChr(3, QStringLiteral("=-")), QStringLiteral("==="));
}

TEST_F(cPrinterTest, RoundingAndMoney)
{
    printer.amountDecimals = [] { return 3; };
    EXPECT_EQ(printer.Redondear(2.5, 0).toDouble(), 2);
    EXPECT_EQ(printer.Redondear(3.5, 0).toDouble(), 4);
    // With -1 the number of decimals comes from amountDecimals, here 3. Leaving the argument out
    // does not do that, since 3 decimals would have kept 1.005.
    EXPECT_EQ(printer.Redondear(1.2345, -1).toDouble(), 1.234);
    EXPECT_EQ(printer.Redondear(1.005).toDouble(), 1.0) << "a tie goes to the even digit";

    // In a mask, # shows a digit only when there is one and 0 forces it: 100 loses its decimal
    // point, while 12.5 becomes 12.50. The minus sign goes before the currency sign.
    const struct {
        double value;
        const char* mask;
        const char* expected;
    } money[] = {
        {1234.5, "$ #,#.#", "$ 1,234.5"},
        {1234567.25, "$ #,#.##", "$ 1,234,567.25"},
        {-12.5, "$ #,#.00", "-$ 12.50"},
        {0.5, "#,0.00", "0.50"},
        {100, "$ #,#.#", "$ 100"},
    };
    for (const auto& c : money)
        EXPECT_EQ(pos::cPrinter::formatMask(c.value, QLatin1String(c.mask)), QLatin1String(c.expected)) << c.mask;
    EXPECT_EQ(printer.FormatoDinero(1234.5), QStringLiteral("$ 1,234.5"));
}

TEST_F(cPrinterTest, TheScriptReachesItAndGetsItsErrors)
{
    pos::ScriptHost host;
    host.addObject(QStringLiteral("Impresora"), &printer);
    ASSERT_TRUE(host.addCode(QStringLiteral("function f() { Impresora.FZoom = 2; Impresora.SetPos(1, 2);\n"
                                            "Impresora.Texto('x'); return Impresora.GetPosY(); }\n"
                                            "function g() { Impresora.GrosorBorde(1e9); }\n"
                                            "function h() { Impresora.Circ(1, 0); }\n"),
                             QStringLiteral("pos.js")).ok);
    const pos::ScriptResult f = host.call(QStringLiteral("f"));
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    // GetPosY returns 2 and not 4, because the zoom is not applied to the stored position.
    EXPECT_EQ(f.value.toInt(), 2);
    EXPECT_EQ(log, QStringList{QStringLiteral("texto x")});
    // A failure inside the printer reaches C++ as a result that is not ok, so the caller has to
    // check it.
    EXPECT_FALSE(host.call(QStringLiteral("g")).ok) << "a pen width out of range";
    EXPECT_FALSE(host.call(QStringLiteral("h")).ok) << "a division by zero";
}

} // namespace
