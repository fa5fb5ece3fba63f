#pragma once

#include "framework/db/Connection.h"

#include <QString>
#include <QVariant>

namespace cobro_testing {

// On top of the sample restaurant (customer 1 is the default one): customer
// 2 C002 with a valid tax id, 3 C003 without one, 4 C004 with a bad one;
// sale 10 charged to the default customer, sale 11 to none.
inline bool addInvoiceRows(db::Connection& cnn)
{
    const QString customer =
        QStringLiteral("INSERT INTO Cliente (Sys_PK, Codigo, Nombre, RFC, IDivisa, Tipo) VALUES (?, ?, ?, ?, 1, 1)");
    return cnn.Execute(customer, {2, "C002", QString::fromUtf8("Taquería El Güero"), "TEG010101AB1"}) &&
           cnn.Execute(customer, {3, "C003", "Sin RFC", QVariant()}) &&
           cnn.Execute(customer, {4, "C004", "RFC malo", "XYZ"}) &&
           cnn.Execute(QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, ICliente) VALUES (10, 6, 1), (11, 6, NULL)"));
}

} // namespace cobro_testing
