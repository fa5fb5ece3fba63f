#pragma once

namespace menuworks {

class NavigatedEditor;

// The side buttons of the product editors and their bottom bar.
//
// Both editors: "Exitencias   " (the product's stock per warehouse; a new
// product has none and is not offered a save), "Grupos        " (the
// raw-material editor assigns the product to groups at once, also a new
// one, stored with the product's next save; the recipe editor saves a new
// recipe first and opens the organise-by-group dialog of the recipes) and
// "Estadísticas" (the product's sales by month, after a save of a new
// product). The recipe editor adds "Imágenes      " (the picture manager;
// the paths go into the product, stored with its save) and "Barra opciones"
// (the option bars the cashier offers on its order lines, after a save).
//
// The bottom bar holds "A&yuda" 240 twips from its left edge and OK and
// Cancel at its right edge, 100 twips apart and 100 twips from the edge,
// however wide the editor is.
void installSideCommands(NavigatedEditor& editor, bool recipe);

// True when the editor holds a stored product, or held a new one and the
// person had it saved now (the editor edits it from then on). A refused or
// failed save has been told and answers false.
bool EnsureSaved(NavigatedEditor& editor);

} // namespace menuworks
