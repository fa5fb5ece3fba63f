/*
 * Exercises the sale logic against a test database and judges it by the rows, messages, printed
 * slips and screen calls it leaves behind. The fixture builds one sale world on the test's
 * connection, registers recording screens with it and fills an order into a recording control;
 * operations are then started by name, as a screen would, or called directly. Refusals are checked
 * for their exact text and for an untouched database with no transaction left open. The racing
 * tests give every terminal its own connection and world, and share with the test body just the
 * result lists, under a mutex. A forked process and a held row lock stand in for a crash and for a
 * busy neighbour.
 */
#include "pos/shared/tests/SaleTestSupport.h"

#include "pos/shared/sale/SaleCodes.h"

#include "framework/db/Recordset.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/HeldRows.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "libs/rulecore/cActions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include <QMutex>

#include <unistd.h>

using namespace sale_tests;

namespace {

// Shared state of the tests: one sale world on the fixture's connection, one control that holds
// the order being confirmed, and three screens that record the calls made on them. A test sets the
// database or the settings first, then fills the control with order(), then runs an operation,
// because the operations read the control's fields when they start.
class SaleLogicDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // The order matters: the base class prepares the database, the world is built on its
    // connection, and the screens and the form are handed over last, since they need a world to be
    // given to.
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone. Without this
        // check the world would be built on a connection that may not be usable, and the real
        // cause would be buried under later failures.
        if (HasFatalFailure())
            return;
        world = std::make_unique<SaleWorld>(cnn());
        // New sales are recorded under the current cut, so without an open one nearly every test
        // here would fail with the message about a missing cut. Stopping in SetUp names the cause
        // once.
        ASSERT_GT(world->cash.currentCutKey(), 0);
        for (auto* s : {&counter, &delivery, &tables})
            world->logic.registerScreen(s);
        // The logic is given the form and not the control. The control is constructed with that
        // same form, and the tests keep this pointer just to fill in its fields and to compare
        // them afterwards.
        control = new RecordingControl(&form);
        world->logic.setCurrentForm(&form);
    }

    // Reads one whole number. A query that gives no value comes back as -1, which no COUNT can
    // return, so a broken statement cannot pass for an empty table where a test expects 0.
    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }
    // An order of a kitchen line and a bar line for the sale.
    void order(qint64 sale, qint64 product = Tacos)
    {
        // A sale key of 0 stands for an order whose sale does not exist yet: the operations that
        // create the sale themselves are run after order(0).
        control->Venta_SysPK = qint32(sale);
        control->Mesero_SysPK = qint32(Mesero);
        // Double quotes, a line break and an accented letter go through to the stored notes, so a
        // statement that pasted the text in unescaped, or a wrong character set, would show up
        // when the notes are compared.
        control->NotasGenerales = QStringLiteral("Sin \"sal\"\nrápido");
        // A new collection for each order, so that lines of an earlier order are not confirmed
        // again, and so that a screen can be checked for holding this very collection by comparing
        // the pointers.
        control->ComandaCol = std::make_shared<fingerkit::cItemABCol>();
        // Two of the product at 85 and one drink at 25 make 2 x 85 + 25 = 195. Passing a product
        // key that does not exist spoils this line and leaves the bar line valid, which is what
        // makes a half-written order visible.
        control->ComandaCol->Add(item(product, Cocina, 2, 85));
        control->ComandaCol->Add(item(Refresco, Barra, 1, 25));
    }
    // Starts an operation through Qt's meta-object system, by the name the screens use. The direct
    // connection runs it before invokeMethod returns, so the result is filled in by then. False
    // means either that the operation refused or that no invokable method with that name and a
    // bool result exists; a test that expects a refusal should therefore look at the error text
    // too.
    bool runByName(const char* operation)
    {
        bool result = false;
        const bool ran = QMetaObject::invokeMethod(&world->logic, operation, Qt::DirectConnection,
                                                   Q_RETURN_ARG(bool, result));
        return ran && result;
    }
    // Opens a table for two guests with the default customer, asked for by passing 0. The new
    // sale's key comes back, or 0 when the table is refused, as for one already taken.
    qint64 openTable(const QString& name)
    {
        qint64 customer = 0;
        return world->logic.AbrirMesa(name, Mesero, customer, 2, QString());
    }

    std::unique_ptr<SaleWorld> world;
    QObject form;
    RecordingControl* control = nullptr;
    RecordingScreen counter{pos::sale::screens::Counter};
    RecordingScreen delivery{pos::sale::screens::Delivery};
    RecordingScreen tables{pos::sale::screens::TableService};
};

TEST_F(SaleLogicDbTest, NewTicketCarriesTheCodesTheCutAndAFolio)
{
    struct Case
    {
        qint64 waiter;
        int status;
        QVariant storedWaiter;
    };
    // Waiter keys 0 and -1 both mean nobody and must be stored as NULL, while a real waiter key is
    // stored as it is. The last case also uses status 4, to show that the status comes from the
    // caller and is not fixed at 1.
    for (const Case& c : {Case{0, 1, QVariant()}, Case{-1, 1, QVariant()}, Case{Mesero, 4, QVariant(Mesero)}}) {
        SCOPED_TRACE(c.waiter);
        const std::optional<pos::cAppLogic::CreatedTicket> t = world->logic.CreateTicket(
            Salon, PublicoGeneral, Pesos, QString(), c.waiter, 3, QStringLiteral("nota"), QStringLiteral("n"), c.status);
        ASSERT_TRUE(t) << world->logic.LastErrDescrip.toStdString();
        std::optional<db::Recordset> r = cnn().OpenRecordset(
            QStringLiteral("SELECT v.*, f.Folio FROM Venta v JOIN FoliosDocumentos f ON f.Sys_PK = v.IFolio "
                           "WHERE v.Sys_PK = ?"),
            {t->key});
        ASSERT_TRUE(r && r->hasRow());
        EXPECT_EQ(r->value(QStringLiteral("Documento")).toInt(), 6);
        // The expected day is a constant, so the ticket has to take its date from the logic's own
        // replaceable clock and not from the machine running the test.
        EXPECT_EQ(r->value(QStringLiteral("Fecha")).toDateTime().date(), QDate(2026, 12, 18));
        EXPECT_EQ(r->value(QStringLiteral("StatusAdministrativo")).toInt(), c.status);
        EXPECT_EQ(r->value(QStringLiteral("StatusEntrega")).toInt(), 0);
        EXPECT_EQ(r->value(QStringLiteral("StatusFacturacion")).toInt(), 1);
        EXPECT_EQ(r->value(QStringLiteral("StatusFinanciero")).toInt(), 0);
        EXPECT_EQ(r->value(QStringLiteral("ICaja")).toLongLong(), 1);
        EXPECT_EQ(r->value(QStringLiteral("ICorte")).toLongLong(), world->cash.currentCutKey());
        EXPECT_EQ(r->value(QStringLiteral("Referencia")).toString(), t->reference);
        // The reference is the series code, a dash and the folio of the joined FoliosDocumentos
        // row. Checking it against that row, and not against a fixed number, ties the text shown
        // to the customer to the folio really recorded.
        EXPECT_EQ(t->reference, QStringLiteral("T-%1").arg(r->value(QStringLiteral("Folio")).toLongLong()));
        // NULL is tested with isNull because toLongLong turns a NULL into 0, which would hide a
        // waiter stored as key 0.
        EXPECT_EQ(r->value(QStringLiteral("IAgente")).isNull(), c.storedWaiter.isNull());
        if (!c.storedWaiter.isNull()) {
            EXPECT_EQ(r->value(QStringLiteral("IAgente")).toLongLong(), Mesero);
        }
    }
}

