#include "pos/tillfront/TillfrontStart.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/config/dlgConfig.h"

#include "pos/shared/PosApplication.h"
#include "pos/shared/SampleDatabase.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/gatekeep/dialogs/dlgAutorizacion.h"
#include "framework/settings/NodeVars.h"
#include "framework/vqruntime/Folders.h"
#include "framework/widgets/TouchStyle.h"
#include "libs/billmaker/Facturacion.h"
#include "libs/cashdrop/Screens.h"
#include "framework/core/ObjectFactory.h"

#include <QCoreApplication>
#include <QTextStream>

namespace tillfront {

void prepareProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tillfront"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvena"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    gatekeep::installAuthorizationDialog();
    widgets::installTouchStyle();
    // The split-invoicing command makes the invoicing service by name.
    billmaker::registerClasses(core::ObjectFactory::instance());
}

bool start(pos::PosApplication& app, const QStringList& arguments, QTextStream& out)
{
    using vqruntime::Folder;
    using vqruntime::Folders;
    const QString dataFolder = Folders::path(Folder::Data);
    settings::NodeVars settings;
    bool created = false;
    QString error;
    const bool ok = pos::SampleDatabase::installIfMissing(connreg::connectionFilePath(dataFolder), dataFolder,
                                                          settings, &created, &error);
    if (!ok)
        out << "No se pudo preparar la base de ejemplo: " << error << Qt::endl;
    else if (created)
        out << "Base de ejemplo creada en " << pos::SampleDatabase::databaseFile(dataFolder) << ", conexión \""
            << pos::SampleDatabase::EntryName << "\".\n"
            << pos::SampleDatabase::logInHint(settings) << Qt::endl;
    // The script host loads "pos.js"; a workstation that has none yet (the
    // sample just made here or by a set-up program, a new till) gets the
    // program's default script, trusted, once its database is open. A
    // workstation's own script is never replaced.
    app.scriptHostLoader = [](pos::PosApplication& a) {
        a.InstallDefaultScript();
        return a.InitScriptHost();
    };
    // After each log-in: the sale settings, the cash session and the home screen.
    CashierShell::install(app);
    // The partial collection's lock screen and amounts dialog.
    cashdrop::installScreens();
    // The workstation configuration, opened by the options panel and when no
    // ticket series is chosen.
    CashierShell::registerDialog(QStringLiteral("dlgConfig"), [&app](QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<dlgConfig>(app, parent);
    });
    // The command line's text is never printed or logged: it may hold a
    // password.
    app.Main(pos::joinArguments(arguments));
    return ok;
}

} // namespace tillfront
