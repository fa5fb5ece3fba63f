/*
 * Charges sales against a test database and reads the tables back: cash, cards, courtesy, other
 * forms and credit, with and without an invoice. PaymentDbTest logs one till in, makes sales whose
 * total is 230 and notes what a charge prints or opens, and its subclass prepares large table
 * accounts with costs and the log of operations. Refusals are checked against counts taken before
 * the charge. In the races each till has its own connection, login and sale logic, and one test
 * ends child processes at named steps to see that a charge is kept whole or not at all.
 */
#include "pos/shared/tests/SaleTestSupport.h"

#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/RowWriteLog.h"
#include "framework/testing/StatementAudit.h"
#include "framework/testing/KeptMessages.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <QMutex>

#include <algorithm>

#include <unistd.h>

using namespace sale_tests;

namespace {

// What the program did after a charge, with the transaction depth it saw.
struct Output
{
    // One text per callback in the order they ran, so a test can compare the whole sequence and
    // not just its parts.
    QStringList events;
    // Runs parallel to events: the transaction level of the connection when that callback ran. 0
    // means that no transaction was open.
    QList<int> depths;
};

// Puts a note in the place of each printer, display and drawer action. The callbacks refer to out
// and cnn, so both must stay alive for as long as the logic may call them.
void wireOutput(pos::cAppLogic& logic, db::Connection& cnn, Output& out)
{
    // Each callback takes its own copy of this lambda. The copy still refers to the caller's out
    // and cnn, so it stays valid after this function has returned.
    const auto note = [&out, &cnn](const QString& e) {
        out.events << e;
        out.depths << cnn.transactionLevel();
    };
    pos::cAppLogic::PaymentOutput p;
    p.displayMensaje = [note](const QString& t) { note(QStringLiteral("mensaje ") + t); };
    p.displayDespedida = [note] { note(QStringLiteral("despedida")); };
    p.displayBienvenida = [note] { note(QStringLiteral("bienvenida")); };
    p.abrirCajon = [note] { note(QStringLiteral("cajon")); };
    p.alProcesarVenta = [note](qint64 key) { note(QStringLiteral("evAlProcesarVenta %1").arg(key)); };
    // The change comes first in the array and the cash handed over second: 250 given for 230 is
    // noted as "20 250 0 0 0 0 0".
    p.printTicket = [note](qint64 key, const QString& ref, const std::array<Currency, 7>& a) {
        QStringList amounts;
        for (const Currency& c : a)
            amounts << c.toString(0);
        // Reference and amounts are filled in by one call of arg, so a percent sign with a digit
        // inside the reference is not taken for a placeholder.
        note(QStringLiteral("Ticket %1 %2 %3").arg(key).arg(ref, amounts.join(QLatin1Char(' '))));
    };
    p.printInvoice = [note](qint64 key) { note(QStringLiteral("Factura %1").arg(key)); };
    // Answers that the script ran, and notes its name with its argument, which is how the
    // electronic invoice test recognises it.
    p.callScript = [note](const QString& f, const QString& arg) {
        note(f + QLatin1Char(' ') + arg);
        return true;
    };
    // Invoices are printed ones unless a test replaces this answer.
    p.electronicInvoicing = [] { return false; };
    logic.setPaymentOutput(p);
}

// Fixture of one till logged in as admin with an open cash cut. Its helpers return values outside
// the expected range when a query gives nothing, so that a failed read shows up as a failed
// comparison.
class PaymentDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function. Without this check the code
        // below would go on with a database that may not be there.
        if (HasFatalFailure())
            return;
        world = std::make_unique<SaleWorld>(cnn());
        // Charged sales and their movements are compared with the key of the current cut, so a
        // world without one is of no use to the tests.
        ASSERT_GT(world->cash.currentCutKey(), 0);
        users.SetConnection(&cnn());
        logIn(QStringLiteral("admin"));
        // The set of objects is read, changed in two places and handed back, so whatever SaleWorld
        // had put into it is kept.
        pos::cAppLogic::Objects objects = world->logic.objects();
        objects.gUM = &users;
        objects.NodeVars = &nodeVars;
        world->logic.SetObjects(objects);
        // The category that ends up in the movement's ICategoria. The test of refused charges sets
        // it to a key that does not exist to make the charge fail late.
        world->logic.Settings.gPaymentCategory = 1;
        world->logic.Settings.gMoneyDecimals = 2;
        wireOutput(world->logic, cnn(), out);
    }

    void logIn(const QString& user)
    {
        // In the test data a user's name is also the password.
        ASSERT_TRUE(users.Login()->Login(user, user)) << users.Login()->LastError().toStdString();
    }
    // Gives -1 when the query fails or has no row. A NULL reads as 0, so where NULL and 0 must be
    // told apart the tests count rows with IS NULL or look at the variant itself.
    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }
    // Same convention as number(): -1 stands for no result, and a NULL reads as 0.
    double real(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toDouble() : -1;
    }
    // No row gives -999 and not an empty amount, because zero is a value that the tests expect in
    // several columns.
    Currency amount(const QString& sql, const QVariantList& values = {})
    {
        std::optional<db::Recordset> r = cnn().OpenRecordset(sql, values);
        return r && r->hasRow() ? r->field(0).asCurrency() : Currency::fromUnits(-999);
    }
    // A ticket with two tacos (a recipe, kitchen) and a cola (an article,
    // bar), whose total is set to 230.
    pos::cAppLogic::CreatedTicket sale()
    {
        const std::optional<pos::cAppLogic::CreatedTicket> t =
            world->logic.CreateTicket(Salon, PublicoGeneral, Pesos, QString(), Mesero, 2, {}, {}, 1);
        // The ASSERT macros can only be used in functions that return nothing, so the failure is
        // noted here and an empty ticket goes back to the caller.
        EXPECT_TRUE(t);
        if (!t)
            return {};
        fingerkit::cItemABCol lines;
        lines.Add(item(Tacos, Cocina, 2, 85));
        lines.Add(item(Refresco, Barra, 1, 25));
        EXPECT_TRUE(world->logic.CRActualizarVenta(lines, t->key, Mesero, QString()))
            << world->logic.LastErrDescrip.toStdString();
        // The lines alone come to 2 x 85 + 25 = 195. Writing the amounts directly gives 200 + 30 =
        // 230 and keeps the tests independent of how prices and taxes are worked out.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Subtotal = 200, Descuento1 = 0, Descuento2 = 0, "
                                                 "Impuesto1 = 30, Impuesto2 = 0, Impuesto3 = 0, Impuesto4 = 0, "
                                                 "ImporteAdicional = 0 WHERE Sys_PK = ?"),
                                  {t->key}));
        return *t;
    }
    // The total, the note "n" and the reference "R1" are fixed, and callers vary only the way of
    // paying. The movement records cash less change: 250 with 20 back gives 230, and 5 with 5 back
    // gives 0. A total other than 230 needs another way of charging.
    bool pay(qint64 key, Currency cash, Currency change, bool courtesy = false, const QList<QObject*>* cards = nullptr,
             bool invoice = false, QObject* folio = nullptr)
    {
        return world->logic.PaySale(key, Currency::fromUnits(230), courtesy, QStringLiteral("n"),
                                    QStringLiteral("R1"), QDateTime(QDate(2026, 12, 18), QTime(14, 0)), cash, change,
                                    cards, true, invoice, folio, true);
    }
    // Counts the movements of all sales, so it is only meaningful against a count taken earlier in
    // the same test.
    qint64 movements() { return number(QStringLiteral("SELECT COUNT(*) FROM MovCaja")); }
    // Counts movements and not their lines: a charged sale leaves stock in one movement however
    // many articles it has. The movements that production writes are not among them.
    qint64 stockMovements(qint64 key)
    {
        return number(QStringLiteral("SELECT COUNT(*) FROM Cardex WHERE IVenta = ?"), {key});
    }
    // Looks at warehouse 1 only. The table tests use stockEverywhere when the other warehouses
    // matter.
    double stock(qint64 product)
    {
        return real(QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = ? AND "
                                   "IAlmacen = 1"),
                    {product});
    }
    // The sale untouched by a refused charge.
    void expectUnpaid(qint64 key, qint64 movementsBefore, qint64 foliosBefore)
    {
        EXPECT_EQ(number(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {key}), 0);
        // Asked in SQL because number() would read a missing movement and a movement key of 0
        // alike.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND IMovCaja IS NULL"), {key}), 1);
        EXPECT_EQ(movements(), movementsBefore);
        EXPECT_EQ(stockMovements(key), 0);
        // A folio taken by the charge adds a row to this table, so an equal count means that none
        // was used up.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos")), foliosBefore);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 3"), {key}), 0);
        // Looks at everything noted since out was last cleared, so a test that has charged a sale
        // before must clear it first.
        EXPECT_TRUE(out.events.isEmpty()) << out.events.join(QLatin1Char('|')).toStdString();
    }

    // After sale() the discounts and the other taxes are 0, so with Impuesto1 cleared too the
    // subtotal is the whole total.
    void setTotal(qint64 key, double subtotal)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Subtotal = ?, Impuesto1 = 0 WHERE Sys_PK = ?"),
                                  {subtotal, key}));
    }
    // Empties the debts first, so that the client owes exactly the given balance. A balance of 0
    // leaves no debt row at all, and a limit of -1 means that no limit is applied.
    void setCredit(double limit, double balance)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cliente SET LimiteCredito = ? WHERE Sys_PK = ?"),
                                  {limit, PublicoGeneral}));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM DCxC")));
        if (balance > 0) {
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DCxC (ICliente, TipoDocumento, Importe, Saldo, "
                                                     "Status) VALUES (?, 6, ?, ?, 0)"),
                                      {PublicoGeneral, balance, balance}));
        }
    }
    // With credit 1 the sale stays owed, with StatusFinanciero 1 and FormaPago 2. With 0 it counts
    // as paid, and its amount goes to the Vales column because no other form is named.
    bool payOther(qint64 key, int credit, bool invoice = false, QObject* folio = nullptr)
    {
        return world->logic.PayByOtherForm(key, credit, true, invoice, folio);
    }
    // A folio of the invoice series, as the payment control hands it.
    std::unique_ptr<entities::FoliosDocumentos> invoiceFolio()
    {
        // The caller owns the folio and has to keep it until the charge returns, since the charge
        // gets a bare pointer. Afterwards its Folio is the number in the invoice's reference.
        auto folio = std::make_unique<entities::FoliosDocumentos>();
        folio->setADOCnn(&cnn());
        folio->setReferenceKey(QStringLiteral("Block"), 3);
        folio->set(QStringLiteral("Folio"), 0);
        return folio;
    }
    // A column name cannot be bound as a value, so it is put into the text. Callers pass literals
    // only. Invoices are rows of Venta too, so this reads them as well.
    qint64 status(const char* column, qint64 key)
    {
        return number(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(column)), {key});
    }

    // One till of a race: its own sale logic on its own connection, logged
    // in as admin, charging the sale in cash (with an invoice when told).
    static bool chargeAtTill(db::Connection& terminal, qint64 saleKey, bool invoice)
    {
        // Runs in the till's thread, so everything it changes is local to this call or belongs to
        // the given connection. The fixture's world and users are not touched.
        SaleWorld mine(terminal);
        gatekeep::UserManager manager;
        manager.SetConnection(&terminal);
        // A failed login counts as a charge not made, so in the races it shows up as a refusal.
        if (!manager.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")))
            return false;
        pos::cAppLogic::Objects objects = mine.logic.objects();
        objects.gUM = &manager;
        mine.logic.SetObjects(objects);
        mine.logic.Settings.gPaymentCategory = 1;
        mine.logic.Settings.gMoneyDecimals = 2;
        entities::FoliosDocumentos folio;
        folio.setADOCnn(&terminal);
        folio.setReferenceKey(QStringLiteral("Block"), 3);
        folio.set(QStringLiteral("Folio"), 0);
        // The folio object is always built but handed over only when an invoice is wanted.
        return mine.logic.PaySale(saleKey, Currency::fromUnits(230), false, {}, QStringLiteral("R"),
                                  QDateTime(QDate(2026, 12, 18), QTime(14, 0)), Currency::fromUnits(230), Currency(),
                                  nullptr, true, invoice, invoice ? &folio : nullptr, true);
    }
    // `tills` tills at once, each charging a sale of its own (with an
    // invoice when told), `rounds` times: the charges refused, with what the
    // cashiers were told.
    std::pair<int, QStringList> refusedCharges(int tills, int rounds, bool invoice)
    {
        int refused = 0;
        QMutex guard;
        // Keeps the messages instead of expecting given ones, because a good run shows none and a
        // bad one may show any number.
        KeptMessages told;
        // Enough of everything for every sale of the race.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE Existencias SET Existencia = 10000")));
        for (int round = 0; round < rounds; ++round) {
            // The sales are made on the fixture's connection before the tills start, so the tills
            // compete only in charging.
            QList<qint64> sales;
            for (int t = 0; t < tills; ++t)
                sales << sale().key;
            const QStringList failures = database().raceTerminals(tills, [&](db::Connection& terminal, int t) {
                const bool paid = chargeAtTill(terminal, sales[t], invoice);
                // Taken after the charge has returned. Holding it during the charge would put the
                // tills in a queue and there would be no race.
                QMutexLocker lock(&guard);
                if (!paid)
                    ++refused;
            });
            EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
            for (const qint64 key : sales) {
                // Read once all the tills have finished. The state of each sale is checked apart
                // from what the till was told, so a charge reported as made but not stored is
                // noticed.
                EXPECT_EQ(status("StatusFinanciero", key), 2) << key;
                EXPECT_EQ(stockMovements(key), 1) << key;
                if (invoice) {
                    EXPECT_GT(status("AplicadoA", key), 0) << key;
                }
            }
        }
        // The count comes with the texts so that a failing test can show why the tills were
        // refused.
        return {refused, told.texts()};
    }

    testing_support::TemporaryFolders folders;
    settings::NodeVars nodeVars;
    gatekeep::UserManager users;
    // Built in SetUp, once there is a connection. It is declared after users and nodeVars, so it
    // is destroyed before them and its logic does not outlive the objects it points to.
    std::unique_ptr<SaleWorld> world;
    Output out;
};