TEST_F(SaleLogicDbTest, ATicketKeepsTheMomentItWasOpened)
{
    // Whole seconds: the column keeps no fractions on either engine.
    const QDateTime moments[] = {QDateTime(QDate(2026, 12, 18), QTime(0, 0, 0)),
                                 QDateTime(QDate(2026, 12, 18), QTime(13, 5, 59, 870)),
                                 QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))};
    // Midnight guards the case where the time part is all zeros. 13:05:59.870 must be stored as
    // 13:05:59: rounding to the nearest second would give 13:06:00. On the last second of the year
    // any shift forward would change the date as well.
    for (const QDateTime& moment : moments) {
        SCOPED_TRACE(moment.toString(Qt::ISODateWithMs).toStdString());
        // The clock captures the moment by copy, so it stays valid after this pass of the loop
        // ends. It remains installed until the next pass replaces it.
        world->logic.TlvnBLogic()->Reloj = [moment] { return moment; };
        const std::optional<pos::cAppLogic::CreatedTicket> t = world->logic.CreateTicket(
            Salon, PublicoGeneral, Pesos, QString(), 0, 0, QString(), QString(), 1);
        ASSERT_TRUE(t) << world->logic.LastErrDescrip.toStdString();
        const QDateTime stored =
            scalar(QStringLiteral("SELECT Fecha FROM Venta WHERE Sys_PK = ?"), {t->key}).toDateTime();
        EXPECT_EQ(stored, QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute(),
                                                         moment.time().second())));
        // The hour is worked out by the server from the stored column. A time-zone shift applied
        // when writing and undone when reading would pass the comparison above, and is caught
        // here.
        EXPECT_EQ(number(QStringLiteral("SELECT HOUR(Fecha) FROM Venta WHERE Sys_PK = ?"), {t->key}),
                  moment.time().hour());
    }
}

TEST_F(SaleLogicDbTest, InactiveSeriesAndFailingSaveUseNoFolio)
{
    // Counted before anything is tried, because the last part compares against it: after a failed
    // save the number of recorded folios has to be the same as at the start.
    const qint64 folios = number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET Activo = 0 WHERE Sys_PK = 1")));
    EXPECT_FALSE(world->logic.CreateTicket(Salon, PublicoGeneral, Pesos, {}, 0, 0, {}, {}, 1));
    EXPECT_EQ(world->logic.LastErrCode, -99);
    EXPECT_EQ(world->logic.LastErrDescrip,
              QStringLiteral("No se puedo crear un folio válido con la serie: T\n Revise que la serie se encuentre "
                             "activa en el BackOffice."));
    // The series has to be active again, or the next attempt would stop at the same refusal and
    // never reach the search for a free folio.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET Activo = 1 WHERE Sys_PK = 1")));

    // Every number ahead of the counter recorded already: the save finds no
    // free folio and says so, with the series, not a number it never took.
    ASSERT_TRUE(cnn().Execute(
        QStringLiteral("INSERT INTO FoliosDocumentos (Sys_GUID, Block, Folio) WITH RECURSIVE n(i) AS (SELECT 1 "
                       "UNION ALL SELECT i + 1 FROM n WHERE i < 1000) SELECT CAST(i AS CHAR), 1, "
                       "(SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = 1) + i FROM n")))
        << cnn().lastErrorText().toStdString();
    // With the counter at 0 the rows just inserted occupy folios 1 to 1000, so the search for a
    // free number has to give up within that stretch. The refusal differs from the one for an
    // inactive series: here the series was found, but no number in it could be taken.
    EXPECT_FALSE(world->logic.CreateTicket(Salon, PublicoGeneral, Pesos, {}, 0, 0, {}, {}, 1));
    EXPECT_EQ(world->logic.LastErrCode, -99);
    EXPECT_EQ(world->logic.LastErrDescrip,
              QStringLiteral("No se pudo guardar folio T (La serie 'T' no tiene folios libres.)"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta")), 0);
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // Frees the numbers above the counter again. This relies on the refused save having left
    // FolioActual where it was; had the counter moved, the rows up to it would survive and the
    // folio count compared below would not match.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM FoliosDocumentos WHERE Block = 1 AND Folio > "
                                             "(SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = 1)")));

    // A customer that does not exist makes the save fail: the folio goes back.
    EXPECT_FALSE(world->logic.CreateTicket(Salon, 999, Pesos, {}, 0, 0, {}, {}, 1));
    // The text after the bracket comes from the failing save itself, so just the fixed beginning
    // is compared.
    EXPECT_TRUE(world->logic.LastErrDescrip.startsWith(QStringLiteral("Error al guarda venta (")));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos")), folios);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta")), 0);
    EXPECT_EQ(cnn().transactionLevel(), 0);
}

