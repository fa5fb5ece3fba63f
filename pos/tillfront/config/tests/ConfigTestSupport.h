#pragma once

#include "pos/shared/shell/screens/PosApplication.h"

#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/TemporaryFolders.h"

#include <QStringList>

#include <memory>

namespace config_test {

// The cashier program on the sample restaurant: its folders in a temporary
// place, its connections open on the test's database, the shipped "pos.js"
// loaded and its printer recording every line; nobody logged in yet.
class ConfigAppDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void logIn(const QString& user);
    // The printed documents, one text per document.
    QStringList documents() const;

    testing_support::TemporaryFolders folders;
    std::unique_ptr<pos::PosApplication> app;
    QStringList printed;
    int quits = 0;
};

} // namespace config_test
