/*
 * Supplies a ready database to tests that derive from CrmWorld. SetUp() runs the base fixture
 * first, then adds the rows through insert(), which returns the key of each new row; the keys the
 * tests need end up in the member keys. Rows are written in the order of their references, so a
 * category or status exists before the row that names it.
 */
#pragma once

// The rows the project and relation tests stand on: an executive, two
// persons and two organisations with their categories, project roles, a
// goal, the activity type 4 and the relation type and roles 1 and 2 that
// marketing names by key; written straight, each with its GUID.

#include "framework/testing/TestDatabase.h"

#include <QUuid>

#include <gtest/gtest.h>

class CrmWorld : public testing_support::DatabaseTest
{
protected:
    // Each key stays 0 until SetUp() has inserted its row. The rows with fixed keys have no member
    // here.
    struct Keys
    {
        qint64 agente = 0;
        qint64 persona = 0;
        qint64 persona2 = 0;
        qint64 organizacion = 0;
        qint64 organizacion2 = 0;
        qint64 rolGerente = 0;
        qint64 rolTecnico = 0;
        qint64 status = 0;
        qint64 meta = 0;
    };

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp() only ends that function, so without this check the
        // inserts would go on without a prepared database.
        if (HasFatalFailure())
            return;
        keys.agente = insert("Agente", {"Codigo", "Nombre"}, {"E01", "Ana O'Hara"});
        const qint64 ctPersona = insert("CtPersona", {"Descripcion"}, {"Clientes"});
        keys.persona = insert("Persona", {"Apellido1", "Nombre", "AutoID", "ICategoria"},
                              {"O'Brien", "Eva", "OBRIEN EVA", ctPersona});
        keys.persona2 = insert("Persona", {"Apellido1", "Nombre", "AutoID", "ICategoria"},
                               {"Ruiz", "Luis", "RUIZ LUIS", ctPersona});
        const qint64 ctOrganizacion = insert("CtOrganizacion", {"Descripcion"}, {"Hoteles"});
        keys.organizacion = insert("Organizacion", {"Nombre", "ICategoria"}, {"Hotel Sol", ctOrganizacion});
        keys.organizacion2 = insert("Organizacion", {"Nombre", "ICategoria"}, {"Grupo Mar", ctOrganizacion});
        keys.rolGerente = insert("MDRolProyecto", {"Nombre"}, {"Gerente"});
        keys.rolTecnico = insert("MDRolProyecto", {"Nombre"}, {QString::fromUtf8("Técnico")});
        keys.status = insert("MDStatus", {"ID", "Nombre"}, {"ABIERTA", "Abierta"});
        keys.meta = insert("Meta", {"Descripcion", "IStatus"}, {"Cerrar d'Alba", keys.status});
        // From here on Sys_PK is given explicitly, because these rows are looked up by fixed
        // numbers. The relation type 1 goes in before the two roles that refer to it.
        insert("MDTpActividad", {"Sys_PK", "Nombre"}, {4, QString::fromUtf8("Llamada de cortesía")});
        insert("TpRelacion", {"Sys_PK", "Descripcion", "MTipo"}, {1, QString::fromUtf8("Colaborador de"), 1});
        insert("MDRol", {"Sys_PK", "Nombre", "ITpRelacion", "bPersonas"}, {1, "Colaborador", 1, 1});
        insert("MDRol", {"Sys_PK", "Nombre", "ITpRelacion", "bOrganizaciones"}, {2, "Empresa", 1, 1});
    }

    // A row with its GUID; its key.
    qint64 insert(const char* table, std::initializer_list<const char*> columns, QVariantList values)
    {
        // Names, marks and values all begin with the GUID, so they stay in step. For Agente with
        // Codigo and Nombre the statement is INSERT INTO Agente (Sys_GUID, Codigo, Nombre) VALUES
        // (?, ?, ?).
        QStringList names{QStringLiteral("Sys_GUID")};
        QStringList marks{QStringLiteral("?")};
        for (const char* c : columns) {
            names << QLatin1String(c);
            marks << QStringLiteral("?");
        }
        const QString guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        values.prepend(guid);
        // Values are bound, so O'Brien needs no escaping. EXPECT is used because the ASSERT macros
        // cannot stand in a function that returns a value.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(QLatin1String(table), names.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", "))),
                                  values))
            << table << ": " << cnn().lastErrorText().toStdString();
        return scalar(QStringLiteral("SELECT Sys_PK FROM %1 WHERE Sys_GUID = ?").arg(QLatin1String(table)), {guid})
            .toLongLong();
    }

    Keys keys;
};
