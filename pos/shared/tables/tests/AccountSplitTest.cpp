/*
 * Checks AccountSplit, which divides an open restaurant account into partial ones, against a real
 * test database. Most tests open an account, give it lines, and then call NumeroCuentas,
 * CargarOrdenes and CrearCuentas in that order. Units next move between the lists lvwfrom and
 * lvwTo with MoverElemento, SeleccionarCuenta changes the receiving account, and AplicarDivision
 * writes the result or DeshacerCuentas gives it up. Results are read both from the public lists of
 * the split and from the tables, so an error in either shows. The fixture supplies the connection,
 * the business logic and the helpers that create accounts and lines.
 */
#include "pos/shared/tables/AccountSplit.h"

#include "pos/shared/tests/AccountTestSupport.h"
#include "pos/shared/tests/SaleTestSupport.h"

#include "controls/fingerkit/LibraryContext.h"
#include "framework/db/Recordset.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/tests/RulesFixture.h"

#include <gtest/gtest.h>

namespace {

using pos::AccountSplit;
using rules_tests::batch;
using rules_tests::money;

constexpr qint64 Mesero = sale_tests::Mesero;
constexpr qint64 Otro = 3; // another waiter of the sample restaurant

// Text to stream after an assertion. failure is empty when the split recorded none, so it is
// tested before it is read.
std::string why(const AccountSplit& split)
{
    return split.failure ? split.failure->text.toStdString() : std::string("(sin mensaje)");
}

// Pure text functions, tested without the database fixture. A count needs at least 2 accounts, and
// from 10 on the user is asked to confirm. Text that is no number, and 99999, which lies beyond
// the 32767 where plusOne stops, are graded TooFew and not Ask.
TEST(AccountSplitCount, TypedNumbersOfAccounts)
{
    struct Case { const char* text; AccountSplit::CountCheck check; };
    const Case cases[] = {
        {"1", AccountSplit::CountCheck::TooFew}, {"0", AccountSplit::CountCheck::TooFew},
        {"", AccountSplit::CountCheck::TooFew},  {"abc", AccountSplit::CountCheck::TooFew},
        {"99999", AccountSplit::CountCheck::TooFew}, {"2", AccountSplit::CountCheck::Ok},
        {"9", AccountSplit::CountCheck::Ok},      {"10", AccountSplit::CountCheck::Ask},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountSplit::ValidarNumeroCuentas(QString::fromUtf8(c.text)), c.check) << c.text;
    EXPECT_EQ(AccountSplit::countQuestion(10), QStringLiteral("¿Está seguro que desea dividir la mesa en 10 cuentas?"));
    struct Step { const char* text; const char* plus; const char* minus; };
    // The buttons keep the number between 2 and 32767: minus leaves "2" at 2 and plus leaves
    // "32767" as it is. Empty text and the out-of-range 99999 come back unchanged from both.
    const Step steps[] = {{"2", "3", "2"}, {"9", "10", "8"}, {"3", "4", "2"}, {"32767", "32767", "32766"},
                          {"", "", ""}, {"99999", "99999", "99999"}};
    for (const Step& s : steps) {
        EXPECT_EQ(AccountSplit::plusOne(QString::fromUtf8(s.text)), QString::fromUtf8(s.plus)) << s.text;
        EXPECT_EQ(AccountSplit::minusOne(QString::fromUtf8(s.text)), QString::fromUtf8(s.minus)) << s.text;
    }
}

// Gives each test a SaleWorld on the connection of the base fixture. The helpers report failures
// through gtest: those returning a value use EXPECT, because the ASSERT macros need a void
// function.
class AccountSplitDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the world would be built on a connection that may not exist.
        if (HasFatalFailure())
            return;
        // The library context is a single shared instance, so TearDown has to reset it or the four
        // decimals would carry over into other tests. The logic itself is set to two decimals
        // below, and the amounts tested come out that way, such as 8.67 for a third of 26.
        fingerkit::LibraryContext::instance().setMoneyDecimals(4);
        world = std::make_unique<sale_tests::SaleWorld>(cnn());
        world->logic.Settings.gMoneyDecimals = 2;
        rules().setNodeVars(&nodeVars);
    }
    void TearDown() override
    {
        fingerkit::LibraryContext::instance().reset();
        RestaurantDatabaseTest::TearDown();
    }
    rulecore::cActions& rules() { return *world->logic.TlvnBLogic(); }
    qint64 account(const QString& name, qint64 waiter = Mesero)
    {
        return account_tests::openAccount(world->logic, name, waiter);
    }
    // Puts items on a sale in two steps: the production order first, then the sale's own detail
    // lines. An ASSERT failing here leaves only this helper, and the calling test carries on.
    void order(qint64 sale, const QList<rules_tests::Item>& items, qint64 waiter = Mesero)
    {
        ASSERT_TRUE(rules().CrearOrdenProduccion(batch(items), sale, waiter, sale_tests::Salon, sale_tests::Pesos))
            << rules().LastErrDescrip.toStdString();
        ASSERT_TRUE(rules().ActualizarDetalleVenta(batch(items), sale, rules_tests::Almacen))
            << rules().LastErrDescrip.toStdString();
    }
    // An article line sold without the kitchen.
    qint64 articleLine(qint64 sale, double quantity, const char* price, const char* d1)
    {
        // Writes straight into DVenta, so no Orden or DOrden row exists for the line and the key
        // returned is that of the sale line. Descuento1 applies to the whole line: 3 at 10 with a
        // discount of 4 is worth 26. The counter makes the Sys_GUID differ from line to line
        // within a test: ART1, ART2 and so on.
        EXPECT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, "
                           "Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, XFacturar, XSalir, Status) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, ?, 0, 2)"),
            {QStringLiteral("ART%1").arg(++m_lines), sale, rules_tests::Refresco, quantity,
             QVariant::fromValue(money(price)), QVariant::fromValue(money(d1)), quantity}))
            << cnn().lastErrorText().toStdString();
        return cnn().lastInsertId();
    }
    // Ties a new split to the sale but loads nothing; the test must still call CargarOrdenes to
    // fill lvwfrom. It expects the sale to exist, so the tests for a missing sale build their
    // AccountSplit by hand.
    std::unique_ptr<AccountSplit> splitOf(qint64 sale)
    {
        auto split = std::make_unique<AccountSplit>(world->logic, cnn());
        EXPECT_TRUE(split->NumeroCuentas(sale));
        return split;
    }
    QVariant column(qint64 sale, const char* name) { return account_tests::saleColumn(cnn(), sale, name); }
    qint64 saleNamed(const QString& name) { return account_tests::openSaleNamed(cnn(), name); }
    // Moves `units` single units of the from-list row of that key into the
    // account shown.
    void moveUnits(AccountSplit& split, qint64 key, int units)
    {
        // The row is looked up again for every unit, because a line moved to its last unit leaves
        // lvwfrom and shifts the rows after it. The key should occur once in the list, as the last
        // match wins.
        for (int u = 0; u < units; ++u) {
            int row = -1;
            for (int i = 0; i < split.lvwfrom.size(); ++i)
                if (split.lvwfrom.at(i).PKDOrden == key)
                    row = i;
            ASSERT_GE(row, 0);
            // First argument of MoverElemento: 0 moves one unit, 1 the whole line, 2 all lines.
            // The second is true towards the account shown and false back to the divided one. The
            // row is passed as a variable because the call updates it to the row selected
            // afterwards.
            ASSERT_TRUE(split.MoverElemento(0, true, row));
        }
    }
    qint64 orderLineOf(qint64 sale, qint64 product)
    {
        // Sale lines carry no link used here, so the order line is found through its order and
        // product. The query sets no sort order, so the sale should hold just one order line of
        // that product.
        return scalar(QStringLiteral("SELECT DOrden.Sys_PK FROM DOrden INNER JOIN Orden ON Orden.Sys_PK = "
                                     "DOrden.FK_Orden_Detalle WHERE Orden.IVenta = ? AND DOrden.IProducto = ?"),
                      {sale, product})
            .toLongLong();
    }
    // Everything a split writes, to compare before and after.
    QString snapshot()
    {
        // Sorting each table by key makes two snapshots comparable as plain text. Since the keys
        // are part of the text, a row deleted and written again under a new key counts as a change
        // too. StatusFinanciero is not among the columns, so a change of that field alone does not
        // show.
        QStringList rows;
        const QStringList queries = {
            QStringLiteral("SELECT Sys_PK, tlvnMesa, Notas, Subtotal, StatusAdministrativo FROM Venta ORDER BY Sys_PK"),
            QStringLiteral("SELECT Sys_PK, IVenta, Importe, D1 FROM Orden ORDER BY Sys_PK"),
            QStringLiteral("SELECT Sys_PK, FK_Orden_Detalle, Cantidad, D1 FROM DOrden ORDER BY Sys_PK"),
            QStringLiteral("SELECT Sys_PK, FK_DOrden_Adicionales, Cantidad FROM DAdicionales ORDER BY Sys_PK"),
            QStringLiteral("SELECT Sys_PK, FK_DAdicionales_IAdicionales, Cantidad FROM DAdic2 ORDER BY Sys_PK"),
            QStringLiteral("SELECT Sys_PK, FK_DOrden_CantidadesVariadas, Cantidad FROM DCantidades ORDER BY Sys_PK"),
            QStringLiteral("SELECT Sys_PK, FK_Venta_Detalle, Cantidad, Descuento1 FROM DVenta ORDER BY Sys_PK")};
        for (const QString& sql : queries) {
            std::optional<db::Recordset> rs = cnn().OpenRecordset(sql);
            if (!rs)
                return QStringLiteral("query failed");
            for (; !rs->eof(); rs->MoveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->FieldCount(); ++i)
                    cells << rs->field(i).asString();
                rows << cells.join(QLatin1Char('|'));
            }
        }
        return rows.join(QLatin1Char('\n'));
    }

    testing_support::TemporaryFolders folders;
    // Declared before world so that it is destroyed after it: the rules are given its address in
    // SetUp.
    settings::NodeVars nodeVars;
    std::unique_ptr<sale_tests::SaleWorld> world;