TEST_F(PaymentDbTest, CashPaymentChargesTheSaleAndPrintsAfterTheCommit)
{
    const pos::cAppLogic::CreatedTicket t = sale();
    // Taken before the charge, as is the open quantity of the tacos line, because the checks below
    // compare with them.
    const double colas = stock(Refresco);
    const double tacos =
        real(QStringLiteral("SELECT XSalir FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"), {t.key, Tacos});
    // The movement carries the rate the currency has when it is charged.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Divisa SET TCambio = 1.25 WHERE Sys_PK = ?"), {Pesos}));
    // 250 handed over and 20 given back, so the movement must hold 230 as cash and not 250.
    ASSERT_TRUE(pay(t.key, Currency::fromUnits(250), Currency::fromUnits(20)));

    std::optional<db::Recordset> v =
        cnn().OpenRecordset(QStringLiteral("SELECT * FROM Venta WHERE Sys_PK = ?"), {t.key});
    ASSERT_TRUE(v && v->hasRow());
    // The state of a sale paid in cash without an invoice. It differs from a credit sale in
    // StatusFinanciero, 2 against 1, and in FormaPago, 1 against 2.
    EXPECT_EQ(v->value(QStringLiteral("StatusAdministrativo")).toInt(), 3);
    EXPECT_EQ(v->value(QStringLiteral("StatusFinanciero")).toInt(), 2);
    EXPECT_EQ(v->value(QStringLiteral("StatusFacturacion")).toInt(), 1);
    EXPECT_EQ(v->value(QStringLiteral("FormaPago")).toInt(), 1);
    EXPECT_EQ(v->value(QStringLiteral("StatusEntrega")).toInt(), 3);
    EXPECT_EQ(v->value(QStringLiteral("ICorte")).toLongLong(), world->cash.currentCutKey());
    EXPECT_EQ(v->value(QStringLiteral("ICaja")).toLongLong(), 1);
    const qint64 movement = v->value(QStringLiteral("IMovCaja")).toLongLong();
    // Stops here if the sale has no movement, since the checks that follow read the row with this
    // key.
    ASSERT_GT(movement, 0);

    std::optional<db::Recordset> m =
        cnn().OpenRecordset(QStringLiteral("SELECT * FROM MovCaja WHERE Sys_PK = ?"), {movement});
    ASSERT_TRUE(m && m->hasRow());
    EXPECT_EQ(m->field(QStringLiteral("Efectivo")).asCurrency(), Currency::fromUnits(230));
    EXPECT_EQ(m->field(QStringLiteral("Tarjetas")).asCurrency(), Currency());
    EXPECT_EQ(m->value(QStringLiteral("TipoDocumento")).toInt(), 6);
    EXPECT_EQ(m->value(QStringLiteral("Referencia")).toString(), QStringLiteral("R1"));
    EXPECT_EQ(m->value(QStringLiteral("Notas")).toString(), QStringLiteral("n Cobro de venta con referencia ") + t.reference);
    EXPECT_EQ(m->value(QStringLiteral("ICorte")).toLongLong(), world->cash.currentCutKey());
    EXPECT_EQ(m->value(QStringLiteral("ICategoria")).toLongLong(), 1);
    EXPECT_EQ(m->value(QStringLiteral("IDivisa")).toLongLong(), Pesos);
    EXPECT_EQ(m->field(QStringLiteral("TipoCambio")).asCurrency(), Currency::fromDouble(1.25));

    // Production ran (the kitchen orders produced), the cola left stock and
    // its line is done; the tacos line keeps what it had.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status <> 3"), {t.key}), 0);
    EXPECT_DOUBLE_EQ(stock(Refresco), colas - 1);
    // The production of the tacos writes movements of its own, and these must not carry the sale's
    // key.
    EXPECT_EQ(stockMovements(t.key), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT Status FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                     {t.key, Refresco}),
              2);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT XSalir FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                          {t.key, Refresco}),
                     0);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT XSalir FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                          {t.key, Tacos}),
                     tacos);

    // Comparing the whole list also proves that nothing else was called: no invoice print, no
    // script, no message on the customer display.
    EXPECT_EQ(out.events, (QStringList{QStringLiteral("cajon"), QStringLiteral("evAlProcesarVenta %1").arg(t.key),
                                       QStringLiteral("Ticket %1 %2 20 250 0 0 0 0 0").arg(t.key).arg(t.reference)}));
    // Every device is used with no transaction open, so a slow printer or a stuck drawer cannot
    // hold rows that other tills are waiting for.
    for (int depth : out.depths)
        EXPECT_EQ(depth, 0);
}

