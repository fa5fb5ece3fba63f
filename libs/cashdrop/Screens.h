#pragma once

namespace cashdrop {

// Makes the collection show its own lock screen and amounts dialog (through
// ui::runDialog). A program calls it once at start-up.
void installScreens();

} // namespace cashdrop
