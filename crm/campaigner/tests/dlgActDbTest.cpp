// The next-call dialog, driven through its widgets offscreen.
#include "crm/campaigner/dlgAct.h"
#include "crm/campaigner/tests/CampaignFixture.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/FieldControls.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using campaigner::dlgAct;

namespace {

// Drives dlgAct through its fields and buttons and reads the outcome from three places: Result,
// the dialog's result code and the rows of Actividad. SetUp gives the test a project with one call
// still open, so a save has an earlier call to close. A dialog made by hand needs prepare, then
// fill, then press, because the press runs the checks and the save at once. The last test goes
// through campaign.DlgAltaLlamada instead, where the service hands over the project and itself.
class dlgActDbTest : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        project = newProject();
        // This is the earlier call: openCalls() starts at 1, and a save that closes it and adds
        // its own leaves 1 again.
        ASSERT_GT(campaign.AltaLlamada(qint32(project), QDateTime(QDate(2026, 1, 5), QTime(9, 0)), "antes", 1), 0);
    }

    void prepare(dlgAct& d)
    {
        d.IProy = qint32(project);
        d.IEje = 1;
        d.ThisObj = &campaign;
    }
    // Sets the three fields (a key of 0 leaves a list unchosen).
    static void fill(dlgAct& d, const QDate& day, qint32 hour, qint32 subject)
    {
        d.findChild<widgets::eDateField*>("ctrFechaProx")->setValue(day);
        // Keys are hour times 100 plus minutes and the list begins at 800, so 0 is free to mean no
        // choice.
        if (hour)
            d.findChild<widgets::eOptionLstField*>("ctrHora")->setSelectedKey(hour);
        if (subject)
            d.findChild<widgets::eOptionLstField*>("ctrAsunto")->setSelectedKey(subject);
    }
    static void press(dlgAct& d, const char* button)
    {
        QTest::mouseClick(d.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    QStringList queryRowsOf(qint64 call)
    {
        // The columns come back joined by a bar, as in "2026-01-05T09:00:00.000|antes|false".
        return testing_support::queryRows(cnn(), "SELECT FInicio, Asunto, Hecho FROM Actividad WHERE Sys_PK = ?", {call});
    }
    qint64 openCalls() { return count("Actividad", "IProyecto = ? AND Hecho = 0", {project}); }

    qint64 project = 0;
};

TEST_F(dlgActDbTest, TheListsHoldTheSubjectsAndTheQuarterHoursFromEightToTenFortyFive)
{
    dlgAct d;
    EXPECT_EQ(d.windowTitle(), "Actividad");
    const auto* hours = d.findChild<widgets::eOptionLstField*>("ctrHora");
    // Fifteen hours, 8 to 22, of four quarters each make 60 rows; row 8 is therefore 8 + 8/4 =
    // 10:00.
    ASSERT_EQ(hours->model()->rowCount(), 60);
    const auto item = [&](int row) {
        const QModelIndex i = hours->model()->index(row, 0);
        return QStringLiteral("%1=%2").arg(i.data().toString()).arg(hours->model()->keyAt(row));
    };
    EXPECT_EQ(item(0), "8:00=800");
    EXPECT_EQ(item(1), "8:15=815");
    EXPECT_EQ(item(8), "10:00=1000");
    EXPECT_EQ(item(59), "22:45=2245");
    const auto* subjects = d.findChild<widgets::eOptionLstField*>("ctrAsunto");
    QStringList texts;
    for (int r = 0; r < subjects->model()->rowCount(); ++r)
        texts << subjects->model()->index(r, 0).data().toString();
    EXPECT_EQ(texts, (QStringList{"Discutir propuesta", "Recordatorio de actividad", "Hacer presentación",
                                  "Cerrar la venta"}));
    // 2245 splits into 22 hours and 45 minutes.
    EXPECT_EQ(dlgAct::startOf(QDate(2027, 2, 3), 2245), QDateTime(QDate(2027, 2, 3), QTime(22, 45)));
}

TEST_F(dlgActDbTest, EachMissingChoiceIsRefusedWithItsMessageAndWritesNothing)
{
    const QDate today = QDate::currentDate();
    struct Case
    {
        QDate day;
        qint32 hour;
        qint32 subject;
        const char* message;
    };
    // The third case lacks both hour and subject and gets the hour's message, which fixes the
    // order of those two checks.
    const QList<Case> cases{{today.addDays(-1), 800, 1, "La fecha no es válida"},
                            {today, 0, 1, "Elija la hora"},
                            {today.addDays(3), 0, 0, "Elija la hora"},
                            {today, 930, 0, "Seleccione un asunto"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dlgAct d;
        prepare(d);
        fill(d, c.day, c.hour, c.subject);
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, c.message);
        press(d, "cmdOk");
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(d.Result, 0);
        EXPECT_EQ(d.result(), 0) << "the dialog stays open";
    }
    // The earlier call must also stay open: a refusal comes before it is closed.
    EXPECT_EQ(openCalls(), 1);
    EXPECT_EQ(count("Actividad"), 1);
}

TEST_F(dlgActDbTest, TodayAtEightRecordsTheCallWithTheSubjectsTextAndCloses)
{
    dlgAct d;
    prepare(d);
    // Only the day is compared with today, so 8:00 is accepted whatever the time of the run.
    fill(d, QDate::currentDate(), 800, 3);
    press(d, "cmdOk");
    ASSERT_GT(d.Result, 0);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(queryRowsOf(d.Result), QStringList{QDate::currentDate().toString(Qt::ISODate)
                                                 + "T08:00:00.000|Hacer presentación|false"});
    // The new call is open and the earlier one is now closed; with both open this would be 2.
    EXPECT_EQ(openCalls(), 1);
    EXPECT_EQ(cnn().transactionLevel(), 0);
}

TEST_F(dlgActDbTest, AFailedInsertKeepsTheEarlierCallOpenAndTheDialogOpenThenCancelGivesZero)
{
    // Only inserts are refused, so the update that closes the earlier call still goes through and
    // has to be undone.
    refuseInserts("Actividad", "sin llamadas");
    dlgAct d;
    prepare(d);
    fill(d, QDate::currentDate().addDays(1), 1015, 2);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, "Error al crear actividad\r\n");
        press(d, "cmdOk");
    }
    EXPECT_EQ(d.Result, 0);
    EXPECT_EQ(d.result(), 0) << "the dialog stays open";
    EXPECT_EQ(openCalls(), 1) << "closing the earlier call was rolled back with the failed insert";
    EXPECT_EQ(cnn().transactionLevel(), 0);
    press(d, "cmdCancel");
    EXPECT_EQ(d.Result, 0);
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
}

TEST_F(dlgActDbTest, TheServiceShowsTheDialogAndAnswersTheKeyOfTheCall)
{
    ScriptedDialogs dialogs;
    // The handler plays the user while DlgAltaLlamada waits, so the expectation must be set before
    // the call.
    dialogs.expectDialog("dlgAct", [this](QDialog& shown) {
        auto& d = static_cast<dlgAct&>(shown);
        EXPECT_EQ(d.IProy, qint32(project));
        EXPECT_EQ(d.ThisObj.data(), &campaign);
        fill(d, QDate::currentDate().addDays(2), 1745, 4);
        press(d, "cmdOk");
        return d.result();
    });
    const qint32 key = campaign.DlgAltaLlamada(qint32(project), 1);
    ASSERT_GT(key, 0);
    EXPECT_EQ(queryRowsOf(key), QStringList{QDate::currentDate().addDays(2).toString(Qt::ISODate)
                                            + "T17:45:00.000|Cerrar la venta|false"});

    dialogs.expectDialog("dlgAct", [](QDialog& shown) {
        press(static_cast<dlgAct&>(shown), "cmdCancel");
        return shown.result();
    });
    EXPECT_EQ(campaign.DlgAltaLlamada(qint32(project), 1), 0);
}

} // namespace