private:
    // Numbers the article lines of one test for their Sys_GUID.
    int m_lines = 0;
};

TEST_F(AccountSplitDbTest, DividingNamesTheAccountsAndOpensThePartialOnes)
{
    // Opened by the other waiter, not by the helper's default, so the IAgente check below shows
    // that partial accounts take over the waiter of the divided account.
    const qint64 five = account(QStringLiteral("5"), Otro);
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    ASSERT_TRUE(split->CrearCuentas(3, false)) << why(*split);

    // The count includes the divided account: asking for 3 renames it to 5@A and opens two more.
    // cmbCuentas lists just the new ones, so its size is one less than the count, and the first of
    // them becomes the current account.
    EXPECT_EQ(column(five, "tlvnMesa").toString(), QStringLiteral("5@A"));
    EXPECT_EQ(split->lblMesaOrigen, QStringLiteral("5@A"));
    ASSERT_EQ(split->cmbCuentas.size(), 2);
    EXPECT_EQ(split->cmbCuentas.at(0).name, QStringLiteral("5@B"));
    EXPECT_EQ(split->cmbCuentas.at(1).name, QStringLiteral("5@C"));
    EXPECT_EQ(split->mCuentaActual, split->cmbCuentas.at(0).key);
    for (const AccountSplit::Account& a : split->cmbCuentas) {
        EXPECT_EQ(column(a.key, "tlvnMesa").toString(), a.name);
        // 1 is the status of an open account; a test further down closes one by setting 2.
        EXPECT_EQ(column(a.key, "StatusAdministrativo").toInt(), 1);
        EXPECT_EQ(column(a.key, "TlvnPersonas").toInt(), 2);
        EXPECT_EQ(column(a.key, "TlvnNota").toString(), QStringLiteral("Cuenta parcial"));
        EXPECT_EQ(column(a.key, "IAgente").toLongLong(), Otro);
    }

    const qint64 seven = account(QStringLiteral("7"));
    auto many = splitOf(seven);
    ASSERT_TRUE(many->CargarOrdenes());
    // The letters last for 26 accounts, after which the suffix is the position counted from zero.
    // The divided account is A, so index 24 of the list is the 26th account, 7@Z, and index 25 the
    // 27th, 7@26.
    ASSERT_TRUE(many->CrearCuentas(28, false));
    ASSERT_EQ(many->cmbCuentas.size(), 27);
    EXPECT_EQ(many->cmbCuentas.at(24).name, QStringLiteral("7@Z"));
    EXPECT_EQ(many->cmbCuentas.at(25).name, QStringLiteral("7@26"));
    EXPECT_EQ(many->cmbCuentas.at(26).name, QStringLiteral("7@27"));
}