TEST_F(PaymentDbTest, TheChargeWritesTheStockRowsLastInTheirKeyOrderJustBeforeItsCommit)
{
    // Every write of a stock row is logged in the order it happens.
    testing_support::RowWriteLog log(cnn(), QStringLiteral("Existencias"), QStringLiteral("FK_Producto_IExistencias"),
                                     QStringLiteral("IAlmacen"));
    // With a log that does not work every count would be 0, and most of the steps checked below
    // would seem right.
    ASSERT_TRUE(log.ok()) << cnn().lastErrorText().toStdString();
    // Reads the log anew on each call, so that every step of the charge can be paired with the
    // number of stock rows written up to then.
    const auto written = [&] { return qint64(log.writes().size()); };

    // Two colas on two lines, after the tacos (a recipe whose production
    // takes its ingredients out of stock): three exits of the cola's row.
    const std::optional<pos::cAppLogic::CreatedTicket> t =
        world->logic.CreateTicket(Salon, PublicoGeneral, Pesos, QString(), Mesero, 2, {}, {}, 1);
    ASSERT_TRUE(t);
    fingerkit::cItemABCol lines;
    lines.Add(item(Refresco, Barra, 1, 25));
    lines.Add(item(Tacos, Cocina, 2, 85));
    lines.Add(item(Refresco, Barra, 2, 25));
    ASSERT_TRUE(world->logic.CRActualizarVenta(lines, t->key, Mesero, QString()))
        << world->logic.LastErrDescrip.toStdString();
    setTotal(t->key, 230);
    // Whatever the order and the updates above wrote is not part of the charge.
    log.clear();
    const double colas = stock(Refresco);

    QStringList seen;
    // Called with the name of each step of the charge. An entry such as "venta 0" says that no
    // stock row had been written when that step was reported.
    world->logic.workProgress = [&](const char* step) {
        seen << QStringLiteral("%1 %2").arg(QLatin1String(step)).arg(written());
    };
    ASSERT_TRUE(pay(t->key, Currency::fromUnits(230), Currency()));
    // The callback refers to locals of this test, and the second charge below must not add its
    // steps to seen.
    world->logic.workProgress = nullptr;
    // Nothing of stock is written until the sale, its lines, its production
    // and its cash movement are; then each row once, and the commit.
    const qint64 rows = written();
    // With a single row the order could not be wrong, so at least two are needed for the
    // comparison below to say anything.
    ASSERT_GE(rows, 2) << "the cola and at least one ingredient";
    EXPECT_EQ(seen, (QStringList{QStringLiteral("reclamada 0"), QStringLiteral("corte 0"),
                                 QStringLiteral("produccion 0"), QStringLiteral("salidas 0"),
                                 QStringLiteral("movimiento 0"), QStringLiteral("venta 0"),
                                 QStringLiteral("existencias %1").arg(rows)}));
    EXPECT_EQ(cnn().transactionLevel(), 0);
    const QList<std::pair<qint64, qint64>> order = log.writes();
    // Sorting and dropping duplicates gives back the same list only if it was in key order with no
    // row written twice: (3,1), (3,1), (5,1) would shrink to two entries. Charges that take their
    // rows in one common order cannot block each other in a circle over them.
    QList<std::pair<qint64, qint64>> keyOrder = order;
    std::sort(keyOrder.begin(), keyOrder.end());
    keyOrder.erase(std::unique(keyOrder.begin(), keyOrder.end()), keyOrder.end());
    EXPECT_EQ(order, keyOrder) << "each row once, by product and then warehouse";
    // The order check would also pass if the cola's row had been left out, so it is looked for by
    // its key.
    EXPECT_TRUE(order.contains(std::pair{Refresco, qint64(1)}));
    // The three colas left as one change of their row, and their sale
    // lines are done.
    EXPECT_DOUBLE_EQ(stock(Refresco), colas - 3);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ? AND "
                                    "(Status <> 2 OR XSalir <> 0)"),
                     {t->key, Refresco}),
              0);
    // The first charge noted its ticket and drawer here, and expectUnpaid accepts no event at all.
    out.events.clear();

    // A shortage found at the end refuses the whole charge: nothing of it
    // stays, whatever rows were written before the short one included.
    const pos::cAppLogic::CreatedTicket other = sale();
    const qint64 before = movements();
    const qint64 folios = number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos"));
    // Half a cola is less than the one sold, so the exit fails, while the ingredients of the tacos
    // are still in stock.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Existencias SET Existencia = 0.5 WHERE FK_Producto_IExistencias = ?"),
                              {Refresco}));
    // Lists the quantities in key order, so two lists can be compared place by place without their
    // keys.
    const auto allStock = [&] {
        QList<double> all;
        std::optional<db::Recordset> r = cnn().OpenRecordset(
            QStringLiteral("SELECT Existencia FROM Existencias ORDER BY FK_Producto_IExistencias, IAlmacen"));
        for (; r && !r->eof(); r->MoveNext())
            all << r->field(0).asDouble();
        return all;
    };
    // Taken after the cola was set to 0.5, so it is the state that the refused charge has to
    // leave.
    const QList<double> stockBefore = allStock();
    ScriptedMessages messages;
    // The expected text is a part of the message, and ends where the product is named.
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Error al realizar salidas (Existencia insuficiente del producto "));
    EXPECT_FALSE(pay(other.key, Currency::fromUnits(230), Currency()));
    expectUnpaid(other.key, before, folios);
    EXPECT_EQ(allStock(), stockBefore);
}

