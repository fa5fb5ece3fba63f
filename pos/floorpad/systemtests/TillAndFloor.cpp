#include "pos/floorpad/systemtests/TillAndFloor.h"

#include "pos/tillfront/TillfrontStart.h"

#include <QTreeWidget>

namespace system_tests {

void TillAndFloorSystemTest::runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out)
{
    if (till)
        tillfront::start(app, QStringList{commandLine}, out);
    else
        FloorSystemTest::runProgram(app, commandLine, out);
}

QWidget* TillAndFloorSystemTest::startTill()
{
    till = true;
    tillfront::prepareProgram();
    startProgram(QStringLiteral("Ejemplo/admin/admin"));
    QWidget* session = find("frmSesionCaja");
    if (!session)
        return nullptr;
    tapRow(find<QTreeWidget>("List2", session), 0);
    type("txtPWD", QStringLiteral("admin"), session);
    tap("cmdAceptar", session);
    return find("frmHome");
}

} // namespace system_tests
