#pragma once

// The sample restaurant with a contact desk set up on its connection as the
// back office sets it up, and what the tests touch of its surface.
#include "crm/contactdeck/DeskList.h"
#include "crm/contactdeck/ctrDnContacts.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class DeskFixture : public testing_support::RestaurantDatabaseTest
{
protected:
    void TearDown() override
    {
        desk.reset();
        RestaurantDatabaseTest::TearDown();
    }

    // The three calls of the host: SetObjects, InitClientdesk, RefreshData.
    contactdeck::ctrDnContacts& setUp(qint32 agent, bool admin, const QString& user = QStringLiteral("ana"))
    {
        desk = std::make_unique<contactdeck::ctrDnContacts>();
        desk->resize(1200, 760);
        desk->show();
        desk->SetObjects(&cnn(), agent, admin, user);
        desk->InitClientdesk(QString(), nullptr);
        desk->RefreshData();
        return *desk;
    }

    template <typename W> W* find(const char* name) const
    {
        W* w = desk->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLabel* tab(int index) const { return find<QLabel>(QStringLiteral("lblItem_%1").arg(index).toLatin1().constData()); }
    void tapTab(int index) { QTest::mouseClick(tab(index), Qt::LeftButton); }
    contactdeck::DeskList* list(contactdeck::ctrDnContacts::Tab t) const { return desk->list(t); }
    // A row as the tab's own refresh would add it.
    void addRow(contactdeck::ctrDnContacts::Tab t, const QString& key, const QString& text, const QStringList& subItems)
    {
        contactdeck::DeskRow row;
        row.key = key;
        row.text = text;
        row.subItems = subItems;
        list(t)->rows()->addRow(row);
    }
    void run(const char* sql)
    {
        ASSERT_TRUE(cnn().Execute(QString::fromUtf8(sql))) << sql << ": " << cnn().lastErrorText().toStdString();
    }

    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::unique_ptr<contactdeck::ctrDnContacts> desk;
};
