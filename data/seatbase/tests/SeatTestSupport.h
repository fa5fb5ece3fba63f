/*
 * Gives the seat tests a database fixture whose helpers save one zone or one table through the
 * entity classes and return the new row's key. The zone is saved first, and its key is passed to
 * saveTable. A save that fails is recorded as a test failure but does not stop the test, so a key
 * is returned either way.
 */
#pragma once

// A small floor plan saved the way the floor plan saves one: zones first,
// then each zone's tables pointed at the zone's new key.

#include "data/seatbase/Entities.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

namespace seattest {

struct TableRow
{
    const char* id;
    // Height comes before width: {"M1", 10, 20, 1, 1, 4, 0} is at X 10, Y 20, for 4 persons.
    int x, y, h, w, personas, bandera;
};

class SeatDbTest : public testing_support::DatabaseTest
{
protected:
    qint64 saveZone(const QString& id, int color = 0, bool fumar = false)
    {
        seatbase::tlvnZona z;
        z.AddNew();
        z.setADOCnn(&cnn());
        z.setID(id);
        z.setColor(color);
        z.setFumar(fumar);
        z.setNotas(QStringLiteral("Terraza"));
        z.setMesero(QStringLiteral("W01"));
        z.setArchivo(QStringLiteral("fondo.png"));
        EXPECT_TRUE(z.Update()) << z.lastErrDescrip.toStdString();
        return z.Sys_PK();
    }
    qint64 saveTable(qint64 zone, const TableRow& row)
    {
        seatbase::tlvnMesa m;
        m.AddNew();
        m.setADOCnn(&cnn());
        m.IZona()->SetPrimaryKey(zone);
        m.setBandera(row.bandera);
        m.setID(QLatin1String(row.id));
        m.setMesero(QStringLiteral("W02"));
        m.setNotas(QStringLiteral("junto a la ventana"));
        m.setPersonas(row.personas);
        m.setX(row.x);
        m.setY(row.y);
        m.setH(row.h);
        m.setW(row.w);
        EXPECT_TRUE(m.Update()) << m.lastErrDescrip.toStdString();
        return m.Sys_PK();
    }
};

} // namespace seattest
