// A workstation killed in the middle of a recipe's save, for the saving
// tests: opens recipe `key` in the recipe editor on the database named by
// its arguments (engine file host port database user; the password comes
// from SUITE_MARIADB_PASSWORD), changes its description and its first
// ingredient's quantity, saves, and at the moment the product and its
// ingredients are written, inside the saving transaction, kills itself
// with no chance to clean up. Exits 2 or more when it could not get there.

#include "backoffice/dishform/CtrRecetaConstante.h"
#include "backoffice/dishform/tests/GridTesting.h"
#include "backoffice/menuworks/cTolvenaCat.h"
#include "backoffice/menuworks/dlgReceta.h"
#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "framework/catalogkit/Catalogkit.h"
#include "framework/core/ObjectFactory.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8)
        return 2;
    db::ConnectionInfo info;
    info.engine = args[1] == QLatin1String("mariadb") ? db::Engine::MariaDB : db::Engine::SQLite;
    info.file = args[2];
    info.host = args[3];
    info.port = args[4].toInt();
    info.database = args[5];
    info.user = args[6];
    info.password = qEnvironmentVariable("SUITE_MARIADB_PASSWORD");
    const qint64 key = args[7].toLongLong();
    db::Connection cnn;
    if (!cnn.Open(info))
        return 3;

    entities::Datakernel root;
    root.setADOCnn(&cnn);
    gatekeep::UserManager users;
    users.SetConnection(&cnn);
    catalogkit::Catalogkit catalogue;
    catalogue.Dataobjects = &root;
    catalogue.UM = &users;
    fingerkit::mesa::AutoCodigo codes;
    codes.setConnection(&cnn);
    core::ObjectFactory forms;
    menuworks::registerProductEditors(forms);
    menuworks::cTolvenaCat cat(&forms);
    cat.SetObjects(&root, &catalogue, &codes);
    if (!users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")))
        return 4;

    entities::Producto product;
    if (!product.LoadFromADOConnection(key, QString(), &cnn, 1))
        return 5;
    menuworks::dlgReceta editor;
    editor.SetObjects(&cnn, &product, 2);
    editor.findChild<QLineEdit*>(QStringLiteral("ctrlDescripcion"))->setText(QStringLiteral("Receta a medio guardar"));
    QTabWidget* tabs = editor.tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QLatin1String("Receta"))
            tabs->setCurrentIndex(i);
    auto* fixed = editor.findChild<dishform::CtrRecetaConstante*>(QStringLiteral("CtrRecetaConstante"));
    if (!fixed)
        return 6;
    dishform_testing::GridHand grid(fixed->grid());
    grid.type(0, QStringLiteral("Cantidad"), QStringLiteral("9"));
    grid.settle();
    QObject::connect(&product, &datacore::DataObject::AfterUpdate, [] {
        std::puts("a mitad del guardado");
        std::fflush(stdout);
        std::raise(SIGKILL);
    });
    editor.Save();
    std::fprintf(stderr, "the save ended: %s\n", qPrintable(editor.lastRuntimeError() + product.lastErrDescrip));
    return 7;
}
