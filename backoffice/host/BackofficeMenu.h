#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace backoffice {

class BackofficeShell;

// One entry of the back office's menu: the button's object name, the
// caption a person reads and what touching it opens.
struct MenuEntry
{
    const char* name;
    const char* caption;
    std::function<void(BackofficeShell&)> open;
    // The right a user must hold to be offered the entry (none: everyone).
    const char* right = nullptr;
};

// The menu, in the order it is shown. A catalogue dialog joins the menu by
// adding its row to the table in BackofficeMenu.cpp.
const std::vector<MenuEntry>& menuEntries();

} // namespace backoffice
