#include "backoffice/host/frmBackoffice.h"

#include "backoffice/host/BackofficeMenu.h"
#include "backoffice/host/BackofficeShell.h"

#include "pos/shared/PosApplication.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace backoffice {

frmBackoffice::frmBackoffice(BackofficeShell& shell, QWidget* parent) : OwnerForm(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("frmBackoffice"));
    setWindowTitle(QStringLiteral("Tolvena — Catálogos"));
    auto* title = new QLabel(QStringLiteral("Catálogos"), menuPane());
    title->setObjectName(QStringLiteral("lblMenu"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    m_menuTitle = title;
    for (const MenuEntry& entry : menuEntries()) {
        auto* b = new widgets::TouchButton(QString::fromUtf8(entry.caption), menuPane());
        b->setObjectName(QLatin1String(entry.name));
        const auto open = entry.open;
        connect(b, &QPushButton::clicked, this, [this, open] { open(m_shell); });
        m_menuButtons << b;
    }
    auto* exit = new widgets::TouchButton(QStringLiteral("Salir"), menuPane());
    exit->setObjectName(QStringLiteral("cmdSalir"));
    connect(exit, &QPushButton::clicked, this, [this] {
        if (ui::msgBox(this, QStringLiteral("¿Desea salir del sistema?"), ui::Icon::Question, ui::Buttons::YesNo)
            == ui::Answer::Yes)
            m_shell.app().TerminarAplicacion();
    });
    m_menuButtons << exit;
    // The pane asks for no height of its own: the window may be as low as
    // the room above the keyboard, and the menu takes more columns instead.
    menuPane()->setMinimumHeight(0);
    menuPane()->installEventFilter(this);
    arrangeMenu();
}

bool frmBackoffice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuPane() && event->type() == QEvent::Resize)
        arrangeMenu();
    return OwnerForm::eventFilter(watched, event);
}

// The buttons down each column, a finger high, in as many columns as the
// pane's height needs; one column is 240 px wide, more are 200 px each.
void frmBackoffice::arrangeMenu()
{
    constexpr int kSpacing = 6;
    const int titleHeight = m_menuTitle->sizeHint().height();
    const int step = widgets::kTouchSize + kSpacing;
    const int room = menuPane()->height() - titleHeight - kSpacing;
    const int count = int(m_menuButtons.size());
    const int rows = std::clamp(room / step, 1, count);
    const int columns = (count + rows - 1) / rows;
    const int width = columns == 1 ? 240 : 200;
    m_menuTitle->setGeometry(0, 0, columns * (width + kSpacing) - kSpacing, titleHeight);
    for (int i = 0; i < count; ++i)
        m_menuButtons[i]->setGeometry(i / rows * (width + kSpacing), titleHeight + kSpacing + i % rows * step, width,
                                      widgets::kTouchSize);
    menuPane()->setFixedWidth(columns * (width + kSpacing) - kSpacing);
}

} // namespace backoffice
