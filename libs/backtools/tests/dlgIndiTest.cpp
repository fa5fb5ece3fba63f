/*
 * Works the indications picker and its text entry by tapping their buttons, mostly through
 * cFunctions as a caller would open them. pick scripts the picker, runs a handler while it is open
 * and gives back the text that dlg_indicaciones returned. Accepting returns the listed lines
 * joined with CR LF; cancelling or running out of time returns the start text untouched. Time is
 * played by calling tick() on the picker's timeout object, so the count is exact and nothing waits
 * for a clock.
 */
#include "libs/backtools/cFunctions.h"
#include "libs/backtools/dlgIndi.h"
#include "libs/backtools/dlgKb.h"

#include "DialogHelpers.h"
#include "controls/fingerkit/HStdKeyboard.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/widgets/ButtonGrid.h"
#include "framework/widgets/TouchButton.h"

#include <QLineEdit>
#include <QListWidget>

using backtools::cFunctions;
using backtools::dlgIndi;
using widgets::ButtonGrid;
using widgets::TouchButton;

namespace {

const QString kPicker = QStringLiteral("dlgIndi");
const QString kEntry = QStringLiteral("dlgKb");

// Numbered from 1, so with 28 to a page the first button of page 2 must read "Opción 29".
QString values(int count)
{
    QStringList v;
    for (int i = 1; i <= count; ++i)
        v << QStringLiteral("Opción %1").arg(i);
    return v.join(QStringLiteral("\r\n"));
}

// The picker has 28 option buttons whatever the page holds, and hides those without an option.
// isVisible is false for a child of a closed dialog, so this must be called while the picker is
// open.
int visibleOptions(const QDialog& d)
{
    int n = 0;
    for (int i = 0; i < 28; ++i)
        n += child<TouchButton>(d, QStringLiteral("lblBtn_%1").arg(i))->isVisible() ? 1 : 0;
    return n;
}

QStringList listed(const QDialog& d)
{
    QStringList items;
    auto* list = child<QListWidget>(d, QStringLiteral("lstInfo"));
    for (int r = 0; r < list->count(); ++r)
        items << list->item(r)->text();
    return items;
}

// Opens the picker through cFunctions with the script's handler and gives
// what dlg_indicaciones returned.
QString pick(cFunctions& functions, const QString& data, const QString& options,
             std::function<int(QDialog&)> handler, std::function<void(ScriptedDialogs&)> more = {})
{
    // Both scripts are in place before the picker opens, because the text entry is opened from
    // inside the picker's handler and must find its own script waiting.
    ScriptedDialogs dialogs;
    dialogs.expectDialog(kPicker, std::move(handler));
    if (more)
        more(dialogs);
    // The call needs a Currency to write to; these tests do not look at it.
    Currency unused;
    const QString result = functions.dlg_indicaciones(QStringLiteral("Indicaciones de la línea"), data, options, unused);
    EXPECT_TRUE(dialogs.allConsumed());
    return result;
}

TEST(IndicationsPicker, SixtyOptionsMakePagesOf28_28And4)
{
    cFunctions functions;
    pick(functions, {}, values(60), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Indicaciones de la línea"));
        auto* previous = child<QPushButton>(d, QStringLiteral("cmdPagAnterior"));
        auto* next = child<QPushButton>(d, QStringLiteral("cmdPagSiguiente"));
        // 60 options fill two pages of 28 and leave 4 for the third, where the way forward ends.
        EXPECT_EQ(visibleOptions(d), 28);
        EXPECT_FALSE(previous->isEnabled());
        EXPECT_TRUE(next->isEnabled());
        tap(d, QStringLiteral("cmdPagSiguiente"));
        EXPECT_EQ(visibleOptions(d), 28);
        EXPECT_EQ(child<TouchButton>(d, QStringLiteral("lblBtn_0"))->Caption(), QStringLiteral("Opción 29"));
        EXPECT_TRUE(previous->isEnabled());
        tap(d, QStringLiteral("cmdPagSiguiente"));
        EXPECT_EQ(visibleOptions(d), 4);
        EXPECT_EQ(child<TouchButton>(d, QStringLiteral("lblBtn_3"))->Caption(), QStringLiteral("Opción 60"));
        EXPECT_FALSE(next->isEnabled());
        tap(d, QStringLiteral("cmdPagAnterior"));
        tap(d, QStringLiteral("cmdPagAnterior"));
        EXPECT_EQ(child<TouchButton>(d, QStringLiteral("lblBtn_0"))->Caption(), QStringLiteral("Opción 1"));
        EXPECT_FALSE(previous->isEnabled());
        EXPECT_TRUE(next->isEnabled());
        return int(QDialog::Rejected);
    });
}