// Two settings decide separately what a charge does with production and with stock, and each is
// tried with the other one off.
TEST_F(PaymentDbTest, WorkstationSettingsDecideProductionAndStock)
{
    struct Case
    {
        const char* name;
        bool onlyArticles;
        bool noStockMoves;
        int delivery;
        int colaStatus;
        int tacoStatus;
        bool produced;
        qint64 stockMoves;
    };
    // With articles only, the orders are not produced and the tacos line keeps status 1, but the
    // cola leaves stock and the sale counts as delivered with 3. With stock movements off,
    // production still runs, but no line leaves stock and StatusEntrega is 1.
    for (const Case& c : {Case{"solo artículos", true, false, 3, 2, 1, false, 1},
                          Case{"sin movimientos", false, true, 1, 1, 1, true, 0}}) {
        SCOPED_TRACE(c.name);
        out = {};
        // The value is stored, so it is written in both cases. Otherwise the second case would run
        // with the first one's setting.
        ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                 QStringLiteral("rSalidaSoloArticulos"), c.onlyArticles ? QStringLiteral("1")
                                                                                        : QStringLiteral("0")));
        world->logic.Settings.gNoStockMoves = c.noStockMoves;
        const pos::cAppLogic::CreatedTicket t = sale();
        const double colas = stock(Refresco);
        ASSERT_TRUE(pay(t.key, Currency::fromUnits(230), Currency()));
        EXPECT_EQ(number(QStringLiteral("SELECT StatusEntrega FROM Venta WHERE Sys_PK = ?"), {t.key}), c.delivery);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 3"), {t.key}) > 0,
                  c.produced);
        EXPECT_EQ(stockMovements(t.key), c.stockMoves);
        // The sale has one cola, so the number of movements expected is also the quantity that
        // leaves: 1 in the first case, 0 in the second.
        EXPECT_DOUBLE_EQ(stock(Refresco), colas - double(c.stockMoves));
        EXPECT_EQ(number(QStringLiteral("SELECT Status FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                         {t.key, Refresco}),
                  c.colaStatus);
        EXPECT_EQ(number(QStringLiteral("SELECT Status FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                         {t.key, Tacos}),
                  c.tacoStatus);
    }
}

// Covers two charges whose movement holds no cash: the first puts the total in Tarjetas, the
// second in Vales, and each also writes a detail row.
TEST_F(PaymentDbTest, CardsAndCourtesyAreRecordedWithoutCash)
{
    // A pure card payment: the cash handed over equals the change.
    const pos::cAppLogic::CreatedTicket card = sale();
    entities::DetalleTarjetas line;
    line.setReferenceKey(QStringLiteral("IDivisa"), Pesos);
    line.setMoney(QStringLiteral("Importe"), Currency::fromUnits(230));
    line.set(QStringLiteral("Referencia"), QStringLiteral("4111111111111234"));
    // The list holds the address of a local, so the card line must live until the charge has
    // returned.
    const QList<QObject*> cards{&line};
    ASSERT_TRUE(pay(card.key, Currency::fromUnits(5), Currency::fromUnits(5), false, &cards));
    const qint64 movement = number(QStringLiteral("SELECT IMovCaja FROM Venta WHERE Sys_PK = ?"), {card.key});
    // Cash 5 less change 5 leaves 0, even though both amounts are still printed on the ticket.
    EXPECT_EQ(amount(QStringLiteral("SELECT Efectivo FROM MovCaja WHERE Sys_PK = ?"), {movement}), Currency());
    EXPECT_EQ(amount(QStringLiteral("SELECT Tarjetas FROM MovCaja WHERE Sys_PK = ?"), {movement}),
              Currency::fromUnits(230));
    std::optional<db::Recordset> d = cnn().OpenRecordset(
        QStringLiteral("SELECT Importe, Referencia FROM DetalleTarjetas WHERE FK_MovCaja_Tarjetas = ?"), {movement});
    ASSERT_TRUE(d && d->hasRow());
    EXPECT_EQ(d->field(0).asCurrency(), Currency::fromUnits(230));
    // Only the last four digits may reach the database. The other twelve are stored as asterisks.
    EXPECT_EQ(d->value(1).toString(), QStringLiteral("************1234"));
    EXPECT_TRUE(out.events.contains(QStringLiteral("Ticket %1 %2 5 5 0 230 0 0 0").arg(card.key).arg(card.reference)));

    // A courtesy: no cash, no cards, the total as other forms.
    out = {};
    const pos::cAppLogic::CreatedTicket gift = sale();
    // No cash is handed over and yet the charge is accepted, because a courtesy covers the whole
    // total.
    ASSERT_TRUE(pay(gift.key, Currency(), Currency(), true));
    const qint64 courtesy = number(QStringLiteral("SELECT IMovCaja FROM Venta WHERE Sys_PK = ?"), {gift.key});
    std::optional<db::Recordset> m =
        cnn().OpenRecordset(QStringLiteral("SELECT * FROM MovCaja WHERE Sys_PK = ?"), {courtesy});
    ASSERT_TRUE(m && m->hasRow());
    // The suffix is added to the reference given, which marks the movement as a courtesy.
    EXPECT_EQ(m->value(QStringLiteral("Referencia")).toString(), QStringLiteral("R1_CORTESIA_"));
    EXPECT_EQ(m->field(QStringLiteral("Efectivo")).asCurrency(), Currency());
    EXPECT_EQ(m->field(QStringLiteral("Tarjetas")).asCurrency(), Currency());
    EXPECT_EQ(m->field(QStringLiteral("Vales")).asCurrency(), Currency::fromUnits(230));
    // Only the end is compared, because the text follows whatever note the cashier gave.
    EXPECT_TRUE(m->value(QStringLiteral("Notas")).toString().endsWith(
        QString::fromUtf8(" Cortesía de documento con referencia ") + gift.reference));
    std::optional<db::Recordset> o = cnn().OpenRecordset(
        QStringLiteral("SELECT Importe, Texto1, Texto2 FROM DetalleOtrasFormas WHERE FK_MovCaja_OtrasFormas = ?"),
        {courtesy});
    ASSERT_TRUE(o && o->hasRow());
    EXPECT_EQ(o->field(0).asCurrency(), Currency::fromUnits(230));
    EXPECT_EQ(o->value(1).toString(), QStringLiteral("CORTESIA"));
    EXPECT_EQ(o->value(2).toString(), QStringLiteral("CORTESIA"));
}

// One sale is refused for one reason after another, and after every refusal that concerns it the
// sale must be as it was. A refusal that left something behind would therefore also disturb the
// ones after it.
TEST_F(PaymentDbTest, RefusedChargesWriteNothing)
{
    const pos::cAppLogic::CreatedTicket t = sale();
    const double colas = stock(Refresco);
    // One set of counts serves the whole test, since none of the charges below may add anything.
    const qint64 before = movements();
    const qint64 folios = number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos"));
    ScriptedMessages messages;

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El importe en efectivo es incorrecto."));
    // 100 received and 120 given back would leave -20 in cash.
    EXPECT_FALSE(pay(t.key, Currency::fromUnits(100), Currency::fromUnits(120)));
    expectUnpaid(t.key, before, folios);

    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("El folio de facturación es inválido."));
    // An invoice is asked for, but there is no folio to number it with.
    EXPECT_FALSE(pay(t.key, Currency::fromUnits(230), Currency(), false, nullptr, true, nullptr));
    expectUnpaid(t.key, before, folios);

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("La clave de venta es incorrecta."));
    // No sale has this key, so there is nothing to compare afterwards apart from the answer and
    // its message.
    EXPECT_FALSE(pay(987654, Currency::fromUnits(230), Currency()));

    // A payment category or a currency that is not there stops the charge
    // with its own message, after production and the stock exits had run:
    // all of it is rolled back.
    struct Missing
    {
        qint64 category;
        qint64 currency;
        QString message;
    };
    // Only one of the two keys is missing in each case, so the message shows which lookup stopped
    // the charge.
    for (const Missing& m : {Missing{999, Pesos, QString::fromUtf8("Error al cargar categoría predeterminada de ingresos.")},
                             Missing{1, 999, QStringLiteral("Error al cargar divisa.")}}) {
        world->logic.Settings.gPaymentCategory = m.category;
        world->logic.Settings.gDefaultCurrency = m.currency;
        messages.expectMessage(ui::Answer::Ok, m.message);
        EXPECT_FALSE(pay(t.key, Currency::fromUnits(230), Currency())) << m.message.toStdString();
        expectUnpaid(t.key, before, folios);
        // The cola had already been taken out within the transaction, so equal stock means that
        // the exit was undone.
        EXPECT_DOUBLE_EQ(stock(Refresco), colas) << m.message.toStdString();
    }
    // Put back, so that the refusals below come from their own causes and not from these settings.
    world->logic.Settings.gPaymentCategory = 1;
    world->logic.Settings.gDefaultCurrency = Pesos;

    // A short stock of the article refuses the whole charge, production and
    // folio included.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Existencias SET Existencia = 0 WHERE FK_Producto_IExistencias = ?"),
                              {Refresco}));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al realizar salidas"));
    EXPECT_FALSE(pay(t.key, Currency::fromUnits(230), Currency()));
    expectUnpaid(t.key, before, folios);

    // A cashier without the courtesy right is refused by the user manager.
    logIn(QStringLiteral("cajero"));
    // Only the answer is given, with no text to compare, because the wording belongs to the user
    // manager.
    messages.expectMessage(ui::Answer::Ok);
    EXPECT_FALSE(pay(t.key, Currency(), Currency(), true));
    expectUnpaid(t.key, before, folios);
}

// The till may show a sale as open that has been charged or cancelled since. The charge looks at
// the stored row again, and the row decides.
TEST_F(PaymentDbTest, ASalePaidElsewhereIsRefusedInsideTheTransaction)
{
    const pos::cAppLogic::CreatedTicket t = sale();
    ASSERT_TRUE(pay(t.key, Currency::fromUnits(230), Currency()));
    const qint64 before = movements();
    out = {};
    ScriptedMessages messages;
    // The second charge is identical to the first, so only the stored state of the sale can refuse
    // it.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("ya fue cobrada"));
    EXPECT_FALSE(pay(t.key, Currency::fromUnits(230), Currency()));
    EXPECT_EQ(movements(), before);
    EXPECT_TRUE(out.events.isEmpty());
    // A refusal found inside the transaction must also end it, or the till's next statements would
    // run within it.
    EXPECT_EQ(cnn().transactionLevel(), 0);

    // A cancelled or closed-for-good sale is not charged either.
    const pos::cAppLogic::CreatedTicket cancelled = sale();
    // Status 99 marks a cancelled document. The sale was never paid, so it is not StatusFinanciero
    // that stops this charge.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99 WHERE Sys_PK = ?"),
                              {cancelled.key}));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("ya fue cobrada"));
    EXPECT_FALSE(pay(cancelled.key, Currency::fromUnits(230), Currency()));
    EXPECT_EQ(movements(), before);
}

