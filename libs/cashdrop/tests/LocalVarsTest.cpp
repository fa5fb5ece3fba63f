/*
 * Checks how LocalVars moves three amounts to and from the workstation store, and how typed text
 * becomes an amount and back. The store tests write raw texts through NodeVars, load or save a
 * LocalVars, then read the raw texts again, so they see both the members and what is really
 * stored. Temporary folders keep the store of each test apart from the workstation's own.
 */
#include "framework/settings/NodeVars.h"
#include "framework/testing/TemporaryFolders.h"
#include "libs/cashdrop/LocalVars.h"

#include <QLocale>

using cashdrop::LocalVars;

namespace {

class LocalVarsTest : public testing_support::TemporaryFoldersTest
{
protected:
    static inline const QString App = QStringLiteral("Tolvena");

    void store(const char* key, const char* value)
    {
        settings::NodeVars().Set(App, QStringLiteral("Config"), QString::fromLatin1(key), QString::fromLatin1(value));
    }
    QString stored(const char* key)
    {
        // The default "?" tells a key that was never written from one that holds 0.
        return settings::NodeVars().Get(App, QStringLiteral("Config"), QString::fromLatin1(key), QStringLiteral("?"));
    }
    static Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)).value(); }
};

TEST_F(LocalVarsTest, AWorkstationWithoutAmountsReadsZeros)
{
    LocalVars vars;
    // A value other than zero beforehand shows that loading overwrites the member instead of
    // skipping a missing key.
    vars.lvar_MontoDeAlarma = money("5");
    EXPECT_TRUE(vars.LoadValues(App));
    EXPECT_EQ(vars.lvar_MontoDelEgreso, Currency());
    EXPECT_EQ(vars.lvar_MontoDeAlarma, Currency());
    EXPECT_EQ(vars.lvar_MontoMinimo, Currency());
}

TEST_F(LocalVarsTest, AmountsGoInAsPlainDecimalTextAndComeBackTheSame)
{
    // A default-constructed QLocale is the current default, kept here because setDefault acts on
    // the whole process.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); // decimal comma
    LocalVars vars;
    vars.lvar_MontoDelEgreso = money("1500");
    vars.lvar_MontoDeAlarma = money("2500.5");
    // The smallest step of four decimals; it must come out neither rounded to 0 nor in exponent
    // form.
    vars.lvar_MontoMinimo = money("0.0001");
    ASSERT_TRUE(vars.SaveValues(App));
    EXPECT_EQ(stored("lvar_MontoDelEgreso"), QStringLiteral("1500"));
    EXPECT_EQ(stored("lvar_MontoDeAlarma"), QStringLiteral("2500.5"));
    EXPECT_EQ(stored("lvar_MontoMinimo"), QStringLiteral("0.0001"));
    LocalVars again;
    ASSERT_TRUE(again.LoadValues(App));
    EXPECT_TRUE(again.sameAmounts(vars));
    QLocale::setDefault(before);
}

// The bad text sits in the alarm key only, yet the readable 100 and 200 beside it must become 0
// too.
TEST_F(LocalVarsTest, OneUnreadableKeyResetsAllThree)
{
    for (const char* bad : {"abc", "1,5", "1.2.3", "", "-4", "1e3"}) {
        SCOPED_TRACE(bad);
        store("lvar_MontoDelEgreso", "100");
        store("lvar_MontoDeAlarma", bad);
        store("lvar_MontoMinimo", "200");
        LocalVars vars;
        vars.lvar_MontoDelEgreso = money("7");
        EXPECT_FALSE(vars.LoadValues(App));
        for (const char* key : {"lvar_MontoDelEgreso", "lvar_MontoDeAlarma", "lvar_MontoMinimo"})
            EXPECT_EQ(stored(key), QStringLiteral("0")) << key;
        EXPECT_EQ(vars.lvar_MontoDelEgreso, Currency());
        EXPECT_EQ(vars.lvar_MontoMinimo, Currency());
        // The reset left readable zeros behind, so the same load now succeeds.
        EXPECT_TRUE(vars.LoadValues(App));
    }
}

TEST_F(LocalVarsTest, ABackupCopyNeitherLoadsNorSavesNorResets)
{
    store("lvar_MontoDeAlarma", "300");
    LocalVars backup;
    ASSERT_TRUE(backup.LoadValues(App));
    // Marked only after loading, since the mark makes LoadValues do nothing.
    backup.IsBackUp = true;
    store("lvar_MontoDeAlarma", "abc");
    // Both calls answer true although they do nothing. The 300 stays in the member, and abc stays
    // in the store because a backup does not reset it either.
    EXPECT_TRUE(backup.LoadValues(App));
    EXPECT_EQ(backup.lvar_MontoDeAlarma, money("300"));
    EXPECT_EQ(stored("lvar_MontoDeAlarma"), QStringLiteral("abc"));
    backup.lvar_MontoDeAlarma = money("999");
    EXPECT_TRUE(backup.SaveValues(App));
    EXPECT_EQ(stored("lvar_MontoDeAlarma"), QStringLiteral("abc"));
}

TEST(AmountTextTest, TypedAmountsAreDigitsWithOnePoint)
{
    struct Case { const char* text; const char* amount; };
    // A null amount means the text must be refused. A point may lead or trail, and 0.00005, half
    // of the smallest step, goes down to zero.
    const Case cases[] = {
        {"0", "0"}, {"12", "12"}, {" 12.50 ", "12.5"}, {".5", "0.5"}, {"5.", "5"}, {"0.00005", "0.0000"},
        {"", nullptr}, {".", nullptr}, {"1.2.3", nullptr}, {"-1", nullptr}, {"1,000", nullptr},
        {"$5", nullptr}, {"abc", nullptr}, {"1e3", nullptr}, {"١٢", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Currency> parsed = cashdrop::parseAmountText(QString::fromUtf8(c.text));
        ASSERT_EQ(parsed.has_value(), c.amount != nullptr);
        if (parsed) {
            EXPECT_EQ(cashdrop::amountText(*parsed), cashdrop::amountText(Currency::parse(QString::fromLatin1(c.amount)).value()));
        }
    }
    EXPECT_EQ(cashdrop::amountText(Currency()), QStringLiteral("0"));
    // Zeros before the point must survive: 1200 may not be shortened to 12.
    EXPECT_EQ(cashdrop::amountText(Currency::fromUnits(1200)), QStringLiteral("1200"));
}

} // namespace
