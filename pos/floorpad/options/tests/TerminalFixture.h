#pragma once

#include "pos/floorpad/FloorForms.h"
#include "pos/floorpad/WaiterTerminal.h"
#include "pos/floorpad/tests/TestForms.h"

#include "pos/shared/tests/InstalledScript.h"
#include "pos/shared/tests/PosTestSupport.h"

#include "framework/entities/SampleRestaurant.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/vqruntime/Folders.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace options_test {

inline const QString App = QStringLiteral("Tolvena");

// The waiter terminal started through its own start-up on the test's
// database, logged in, with its own options panel, shift change and
// configuration; the screens of the other parts of the terminal (the
// centre choice, the waiter list, the tables and the order) are small
// stand-ins that record what they are asked.
class TerminalDbTest : public pos_test::PosAppDbTest
{
protected:
    void SetUp() override
    {
        PosAppDbTest::SetUp();
        if (HasFatalFailure())
            return;
        store = std::make_unique<settings::NodeVars>();
        writeConnections({QStringLiteral("Meseros")});
        // The default script, as the sample installer leaves it.
        pos_test::installRepositoryScript(cnn());
        if (HasFatalFailure())
            return;
    }

    // The sample restaurant, its ticket series "T" the workstation's.
    void loadSample()
    {
        ASSERT_TRUE(entities::loadSampleRestaurant(cnn())) << cnn().lastErrorText().toStdString();
        ASSERT_TRUE(store->Set(App, QStringLiteral("NodeVars"), QStringLiteral("QJCT113"), QStringLiteral("1")));
    }

    // Logged in as that user (whose password is his name); `atStart` plays
    // the person for what the start asks.
    void startAs(const QString& user, const std::function<void()>& atStart = {})
    {
        app->setProgram(nullptr);
        terminal = floorpad::WaiterTerminal::install(*app);
        auto form = [this](const char* name) {
            return [this, name](QWidget* parent) -> QWidget* {
                return new floorpad_test::TestForm(QString::fromLatin1(name), journal, parent);
            };
        };
        floorpad::FloorForms& forms = terminal->forms();
        forms.provide(floorpad::FloorForm::WaiterList, form("frmLstMesero"));
        forms.provide(floorpad::FloorForm::CentreForm, form("frmCConsumo"));
        forms.provide(floorpad::FloorForm::TableService, form("frmTableService"));
        forms.provide(floorpad::FloorForm::OrderDialog, form("dlgComanda"));
        app->scriptHostLoader = [](pos::PosApplication& a) { return a.InitScriptHost(); };
        if (atStart)
            atStart();
        app->Main(QStringLiteral("Meseros/%1/%1").arg(user));
        settle();
    }

    // The sample, logged in as the administrator, the waiter list on screen.
    void atTheWaiterList()
    {
        loadSample();
        startAs(QStringLiteral("admin"));
        ASSERT_EQ(quits, 0);
        terminal->IrAListaMeseros();
        settle();
        ASSERT_TRUE(terminal->forms().visible(floorpad::FloorForm::WaiterList));
    }

    // The waiter as the waiter list accepts him.
    void identify(qint64 waiter)
    {
        ASSERT_TRUE(terminal->waiters().gWaiter().LoadFromADOConnection(waiter, QString(), app->DataAccess(), 1));
        terminal->waiters().CargarCapitan(waiter);
    }
    // ... and his tables open.
    void openTables(qint64 waiter)
    {
        identify(waiter);
        terminal->AbrirServicioMesas();
        settle();
        ASSERT_TRUE(terminal->forms().visible(floorpad::FloorForm::TableService));
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    static void click(QWidget& in, const char* name)
    {
        auto* button = in.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString setting(const char* section, const char* key)
    {
        return store->Get(App, QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<sin valor>"));
    }

    // The workstation's settings, as the test reads and writes them.
    std::unique_ptr<settings::NodeVars> store;
    floorpad::WaiterTerminal* terminal = nullptr;
    floorpad_test::Journal journal;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
};

} // namespace options_test
