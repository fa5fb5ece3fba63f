#pragma once

// Rows the table-opening and customer tests add to the sample restaurant:
// a floor plan, open accounts, places and customers.

#include "framework/db/Connection.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

namespace mesa_test {

inline QString guid()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// One zone holding a table for each ID, in place of the sample's plan.
inline void addPlan(db::Connection& cnn, const QStringList& ids)
{
    ASSERT_TRUE(cnn.Execute(QStringLiteral("DELETE FROM tlvnMesa")) && cnn.Execute(QStringLiteral("DELETE FROM tlvnZona")))
        << cnn.lastErrorText().toStdString();
    ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO tlvnZona (Sys_PK, Sys_GUID, ID) VALUES (1, ?, 'A')"), {guid()}))
        << cnn.lastErrorText().toStdString();
    for (const QString& id : ids)
        ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO tlvnMesa (Sys_GUID, IZona, ID, Personas) VALUES (?, 1, ?, 4)"),
                                {guid(), id}))
            << cnn.lastErrorText().toStdString();
}

// An account on a table; status 1 open, 2 bill printed, 3 and above closed.
inline void addAccount(db::Connection& cnn, const QString& table, int status = 1)
{
    ASSERT_TRUE(cnn.Execute(
        QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, tlvnMesa, StatusAdministrativo) VALUES (?, 6, ?, ?)"),
        {guid(), table, status}))
        << cnn.lastErrorText().toStdString();
}

// México (52) with Jalisco (Guadalajara 33, Zapopan 33) and Colima (Colima 312).
inline void addPlaces(db::Connection& cnn)
{
    const QList<QPair<QString, QVariantList>> rows = {
        {QStringLiteral("INSERT INTO Pais (Sys_PK, Sys_GUID, Codigo, CodigoTel, Nombre) VALUES (?, ?, ?, ?, ?)"),
         {1, guid(), QStringLiteral("MX"), QStringLiteral("52"), QStringLiteral("México")}},
        {QStringLiteral("INSERT INTO EdoProv (Sys_PK, Sys_GUID, Codigo, IPais, Nombre) VALUES (?, ?, ?, ?, ?)"),
         {1, guid(), QStringLiteral("JAL"), 1, QStringLiteral("Jalisco")}},
        {QStringLiteral("INSERT INTO EdoProv (Sys_PK, Sys_GUID, Codigo, IPais, Nombre) VALUES (?, ?, ?, ?, ?)"),
         {2, guid(), QStringLiteral("COL"), 1, QStringLiteral("Colima")}},
        {QStringLiteral("INSERT INTO Ciudad (Sys_PK, Sys_GUID, Codigo, CodigoTel, Estado, Nombre) VALUES (?, ?, ?, ?, ?, ?)"),
         {1, guid(), QStringLiteral("GDL"), QStringLiteral("33"), 1, QStringLiteral("Guadalajara")}},
        {QStringLiteral("INSERT INTO Ciudad (Sys_PK, Sys_GUID, Codigo, CodigoTel, Estado, Nombre) VALUES (?, ?, ?, ?, ?, ?)"),
         {2, guid(), QStringLiteral("ZAP"), QStringLiteral("33"), 1, QStringLiteral("Zapopan")}},
        {QStringLiteral("INSERT INTO Ciudad (Sys_PK, Sys_GUID, Codigo, CodigoTel, Estado, Nombre) VALUES (?, ?, ?, ?, ?, ?)"),
         {3, guid(), QStringLiteral("COL"), QStringLiteral("312"), 2, QStringLiteral("Colima")}},
    };
    for (const auto& row : rows)
        ASSERT_TRUE(cnn.Execute(row.first, row.second)) << cnn.lastErrorText().toStdString();
}

struct CustomerRow
{
    qint64 key;
    QString code;
    QString name;
    QString ownPhone;      // Cliente.Telefonos
    QString addressPhone;  // Domicilio.Telefonos ("" : no address)
    QString street;
    QString colonia;
    QString postcode;
    qint64 city = 0;
};

inline void addCustomer(db::Connection& cnn, const CustomerRow& c)
{
    QVariant address;
    if (!c.addressPhone.isEmpty() || !c.street.isEmpty()) {
        ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO Domicilio (Sys_PK, Sys_GUID, Direccion, Colonia, CodPos, "
                                               "Telefonos, ICiudad) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                {c.key, guid(), c.street, c.colonia, c.postcode, c.addressPhone,
                                 c.city > 0 ? QVariant(c.city) : QVariant()}))
            << cnn.lastErrorText().toStdString();
        address = c.key;
    }
    ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO Cliente (Sys_PK, Sys_GUID, Codigo, Nombre, Telefonos, "
                                           "Domicilio1, IDivisa, Tipo) VALUES (?, ?, ?, ?, ?, ?, 1, 1)"),
                            {c.key, guid(), c.code, c.name, c.ownPhone, address}))
        << cnn.lastErrorText().toStdString();
}

// The sample restaurant with the places and two customers: 10 "C010" Pedro
// O'Brien with an address in Guadalajara, 11 "C011" Pedro Ruiz without one,
// in place of the sample's places and customers other than the default one.
class CustomersFixture : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The sample's CRM person and organisation live in a sample city.
        for (const char* sql : {"DELETE FROM Cliente WHERE Sys_PK <> 1", "DELETE FROM Domicilio",
                                "DELETE FROM Persona", "DELETE FROM Organizacion", "DELETE FROM Ciudad",
                                "DELETE FROM EdoProv", "DELETE FROM Pais"})
            ASSERT_TRUE(cnn().Execute(QLatin1String(sql))) << cnn().lastErrorText().toStdString();
        addPlaces(cnn());
        addCustomer(cnn(), CustomerRow{10, "C010", "Pedro O'Brien", "", "3312345678", "Av. Juárez|123", "Centro",
                                       "44100", 1});
        addCustomer(cnn(), CustomerRow{11, "C011", "Pedro Ruiz", "", "", "", "", "", 0});
    }
};

} // namespace mesa_test
