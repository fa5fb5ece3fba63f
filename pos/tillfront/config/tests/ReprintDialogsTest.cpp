/*
 * Drives the ticket reprint dialog and the cash-count form it opens, as a cashier would, against a
 * seeded database. The fixture adds its tickets and cuts after the base set-up; `printRange` then
 * types a folio range and checks the message that answers it, while `openCuts` scripts the nested
 * form. What reaches the printer is read back through `printed` and `documents()`, so a test that
 * prints twice clears `printed` in between. The cases cover refused ranges, the layout of a copy,
 * the order of the day's cuts, and the right and the setting that govern the cash count.
 */
#include "pos/tillfront/config/dlgReImpresion.h"
#include "pos/tillfront/config/frmReimpArqueos.h"
#include "pos/tillfront/config/tests/ConfigTestSupport.h"
#include "pos/tillfront/config/tests/ReprintData.h"

#include "pos/shared/shell/screens/PosApplication.h"

#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

// The button is looked up by object name, so renaming a control in either dialog breaks these
// tests even when its caption stays the same.
void click(QWidget& d, const char* name)
{
    QTest::mouseClick(child<widgets::TouchButton>(d, name), Qt::LeftButton);
}

// A line of the ticket: the label on the left, the amount on the right of
// its 40 characters.
QString amountLine(const char* label, const char* amount)
{
    // The label is padded to whatever the amount leaves of 42 characters: "$ 150.5" takes 7, so
    // "Efectivo" is filled up to 35. The amount therefore ends in the same column whatever its
    // length.
    const QString text = QString::fromLatin1(amount);
    return QString::fromLatin1(label).leftJustified(42 - text.size()) + text + QLatin1Char('\n');
}

// Select-all and Delete come first so that the new text replaces what an earlier range left in the
// box. With an empty `text` no further key is sent and the box stays empty, which the "no folio"
// cases rely on.
void type(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

class ReprintDbTest : public config_test::ConfigAppDbTest
{
protected:
    void SetUp() override
    {
        ConfigAppDbTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // tested here before `cnn()` is used.
        if (HasFatalFailure())
            return;
        // A failed insert ends only the helper that made it, and the other rows are still tried;
        // gtest then skips the test body because the set-up failed.
        config_test::seedTickets(cnn());
        config_test::seedCuts(cnn());
    }

    // Types the range and presses "Imprimir", answering the one message
    // expected (none when `message` is empty).
    void printRange(tillfront::dlgReImpresion& d, const QString& first, const QString& last, const QString& message = {})
    {
        type(d.txtF1(), first);
        type(d.txtF2(), last);
        // The script has to be in place before the click, since the message comes up while the
        // click is being handled.
        ScriptedMessages messages;
        if (!message.isEmpty())
            messages.expectMessage(ui::Answer::Ok, message);
        click(d, "btnImprimirTicket");
        if (!message.isEmpty()) {
            // Fatal, because the next two lines read element 0. It leaves `printRange` only; the
            // calling test goes on.
            ASSERT_EQ(messages.messagesSeen().size(), 1);
            EXPECT_EQ(messages.messagesSeen().at(0).text, message);
            EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Information);
        }
    }

    // The cash-count form of the day, driven by `handler` once it shows.
    void openCuts(tillfront::dlgReImpresion& d, const QDate& day, ScriptedDialogs::Handler handler)
    {
        d.ctrFechaArqueo()->setValue(day);
        ScriptedDialogs dialogs;
        // The handler is registered before the click that opens the form. It runs inside this
        // call, so the tests can let it capture their locals by reference.
        dialogs.expectDialog(QStringLiteral("frmReimpArqueos"), std::move(handler));
        click(d, "btnImprimirCorte");
    }
};

