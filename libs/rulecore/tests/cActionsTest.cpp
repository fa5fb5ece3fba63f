/*
 * Checks the state of a cActions object without a usable database: its start values, how the
 * holder name is normalised by SetObjects, and how the lock operations report that there is no
 * connection. Errors are read from LastErrCode and LastErrDescrip, which the object keeps between
 * calls.
 */
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"

#include <gtest/gtest.h>

#include <QSysInfo>

#include <memory>

using rulecore::cActions;

namespace {

TEST(cActionsTest, ASettingStartsEmptyAndQuantitiesKeepSixDecimals)
{
    cActions rules;
    EXPECT_EQ(rules.DecimalesEnCantidades(), 6);
    EXPECT_EQ(rules.LastErrCode, 0);
    EXPECT_EQ(rules.LastErrDescrip, QString());
    EXPECT_EQ(rules.DecPreMontos, 0);
    EXPECT_FALSE(rules.VenderSinExistencias);
    EXPECT_FALSE(rules.ImpuestoFrontera);
    EXPECT_EQ(rules.Dataobjects(), nullptr);
    EXPECT_EQ(rules.lUM(), nullptr);
    rules.SetDecimalesEnCantidades(3);
    EXPECT_EQ(rules.DecimalesEnCantidades(), 3);
    // Called without an argument it sets 0 and does not bring back the initial 6.
    rules.SetDecimalesEnCantidades();
    EXPECT_EQ(rules.DecimalesEnCantidades(), 0);
}

TEST(cActionsTest, TheHolderIsTrimmedLowerCasedAndCutToThirtyTwo)
{
    const QString host = QSysInfo::machineHostName().trimmed().toLower().left(32);
    struct Case { QString given; QString expected; };
    // Forty letters are cut to 32. A blank or null name falls back to the machine's host name,
    // treated the same way, and to "terminal" if that is empty, so the holder is never empty.
    const Case cases[] = {
        {QStringLiteral("  CAJA1 "), QStringLiteral("caja1")},
        {QString(40, QLatin1Char('X')), QString(32, QLatin1Char('x'))},
        {QStringLiteral("   "), host.isEmpty() ? QStringLiteral("terminal") : host},
        {QString(), host.isEmpty() ? QStringLiteral("terminal") : host},
    };
    for (const Case& c : cases) {
        cActions rules;
        rules.SetObjects(nullptr, nullptr, c.given);
        EXPECT_EQ(rules.holder(), c.expected) << c.given.toStdString();
        EXPECT_FALSE(rules.holder().isEmpty());
    }
}

TEST(cActionsTest, WithoutAConnectionTheLockOperationsFailWithAnError)
{
    cActions rules;
    auto connection = std::make_unique<db::Connection>();
    rules.SetObjects(connection.get(), nullptr, QStringLiteral("caja1"));
    // The connection is destroyed while the rules still refer to it. They must notice this and
    // return null instead of a dangling pointer.
    connection.reset();
    EXPECT_EQ(rules.Dataobjects(), nullptr);

    EXPECT_EQ(rules.SaleLockedBy(1), cActions::NoSale);
    EXPECT_NE(rules.LastErrCode, 0);
    // The code is cleared before each operation, so every one has to report the error itself.
    rules.LastErrCode = 0;
    EXPECT_FALSE(rules.LockSale(1));
    EXPECT_NE(rules.LastErrCode, 0);
    EXPECT_FALSE(rules.LastErrDescrip.isEmpty());
    rules.LastErrCode = 0;
    EXPECT_FALSE(rules.UnLockSale(1));
    EXPECT_NE(rules.LastErrCode, 0);
    rules.LastErrCode = 0;
    EXPECT_FALSE(rules.BloquearVentaConMensaje(1));
    EXPECT_NE(rules.LastErrCode, 0);
}

} // namespace