TEST_F(AccountSplitDbTest, AJoinedAccountIsDividedOrItsJoinUndone)
{
    const qint64 joined = account(QStringLiteral("5+6"));
    auto keep = splitOf(joined);
    ASSERT_TRUE(keep->CargarOrdenes());
    // With false as second argument the joined name is treated as one name, and the suffix goes
    // after the whole of it.
    ASSERT_TRUE(keep->CrearCuentas(2, false));
    EXPECT_EQ(column(joined, "tlvnMesa").toString(), QStringLiteral("5+6@A"));
    EXPECT_EQ(keep->cmbCuentas.at(0).name, QStringLiteral("5+6@B"));

    // Undoing a join cuts the name at each plus sign and trims the blanks around the parts. The
    // apostrophe shows that a name with a quote can be stored and found again.
    const qint64 blanks = account(QStringLiteral("8 + O'Neil+9"));
    auto undo = splitOf(blanks);
    ASSERT_TRUE(undo->CargarOrdenes());
    // With true the number of accounts comes from the name, not from the count, which is 0 here.
    // The first part goes to the existing sale, and the other two each open a new one.
    ASSERT_TRUE(undo->CrearCuentas(0, true)) << why(*undo);
    EXPECT_EQ(column(blanks, "tlvnMesa").toString(), QStringLiteral("8"));
    ASSERT_EQ(undo->cmbCuentas.size(), 2);
    EXPECT_EQ(undo->cmbCuentas.at(0).name, QStringLiteral("O'Neil"));
    EXPECT_EQ(undo->cmbCuentas.at(1).name, QStringLiteral("9"));
    EXPECT_GT(saleNamed(QStringLiteral("O'Neil")), 0);

    // A table of the join opened meanwhile elsewhere: nothing changes.
    const qint64 again = account(QStringLiteral("10+11"));
    const qint64 eleven = account(QStringLiteral("11"));
    auto refused = splitOf(again);
    ASSERT_TRUE(refused->CargarOrdenes());
    // Counted after table 11 was opened, so that sale is already included and any further one
    // would be a leftover of the refused call.
    const qint64 sales = count(QStringLiteral("Venta"));
    // Here a taken name is a refusal, whereas a numbered division moves on to another suffix: the
    // parts of a join are given table names and cannot be replaced by others.
    EXPECT_FALSE(refused->CrearCuentas(0, true));
    ASSERT_TRUE(refused->failure);
    EXPECT_EQ(refused->failure->text, QStringLiteral("Imposible continuar la mesa ha sido abierta por otra terminal."));
    EXPECT_TRUE(refused->cmbCuentas.isEmpty());
    EXPECT_EQ(column(again, "tlvnMesa").toString(), QStringLiteral("10+11"));
    EXPECT_EQ(count(QStringLiteral("Venta")), sales);
    EXPECT_GT(eleven, 0);
}

TEST_F(AccountSplitDbTest, ANameHeldByAnotherOpenAccountIsSkippedForTheNextFreeOne)
{
    const qint64 five = account(QStringLiteral("5"));
    const qint64 held = account(QStringLiteral("5@C")); // another terminal got there first
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    // Three accounts would normally be A, B and C. With 5@C taken the new ones become B and D, and
    // the held account keeps both its key and its name.
    ASSERT_TRUE(split->CrearCuentas(3, false)) << why(*split);
    EXPECT_EQ(column(five, "tlvnMesa").toString(), QStringLiteral("5@A"));
    EXPECT_GT(saleNamed(QStringLiteral("5@B")), 0);
    EXPECT_GT(saleNamed(QStringLiteral("5@D")), 0);
    EXPECT_EQ(saleNamed(QStringLiteral("5@C")), held);
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("tlvnMesa = ?"), {QStringLiteral("5@C")}), 1);
}