TEST_F(PaymentDbTest, TwoTerminalsChargingOneSaleLeaveOneCharge)
{
    const pos::cAppLogic::CreatedTicket t = sale();
    const qint64 before = movements();
    QMutex guard;
    int charged = 0;
    // One message is scripted for the two tills, because one of them succeeds without telling
    // anything.
    ScriptedMessages messages;
    // The terminal that comes second is refused, whichever way its engine
    // makes it wait.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("cobro"));
    // Both threads charge the same key. The fixture's connection stays out of the race and reads
    // the result afterwards.
    const QStringList failures = database().raceTerminals(2, [&](db::Connection& terminal, int) {
        const bool paid = chargeAtTill(terminal, t.key, false);
        QMutexLocker lock(&guard);
        if (paid)
            ++charged;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    // 0 would mean that both tills gave way to each other, and 2 that the sale was charged twice.
    EXPECT_EQ(charged, 1);
    EXPECT_EQ(movements(), before + 1);
    EXPECT_EQ(stockMovements(t.key), 1);
}

// Here the tills charge different sales, but they still share the folio series and the stock rows
// of the same products. Those collisions must be settled without any cashier noticing.
TEST_F(PaymentDbTest, TillsChargingAndInvoicingAtOnceAreAllCharged)
{
    struct Case
    {
        int tills;
        int rounds;
        bool invoice;
    };
    // From few tills with many rounds to many tills with one. The last case leaves the invoice
    // out, so that it tries the stock rows and not the folio series.
    for (const Case c : {Case{2, 6, true}, Case{5, 3, true}, Case{20, 1, true}, Case{5, 2, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 cajas, facturando: %2").arg(c.tills).arg(c.invoice).toStdString());
        const auto [refused, told] = refusedCharges(c.tills, c.rounds, c.invoice);
        EXPECT_EQ(refused, 0) << told.join(QLatin1Char('\n')).toStdString();
        // A charge that went through but first showed an error would pass the check above, so the
        // messages are checked as well.
        EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
    }
    // The three cases with an invoice make 2 x 6 + 5 x 3 + 20 x 1 = 47, one invoice for each sale,
    // and the last case makes none.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 4")), 2 * 6 + 5 * 3 + 20);
}

// Twenty tills in one program charging one sale, round after round: one
// charge each round, and each till refused is told so.
TEST_F(PaymentDbTest, TwentyTillsChargingOneSaleChargeItOncePerRound)
{
    constexpr int Tills = 20;
    // On the test cluster the tills share three nodes: more rounds there.
    const int rounds = testing_support::mariaDbClusterNodes() > 0 ? 20 : 3;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const pos::cAppLogic::CreatedTicket t = sale();
        const qint64 before = movements();
        QMutex guard;
        int charged = 0;
        QStringList told;
        {
            // Lives only as long as the race, so told holds the messages of this round and nothing
            // from the others.
            KeptMessages messages;
            const QStringList failures = database().raceTerminals(Tills, [&](db::Connection& terminal, int) {
                const bool paid = chargeAtTill(terminal, t.key, false);
                QMutexLocker lock(&guard);
                if (paid)
                    ++charged;
            });
            EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
            told = messages.texts();
        }
        EXPECT_EQ(charged, 1);
        EXPECT_EQ(movements(), before + 1);
        EXPECT_EQ(stockMovements(t.key), 1);
        // One till charges and the other 19 are told why they did not. Stopping here keeps the
        // loop below from passing on an empty list.
        ASSERT_EQ(told.size(), Tills - 1) << told.join(QLatin1Char('\n')).toStdString();
        // Without as_const the loop could make a copy of the shared list.
        for (const QString& text : std::as_const(told))
            EXPECT_EQ(text.toStdString(), "El cobro no fue realizado la venta ya fue cobrada o ya no está abierta.");
    }
}

TEST_F(PaymentDbTest, SaleTotalAndParsing)
{
    const pos::cAppLogic::CreatedTicket t = sale();
    // NULL terms count 0.
    EXPECT_EQ(world->logic.GetSaleTotal(t.key), Currency::fromUnits(230));
    // Created after the first total was read, so only the missing sale has a message to show.
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("Error al obtener importe no se encontró la venta indicada."));
    EXPECT_EQ(world->logic.GetSaleTotal(987654), Currency::fromUnits(-1));

    struct Case
    {
        const char* text;
        double value;
    };
    // Read whole or not at all: a text that is no number is never read in part.
    for (const Case& c : {Case{"12,5", 12.5}, Case{"1.234,5", 0}, Case{"  7", 7}, Case{"-3,25", -3.25},
                          Case{"-3,25x", 0}, Case{"abc", 0}, Case{"", 0}, Case{",5", 0.5}}) {
        SCOPED_TRACE(c.text);
        // There is no thousands separator: "1.234,5" has two decimal marks and gives 0, not 1234.5
        // or 1.234. Blanks in front are accepted, and so is a number that starts with the comma.
        EXPECT_DOUBLE_EQ(pos::cAppLogic::ParseDecimal(QString::fromUtf8(c.text)), c.value);
    }
    // The last index of a list, so three elements give 2. An empty list, a null and a value that
    // is no list give -1 alike, and a loop from 0 up to the result then does nothing.
    EXPECT_EQ(pos::cAppLogic::SafeUBound(QVariant()), -1);
    EXPECT_EQ(pos::cAppLogic::SafeUBound(QVariant(QVariantList{})), -1);
    EXPECT_EQ(pos::cAppLogic::SafeUBound(QVariant(QVariantList{1, 2, 3})), 2);
    EXPECT_EQ(pos::cAppLogic::SafeUBound(QVariant(42)), -1);
}

TEST_F(PaymentDbTest, LinkSaleToCashCutSetsOnlyWhatIsMissing)
{
    const pos::cAppLogic::CreatedTicket t = sale();
    // Takes the cut away but leaves the till, so just one of the two links has to be filled in.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET ICorte = NULL WHERE Sys_PK = ?"), {t.key}));
    entities::Venta v;
    ASSERT_TRUE(v.LoadFromADOConnection(t.key, QString(), &cnn(), 1));
    ASSERT_TRUE(world->logic.LinkSaleToCashCut(v));
    EXPECT_EQ(number(QStringLiteral("SELECT ICorte FROM Venta WHERE Sys_PK = ?"), {t.key}), world->cash.currentCutKey());
    EXPECT_EQ(number(QStringLiteral("SELECT ICaja FROM Venta WHERE Sys_PK = ?"), {t.key}), 1);
    // Without a current cut there is nothing to link to.
    world->cash.setCorteActual(nullptr);
    entities::Venta again;
    ASSERT_TRUE(again.LoadFromADOConnection(t.key, QString(), &cnn(), 1));
    // This copy was loaded after the sale had been linked, so the key is cleared in memory to make
    // it missing again.
    again.setReferenceKey(QStringLiteral("ICorte"), 0);
    EXPECT_FALSE(world->logic.LinkSaleToCashCut(again));
}

// Follows three unlinked sales: one charged, one found to be paid already, one charged without a
// current cut. Only the first may end with a cut and a till.
TEST_F(PaymentDbTest, TheClaimLinksAnUnlinkedSaleToTheCutAndARefusedOneStaysUnlinked)
{
    // The second argument is appended to the SET list, so a case can change another column in the
    // same statement, such as ", StatusFinanciero = 2".
    const auto unlink = [&](qint64 key, const char* also) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET ICorte = NULL, ICaja = NULL%1 WHERE Sys_PK = ?")
                                      .arg(QLatin1String(also)),
                                  {key}));
    };
    // Returns the values as the database gives them, because a NULL must be told apart from a key
    // of 0.
    const auto linkOf = [&](qint64 key) {
        return QVariantList{*cnn().scalar(QStringLiteral("SELECT ICorte FROM Venta WHERE Sys_PK = ?"), {key}),
                            *cnn().scalar(QStringLiteral("SELECT ICaja FROM Venta WHERE Sys_PK = ?"), {key})};
    };
    ScriptedMessages messages;
    const pos::cAppLogic::CreatedTicket linked = sale();
    unlink(linked.key, "");
    ASSERT_TRUE(pay(linked.key, Currency::fromUnits(230), Currency()));
    EXPECT_EQ(status("ICorte", linked.key), world->cash.currentCutKey());
    EXPECT_EQ(status("ICaja", linked.key), 1);
    // Counted after the only charge that succeeds here, so both refusals below must leave this
    // number alone.
    const qint64 before = movements();

    // Paid elsewhere meanwhile: refused by the claim, the link not written.
    const pos::cAppLogic::CreatedTicket paid = sale();
    // Stands for another till that charged the sale while this one still had it open.
    unlink(paid.key, ", StatusFinanciero = 2");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("ya fue cobrada"));
    EXPECT_FALSE(pay(paid.key, Currency::fromUnits(230), Currency()));
    EXPECT_TRUE(linkOf(paid.key)[0].isNull());
    EXPECT_TRUE(linkOf(paid.key)[1].isNull());

    // No cut to link to: stopped with its message before anything is
    // written.
    const pos::cAppLogic::CreatedTicket noCut = sale();
    // The current cut is not put back afterwards, so this case has to come last.
    unlink(noCut.key, "");
    world->cash.setCorteActual(nullptr);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cargar corte actual."));
    EXPECT_FALSE(pay(noCut.key, Currency::fromUnits(230), Currency()));
    EXPECT_EQ(status("StatusFinanciero", noCut.key), 0);
    EXPECT_TRUE(linkOf(noCut.key)[0].isNull());
    EXPECT_TRUE(linkOf(noCut.key)[1].isNull());
    EXPECT_EQ(movements(), before);
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // Both refusals must have shown their message; a charge that failed in silence would leave one
    // of them unused.
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(PaymentDbTest, AnEmptySaleLeavesNothingOfStockWhicheverWayItWouldLeave)
{
    const pos::cAppLogic::CreatedTicket t = sale();
    // The sale keeps its total of 230, so it is empty only in the sense of having no lines.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM DVenta WHERE FK_Venta_Detalle = ?"), {t.key}));
    entities::Venta v;
    ASSERT_TRUE(v.LoadFromADOConnection(t.key, QString(), &cnn(), 1));
    struct Way
    {
        const char* what;
        bool onlyArticles;
        bool noStockMoves;
    };
    for (const Way& w : {Way{"goods", false, false}, Way{"articles only", true, false}, Way{"no stock moves", false, true}}) {
        world->logic.Settings.gNoStockMoves = w.noStockMoves;
        // Cleared on each pass, or the text left by the previous way would satisfy the check
        // below.
        world->logic.gLastStockExitError.clear();
        // Called directly and not through a charge, so that the error text and the returned value
        // can be checked for each way.
        EXPECT_FALSE(world->logic.ApplyInventoryOuts(&v, w.onlyArticles)) << w.what;
        EXPECT_EQ(world->logic.gLastStockExitError, QString::fromUtf8("Error al realizar salidas la venta está vacía."))
            << w.what;
        EXPECT_EQ(stockMovements(t.key), 0) << w.what;
    }
}

// A right that is missing and a total of zero both stop the charge, and the sale first refused on
// credit can then be paid in another form by the same cashier.
TEST_F(PaymentDbTest, OtherFormsNeedTheirRightsAndATotal)
{
    ScriptedMessages messages;
    const pos::cAppLogic::CreatedTicket t = sale();
    // The cashier may charge but not on credit.
    logIn(QStringLiteral("cajero"));
    messages.expectMessage(ui::Answer::Ok);
    EXPECT_FALSE(payOther(t.key, 1));
    EXPECT_EQ(status("StatusFinanciero", t.key), 0);

    const pos::cAppLogic::CreatedTicket zero = sale();
    // The sale still has its lines and only its total is 0, so it is the amount that is refused.
    setTotal(zero.key, 0);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existe un monto a cobrar."));
    EXPECT_FALSE(payOther(zero.key, 0));
    EXPECT_EQ(status("StatusFinanciero", zero.key), 0);

    // Still logged in as the cashier, on the sale that was refused above: only the credit needed
    // the further right.
    ASSERT_TRUE(payOther(t.key, 0)) << world->logic.LastErrDescrip.toStdString();
    EXPECT_EQ(status("StatusFinanciero", t.key), 2);
    EXPECT_EQ(status("FormaPago", t.key), 1);
    const qint64 movement = status("IMovCaja", t.key);
    EXPECT_EQ(amount(QStringLiteral("SELECT Vales FROM MovCaja WHERE Sys_PK = ?"), {movement}), Currency::fromUnits(230));
    EXPECT_EQ(stockMovements(t.key), 1);
    // With no form named the amount is treated as a voucher, and is printed in the fifth place.
    EXPECT_TRUE(out.events.contains(QStringLiteral("Ticket %1 %2 0 0 0 0 230 0 0").arg(t.key).arg(t.reference)));
}

