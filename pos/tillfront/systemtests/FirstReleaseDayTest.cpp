#include "pos/tillfront/systemtests/Till.h"

#include "setup/shared/SampleDatabase.h"

#include "framework/schema/Schema.h"
#include "framework/testing/TestDatabase.h"
#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The cashier program on a restaurant's database of the first release after
// a day of sales (version1.day.sql under framework/schema/tests/data): the
// set-up that registers it at the workstation upgrades it, and the next day
// goes on from it.
class FirstReleaseDaySystemTest : public system_tests::TillSystemTest
{
protected:
    FirstReleaseDaySystemTest() { firstRelease = true; }
};

TEST_F(FirstReleaseDaySystemTest, TheStartUpgradesTheDatabaseAndTheNextDayGoesOnFromTheOneBefore)
{
    openCashSession();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(Version) FROM ut_version_esquema")), schema::Schema::Version);
    if (!testing_support::TestDatabase::useMariaDb()) {
        // The file as it was, beside it.
        const QFileInfo file(setup::SampleDatabase::databaseFile(vqruntime::Folders::path(vqruntime::Folder::Data)));
        EXPECT_EQ(file.absoluteDir()
                      .entryList({file.fileName() + QStringLiteral(".esquema1-*.bak")}, QDir::Files)
                      .size(),
                  1);
    }
    // The day before as it was: its five tickets in its closed cut, the
    // cancelled one among them, and what they came to.
    EXPECT_EQ(count(QStringLiteral("SELECT Cerrado FROM Corte WHERE Sys_PK = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE ICorte = 1 AND Documento = 6")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE ICorte = 1 AND StatusAdministrativo = 99")), 1);
    const QString dayBefore = QStringLiteral(
        "SELECT SUM(Subtotal + Impuesto1) FROM Venta WHERE ICorte = 1 AND Documento = 6 AND StatusAdministrativo <> 99");
    EXPECT_EQ(Currency::fromVariant(scalar(dayBefore)), Currency::parse(u"371.20").value());
    const qint64 cut = count(QStringLiteral("SELECT Sys_PK FROM Corte WHERE Cerrado = 0"));
    EXPECT_GT(cut, 1);

    // A counter sale in cash, whose ticket goes on from the series of the
    // day before.
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    tap("btnNueva", counter);
    tap("btnAceptarPred");
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    tap("btnNota", find("picFormaCobro"));
    payCash(counter, "150");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE ICorte = ? AND Referencia = 'T-6' AND "
                                   "StatusFinanciero = 2"),
                    {cut}),
              1);

    // The first ticket of the day before, found by the ticket search (its
    // statement reads the indexes the upgrade added: FirstReleaseTest).
    QWidget* search = findTicket(QStringLiteral("T-1"));
    ASSERT_TRUE(search);
    tap("cmdCancelar", search);
    EXPECT_FALSE(shown("frmBuscarTicket"));

    // The cut counts this day's sale alone; the day before keeps its own.
    messages.expectMessage(ui::Answer::Yes,
                           QStringLiteral("¿Desea realizar el corte de caja? Una vez realizado no se puede deshacer."));
    tap("btnCorte", find("frmFastFood"));
    EXPECT_EQ(count(QStringLiteral("SELECT Cerrado FROM Corte WHERE Sys_PK = ?"), {cut}), 1);
    const QStringList counts = printed().filter(QStringLiteral("EFECTIVO EN CAJA"));
    ASSERT_EQ(counts.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    EXPECT_EQ(printedAmount(counts.first(), QStringLiteral("TOTAL VENTAS")), Currency::parse(u"133.40").value())
        << counts.first().toStdString();
    EXPECT_EQ(Currency::fromVariant(scalar(dayBefore)), Currency::parse(u"371.20").value());
}

} // namespace
