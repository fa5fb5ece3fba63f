#include "pos/floorpad/systemtests/Floor.h"

#include "pos/floorpad/FloorpadStart.h"

#include <QWidget>

namespace system_tests {

void FloorSystemTest::prepareProgram()
{
    floorpad::prepareProgram();
}

void FloorSystemTest::runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out)
{
    floorpad::start(app, QStringList{commandLine}, out);
}

void FloorSystemTest::logIn(const QString& user, const QString& password)
{
    QWidget* form = find("frmLogIn");
    if (!form)
        return;
    tap("Text1", form);
    type("Text1", user, form);
    tap("Text2", form);
    type("Text2", password, form);
    tap("cmdAceptar", form);
}

} // namespace system_tests
