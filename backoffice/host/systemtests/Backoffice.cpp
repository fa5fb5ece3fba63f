#include "backoffice/host/systemtests/Backoffice.h"

#include "backoffice/host/BackofficeStart.h"
#include "framework/catalogkit/QueryBrowser.h"

#include <QTableView>

#include <gtest/gtest.h>

namespace system_tests {

void BackofficeSystemTest::prepareProgram()
{
    backoffice::prepareProgram();
}

void BackofficeSystemTest::runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out)
{
    (m_start ? m_start : StartRoutine(backoffice::start))(app, QStringList{commandLine}, out);
}

void BackofficeSystemTest::startOtherProgram(const std::function<void()>& prepare, const StartRoutine& start,
                                             const QString& commandLine)
{
    prepare();
    m_start = start;
    startProgram(commandLine);
}

QWidget* BackofficeSystemTest::logIn()
{
    startProgram(QStringLiteral("Ejemplo/"));
    QWidget* login = find("frmLogIn");
    if (!login)
        return nullptr;
    type("Text1", QStringLiteral("admin"), login);
    type("Text2", QStringLiteral("admin"), login);
    tap("cmdAceptar", login);
    return find("frmBackoffice");
}

int BackofficeSystemTest::tapRecord(catalogkit::cQueryBrw* browser, qint64 key)
{
    for (int row = 0; browser && row < browser->view()->model()->rowCount(); ++row) {
        tapRow(browser->view(), row);
        if (browser->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong() == key)
            return row;
    }
    ADD_FAILURE() << "no record " << key << " in the browser";
    return -1;
}

} // namespace system_tests