TEST_F(PaymentDbTest, AnotherFormIsRecordedInItsOwnColumnWithItsReference)
{
    // The ticket prints the amount in the form's place: change, cash,
    // cheques, cards, vouchers, deposits, credit.
    const struct
    {
        // The number handed to the charge. It selects both the movement's column and the name
        // written to the detail row.
        int form;
        const char* column;
        const char* name;
        const char* reference;
        const char* printed;
    } cases[] = {{2, "Tarjetas", "Tarjeta", "************1234", "0 0 0 230 0 0 0"},
                 {3, "Vales", "Vale", "", "0 0 0 0 230 0 0"},
                 {4, "Cheques", "Cheque", "CH-0042", "0 0 230 0 0 0 0"},
                 {5, "Depositos", "Depósito", "TRF 99", "0 0 0 0 0 230 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const pos::cAppLogic::CreatedTicket t = sale();
        out = {};
        ASSERT_TRUE(world->logic.PayByOtherForm(t.key, 0, true, false, nullptr,
                                                pos::OtherPayment{c.form, QString::fromLatin1(c.reference)}))
            << world->logic.LastErrDescrip.toStdString();
        // The same for all these forms: FormaPago tells payment at once from credit, not cards
        // from cheques.
        EXPECT_EQ(status("FormaPago", t.key), 1);
        const qint64 movement = status("IMovCaja", t.key);
        EXPECT_EQ(amount(QStringLiteral("SELECT %1 FROM MovCaja WHERE Sys_PK = ?").arg(QLatin1String(c.column)),
                         {movement}),
                  Currency::fromUnits(230));
        // The form's own column holds 230 and so does the sum of all five, so the amount was not
        // entered a second time as cash or under another form.
        EXPECT_EQ(amount(QStringLiteral("SELECT Efectivo + Tarjetas + Vales + Cheques + Depositos FROM MovCaja "
                                        "WHERE Sys_PK = ?"),
                         {movement}),
                  Currency::fromUnits(230));
        std::optional<db::Recordset> detail = cnn().OpenRecordset(
            QStringLiteral("SELECT Texto1, Texto2, Importe FROM DetalleOtrasFormas WHERE FK_MovCaja_OtrasFormas = ?"),
            {movement});
        ASSERT_TRUE(detail && detail->hasRow());
        EXPECT_EQ(detail->RecordCount(), 1);
        // Read as UTF-8 because of the accent in one of the names.
        EXPECT_EQ(detail->value(QStringLiteral("Texto1")).toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(detail->value(QStringLiteral("Texto2")).toString(), QString::fromLatin1(c.reference));
        EXPECT_EQ(detail->field(QStringLiteral("Importe")).asCurrency(), Currency::fromUnits(230));
        EXPECT_TRUE(out.events.contains(
            QStringLiteral("Ticket %1 %2 %3").arg(t.key).arg(t.reference, QLatin1String(c.printed))))
            << out.events.join(QLatin1Char('|')).toStdString();
    }

    // Cash is no other form: refused, nothing of the charge stays.
    ScriptedMessages messages;
    const pos::cAppLogic::CreatedTicket cash = sale();
    const qint64 before = movements();
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El cobro no fue realizado Forma de pago desconocida: 1."));
    // Form 1 is turned down with a message that names it, and not quietly recorded under some
    // other form.
    EXPECT_FALSE(world->logic.PayByOtherForm(cash.key, 0, true, false, nullptr, pos::OtherPayment{1, {}}));
    EXPECT_EQ(status("StatusFinanciero", cash.key), 0);
    EXPECT_EQ(movements(), before);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(PaymentDbTest, CreditLimitIsAskedBeforeTheTransactionAndCheckedInside)
{
    ScriptedMessages messages;
    const QString question = QString::fromUtf8("Limite de crédito del cliente excedido.\r\n¿Desea continuar con la operación?");
    struct Case
    {
        double limit;
        double balance;
        double total;
        bool asked;
    };
    // 900 owed plus 100 is exactly the limit of 1000, which is not beyond it, so nothing is asked.
    // With -1 there is no limit, however much is owed. No message is scripted for either.
    for (const Case& c : {Case{1000, 900, 100, false}, Case{-1, 5000, 100, false}}) {
        SCOPED_TRACE(c.limit);
        setCredit(c.limit, c.balance);
        const pos::cAppLogic::CreatedTicket t = sale();
        setTotal(t.key, c.total);
        out = {};
        ASSERT_TRUE(payOther(t.key, 1)) << world->logic.LastErrDescrip.toStdString();
        // The sale is closed but still owed: StatusFinanciero is 1 here, where a paid sale has 2.
        EXPECT_EQ(status("StatusFinanciero", t.key), 1);
        EXPECT_EQ(status("FormaPago", t.key), 2);
        EXPECT_EQ(status("ICorte", t.key), world->cash.currentCutKey());
        // The amount becomes one debt row tied to the sale, which counts towards the client's
        // balance from then on.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DCxC WHERE IVenta = ?"), {t.key}), 1);
        EXPECT_EQ(out.events, (QStringList{QStringLiteral("cajon"), QStringLiteral("evAlProcesarVenta %1").arg(t.key),
                                           QStringLiteral("Ticket %1 %2 0 0 0 0 0 0 %3")
                                               .arg(t.key)
                                               .arg(t.reference)
                                               .arg(qint64(c.total))}));
    }

    // 100.01 over a balance of 900 with a limit of 1000: asked; No keeps
    // nothing of the charge.
    setCredit(1000, 900);
    const pos::cAppLogic::CreatedTicket over = sale();
    // 900 + 100.01 = 1000.01, one cent past the limit.
    setTotal(over.key, 100.01);
    out = {};
    messages.expectMessage(ui::Answer::No, question);
    messages.expectMessage(ui::Answer::Ok,
                           QString::fromUtf8("El cobro no fue realizado El límite de crédito del cliente se ha excedido"));
    EXPECT_FALSE(payOther(over.key, 1));
    expectUnpaid(over.key, movements(), number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos")));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DCxC WHERE IVenta = ?"), {over.key}), 0);

    // Yes with the right to go beyond the limit charges it.
    messages.expectMessage(ui::Answer::Yes, question);
    // The same sale again. The refusal left it open and wrote no debt, so the balance is still 900
    // and the question comes up once more.
    ASSERT_TRUE(payOther(over.key, 1));
    EXPECT_EQ(status("StatusFinanciero", over.key), 1);

    // A limit of 0 always asks.
    setCredit(0, 0);
    // The client owes nothing, but the sale's 230 alone is already more than a limit of 0.
    const pos::cAppLogic::CreatedTicket none = sale();
    messages.expectMessage(ui::Answer::No, question);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El cobro no fue realizado"));
    EXPECT_FALSE(payOther(none.key, 1));
    EXPECT_EQ(status("StatusFinanciero", none.key), 0);
}

// Follows the invoice both ways: made by the charge, with the ticket's lines marked as invoiced,
// and then cancelled, with the ticket free to be invoiced again.
TEST_F(PaymentDbTest, InvoicingAtPaymentMakesTheInvoiceAndPrintsIt)
{
    ScriptedMessages messages;
    const pos::cAppLogic::CreatedTicket t = sale();
    auto folio = invoiceFolio();
    ASSERT_TRUE(pay(t.key, Currency::fromUnits(230), Currency(), false, nullptr, true, folio.get()));
    // AplicadoA is the ticket's link to its invoice, which is itself a row of Venta with Documento
    // 4.
    const qint64 invoice = status("AplicadoA", t.key);
    ASSERT_GT(invoice, 0);
    EXPECT_EQ(status("StatusFacturacion", t.key), 3);
    EXPECT_EQ(status("Documento", invoice), 4);
    EXPECT_EQ(status("StatusAdministrativo", invoice), 3);
    EXPECT_EQ(status("StatusEntrega", invoice), 3);
    EXPECT_EQ(status("StatusFacturacion", invoice), 0);
    EXPECT_EQ(status("StatusFinanciero", invoice), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {invoice}), 2);
    // XFacturar is what remains to be invoiced of a line. The invoice took the full quantities, so
    // it must be 0 everywhere.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND (XFacturar <> 0 OR "
                                    "Status <> 3)"),
                     {t.key}),
              0);
    // The number is read from the folio object after the charge, so the test does not depend on
    // where the series stands.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {invoice})->toString(),
              QStringLiteral("F-%1").arg(folio->value(QStringLiteral("Folio")).toLongLong()));
    ASSERT_FALSE(out.events.isEmpty());
    // The invoice comes out last, after the drawer and the ticket.
    EXPECT_EQ(out.events.last(), QStringLiteral("Factura %1").arg(invoice));

    // Cancelling it puts the ticket back and restores its lines.
    EXPECT_TRUE(world->logic.CancelarFacturaTemporal(t.key, invoice, true));
    EXPECT_EQ(status("StatusFacturacion", t.key), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND AplicadoA IS NULL"), {t.key}), 1);
    EXPECT_EQ(status("StatusAdministrativo", invoice), 99);
    // After the cancellation each line has its full quantity to invoice again, and none is left
    // with the status of an invoiced line.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND (XFacturar <> Cantidad "
                                    "OR Status = 3)"),
                     {t.key}),
              0);
    // The cola had left stock before the invoice was made, so its line goes back to 2 and not to
    // the status of a line just ordered. The stock itself is not returned by cancelling the
    // invoice.
    EXPECT_EQ(number(QStringLiteral("SELECT Status FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                     {t.key, Refresco}),
              2);
    // 0 stands for no invoice. The cancelled one still exists as a row but no longer counts.
    EXPECT_EQ(world->logic.ObtenerFactura(t.key, true), 0);
    EXPECT_FALSE(world->logic.CheckExistingInvoice(t.key, true, true, true, true));
}

TEST_F(PaymentDbTest, ElectronicInvoiceRunsItsScriptAndCarriesTheDate)
{
    // Copies the callbacks that are wired already and replaces one, so the others keep noting into
    // out.
    pos::cAppLogic::PaymentOutput p = world->logic.payment;
    p.electronicInvoicing = [] { return true; };
    world->logic.setPaymentOutput(p);
    const pos::cAppLogic::CreatedTicket t = sale();
    auto folio = invoiceFolio();
    ASSERT_TRUE(pay(t.key, Currency::fromUnits(230), Currency(), false, nullptr, true, folio.get()));
    const qint64 invoice = status("AplicadoA", t.key);
    // The script takes the place of the printed invoice and is given the invoice's key, not the
    // ticket's.
    EXPECT_EQ(out.events.last(), QStringLiteral("generarCFD %1").arg(invoice));
    // Stored as text, day first, and half an hour before the 14:00 that pay() gives as the time of
    // the charge.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT uf_FechaCFD FROM Venta WHERE Sys_PK = ?"), {invoice})->toString(),
              QStringLiteral("18/12/2026 13:30:00"));
}

