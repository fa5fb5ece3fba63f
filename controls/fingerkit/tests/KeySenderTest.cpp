/*
 * Checks takesTyping(), which decides whether a widget accepts text from the on-screen keyboard,
 * for one widget after another in a freshly shown window. Each row of the table builds a widget,
 * may alter its state once it is on screen, and states the expected answer. No widget is given the
 * focus here; the function is asked about the pointer directly.
 */
#include "controls/fingerkit/KeySender.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Which widgets the on-screen keyboard types into once they hold the focus.
TEST(KeySenderTest, TheKeyboardTypesIntoShownEditableTextBoxesOnly)
{
    struct Case
    {
        const char* what;
        std::function<QWidget*()> make;
        std::function<void(QWidget*)> change;
        bool typed;
    };
    const auto none = [](QWidget*) {};
    // The spin box and the editable drop-down list are passed as themselves, not as the line box
    // inside them, and must still be accepted. The read-only, disabled and hidden rows each change
    // one property of an otherwise accepted box, so a failure points to that property.
    const Case cases[] = {
        {"a line box", [] { return new QLineEdit; }, none, true},
        {"a password box", [] { auto* b = new QLineEdit; b->setEchoMode(QLineEdit::Password); return b; }, none, true},
        {"a read-only line box", [] { return new QLineEdit; },
         [](QWidget* w) { static_cast<QLineEdit*>(w)->setReadOnly(true); }, false},
        {"a disabled line box", [] { return new QLineEdit; }, [](QWidget* w) { w->setEnabled(false); }, false},
        {"a hidden line box", [] { return new QLineEdit; }, [](QWidget* w) { w->hide(); }, false},
        {"a notes box", [] { return new QPlainTextEdit; }, none, true},
        {"a read-only notes box", [] { return new QPlainTextEdit; },
         [](QWidget* w) { static_cast<QPlainTextEdit*>(w)->setReadOnly(true); }, false},
        {"a rich text box", [] { return new QTextEdit; }, none, true},
        {"a read-only rich text box", [] { return new QTextEdit; },
         [](QWidget* w) { static_cast<QTextEdit*>(w)->setReadOnly(true); }, false},
        {"a spin box", [] { return new QSpinBox; }, none, true},
        {"a read-only spin box", [] { return new QSpinBox; },
         [](QWidget* w) { static_cast<QSpinBox*>(w)->setReadOnly(true); }, false},
        {"an editable drop-down list", [] { auto* l = new QComboBox; l->setEditable(true); return l; }, none, true},
        {"a drop-down list to choose from", [] { return new QComboBox; }, none, false},
        {"a button", [] { return new QPushButton(QStringLiteral("Aceptar")); }, none, false},
        {"a label", [] { return new QLabel(QStringLiteral("Nota:")); }, none, false},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        QWidget* widget = c.make();
        // The layout hands the widget to the window, which deletes it at the end of each pass;
        // deleting it here as well would free it twice.
        column->addWidget(widget);
        // A child becomes visible only with its window. Showing the window first means that hide()
        // in a row's change takes away real visibility.
        window.show();
        c.change(widget);
        EXPECT_EQ(fingerkit::takesTyping(widget), c.typed) << c.what;
    }
    // Null is a valid argument and counts as a widget that takes no typing.
    EXPECT_FALSE(fingerkit::takesTyping(nullptr));
}

} // namespace
