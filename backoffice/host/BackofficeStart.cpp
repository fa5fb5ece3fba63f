#include "crm/campaigner/Campaigner.h"
#include "backoffice/host/BackofficeStart.h"

#include "backoffice/host/BackofficeShell.h"

#include "backoffice/costwise/Funciones.h"
#include "backoffice/menuworks/CentreForms.h"
#include "backoffice/menuworks/dlgAgente.h"
#include "backoffice/menuworks/dlgReceta.h"

#include "pos/shared/shell/CommandLine.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/Installation.h"
#include "pos/shared/shell/screens/dlgCnn.h"

#include "framework/core/ObjectFactory.h"
#include "framework/gatekeep/dialogs/dlgAutorizacion.h"
#include "framework/widgets/TouchStyle.h"

#include <QCoreApplication>
#include <QTextStream>

namespace backoffice {

void prepareProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Backoffice"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvena"));
    gatekeep::installAuthorizationDialog();
    widgets::installTouchStyle();
    // The catalogue entry class opens the centres and kitchen-order routing
    // dialogs, the recipe and raw-material editors and the waiter editor by
    // name.
    menuworks::registerCentreForms(core::ObjectFactory::instance());
    menuworks::registerProductEditors(core::ObjectFactory::instance());
    menuworks::registerWaiterEditors(core::ObjectFactory::instance());
    // The costing library's service, made by name as the host makes it.
    costwise::registerClasses(core::ObjectFactory::instance());
    // The marketing service, made by name, with its project dialog.
    campaigner::registerClasses(core::ObjectFactory::instance());
}

bool start(pos::PosApplication& app, const QStringList& arguments, QTextStream& out)
{
    BackofficeShell::install(app);
    // The command line's text is never printed or logged: it may hold a
    // password.
    app.Main(pos::joinArguments(arguments));
    // The program opens what a set-up program installed, and makes nothing.
    return pos::reportInstallation(app.connectionDialog(), out);
}

} // namespace backoffice
