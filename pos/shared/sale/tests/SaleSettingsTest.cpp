/*
 * Loads the sale settings through cAppLogic::LoadVars from a test database and a workstation
 * settings store, then checks the resulting Settings fields, the values passed on to the rule
 * objects and the messages shown. The fixture connects those objects and stores a working pair of
 * series; a test then changes single keys, calls LoadVars and reads the outcome. SetObjects has to
 * run before LoadVars, and a ScriptedMessages object is in place before each load so that message
 * boxes are answered by script. One test needs no database and checks only how money masks are
 * rewritten.
 */
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/ParseDecimal.h"
#include "framework/core/Vb.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/salesrules/LBPromocion.h"
#include "framework/salesrules/LBVenta.h"
#include "framework/settings/AppVars.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "libs/rulecore/cActions.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {


const QString NoReturnSeries = QStringLiteral("No existe una serie para devoluciones. Por favor agregue una serie no "
                                              "fiscal desde el panel de control del BackOffice y asigne la serie "
                                              "desde la ventana de configuración del punto de venta.");

// Starts each test with both series keys valid, so a series message or a ticketChecks count comes
// from what the test itself changed.
class SaleSettingsDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code below would go on to use a connection that may not be there.
        if (HasFatalFailure())
            return;
        appVars.SetConnection(&cnn());
        // The logic receives pointers to fixture members, plus a callback that counts its calls in
        // ticketChecks.
        logic.SetObjects({&cnn(), &appVars, &nodeVars, &cash, [this] { ++ticketChecks; }});
        // The sample workstation: ticket series "T", return series "D".
        node(QStringLiteral("QJCT113"), QStringLiteral("1"));
        node(QStringLiteral("seriedev"), QStringLiteral("2"));
    }

    // Returns void because ASSERT_TRUE needs it. A failed write leaves only this helper: the test
    // is marked as failed but carries on.
    void node(const QString& key, const QString& value, const QString& section = QStringLiteral("NodeVars"))
    {
        ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), section, key, value));
    }
    // The marker default tells a key that is missing from one stored as empty or "0".
    QString stored(const QString& key)
    {
        return nodeVars.Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), key, QStringLiteral("<falta>"));
    }

    // Members are destroyed in reverse order, so this one outlives the settings objects, and logic
    // goes before the objects it points to. Keep the order when adding members.
    testing_support::TemporaryFolders folders;
    settings::AppVars appVars;
    settings::NodeVars nodeVars;
    cashrules::LBEfectivo cash;
    pos::cAppLogic logic;
    int ticketChecks = 0;
};

TEST_F(SaleSettingsDbTest, BeforeTheFirstLoadEveryValueIsEmpty)
{
    // SetUp has called SetObjects but not LoadVars, so connecting the objects alone must not fill
    // in any setting.
    const pos::SaleSettings& s = logic.Settings;
    EXPECT_EQ(s.gTicketSeries, QString());
    EXPECT_EQ(s.gRefreshSeconds, 0);
    EXPECT_FALSE(s.gOrderAfterOpen);
    EXPECT_EQ(s.gMoneyTolerance, Currency());
}

