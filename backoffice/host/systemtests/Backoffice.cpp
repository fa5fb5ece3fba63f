#include "backoffice/host/systemtests/Backoffice.h"

#include "backoffice/host/BackofficeStart.h"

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

} // namespace system_tests