TEST_F(SaleLogicDbTest, TheFirstMissingOfCutCurrencyAndSeriesGivesItsMessageAndNothingIsWritten)
{
    const qint64 cut = world->cash.currentCutKey();
    // Makes the open cut unfindable by moving it to another primary key, which keeps the rest of
    // the row as it was and can be undone by the same call with the keys swapped. The ASSERT
    // inside returns from the lambda and not from the test.
    const auto moveCut = [&](qint64 from, qint64 to) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Corte SET Sys_PK = ? WHERE Sys_PK = ?"), {to, from}))
            << cnn().lastErrorText().toStdString();
    };
    const QString noFolio = QStringLiteral("No se puedo crear un folio válido con la serie: %1\n Revise que la serie "
                                           "se encuentre activa en el BackOffice.");
    // A series key of 0 means that the series is looked up by its code. A key other than 0 decides
    // alone, so 999 is refused even though the code T beside it is a good one. The message always
    // quotes the code from the settings, which is why an empty code leaves a gap at the end of its
    // first line.
    const struct
    {
        const char* why;
        bool cutMissing;
        qint64 currency;
        qint64 seriesKey;
        const char* seriesCode;
        QString message;
    } cases[] = {
        // Each one missing alone, then with everything after it missing too:
        // the first in the order cut, currency, series speaks.
        {"cut", true, Pesos, 0, "T", QStringLiteral("Error al obtener corte actual en la nueva venta (no hay corte abierto)")},
        {"cut first", true, 999, 0, "ZZ",
         QStringLiteral("Error al obtener corte actual en la nueva venta (no hay corte abierto)")},
        {"currency", false, 999, 0, "T", QStringLiteral("Error al obtener divisa (la divisa 999 no existe)")},
        {"currency first", false, 999, 999, "T", QStringLiteral("Error al obtener divisa (la divisa 999 no existe)")},
        {"series code", false, Pesos, 0, "ZZ", noFolio.arg(QStringLiteral("ZZ"))},
        {"series without code", false, Pesos, 0, "", noFolio.arg(QString())},
        {"series key", false, Pesos, 999, "T", noFolio.arg(QStringLiteral("T"))},
        {"credit-note series", false, Pesos, 2, "D", noFolio.arg(QStringLiteral("D"))},
        {"invoice series by code", false, Pesos, 0, "F", noFolio.arg(QStringLiteral("F"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        world->logic.Settings.gTicketSeries = QString::fromUtf8(c.seriesCode);
        world->logic.Settings.gTicketSeriesKey = c.seriesKey;
        if (c.cutMissing)
            moveCut(cut, cut + 1000);
        const std::optional<pos::cAppLogic::CreatedTicket> t =
            world->logic.CreateTicket(Salon, PublicoGeneral, c.currency, {}, 0, 0, {}, {}, 1);
        // The cut goes back before the checks, so that the next case finds it in place whatever
        // this one gave.
        if (c.cutMissing)
            moveCut(cut + 1000, cut);
        EXPECT_FALSE(t);
        EXPECT_EQ(world->logic.LastErrCode, rulecore::cActions::RuleError);
        EXPECT_EQ(world->logic.LastErrDescrip, c.message);
        EXPECT_EQ(cnn().transactionLevel(), 0);
    }
    // The same refusals inside the counter's sale with its order.
    world->logic.Settings.gTicketSeries = QStringLiteral("T");
    // Series and cut are good again, so the currency is the one thing missing.
    // CrearVentaConComanda takes no currency argument; it uses the default from the settings,
    // which is why the bad key goes there.
    world->logic.Settings.gTicketSeriesKey = 0;
    world->logic.Settings.gDefaultCurrency = 999;
    fingerkit::cItemABCol lines;
    lines.Add(item(Tacos, Cocina, 1, 85));
    bool saleFailed = false;
    EXPECT_FALSE(world->logic.CrearVentaConComanda(lines, PublicoGeneral, {}, {}, 1, false, &saleFailed));
    // The flag tells the caller that it was the sale that failed. The message keeps the inner
    // reason whole and puts its own beginning in front of it.
    EXPECT_TRUE(saleFailed);
    EXPECT_EQ(world->logic.LastErrDescrip,
              QStringLiteral("Error al guardar venta. Error al obtener divisa (la divisa 999 no existe)"));
    EXPECT_EQ(cnn().transactionLevel(), 0);

    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos")), 0);
    // The counters are looked at as well as the recorded folios: a counter that moved without a
    // folio row would leave a gap in the numbering that the row count cannot show.
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(FolioActual) FROM BlockDocumentos")), 0);
}

TEST_F(SaleLogicDbTest, TheTicketSeriesIsFoundByKeyOrByCodeAndTheSaleKeepsTheRateOfItsCurrency)
{
    // 17.25 has an exact binary form, so the comparison with Currency::fromDouble below cannot
    // fail through rounding.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Divisa SET TCambio = 17.25 WHERE Sys_PK = ?"), {Pesos}));
    const struct
    {
        qint64 key;
        const char* code;
        const char* reference;
    } cases[] = {
        {0, "T", "T-1"},
        {0, " t ", "T-2"}, // the code without regard to case or blanks around it
        {1, "", "T-3"},    // the key wins over the code
        {1, "ZZ", "T-4"},
    };
    // The four cases share one counter, so the references run from T-1 to T-4 however the series
    // was found. A lookup that landed on another series would break the run, and Block is checked
    // as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        world->logic.Settings.gTicketSeriesKey = c.key;
        world->logic.Settings.gTicketSeries = QString::fromUtf8(c.code);
        const std::optional<pos::cAppLogic::CreatedTicket> t =
            world->logic.CreateTicket(Salon, PublicoGeneral, Pesos, {}, 0, 0, {}, {}, 1);
        ASSERT_TRUE(t) << world->logic.LastErrDescrip.toStdString();
        EXPECT_EQ(t->reference, QLatin1String(c.reference));
        std::optional<db::Recordset> r = cnn().OpenRecordset(
            QStringLiteral("SELECT v.Referencia, v.TipoCambio, v.IDivisa, v.ICaja, f.Block FROM Venta v "
                           "JOIN FoliosDocumentos f ON f.Sys_PK = v.IFolio WHERE v.Sys_PK = ?"),
            {t->key});
        ASSERT_TRUE(r && r->hasRow());
        // Fields are read by position, so these checks follow the order of the SELECT list:
        // reference, rate, currency, register, series.
        EXPECT_EQ(r->field(0).asString(), QLatin1String(c.reference));
        EXPECT_EQ(r->field(1).asCurrency(), Currency::fromDouble(17.25));
        EXPECT_EQ(r->field(2).asLong(), Pesos);
        EXPECT_EQ(r->field(3).asLong(), 1);
        EXPECT_EQ(r->field(4).asLong(), 1);
    }
}

TEST_F(SaleLogicDbTest, TheCounterSaleTakesItsFolioAfterItsOrderAndLinesJustBeforeItsCommit)
{
    // The series row, which every till of the series waits for, is written
    // only once the order and the sale lines are: while they are written
    // the counter has not moved and the sale carries no folio yet.
    world->logic.Settings.gTicketSeries = QStringLiteral("T");
    world->logic.Settings.gTicketSeriesKey = 0;
    const qint64 before = number(QStringLiteral("SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = 1"));
    QStringList seen;
    // Called by the logic in the middle of the sale, after each stage of writing. The queries use
    // the same connection as the sale and so see its uncommitted rows. Each entry holds the step,
    // how far the counter has moved and how many sales have a folio. A folio taken at the start
    // would give "ordenes 1 1" and not "ordenes 0 0".
    world->logic.workProgress = [&](const char* step) {
        const qint64 counter = number(QStringLiteral("SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = 1"));
        const qint64 withFolio = number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE IFolio IS NOT NULL"));
        seen << QStringLiteral("%1 %2 %3").arg(QLatin1String(step)).arg(counter - before).arg(withFolio);
    };
    fingerkit::cItemABCol lines;
    lines.Add(item(Tacos, Cocina, 1, 85));
    lines.Add(item(Refresco, Barra, 1, 25));
    const std::optional<qint64> sale = world->logic.CrearVentaConComanda(lines, PublicoGeneral, {}, {}, 1, false);
    // The callback refers to local variables of this test and would go on adding entries during
    // the second sale below, so it is removed as soon as the first one is over.
    world->logic.workProgress = nullptr;
    ASSERT_TRUE(sale) << world->logic.LastErrDescrip.toStdString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ordenes 0 0"), QStringLiteral("lineas 0 0")}));
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // Then the folio: the next number, recorded once, in the sale.
    std::optional<db::Recordset> r = cnn().OpenRecordset(
        QStringLiteral("SELECT v.Referencia, f.Folio, f.Block FROM Venta v JOIN FoliosDocumentos f ON f.Sys_PK = v.IFolio "
                       "WHERE v.Sys_PK = ?"),
        {*sale});
    ASSERT_TRUE(r && r->hasRow());
    // The counter gives the last folio used, so the sale gets before + 1 and the counter ends on
    // that same number. Starting from 0 the reference is T-1.
    EXPECT_EQ(r->field(0).asString(), QStringLiteral("T-%1").arg(before + 1));
    EXPECT_EQ(r->field(1).asLong(), before + 1);
    EXPECT_EQ(r->field(2).asLong(), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = 1")), before + 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {*sale}), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {*sale}), 2);

    // A series that runs out at the end leaves no sale, no order and no
    // folio behind, and says so as before.
    ASSERT_TRUE(cnn().Execute(
        QStringLiteral("INSERT INTO FoliosDocumentos (Sys_GUID, Block, Folio) WITH RECURSIVE n(i) AS (SELECT 1 "
                       "UNION ALL SELECT i + 1 FROM n WHERE i < 1000) SELECT CAST(i AS CHAR), 1, "
                       "(SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = 1) + i FROM n")))
        << cnn().lastErrorText().toStdString();
    // One good sale with two orders is already there, so the failing one is measured against these
    // counts and not against zero.
    const qint64 sales = number(QStringLiteral("SELECT COUNT(*) FROM Venta"));
    const qint64 orders = number(QStringLiteral("SELECT COUNT(*) FROM Orden"));
    bool saleFailed = false;
    // The folio comes last, so by the time it is refused the orders and lines of this sale have
    // been written. Unchanged counts below therefore show a real rollback and not merely an early
    // refusal.
    EXPECT_FALSE(world->logic.CrearVentaConComanda(lines, PublicoGeneral, {}, {}, 1, false, &saleFailed));
    EXPECT_TRUE(saleFailed);
    EXPECT_EQ(world->logic.LastErrDescrip,
              QStringLiteral("Error al guardar venta. No se pudo guardar folio T (La serie 'T' no tiene folios libres.)"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta")), sales);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), orders);
    EXPECT_EQ(number(QStringLiteral("SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = 1")), before + 1);
    EXPECT_EQ(cnn().transactionLevel(), 0);
}

TEST_F(SaleLogicDbTest, TerminalsCreatingSalesAtOnceNeverShareAFolio)
{
    constexpr int Terminals = 12;
    constexpr int SalesEach = 3;
    QMutex guard;
    QStringList references;
    QStringList errors;
    // The callback runs for all terminals at the same time, each with its own connection. Whatever
    // it shares with the others has to be under the mutex; the strings returned are joined to the
    // errors, so that a terminal that never took part fails the test too.
    const QStringList unopened = database().raceTerminals(Terminals, [&](db::Connection& terminal, int t) {
        // A world belongs to one connection. The fixture's own world is not touched from here.
        SaleWorld mine(terminal);
        for (int i = 0; i < SalesEach; ++i) {
            QString reference;
            QString error;
            // Alternates the two ways of taking a folio, so that both compete in each round.
            // Terminal 0 creates a ticket, a counter sale and a ticket; terminal 1 does the
            // reverse. Over 12 terminals with 3 sales each that makes 18 of either kind.
            if ((t + i) % 2 == 0) {
                const std::optional<pos::cAppLogic::CreatedTicket> created =
                    mine.logic.CreateTicket(Salon, PublicoGeneral, Pesos, {}, 0, 0, {}, {}, 1);
                if (created)
                    reference = created->reference;
                else
                    error = mine.logic.LastErrDescrip;
            } else {
                // The counter's sale with its order: the folio is taken in
                // the sale's own transaction.
                fingerkit::cItemABCol lines;
                lines.Add(item(Tacos, Cocina, 1, 85));
                const std::optional<qint64> sale =
                    mine.logic.CrearVentaConComanda(lines, PublicoGeneral, {}, {}, 1, false);
                if (sale) {
                    const std::optional<QVariant> ref =
                        terminal.scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {*sale});
                    // A reference that cannot be read becomes "?", which matches no expected
                    // folio, so the final comparison fails and the sale is not silently left out.
                    reference = ref ? ref->toString() : QStringLiteral("?");
                } else {
                    error = mine.logic.LastErrDescrip;
                }
            }
            // Locked after the database work is finished. Holding it earlier would make the
            // terminals take turns, and the race would disappear.
            QMutexLocker lock(&guard);
            if (error.isEmpty())
                references << reference;
            else
                errors << error;
        }
    });
    errors << unopened;
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(references.size(), Terminals * SalesEach);
    QStringList expected;
    for (int n = 1; n <= Terminals * SalesEach; ++n)
        expected << QStringLiteral("T-%1").arg(n);
    // Terminals finish in no fixed order, so both lists are sorted before comparing. The sort is
    // by text, with T-10 before T-2, which does no harm as both sides are sorted the same way.
    std::sort(references.begin(), references.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(references, expected);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(DISTINCT IFolio) FROM Venta")), Terminals * SalesEach);
    // 36 sales must leave the counter at 36. A higher value would mean that numbers were used up
    // by attempts that did not keep them.
    EXPECT_EQ(number(QStringLiteral("SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = 1")), Terminals * SalesEach);
}

// An order with a quantity or price a sale cannot carry is refused whole,
// saying which line and why; the sale keeps what it had. A quantity of a
// few grams or half a portion is taken.
TEST_F(SaleLogicDbTest, AnOrderWithANonPositiveQuantityANegativePriceOrAnOverflowingAmountIsRefused)
{
    const qint64 sale = openTable(QStringLiteral("5"));
    ASSERT_GT(sale, 0) << world->logic.LastErrDescrip.toStdString();
    // NaN is here because every ordinary comparison with it is false, so a check written as
    // "quantity <= 0" would let it through. 1e-9 is above zero as a double and is still refused
    // like zero, while 0.001 is taken. The two overflowing amounts are 1e15 x 85 = 8.5e16 and 1e13
    // x 85000 = 8.5e17: a large quantity alone is not the only way to get there.
    const struct
    {
        double quantity;
        qint64 price;
        const char* refusal;
    } cases[] = {
        {0, 85, "La cantidad de Tacos no es válida: debe ser mayor que cero."},
        {-3, 25, "La cantidad de Tacos no es válida: debe ser mayor que cero."},
        {1e-9, 85, "La cantidad de Tacos no es válida: debe ser mayor que cero."},
        {std::nan(""), 85, "La cantidad de Tacos no es válida: debe ser mayor que cero."},
        {3, -25, "El precio de Tacos no es válido: no puede ser negativo."},
        {1e15, 85, "El importe de Tacos excede el máximo que se puede registrar."},
        {1e13, 85000, "El importe de Tacos excede el máximo que se puede registrar."},
        {0.5, 85, nullptr},
        {0.001, 85, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        // Counted anew for each case, since a case that is accepted adds orders and lines to the
        // same sale.
        const qint64 orders = number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale});
        const qint64 lines = number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale});
        fingerkit::cItemABCol order;
        // The valid drink comes first in the order. Were lines checked one at a time while being
        // written, the drink would already be stored when the tacos are refused, and the counts
        // below would show it.
        order.Add(item(Refresco, Barra, 1, 25));
        auto tacos = item(Tacos, Cocina, c.quantity, c.price);
        // The refusals name the line by its description, so the expected texts depend on this
        // value.
        tacos->Descripcion = QStringLiteral("Tacos");
        order.Add(tacos);
        const bool taken = world->logic.CRActualizarVenta(order, sale, Mesero, QString());
        if (!c.refusal) {
            EXPECT_TRUE(taken) << world->logic.LastErrDescrip.toStdString();
            continue;
        }
        EXPECT_FALSE(taken);
        EXPECT_EQ(world->logic.LastErrDescrip, QString::fromUtf8(c.refusal));
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), orders);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), lines);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND (Cantidad <= 0 OR "
                                        "Precio < 0)"),
                         {sale}),
                  0);
    }
    // Just the quantities 0.5 and 0.001 are accepted. Each gives a kitchen slip and a bar slip, so
    // 2 x 2 = 4; a refused order must print nothing.
    EXPECT_EQ(world->printed.size(), 4u) << "two orders taken, each with its kitchen and bar slips";
}