TEST(IndicationsPicker, TwentyEightOptionsAreOnePageAndBlanksKeepTheirPlaces)
{
    cFunctions functions;
    pick(functions, {}, values(28), [](QDialog& d) {
        EXPECT_EQ(visibleOptions(d), 28);
        // Exactly 28 options must not offer an empty second page.
        EXPECT_FALSE(child<QPushButton>(d, QStringLiteral("cmdPagSiguiente"))->isEnabled());
        return int(QDialog::Rejected);
    });
    pick(functions, {}, QStringLiteral("Sin sal\r\n  \r\nExtra queso"), [](QDialog& d) {
        EXPECT_TRUE(child<TouchButton>(d, QStringLiteral("lblBtn_0"))->isVisible());
        // The blank value keeps its button hidden; "Extra queso" stays on the third button and
        // does not move up.
        EXPECT_FALSE(child<TouchButton>(d, QStringLiteral("lblBtn_1"))->isVisible());
        EXPECT_EQ(child<TouchButton>(d, QStringLiteral("lblBtn_2"))->Caption(), QStringLiteral("Extra queso"));
        EXPECT_EQ(visibleOptions(d), 2);
        return int(QDialog::Rejected);
    });
}

struct EndCase
{
    const char* name;
    const char* how;  // "cancel", "timeout"
};

class PickerNotAccepted : public ::testing::TestWithParam<EndCase> {};

TEST_P(PickerNotAccepted, ReturnsTheStartTextByteForByte)
{
    // Stray blanks, an empty line and a lone LF are all things that accepting would tidy away, so
    // getting them back shows that the text was not rebuilt from the list. The handler also adds
    // an option and removes a line first, and neither may show in the result.
    const QString start = QStringLiteral("  Sin cebolla \r\n\r\nBien cocido \n");
    const QString how = QString::fromUtf8(GetParam().how);
    cFunctions functions;
    const QString result = pick(functions, start, QStringLiteral("Sin sal"), [how](QDialog& d) {
        tap(d, QStringLiteral("lblBtn_0"));
        tap(d, QStringLiteral("cmdQuitar"));
        if (how == QLatin1String("cancel")) {
            tap(d, QStringLiteral("cmdCancelar"));
        } else {
            auto& picker = static_cast<dlgIndi&>(d);
            // The loop gives ticks 1 to 44 and the picker must still be open; the single tick
            // after it is the 45th and closes it.
            for (int tick = 1; tick < 45; ++tick)
                picker.timeout()->tick();
            EXPECT_TRUE(d.isVisible());
            picker.timeout()->tick();
            EXPECT_FALSE(d.isVisible());
        }
        return d.result();
    });
    EXPECT_EQ(result, start);
}