// A part kept from a split whose distribution was abandoned (a waiter
// ordered into it meanwhile) blocks no later split of the same account.
TEST_F(AccountSplitDbTest, APartKeptFromAnAbandonedSplitLeavesTheNextSplitItsNextFreeName)
{
    // The account divided here is itself a part, and its name holds both a plus and a suffix. A
    // new suffix is added at the end, so the parts become S3+S2@B@A and S3+S2@B@B.
    const qint64 part = account(QStringLiteral("S3+S2@B"));
    order(part, {rules_tests::item(rules_tests::Tacos, rules_tests::Cocina, 1, "85")});
    auto first = splitOf(part);
    ASSERT_TRUE(first->CargarOrdenes());
    ASSERT_TRUE(first->CrearCuentas(2, false)) << why(*first);
    const qint64 kept = saleNamed(QStringLiteral("S3+S2@B@B"));
    ASSERT_GT(kept, 0);
    order(kept, {rules_tests::item(rules_tests::Tacos, rules_tests::Cocina, 1, "85")});
    // Undoing succeeds and gives the divided account its name back even though one part cannot be
    // removed, because it now holds an order.
    ASSERT_TRUE(first->DeshacerCuentas()) << why(*first);
    EXPECT_EQ(column(part, "tlvnMesa").toString(), QStringLiteral("S3+S2@B"));
    ASSERT_EQ(saleNamed(QStringLiteral("S3+S2@B@B")), kept) << "the part holding an order stays";

    // The second round must find S3+S2@B@C free again, which holds only if DeshacerCuentas removed
    // the empty part of the first round. The kept part is passed over both times.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        auto again = splitOf(part);
        ASSERT_TRUE(again->CargarOrdenes());
        ASSERT_TRUE(again->CrearCuentas(2, false)) << why(*again);
        EXPECT_EQ(column(part, "tlvnMesa").toString(), QStringLiteral("S3+S2@B@A"));
        EXPECT_GT(saleNamed(QStringLiteral("S3+S2@B@C")), 0);
        EXPECT_EQ(saleNamed(QStringLiteral("S3+S2@B@B")), kept);
        ASSERT_TRUE(again->DeshacerCuentas()) << why(*again);
    }
}

TEST_F(AccountSplitDbTest, AnAccountClosedOrGoneMeanwhileOpensNoPartialAccounts)
{
    const qint64 five = account(QStringLiteral("5"));
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    // Closed directly in the table after the split has loaded it. CrearCuentas therefore has to
    // look at the stored status when it is called and cannot rely on what was read before.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?"), {five}));
    const qint64 sales = count(QStringLiteral("Venta"));
    EXPECT_FALSE(split->CrearCuentas(3, false));
    ASSERT_TRUE(split->failure);
    EXPECT_EQ(split->failure->text, QStringLiteral("Imposible continuar la mesa ha sido abierta por otra terminal."));
    EXPECT_EQ(count(QStringLiteral("Venta")), sales);
    EXPECT_EQ(column(five, "tlvnMesa").toString(), QStringLiteral("5"));

    auto gone = std::make_unique<AccountSplit>(world->logic, cnn());
    EXPECT_FALSE(gone->NumeroCuentas(999999));
    // Without a sale accepted by NumeroCuentas, CrearCuentas refuses as well and adds no row.
    EXPECT_FALSE(gone->CrearCuentas(2, false));
    EXPECT_EQ(count(QStringLiteral("Venta")), sales);
}

TEST_F(AccountSplitDbTest, MovingUnitsSharesTheDiscountsOfTheLine)
{
    const qint64 five = account(QStringLiteral("5"));
    // The line is worth 3 x 10 - 4 = 26. The second line holds half a unit, less than the single
    // unit a normal move takes.
    const qint64 beer = articleLine(five, 3, "10", "4");
    const qint64 half = articleLine(five, 0.5, "20", "0");
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    ASSERT_EQ(split->lvwfrom.size(), 2);
    EXPECT_EQ(split->lvwfrom.at(0).Importe, money("26"));

    // Row 0 is a valid line, but no partial account exists yet to receive it, so the missing
    // account is what gets reported.
    int none = 0;
    EXPECT_FALSE(split->MoverElemento(0, true, none));
    EXPECT_EQ(split->failure->text, QStringLiteral("Seleccione una cuenta."));
    ASSERT_TRUE(split->CrearCuentas(2, false));
    // -1 stands for no selected row. Moving one unit and moving everything both refuse it, because
    // the latter begins with the selected row.
    int unselected = -1;
    EXPECT_FALSE(split->MoverElemento(0, true, unselected));
    EXPECT_EQ(split->failure->text, QStringLiteral("Seleccione un elemento."));
    EXPECT_EQ(split->failure->icon, ui::Icon::Information);
    EXPECT_FALSE(split->MoverElemento(2, true, unselected));

    int row = 0;
    // The discount is shared by quantity: one beer is worth 10 - 4/3, rounded to 8.67, and the two
    // left 20 - 8/3, rounded to 17.33. Together they are still 26.
    ASSERT_TRUE(split->MoverElemento(0, true, row));
    ASSERT_EQ(split->lvwTo.size(), 1);
    EXPECT_DOUBLE_EQ(split->lvwTo.at(0).Cantidad, 1);
    EXPECT_EQ(split->lvwTo.at(0).Importe, money("8.67"));
    EXPECT_DOUBLE_EQ(split->lvwfrom.at(0).Cantidad, 2);
    EXPECT_EQ(split->lvwfrom.at(0).Importe, money("17.33"));
    ASSERT_TRUE(split->MoverElemento(0, true, row));
    EXPECT_EQ(split->lvwTo.size(), 1); // the same line adds up
    EXPECT_DOUBLE_EQ(split->lvwTo.at(0).Cantidad, 2);
    // lstArticuloDel collects the keys of sale lines that have left lvwfrom entirely. One beer
    // remains there, so its key must not be listed yet.
    EXPECT_TRUE(split->lstArticuloDel.isEmpty());

    row = 1;
    ASSERT_TRUE(split->MoverElemento(0, true, row)); // 0.5 moves whole
    EXPECT_EQ(split->lvwfrom.size(), 1);
    // The moved line was the last row, so the selection falls back to the row now last, index 0.
    EXPECT_EQ(row, 0);
    EXPECT_EQ(split->lstArticuloDel, QList<qint64>{half});
    // Row 1 of lvwTo is the half unit, behind the beers. Once it is back in lvwfrom its sale line
    // must survive the split, so its key has to leave the list of lines to delete.
    int back = 1;
    ASSERT_TRUE(split->MoverElemento(3 - 3, false, back));
    EXPECT_TRUE(split->lstArticuloDel.isEmpty());

    // Everything across, the selected row first, then the top row each time.
    row = 1;
    ASSERT_TRUE(split->MoverElemento(2, true, row));
    EXPECT_TRUE(split->lvwfrom.isEmpty());
    // With nothing left to select, row ends at the same -1 that stands for no selection.
    EXPECT_EQ(row, -1);
    EXPECT_EQ(split->lstArticuloDel.size(), 2);
    EXPECT_TRUE(split->lstArticuloDel.contains(beer) && split->lstArticuloDel.contains(half));
}