TEST_F(SaleLogicDbTest, TableOrderWritesOneOrderPerCentreAndPrintsAfterTheCommit)
{
    const qint64 sale = openTable(QStringLiteral("5"));
    ASSERT_GT(sale, 0) << world->logic.LastErrDescrip.toStdString();
    order(sale);
    ASSERT_TRUE(runByName(pos::sale::ops::SMActualizarCuentaMesa)) << world->logic.LastErrDescrip.toStdString();

    // Ordered by key, which gives the order of creation, so that the first slip printed can be
    // matched with the first order written and the second with the second.
    std::optional<db::Recordset> orders =
        cnn().OpenRecordset(QStringLiteral("SELECT Sys_PK FROM Orden WHERE IVenta = ? ORDER BY Sys_PK"), {sale});
    ASSERT_TRUE(orders);
    QList<qint64> keys;
    for (; !orders->eof(); orders->MoveNext())
        keys << orders->value(0).toLongLong();
    ASSERT_EQ(keys.size(), 2);
    ASSERT_EQ(world->printed.size(), 2u);
    EXPECT_EQ(world->printed[0].key, keys[0]);
    EXPECT_EQ(world->printed[1].key, keys[1]);
    // Depth 0 means that no transaction was open when the slip was printed. A slip sent earlier
    // could reach the kitchen for an order that is rolled back afterwards.
    EXPECT_EQ(world->printed[0].depth, 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE Notas = ?"), {control->NotasGenerales}), 2);
    // The screen comes back and reads its accounts again: the panel shows
    // the selected account with the order just confirmed.
    EXPECT_EQ(tables.calls, (QStringList{QStringLiteral("show"), QStringLiteral("raise"),
                                         QStringLiteral("ActualizarTodo")}));
}

TEST_F(SaleLogicDbTest, FailingOrderRollsEverythingBackAndTheRetryWritesOnce)
{
    const qint64 sale = openTable(QStringLiteral("7"));
    ASSERT_GT(sale, 0);
    order(sale, 9999);  // a product that does not exist
    EXPECT_FALSE(runByName(pos::sale::ops::SMActualizarCuentaMesa));
    EXPECT_FALSE(world->logic.LastErrDescrip.isEmpty());
    // The error text is also offered as a Qt property, for callers that know the logic just as a
    // QObject; both ways have to give the same text.
    EXPECT_EQ(world->logic.property("LastErrorDescription").toString(),
              world->logic.TlvnBLogic()->LastErrDescrip);
    // The bar line of this order was valid. A row left in any of the three tables would mean that
    // the order was written piece by piece.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DOrden")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta")), 0);
    EXPECT_TRUE(world->printed.empty());
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // After a refusal the tables screen is not brought back to the front.
    EXPECT_TRUE(tables.calls.isEmpty());

    // The same world is used for the retry. Lines or orders remembered from the failed attempt
    // would turn up as more than two orders or slips.
    order(sale);
    ASSERT_TRUE(runByName(pos::sale::ops::SMActualizarCuentaMesa));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), 2);
    EXPECT_EQ(world->printed.size(), 2u);
}

