#pragma once

// What a person does in the customer dialogs, for the tests that drive
// them through their widgets.
#include "framework/widgets/FieldControls.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace clientdesk_tests {

// Taps the button of that name in the dialog.
inline void tap(QWidget& d, const char* name)
{
    auto* button = d.findChild<QAbstractButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Picks the option of that text as a person does.
inline void pick(widgets::eOptionLstField* field, const QString& option)
{
    ASSERT_NE(field, nullptr);
    const int row = field->List()->findText(option);
    ASSERT_GE(row, 0) << option.toStdString();
    field->List()->setCurrentIndex(row);
    emit field->List()->activated(row);
}

} // namespace clientdesk_tests
