#pragma once

#include "pos/shared/shell/screens/PosApplication.h"

#include "framework/db/Connection.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace pos_test {

// A POS program on the test's database: the suite's folders in a
// temporary place, a connection file whose entries reach the database,
// quick password checks, and the program's end recorded instead of
// leaving the event loop.
class PosAppDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the connection file: one entry per name, each reaching the
    // test's database; `defaultEntry` is marked as the default. With an
    // administrator password the file is protected by it.
    void writeConnections(const QStringList& names, const QString& defaultEntry = {},
                          const QString& administratorPassword = {});
    // An entry whose database cannot be reached.
    void writeUnreachableConnection(const QString& name);
    QString connectionFile() const;

    // The program started with this command line.
    void start(const QString& commandLine);

    pos::dlgCnn* chooser() const { return app->connectionDialog(); }
    pos::frmLogIn* logIn() const { return app->logInForm(); }
    // The log-in form on screen (not only loaded).
    bool logInShown() const;

    testing_support::TemporaryFolders folders;
    std::unique_ptr<pos::PosApplication> app;
    int quits = 0;
};

} // namespace pos_test