TEST_F(SaleLogicDbTest, DeliveryOrderWithTicketAtOrderCreatesTheSaleInTheSameTransaction)
{
    // Customer and notes of a delivery come from its screen and not from the order control, and
    // are read when the operation runs.
    delivery.SysPK_Cliente = PublicoGeneral;
    delivery.NotasVenta = QStringLiteral("Calle 5 'A'");
    world->logic.Settings.gTicketAtOrder = true;

    order(0, 9999);
    EXPECT_FALSE(runByName(pos::sale::ops::EDCrearVentaDespuesComandar));
    EXPECT_TRUE(world->logic.LastErrDescrip.startsWith(QStringLiteral("Error al guardar venta. ")));
    // The prefix alone would tell the cashier nothing, so the text has to be longer than the
    // prefix: the reason must follow it.
    EXPECT_GT(world->logic.LastErrDescrip.size(), QStringLiteral("Error al guardar venta. ").size());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos")), 0);

    order(0);
    ASSERT_TRUE(runByName(pos::sale::ops::EDCrearVentaDespuesComandar)) << world->logic.LastErrDescrip.toStdString();
    std::optional<db::Recordset> r = cnn().OpenRecordset(
        QStringLiteral("SELECT Sys_PK, StatusAdministrativo, ICliente, Notas FROM Venta"));
    ASSERT_TRUE(r && r->hasRow());
    EXPECT_EQ(r->value(QStringLiteral("StatusAdministrativo")).toInt(), 4);
    EXPECT_EQ(r->value(QStringLiteral("ICliente")).toLongLong(), PublicoGeneral);
    EXPECT_EQ(r->value(QStringLiteral("Notas")).toString(), delivery.NotasVenta);
    const qint64 sale = r->value(QStringLiteral("Sys_PK")).toLongLong();
    // The control carries a waiter, because order() sets one, yet the orders of a delivery are
    // stored without any.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND IAgente IS NULL"), {sale}), 2);
    EXPECT_TRUE(delivery.calls.contains(QStringLiteral("Actualizar 1")));
}

TEST_F(SaleLogicDbTest, DeliveryWithoutTicketAtOrderAndCancelsWriteNothing)
{
    order(0);
    ASSERT_TRUE(runByName(pos::sale::ops::EDCrearVentaDespuesComandar));
    // Two shared pointers are compared, so the screen must hold the same collection and not a
    // copy. No sale is written at this point; the order waits on the screen until a customer has
    // been found.
    EXPECT_EQ(delivery.ComandaCol, control->ComandaCol);
    EXPECT_EQ(delivery.NotasGenerales, control->NotasGenerales);
    EXPECT_EQ(delivery.calls.last(), QStringLiteral("BuscarCliente 1 '' 0"));

    const qint64 sale = openTable(QStringLiteral("9"));
    order(sale);
    // Called without a return argument, unlike runByName, so whether the call succeeded is not
    // seen here. The calls recorded on the tables screen further down show that it ran.
    QMetaObject::invokeMethod(&world->logic, pos::sale::ops::SMComandaCancelada, Qt::DirectConnection);
    EXPECT_TRUE(runByName(pos::sale::ops::CRComandaCancelada));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), 0);
    // The one sale is the table opened above. Cancelling an order drops the order and leaves the
    // account open.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta")), 1);
    EXPECT_EQ(tables.calls,
              (QStringList{QStringLiteral("ActualizarTodo"), QStringLiteral("show"), QStringLiteral("raise")}))
        << "the tables are read again when the order is dropped";
    EXPECT_EQ(counter.calls.first(), QStringLiteral("CancelCommandInFastFood"));
}

