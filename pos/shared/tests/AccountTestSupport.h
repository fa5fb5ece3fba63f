#pragma once

#include "pos/shared/sale/cAppLogic.h"

#include "framework/db/Connection.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

namespace account_tests {

// A table account opened through the sale logic, as the screens open one.
inline qint64 openAccount(pos::cAppLogic& logic, const QString& name, qint64 waiter)
{
    qint64 customer = 0;
    const qint64 key = logic.AbrirMesa(name, waiter, customer, 4, QStringLiteral("Mesa"));
    EXPECT_GT(key, 0) << logic.LastErrDescrip.toStdString();
    return key;
}

// A column of a sale; nothing when it cannot be read.
inline QVariant saleColumn(db::Connection& cnn, qint64 sale, const char* name)
{
    return cnn.scalar(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(name)), {sale})
        .value_or(QVariant());
}

// The open account of that name; 0 when there is none.
inline qint64 openSaleNamed(db::Connection& cnn, const QString& name)
{
    return cnn.scalar(QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = ? AND StatusAdministrativo = 1"), {name})
        .value_or(QVariant())
        .toLongLong();
}

} // namespace account_tests
