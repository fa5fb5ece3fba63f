/*
 * Puts constructors for two dialogs into the object factory, so that callers can create them by
 * name without including their classes.
 */
#include "backoffice/menuworks/CentreForms.h"

#include "backoffice/menuworks/dlgCProduccionCConsumo.h"
#include "framework/core/ObjectFactory.h"

namespace menuworks {

bool registerCentreForms(core::ObjectFactory& factory, dlgEnvioComandas::PrinterList printers)
{
    const bool centres = factory.registerFactory(QStringLiteral("Menuworks.dlgCProduccionCConsumo"),
                                                 [] { return new dlgCProduccionCConsumo; });
    const bool routing = factory.registerFactory(QStringLiteral("Menuworks.dlgEnvioComandas"),
                                                 [printers] { return new dlgEnvioComandas(printers); });
    // Both registrations have already run here, so a name that was taken does not stop the other
    // dialog from being registered.
    return centres && routing;
}

} // namespace menuworks
