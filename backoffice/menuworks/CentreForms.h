#pragma once

#include "backoffice/menuworks/dlgEnvioComandas.h"

namespace core { class ObjectFactory; }

namespace menuworks {

// Registers the production and consumption centres dialog
// ("Menuworks.dlgCProduccionCConsumo") and the kitchen-order routing dialog
// ("Menuworks.dlgEnvioComandas"), which offers the printers `printers`
// names (none given: those the host program knows, see Library), under the names the catalogue entry class opens them by
// (cTolvenaCat::dlgCProduccionCConsumo, ConfiguracionEnvioComandas). False
// when either name was taken.
bool registerCentreForms(core::ObjectFactory& factory,
                         dlgEnvioComandas::PrinterList printers = {});

} // namespace menuworks
