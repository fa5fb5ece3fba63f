/*
 * The steps the back office's system tests share: starting and closing programs on one
 * workstation, and working their windows by taps and keys. Two members choose the program that
 * runs: a routine in m_start comes first, then the cashier program if m_till is set, else the back
 * office. The other helpers find a control by its object name and act on it as a person would. An
 * ASSERT in a helper ends that helper alone, so the calling test goes on with a failure noted.
 */
#include "backoffice/host/systemtests/Backoffice.h"

#include "backoffice/host/BackofficeStart.h"
#include "framework/catalogkit/QueryBrowser.h"
#include "framework/widgets/FieldControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace system_tests {

// Looks at m_till alone: a program started through startOtherProgram brings its own preparation.
void BackofficeSystemTest::prepareProgram()
{
    if (m_till)
        TillSystemTest::prepareProgram();
    else
        backoffice::prepareProgram();
}

void BackofficeSystemTest::runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out)
{
    // The command line is passed as a single list item, even if it has spaces in it.
    if (m_till && !m_start)
        TillSystemTest::runProgram(app, commandLine, out);
    else
        (m_start ? m_start : StartRoutine(backoffice::start))(app, QStringList{commandLine}, out);
}

void BackofficeSystemTest::closeForTheTill()
{
    // The running program goes first, while the members still describe it. Then m_start must be
    // emptied, or runProgram would go on choosing the routine an earlier startOtherProgram left
    // there.
    killProgram();
    m_start = {};
    m_till = true;
    prepareProgram();
}

void BackofficeSystemTest::closeForTheBackoffice()
{
    killProgram();
    m_start = {};
    m_till = false;
    prepareProgram();
}

// The routine stays in m_start after this start, so later starts use it too, until one of the two
// closing steps clears it.
void BackofficeSystemTest::startOtherProgram(const std::function<void()>& prepare, const StartRoutine& start,
                                             const QString& commandLine)
{
    prepare();
    m_start = start;
    startProgram(commandLine);
}

QWidget* BackofficeSystemTest::openSalesDesk(QWidget* window, const QString& agent)
{
    tap("mnuFuerzaVentas", window);
    QWidget* desk = find<QWidget>("frmFuerzaVentas");
    EXPECT_TRUE(desk);
    if (desk)
        choose(find<QComboBox>("cbAgente", desk), agent);
    return desk;
}

QWidget* BackofficeSystemTest::logIn()
{
    startProgram(QStringLiteral("Ejemplo/"));
    QWidget* login = find("frmLogIn");
    if (!login)
        return nullptr;
    type("Text1", QStringLiteral("admin"), login);
    type("Text2", QStringLiteral("admin"), login);
    tap("cmdAceptar", login);
    return find("frmBackoffice");
}

catalogkit::cQueryBrw* BackofficeSystemTest::productsOfLine(QWidget* window, const char* entry, const QString& line)
{
    tap(entry, window);
    auto* lines = find<QListWidget>("lstGrupos", window);
    if (!lines)
        return nullptr;
    tapRow(lines, rowOf(lines, line));
    return find<catalogkit::cQueryBrw>("cQueryBrw", window);
}

// A row is tapped before its key is read, because the browser gives the fields of its current
// record. The record found is therefore left current, ready for the buttons that act on it. A null
// browser skips the loop and ends in the failure.
int BackofficeSystemTest::tapRecord(catalogkit::cQueryBrw* browser, qint64 key)
{
    for (int row = 0; browser && row < browser->view()->model()->rowCount(); ++row) {
        tapRow(browser->view(), row);
        if (browser->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong() == key)
            return row;
    }
    ADD_FAILURE() << "no record " << key << " in the browser";
    return -1;
}