TEST_F(SaleLogicDbTest, CounterSaleAndItsOrderAreOneUnitOfWork)
{
    order(0, 9999);
    EXPECT_FALSE(runByName(pos::sale::ops::CRCrearVenta));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta")), 0);
    order(0);
    ASSERT_TRUE(runByName(pos::sale::ops::CRCrearVenta)) << world->logic.LastErrDescrip.toStdString();
    const qint64 sale = number(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta"));
    // The counter goes on to charge the sale, so it has to be given the key of the sale just
    // created. The failed attempt before left no sale, which makes the highest key the right one.
    EXPECT_EQ(counter.calls.first(), QStringLiteral("RealizarCobro %1").arg(sale));
    EXPECT_EQ(world->printed.size(), 2u);
}

TEST_F(SaleLogicDbTest, ACounterOrderConfirmedBeforeItsCustomerIsSavedWithItsSaleAtOnce)
{
    order(0, 9999);
    EXPECT_FALSE(runByName(pos::sale::ops::CRCrearVentaDespuesComandar));
    EXPECT_TRUE(world->logic.LastErrDescrip.startsWith(QStringLiteral("Error al guardar venta. ")));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta")), 0);
    EXPECT_TRUE(counter.calls.isEmpty());

    order(0);
    ASSERT_TRUE(runByName(pos::sale::ops::CRCrearVentaDespuesComandar)) << world->logic.LastErrDescrip.toStdString();
    const qint64 sale = number(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // The status is part of the condition, so a sale stored with another status gives no customer
    // and the comparison fails.
    EXPECT_EQ(number(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = ? AND StatusAdministrativo = 1"), {sale}),
              PublicoGeneral);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 2);
    EXPECT_EQ(world->printed.size(), 2u);
    EXPECT_EQ(counter.ComandaCol, control->ComandaCol);
    EXPECT_EQ(counter.NotasGenerales, control->NotasGenerales);
    // Just the last two calls are compared, in their order: the screen learns the key of the sale
    // before it is asked to find a customer, and so has something to assign the customer to.
    EXPECT_EQ(counter.calls.mid(counter.calls.size() - 2),
              (QStringList{QStringLiteral("VentaComandada %1").arg(sale), QStringLiteral("BuscarCliente")}));

    // The customer step names the sale's customer while it is open and unpaid.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Cliente (Sys_PK, Codigo, Nombre) VALUES (?, ?, ?)"),
                              {2, QStringLiteral("C2"), QStringLiteral("María")}));
    EXPECT_TRUE(world->logic.AsignarClienteVenta(sale, 2, QStringLiteral("sin 'sal'")));
    EXPECT_EQ(number(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    // StatusFinanciero 2 marks the sale as paid. From then on the customer is fixed, and the
    // refusal has to leave customer 2 in place.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = 2 WHERE Sys_PK = ?"), {sale}));
    EXPECT_FALSE(world->logic.AsignarClienteVenta(sale, PublicoGeneral, QString()));
    EXPECT_FALSE(world->logic.LastErrDescrip.isEmpty());
    EXPECT_EQ(number(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
}

TEST_F(SaleLogicDbTest, TheOpenCounterSalesAreTheOpenUnpaidTicketsWithoutATableOfTheCurrentCutAndThoseAClosedCutLeft)
{
    // Gives 0 when the ticket could not be created, so that one check over the eight keys below is
    // enough to stop the test before a missing sale confuses the result.
    const auto ticket = [this](const QString& table, int status) {
        const std::optional<pos::cAppLogic::CreatedTicket> t = world->logic.CreateTicket(
            Salon, PublicoGeneral, Pesos, table, 0, 0, QString(), QString(), status);
        return t ? t->key : 0;
    };
    // Eight tickets, of which three belong in the list: the one with an order, the empty one and
    // the one a closed cut left. The other five each differ in a single respect: a table, status
    // 4, paid, cancelled, or a cut that is still open.
    const qint64 ordered = ticket(QString(), 1);
    order(ordered);
    ASSERT_TRUE(runByName(pos::sale::ops::CRActualizarVenta)) << world->logic.LastErrDescrip.toStdString();
    const qint64 empty = ticket(QString(), 1);
    const qint64 table = ticket(QStringLiteral("7"), 1);
    const qint64 delivery = ticket(QString(), 4);
    const qint64 charged = ticket(QString(), 1);
    const qint64 cancelled = ticket(QString(), 1);
    const qint64 leftByTheLastCut = ticket(QString(), 1);
    const qint64 otherCut = ticket(QString(), 1);
    ASSERT_TRUE(ordered && empty && table && delivery && charged && cancelled && leftByTheLastCut && otherCut);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = 2 WHERE Sys_PK = ?"), {charged}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99 WHERE Sys_PK = ?"),
                              {cancelled}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Corte (Sys_GUID, FApertura, Cerrado, ICajero, ICaja) "
                                             "VALUES (?, ?, 1, 1, 1)"),
                              {QStringLiteral("CORTE-ANTERIOR"), QDateTime(QDate(2026, 11, 30), QTime(8, 0))}));
    // A cut still open elsewhere keeps its own sales.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Corte (Sys_GUID, FApertura, Cerrado, ICajero, ICaja) "
                                             "VALUES (?, ?, 0, 1, 1)"),
                              {QStringLiteral("CORTE-AJENO"), QDateTime(QDate(2026, 11, 30), QTime(9, 0))}));
    // The keys of the two cuts are given by the database, so the sales are moved to them through
    // the Sys_GUID texts chosen at the insert.
    const QString toCut = QStringLiteral("UPDATE Venta SET ICorte = (SELECT Sys_PK FROM Corte WHERE Sys_GUID = ?) "
                                         "WHERE Sys_PK = ?");
    ASSERT_TRUE(cnn().Execute(toCut, {QStringLiteral("CORTE-ANTERIOR"), leftByTheLastCut}));
    ASSERT_TRUE(cnn().Execute(toCut, {QStringLiteral("CORTE-AJENO"), otherCut}));

    const std::optional<QList<pos::cAppLogic::OpenCounterSale>> open = world->logic.VentasAbiertasMostrador();
    ASSERT_TRUE(open);
    ASSERT_EQ(open->size(), 3);
    EXPECT_EQ(open->at(0).key, ordered);
    EXPECT_EQ(open->at(0).orders, 2);
    // 2 x 85 + 25 = 195, compared in raw units so that no rounding is involved.
    EXPECT_EQ(open->at(0).total.raw(), Currency::fromUnits(195).raw());
    EXPECT_EQ(open->at(0).reference,
              cnn().scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {ordered})->toString());
    EXPECT_FALSE(open->at(0).customer.isEmpty());
    EXPECT_EQ(open->at(1).key, empty);
    EXPECT_EQ(open->at(1).orders, 0);
    EXPECT_EQ(open->at(1).lines, 0);
    EXPECT_EQ(open->at(1).total.raw(), 0);
    // A closed cut of this register passed its open sale on.
    EXPECT_EQ(open->at(2).key, leftByTheLastCut);
    EXPECT_EQ(open->at(0).lines,
              number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {ordered}));
    EXPECT_GT(open->at(0).lines, 0);
    // Cancelled orders do not count; the sale's lines still do (a drink
    // is a line of no order).
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Orden SET Status = 4 WHERE IVenta = ?"), {ordered}));
    EXPECT_EQ(world->logic.VentasAbiertasMostrador()->at(0).orders, 0);
    // The list is read again while the first reading is kept, so the number of lines is compared
    // with what it was before the orders were cancelled.
    EXPECT_EQ(world->logic.VentasAbiertasMostrador()->at(0).lines, open->at(0).lines);
}

TEST_F(SaleLogicDbTest, ALockOfATerminalThatNoLongerAnswersIsTakenOnlyAfterTheQuestionAndWithTheRight)
{
    const qint64 sale = openTable(QStringLiteral("3"));
    gatekeep::UserManager users;
    users.SetConnection(&cnn());
    // The logic's objects are taken out, given the user manager and set back as a whole, so
    // everything else the world had put there stays as it was.
    pos::cAppLogic::Objects objects = world->logic.objects();
    objects.gUM = &users;
    world->logic.SetObjects(objects);
    const QString question =
        QStringLiteral("La venta actual está bloqueada por la terminal «mesero7» (Floorpad en el equipo barra), que "
                       "no responde desde hace 5 minutos.");
    const QString refusal = QStringLiteral("No tiene el permiso para tomar el bloqueo de una terminal que no responde.");
    const struct
    {
        const char* what;
        const char* user;
        int silentSeconds;
        ui::Answer answer;          // to the question
        const char* supervisor;     // who authorises when asked; nullptr: cancelled
        QString expected;           // the message after the question, if any
        bool taken;
    } cases[] = {
        {"administrator takes it", "admin", 300, ui::Answer::Yes, nullptr, QString(), true},
        {"administrator says no", "admin", 300, ui::Answer::No, nullptr, QString(), false},
        {"cashier without the right", "cajero", 300, ui::Answer::Yes, nullptr, refusal, false},
        {"cashier with a supervisor", "cajero", 300, ui::Answer::Yes, "admin", QString(), true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(users.Login()->Login(QLatin1String(c.user), QLatin1String(c.user))) << c.what;
        // Stands in for the dialog that asks for a supervisor. No credentials means that the
        // dialog was cancelled, which ends in the refusal about the missing right; the
        // administrator's credentials let the cashier go on without a further message.
        users.setSupervisorPrompt([&c](const QString&, const QString&) -> std::optional<gatekeep::Credentials> {
            if (!c.supervisor)
                return std::nullopt;
            return gatekeep::Credentials{QLatin1String(c.supervisor), QLatin1String(c.supervisor)};
        });
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM SesionTerminal")));
        // An earlier case may have taken the lock over, so each case hands it back to the silent
        // terminal before it starts.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = 'mesero7' WHERE Sys_PK = ?"), {sale}));
        // The last signal is set relative to the server's clock. Using the clock of the test
        // machine would let a difference between the two change the five minutes quoted in the
        // question.
        const std::optional<db::Recordset> now = cnn().OpenRecordset(QStringLiteral("SELECT NOW()"));
        ASSERT_TRUE(now && now->hasRow());
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO SesionTerminal (Terminal, Programa, Equipo, UltimaSenal, "
                                                 "Senales) VALUES ('mesero7', 'Floorpad', 'barra', ?, 9)"),
                                  {now->field(0).asDateTime().addSecs(-c.silentSeconds)}));
        ScriptedMessages messages;
        messages.expectMessage(c.answer, question);
        if (!c.expected.isEmpty())
            messages.expectMessage(ui::Answer::Ok, c.expected);
        EXPECT_EQ(world->logic.BloquearVenta(sale), c.taken) << c.what;
        EXPECT_TRUE(messages.allConsumed()) << c.what;
        // One message when the question settles it, two when the refusal follows. This also
        // catches a message that was shown without being expected.
        EXPECT_EQ(messages.texts().size(), c.expected.isEmpty() ? 1 : 2) << c.what;
        // Sys_Info holds the name of the workstation that has the sale. It becomes caja1 when the
        // lock is taken over and must still read mesero7 otherwise.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_Info = ?"),
                         {c.taken ? QStringLiteral("caja1") : QStringLiteral("mesero7")}),
                  1)
            << c.what;
        users.LogOut();
    }

    // A terminal that signalled within the limit keeps its lock: no question.
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = 'mesero7' WHERE Sys_PK = ?"), {sale}));
    // The administrator is logged in and would be allowed to take over a silent terminal. With a
    // signal of this very moment that right does not count, and the plain refusal appears.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE SesionTerminal SET UltimaSenal = NOW()")));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("La venta actual se encuentra bloqueada por otro usuario."));
    EXPECT_FALSE(world->logic.BloquearVenta(sale));
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_Info = 'mesero7'")), 1);
}

