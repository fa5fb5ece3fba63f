#pragma once

#include "framework/catalogkit/QueryBrowser.h"

namespace backoffice {

class BackofficeShell;

// The back office's main window: the menu of menuEntries() down its left
// side (a button for each, then "Salir", which ends the program; the column
// scrolls when the window is lower than it), and the product
// browser the menu opens beside it.
class frmBackoffice : public catalogkit::OwnerForm
{
    Q_OBJECT
public:
    frmBackoffice(BackofficeShell& shell, QWidget* parent = nullptr);

private:
    BackofficeShell& m_shell;
};

} // namespace backoffice