void BackofficeSystemTest::choose(QComboBox* list, const QString& text)
{
    ASSERT_TRUE(list);
    ASSERT_GE(list->findText(text), 0) << text.toStdString();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    // From the first entry, the one at index 2 takes two steps down. The count bounds the loop, so
    // a list that does not follow the keys ends in the failed comparison below, not in an endless
    // loop.
    for (int i = 0; i < list->count() && list->currentText() != text; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    settle();
    EXPECT_EQ(list->currentText(), text);
}

void BackofficeSystemTest::typeDate(QDateEdit* editor, const QDate& date)
{
    ASSERT_TRUE(editor);
    editor->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(editor, Qt::Key_Up);
    // The month is typed by its short name, so it has to be in the language the field shows.
    const QLocale spanish(QLocale::Spanish, QLocale::Mexico);
    // For 29 February 2024 this types 2024, the short name of February and then 29, a day that
    // February has because the leap year is already in place.
    for (const auto& [section, text] :
         {std::pair{QDateTimeEdit::YearSection, QString::number(date.year())},
          std::pair{QDateTimeEdit::MonthSection, spanish.toString(date, QStringLiteral("MMM"))},
          std::pair{QDateTimeEdit::DaySection, date.toString(QStringLiteral("dd"))}}) {
        editor->setSelectedSection(section);
        type(editor, text);
    }
    EXPECT_EQ(editor->date(), date);
}

void BackofficeSystemTest::typeField(QDialog& d, const char* field, const QString& text)
{
    auto* f = find<widgets::eTextField>(field, &d);
    ASSERT_TRUE(f) << field;
    type(f->editor(), text);
}

void BackofficeSystemTest::chooseOption(QDialog& d, const char* field, const QString& text)
{
    auto* f = find<widgets::eOptionLstField>(field, &d);
    ASSERT_TRUE(f) << field;
    choose(f->List(), text);
}

void BackofficeSystemTest::tapItem(QListWidget* list, const QString& text)
{
    ASSERT_TRUE(list);
    const int row = rowOf(list, text);
    ASSERT_GE(row, 0) << text.toStdString();
    // The item's rectangle is in the viewport's coordinates, so the click goes to the viewport and
    // not to the list around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    settle();
}

void BackofficeSystemTest::retype(QDialog& d, const char* name, const QString& text)
{
    QWidget* control = find<QWidget>(name, &d);
    auto* box = qobject_cast<QLineEdit*>(control);
    // The name may be that of the text box itself or of a control that has one inside; in the
    // second case its first line edit is taken.
    if (!box && control)
        box = control->findChild<QLineEdit*>();
    ASSERT_TRUE(box) << name;
    box->setFocus();
    box->selectAll();
    // The old text is removed with a key of its own, so the typing starts in an empty box.
    QTest::keyClick(box, Qt::Key_Delete);
    type(box, text);
}

void BackofficeSystemTest::fillNewRecipe(QDialog& d, const QString& code, const QString& name)
{
    retype(d, "ctrlCodigo", code);
    retype(d, "ctrlDescripcion", name);
    pickEntry(d, "ctrlILinea", QStringLiteral("Cocina"));
    pickEntry(d, "ctrlImpuestos", QStringLiteral("IVA"));
    auto* centres = find<QListWidget>("lvwCProduccion", &d);
    ASSERT_TRUE(centres);
    const int cocina = rowOf(centres, QStringLiteral("Cocina"));
    // An absent entry would give row -1, which has no item to click.
    ASSERT_GE(cocina, 0);
    QTest::mouseClick(centres->viewport(), Qt::LeftButton, {}, centres->visualItemRect(centres->item(cocina)).center());
}

void BackofficeSystemTest::saveNewKitchenRecipe(QDialog& d, const QString& code, const QString& description)
{
    fillNewRecipe(d, code, description);
    // The cost and the price are on another tab, which has to be in front before they are typed.
    showTab(d, QStringLiteral("Costos y precios"));
    retype(d, "ctrlCostoUltimo", QStringLiteral("12"));
    retype(d, "txtPrecio1", QStringLiteral("55"));
    // Ends with the tap; whether the recipe was stored is for the calling test to check.
    tap("toolBtn7", &d);
}

} // namespace system_tests
