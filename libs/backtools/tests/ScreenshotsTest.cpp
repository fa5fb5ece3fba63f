// Writes a picture of each touch dialog into the build folder
// (libs/backtools/screens/*.png) so a person can check how they read on a
// 1024 x 768 screen; the ticket browser's is taken in its own test, with
// tickets listed.
#include "libs/backtools/dlgIndi.h"
#include "libs/backtools/dlgKb.h"
#include "libs/backtools/dlgNumber.h"

#include "DialogHelpers.h"

#include <QLineEdit>

namespace {

TEST(Screens, EachDialogIsDrawnWithinTheScreen)
{
    backtools::dlgNumber keypad;
    keypad.setWindowTitle(QStringLiteral("Indicar cantidad"));
    keypad.SetAmount(12.5);
    saveScreen(keypad, "dlgNumber");

    backtools::dlgIndi picker;
    picker.setWindowTitle(QStringLiteral("Indicaciones"));
    picker.Indicaciones = QStringLiteral("Sin cebolla\r\nBien cocido\r\nSalsa aparte");
    QStringList options;
    for (const char* o : {"Sin sal", "Sin chile", "Poco picante", "Muy picante", "Extra queso", "Sin crema",
                          "Tortilla de harina", "Para llevar", "Término medio", "Tres cuartos", "Sin hielo",
                          "Con limón", "Doble carne", "Sin aguacate", "Salsa verde", "Salsa roja", "Pan integral",
                          "Sin gluten", "Aderezo aparte", "Caliente", "Frío", "Sin azúcar", "Leche deslactosada",
                          "Con canela", "Sin frijoles", "Arroz extra", "Cebolla asada", "Nopales", "Guacamole"})
        options << QString::fromUtf8(o);
    picker.Valores = options.join(QStringLiteral("\r\n"));
    picker.Showdata();
    saveScreen(picker, "dlgIndi");

    backtools::dlgKb entry;
    entry.field()->setText(QStringLiteral("Sin hielo, por favor"));
    saveScreen(entry, "dlgKb");
}

} // namespace
