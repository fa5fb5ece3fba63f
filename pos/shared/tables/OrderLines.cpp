/*
 * Turns the order lines of an account into display rows in a single pass, remembering the previous
 * line's course to decide where a separator goes and which band colour applies. The input must
 * already be sorted by course, since each change, even back to an earlier course, opens a new
 * block.
 */
#include "pos/shared/tables/OrderLines.h"

#include "pos/shared/tables/TableServiceState.h"

#include "controls/fingerkit/modif/IndicationsText.h"
#include "framework/core/Vb.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace pos::tableservice {

QList<FilaDeOrden> filasDeOrdenes(db::Recordset rows, const QHash<qint64, QString>& extras, bool borderZone,
                                  int decimals)
{
    QList<FilaDeOrden> grid;
    bool grey = false;
    int previous = -1;
    if (rows.RecordCount() > 0)
        rows.MoveFirst();
    for (; !rows.eof(); rows.MoveNext()) {
        // A line without a course is served with the first.
        const int course = std::max(1, rows.value(QStringLiteral("Tiempo")).toInt());
        // The initial -1 keeps a separator from standing above the first line. Courses 0, 1, 2
        // read as 1, 1, 2, giving one separator, for course 2, before the third line.
        if (previous >= 0 && course != previous) {
            FilaDeOrden courseRow;
            courseRow.esTiempo = true;
            courseRow.tiempo = course;
            grid << courseRow;
            grey = !grey;
        }
        previous = course;
        FilaDeOrden line;
        line.clave = rows.value(QStringLiteral("PKDOrden")).toLongLong();
        // Extras bring their own leading line breaks, so they are appended without a separator; a
        // line without extras adds nothing.
        line.texto = rows.value(QStringLiteral("Descripcion")).toString() + extras.value(line.clave);
        const QString specs =
            fingerkit::modif::NotasMostradas(rows.value(QStringLiteral("Especificaciones")).toString());
        if (!specs.isEmpty())
            line.texto += QLatin1Char('\n') + specs;
        const QDateTime stamp = rows.value(QStringLiteral("Sys_TimeStamp")).toDateTime();
        line.texto += QStringLiteral("\n[") + stamp.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(']');
        const QStringList rates = {rows.value(QStringLiteral("I1Venta")).toString(),
                                   rows.value(QStringLiteral("I2Venta")).toString(),
                                   rows.value(QStringLiteral("I3Venta")).toString(),
                                   rows.value(QStringLiteral("I4Venta")).toString()};
        // Discounts go in per unit, as the order line stores them; importeOrden multiplies them by
        // the quantity.
        line.importe = importeOrden(rows.value(QStringLiteral("Cantidad")).toDouble(),
                                    Currency::fromVariant(rows.value(QStringLiteral("Precio"))),
                                    Currency::fromVariant(rows.value(QStringLiteral("D1"))),
                                    Currency::fromVariant(rows.value(QStringLiteral("D2"))), rates, borderZone,
                                    decimals);
        line.cantidad = vb::Format(rows.value(QStringLiteral("Cantidad")), QString());
        line.gris = grey;
        grid << line;
    }
    return grid;
}

} // namespace pos::tableservice
