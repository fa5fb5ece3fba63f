#pragma once

#include "pos/shared/AppCore.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/WaiterPassword.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

// The program's long-lived objects on the test's database, with waiters and
// consumption centres of the test's own:
//   Agente 11 "M11" "Ana" (captain), 12 "M12" "Beto", 13 "M13" "Carla",
//   each with an identification row made by identify(); the centres are
//   added by the tests.
class WaiterWorldDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(core.CreateGlobalObjects());
        core.setConnectionEntry(QStringLiteral("Mesas"), database().info());
        QString message;
        ASSERT_EQ(core.OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::Opened) << message.toStdString();
        ASSERT_TRUE(core.WireBusinessObjects());
        exec("INSERT INTO Agente (Sys_PK, Codigo, Nombre, uf_Capitan) VALUES (11, 'M11', 'Ana', 1), "
             "(12, 'M12', 'Beto', 0), (13, 'M13', 'Carla', 0)");
    }
    void TearDown() override
    {
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        DatabaseTest::TearDown();
    }

    void exec(const char* sql, const QVariantList& values = {})
    {
        ASSERT_TRUE(cnn().Execute(QString::fromUtf8(sql), values)) << sql << ": " << cnn().lastErrorText().toStdString();
    }

    // The stored form of a text, as the catalogue writes it.
    QString stored(const QString& text)
    {
        const std::optional<gatekeep::WaiterKey> key = gatekeep::WaiterKey::read(cnn());
        EXPECT_TRUE(key.has_value());
        return key ? key->transform(text) : QString();
    }
    // Gives the waiter an identification row; an empty text stores Null.
    void identify(qint64 waiter, const QString& password, const QString& text)
    {
        const QVariant pwd = password.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(stored(password));
        const QVariant cadena = text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(stored(text));
        exec("INSERT INTO tlvnPWDAgente (FKAgente, PWD, Cadena) VALUES (?, ?, ?)", {waiter, pwd, cadena});
    }

    void setting(const QString& application, const QString& section, const QString& key, const QString& value)
    {
        ASSERT_TRUE(core.NodeVars()->Set(application, section, key, value));
    }

    testing_support::TemporaryFolders folders;
    pos::AppCore core;
};
