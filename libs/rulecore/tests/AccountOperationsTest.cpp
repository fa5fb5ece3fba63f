/*
 * Checks the rules that change a whole account: the global discount with its marker in the notes,
 * closing and reopening, the tip, the two statuses and whether a table is free. Each test writes
 * sales straight into the database, puts them into a given state with plain updates, calls the
 * rules and reads the columns back. The expected sums come from the lines the tests add, with tax
 * at 16 % of what remains after the discount. Refusals are checked twice, by the error left in the
 * rules object and by the columns that must not have changed.
 */
#include "libs/rulecore/tests/RulesFixture.h"

namespace {

using namespace rules_tests;

// The column helpers put the name into the SQL text because a column cannot be a bound value; the
// tests pass literals only. The keys are still bound.
class GlobalDiscountDbTest : public RulesFixture
{
protected:
    QString notes(qint64 sale)
    {
        // Needs an existing sale, since the result is dereferenced without a check.
        return cnn().scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {sale})->toString();
    }
    Currency lineMoney(qint64 sale, qint64 product, const char* column)
    {
        return moneyOf(QStringLiteral("SELECT %1 FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?")
                           .arg(QLatin1String(column)),
                       {sale, product});
    }
    Currency saleMoney(qint64 sale, const char* column)
    {
        return moneyOf(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(column)), {sale});
    }
};

// Successive discounts add up, while the notes keep a marker for the last one only. The lines are
// worth 2 x 85 + 30 = 200: 10 % gives 20.00 and a tax of 16 % of 180 = 28.80; a further 15 % makes
// 25 %, so 50.00 and 16 % of 150 = 24.00. Removing the last takes 15 % back off and leaves 10 % in
// the lines, with no marker in the notes.
TEST_F(GlobalDiscountDbTest, TenThenFifteenThenRemovingTheLastLeavesTen)
{
    const qint64 sale = newSale();
    addSaleLine(sale, Tacos, 2, "85");
    addSaleLine(sale, Refresco, 1, "30");
    struct Step { bool apply; double percentage; const char* notes; const char* tacos; const char* total; const char* tax1; };
    // The steps build on each other and must run in this order. The second marker replaces the
    // first but not the space before it, hence two spaces in the notes from then on.
    const Step steps[] = {
        {true, 10, " $pDtoGlobal:10:p$", "17.00", "20.00", "28.80"},
        {true, 15, "  $pDtoGlobal:15:p$", "42.50", "50.00", "24.00"},
        {false, 0, "  ", "17.00", "20.00", "28.80"},
    };
    for (const Step& s : steps) {
        if (s.apply)
            ASSERT_TRUE(rules.DistribuirDescuentosEnVenta(sale, s.percentage, true)) << rules.LastErrDescrip.toStdString();
        else
            ASSERT_TRUE(rules.QuitarUltimoDescuentoGlobal(sale, true)) << rules.LastErrDescrip.toStdString();
        EXPECT_EQ(notes(sale), QString::fromLatin1(s.notes));
        EXPECT_EQ(lineMoney(sale, Tacos, "Descuento2"), money(s.tacos)) << s.notes;
        EXPECT_EQ(saleMoney(sale, "Descuento2"), money(s.total)) << s.notes;
        EXPECT_EQ(saleMoney(sale, "Impuesto1"), money(s.tax1)) << s.notes;
    }
    EXPECT_EQ(saleMoney(sale, "Subtotal"), Currency()) << "the subtotal is not the discount's to write";
}

TEST_F(GlobalDiscountDbTest, TheMarkerIsFoundAndRemovedAmongOtherNotes)
{
    const qint64 sale = newSale(QStringLiteral("N $pDtoGlobal:12.5:p$\r\n@#P@#"));
    // The line is added without any discount although the notes already carry a marker, so the
    // removal below starts from zero and ends negative.
    addSaleLine(sale, Refresco, 2, "30");
    QString marker;
    QString all;
    // The percentage is the return value; the two pointers receive the marker as written and the
    // whole notes.
    EXPECT_DOUBLE_EQ(rules.ObtenerPorcDescuentoGlobal(sale, &marker, &all), 12.5);
    EXPECT_EQ(marker, QStringLiteral("$pDtoGlobal:12.5:p$"));
    EXPECT_EQ(all, QStringLiteral("N $pDtoGlobal:12.5:p$\r\n@#P@#"));
    ASSERT_TRUE(rules.QuitarUltimoDescuentoGlobal(sale));
    EXPECT_EQ(notes(sale), QStringLiteral("N \r\n@#P@#"));
    EXPECT_EQ(lineMoney(sale, Refresco, "Descuento2"), money("-7.50")) << "12.5 % of 60 taken off";

    // Nothing to remove: 0 % off, the totals rewritten, the notes kept.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Impuesto1 = 99 WHERE Sys_PK = ?"), {sale}));
    ASSERT_TRUE(rules.QuitarUltimoDescuentoGlobal(sale));
    EXPECT_EQ(notes(sale), QStringLiteral("N \r\n@#P@#"));
    EXPECT_EQ(saleMoney(sale, "Impuesto1"), money("10.80")); // 16 % of 67.50

    // A sale without lines accepts a discount: there is nothing to share out, yet the marker is
    // written and can be read back.
    const qint64 empty = newSale();
    ASSERT_TRUE(rules.DistribuirDescuentosEnVenta(empty, 10));
    EXPECT_EQ(saleMoney(empty, "Descuento2"), Currency());
    EXPECT_DOUBLE_EQ(rules.ObtenerPorcDescuentoGlobal(empty), 10);
}

