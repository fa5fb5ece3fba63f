#include "backoffice/host/systemtests/Backoffice.h"

#include "backoffice/host/BackofficeStart.h"

namespace system_tests {

void BackofficeSystemTest::prepareProgram()
{
    backoffice::prepareProgram();
}

void BackofficeSystemTest::startProgram(const QString& commandLine)
{
    runProgram(backoffice::start, commandLine);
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

} // namespace system_tests