// The last argument names the cases after their own field, so a failure reads "Cancel" or
// "FortyFifthTick" and not a number.
INSTANTIATE_TEST_SUITE_P(Cases, PickerNotAccepted,
                         ::testing::Values(EndCase{"Cancel", "cancel"}, EndCase{"FortyFifthTick", "timeout"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IndicationsPicker, AcceptGivesTheTrimmedLinesAndTheChosenOptions)
{
    cFunctions functions;
    EXPECT_EQ(pick(functions, QStringLiteral(" Sin cebolla \r\r\n Bien cocido\r\n"), {}, [](QDialog& d) {
                  EXPECT_EQ(listed(d), QStringList({"Sin cebolla", "Bien cocido"}));
                  tap(d, QStringLiteral("cmdAceptar"));
                  return d.result();
              }),
              QStringLiteral("Sin cebolla\r\nBien cocido"));

    // An option tapped twice is added twice, at the end.
    EXPECT_EQ(pick(functions, QStringLiteral("Para llevar"), QStringLiteral("Sin sal\rPoco & picante"),
                   [](QDialog& d) {
                       // Qt reads a single "&" in a button's text as a shortcut mark, so the
                       // button doubles it. The list gets the option as written, as the result
                       // below shows with its one "&".
                       EXPECT_EQ(child<TouchButton>(d, QStringLiteral("lblBtn_1"))->text(),
                                 QStringLiteral("Poco && picante"));  // shows one "&"
                       // The order of the taps decides the order of the lines, not the order of
                       // the options.
                       tap(d, QStringLiteral("lblBtn_1"));
                       tap(d, QStringLiteral("lblBtn_0"));
                       tap(d, QStringLiteral("lblBtn_0"));
                       tap(d, QStringLiteral("cmdAceptar"));
                       return d.result();
                   }),
              QStringLiteral("Para llevar\r\nPoco & picante\r\nSin sal\r\nSin sal"));
}

TEST(IndicationsPicker, SelectionMovesAndRemovalKeepsThePlace)
{
    cFunctions functions;
    const QString result = pick(functions, QStringLiteral("a\rb\rc"), {}, [](QDialog& d) {
        auto& picker = static_cast<dlgIndi&>(d);
        // The picker opens with its first line selected.
        EXPECT_EQ(picker.selectedRow(), 0);
        tap(d, QStringLiteral("cmdUp"));  // already at the top
        EXPECT_EQ(picker.selectedRow(), 0);
        tap(d, QStringLiteral("cmdDown"));
        tap(d, QStringLiteral("cmdDown"));
        tap(d, QStringLiteral("cmdDown"));  // already at the bottom
        EXPECT_EQ(picker.selectedRow(), 2);
        tap(d, QStringLiteral("cmdQuitar"));  // the last: nothing stays selected
        EXPECT_EQ(picker.selectedRow(), -1);
        EXPECT_EQ(listed(d), QStringList({"a", "b"}));
        // The button stays enabled although nothing is selected: it goes by whether the list has
        // lines, and "a" and "b" are still there.
        EXPECT_TRUE(child<QPushButton>(d, QStringLiteral("cmdQuitar"))->isEnabled());
        tap(d, QStringLiteral("cmdDown"));  // from nothing to the first
        EXPECT_EQ(picker.selectedRow(), 0);
        tap(d, QStringLiteral("cmdQuitar"));  // "b" moves into the place
        EXPECT_EQ(picker.selectedRow(), 0);
        EXPECT_EQ(listed(d), QStringList({"b"}));
        tap(d, QStringLiteral("cmdQuitar"));
        // The list is now empty, so there is nothing to move through or remove.
        for (const char* name : {"cmdUp", "cmdDown", "cmdQuitar"})
            EXPECT_FALSE(child<QPushButton>(d, QString::fromUtf8(name))->isEnabled()) << name;
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    // Accepting an empty list gives an empty text, not the start text that a cancel would return.
    EXPECT_EQ(result, QString());
}

// Taps letter keys of the entry's keyboard (page 1, alphabetical order).
void typeLetters(QDialog& entry, const QString& letters)
{
    auto* alfa = child<ButtonGrid>(entry, QStringLiteral("Alfa"));
    // Ñ has its own place after N, and buttonAt counts from 1, so "A" is button 1 and "Ñ" is 15.
    // Letters must be capitals from this string: for others indexOf gives -1 and buttonAt is asked
    // for 0.
    const QString order = QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ");
    for (const QChar c : letters) {
        if (c == QLatin1Char(' '))
            QTest::mouseClick(child<TouchButton>(entry, QStringLiteral("Space")), Qt::LeftButton);
        else
            QTest::mouseClick(alfa->buttonAt(order.indexOf(c) + 1), Qt::LeftButton);
    }
}

TEST(IndicationsPicker, FreeTextIsAddedFromTheKeyboard)
{
    cFunctions functions;
    const QString result = pick(
        functions, QStringLiteral("Sin sal"), {},
        [](QDialog& d) {
            // The entry's script runs within this tap, so by the next line the entry has closed
            // and its texts are in the list.
            tap(d, QStringLiteral("cmdTexto"));
            EXPECT_TRUE(child<QPushButton>(d, QStringLiteral("cmdQuitar"))->isEnabled());
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        },
        [](ScriptedDialogs& dialogs) {
            dialogs.expectDialog(kEntry, [](QDialog& e) {
                EXPECT_EQ(e.windowTitle(), QStringLiteral("Introducir texto"));
                auto* field = child<QLineEdit>(e, QStringLiteral("txt"));
                typeLetters(e, QStringLiteral("   "));
                tap(e, QStringLiteral("cmdOtro"));  // blanks only: not added
                EXPECT_EQ(field->text(), QString());
                typeLetters(e, QStringLiteral(" SIN HIELO"));
                tap(e, QStringLiteral("cmdOtro"));  // added with its leading blank
                // "Otro" adds the text, empties the field and leaves the entry open for another
                // one.
                EXPECT_TRUE(e.isVisible());
                typeLetters(e, QStringLiteral("TIBIO"));
                // Enter on the keyboard does the same as "Otro", while "Confirmar" further down
                // adds the text and closes.
                QTest::mouseClick(child<TouchButton>(e, QStringLiteral("Enter")), Qt::LeftButton);
                EXPECT_TRUE(e.isVisible());
                EXPECT_EQ(field->text(), QString());
                typeLetters(e, QStringLiteral("XY"));
                tap(e, QStringLiteral("cmdConfirmar"));
                EXPECT_FALSE(e.isVisible());
                return e.result();
            });
        });
    // Free text is added as typed, so " SIN HIELO" keeps its leading blank; the start text, by
    // contrast, is trimmed when it is split.
    EXPECT_EQ(result, QStringLiteral("Sin sal\r\n SIN HIELO\r\nTIBIO\r\nXY"));
}

TEST(TextEntry, KeysOfTheKeyboardActOnTheField)
{
    backtools::dlgKb entry;
    QStringList added;
    // No picker is open here, so the confirmed texts are caught from the signal.
    QObject::connect(&entry, &backtools::dlgKb::entryConfirmed, [&added](const QString& t) { added << t; });
    QLineEdit* field = entry.field();
    // "}" is typed as a character but "{" is not. Names in braces are commands: {Backspace} and
    // {ESC} both empty the whole field, and {Tab} and {+} do nothing.
    const struct { const char* key; const char* before; const char* after; } cases[] = {
        {"a", "", "a"}, {"}", "a", "a}"}, {"{", "a", "a"}, {"{Tab}", "a", "a"}, {"{+}", "a", "a"},
        {"{Backspace}", "abc", ""}, {"{ESC}", "abc", ""}, {" ", "a", "a "}, {"\u20AC", "5", "5\u20AC"}};
    for (const auto& c : cases) {
        field->setText(QString::fromUtf8(c.before));
        entry.VKeyPress(QString::fromUtf8(c.key));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.after)) << c.key;
    }
    // None of the keys in the table may confirm the text; {enter} below does so and empties the
    // field.
    EXPECT_TRUE(added.isEmpty());
    field->setText(QStringLiteral("Tibio"));
    entry.VKeyPress(QStringLiteral("{enter}"));
    EXPECT_EQ(added, QStringList({"Tibio"}));
    EXPECT_EQ(field->text(), QString());
}

TEST(TextEntry, CerrarKeepsTheTextForTheNextTime)
{
    // Both picks use the same functions object, and the text left in the entry by the first is
    // still there when the second opens it.
    cFunctions functions;
    auto typeAndClose = [](QDialog& e) {
        typeLetters(e, QStringLiteral("MEDIO"));
        tap(e, QStringLiteral("cmdCerrar"));
        return e.result();
    };
    auto seeAndConfirm = [](QDialog& e) {
        EXPECT_EQ(child<QLineEdit>(e, QStringLiteral("txt"))->text(), QStringLiteral("MEDIO"));
        tap(e, QStringLiteral("cmdConfirmar"));
        return e.result();
    };
    auto openEntryAndAccept = [](QDialog& d) {
        tap(d, QStringLiteral("cmdTexto"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    };
    // "Cerrar" adds nothing, so the first result is still just "x".
    EXPECT_EQ(pick(functions, QStringLiteral("x"), {}, openEntryAndAccept,
                   [&](ScriptedDialogs& s) { s.expectDialog(kEntry, typeAndClose); }),
              QStringLiteral("x"));
    EXPECT_EQ(pick(functions, QStringLiteral("x"), {}, openEntryAndAccept,
                   [&](ScriptedDialogs& s) { s.expectDialog(kEntry, seeAndConfirm); }),
              QStringLiteral("x\r\nMEDIO"));
}

} // namespace

namespace {

TEST(IndicationsPicker, CountsAgainAfterTheTextEntryCloses)
{
    cFunctions functions;
    const QString result = pick(
        functions, QStringLiteral("x"), {},
        [](QDialog& d) {
            auto& picker = static_cast<dlgIndi&>(d);
            // 40 ticks before the entry and 44 after it make 84, far past the limit of 45. The
            // picker stays open because the count starts again when it becomes active after the
            // entry closes; otherwise the fifth tick of the second loop would close it.
            for (int tick = 0; tick < 40; ++tick)
                picker.timeout()->tick();
            tap(d, QStringLiteral("cmdTexto"));
            for (int tick = 0; tick < 44; ++tick)
                picker.timeout()->tick();
            EXPECT_TRUE(d.isVisible());
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        },
        [](ScriptedDialogs& s) {
            s.expectDialog(kEntry, [](QDialog& e) {
                tap(e, QStringLiteral("cmdCerrar"));
                return e.result();
            });
        });
    EXPECT_EQ(result, QStringLiteral("x"));
}

} // namespace