TEST_F(GlobalDiscountDbTest, AMissingSaleOrAFailingTaxChangesNothing)
{
    EXPECT_FALSE(rules.DistribuirDescuentosEnVenta(4242, 10));
    EXPECT_EQ(rules.LastErrCode, rulecore::cActions::SaleNotModifiable);
    // A missing sale reads as -1, which keeps it apart from a sale with 0 %.
    EXPECT_DOUBLE_EQ(rules.ObtenerPorcDescuentoGlobal(4242), -1);

    const qint64 sale = newSale(QStringLiteral("N"));
    addSaleLine(sale, Tacos, 2, "85");
    // An empty tax setting makes the tax calculation fail. By then a discount of 17.00 could
    // already be on the line and a marker in the notes, so both are read back to show that neither
    // was kept.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE cfgImpuesto SET I1Venta = '' WHERE Sys_PK = 1")));
    EXPECT_FALSE(rules.DistribuirDescuentosEnVenta(sale, 10));
    EXPECT_TRUE(rules.LastErrDescrip.startsWith(QStringLiteral("Error al calcular impuestos ("))) << rules.LastErrDescrip.toStdString();
    EXPECT_EQ(notes(sale), QStringLiteral("N"));
    EXPECT_EQ(lineMoney(sale, Tacos, "Descuento2"), Currency());
}

class AccountStatusDbTest : public RulesFixture
{
protected:
    // Makes a sale with the given status and table. The lock on an account is the holder's name in
    // Sys_Info; an empty holder is stored as Null, which means unlocked. EXPECT is used because
    // ASSERT cannot be used in a function that returns a value.
    qint64 saleAt(int status, const QString& table = QStringLiteral("7"), const QString& holder = QString())
    {
        const qint64 sale = newSale();
        EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = ?, tlvnMesa = ?, Sys_Info = ? "
                                                 "WHERE Sys_PK = ?"),
                                  {status, table, holder.isEmpty() ? QVariant() : QVariant(holder), sale}));
        return sale;
    }
    QVariant holderOf(qint64 sale)
    {
        return cnn().scalar(QStringLiteral("SELECT Sys_Info FROM Venta WHERE Sys_PK = ?"), {sale}).value_or(QVariant());
    }
};

TEST_F(AccountStatusDbTest, ClosingAndReopeningRunUnderTheLockAndReleaseIt)
{
    struct Case { int from; const char* holder; bool close; bool ok; int to; };
    // Closing takes status 1 or 2 to 2, and reopening takes 2 to 1; 3 cannot be closed and 99
    // cannot be reopened. A lock in the name of caja1 does not stand in the way and is gone
    // afterwards, while one of caja2 blocks both operations and must survive them.
    const Case cases[] = {
        {1, "", true, true, 2},
        {2, "", true, true, 2},
        {2, "", false, true, 1},
        {1, "caja1", true, true, 2},
        {1, "caja2", true, false, 1},
        {2, "caja2", false, false, 2},
        {3, "", true, false, 3},
        {99, "", false, false, 99},
    };
    for (const Case& c : cases) {
        const qint64 sale = saleAt(c.from, QStringLiteral("7"), QString::fromLatin1(c.holder));
        // An error code left from before must not influence the outcome of the call.
        rules.LastErrCode = 5;
        EXPECT_EQ(c.close ? rules.CerrarCuenta(sale) : rules.ReAbrirCuenta(sale), c.ok) << c.from << c.holder;
        EXPECT_EQ(rules.StatusAdministrativo(sale), c.to) << c.from << c.holder;
        if (QLatin1String(c.holder) == QLatin1String("caja2")) {
            EXPECT_EQ(holderOf(sale).toString(), QStringLiteral("caja2"));
        } else {
            EXPECT_TRUE(holderOf(sale).isNull()) << "released";
        }
    }
    // The loop compares only results and states; the error behind a foreign lock is checked here,
    // on a fresh sale.
    rules.CerrarCuenta(saleAt(1, QStringLiteral("7"), QStringLiteral("caja2")));
    EXPECT_EQ(rules.LastErrCode, rulecore::cActions::RuleError);
    EXPECT_TRUE(rules.LastErrDescrip.contains(QStringLiteral("bloqueada por otro usuario")));
}

