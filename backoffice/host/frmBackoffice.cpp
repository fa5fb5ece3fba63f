/*
 * Builds the whole menu in the constructor: a title, a button for each entry the user may open,
 * then the exit button, in one scrolling column. The rights are asked of the shell while the
 * buttons are made, so a window already built keeps its buttons whatever changes later. A tap
 * hands the shell to the entry's own function. The window holds the shell by reference, so the
 * shell must outlive it.
 */
#include "backoffice/host/frmBackoffice.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/host/BackofficeMenu.h"
#include "backoffice/host/BackofficeShell.h"

#include "pos/shared/shell/screens/PosApplication.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace backoffice {

frmBackoffice::frmBackoffice(BackofficeShell& shell, QWidget* parent) : OwnerForm(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("frmBackoffice"));
    setWindowTitle(QStringLiteral("Tolvena — Catálogos"));
    auto* column = new QVBoxLayout(menuPane());
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Catálogos"), menuPane());
    title->setObjectName(QStringLiteral("lblMenu"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    column->addWidget(title);
    // The entries, a finger high, in a column that scrolls (its bar a
    // finger wide) when the window is lower than the menu.
    auto* scroll = new QScrollArea(menuPane());
    scroll->setObjectName(QStringLiteral("scrMenu"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* entries = new QWidget;
    auto* list = new QVBoxLayout(entries);
    list->setContentsMargins(0, 0, 0, 0);
    for (const MenuEntry& entry : menuEntries()) {
        // An entry that names no right is there for everybody; one whose right is not held gets no
        // button at all, not a disabled one.
        if (entry.right && !m_shell.holds(entry.right))
            continue;
        auto* b = new widgets::TouchButton(QString::fromUtf8(entry.caption), entries);
        b->setObjectName(QLatin1String(entry.name));
        b->setMinimumSize(240, widgets::kTouchSize);
        // The lambda keeps its own copy of the function, as it runs long after the loop's
        // reference to the entry is gone.
        const auto open = entry.open;
        connect(b, &QPushButton::clicked, this, [this, open] { open(m_shell); });
        list->addWidget(b);
    }
    auto* exit = new widgets::TouchButton(QStringLiteral("Salir"), entries);
    exit->setObjectName(QStringLiteral("cmdSalir"));
    exit->setMinimumSize(240, widgets::kTouchSize);
    connect(exit, &QPushButton::clicked, this, [this] {
        if (ui::msgBox(this, QStringLiteral("¿Desea salir del sistema?"), ui::Icon::Question,
                       ui::Buttons::YesNo, backoffice::kMessageTitle)
            == ui::Answer::Yes)
            m_shell.app().TerminarAplicacion();
    });
    list->addWidget(exit);
    // The stretch takes the height left over, so the buttons stay together at the top.
    list->addStretch(1);
    scroll->setWidget(entries);
    // Nothing scrolls sideways here, so the width must fit the widest button plus the vertical
    // bar. It is measured after the last button went in, as the size hint comes from the buttons.
    scroll->setMinimumWidth(entries->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    column->addWidget(scroll, 1);
}

} // namespace backoffice