TEST_F(AccountSplitDbTest, AnOrderLineAndASaleLineWithTheSameKeyStayApart)
{
    const qint64 five = account(QStringLiteral("5"));
    order(five, {rules_tests::item(rules_tests::Tacos, rules_tests::Cocina, 2, "85")});
    const qint64 line = orderLineOf(five, rules_tests::Tacos);
    // A sale line whose key number equals the order line's.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM DVenta WHERE FK_Venta_Detalle = ?"), {five}));
    ASSERT_TRUE(cnn().Execute(
        QStringLiteral("INSERT INTO DVenta (Sys_PK, Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, Precio, XFacturar, "
                       "XSalir, Status) VALUES (?, 'MISMA', ?, ?, 1, 25, 1, 0, 2)"),
        {line, five, rules_tests::Refresco}));
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    ASSERT_TRUE(split->CrearCuentas(2, false));
    ASSERT_EQ(split->lvwfrom.size(), 2);
    int row = 0;
    // Takes one of two tacos, so the order line keeps row 0 and the sale line is still at row 1
    // for the next move.
    ASSERT_TRUE(split->MoverElemento(0, true, row));
    row = 1;
    ASSERT_TRUE(split->MoverElemento(1, true, row)); // the sale line
    // Moves to the same account are normally added to an existing row with that key. These two
    // share the number but come from different tables, so they must remain two rows.
    EXPECT_EQ(split->lvwTo.size(), 2);
    // Keys of emptied sale lines and of emptied order lines go into separate lists. Only the sale
    // line was moved whole; were its number put in lstDel, the taco still on the divided account
    // would be deleted.
    EXPECT_EQ(split->lstArticuloDel, QList<qint64>{line});
    EXPECT_TRUE(split->lstDel.isEmpty());
}