TEST_F(AccountStatusDbTest, ATipReplacesTheLastOneAndIsNeverNegative)
{
    const qint64 sale = saleAt(1);
    struct Case { qint64 key; const char* amount; bool ok; qint64 code; const char* stored; };
    // The cases share one sale and run in order, so each stored amount is what the last accepted
    // tip left: after 12.50, 3 and 0, the refused ones must still show 0. Key 0 is refused with
    // code 0 right after a case that ended in RuleError, so the old code has to be cleared as
    // well.
    const Case cases[] = {
        {sale, "12.50", true, 0, "12.50"},
        {sale, "3", true, 0, "3"},
        {sale, "0", true, 0, "0"},
        {sale, "-1", false, rulecore::cActions::RuleError, "0"},
        {0, "5", false, 0, "0"},
        {4242, "5", false, rulecore::cActions::SaleNotModifiable, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules.AgregarPropina(c.key, money(c.amount)), c.ok) << c.amount;
        EXPECT_EQ(rules.LastErrCode, c.code) << c.amount;
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT ImporteAdicional FROM Venta WHERE Sys_PK = ?"), {sale}), money(c.stored));
    }
}

TEST_F(AccountStatusDbTest, ASaleChargedOrNoLongerOpenTakesNoTipNoDiscountAndNoJoin)
{
    struct Case { int status; int paid; bool written; };
    // Only status 1 or 2 with a financial status of 0 may be written to. The other rows break one
    // condition or both, for example {1, 2}, which is open but already charged.
    const Case cases[] = {
        {1, 0, true}, {2, 0, true},
        {3, 2, false}, {1, 2, false}, {2, 1, false}, {99, 0, false},
    };
    for (const Case& c : cases) {
        const qint64 sale = saleAt(c.status);
        addSaleLine(sale, Tacos, 2, "85");
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = ? WHERE Sys_PK = ?"), {c.paid, sale}));
        const qint64 other = saleAt(1, QStringLiteral("8"));

        EXPECT_EQ(rules.AgregarPropina(sale, money("10")), c.written) << c.status << " " << c.paid;
        EXPECT_EQ(rules.DistribuirDescuentosEnVenta(sale, 10), c.written) << c.status << " " << c.paid;
        if (!c.written) {
            EXPECT_EQ(rules.LastErrCode, rulecore::cActions::SaleNotModifiable);
            EXPECT_EQ(rules.LastErrDescrip, rulecore::cActions::kVentaNoModificable);
            // The refused sale is tried as destination and then as origin, because either side
            // must block the join.
            EXPECT_FALSE(rules.UnirMesas(other, sale, QStringLiteral("8+7")));
            EXPECT_FALSE(rules.UnirMesas(sale, other, QStringLiteral("7+8")));
        }
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT ImporteAdicional FROM Venta WHERE Sys_PK = ?"), {sale}),
                  c.written ? money("10") : Currency());
        // 10 % of 2 x 85 when the discount was accepted; the tip of 10 does not enter into it.
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT Descuento2 FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}),
                  c.written ? money("17.00") : Currency());
        EXPECT_EQ(count(QStringLiteral("DVenta"), QStringLiteral("FK_Venta_Detalle = ?"), {sale}), 1);
        EXPECT_EQ(rules.StatusAdministrativo(sale), c.status);
        EXPECT_EQ(rules.StatusAdministrativo(other), 1) << "the other account was closed by a refused join";
    }
}

// A missing sale is not an error here: both reads give 0 and leave the error code at 0. A caller
// that must tell it apart relies on 0 being no status of a real account.
TEST_F(AccountStatusDbTest, StatusesReadZeroForASaleThatIsNotThere)
{
    const qint64 merged = saleAt(99);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = 2 WHERE Sys_PK = ?"), {merged}));
    EXPECT_EQ(rules.StatusAdministrativo(merged), 99);
    EXPECT_EQ(rules.StatusFinanciero(merged), 2);
    EXPECT_EQ(rules.StatusAdministrativo(4242), 0);
    EXPECT_EQ(rules.StatusFinanciero(4242), 0);
    EXPECT_EQ(rules.LastErrCode, 0);
}

TEST_F(AccountStatusDbTest, ATableIsTakenOnlyByAnOpenOrClosedAccountOfThatExactName)
{
    saleAt(1, QStringLiteral("3+4"));
    // Four sales that no longer hold their table share the name 8, so it must read as free.
    for (int status : {3, 4, 5, 99})
        saleAt(status, QStringLiteral("8"));
    saleAt(2, QStringLiteral("9@A"));
    struct Case { const char* table; bool free; };
    // The name is compared whole: an account on 3+4 takes neither 3 nor 4, and one on 9@A does not
    // take 9.
    const Case cases[] = {{"3+4", false}, {"3", true}, {"4", true}, {"8", true}, {"9@A", false}, {"9", true}};
    for (const Case& c : cases)
        EXPECT_EQ(rules.MesaDisponible(QString::fromLatin1(c.table)), c.free) << c.table;

    std::unique_ptr<db::Connection> lost = database().openAnother();
    // From here on the rules work on a second connection that is closed at once, so this part has
    // to come last.
    rules.SetObjects(lost.get(), nullptr, QStringLiteral("caja1"));
    lost->Close();
    EXPECT_FALSE(rules.MesaDisponible(QStringLiteral("3"))) << "a failed query never frees a table";
    EXPECT_NE(rules.LastErrCode, 0);
}

} // namespace
