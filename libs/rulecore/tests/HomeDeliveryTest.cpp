/*
 * Checks home delivery and the payment notes. A sale waiting with status 4 is sent with a driver
 * (5), may change driver and is delivered (3), while a cancelled one (99) refuses every step.
 * Payment notes live in the sale's notes as a block between two @# marks, next to other text such
 * as the discount marker, so replacing them means cutting out the old block and appending the new
 * one. The cutting is tested on plain strings, the rest against the database.
 */
#include "libs/rulecore/tests/RulesFixture.h"

namespace {

using namespace rules_tests;
using rulecore::cActions;

TEST(PaymentNotesTest, BlocksAreTakenOutOfTheNotes)
{
    struct Case { const char* notes; const char* rest; };
    // An opening mark without a closing one is dropped and its text stays.
    const Case cases[] = {
        {"N", "N"},
        {"", ""},
        {"N\r\n@#P@#", "N\r\n"},
        {"@#P@#", ""},
        {"N @#sin cierre", "N sin cierre"},
        {"A@#P@#B", "AB"},
        // The character right after a block is kept without a look.
        {"@#P@#@#Q@#", "@#Q"},
        {"$pDtoGlobal:10:p$\r\n@#P@#", "$pDtoGlobal:10:p$\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cActions::QuitarNotasDePago(QString::fromLatin1(c.notes)), QString::fromLatin1(c.rest)) << c.notes;
}

// Each test starts with two drivers, keys 1 and 2, and a sale that is ready to be sent. The column
// helper reads from that sale only.
class HomeDeliveryDbTest : public RulesFixture
{
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so it has to be
        // asked for here before the connection is used.
        if (HasFatalFailure())
            return;
        for (int driver : {1, 2})
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Repartidor (Sys_PK, Sys_GUID, Codigo, Nombre) "
                                                     "VALUES (?, ?, ?, 'Repartidor')"),
                                      {driver, QStringLiteral("REPARTIDOR%1").arg(driver), QStringLiteral("R%1").arg(driver)}));
        sale = newSale(QStringLiteral("N"));
        // Status 4 is the starting point for sending, and the earlier delivery note shows later
        // whether a call has overwritten it.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 4, tlvnNota = 'antes' "
                                                 "WHERE Sys_PK = ?"),
                                  {sale}));
    }
    QVariant column(const char* name)
    {
        return cnn().scalar(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(name)), {sale})
            .value_or(QVariant());
    }
};

TEST_F(HomeDeliveryDbTest, ASaleIsSentHandedToAnotherDriverAndDelivered)
{
    ASSERT_TRUE(rules.EnviarOrden(sale, 1)) << rules.LastErrDescrip.toStdString();
    EXPECT_EQ(column("StatusAdministrativo").toInt(), 5);
    EXPECT_EQ(column("IRepartidor").toInt(), 1);
    // Another driver replaces the first one without moving the status.
    ASSERT_TRUE(rules.CambiarRepartidor(sale, 2));
    EXPECT_EQ(column("StatusAdministrativo").toInt(), 5);
    EXPECT_EQ(column("IRepartidor").toInt(), 2);
    // Without a text the earlier delivery note is kept; with one it is replaced. The second call
    // also shows that a sale already delivered can be marked again.
    ASSERT_TRUE(rules.MarcarVentaComoEntregada(sale));
    EXPECT_EQ(column("StatusAdministrativo").toInt(), 3);
    EXPECT_EQ(column("tlvnNota").toString(), QStringLiteral("antes"));
    ASSERT_TRUE(rules.MarcarVentaComoEntregada(sale, QStringLiteral("dejado en portería")));
    EXPECT_EQ(column("tlvnNota").toString(), QStringLiteral("dejado en portería"));
}

TEST_F(HomeDeliveryDbTest, PaymentNotesReplaceTheLastOnesAndKeepTheRest)
{
    ASSERT_TRUE(rules.AsignarNotasDePago(sale, QStringLiteral("P")));
    EXPECT_EQ(column("Notas").toString(), QStringLiteral("N\r\n@#P@#"));
    ASSERT_TRUE(rules.AsignarNotasDePago(sale, QStringLiteral("Q")));
    // Only the block itself is cut out, so the line break before it stays and the new block brings
    // its own: N, two breaks, then the block. Each replacement thus adds one break.
    EXPECT_EQ(column("Notas").toString(), QStringLiteral("N\r\n\r\n@#Q@#"));

    // With empty notes the block is written without a leading line break.
    const qint64 empty = newSale();
    ASSERT_TRUE(rules.AsignarNotasDePago(empty, QStringLiteral("billete de 500")));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {empty})->toString(),
              QStringLiteral("@#billete de 500@#"));

    // The marker is written into notes that already hold a payment block, so the next replacement
    // must cut the block and leave the marker beside it.
    ASSERT_TRUE(rules.DistribuirDescuentosEnVenta(empty, 10));
    ASSERT_TRUE(rules.AsignarNotasDePago(empty, QStringLiteral("tarjeta")));
    EXPECT_DOUBLE_EQ(rules.ObtenerPorcDescuentoGlobal(empty), 10) << "the discount marker stays";
}

TEST_F(HomeDeliveryDbTest, AWrongKeyAMissingOrCancelledSaleChangesNothing)
{
    const qint64 cancelled = newSale(QStringLiteral("N"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99 WHERE Sys_PK = ?"), {cancelled}));
    struct Case { qint64 sale; qint64 driver; const char* message; };
    // A zero key on either side gives the same message, before any sale is looked up; a missing
    // sale and a cancelled one each have their own.
    const Case cases[] = {
        {sale, 0, "No se han indicado los parámetros correctos."},
        {0, 1, "No se han indicado los parámetros correctos."},
        {4242, 1, "No existe la venta 4242."},
        {cancelled, 1, "está cancelada"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(rules.EnviarOrden(c.sale, c.driver));
        EXPECT_EQ(rules.LastErrCode, cActions::RuleError);
        // The texts hold accented letters, so they are read as UTF-8; Latin-1 would break the
        // comparison.
        EXPECT_TRUE(rules.LastErrDescrip.contains(QString::fromUtf8(c.message))) << rules.LastErrDescrip.toStdString();
    }
    // The other three operations are tried on the cancelled sale only, and its row is read
    // afterwards to show that status, notes and driver are as before.
    EXPECT_FALSE(rules.AsignarNotasDePago(cancelled, QStringLiteral("P")));
    EXPECT_FALSE(rules.MarcarVentaComoEntregada(cancelled, QStringLiteral("x")));
    EXPECT_FALSE(rules.CambiarRepartidor(cancelled, 2));
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT StatusAdministrativo, Notas, IRepartidor FROM Venta WHERE Sys_PK = ?"),
                                  {cancelled});
    EXPECT_EQ(rs->field(0).asLong(), 99);
    EXPECT_EQ(rs->field(1).asString(), QStringLiteral("N"));
    EXPECT_TRUE(rs->field(2).isNull());
    // The first case named this sale with a driver of 0, so it must still be waiting.
    EXPECT_EQ(column("StatusAdministrativo").toInt(), 4);
}

} // namespace
