#pragma once

// The sample restaurant with a marketing service on its connection, a
// project to schedule calls on and a way to make the engine refuse a
// table's inserts.
#include "crm/campaigner/Campaigner.h"
#include "framework/db/Connection.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

// Texts read as texts in a failure's report.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class CampaignFixture : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // Marketing starts from no person or organisation: the sample's own go.
        for (const char* sql : {"DELETE FROM Persona", "DELETE FROM Organizacion"})
            ASSERT_TRUE(cnn().Execute(QLatin1String(sql))) << cnn().lastErrorText().toStdString();
        campaign.Ini(&cnn(), nullptr, nullptr, QString(), QStringLiteral("prueba"));
    }

    // A database may serve the next test: the triggers go with this one.
    void TearDown() override
    {
        for (const QString& trigger : std::exchange(m_triggers, {}))
            EXPECT_TRUE(cnn().Execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger))
                << cnn().lastErrorText().toStdString();
        RestaurantDatabaseTest::TearDown();
    }

    qint64 newProject()
    {
        const qint64 key = campaign.AltaProy(1, 4, QStringLiteral("Cocina"), QString(), 0, 0, 2, 0, 0, QString(), 0, 1);
        EXPECT_GT(key, 0);
        return key;
    }

    // The engine refuses every insert into the table with this text.
    void refuseInserts(const QString& table, const QString& text)
    {
        const QString body = engine() == db::Engine::SQLite
                                 ? QStringLiteral("BEGIN SELECT RAISE(ABORT, '%1'); END").arg(text)
                                 : QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '%1'").arg(text);
        m_triggers << QStringLiteral("refuse_") + table;
        ASSERT_TRUE(cnn().Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 FOR EACH ROW %2")
                                      .arg(table, body)))
            << cnn().lastErrorText().toStdString();
    }
    // Lifts the refusal refuseInserts set on the table.
    void allowInserts(const QString& table)
    {
        m_triggers.removeAll(QStringLiteral("refuse_") + table);
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DROP TRIGGER refuse_") + table)) << cnn().lastErrorText().toStdString();
    }

    campaigner::Campaigner campaign;

private:
    QStringList m_triggers;
};