TEST_F(SaleLogicDbTest, SaleLockRefusals)
{
    ScriptedMessages messages;
    const qint64 sale = openTable(QStringLiteral("3"));
    // The workstation "otra" has no session row written by this test, so nothing says that it fell
    // silent and the lock is refused without a question.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = 'otra' WHERE Sys_PK = ?"), {sale}));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("¡Imposible continuar!\r\nLa venta actual se encuentra "
                                                          "bloqueada por otro usuario."));
    EXPECT_FALSE(world->logic.BloquearVenta(sale));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_Info = 'otra'")), 1);

    // The same workstation written in another case holds it already.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = 'CAJA1' WHERE Sys_PK = ?"), {sale}));
    EXPECT_TRUE(world->logic.BloquearVenta(sale));
    EXPECT_TRUE(world->logic.DesbloquearVenta(sale));
    // COALESCE counts both NULL and an empty text as unlocked, so the check does not depend on
    // which of the two the unlocking writes.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE COALESCE(Sys_Info, '') = ''")), 1);

    world->logic.sale.defaultCustomer = 0;
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("No se puede continuar porque no existe un cliente predeterminado."));
    EXPECT_FALSE(world->logic.LoadOrderCustomer(0, 0));
    // A customer row that is not there refuses, saying so.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("no existe el cliente indicado"));
    EXPECT_FALSE(world->logic.LoadOrderCustomer(0, 4242));
    EXPECT_EQ(messages.texts().size(), 3);
    // The default customer is still 0 here, so the customer found can come from nowhere but the
    // sale, which was opened with the default of that time.
    const std::optional<pos::cAppLogic::OrderCustomer> c = world->logic.LoadOrderCustomer(sale, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->customer, PublicoGeneral);
    EXPECT_EQ(c->customerType, 1);
    EXPECT_EQ(c->centre, Salon);
}

TEST_F(SaleLogicDbTest, TablesOpenWithTheDefaultCustomerAndKeepTheirTexts)
{
    // Passed by reference: 0 asks for the default customer, and the key really used is written
    // back, as the check below shows.
    qint64 customer = 0;
    const qint64 sale = world->logic.AbrirMesa(QStringLiteral("5"), Mesero, customer, 4, QStringLiteral("ventana"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(customer, PublicoGeneral);
    EXPECT_EQ(number(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = ?"), {sale}), PublicoGeneral);
    // The table is taken: a second opening gets nothing.
    EXPECT_EQ(openTable(QStringLiteral("5")), 0);
    EXPECT_FALSE(world->logic.LastErrDescrip.isEmpty());

    // An apostrophe, a line break and the LIKE wildcards % and _ must come back unchanged. They
    // would break or alter a statement built by joining texts.
    const QString note = QStringLiteral("O'Brien\n50% _x_");
    EXPECT_TRUE(world->logic.ActualizarTicket(sale, QStringLiteral("5+6"), 3, PublicoGeneral, 6, note));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT TlvnNota FROM Venta WHERE Sys_PK = ?"), {sale})->toString(), note);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT tlvnMesa FROM Venta WHERE Sys_PK = ?"), {sale})->toString(),
              QStringLiteral("5+6"));
    // No sale of that key: nothing was updated, and that is no success.
    EXPECT_FALSE(world->logic.ActualizarTicket(987654, QStringLiteral("x"), 0, 0, 0, {}));
    EXPECT_FALSE(world->logic.LastErrDescrip.isEmpty());
    // A charged account keeps its table, waiter and guests.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 3, StatusFinanciero = 2 "
                                             "WHERE Sys_PK = ?"),
                              {sale}));
    // The update tries to change table and guests together. Both must keep the earlier values,
    // "5+6" and 6, so a partial update would be noticed.
    EXPECT_FALSE(world->logic.ActualizarTicket(sale, QStringLiteral("7"), 3, PublicoGeneral, 2, QString()));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT tlvnMesa FROM Venta WHERE Sys_PK = ?"), {sale})->toString(),
              QStringLiteral("5+6"));
    EXPECT_EQ(number(QStringLiteral("SELECT TlvnPersonas FROM Venta WHERE Sys_PK = ?"), {sale}), 6);
}

