/*
 * Exercises the option list, text, memo and date fields through typed calls, Qt properties,
 * methods invoked by name, and simulated keys and clicks. Values are set from one side and read
 * back from the other, so that a field and the editor or list inside it must agree. The option
 * list tests share two helpers, one that fills the list and one that picks a row with the mouse.
 * The date tests keep three cases apart: a real date, no date at all, and an invalid date handed
 * in from code.
 */
#include "framework/widgets/FieldControls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using widgets::eOptionLstField;
using widgets::OptionItem;

// Three options: keys 10, 20 and 30.
void fillThree(eOptionLstField& field)
{
    field.AddItems({{QStringLiteral("Uno"), 10}, {QStringLiteral("Dos"), 20}, {QStringLiteral("Tres"), 30}});
}

// Opens the list and clicks the option in the given row, as a person does.
void pickRow(eOptionLstField& field, int row)
{
    // The popup has to be open before the row's rectangle is asked for, because the click goes to
    // a position inside the open view.
    field.List()->showPopup();
    QAbstractItemView* view = field.List()->view();
    const QRect target = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, target.center());
}

TEST(OptionListFieldTest, SelectsOnlyKeysItsOptionsCarryAndReadsZeroWithoutSelection)
{
    eOptionLstField field(QStringLiteral("Ejecutivo"));
    EXPECT_EQ(field.SelectedKey(), 0);
    fillThree(field);
    EXPECT_EQ(field.SelectedKey(), 0) << "adding options selects none of them";
    EXPECT_EQ(field.List()->currentIndex(), -1);

    // The steps run on one field, so each expected key depends on the steps before it: setting 99
    // reads 0 while nothing is selected, but 20 once 20 has been set. Neither 0 nor -1 clears a
    // selection.
    struct Step { qint32 set; qint32 selected; };
    // A key that no option carries leaves the selection as it was.
    for (const Step& s : {Step{99, 0}, Step{20, 20}, Step{99, 20}, Step{0, 20}, Step{-1, 20}, Step{30, 30}}) {
        field.setProperty("SelectedKey", s.set);
        EXPECT_EQ(field.property("SelectedKey").toInt(), s.selected) << "after setting " << s.set;
    }
    EXPECT_EQ(field.List()->property("Text").toString(), "Tres");
    EXPECT_EQ(field.List()->property("ListIndex").toInt(), 2);
    EXPECT_EQ(field.List()->property("ListCount").toInt(), 3);

    // Moving the list by its row must move the key too: row 0 carries key 10.
    field.List()->setProperty("ListIndex", 0);
    EXPECT_EQ(field.SelectedKey(), 10);

    // invokeMethod looks the method up by name and returns false when the meta-object does not
    // know it, so Clear and AddItem must stay slots or Q_INVOKABLE, with these argument types.
    ASSERT_TRUE(QMetaObject::invokeMethod(&field, "Clear"));
    EXPECT_EQ(field.SelectedKey(), 0);
    EXPECT_EQ(field.List()->count(), 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(&field, "AddItem", Q_ARG(QString, QStringLiteral("Cuatro")), Q_ARG(qint32, 40)));
    EXPECT_EQ(field.List()->count(), 1);
    EXPECT_EQ(field.SelectedKey(), 0) << "a refilled list starts with nothing selected";
}

TEST(OptionListFieldTest, ChangeIsSignalledForAPersonsPickOnly)
{
    eOptionLstField field(QStringLiteral("Tipo"));
    field.resize(300, 80);
    field.show();
    fillThree(field);
    QSignalSpy changes(&field, &eOptionLstField::Change);
    field.setSelectedKey(20);
    field.setSelectedKey(30);
    field.Clear();
    fillThree(field);
    EXPECT_EQ(changes.size(), 0) << "keys set and lists refilled from code are no change";

    // The refill left nothing selected, so picking row 0 is a real change and not a repeat of the
    // current row.
    pickRow(field, 0);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(field.SelectedKey(), 10);
}

TEST(OptionListFieldTest, ManyOptionsGoInAsOneInsertionInTheirOrder)
{
    eOptionLstField field;
    // The spy sits on the list's model, which emits rowsInserted once per insertion; adding the
    // options one by one would give 1000 signals.
    QSignalSpy inserted(field.List()->model(), &QAbstractItemModel::rowsInserted);
    QList<OptionItem> items;
    for (int i = 1; i <= 1000; ++i)
        items.append({QStringLiteral("Opción %1").arg(i), i * 3});
    field.AddItems(items);
    EXPECT_EQ(inserted.size(), 1);
    ASSERT_EQ(field.List()->count(), 1000);
    EXPECT_EQ(field.List()->itemText(999), "Opción 1000");
    // Keys are three times the option's number and rows count from 0, so key 2997 belongs to
    // option 999 in row 998.
    field.setSelectedKey(2997);
    EXPECT_EQ(field.List()->currentIndex(), 998);
}