TEST_F(PaymentDbTest, AnInvoiceMadeBeforeChargingIsLinkedAndNotPrintedAgain)
{
    ScriptedMessages messages;
    const pos::cAppLogic::CreatedTicket t = sale();
    // The invoice is put in by hand, so it has neither lines nor a folio object. What matters here
    // is that the ticket points to it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Documento, Fecha, ICliente, StatusAdministrativo, "
                                             "Referencia) VALUES (4, ?, 1, 1, 'F-77')"),
                              {QDateTime(QDate(2026, 12, 18), QTime(12, 0))}));
    // Has to be read before any other insert on this connection, which would replace the value.
    const qint64 invoice = cnn().lastInsertId();
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET AplicadoA = ? WHERE Sys_PK = ?"), {invoice, t.key}));

    // An operation on the account is stopped by the invoice.
    EXPECT_TRUE(world->logic.CheckExistingInvoice(t.key, false, true, false, true));
    // The calls before and after this line differ in their second argument only: with false the
    // answer comes without a message, with true the cashier is told.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Ya existe una factura para esta cuenta."));
    EXPECT_TRUE(world->logic.CheckExistingInvoice(t.key, true, true, false, true));

    // No limit and no earlier debt, so the credit question cannot get in the way.
    setCredit(-1, 0);
    ASSERT_TRUE(payOther(t.key, 1)) << world->logic.LastErrDescrip.toStdString();
    EXPECT_EQ(status("AplicadoA", t.key), invoice);
    EXPECT_EQ(status("StatusFacturacion", t.key), 3);
    EXPECT_EQ(status("StatusFinanciero", t.key), 2);
    EXPECT_EQ(status("FormaPago", t.key), 2);
    // The debt moves to the invoice: the ticket counts as paid with 2, while the invoice stays
    // owed with 1 until the client pays.
    EXPECT_EQ(status("StatusFinanciero", invoice), 1);
    EXPECT_EQ(status("FormaPago", invoice), 2);
    EXPECT_EQ(status("StatusAdministrativo", invoice), 3);
    // The debt is the invoice's.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DCxC WHERE IVenta = ? AND TipoDocumento = 4"), {invoice}), 1);
    // The charge made no invoice of its own, so printing one here would hand the customer the same
    // document twice.
    for (const QString& e : out.events)
        EXPECT_FALSE(e.startsWith(QStringLiteral("Factura"))) << e.toStdString();

    // The account is charged and has its invoice by now, so invoicing it without a charge must be
    // turned down.
    EXPECT_FALSE(world->logic.FacturarSinCobrar(t.key, Currency::fromUnits(230), nullptr, true));
}

TEST_F(PaymentDbTest, AnInvoiceCountsOnlyWhileItIsAValidInvoice)
{
    const pos::cAppLogic::CreatedTicket t = sale();
    const pos::cAppLogic::CreatedTicket other = sale();
    // The link leads to an ordinary ticket. Being pointed to is not enough, since the document
    // must also be an invoice.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET AplicadoA = ? WHERE Sys_PK = ?"), {other.key, t.key}));
    EXPECT_EQ(world->logic.ObtenerFactura(t.key, true), 0);
    // Now it is an invoice, but a cancelled one, so it still does not count.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Documento = 4, StatusAdministrativo = 99 WHERE Sys_PK = ?"),
                              {other.key}));
    EXPECT_EQ(world->logic.ObtenerFactura(t.key, true), 0);
    // Of the three states only this one, Documento 4 and not cancelled, gives back the key.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 3 WHERE Sys_PK = ?"), {other.key}));
    EXPECT_EQ(world->logic.ObtenerFactura(t.key, true), other.key);
}

