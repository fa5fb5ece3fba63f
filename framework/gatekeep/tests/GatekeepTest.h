#pragma once

#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserAdmin.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/TestDatabase.h"

#include <optional>

// A manager on the seeded database (admin 1, cajero 2, gerente 3, mesero 4;
// each password is the log-in name) with a scripted supervisor prompt.
class GatekeepTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The seeded users' minimum-cost hashes count as normal here, so
        // each log-in takes microseconds instead of a full-cost check.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        DatabaseTest::SetUp();
        users.SetConnection(&cnn());
        users.setSupervisorPrompt([this](const QString& code, const QString& text) {
            ++asked;
            askedCode = code;
            askedText = text;
            return supervisor;
        });
    }

    void TearDown() override
    {
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        DatabaseTest::TearDown();
    }

    bool logIn(const QString& userName) { return users.Login()->Login(userName, userName); }

    qint64 currentKey() const { return users.CurrentUser() ? users.CurrentUser()->Sys_PK() : 0; }
    qint64 authorizedKey() const { return users.AuthorizedUser() ? users.AuthorizedUser()->Sys_PK() : 0; }

    // What the supervisor prompt answers (nullopt: the person cancels).
    void supervisorAnswers(const QString& userName, const QString& password)
    {
        supervisor = gatekeep::Credentials{userName, password};
    }

    gatekeep::UserManager users;
    std::optional<gatekeep::Credentials> supervisor;
    int asked = 0;
    QString askedCode;
    QString askedText;
};