TEST_F(AccountSplitDbTest, OneUnitToANewAccountCopiesTheOrderAndScalesItsExtras)
{
    const qint64 five = account(QStringLiteral("5"));
    // Three tacos, an extra of one per taco (3 in all) holding a second
    // extra, and the onion left out.
    order(five, {rules_tests::lineWithExtras(3, "0", 1, 1, fingerkit::enumCantidades(99))});
    // These three values are looked for on the new order below. The quotes, percent sign and
    // underscore in the note must arrive character for character.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Orden SET Notas = ?, Status = 1, TipoCambio = 1.5 WHERE IVenta = ?"),
                              {QStringLiteral("sin \"sal\" 100%_"), five}));
    const qint64 line = orderLineOf(five, rules_tests::Tacos);
    const qint64 sourceOrder = scalar(QStringLiteral("SELECT Sys_PK FROM Orden WHERE IVenta = ?"), {five}).toLongLong();
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    ASSERT_TRUE(split->CrearCuentas(2, false));
    const qint64 b = split->cmbCuentas.at(0).key;
    // Moves one of three tacos, so every amount hanging on the line should end up as one third on
    // 5@B and two thirds on 5@A.
    moveUnits(*split, line, 1);
    ASSERT_TRUE(split->AplicarDivision(true)) << why(*split);

    // 5@B: a new order like the source, one taco, an extra of one.
    std::optional<db::Recordset> o = cnn().OpenRecordset(
        QStringLiteral("SELECT Sys_PK, IAgente, ICProduccion, ICConsumo, IDivisa, TipoCambio, Notas, Status, Importe "
                       "FROM Orden WHERE IVenta = ?"),
        {b});
    ASSERT_TRUE(o && o->RecordCount() == 1);
    EXPECT_EQ(o->field(QStringLiteral("IAgente")).asLong(), Mesero);
    EXPECT_EQ(o->field(QStringLiteral("ICProduccion")).asLong(), rules_tests::Cocina);
    EXPECT_EQ(o->field(QStringLiteral("ICConsumo")).asLong(), sale_tests::Salon);
    EXPECT_EQ(o->field(QStringLiteral("IDivisa")).asLong(), sale_tests::Pesos);
    EXPECT_EQ(o->field(QStringLiteral("TipoCambio")).asCurrency(), money("1.5"));
    EXPECT_EQ(o->field(QStringLiteral("Notas")).asString(), QStringLiteral("sin \"sal\" 100%_"));
    EXPECT_EQ(o->field(QStringLiteral("Status")).asLong(), 1);
    // One taco at its price with its extras.
    const QVariant unitPrice = scalar(QStringLiteral("SELECT Precio FROM DOrden WHERE Sys_PK = ?"), {line});
    // scalar() returns a QVariant; wrapping it in a db::Field applies the same currency conversion
    // to both sides. With one taco the amount of the order equals the unit price of the line, 110.
    EXPECT_EQ(o->field(QStringLiteral("Importe")).asCurrency(), db::Field(QString(), db::adVariant, unitPrice).asCurrency());
    EXPECT_EQ(o->field(QStringLiteral("Importe")).asCurrency(), money("110"));
    const qint64 newLine = orderLineOf(b, rules_tests::Tacos);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {newLine}).toDouble(), 1);
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT Cantidad FROM DAdicionales WHERE FK_DOrden_Adicionales = ?"), {newLine}).toDouble(), 1);
    // The second extra hangs on the first and not on the order line, so it is reached through the
    // new DAdicionales row. This shows that the copy was linked to the new extra and not to the
    // old one.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT DAdic2.Cantidad FROM DAdic2 INNER JOIN DAdicionales ON DAdicionales.Sys_PK "
                                           "= DAdic2.FK_DAdicionales_IAdicionales WHERE FK_DOrden_Adicionales = ?"),
                            {newLine})
                         .toDouble(),
                     1);
    // 99 is a value of enumCantidades and not an amount, so it is copied as it is while the extras
    // are scaled.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cantidad FROM DCantidades WHERE FK_DOrden_CantidadesVariadas = ?"), {newLine})
                  .toInt(),
              99);
    // 5@A keeps two, with an extra of two.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {line}).toDouble(), 2);
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT Cantidad FROM DAdicionales WHERE FK_DOrden_Adicionales = ?"), {line}).toDouble(), 2);
    EXPECT_EQ(count(QStringLiteral("Orden"), QStringLiteral("Sys_PK = ?"), {sourceOrder}), 1);
    // Both sales rebuilt from their orders, with their notes.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Cantidad FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                            {b, rules_tests::Tacos})
                         .toDouble(),
                     1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Cantidad FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                            {five, rules_tests::Tacos})
                         .toDouble(),
                     2);
    // Only the end of the note is compared, which leaves room for text standing before it.
    EXPECT_TRUE(column(b, "Notas").toString().endsWith(QStringLiteral("De cuenta dividida")));
    EXPECT_TRUE(column(five, "Notas").toString().endsWith(QStringLiteral("Mesa dividida")));
}

TEST_F(AccountSplitDbTest, UnitDiscountsStayPerUnitAndALineMayGoToTwoAccounts)
{
    const qint64 five = account(QStringLiteral("5"));
    order(five, {rules_tests::item(rules_tests::Tacos, rules_tests::Cocina, 3, "85", "6")});
    const qint64 line = orderLineOf(five, rules_tests::Tacos);
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    // On an order line the discount is per unit, unlike on an article line, where it covers the
    // whole line.
    EXPECT_EQ(split->lvwfrom.at(0).Importe, money("237")); // (85 - 6) x 3
    ASSERT_TRUE(split->CrearCuentas(3, false));
    const qint64 b = split->cmbCuentas.at(0).key;
    const qint64 c = split->cmbCuentas.at(1).key;
    moveUnits(*split, line, 1);
    EXPECT_EQ(split->lvwTo.at(0).Importe, money("79"));
    // lvwTo shows the lines of one account at a time. Choosing 5@C, which has received nothing
    // yet, therefore empties it without losing what 5@B was given.
    ASSERT_TRUE(split->SeleccionarCuenta(c));
    EXPECT_TRUE(split->lvwTo.isEmpty());
    moveUnits(*split, line, 1);
    ASSERT_TRUE(split->SeleccionarCuenta(b)); // 5@B's line is kept while 5@C is shown
    ASSERT_EQ(split->lvwTo.size(), 1);
    // 5@B is shown at this point, but the lines of 5@C must be written as well.
    ASSERT_TRUE(split->AplicarDivision(true)) << why(*split);

    // Three tacos end as one on each of the three accounts. D1 of a line stays 6 whatever its
    // quantity, and D1 of each new order is 6 x 1.
    for (qint64 account : {b, c}) {
        EXPECT_EQ(count(QStringLiteral("Orden"), QStringLiteral("IVenta = ?"), {account}), 1);
        const qint64 copy = orderLineOf(account, rules_tests::Tacos);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {copy}).toDouble(), 1);
        EXPECT_EQ(db::Field(QString(), db::adVariant, scalar(QStringLiteral("SELECT D1 FROM DOrden WHERE Sys_PK = ?"), {copy})).asCurrency(),
                  money("6"));
        EXPECT_EQ(db::Field(QString(), db::adVariant, scalar(QStringLiteral("SELECT D1 FROM Orden WHERE IVenta = ?"), {account})).asCurrency(),
                  money("6"));
    }
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {line}).toDouble(), 1);
    EXPECT_EQ(db::Field(QString(), db::adVariant, scalar(QStringLiteral("SELECT D1 FROM DOrden WHERE Sys_PK = ?"), {line})).asCurrency(),
              money("6"));
}