// The charge of another process on its own connection, which ends itself
// at `step` of the charge ("" runs it whole; "ticket" ends it at the ticket
// print, after the commit).
[[noreturn]] void chargeInAnotherProcess(const testing_support::TestDatabase& database, qint64 sale,
                                         const QString& step)
{
    // The child process must not use the connection it inherited, because parent and child would
    // then talk over the same one.
    std::unique_ptr<db::Connection> own = database.openAnother();
    SaleWorld mine(*own);
    gatekeep::UserManager manager;
    manager.SetConnection(own.get());
    // The exit codes differ, so a failed login (2) or a refused charge (1) is not taken for the
    // end at the chosen step (9).
    if (!manager.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")))
        ::_exit(2);
    pos::cAppLogic::Objects objects = mine.logic.objects();
    objects.gUM = &manager;
    mine.logic.SetObjects(objects);
    mine.logic.Settings.gPaymentCategory = 1;
    mine.logic.Settings.gMoneyDecimals = 2;
    // _exit runs no destructors and sends no rollback, so the database itself has to undo the work
    // when the connection drops, as it would after a crash.
    mine.logic.workProgress = [step](const char* done) {
        if (step == QLatin1String(done))
            ::_exit(9);
    };
    pos::cAppLogic::PaymentOutput output;
    // The steps above are reported before the commit and the ticket is printed after it, which
    // gives one place to end the process on each side.
    output.printTicket = [step](qint64, const QString&, const std::array<Currency, 7>&) {
        if (step == QLatin1String("ticket"))
            ::_exit(9);
    };
    mine.logic.setPaymentOutput(output);
    entities::FoliosDocumentos folio;
    folio.setADOCnn(own.get());
    folio.setReferenceKey(QStringLiteral("Block"), 3);
    const bool paid = mine.logic.PaySale(sale, Currency::fromUnits(230), false, {}, QStringLiteral("R"),
                                         QDateTime(QDate(2026, 12, 18), QTime(14, 0)), Currency::fromUnits(230),
                                         Currency(), nullptr, true, true, &folio, true);
    ::_exit(paid ? 0 : 1);
}

TEST_F(PaymentDbTest, AProcessKilledDuringTheChargeLeavesTheSaleWholeOrUntouched)
{
    // The fast style forks the process as it is, so the child charges the sale made below. The
    // threadsafe style would run the test again from its start in the child and make another sale.
    GTEST_FLAG_SET(death_test_style, "fast");
    const pos::cAppLogic::CreatedTicket t = sale();
    const qint64 before = movements();
    const qint64 folios = number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos"));
    const double colas = stock(Refresco);
    // The steps in the order the charge goes through them. The step "factura" is among them
    // because this charge also makes an invoice.
    for (const char* step :
         {"reclamada", "corte", "produccion", "salidas", "movimiento", "venta", "factura", "existencias"}) {
        SCOPED_TRACE(step);
        EXPECT_EXIT(chargeInAnotherProcess(database(), t.key, QString::fromLatin1(step)),
                    ::testing::ExitedWithCode(9), "");
        // Checked from the parent's connection after every end. Since the sale must be untouched,
        // the same one serves for the next step.
        expectUnpaid(t.key, before, folios);
        EXPECT_DOUBLE_EQ(stock(Refresco), colas);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 4")), 0);
    }
    // Killed once the charge is committed: it stands whole.
    EXPECT_EXIT(chargeInAnotherProcess(database(), t.key, QStringLiteral("ticket")), ::testing::ExitedWithCode(9), "");
    // The child ended without reporting success, yet the commit had been made, so the sale must be
    // found paid.
    EXPECT_EQ(status("StatusFinanciero", t.key), 2);
    EXPECT_EQ(movements(), before + 1);
    EXPECT_EQ(stockMovements(t.key), 1);
    EXPECT_DOUBLE_EQ(stock(Refresco), colas - 1);
    // Eight charges were cut off before this one, and none of them used up a folio.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos")), folios + 1);
    EXPECT_GT(status("AplicadoA", t.key), 0);
}

// A big table account charged: what the charge asks of the database and
// what it leaves.
class TableChargeDbTest : public PaymentDbTest
{
protected:
    void SetUp() override
    {
        PaymentDbTest::SetUp();
        // Skips the preparation when the parent fixture could not be set up.
        if (HasFatalFailure())
            return;
        // As the program's core gives them: the rules log as the user.
        world->logic.TlvnBLogic()->SetObjects(&cnn(), &users, QStringLiteral("caja1"));
        // Far more than the accounts below use up, so a shortage occurs only where a test causes
        // one.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Existencias SET Existencia = 100000")));
        // Ingredients with a cost, and the log of operations on, as a
        // restaurant keeps them: production writes costs and notes.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = 2.5")));
        // Removes a value that may be there already, so that a single row decides whether
        // operations are logged.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM GlobalVar WHERE VarName = 'gvar_regauditrail'")));
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES ('gvar_regauditrail', 'True')")));
    }

    // Adds up all the warehouses, so a product that only moves from one to another does not look
    // like a change.
    double stockEverywhere(qint64 product)
    {
        return real(QStringLiteral("SELECT SUM(Existencia) FROM Existencias WHERE FK_Producto_IExistencias = ?"),
                    {product});
    }

    // A table account of `orders` orders sent one by one as the order screen
    // sends them: each of two tacos (a recipe, made in the kitchen), every
    // other one with a cola.
    qint64 tableOfOrders(int orders)
    {
        const std::optional<pos::cAppLogic::CreatedTicket> t =
            world->logic.CreateTicket(Salon, PublicoGeneral, Pesos, QString(), Mesero, 2, {}, {}, 1);
        EXPECT_TRUE(t);
        if (!t)
            return 0;
        // Every pass sends a list of its own, as separate orders, so the charge finds many small
        // orders to produce and not one large one.
        for (int o = 0; o < orders; ++o) {
            fingerkit::cItemABCol lines;
            // Passes 1, 3, 5 and so on bring a cola, which makes 25 colas in 50 orders. It is sent
            // to the kitchen like the tacos, and the test below checks that each sending gave
            // exactly one order.
            if (o % 2 == 1)
                lines.Add(item(Refresco, Cocina, 1, 25));
            lines.Add(item(Tacos, Cocina, 2, 85));
            EXPECT_TRUE(world->logic.CRActualizarVenta(lines, t->key, Mesero, QString()))
                << world->logic.LastErrDescrip.toStdString();
        }
        return t->key;
    }

};

TEST_F(TableChargeDbTest, ATableOfFiftyOrdersIsChargedInAFewHundredStatementsAndLeavesEveryOrderProduced)
{
    constexpr int Orders = 50;
    const qint64 sale = tableOfOrders(Orders);
    ASSERT_GT(sale, 0);
    // The figures below are worked out from this count, so with any other number of orders they
    // would mean nothing.
    ASSERT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), Orders);
    const Currency total = world->logic.GetSaleTotal(sale);
    ASSERT_GT(total, Currency());
    const double colas = stockEverywhere(Refresco);
    const double tacos = stockEverywhere(Tacos);
    const qint64 cashBefore = number(QStringLiteral("SELECT COUNT(*) FROM MovCaja"));
    const qint64 cardexBefore = number(QStringLiteral("SELECT COUNT(*) FROM Cardex"));
    const qint64 notesBefore = number(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion"));

    // Declared outside the block because they are used after the audit has ended.
    bool paid = false;
    QString breakdown;
    qint64 statements = 0;
    {
        // Its own block, so that only the statements of the charge are counted and not those of
        // the checks that follow.
        testing_support::StatementAudit audit(cnn());
        paid = world->logic.PaySale(sale, total, false, QStringLiteral("n"), QStringLiteral("M1"),
                                    QDateTime(QDate(2026, 12, 18), QTime(14, 0)), total, Currency(), nullptr, true,
                                    false, nullptr, true);
        statements = audit.total();
        breakdown = QStringLiteral("%1 statements, %2 reads:\n").arg(statements).arg(audit.reads()) + audit.breakdown();
    }
    ASSERT_TRUE(paid) << world->logic.LastErrDescrip.toStdString();
    // 300 statements for 50 orders are 6 per order at most, with everything done once per charge
    // included. Reading each line or ingredient by itself would soon go beyond that.
    EXPECT_LE(statements, 300) << breakdown.toStdString();
    RecordProperty("statements", int(statements));

    // The charge is whole: every order produced, the sale paid with one
    // cash movement, the colas out of stock and the tacos made and sold.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 3"), {sale}), Orders);
    EXPECT_EQ(number(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM MovCaja")), cashBefore + 1);
    EXPECT_DOUBLE_EQ(stockEverywhere(Refresco), colas - Orders / 2);
    // The tacos were made for the orders and entered into stock.
    EXPECT_DOUBLE_EQ(stockEverywhere(Tacos), tacos + 2 * Orders);
    // Each order's production wrote its exit of ingredients and its entry
    // of tacos, each movement with its lines, and its note; then the sale
    // went out of stock in one movement.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Cardex")), cardexBefore + 2 * Orders + 1);
    // Of the two movements that production writes for an order, only one carries the order's key,
    // so this count is 50 and not 100.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Cardex c JOIN Orden o ON o.Sys_PK = c.IOrden "
                                    "WHERE o.IVenta = ?"),
                     {sale}),
              Orders);
    // A movement without lines would be a header whose goods nobody can trace.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Cardex c WHERE NOT EXISTS (SELECT 1 FROM DCardex d "
                                    "WHERE d.FK_Cardex_Movimientos = c.Sys_PK)")),
              0);
    // Production leaves one note for each order, however many products the order has.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion")), notesBefore + Orders);
    // Every order costs what its lines cost, and the tacos' last cost is
    // what their last entry valued them at.
    EXPECT_GT(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND cDirecto > 0"), {sale}), 0);
    // Counts the orders whose cost differs from the sum of their lines, direct and indirect cost
    // apart. The small tolerance allows for rounding in the stored amounts.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden o WHERE o.IVenta = ? AND (ABS(o.cDirecto - "
                                    "(SELECT SUM(d.cDirecto) FROM DOrden d WHERE d.FK_Orden_Detalle = o.Sys_PK)) "
                                    "> 0.001 OR ABS(o.cIndirecto - (SELECT SUM(d.cIndirecto) FROM DOrden d WHERE "
                                    "d.FK_Orden_Detalle = o.Sys_PK)) > 0.001)"),
                     {sale}),
              0);
    // The subquery takes the newest line by which the tacos entered stock and divides its value by
    // its quantity, which gives the cost of one taco.
    std::optional<db::Recordset> costs = cnn().OpenRecordset(
        QStringLiteral("SELECT p.CostoUltimo, (SELECT d.Cargos / d.Entrada FROM DCardex d WHERE d.IProducto = p.Sys_PK "
                       "AND d.Entrada > 0 ORDER BY d.Sys_PK DESC LIMIT 1) FROM Producto p WHERE p.Sys_PK = ?"),
        {Tacos});
    ASSERT_TRUE(costs && costs->hasRow());
    EXPECT_GT(costs->field(0).asDouble(), 0);
    // The two costs may be rounded to different places, so half a cent between them is accepted.
    EXPECT_NEAR(costs->field(0).asDouble(), costs->field(1).asDouble(), 0.005);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND "
                                    "(Status <> 2 OR XSalir <> 0)"),
                     {sale}),
              0);
}

TEST_F(TableChargeDbTest, AShortageFoundHalfWayThroughTheOrdersLeavesNothingAndTheNextChargeWritesOnlyItsOwn)
{
    constexpr int Orders = 12;
    const qint64 sale = tableOfOrders(Orders);
    ASSERT_GT(sale, 0);
    // The tacos' first ingredient is enough for half the orders.
    std::optional<db::Recordset> element = cnn().OpenRecordset(
        QStringLiteral("SELECT Elemento, Cantidad FROM qRecetaConstanteTlvn WHERE FK_Producto_Elementos = ? AND "
                       "ITipo = 2 ORDER BY Sys_PK"),
        {Tacos});
    ASSERT_TRUE(element && element->hasRow());
    // The recipe decides which ingredient runs out, so the test does not rely on a fixed product
    // key.
    const qint64 ingredient = element->value(0).toLongLong();
    const double perTaco = element->value(1).toDouble();
    // A quantity of 0 would never run short, and the shortage that this test needs could not
    // happen.
    ASSERT_GT(perTaco, 0);
    const auto setIngredient = [&](double quantity) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Existencias SET Existencia = ? WHERE "
                                                 "FK_Producto_IExistencias = ?"),
                                  {quantity, ingredient}));
    };
    // Two tacos for each of 12 orders are 24, and half of that leaves enough for 12 tacos, that
    // is, for 6 orders.
    setIngredient(perTaco * 2 * Orders / 2);
    const Currency total = world->logic.GetSaleTotal(sale);
    // Used twice with the same arguments, so that only the stock of the ingredient differs between
    // the refused charge and the accepted one.
    const auto charge = [&] {
        return world->logic.PaySale(sale, total, false, QString(), QStringLiteral("M2"),
                                    QDateTime(QDate(2026, 12, 18), QTime(15, 0)), total, Currency(), nullptr, true,
                                    false, nullptr, true);
    };
    const qint64 cardexBefore = number(QStringLiteral("SELECT COUNT(*) FROM Cardex"));
    const qint64 linesBefore = number(QStringLiteral("SELECT COUNT(*) FROM DCardex"));
    const qint64 notesBefore = number(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion"));
    {
        // The script ends with this block, so it covers the refused charge only.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al ejecutar proceso de producción"));
        EXPECT_FALSE(charge());
    }
    EXPECT_EQ(number(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 3"), {sale}), 0);
    // Six orders could be made before the ingredient ran out, yet none of their movements, lines
    // or notes may stay.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Cardex")), cardexBefore);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DCardex")), linesBefore);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion")), notesBefore);

    // With the ingredient bought, the same charge goes through, and writes
    // its own movements only: none of the refused run's comes back.
    setIngredient(100000);
    ASSERT_TRUE(charge()) << world->logic.LastErrDescrip.toStdString();
    // 2 x 12 + 1 = 25 new movements. If work of the refused run had been kept in memory and
    // written now, there would be more.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Cardex")), cardexBefore + 2 * Orders + 1);
    // The notes are counted apart from the movements: 12 for this run, with nothing added for the
    // orders that the refused run had gone through.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion")), notesBefore + Orders);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 3"), {sale}), Orders);
}

} // namespace
