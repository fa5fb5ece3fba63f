#pragma once

#include "framework/cashrules/tests/CashFixture.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/GlobalVar.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "libs/cashdrop/cMainRecoleccion.h"

#include <QSignalSpy>

// The sample restaurant with a cut open at its register, the collection
// switched on (category 2, currency 1), its amounts in a temporary
// workstation store, a user logged in ("cajero": no right of the
// collection; "admin": every right), and a supervisor prompt whose
// supervisor always cancels.
class CashdropFixture : public CashFixture
{
protected:
    static inline const QString App = QStringLiteral("Tolvena");
    static constexpr qint64 DropCategory = 2;

    void SetUp() override
    {
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        CashFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folders.isValid());
        users.SetConnection(&cnn());
        users.setSupervisorPrompt([this](const QString&, const QString& text) {
            promptTexts << text;
            return std::optional<gatekeep::Credentials>();
        });
        cash.SetObjects(&cnn(), &users);
        logIn(QStringLiteral("cajero"));
        setGlobal("gvar_HabilitarCashdrop", "1");
        setGlobal("gvar_CategoriaCashdrop", "2");
        setGlobal("gvar_DivisaCashdrop", "1");
        setAmounts("100", "500", "200");
    }

    void TearDown() override
    {
        cashdrop::installLockScreen({});
        cashdrop::installConfigScreen({});
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        CashFixture::TearDown();
    }

    void logIn(const QString& user)
    {
        ASSERT_TRUE(users.Login()->Login(user, user)) << user.toStdString();
    }

    void setGlobal(const char* name, const char* value)
    {
        QString error;
        ASSERT_TRUE(settings::writeGlobalVar(cnn(), QString::fromLatin1(name), QString::fromLatin1(value), &error))
            << error.toStdString();
    }

    // Cash-out, alarm and minimum amounts as stored texts.
    void setAmounts(const char* egreso, const char* alarma, const char* minimo)
    {
        settings::NodeVars store;
        store.Set(App, QStringLiteral("Config"), QStringLiteral("lvar_MontoDelEgreso"), QString::fromLatin1(egreso));
        store.Set(App, QStringLiteral("Config"), QStringLiteral("lvar_MontoDeAlarma"), QString::fromLatin1(alarma));
        store.Set(App, QStringLiteral("Config"), QStringLiteral("lvar_MontoMinimo"), QString::fromLatin1(minimo));
    }
    QString stored(const char* key)
    {
        return settings::NodeVars().Get(App, QStringLiteral("Config"), QString::fromLatin1(key), QStringLiteral("?"));
    }

    qint64 cashOuts() { return count(QStringLiteral("MovCaja"), QStringLiteral("Ingreso = 0")); }

    // The message the user manager shows when a right is refused.
    void expectRefusal(const char* right)
    {
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Permiso: %1").arg(QString::fromLatin1(right)));
    }

    testing_support::TemporaryFolders folders;
    ScriptedMessages messages;
    gatekeep::UserManager users;
    QStringList promptTexts;
    cashdrop::cMainRecoleccion drop;
};