TEST_F(AccountSplitDbTest, WholeLinesLeaveWithEverythingTheyHold)
{
    const qint64 five = account(QStringLiteral("5"));
    // The two lines belong to different production centres, kitchen and bar, and give the sale two
    // orders. The count at the end of the test relies on this.
    order(five, {rules_tests::lineWithExtras(2, "0", 1, 1, fingerkit::enumCantidades(99)),
                 rules_tests::item(rules_tests::Refresco, rules_tests::Barra, 1, "25")});
    const qint64 article = articleLine(five, 3, "10", "4");
    const qint64 line = orderLineOf(five, rules_tests::Tacos);
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    ASSERT_TRUE(split->CrearCuentas(2, false));
    const qint64 b = split->cmbCuentas.at(0).key;
    int row = 0;
    ASSERT_TRUE(split->MoverElemento(1, true, row)); // the tacos, whole
    // The tacos have left lvwfrom, so the article is found by its key instead of by an assumed
    // position.
    for (int i = 0; i < split->lvwfrom.size(); ++i)
        if (split->lvwfrom.at(i).PKDOrden == article)
            row = i;
    ASSERT_TRUE(split->MoverElemento(0, true, row)); // one article of three
    // Only the order line moved whole is listed. The article still has two units and must be
    // reduced, not deleted.
    ASSERT_EQ(split->lstDel, QList<qint64>{line});
    ASSERT_TRUE(split->AplicarDivision(true)) << why(*split);

    EXPECT_EQ(count(QStringLiteral("DOrden"), QStringLiteral("Sys_PK = ?"), {line}), 0);
    EXPECT_EQ(count(QStringLiteral("DAdicionales"), QStringLiteral("FK_DOrden_Adicionales = ?"), {line}), 0);
    EXPECT_EQ(count(QStringLiteral("DCantidades"), QStringLiteral("FK_DOrden_CantidadesVariadas = ?"), {line}), 0);
    const qint64 copy = orderLineOf(b, rules_tests::Tacos);
    EXPECT_EQ(count(QStringLiteral("DAdicionales"), QStringLiteral("FK_DOrden_Adicionales = ?"), {copy}), 1);
    EXPECT_EQ(count(QStringLiteral("DCantidades"), QStringLiteral("FK_DOrden_CantidadesVariadas = ?"), {copy}), 1);
    // Counted over the whole table: the second extra of the source is gone and the one of the copy
    // is left.
    EXPECT_EQ(count(QStringLiteral("DAdic2")), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Cantidad FROM DVenta WHERE Sys_PK = ?"), {article}).toDouble(), 2);
    // The drink stays behind on the divided account, so the single unit found on 5@B is the moved
    // article: 3 become 2 there and 1 here.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(Cantidad) FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                            {b, rules_tests::Refresco})
                         .toDouble(),
                     1);
    // The source's orders all stay, even one left without lines.
    EXPECT_EQ(count(QStringLiteral("Orden"), QStringLiteral("IVenta = ?"), {five}), 2);
}

TEST_F(AccountSplitDbTest, AFailureAnywhereTakesTheWholeSplitBackAndARetryWorks)
{
    const qint64 five = account(QStringLiteral("5"));
    order(five, {rules_tests::item(rules_tests::Tacos, rules_tests::Cocina, 2, "85"),
                 rules_tests::item(rules_tests::Enchiladas, rules_tests::Cocina, 2, "95")});
    articleLine(five, 2, "10", "0");
    const qint64 tacos = orderLineOf(five, rules_tests::Tacos);
    const qint64 enchiladas = orderLineOf(five, rules_tests::Enchiladas);
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    ASSERT_TRUE(split->CrearCuentas(3, false));
    moveUnits(*split, tacos, 1);
    // Order lines come before article lines in lvwfrom. One taco and the enchiladas are still
    // there, so the article is row 2.
    int row = 2;
    ASSERT_TRUE(split->MoverElemento(0, true, row)); // an article too
    ASSERT_TRUE(split->SeleccionarCuenta(split->cmbCuentas.at(1).key));
    moveUnits(*split, enchiladas, 2);
    // The enchiladas' product can no longer be loaded when the split is
    // applied: 5@B's order has been written by then.
    const QString description = split->lvwTo.at(0).Descripcion;
    split->lvwTo[0].IProducto = 999999;
    // Taken after CrearCuentas, so the renamed account and the two new ones belong to the state
    // that must be kept. A failed AplicarDivision takes back its own writes but not the opening of
    // the accounts.
    const QString before = snapshot();
    EXPECT_FALSE(split->AplicarDivision(true));
    ASSERT_TRUE(split->failure);
    EXPECT_EQ(split->failure->text,
              QStringLiteral("Error al actualizar orden de producción no se pudo cargar producto ") + description
                  + QStringLiteral("(no existe el registro 999999)"));
    EXPECT_EQ(split->failure->icon, ui::Icon::Critical);
    EXPECT_EQ(snapshot(), before);
    // The failed call must have closed its transaction; one left open would also enclose the retry
    // below.
    EXPECT_EQ(cnn().transactionLevel(), 0);

    // The distribution survives the failure in memory, so correcting the product is enough and no
    // unit has to be moved again.
    split->lvwTo[0].IProducto = rules_tests::Enchiladas;
    ASSERT_TRUE(split->AplicarDivision(true)) << why(*split);
    EXPECT_EQ(count(QStringLiteral("Orden"), QStringLiteral("IVenta = ?"), {split->cmbCuentas.at(0).key}), 1);
    EXPECT_EQ(count(QStringLiteral("Orden"), QStringLiteral("IVenta = ?"), {split->cmbCuentas.at(1).key}), 1);
    EXPECT_EQ(count(QStringLiteral("DOrden"), QStringLiteral("Sys_PK = ?"), {enchiladas}), 0);
}

