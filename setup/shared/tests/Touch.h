#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

namespace setup_tests {

// Taps a shown, enabled widget as a finger does: a check box or option on
// its box and caption, anything else in its middle; then lets the program
// run what it queued.
inline void tap(QWidget* widget)
{
    ASSERT_TRUE(widget);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " is not shown";
    ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString() << " is disabled";
    QRect spot = widget->rect();
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        auto* button = static_cast<QAbstractButton*>(widget);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        spot = button->style()->subElementRect(qobject_cast<QCheckBox*>(widget) ? QStyle::SE_CheckBoxClickRect
                                                                                : QStyle::SE_RadioButtonClickRect,
                                               &option, button);
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, spot.center());
    QCoreApplication::processEvents();
}

// Replaces a box's text as typed.
template <typename Box>
void type(Box* box, const QString& text)
{
    ASSERT_TRUE(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace setup_tests
