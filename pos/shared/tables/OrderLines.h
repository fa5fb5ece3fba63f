#pragma once

#include "framework/core/Currency.h"
#include "framework/db/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace pos::tableservice {

// A row of the waiter's orders grid: an order line, or the course row
// ("======2 Tiempo=======") that stands between the lines of two courses.
struct FilaDeOrden
{
    bool esTiempo = false;
    int tiempo = 0;          // the course a course row opens
    QString cantidad;        // the quantity as typed
    QString texto;           // description, extras, specifications, "[HH:mm:ss]"
    Currency importe;        // with the line's four taxes
    qint64 clave = 0;        // the DOrden key
    bool gris = false;       // the band of its course: white and grey by turns
};

// The grid rows of the kitchen order lines of an account (the rows of
// ordenesDeCuenta, by course) with their extras by DOrden key: a line
// without a course is served with the first; each change of course adds a
// course row and turns the band.
QList<FilaDeOrden> filasDeOrdenes(db::Recordset rows, const QHash<qint64, QString>& extras, bool borderZone,
                                  int decimals);

} // namespace pos::tableservice
