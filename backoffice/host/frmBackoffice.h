#pragma once

#include "framework/catalogkit/QueryBrowser.h"

#include <QList>

namespace backoffice {

class BackofficeShell;

// The back office's main window: the menu of menuEntries() down its left
// side (a button for each, then "Salir", which ends the program), in as many
// columns as the window's height asks for, and the product browser the menu
// opens beside it.
class frmBackoffice : public catalogkit::OwnerForm
{
    Q_OBJECT
public:
    frmBackoffice(BackofficeShell& shell, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrangeMenu();

    BackofficeShell& m_shell;
    QWidget* m_menuTitle;
    QList<QWidget*> m_menuButtons;
};

} // namespace backoffice