TEST_F(AccountSplitDbTest, TheAccountsThatReceiveNothingAreRemovedWithTheSplit)
{
    const qint64 five = account(QStringLiteral("5"));
    order(five, {rules_tests::lineWithExtras(3, "0", 1, 1, fingerkit::enumCantidades(99))});
    const qint64 line = orderLineOf(five, rules_tests::Tacos);
    // Counted with only the account to divide open. Four accounts add three sales, two of which
    // receive nothing and are removed, so one more than this must remain.
    const qint64 sales = count(QStringLiteral("Venta"));
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    ASSERT_TRUE(split->CrearCuentas(4, false));
    ASSERT_EQ(split->cmbCuentas.size(), 3);
    const qint64 b = split->cmbCuentas.at(0).key;
    const qint64 c = split->cmbCuentas.at(1).key;
    const qint64 d = split->cmbCuentas.at(2).key;
    // One taco to 5@C; 5@B and 5@D get nothing.
    ASSERT_TRUE(split->SeleccionarCuenta(c));
    moveUnits(*split, line, 1);
    ASSERT_TRUE(split->AplicarDivision(true)) << why(*split);

    EXPECT_EQ(count(QStringLiteral("Venta")), sales + 1);
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("Sys_PK IN (?, ?)"), {b, d}), 0);
    // The remaining account keeps the name it was opened with and does not move up to 5@B,
    // although that name is free again.
    EXPECT_EQ(column(c, "tlvnMesa").toString(), QStringLiteral("5@C"));
    EXPECT_EQ(count(QStringLiteral("Orden"), QStringLiteral("IVenta = ?"), {c}), 1);
    EXPECT_TRUE(column(five, "Notas").toString().endsWith(QStringLiteral("Mesa dividida")));

    // Nothing moved at all: the new account goes, the divided one stays.
    const qint64 six = account(QStringLiteral("6"));
    auto idle = splitOf(six);
    ASSERT_TRUE(idle->CargarOrdenes());
    ASSERT_TRUE(idle->CrearCuentas(2, false));
    const qint64 unused = idle->cmbCuentas.at(0).key;
    ASSERT_TRUE(idle->AplicarDivision(true)) << why(*idle);
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("Sys_PK = ?"), {unused}), 0);
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("Sys_PK = ?"), {six}), 1);

    auto missing = std::make_unique<AccountSplit>(world->logic, cnn());
    EXPECT_FALSE(missing->NumeroCuentas(999999));
    EXPECT_EQ(missing->failure->text, QStringLiteral("No se encontró la venta indicada."));
    // Without a sale key AplicarDivision fails with a message of its own, which replaces the one
    // left by NumeroCuentas.
    EXPECT_FALSE(missing->AplicarDivision(true));
    EXPECT_EQ(missing->failure->text, QStringLiteral("La cuenta seleccionada no tiene una clave de venta asignada."));
}

TEST_F(AccountSplitDbTest, AbandoningTheDistributionLeavesTheAccountAsItWas)
{
    const qint64 five = account(QStringLiteral("5"));
    order(five, {rules_tests::lineWithExtras(3, "0", 1, 1, fingerkit::enumCantidades(99))});
    const qint64 line = orderLineOf(five, rules_tests::Tacos);
    // Taken before the split is even created, so equality at the end means that the name is
    // restored, the five new accounts are gone and the lines have their old quantities and keys.
    const QString before = snapshot();
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    ASSERT_TRUE(split->CrearCuentas(6, false));
    moveUnits(*split, line, 2);
    ASSERT_TRUE(split->DeshacerCuentas()) << why(*split);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(split->cmbCuentas.isEmpty());
}

TEST_F(AccountSplitDbTest, AnAccountChargedMeanwhileIsNeitherEmptiedNorDivided)
{
    const qint64 five = account(QStringLiteral("5"));
    order(five, {rules_tests::lineWithExtras(3, "0", 1, 1, fingerkit::enumCantidades(99))});
    const qint64 line = orderLineOf(five, rules_tests::Tacos);
    auto split = splitOf(five);
    ASSERT_TRUE(split->CargarOrdenes());
    ASSERT_TRUE(split->CrearCuentas(2, false));
    const qint64 b = split->cmbCuentas.at(0).key;
    // All three tacos go, so applying the split would leave the divided account without any line.
    moveUnits(*split, line, 3);
    // The divided account, then the new one, charged at another terminal.
    for (const qint64 charged : {five, b}) {
        // Sets both sales in one statement: the one in turn gets 2, charged, and the other goes
        // back to 0. Each round therefore has exactly one charged account, and the refusal can be
        // due only to that one.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = CASE WHEN Sys_PK = ? THEN 2 "
                                                 "ELSE 0 END WHERE Sys_PK IN (?, ?)"),
                                  {charged, five, b}));
        // Taken anew in each round, after the charge, so that only writes of AplicarDivision can
        // make a difference.
        const QString before = snapshot();
        EXPECT_FALSE(split->AplicarDivision(true)) << charged;
        ASSERT_TRUE(split->failure);
        EXPECT_EQ(split->failure->text, rulecore::cActions::kVentaNoModificable) << charged;
        EXPECT_EQ(snapshot(), before) << charged;
    }
    // Given up with the new account paid: a paid account is never removed.
    ASSERT_TRUE(split->DeshacerCuentas());
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("Sys_PK = ?"), {b}), 1);
    EXPECT_EQ(column(five, "tlvnMesa").toString(), QStringLiteral("5"));
}

} // namespace