TEST_F(SaleLogicDbTest, TwentyTerminalsOpeningTableFiveLeaveOneAccount)
{
    QMutex guard;
    QList<qint64> opened;
    const QStringList failures = database().raceTerminals(20, [&](db::Connection& terminal, int) {
        SaleWorld mine(terminal);
        qint64 customer = 0;
        const qint64 key = mine.logic.AbrirMesa(QStringLiteral("5"), Mesero, customer, 2, QString());
        QMutexLocker lock(&guard);
        // The 19 terminals that lose get no key and are simply not recorded; their refusal is the
        // expected outcome and not a failure.
        if (key > 0)
            opened << key;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(opened.size(), 1);
    // Counts the accounts in the table as well: a terminal could be told that it failed and still
    // leave a second open account behind.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = '5' AND StatusAdministrativo IN (1, 2)")),
              1);
}

TEST_F(SaleLogicDbTest, OpenAccountsViewListsOpenAccountsOfTheCentre)
{
    const qint64 open = openTable(QStringLiteral("1"));
    const qint64 closed = openTable(QStringLiteral("2"));
    const qint64 paid = openTable(QStringLiteral("3"));
    ASSERT_TRUE(open > 0 && closed > 0 && paid > 0);
    order(open);
    ASSERT_TRUE(runByName(pos::sale::ops::SMActualizarCuentaMesa));
    ASSERT_TRUE(world->logic.TlvnBLogic()->AgregarPropina(open, Currency::fromUnits(20)));
    // The view lists statuses 1 and 2, so an account that is closed but not yet paid still shows,
    // and status 3 takes it off the list.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?"), {closed}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 3 WHERE Sys_PK = ?"), {paid}));

    std::optional<db::Recordset> r = cnn().OpenRecordset(
        QStringLiteral("SELECT Sys_PK, IAgente AS Mesero, tlvnMesa, tlvnPersonas, tlvnNota, Total, "
                       "StatusAdministrativo, Referencia, ICliente, Subtotal, Descuento1, Descuento2, "
                       "Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4 AS Impuestos, ImporteAdicional AS Propina, "
                       "Notas AS NotasVenta FROM qVentasServicioMesa WHERE ICConsumo = ? ORDER BY Sys_PK"),
        {Salon});
    ASSERT_TRUE(r);
    QList<qint64> keys;
    for (; !r->eof(); r->MoveNext()) {
        keys << r->value(0).toLongLong();
        if (keys.last() == open) {
            // The view keeps the tip in a column of its own, while SaleTotalRaw includes it. The
            // two columns are therefore added before comparing, in raw whole units.
            const std::optional<qint64> total = world->logic.SaleTotalRaw(open);
            ASSERT_TRUE(total);
            EXPECT_EQ(r->field(QStringLiteral("Total")).asCurrency().raw()
                          + r->field(QStringLiteral("Propina")).asCurrency().raw(),
                      *total);
            EXPECT_EQ(r->field(QStringLiteral("Propina")).asCurrency(), Currency::fromUnits(20));
        }
    }
    EXPECT_EQ(keys, (QList<qint64>{open, closed}));
    // A view that ignored the centre would show the same accounts under centre 2 as well.
    r = cnn().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM qVentasServicioMesa WHERE ICConsumo = 2"));
    ASSERT_TRUE(r && r->hasRow());
    EXPECT_EQ(r->value(0).toLongLong(), 0);
}

TEST_F(SaleLogicDbTest, NotesPromptAsksAgainUntilARequiredTextComes)
{
    ScriptedMessages messages;
    // With a required text the blank answer is not accepted, so one call uses up both inputs.
    // Cancelling ends the asking with an empty text, and when the text is optional the blanks are
    // returned exactly as typed.
    messages.expectInput(QStringLiteral("  "));
    messages.expectInput(QStringLiteral("Sin 'hielo'\nya"));
    EXPECT_EQ(world->logic.Notas(1), QStringLiteral("Sin 'hielo'\nya"));
    messages.expectInput(std::nullopt);
    EXPECT_EQ(world->logic.Notas(1), QString());
    messages.expectInput(QStringLiteral("  "));
    EXPECT_EQ(world->logic.Notas(0), QStringLiteral("  "));
}

// A confirm of two kitchen and bar lines by another process on its own
// connection, which ends itself at `step` ("impresion": at the kitchen
// print, after the commit).
[[noreturn]] void confirmInAnotherProcess(const testing_support::TestDatabase& database, qint64 sale,
                                          const QString& step)
{
    // The child opens its own connection. The one it inherits by forking is the parent's, and two
    // processes talking over it would mix up their statements.
    std::unique_ptr<db::Connection> own = database.openAnother();
    SaleWorld mine(*own);
    mine.logic.workProgress = [step](const char* done) {
        // _exit ends the process at once, without destructors, so no rollback is sent. What
        // becomes of the open transaction is left to the server, as after a real crash. The code 9
        // differs from the 0 and 1 of a normal end, so a run that never reached the step is
        // noticed.
        if (step == QLatin1String(done))
            ::_exit(9);
    };
    mine.logic.sale.printOrder = [step](qint64) {
        if (step == QLatin1String("impresion"))
            ::_exit(9);
    };
    fingerkit::cItemABCol lines;
    lines.Add(item(Tacos, Cocina, 2, 85));
    lines.Add(item(Refresco, Barra, 1, 25));
    ::_exit(mine.logic.CRActualizarVenta(lines, sale, Mesero, QString()) ? 0 : 1);
}

TEST_F(SaleLogicDbTest, AProcessKilledDuringAConfirmLeavesAllItsOrdersAndLinesOrNone)
{
    // The fast style forks on the spot, so the child knows the sale created below. The threadsafe
    // style would start the program again and run the test from its beginning, with a different
    // sale.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::optional<pos::cAppLogic::CreatedTicket> t =
        world->logic.CreateTicket(Salon, PublicoGeneral, Pesos, QString(), Mesero, 2, {}, {}, 1);
    ASSERT_TRUE(t);
    // Orders, order lines, sale lines, and whether the sale has a subtotal yet. The last one shows
    // that the totals belong to the same unit of work as the rows.
    const auto counts = [&] {
        return QList<qint64>{
            number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {t->key}),
            number(QStringLiteral("SELECT COUNT(*) FROM DOrden d JOIN Orden o ON o.Sys_PK = d.FK_Orden_Detalle "
                                  "WHERE o.IVenta = ?"),
                   {t->key}),
            number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {t->key}),
            number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND Subtotal > 0"), {t->key})};
    };
    // Both steps are reported after rows have been written and before the commit. That the parent
    // finds nothing shows that the orders were not committed on their own.
    for (const char* step : {"ordenes", "lineas"}) {
        SCOPED_TRACE(step);
        EXPECT_EXIT(confirmInAnotherProcess(database(), t->key, QString::fromLatin1(step)),
                    ::testing::ExitedWithCode(9), "");
        EXPECT_EQ(counts(), (QList<qint64>{0, 0, 0, 0}));
    }
    // Killed at the kitchen print: the confirm was committed whole.
    EXPECT_EXIT(confirmInAnotherProcess(database(), t->key, QStringLiteral("impresion")),
                ::testing::ExitedWithCode(9), "");
    // Two orders with one line each, two sale lines and the subtotal: the child died at its first
    // slip, when the commit had already been made.
    EXPECT_EQ(counts(), (QList<qint64>{2, 2, 2, 1}));
}

// Opening a table takes a folio of the series all the tills share; here
// another till holds that series row (its own sale being written) while
// this one opens a table.
class TableOpeningConflictDbTest : public SaleLogicDbTest
{
protected:
    // Another till holds the series row from now for `hold`.
    std::unique_ptr<testing_support::HeldRows> holdSeries(std::chrono::milliseconds hold)
    {
        // A short lock timeout on this connection makes a try give up while the row is still held.
        // With a longer one the first try could simply wait for the 1500 ms to pass, and trying
        // again would never be exercised.
        EXPECT_TRUE(cnn().setLockTimeout(1));
        // Setting the column to itself locks the series rows without changing a number, so the
        // folios expected afterwards are not affected.
        auto held = std::make_unique<testing_support::HeldRows>(
            database(), QStringLiteral("UPDATE BlockDocumentos SET FolioActual = FolioActual"), hold);
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that gives back a pointer.
        EXPECT_TRUE(held->error().isEmpty()) << held->error().toStdString();
        return held;
    }

    qint64 accounts(const QString& table)
    {
        return number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = ?"), {table});
    }
};

// The first try waits for the row and is refused; the table is opened on a
// later try, once, with its folio, and the waiter sees no error.
TEST_F(TableOpeningConflictDbTest, ATableOpenedWhileAnotherTillHoldsTheSeriesOpensOnceItLetsGo)
{
    const auto holder = holdSeries(std::chrono::milliseconds(1500));
    const qint64 key = openTable(QStringLiteral("7"));
    holder->done();
    ASSERT_GT(key, 0) << world->logic.LastErrDescrip.toStdString();
    // The refused first try had an error of its own. It must not be left behind once a later try
    // has succeeded.
    EXPECT_TRUE(world->logic.LastErrDescrip.isEmpty()) << world->logic.LastErrDescrip.toStdString();
    EXPECT_EQ(accounts(QStringLiteral("7")), 1);
    const std::optional<db::Recordset> row = cnn().OpenRecordset(
        QStringLiteral("SELECT StatusAdministrativo, IFolio, Referencia FROM Venta WHERE Sys_PK = ?"), {key});
    ASSERT_TRUE(row && row->hasRow());
    EXPECT_EQ(row->field(0).asLong(), qint64(pos::sale::CuentaAbierta));
    EXPECT_GT(row->field(1).asLong(), 0);
    EXPECT_FALSE(row->field(2).asString().isEmpty());
    EXPECT_EQ(cnn().transactionLevel(), 0);
}

// Held through every try: the waiter is told why, nothing is written, and
// the next table opens at once.
TEST_F(TableOpeningConflictDbTest, ATableOtherTillsKeepUndoingIsToldAndNothingIsWritten)
{
    // Far longer than the tries can last, so none of them gets the row. The hold is ended by
    // release() and not by waiting for it to run out.
    const auto holder = holdSeries(std::chrono::minutes(2));
    const qint64 key = openTable(QStringLiteral("8"));
    // Both answers are kept before anything else runs on the connection, because the queries of
    // the later checks could change what it reports about its last refusal.
    const bool told = !world->logic.LastErrDescrip.isEmpty();
    const bool conflict = cnn().refusedByConflict();
    holder->release();
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(told);
    EXPECT_TRUE(conflict);
    EXPECT_EQ(accounts(QStringLiteral("8")), 0);
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // The same table is opened again, which shows that the refused attempt did not leave it marked
    // as taken.
    const qint64 next = openTable(QStringLiteral("8"));
    EXPECT_GT(next, 0) << world->logic.LastErrDescrip.toStdString();
    EXPECT_EQ(accounts(QStringLiteral("8")), 1);
}

} // namespace
