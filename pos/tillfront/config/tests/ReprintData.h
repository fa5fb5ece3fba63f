#pragma once

#include "framework/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

#include <gtest/gtest.h>

namespace config_test {

inline void insertRow(db::Connection& cnn, const char* table, const char* columns, QVariantList values)
{
    QStringList names = QString::fromLatin1(columns).split(QLatin1Char(','));
    names << QStringLiteral("Sys_GUID");
    values << QUuid::createUuid().toString(QUuid::Id128);
    const QString marks = QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','));
    ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(QLatin1String(table), names.join(QLatin1Char(',')), marks),
                            values))
        << table << ": " << cnn.lastErrorText().toStdString();
}

// The sale day of the reprint rows.
inline const QDate kDay(2026, 3, 4);

inline QDateTime at(int daysAfter, int hour, int minute = 0)
{
    return QDateTime(kDay.addDays(daysAfter), QTime(hour, minute));
}

// On the sample restaurant: folios 10 to 13 of ticket series "T" (block 1)
// and folio 10 of series "D" (block 2).
//   folio 10: sale 210, processed, cash, movement 7 (150.50 cash, 20 cards,
//             3 vouchers, 4 cheques, 5 deposits)
//   folio 11: sale 211, cancelled (99)
//   folio 12: sale 212, processed, on credit, total 100 - 10 + 14.40 = 104.40
//   folio 13: sale 213, processed, cash, no movement (null)
//   series D folio 10: sale 220, processed, cash
inline void seedTickets(db::Connection& cnn)
{
    const QVariant null;
    insertRow(cnn, "Corte", "Sys_PK,FApertura,Cerrado,ICajero,ICaja", {5, at(0, 8), 0, 1, 1});
    insertRow(cnn, "MovCaja",
              "Sys_PK,TipoDocumento,Fecha,Referencia,ICorte,ICliente,Efectivo,Tarjetas,Vales,Cheques,Depositos,Ingreso",
              {7, 6, at(0, 13), "T-10", 5, 1, 150.5, 20, 3, 4, 5, 1});
    for (const auto& folio : {QVariantList{110, 1, 10}, QVariantList{111, 1, 11}, QVariantList{112, 1, 12},
                              QVariantList{113, 1, 13}, QVariantList{120, 2, 10}})
        insertRow(cnn, "FoliosDocumentos", "Sys_PK,Block,Folio", folio);
    const char* columns = "Sys_PK,Documento,Fecha,Referencia,ICliente,ICaja,ICorte,IFolio,StatusAdministrativo,"
                          "FormaPago,IMovCaja,Subtotal,Descuento1,Impuesto1";
    insertRow(cnn, "Venta", columns, {210, 6, at(0, 13), "T-10", 1, 1, 5, 110, 3, 1, 7, 150, 0, 24});
    insertRow(cnn, "Venta", columns, {211, 6, at(0, 13), "T-11", 1, 1, 5, 111, 99, 1, null, 80, 0, 12.8});
    insertRow(cnn, "Venta", columns, {212, 6, at(0, 14), "T-12", 1, 1, 5, 112, 3, 2, null, 100, 10, 14.4});
    insertRow(cnn, "Venta", columns, {213, 6, at(0, 15), "T-13", 1, 1, 5, 113, 3, 1, null, 50, 0, 8});
    insertRow(cnn, "Venta", columns, {220, 6, at(0, 15), "D-10", 1, 1, 5, 120, 3, 1, 7, 10, 0, 0});
}

// Cash cuts around the day: 21 and 22 closed on it, 23 opened the day
// before and closed at its first instant, 24 still open, 25 closed the day
// before, 26 closed at the first instant of the next day.
inline void seedCuts(db::Connection& cnn)
{
    const QVariant null;
    const char* columns = "Sys_PK,FApertura,FCierre,Cerrado,ICajero,ICaja";
    insertRow(cnn, "Corte", columns, {21, at(0, 8), at(0, 15), 1, 1, 1});
    insertRow(cnn, "Corte", columns, {22, at(0, 15), at(0, 23, 30), 1, 1, 1});
    insertRow(cnn, "Corte", columns, {23, at(-1, 20), at(0, 0), 1, 1, 1});
    insertRow(cnn, "Corte", columns, {24, at(0, 9), at(0, 12), 0, 1, 1});
    insertRow(cnn, "Corte", columns, {25, at(-1, 8), at(-1, 12), 1, 1, 1});
    insertRow(cnn, "Corte", columns, {26, at(0, 16), at(1, 0), 1, 1, 1});
}

} // namespace config_test