TEST_F(SaleSettingsDbTest, SeriesAndApplicationSettingsAreLoadedAndHandedOver)
{
    ASSERT_TRUE(appVars.Set(QStringLiteral("QJCA001"), 3));
    ASSERT_TRUE(appVars.Set(QStringLiteral("QJCA003"), QStringLiteral("#,0.00")));
    ASSERT_TRUE(appVars.Set(QStringLiteral("QJCA013"), 2));
    ASSERT_TRUE(appVars.Set(QStringLiteral("QJCA021"), 2));
    ASSERT_TRUE(appVars.Set(QStringLiteral("QJCA009"), QStringLiteral("False")));
    ASSERT_TRUE(appVars.Set(QStringLiteral("QJCA026"), 7));
    ASSERT_TRUE(appVars.Set(QStringLiteral("QJCA091"), 1));
    ASSERT_TRUE(appVars.Set(QStringLiteral("QJCA015"), 2));
    ASSERT_TRUE(appVars.Set(QStringLiteral("QJCA017"), QStringLiteral("Propina no incluida")));
    node(QStringLiteral("QJCT111"), QStringLiteral("-1"));
    node(QStringLiteral("QJCT116"), QStringLiteral("1"));
    node(QStringLiteral("QJCT206"), QStringLiteral("4"));
    // Only the leading number counts: "12 salidas" gives a gRefundCategory of 12.
    node(QStringLiteral("QJCT115"), QStringLiteral("12 salidas"));
    ScriptedMessages messages;

    EXPECT_TRUE(logic.LoadVars());

    const pos::SaleSettings& s = logic.Settings;
    EXPECT_EQ(s.gTicketSeries, QStringLiteral("T"));
    EXPECT_EQ(s.gReturnSeries, QStringLiteral("D"));
    EXPECT_EQ(s.gMoneyDecimals, 3);
    EXPECT_EQ(s.gMoneyFormat, QStringLiteral("#,0.00"));
    EXPECT_EQ(s.gDefaultCurrency, 2);
    EXPECT_EQ(s.gPaymentCategory, 7);
    EXPECT_EQ(s.gRefundCategory, 12);
    EXPECT_EQ(s.gPercentMethod, 2);
    EXPECT_EQ(s.gMoneyTolerance, Currency::fromDouble(0.01)); // missing QJCA000
    EXPECT_TRUE(s.gNoStockMoves);
    EXPECT_EQ(s.gPromotionStock, 1);
    EXPECT_EQ(s.gSaleStock, 2);
    EXPECT_EQ(s.gTicketLegend, QStringLiteral("Propina no incluida"));
    EXPECT_TRUE(logic.LBPromocion()->PermiteExistenciaNegativa());
    EXPECT_TRUE(logic.LBVenta()->PermiteExistenciaNegativa());
    // From here on the loaded values are checked where they were handed over. The 3 stored in
    // QJCA001, for example, must reach Settings, TlvnBLogic and the cash options alike.
    EXPECT_EQ(logic.TlvnBLogic()->DecPreMontos, 3);
    EXPECT_EQ(logic.TlvnBLogic()->MetodoPorcentajes, 2);
    EXPECT_TRUE(logic.TlvnBLogic()->VenderSinExistencias);
    EXPECT_TRUE(logic.TlvnBLogic()->ImpuestoFrontera);
    EXPECT_EQ(logic.TlvnBLogic()->Categoria_ProcesoProduccion, 4);
    EXPECT_TRUE(cash.Options.switches[0]);
    EXPECT_FALSE(cash.Options.switches[1]);
    EXPECT_EQ(cash.Options.moneyDecimals, 3);
    EXPECT_EQ(cash.Options.defaultCurrency, 2);
    EXPECT_EQ(cash.Options.paymentCategory, 7);
    EXPECT_EQ(logic.LastErrCode, 0);
    EXPECT_EQ(logic.LastErrorDescription(), QString());
    // With a ticket series that loads, the callback must stay unused.
    EXPECT_EQ(ticketChecks, 0);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

// Money on screen shows cents whatever decimals the installation's mask
// asks for; the mask's own text around the number stays.
TEST(MoneyMaskWithCents, GivesEveryMaskTwoDecimalsAndADigitBeforeThePoint)
{
    // Decimals are cut or filled to two and the last place before the point becomes 0, so "#.####"
    // turns into "0.00" and "$ #,#.#" into "$ #,##0.00". Masks already in that shape stay as they
    // are, and so do those without a digit place, such as "pesos" or the empty mask.
    const struct
    {
        const char* mask;
        const char* shown;
    } cases[] = {
        {"$ #,#.#", "$ #,##0.00"}, {"$ #,##0.00", "$ #,##0.00"}, {"#,0.00", "#,0.00"},
        {"$ #,#.00", "$ #,##0.00"}, {"#.####", "0.00"},          {"#,# MXN", "#,##0.00 MXN"},
        {"", ""},                   {"pesos", "pesos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pos::moneyMaskWithCents(QString::fromLatin1(c.mask)), QString::fromLatin1(c.shown)) << c.mask;
    // Used directly, this mask has room for one decimal only; after the rewrite 20.88 keeps both.
    EXPECT_EQ(vb::Format(QVariant::fromValue(Currency::parse(u"20.88").value().round(2)),
                         pos::moneyMaskWithCents(QStringLiteral("$ #,#.#"))),
              QStringLiteral("$ 20.88"));
}

TEST_F(SaleSettingsDbTest, WorkstationTextsFollowTheirConversions)
{
    // The getter returns qint64 so that one table can hold flags, compared as 0 or 1, and plain
    // numbers.
    struct Case
    {
        const char* section;
        const char* key;
        const char* text; // nullptr: the key is missing
        std::function<qint64(const pos::SaleSettings&)> value;
        qint64 expected;
    };
    const auto orderAfterOpen = [](const pos::SaleSettings& s) -> qint64 { return s.gOrderAfterOpen; };
    const auto pole = [](const pos::SaleSettings& s) -> qint64 { return s.gPoleEnabled; };
    const auto refresh = [](const pos::SaleSettings& s) -> qint64 { return s.gRefreshSeconds; };
    const auto notes = [](const pos::SaleSettings& s) -> qint64 { return s.gNotesRequired; };
    const auto production = [](const pos::SaleSettings& s) -> qint64 { return s.gProductionMode; };
    // Missing and empty are separate cases: ScrRefreshTime gives 30 when missing but 0 when empty.
    // Defaults also differ by key, as a missing QJCT201 means true and a missing PoleEnabled means
    // false. For flags any nonzero number counts as true, so "2" and "-1" both turn gNotesRequired
    // on.
    const Case cases[] = {
        {"NodeVars", "QJCT201", "0", orderAfterOpen, 0},
        {"NodeVars", "QJCT201", nullptr, orderAfterOpen, 1},
        {"NodeVars", "QJCT201", "True", orderAfterOpen, 1},
        {"NodeVars", "QJCT204", "-1", notes, 1},
        {"NodeVars", "QJCT204", "2", notes, 1},
        {"NodeVars", "QJCT204", "false", notes, 0},
        {"POSVAR", "PoleEnabled", "1", pole, 1},
        {"POSVAR", "PoleEnabled", "-1", pole, 1},
        {"POSVAR", "PoleEnabled", "", pole, 0},
        {"POSVAR", "PoleEnabled", "0", pole, 0},
        {"POSVAR", "PoleEnabled", nullptr, pole, 0},
        {"Config", "ScrRefreshTime", "", refresh, 0},
        {"Config", "ScrRefreshTime", nullptr, refresh, 30},
        {"Config", "ScrRefreshTime", "15 s", refresh, 15},
        {"Config", "ScrRefreshTime", "abc", refresh, 0},
        {"NodeVars", "QJCT200", "3", production, 3},
        {"NodeVars", "QJCT200", "x", production, 0},
    };
    for (const Case& c : cases) {
        // Appending a null char pointer to a std::string is undefined, hence the substitute text
        // for missing keys.
        SCOPED_TRACE(std::string(c.key) + "=" + (c.text ? c.text : "<missing>"));
        // Clears what the previous case stored. Otherwise the missing QJCT201 row would still find
        // the "0" of the row before it. The series go with the file and have to be written again.
        QFile::remove(settings::NodeVars::storeFile());
        node(QStringLiteral("QJCT113"), QStringLiteral("1"));
        node(QStringLiteral("seriedev"), QStringLiteral("2"));
        if (c.text)
            node(QString::fromLatin1(c.key), QString::fromLatin1(c.text), QString::fromLatin1(c.section));
        // A new object per case, because a loaded value can survive a later load whose text cannot
        // be converted.
        pos::cAppLogic fresh;
        fresh.SetObjects(logic.objects());
        ScriptedMessages messages;
        fresh.LoadVars();
        EXPECT_EQ(c.value(fresh.Settings), c.expected);
    }
}

TEST_F(SaleSettingsDbTest, ATextThatIsNoBooleanKeepsThePreviousValue)
{
    ScriptedMessages messages;
    logic.LoadVars();
    // QJCT202 has not been stored yet, so this pins the starting value as true, which the
    // unreadable text below must leave alone.
    ASSERT_TRUE(logic.Settings.gTicketAtOrder);
    node(QStringLiteral("QJCT202"), QStringLiteral("quizá"));
    logic.LoadVars();
    EXPECT_TRUE(logic.Settings.gTicketAtOrder);
    // A readable value still takes effect afterwards, so the setting was kept and not frozen.
    node(QStringLiteral("QJCT202"), QStringLiteral("0"));
    logic.LoadVars();
    EXPECT_FALSE(logic.Settings.gTicketAtOrder);
}

TEST_F(SaleSettingsDbTest, WithoutAReturnSeriesEveryLoadSaysSo)
{
    node(QStringLiteral("seriedev"), QStringLiteral("0"));
    ScriptedMessages messages;
    // Expected twice because the notice belongs to each load, not just the first; both loads still
    // return true.
    messages.expectMessage(ui::Answer::Ok, NoReturnSeries);
    messages.expectMessage(ui::Answer::Ok, NoReturnSeries);
    EXPECT_TRUE(logic.LoadVars());
    EXPECT_TRUE(logic.LoadVars());
    EXPECT_EQ(logic.Settings.gReturnSeries, QString());
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Information);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(SaleSettingsDbTest, AFiscalReturnSeriesIsRefusedAndForgotten)
{
    node(QStringLiteral("seriedev"), QStringLiteral("3"));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("La serie para devoluciones no puede ser fiscal. Posteriormente usted podrá "
                                          "generar un comprobante fiscal por devoluciones desde la herramienta de "
                                          "facturación global. Por favor seleccione otra serie diferente a 'F'."));
    // Refusing the series leaves none selected, so the same load goes on to show the general
    // notice as well.
    messages.expectMessage(ui::Answer::Ok, NoReturnSeries);
    logic.LoadVars();
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Warning);
    EXPECT_EQ(stored(QStringLiteral("seriedev")), QStringLiteral("0"));
    EXPECT_EQ(logic.Settings.gReturnSeries, QString());

    // The refusal stored "0", so the second load no longer meets the fiscal series and adds just
    // one message: two before, three in total.
    messages.expectMessage(ui::Answer::Ok, NoReturnSeries);
    logic.LoadVars();
    EXPECT_EQ(messages.texts().size(), 3);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(SaleSettingsDbTest, ATicketSeriesThatDoesNotLoadAsksForOneAndGoesOn)
{
    ScriptedMessages messages;
    // A good load first, so that "T" is in place and the loop can show that failed loads keep it.
    logic.LoadVars();
    ASSERT_EQ(logic.Settings.gTicketSeries, QStringLiteral("T"));
    // Covers a number that loads no series, empty text, a word, a number too large for 32 bits and
    // a negative one. All must end in the same error.
    for (const char* key : {"99", "", "no", "99999999999", "-1"}) {
        SCOPED_TRACE(key);
        node(QStringLiteral("QJCT113"), QString::fromLatin1(key));
        // Reset for each value, so the check below means exactly one callback per failed load.
        ticketChecks = 0;
        EXPECT_TRUE(logic.LoadVars());
        EXPECT_EQ(ticketChecks, 1);
        EXPECT_NE(logic.LastErrCode, 0);
        EXPECT_TRUE(logic.LastErrorDescription().startsWith(
            QStringLiteral("No se pudo cargar la serie de predeterminada de tickets.")));
        // The fixed sentence is 56 characters long, so a longer text proves that some detail
        // follows it.
        EXPECT_GT(logic.LastErrorDescription().size(), 56);
        EXPECT_EQ(logic.Settings.gTicketSeries, QStringLiteral("T"));
        EXPECT_EQ(logic.Settings.gReturnSeries, QStringLiteral("D")); // the rest still loads
    }
    // A later good load must clear the description left by the failures.
    node(QStringLiteral("QJCT113"), QStringLiteral("1"));
    logic.LoadVars();
    EXPECT_EQ(logic.LastErrorDescription(), QString());
}

} // namespace
