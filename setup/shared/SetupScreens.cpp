/*
 * Gives the set-up programs their application names and touch style, and lays out their button
 * rows.
 */
#include "setup/shared/SetupScreens.h"

#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TouchStyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>

namespace setup {

namespace {

constexpr int kButtonWidth = 140;

} // namespace

void prepareSetupProgram(const QString& name)
{
    // Set early because Qt derives the default QSettings and QStandardPaths locations from these
    // names.
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvena"));
    widgets::installTouchStyle();
}

QHBoxLayout* buttonRow(std::initializer_list<widgets::TouchButton*> buttons)
{
    auto* row = new QHBoxLayout;
    // Added first, the stretch takes the spare width and pushes the buttons right.
    row->addStretch();
    for (widgets::TouchButton* button : buttons) {
        button->setMinimumWidth(kButtonWidth);
        row->addWidget(button);
    }
    return row;
}

} // namespace setup
