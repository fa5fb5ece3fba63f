#pragma once

#include "pos/shared/dialogs/dlgNotasLibres.h"
#include "pos/shared/sale/screens/dlgComanda.h"
#include "pos/shared/sale/screens/dlgEditarOrden.h"

namespace pos {

class PosApplication;

// The hosts of the shared dialogs, filled from the application object: the
// dialogs know only their host, so they sit below the shell that makes them.

// The program's objects as the order dialog uses them.
OrderDialogHost orderDialogHost(PosApplication& app);

// The program's objects as the order-editing dialog uses them.
OrderEditHost orderEditHost(PosApplication& app);

// What a POS program's application object gives the free-notes dialog.
dlgNotasLibres::Services freeNotesServices(PosApplication& app);

} // namespace pos
