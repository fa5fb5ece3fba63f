#include "libs/cashdrop/Screens.h"

#include "framework/ui/DialogRunner.h"
#include "libs/cashdrop/cMainRecoleccion.h"
#include "libs/cashdrop/frmConfig.h"
#include "libs/cashdrop/frmLockScreen.h"

namespace cashdrop {

void installScreens()
{
    // Both windows are shown without an owner: the lock screen covers
    // whatever screen asked for the evaluation.
    installLockScreen([](cMainRecoleccion& collection, QObject*) {
        frmLockScreen screen;
        screen.SetObjects(&collection);
        ui::runDialog(screen);
    });
    installConfigScreen([](cMainRecoleccion& collection, QObject*) {
        frmConfig dialog;
        dialog.SetObjects(&collection);
        ui::runDialog(dialog);
    });
}

} // namespace cashdrop