TEST_F(ReprintDbTest, TheRangeIsCheckedBeforeAnythingPrints)
{
    tillfront::dlgReImpresion d(*app, QString());
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Re-impresión"));
    EXPECT_EQ(d.cmbSerie()->count(), 1);
    EXPECT_EQ(d.cmbSerie()->currentIndex(), -1);
    // The range itself is valid, which shows that the series is checked before the folios.
    printRange(d, QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("Seleccione una serie."));
    d.cmbSerie()->setCurrentIndex(0);
    const struct {
        const char* first;
        const char* last;
        const char* message;
    } cases[] = {
        {"", "12", "Indique un folio inicial"},
        {"0", "12", "Indique un folio inicial"},
        {"abc", "12", "Indique un folio inicial"},
        {"10", "", "Indique un folio final"},
        {"10", "x1", "Indique un folio final"},
        {"20", "10", "El folio final debe ser igual o mayor al folio inicial"},
        {"14", "19", "No se encontró ningun ticket con el folio indicado."},
    };
    // All cases use the same dialog, with the series chosen. "0" and "abc" are answered like an
    // empty box, 20 to 10 fails on order, and 14 to 19 is well formed but lies past 13, the last
    // folio seeded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        printRange(d, QString::fromLatin1(c.first), QString::fromLatin1(c.last), QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(ReprintDbTest, ARangeReprintsItsProcessedTicketsAsCopiesThroughTheScript)
{
    tillfront::dlgReImpresion d(*app, QStringLiteral("T"));
    d.show();
    // The workstation's ticket series is preselected.
    EXPECT_EQ(d.cmbSerie()->currentText(), QStringLiteral("T"));
    // "12abc" counts as 12, while "x1" is refused in the test above: leading digits are enough.
    // Three folios fall in the range, and two documents come out because 11 is cancelled.
    printRange(d, QStringLiteral("10"), QStringLiteral("12abc"));
    const QStringList docs = documents();
    ASSERT_EQ(docs.size(), 2) << printed.join(QLatin1Char('\n')).toStdString();
    // Folio 10, paid in cash: the amounts of its cash movement.
    EXPECT_TRUE(docs.at(0).contains(QStringLiteral("*** COPIA ***")));
    EXPECT_TRUE(docs.at(0).contains(QStringLiteral("Referencia: T-10")));
    for (const auto& [form, amount] : {std::pair{"Efectivo", "$ 150.5"}, std::pair{"Cheques", "$ 4"},
                                       std::pair{"Tarjetas", "$ 20"}, std::pair{"Vales", "$ 3"},
                                       std::pair{"Depositos", "$ 5"}})
        EXPECT_TRUE(docs.at(0).contains(amountLine(form, amount))) << form << docs.at(0).toStdString();
    EXPECT_FALSE(docs.at(0).contains(QStringLiteral("Credito")));
    EXPECT_FALSE(docs.at(0).contains(QStringLiteral("Cambio")));
    // Folio 11 was cancelled; folio 12 on credit: its total as credit, no cash.
    EXPECT_TRUE(docs.at(1).contains(QStringLiteral("Referencia: T-12")));
    EXPECT_TRUE(docs.at(1).contains(QStringLiteral("Credito")));
    EXPECT_TRUE(docs.at(1).contains(amountLine("Credito", "$ 104.4"))) << docs.at(1).toStdString();
    EXPECT_FALSE(docs.at(1).contains(QStringLiteral("Efectivo")));

    // A ticket without a cash movement: only the copy mark, no amount.
    printed.clear();
    // Equal first and last folios are a valid range of one ticket.
    printRange(d, QStringLiteral("13"), QStringLiteral("13"));
    ASSERT_EQ(documents().size(), 1);
    EXPECT_TRUE(documents().at(0).contains(QStringLiteral("*** COPIA ***")));
    for (const char* form : {"Efectivo", "Cheques", "Tarjetas", "Vales", "Depositos", "Credito", "Cambio"})
        EXPECT_FALSE(documents().at(0).contains(QString::fromLatin1(form))) << form;
}

TEST_F(ReprintDbTest, TheCutsOfTheDayAreListedLatestFirstAndPrintedWithTheRight)
{
    logIn(QStringLiteral("cajero"));
    tillfront::dlgReImpresion d(*app, QString());
    d.show();
    QStringList shown;
    openCuts(d, config_test::kDay, [&](QDialog& dialog) {
        auto& form = static_cast<tillfront::frmReimpArqueos&>(dialog);
        // The day travels as one number, year * 10000 + month * 100 + day: 2026, 3 and 4 give
        // 20260304.
        EXPECT_EQ(form.DiaCorte, 20260304);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Re-Impresión de arqueos"));
        QListWidget* list = form.ctrlArqueos();
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->data(Qt::UserRole).toString();
        {
            // The inner block ends the message script before the next click, which is expected to
            // print without asking anything.
            ScriptedMessages messages;
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un corte."));
            click(form, "btnImprimirCorte");
        }
        EXPECT_TRUE(printed.isEmpty());
        // Item views take mouse input on their viewport, so the click goes there, at the centre of
        // the second row: cut 21.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        click(form, "btnImprimirCorte");
        click(form, "cmClose");
        return form.result();
    });
    // Cut 22 closed at 23:30, 21 at 15:00 and 23 at 00:00. The day includes its first instant and
    // excludes the next day's, so 23 is listed and 26 is not; 24 is still open and 25 closed the
    // day before.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("22"), QStringLiteral("21"), QStringLiteral("23")}));
    ASSERT_EQ(documents().size(), 1);
    // A cut of the day is closed: its count is the final cut's.
    EXPECT_TRUE(documents().at(0).contains(QStringLiteral("CORTE DE CAJA"))) << documents().at(0).toStdString();
    EXPECT_TRUE(documents().at(0).contains(QStringLiteral("Cajero: Cajero de prueba")));

    // The workstation that turns the cash count off prints nothing.
    printed.clear();
    // Set only after a successful print, so with the same user and dialog the setting alone
    // accounts for the missing document.
    ASSERT_TRUE(app->NodeVars()->Set(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("102031_a02"),
                                     QStringLiteral("1")));
    openCuts(d, config_test::kDay, [&](QDialog& dialog) {
        auto& form = static_cast<tillfront::frmReimpArqueos&>(dialog);
        form.ctrlArqueos()->setCurrentRow(0);
        click(form, "btnImprimirCorte");
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(ReprintDbTest, AUserWithoutTheRightPrintsNoCashCount)
{
    logIn(QStringLiteral("mesero"));
    // Nobody authorises it in the user's place.
    app->gUM()->setSupervisorPrompt([](const QString&, const QString&) { return std::optional<gatekeep::Credentials>(); });
    tillfront::dlgReImpresion d(*app, QString());
    d.show();
    openCuts(d, config_test::kDay, [&](QDialog& dialog) {
        auto& form = static_cast<tillfront::frmReimpArqueos&>(dialog);
        form.ctrlArqueos()->setCurrentRow(0);
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok);
        click(form, "btnImprimirCorte");
        // Counted inside the handler, while the script still exists: the refusal is a single
        // message.
        EXPECT_EQ(messages.messagesSeen().size(), 1);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(printed.isEmpty());

    // An empty day lists nothing and "Imprimir" does nothing.
    openCuts(d, QDate(2020, 1, 1), [&](QDialog& dialog) {
        auto& form = static_cast<tillfront::frmReimpArqueos&>(dialog);
        EXPECT_EQ(form.ctrlArqueos()->count(), 0);
        // Compare the filled list with no row chosen, which answers "Seleccione un corte."; here
        // no message is scripted.
        click(form, "btnImprimirCorte");
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(printed.isEmpty());
}

} // namespace
