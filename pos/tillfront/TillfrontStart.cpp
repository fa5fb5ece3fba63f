#include "pos/tillfront/TillfrontStart.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/config/dlgConfig.h"

#include "pos/shared/PosApplication.h"
#include "pos/shared/SampleDatabase.h"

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
    const bool ok = pos::SampleDatabase::prepareWorkstation(out);
    // The script host loads "pos.js"; a workstation that has none yet (the
    // sample just made here or by a set-up program, a new till) gets the
    // program's default script, trusted, once its database is open. A
    // workstation's own script is never replaced.
    app.scriptHostLoader = [](pos::PosApplication& a) { return a.LoadWorkstationScript(); };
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
