#pragma once

#include "pos/floorpad/waiters/tests/WaiterRows.h"

#include "pos/shared/shell/AppCore.h"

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

    void exec(const char* sql, const QVariantList& values = {}) { waiter_rows::exec(cnn(), sql, values); }
    QString stored(const QString& text) { return waiter_rows::stored(cnn(), text); }
    void identify(qint64 waiter, const QString& password, const QString& text)
    {
        waiter_rows::identify(cnn(), waiter, password, text);
    }
    void setting(const QString& application, const QString& section, const QString& key, const QString& value)
    {
        ASSERT_TRUE(core.NodeVars()->Set(application, section, key, value));
    }

    testing_support::TemporaryFolders folders;
    pos::AppCore core;
};
