#include "pos/tillfront/TillfrontStart.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/config/dlgConfig.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/Installation.h"
#include "pos/shared/shell/screens/dlgCnn.h"

#include "framework/gatekeep/dialogs/dlgAutorizacion.h"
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
    // The script host loads the workstation's "pos.js", which its installer
    // put in the script folder and trusted.
    app.scriptHostLoader = [](pos::PosApplication& a) { return a.InitScriptHost(); };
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
    // The program opens what a set-up program installed, and makes nothing.
    return pos::reportInstallation(app.connectionDialog(), out);
}

} // namespace tillfront
