#pragma once

// The sample restaurant with a contact desk set up on its connection as the
// back office sets it up, and what the tests touch of its surface.
#include "crm/campaigner/dlgEdit.h"
#include "crm/clientdesk/PartyEditor.h"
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

// A composer that notes what the desk asks of it, in order.
class RecordingComposer final : public contactdeck::MailComposer
{
public:
    explicit RecordingComposer(QStringList* calls) : m_calls(calls) {}
    void SetUp(db::Connection* cnn, const QString& templatePath, const QString& user) override
    {
        *m_calls << QStringLiteral("SetUp %1 %2 %3").arg(cnn ? QStringLiteral("cnn") : QStringLiteral("-"), templatePath, user);
    }
    bool Send(const QString& recipient, const QString&, const QString&, const QString&, const QString&,
              const QString&) override
    {
        *m_calls << QStringLiteral("Send ") + recipient;
        return false;
    }
    void ShowHistory(const QString& recipient) override { *m_calls << QStringLiteral("ShowHistory ") + recipient; }

private:
    QStringList* m_calls;
};

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class DeskFixture : public testing_support::RestaurantDatabaseTest
{
protected:
    void TearDown() override
    {
        desk.reset();
        while (!m_triggers.isEmpty())
            dropLastRefusal();
        RestaurantDatabaseTest::TearDown();
    }

    // The project dialog and the party editors, which the desk opens by name.
    static void registerEditors()
    {
        campaigner::registerDialogs();
        clientdesk::registerDialogs();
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
    // A finger on the listed row of that key.
    void touchRow(contactdeck::ctrDnContacts::Tab t, const QString& key)
    {
        contactdeck::DeskList* l = list(t);
        const int at = l->rows()->findKey(key);
        ASSERT_GE(at, 0) << key.toStdString();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->rows()->index(at, 1)).center());
    }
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

    // The engine refuses the statement on the table when `condition` holds.
    void refuse(const char* when, const char* table, const QString& condition = QStringLiteral("1 = 1"))
    {
        const QString name = QStringLiteral("refuse_%1_%2").arg(QString::fromLatin1(when).toLower(), QLatin1String(table));
        const QString body = engine() == db::Engine::SQLite
                                 ? QStringLiteral("WHEN %1 BEGIN SELECT RAISE(ABORT, 'rechazado'); END").arg(condition)
                                 : QStringLiteral("IF %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'; "
                                                  "END IF")
                                       .arg(condition);
        run(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4")
                .arg(name, QLatin1String(when), QLatin1String(table), body)
                .toUtf8()
                .constData());
        m_triggers << name;
    }
    void dropLastRefusal()
    {
        run(QStringLiteral("DROP TRIGGER %1").arg(m_triggers.takeLast()).toUtf8().constData());
    }

    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::unique_ptr<contactdeck::ctrDnContacts> desk;
    QStringList m_triggers;
};