TEST(OptionListFieldTest, ADisabledListKeepsItsSelectionFromAPerson)
{
    eOptionLstField field;
    field.resize(300, 80);
    field.show();
    fillThree(field);
    field.setSelectedKey(20);
    field.setProperty("Enabled", false);
    EXPECT_FALSE(field.List()->isEnabled());
    // The same key is sent twice, first disabled and then enabled. The second press moves from 20
    // to 30, which shows that the first one failed because of the disabled state and not because
    // the key does nothing.
    QTest::keyClick(field.List(), Qt::Key_Down);
    EXPECT_EQ(field.SelectedKey(), 20);
    field.setProperty("Enabled", true);
    QTest::keyClick(field.List(), Qt::Key_Down);
    EXPECT_EQ(field.SelectedKey(), 30);
}

TEST(TextFieldsTest, ValueCaptionAndFocusReachTheEditor)
{
    QWidget window;
    auto* text = new widgets::eTextField(QStringLiteral("Nombre"), &window);
    auto* memo = new widgets::eMemoField(QStringLiteral("Notas"), &window);
    text->move(0, 0);
    memo->move(0, 120);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below mean nothing until
    // the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    text->setProperty("Value", QStringLiteral("Ana"));
    EXPECT_EQ(text->editor()->text(), "Ana");
    text->editor()->clear();
    QTest::keyClicks(text->editor(), QStringLiteral("Oscar Nunez"));
    EXPECT_EQ(text->property("Value").toString(), "Oscar Nunez") << "what the person typed";
    EXPECT_EQ(text->property("Caption").toString(), "Nombre");

    memo->setValue(QStringLiteral("línea uno\nlínea dos"));
    EXPECT_EQ(memo->editor()->toPlainText(), "línea uno\nlínea dos");
    EXPECT_EQ(memo->property("Value").toString(), "línea uno\nlínea dos");

    // The memo is focused first and the text field after it, so each call has to take the focus
    // from somewhere else.
    ASSERT_TRUE(QMetaObject::invokeMethod(memo, "SetFocus"));
    EXPECT_TRUE(memo->editor()->hasFocus());
    ASSERT_TRUE(QMetaObject::invokeMethod(text, "SetFocus"));
    EXPECT_TRUE(text->editor()->hasFocus());

    text->setProperty("Enabled", false);
    EXPECT_FALSE(text->editor()->isEnabled());
    EXPECT_GE(text->editor()->minimumHeight(), 48);
}

TEST(DateFieldTest, TheCustomerDateReadsDayShortSpanishMonthAndYear)
{
    widgets::eDateField field(QStringLiteral("Fecha de nacimiento"));
    field.setValue(QDate(2027, 1, 5));
    EXPECT_EQ(field.editor()->text(), "05/ene/2027");
    field.setValue(QDate(1980, 8, 31));
    EXPECT_EQ(field.editor()->text(), "31/ago/1980");
    EXPECT_EQ(field.property("Value").toDate(), QDate(1980, 8, 31));
    // An invalid date passed to setValue keeps the date already there; Clear is the call that
    // empties the field.
    field.setValue(QDate());
    EXPECT_EQ(field.Value(), QDate(1980, 8, 31)) << "an invalid date is ignored";
}

TEST(DateFieldTest, TheCustomerDateCanHoldNoDateShownBlank)
{
    widgets::eDateField field(QStringLiteral("Fecha de nacimiento"));
    EXPECT_FALSE(field.Value().isValid()) << "a new field holds no date, not today's";
    EXPECT_EQ(field.editor()->text().trimmed(), "");
    field.setValue(QDate(1980, 8, 31));
    EXPECT_EQ(field.Value(), QDate(1980, 8, 31));
    field.Clear();
    EXPECT_FALSE(field.property("Value").toDate().isValid());
    EXPECT_EQ(field.editor()->text().trimmed(), "");
    // The day just below the lower limit: 31 December 1899 is not stored as a date, and the field
    // stays blank.
    field.setValue(QDate(1899, 12, 31));
    EXPECT_FALSE(field.Value().isValid()) << "before 1900 reads as no date";
}

// A finger opens the calendar and touches a day: on a field without a date
// the calendar must open on today's month, not on January 1900.
TEST(DateFieldTest, TheCalendarOfAFieldWithoutADateOpensOnTodaysMonthAndOneWithADateOnItsOwn)
{
    widgets::eDateField field(QStringLiteral("Próxima llamada"));
    field.resize(300, 80);
    field.show();
    const auto openCalendar = [&field] {
        QDateEdit* edit = field.editor();
        // Clicks 5 pixels inside the right edge, at half height, where a date edit with a calendar
        // popup has its drop-down button; a click on the text would only place the cursor.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 5, edit->height() / 2));
        QCalendarWidget* calendar = edit->calendarWidget();
        EXPECT_TRUE(QTest::qWaitFor([calendar] { return calendar->isVisible(); }));
        return calendar;
    };
    const QDate today = QDate::currentDate();
    QCalendarWidget* calendar = openCalendar();
    EXPECT_EQ(calendar->yearShown(), today.year());
    EXPECT_EQ(calendar->monthShown(), today.month());
    EXPECT_FALSE(field.Value().isValid()) << "opening the calendar chooses no date";
    // The popup is closed before the second round, so that the next click opens it afresh and it
    // has to choose its month again.
    calendar->window()->hide();

    field.setValue(QDate(1980, 8, 31));
    calendar = openCalendar();
    EXPECT_EQ(calendar->yearShown(), 1980);
    EXPECT_EQ(calendar->monthShown(), 8);
    calendar->window()->hide();
}

} // namespace
