// A call from the contact desk and what follows it, driven through the
// desk's buttons and dialogs offscreen on both engines: the call panel and
// its mask, the tracking columns and history lines of each result, the
// question of what to do next with the scheduling of the next contact, the
// discarding of ticked prospects and the correction of a prospect.
#include "crm/campaigner/Campaigner.h"
#include "crm/campaigner/dlgEdit.h"
#include "crm/clientdesk/PartyEditor.h"
#include "crm/contactdeck/DeskCall.h"
#include "crm/contactdeck/dlgAgendarContacto.h"
#include "crm/contactdeck/tests/DeskFixture.h"
#include "framework/db/Recordset.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include <functional>

namespace {

using contactdeck::ctrDnContacts;

// Up to four pairs are split off from the right and what is left stays in front undivided: ten
// digits give 96 and four pairs, seven give 1 and three pairs, twelve give 0096 and four pairs.
// Leading zeros are kept. A space, a letter or a plus sign anywhere leaves the whole text alone.
TEST(TelephoneMaskTest, DigitsGoInPairsFromTheRightAndOtherTextsStayAsTyped)
{
    const struct { const char* typed; const char* shown; } cases[] = {
        {"9611234567", "96-11-23-45-67"},
        {"1234567", "1-23-45-67"},
        {"12", "12"},
        {"0", "0"},
        {"009611234567", "0096-11-23-45-67"},
        {"961 123 4567", "961 123 4567"},
        {"96A1234567", "96A1234567"},
        {"+529611234567", "+529611234567"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contactdeck::telephoneMask(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
}

// Tests queue the answers to dialogs and messages before the tap that brings them up, as the tap
// returns only when all of them are closed. Outcomes are then read from the database, not from the
// desk. Prospects are inserted for agent 2 and therefore show on a desk set up for that agent.
class DeskCallDbTest : public DeskFixture
{
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it has to be looked for
        // here before going on with a fixture that is half built.
        if (HasFatalFailure())
            return;
        registerEditors();
    }

    // A received prospect of agent 2 with that telephone.
    qint32 prospect(const QString& name, const QVariant& phone = QStringLiteral("9611234567"))
    {
        // The telephone is a QVariant so that a test can store NULL. The GUID comes from the name,
        // which is why mail and history for "Rosa Gil" are expected under CT.GC-Rosa Gil.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_Telefono, uf_Tipo, "
                                                 "uf_Status, uf_IEjecutivo) VALUES (?, ?, ?, 1, 0, 2)"),
                                  {QStringLiteral("GC-") + name, name, phone}))
            << cnn().lastErrorText().toStdString();
        // The highest key is that of the row just inserted, as long as keys grow and nothing else
        // inserts in between.
        return scalar("SELECT MAX(Sys_PK) FROM ut_icontact").toInt();
    }
    // Gives the row as one text, the values parted by "|" and NULL written as <NULL>. The columns
    // are pasted into the statement, so expressions work too: "uf_ultimointento IS NOT NULL"
    // yields 1 or 0. A key without a row gives an empty text.
    QString prospectRow(qint32 key, const char* columns)
    {
        return testing_support::queryRows(cnn(), QStringLiteral("SELECT %1 FROM ut_icontact WHERE Sys_PK = ?")
                                                     .arg(QLatin1String(columns)),
                                          {key})
            .value(0);
    }
    // Without a row the result is an invalid date and time, which makes the callers' comparisons
    // with a real date fail instead of passing unnoticed.
    QDateTime when(const char* sql, qint32 key)
    {
        auto rs = cnn().OpenRecordset(QString::fromUtf8(sql), {key});
        return rs && rs->hasRow() ? rs->field(0).asDateTime() : QDateTime();
    }
    // The column tells whose lines are wanted: uf_Iicontact for a prospect, uf_IProy for a
    // project. Lines come as "message|user" in the order they were written, so value(1) is the
    // second one.
    QStringList history(const char* column, qint32 key)
    {
        return testing_support::queryRows(
            cnn(), QStringLiteral("SELECT uf_Mensaje, uf_Usuario FROM xt_biticontact WHERE %1 = ? ORDER BY Sys_PK")
                       .arg(QLatin1String(column)),
            {key});
    }
    // Checks the button first, because a click on a hidden or disabled one would do nothing and
    // the failure would only surface later, as a dialog that never came. The ASSERT leaves this
    // helper only; the test itself goes on.
    void tap(const char* name)
    {
        auto* b = find<QPushButton>(name);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Called after the prospects are inserted, since the tests build the desk first and the tab
    // has to list rows added since then.
    void showProspects() { tapTab(ctrDnContacts::Prospectos); }
    // Row keys carry the kind of record in front: K and the key for a prospect, P and the key for
    // a project. Rows are found by key, so their order does not matter.
    void selectProspect(qint32 key) { touchRow(ctrDnContacts::Prospectos, QStringLiteral("K%1").arg(key)); }

    // "¿Qué hacer?" answered: an option chosen and OK, or closed (0).
    static ScriptedDialogs::Handler answer(int option)
    {
        // Options as the tests meet them: 1 schedules the next contact, 2 goes on to a project, 3
        // marks the prospect as not interested and asks for a motive, and 4 asks for a motive too.
        // What follows the choice comes after this dialog has closed, so its answers must be
        // queued separately.
        return [option](QDialog& d) {
            if (option == 0) {
                d.reject();
                return d.result();
            }
            d.findChild<QRadioButton*>(QStringLiteral("Option%1").arg(option))->click();
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
            return d.result();
        };
    }
    // Has the signature of a handler, so it can be queued directly for a project dialog that is to
    // be left without saving.
    static int closeUnsaved(QDialog& d)
    {
        d.reject();
        return d.result();
    }

};

// Each way of not reaching somebody stores its own code: 1 for a busy line, 12 for cmdCallCon_1
// and 16 for cmdCallCon_5. The three calls are made to the same prospect, so every later check
// counts on the lines and the code left by the call before.
TEST_F(DeskCallDbTest, ABusyLineAndAnUnreachedPersonAreTrackedWithTheirLineOnceTheFollowUpHasClosed)
{
    ctrDnContacts& d = setUp(2, true, QStringLiteral("ana"));
    const qint32 key = prospect(QStringLiteral("Rosa Gil"));
    showProspects();
    selectProspect(key);

    tap("cmdLlamar");
    EXPECT_TRUE(find<QWidget>("picLlamada")->isVisible());
    EXPECT_TRUE(find<QWidget>("picLlamando")->isVisible());
    EXPECT_FALSE(find<QWidget>("picContacto")->isVisible());
    EXPECT_EQ(find<QLabel>("lbltel")->text(), QStringLiteral("96-11-23-45-67"));
    // The Call_ fields describe the call under way. Call_Tel keeps the number as stored, while the
    // mask is only for the label; the history lines below also show the unmasked number.
    EXPECT_TRUE(d.Call_Progress);
    EXPECT_EQ(d.Call_Tabla, QStringLiteral("ut_icontact"));
    EXPECT_EQ(d.Call_PK, key);
    EXPECT_EQ(d.Call_Tel, QStringLiteral("9611234567"));
    // The list and the call button are locked during a call, so neither the selection nor the call
    // can be changed under it.
    EXPECT_FALSE(list(ctrDnContacts::Prospectos)->isEnabled());
    EXPECT_FALSE(find<QPushButton>("cmdLlamar")->isEnabled());

    // "Ocupado": code 1 and its line, then the question.
    dialogs.expectDialog("dlgQueH", answer(0));
    tap("cmdOcupado");
    EXPECT_EQ(prospectRow(key, "uf_res_ultimointento, uf_ultimointento IS NOT NULL"), "1|1");
    // The whole list is compared, so a second line written for the same call would fail here as
    // well.
    EXPECT_EQ(history("uf_Iicontact", key),
              QStringList{QString::fromUtf8("No se pudo establecer llamada al: 9611234567 Línea ocupada|ana")});
    EXPECT_FALSE(find<QWidget>("picLlamada")->isVisible());
    EXPECT_FALSE(d.Call_Progress);
    // The panel, the list and the button are back as before the call only once the question has
    // been closed.
    EXPECT_TRUE(list(ctrDnContacts::Prospectos)->isEnabled());
    EXPECT_TRUE(find<QPushButton>("cmdLlamar")->isEnabled());
    EXPECT_TRUE(find<QLabel>("lbltel")->text().isEmpty());

    // Answered but not reached: the line first, the code once the question closed.
    selectProspect(key);
    tap("cmdLlamar");
    tap("cmdContesta");
    EXPECT_TRUE(find<QWidget>("picContacto")->isVisible());
    EXPECT_FALSE(find<QWidget>("picLlamando")->isVisible());
    // Reads the row while the question is still open: it holds the 1 of the previous call, and 12
    // is there only after the tap returns. A successful call does it the other way round and has
    // its 50 stored before the question.
    dialogs.expectDialog("dlgQueH", [this, key](QDialog& q) {
        EXPECT_EQ(prospectRow(key, "uf_res_ultimointento"), "1") << "the code waits for the question";
        return answer(0)(q);
    });
    tap("cmdCallCon_1");
    EXPECT_EQ(prospectRow(key, "uf_res_ultimointento"), "12");
    EXPECT_EQ(history("uf_Iicontact", key).value(1),
              QString::fromUtf8("Se estableció llamada al: 9611234567 pero no se pudo contactar al prospecto. "
                                "<Ocupado o \"en junta\">|ana"));

    // Another reason: asked until given, cancelled back to the results,
    // stored without its line breaks and apostrophes.
    selectProspect(key);
    tap("cmdLlamar");
    tap("cmdContesta");
    // nullopt stands for the input box being cancelled, which differs from a blank text: a cancel
    // leads back to the results, a blank text makes the box come up again.
    messages.expectInput(std::nullopt, QStringLiteral("Motivo para no comunicarme:"));
    tap("cmdCallCon_5");
    EXPECT_TRUE(find<QWidget>("picContacto")->isVisible()) << "a cancelled reason goes back to the results";
    EXPECT_TRUE(d.Call_Progress);
    // Still the two lines of the earlier calls, so nothing was written for the cancelled reason.
    EXPECT_EQ(history("uf_Iicontact", key).size(), 2);
    // Two blanks count as no reason, so the same tap asks a second time and needs both answers
    // queued.
    messages.expectInput(QStringLiteral("  "), QStringLiteral("Motivo para no comunicarme:"));
    // The line break is dropped without leaving a space, and the apostrophe goes too: "Llamar al",
    // break, "socio's" becomes "Llamar alsocios" in the line.
    messages.expectInput(QStringLiteral("Llamar al\r\nsocio's"), QStringLiteral("Motivo para no comunicarme:"));
    dialogs.expectDialog("dlgQueH", answer(0));
    tap("cmdCallCon_5");
    EXPECT_EQ(prospectRow(key, "uf_res_ultimointento"), "16");
    EXPECT_EQ(history("uf_Iicontact", key).value(2),
              QString::fromUtf8("Se estableció llamada al: 9611234567 pero no se pudo contactar al prospecto. "
                                "<Llamar alsocios>|ana"));
    // Nobody was reached in any of the three calls, so the columns of contact stay NULL while
    // those of the attempt have moved.
    EXPECT_EQ(prospectRow(key, "uf_contactado, uf_ultimocontac"), "<NULL>|<NULL>");
    EXPECT_TRUE(dialogs.allConsumed()) << dialogs.dialogsSeen().join(u'/').toStdString();
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// Success is code 50. The first one also fills the contacted mark and the first contact; later
// ones must leave these alone, which is shown by comparing the untouched columns before and after
// the second call.
TEST_F(DeskCallDbTest, AFirstSuccessMarksTheProspectContactedAndASecondChangesOnlyTheLastAttemptAndContact)
{
    ctrDnContacts& d = setUp(2, true, QStringLiteral("ana"));
    const qint32 key = prospect(QStringLiteral("Rosa Gil"));
    showProspects();

    // The summary ended by "Fin de la llamada", or by Enter in its box.
    const auto succeed = [&](const QString& summary, bool enter = false) {
        // Selects the prospect anew for each call, then walks through all the stages of the panel
        // up to the summary.
        selectProspect(key);
        tap("cmdLlamar");
        tap("cmdContesta");
        tap("cmdCallCon_6");
        EXPECT_TRUE(find<QWidget>("picResumen")->isVisible());
        // Each call starts with an empty summary; otherwise the second would be typed onto the end
        // of the first.
        EXPECT_TRUE(find<QLineEdit>("txtResCall")->text().isEmpty());
        QTest::keyClicks(find<QLineEdit>("txtResCall"), summary);
        // The check sits inside the handler because only there is the question still open. Before
        // the second call the code is set back to 2, so finding 50 again proves a new write.
        dialogs.expectDialog("dlgQueH", [this, key](QDialog& q) {
            EXPECT_EQ(prospectRow(key, "uf_res_ultimointento"), "50") << "a success is tracked before the question";
            return answer(0)(q);
        });
        // Return in the box must do what the button does, the follow-up question included.
        if (enter)
            QTest::keyClick(find<QLineEdit>("txtResCall"), Qt::Key_Return);
        else
            tap("cmdOkCall");
    };
    succeed(QStringLiteral("Quiere demo"));
    EXPECT_EQ(history("uf_Iicontact", key),
              QStringList{QString::fromUtf8("Se estableció llamada al 9611234567 Con éxito. Resumen: Quiere demo|ana")});
    // The comparisons turn the dates into 1 or 0, so the test need not know the moment of the
    // call.
    EXPECT_EQ(prospectRow(key, "uf_res_ultimointento, uf_contactado = 1, uf_primercontac IS NOT NULL, uf_ultimocontac IS "
                               "NOT NULL, uf_ultimointento IS NOT NULL"),
              "50|1|1|1|1");
    EXPECT_FALSE(d.Call_Progress);

    // The second success: the first contact stays, the last ones move.
    run("UPDATE ut_icontact SET uf_primercontac = '2026-01-05 09:00:00', uf_ultimocontac = '2026-01-05 09:00:00', "
        "uf_ultimointento = '2026-01-05 09:00:00', uf_res_ultimointento = 2");
    // These are the columns a second success must not change. The first contact is among them,
    // having been moved to a fixed past day just above so that overwriting it would show.
    const QString untouched = "uf_Nombre, uf_Telefono, uf_Status, uf_contactado, uf_primercontac, uf_proxcontac";
    const QString before = prospectRow(key, untouched.toUtf8().constData());
    succeed(QStringLiteral("Enviar precios"), true);
    EXPECT_EQ(prospectRow(key, untouched.toUtf8().constData()), before);
    EXPECT_EQ(prospectRow(key, "uf_res_ultimointento"), "50");
    // Compares days, not times: the two calls may fall within the same second, but the dates were
    // set back to January 5, so any new write stands out.
    EXPECT_GT(when("SELECT uf_ultimocontac FROM ut_icontact WHERE Sys_PK = ?", key).date(), QDate(2026, 1, 5));
    EXPECT_GT(when("SELECT uf_ultimointento FROM ut_icontact WHERE Sys_PK = ?", key).date(), QDate(2026, 1, 5));
    EXPECT_EQ(when("SELECT uf_primercontac FROM ut_icontact WHERE Sys_PK = ?", key), QDateTime(QDate(2026, 1, 5), QTime(9, 0)));

    // Only the prospects' and the projects' tables are called.
    const int lines = int(history("uf_Iicontact", key).size());
    // A table that is neither of the two is turned away before anything changes: no call is under
    // way, no panel shows, Call_Tabla still names the table of the previous call and no line is
    // added.
    d.IniciarLlamada(QStringLiteral("Venta"), key, QStringLiteral("9611234567"));
    EXPECT_FALSE(d.Call_Progress);
    EXPECT_FALSE(find<QWidget>("picLlamada")->isVisible());
    EXPECT_EQ(d.Call_Tabla, QStringLiteral("ut_icontact"));
    EXPECT_EQ(history("uf_Iicontact", key).size(), lines);
    EXPECT_TRUE(dialogs.allConsumed()) << dialogs.dialogsSeen().join(u'/').toStdString();
}

// The kind of row decides what a call touches. For a project, the tracking goes to Proyecto, the
// line is tied to uf_IProy and the dialog that follows is dlgEdit in place of the question asked
// for prospects.
TEST_F(DeskCallDbTest, LlamarNeedsARowAndATodayProjectIsCalledAsTheProjectWithItsOwnDialogAfter)
{
    // The number has spaces in it, so the mask leaves it as typed and the label is expected to
    // show it unchanged.
    run("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, AutoID, Tel_Movil) "
        "VALUES (901, 'P901', 'Eva', 'Sol', 'SOL EVA', '961 555 0101')");
    run("INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre) VALUES (901, 'O901', 'Hotel Sol')");
    run("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IMeta, IOrganizacion, IContacto, IEjecutivo, UF_Status1) "
        "VALUES (931, 'GY931', 'Cocina', 17, 901, 901, 2, 2)");
    // Due today at 23:00, that is 23 * 3600 seconds after the start of the day, and not yet done,
    // so the project has something to show on the today tab.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Actividad (Sys_GUID, Asunto, IProyecto, ITpActividad, Hecho, "
                                             "FInicio) VALUES ('GV1', 'Llamar', 931, 1, 0, ?)"),
                              {QDate::currentDate().startOfDay().addSecs(23 * 3600)}));
    ctrDnContacts& d = setUp(2, true, QStringLiteral("ana"));

    tapTab(ctrDnContacts::Proyectos);
    // Nothing is selected on either tab yet. The text asks for a project on one and for a contact
    // on the other, and no call starts.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un proyecto"));
    tap("cmdLlamar");
    showProspects();
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un contacto"));
    tap("cmdLlamar");
    EXPECT_FALSE(d.Call_Progress);

    // A project's row of the today tab: its tracking, its line, its dialog.
    tapTab(ctrDnContacts::Proyectos);
    tapTab(ctrDnContacts::Hoy);
    touchRow(ctrDnContacts::Hoy, QStringLiteral("P931"));
    tap("cmdLlamar");
    // The table and key come from the row's P931, not from the tab, as the today tab can hold
    // prospects as well.
    EXPECT_EQ(d.Call_Tabla, QStringLiteral("Proyecto"));
    EXPECT_EQ(d.Call_PK, 931);
    EXPECT_EQ(find<QLabel>("lbltel")->text(), QStringLiteral("961 555 0101"));
    // The dialog must have been opened for the project that was called, which its PKProyecto
    // property tells.
    dialogs.expectDialog("dlgEdit", [](QDialog& project) {
        EXPECT_EQ(project.property("PKProyecto").toInt(), 931);
        return closeUnsaved(project);
    });
    tap("cmdNoContestan");
    // Code 2 stands for a call nobody answered.
    EXPECT_EQ(testing_support::queryRows(cnn(), QStringLiteral("SELECT uf_res_ultimointento, uf_ultimointento IS NOT "
                                                               "NULL FROM Proyecto WHERE Sys_PK = 931")),
              QStringList{"2|1"});
    EXPECT_EQ(history("uf_IProy", 931), QStringList{"No se pudo establecer llamada al: 961 555 0101 No contestan|ana"});
    // The line must not be tied to a prospect as well. The comparison passes over NULL, so an
    // empty column and a 0 are both accepted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM xt_biticontact WHERE uf_Iicontact <> 0").toInt(), 0);

    // The today tab's "Editar" on a project's row opens the project.
    touchRow(ctrDnContacts::Hoy, QStringLiteral("P931"));
    dialogs.expectDialog("dlgEdit", [](QDialog& project) {
        EXPECT_EQ(project.property("PKProyecto").toInt(), 931);
        return closeUnsaved(project);
    });
    tap("cmdEditarHoy");
    // The row must still be found after the list is read again, since closing the dialog unsaved
    // left the activity as it was.
    EXPECT_GE(list(ctrDnContacts::Hoy)->rows()->findKey(QStringLiteral("P931")), 0) << "the today list is read again";
    EXPECT_TRUE(dialogs.allConsumed()) << dialogs.dialogsSeen().join(u'/').toStdString();
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// One tap on cmdCancelCall brings up the question three times: after an empty motive, after a
// project left unsaved, and a last time when it is closed. The handlers are used up in the order
// they are queued, with dlgEdit between the second and the third.
TEST_F(DeskCallDbTest, TheQuestionComesBackUntilAnAnswerIsCarriedOutAndClosingItChangesNothing)
{
    setUp(2, true, QStringLiteral("ana"));
    const qint32 key = prospect(QStringLiteral("Rosa Gil"));
    showProspects();
    selectProspect(key);
    tap("cmdLlamar");

    // A cancelled call still asks; OK without a choice is refused; an empty
    // motive and an unsaved project bring the question back.
    dialogs.expectDialog("dlgQueH", [this](QDialog& q) {
        // Queued inside the handler, right before the click that causes it, so it is not taken by
        // an earlier message.
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("Debe seleccionar una opción"));
        QTest::mouseClick(q.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
        EXPECT_TRUE(q.isVisible()) << "the question stays open";
        // The motive is asked only after answer(4) has closed the question, so its empty answer
        // has to be waiting before that.
        messages.expectInput(QString(), QStringLiteral("Motivo"));
        return answer(4)(q);
    });
    dialogs.expectDialog("dlgQueH", [this](QDialog& q) {
        // This message comes after the project's dialog has been closed unsaved, although it is
        // queued here, before that dialog opens.
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("No se puede cambiar el status del contacto sin crear un proyecto de negocio"));
        return answer(2)(q);
    });
    dialogs.expectDialog("dlgEdit", &DeskCallDbTest::closeUnsaved);
    QStringList composer;
    // Puts a recording composer in place of the real one, so no mail leaves the test. The list is
    // captured by reference and must stay alive as long as mail can be asked for.
    desk->setMailComposerFactory([&composer] { return std::make_unique<RecordingComposer>(&composer); });
    dialogs.expectDialog("dlgQueH", [this, &composer](QDialog& q) {
        QTest::mouseClick(q.findChild<QPushButton*>(QStringLiteral("cmdMail")), Qt::LeftButton);
        EXPECT_TRUE(q.isVisible()) << "the mail leaves the question open";
        // The recipient is "CT." followed by the GUID of the prospect called, here GC-Rosa Gil.
        EXPECT_EQ(composer.filter(QStringLiteral("Send")), QStringList{QStringLiteral("Send CT.GC-Rosa Gil")})
            << "the mail goes to the prospect called";
        return answer(0)(q);
    });
    // Runs the whole sequence queued above and returns after the third question has been closed.
    tap("cmdCancelCall");
    // A cancelled call is no attempt, so the time of the last attempt stays NULL along with the
    // status and its note.
    EXPECT_EQ(prospectRow(key, "uf_Status, uf_NotaStatus, uf_proxcontac, uf_ultimointento"), "0|<NULL>|<NULL>|<NULL>");
    EXPECT_EQ(history("uf_Iicontact", key), QStringList{}) << "a cancelled call leaves no line";

    // "Marcar sin interés" with a motive is carried out and ends the follow-up.
    messages.expectInput(QStringLiteral("cliente's"), QStringLiteral("Motivo"));
    dialogs.expectDialog("dlgQueH", answer(3));
    // Called without a new call: the question still applies to the prospect of the last one, whose
    // key the desk keeps after the call has ended.
    desk->QueHacer();
    // The motive keeps its apostrophe here, while the reason of an unreached call loses it in its
    // line. Status 2 is "no interest"; discarding stores 1.
    EXPECT_EQ(prospectRow(key, "uf_Status, uf_NotaStatus"), "2|cliente's");
    EXPECT_TRUE(dialogs.allConsumed()) << dialogs.dialogsSeen().join(u'/').toStdString();
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// Three rounds on the same prospect: an amount of hours that is confirmed, an amount that is
// cancelled, and a chosen day and time. Each round starts from the value the one before left in
// uf_proxcontac.
TEST_F(DeskCallDbTest, TheNextContactIsScheduledAheadInTheLocalTimeOnlyOnceConfirmed)
{
    ctrDnContacts& d = setUp(2, true, QStringLiteral("ana"));
    const qint32 key = prospect(QStringLiteral("Rosa Gil"));
    showProspects();
    selectProspect(key);
    // A call cancelled at once is the shortest way to the question, whose option 1 opens the
    // scheduling. Both dialogs are queued first because the tap on cmdCancelCall goes through them
    // in one go. The prospect selected above stays selected for all three rounds.
    const auto schedule = [&](const std::function<void(QDialog&)>& fill) {
        dialogs.expectDialog("dlgQueH", answer(1));
        dialogs.expectDialog("dlgAgendarContacto", [fill](QDialog& s) {
            fill(s);
            return s.result();
        });
        tap("cmdLlamar");
        tap("cmdCancelCall");
    };
    // The entries start at 1, so the amount n is at index n - 1. Setting the index from code does
    // not send activated(), which Qt keeps for a choice by the user, so it is sent by hand to let
    // the dialog react.
    const auto amount = [](QDialog& s, int n) {
        auto* box = s.findChild<QComboBox*>(QStringLiteral("cmbTiempo"));
        box->setCurrentIndex(n - 1);
        emit box->activated(n - 1);
    };
    const auto ok = [](QDialog& s) { QTest::mouseClick(s.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton); };

    // Two hours ahead, confirmed.
    QDateTime from;
    schedule([&](QDialog& s) {
        auto* unit = s.findChild<QComboBox*>(QStringLiteral("cmbMedida"));
        EXPECT_EQ(s.findChild<QComboBox*>(QStringLiteral("cmbTiempo"))->count(), 45);
        EXPECT_EQ(s.findChild<QComboBox*>(QStringLiteral("cmbTiempo"))->currentText(), QStringLiteral("1"));
        EXPECT_EQ(unit->currentText(), QStringLiteral("Horas"));
        // While an amount of time is in use the calendar is shut; the round with opt2 finds it the
        // other way round.
        EXPECT_FALSE(s.findChild<QCalendarWidget*>(QStringLiteral("cal"))->isEnabled());
        EXPECT_EQ(s.findChild<QCalendarWidget*>(QStringLiteral("cal"))->selectedDate(), QDate::currentDate());
        amount(s, 2);
        EXPECT_EQ(unit->currentText(), QStringLiteral("Horas"));
        // No keeps the dialog open and stores nothing.
        messages.expectMessage(ui::Answer::No, QString::fromUtf8("¿Seguro desea programar el contacto para: "));
        // After a No, the same dialog must take a second OK, so nothing about the choice may be
        // lost or stored in between.
        ok(s);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(prospectRow(key, "uf_proxcontac"), "<NULL>");
        messages.expectMessage(ui::Answer::Yes, QString::fromUtf8("¿Seguro desea programar el contacto para: "));
        // Taken just before the confirming click; with the time taken after the dialog has closed,
        // it encloses the moment the dialog used as now.
        from = QDateTime::currentDateTime();
        ok(s);
    });
    const QDateTime to = QDateTime::currentDateTime();
    const QDateTime next = when("SELECT uf_proxcontac FROM ut_icontact WHERE Sys_PK = ?", key);
    // One second of leeway, as the stored time may lack fractions: confirmed at 10:00:00.900, it
    // could be read back as 12:00:00, just under two hours later.
    EXPECT_GE(next, from.addSecs(2 * 3600 - 1)) << next.toString().toStdString();
    EXPECT_LE(next, to.addSecs(2 * 3600)) << next.toString().toStdString();
    // The call is over by now, but its key stays: the scheduling needs it to know which prospect
    // to store the time for.
    EXPECT_EQ(d.Call_PK, key);
    const QString asked = messages.texts().last();
    // Builds the month as the message shows it: the short Spanish name, without a full stop and in
    // lower case, such as "dic" for December.
    const QString shown = QLocale(QLocale::Spanish, QLocale::Mexico)
                              .monthName(next.date().month(), QLocale::ShortFormat)
                              .remove(QLatin1Char('.'))
                              .toLower();
    // The month goes between quotes in the format, or letters such as the d of "dic" would be read
    // as parts of the date. December 28 at noon gives 2026-dic-28 12:00:00.
    EXPECT_EQ(asked, QString::fromUtf8("¿Seguro desea programar el contacto para: ")
                         + next.toString(QStringLiteral("yyyy-'%1'-dd HH:mm:ss").arg(shown)) + QStringLiteral("?"));

    // Seven switches to minutes, and hours again means seven hours.
    schedule([&](QDialog& s) {
        // An amount of 2 kept the unit at hours above, whereas 7 moves it to minutes. The user can
        // still set it back, and the amount stays at 7.
        amount(s, 7);
        EXPECT_EQ(s.findChild<QComboBox*>(QStringLiteral("cmbMedida"))->currentText(), QStringLiteral("Minutos"));
        // chosenTime takes the present moment as an argument, so the sum can be checked on a fixed
        // one without waiting: from 10:00, seven minutes give 10:07 and seven hours 17:00.
        auto* dialog = static_cast<contactdeck::dlgAgendarContacto*>(&s);
        const QDateTime now(QDate(2026, 12, 28), QTime(10, 0));
        EXPECT_EQ(dialog->chosenTime(now), now.addSecs(7 * 60));
        // Index 0 is hours. It is set after the amount, as choosing the amount would change the
        // unit again.
        s.findChild<QComboBox*>(QStringLiteral("cmbMedida"))->setCurrentIndex(0);
        EXPECT_EQ(dialog->chosenTime(now), now.addSecs(7 * 3600));
        s.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    EXPECT_EQ(when("SELECT uf_proxcontac FROM ut_icontact WHERE Sys_PK = ?", key), next) << "Cancel stores nothing";

    // A day and time: today at a time gone is refused, a day later accepted.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    schedule([&](QDialog& s) {
        // Switches from an amount to a day and time, which shuts the one set of controls and opens
        // the other.
        s.findChild<QRadioButton*>(QStringLiteral("opt2"))->click();
        EXPECT_FALSE(s.findChild<QComboBox*>(QStringLiteral("cmbTiempo"))->isEnabled());
        auto* day = s.findChild<QCalendarWidget*>(QStringLiteral("cal"));
        EXPECT_TRUE(day->isEnabled());
        // One hour ago is always gone, even just after midnight, when it falls on the day before:
        // at 00:30 it is 23:30 of yesterday.
        day->setSelectedDate(past.date());
        s.findChild<QTimeEdit*>(QStringLiteral("dtHora"))->setTime(past.time());
        messages.expectMessage(ui::Answer::Ok,
                               QString::fromUtf8("La fecha y hora para el próximo contacto debe ser posterior a este momento"));
        ok(s);
        EXPECT_TRUE(s.isVisible());
        // The same time one day later lies 23 hours ahead, so it is accepted and only the
        // confirmation is asked.
        day->setSelectedDate(past.date().addDays(1));
        messages.expectMessage(ui::Answer::Yes, QString::fromUtf8("¿Seguro desea programar"));
        ok(s);
    });
    // The time is stored to the minute: the seconds that were set in the box do not reach the row.
    EXPECT_EQ(when("SELECT uf_proxcontac FROM ut_icontact WHERE Sys_PK = ?", key),
              QDateTime(past.date().addDays(1), QTime(past.time().hour(), past.time().minute())));
    EXPECT_TRUE(dialogs.allConsumed()) << dialogs.dialogsSeen().join(u'/').toStdString();
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// Each prospect is handled on its own, its status and its history line together. The refusal of
// one line must undo that prospect's status and leave those before and after it discarded.
TEST_F(DeskCallDbTest, DescartarDiscardsEachTickedProspectWithItsLineAndARefusedOneStopsNoOther)
{
    setUp(2, true, QStringLiteral("ana"));
    const qint32 a = prospect(QStringLiteral("Ana"));
    const qint32 b = prospect(QStringLiteral("Beto"));
    const qint32 c = prospect(QStringLiteral("Caro"));
    const qint32 untouched = prospect(QStringLiteral("Dora"));
    showProspects();
    contactdeck::DeskList* prospects = list(ctrDnContacts::Prospectos);
    // Ticks through the rows' model, found by key, so it does not depend on the order of the list.
    const auto tick = [prospects](qint32 key) {
        prospects->rows()->setChecked(prospects->rows()->findKey(QStringLiteral("K%1").arg(key)), true);
    };

    // An empty motive, a No, or nothing ticked change nothing.
    messages.expectInput(QStringLiteral("   "), QStringLiteral("Motivo:"));
    // A blank motive ends it before the confirmation, so no message is queued for this tap.
    tap("cmdDescartar");
    tick(a);
    messages.expectInput(QStringLiteral("No califica"), QStringLiteral("Motivo:"));
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Seguro desea descartar estos contactos?"));
    tap("cmdDescartar");
    // Takes the tick away again for the last case: with nothing ticked, the motive and the
    // confirmation are still asked, but even a Yes must change nothing.
    prospects->rows()->setChecked(prospects->rows()->findKey(QStringLiteral("K%1").arg(a)), false);
    messages.expectInput(QStringLiteral("No califica"), QStringLiteral("Motivo:"));
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea descartar estos contactos?"));
    tap("cmdDescartar");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ut_icontact WHERE uf_Status <> 0").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM xt_biticontact").toInt(), 0);

    // Three ticked, the history of the second refused.
    refuse("INSERT", "xt_biticontact", QStringLiteral("NEW.uf_Iicontact = %1").arg(b));
    // The refused one is in the middle on purpose of the check: a has to be done before it and c
    // after it.
    for (qint32 key : {a, b, c})
        tick(key);
    messages.expectInput(QStringLiteral("No califica"), QStringLiteral("Motivo:"));
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea descartar estos contactos?"));
    tap("cmdDescartar");
    for (qint32 key : {a, c}) {
        // Discarding sets status 1, the motive as its note and the date of the change.
        EXPECT_EQ(prospectRow(key, "uf_Status, uf_NotaStatus, uf_FechaStatus IS NOT NULL"), "1|No califica|1");
        EXPECT_EQ(history("uf_Iicontact", key), QStringList{">> Descartado: No califica|ana"});
    }
    // The status update was accepted by itself, but it must not stay without its line, so both are
    // expected to be gone.
    EXPECT_EQ(prospectRow(b, "uf_Status, uf_NotaStatus"), "0|<NULL>") << "its status and line go together";
    EXPECT_EQ(prospectRow(untouched, "uf_Status"), "0");
    QStringList listed;
    for (int row = 0; row < prospects->count(); ++row)
        listed << prospects->rows()->row(row).key;
    // The list has been read again: the refused prospect is still there beside the one never
    // ticked, and the two discarded are not.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("K%1").arg(b), QStringLiteral("K%1").arg(untouched)}))
        << "the discarded leave \"Recibido\"";
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();

    // Only a sales administrator discards: an agent is asked nothing.
    const qsizetype asked = messages.texts().size();
    // Builds the desk again for the same agent, this time without the administrator's rights.
    setUp(2, false);
    // Uses click() and not tap(), which insists on a visible and enabled button; here it may be
    // neither. What counts is that no question was added to those asked before.
    find<QPushButton>("cmdDescartar")->click();
    EXPECT_EQ(messages.texts().size(), asked) << messages.texts().join(u'/').toStdString();
}

// The dialog writes all five texts in one update, so a refusal leaves the row as it was and the
// texts in their boxes, ready for another OK.
TEST_F(DeskCallDbTest, CorregirStoresTheFiveTextsAsTypedAndARefusalKeepsTheDialogWithThem)
{
    ctrDnContacts& d = setUp(2, true, QStringLiteral("ana"));
    // A null string stores NULL as the telephone, for the check that the box then shows empty.
    const qint32 key = prospect(QStringLiteral("Rosa Gil"), QVariant(QMetaType(QMetaType::QString)));
    showProspects();
    // Without a selected row the dialog does not open, only this message.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista"));
    tap("cmdCorregir");

    QStringList composer;
    d.setMailComposerFactory([&composer] { return std::make_unique<RecordingComposer>(&composer); });
    selectProspect(key);
    // Every update of the prospects is refused from here until dropLastRefusal() is called inside
    // the handler, so the first OK fails and the second succeeds in the same open dialog.
    refuse("UPDATE", "ut_icontact");
    dialogs.expectDialog("dlgCorregir", [this](QDialog& c) {
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Corregir datos de contacto"));
        EXPECT_EQ(c.findChild<QLineEdit*>(QStringLiteral("txtNombre"))->text(), QStringLiteral("Rosa Gil"));
        EXPECT_TRUE(c.findChild<QLineEdit*>(QStringLiteral("txtTelefono"))->text().isEmpty()) << "NULL is empty";
        // The history is shown through the mail composer and leaves the dialog open for the typing
        // that follows; the recorded steps are checked at the end.
        QTest::mouseClick(c.findChild<QPushButton*>(QStringLiteral("cmdHistorial")), Qt::LeftButton);
        const auto type = [&c](const char* box, const char* text) {
            auto* edit = c.findChild<QLineEdit*>(QLatin1String(box));
            edit->clear();
            edit->insert(QString::fromUtf8(text));
        };
        // Names with apostrophes must come through whole, in contrast to the reason of an
        // unreached call.
        type("txtNombre", "Rosa O'Gil");
        type("txtTelefono", "961 123 45 67");
        type("txtEMail", "rosa@gil.mx");
        type("txtEmpresa", "Tacos D'Rosa");
        type("txtPuesto", "Dueña");
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("rechazado"));
        QTest::mouseClick(c.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
        EXPECT_TRUE(c.isVisible()) << "a refused update keeps the dialog";
        EXPECT_EQ(c.findChild<QLineEdit*>(QStringLiteral("txtNombre"))->text(), QStringLiteral("Rosa O'Gil"));
        dropLastRefusal();
        QTest::mouseClick(c.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
        return c.result();
    });
    tap("cmdCorregir");
    // The telephone keeps its spaces: the mask belongs to the call panel and is not applied to
    // what is stored.
    EXPECT_EQ(prospectRow(key, "uf_Nombre, uf_Telefono, uf_EMail, uf_Empresa, uf_Puesto"),
              QString::fromUtf8("Rosa O'Gil|961 123 45 67|rosa@gil.mx|Tacos D'Rosa|Dueña"));
    // Exactly these two steps: set up for the desk's user, then the history of this prospect. A
    // mail sent by mistake would add a third.
    EXPECT_EQ(composer, (QStringList{"SetUp cnn R: ana", "ShowHistory CT.GC-Rosa Gil"}));
    const int row = list(ctrDnContacts::Prospectos)->rows()->findKey(QStringLiteral("K%1").arg(key));
    // An ASSERT, as the next check reads the row at that position and needs one that was found.
    ASSERT_GE(row, 0);
    EXPECT_EQ(list(ctrDnContacts::Prospectos)->rows()->row(row).column(3), QStringLiteral("Rosa O'Gil"))
        << "the list is read again";

    // Cancel stores nothing.
    selectProspect(key);
    // setText changes the box only, so Cancel has a real change to throw away.
    dialogs.expectDialog("dlgCorregir", [](QDialog& c) {
        c.findChild<QLineEdit*>(QStringLiteral("txtNombre"))->setText(QStringLiteral("Otra"));
        QTest::mouseClick(c.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        return c.result();
    });
    tap("cmdCorregir");
    EXPECT_EQ(prospectRow(key, "uf_Nombre"), QStringLiteral("Rosa O'Gil"));

    // The today tab's "Editar" corrects a prospect's row.
    run("UPDATE ut_icontact SET uf_proxcontac = NULL");
    // The prospect has no next contact set, and it is expected on the today tab all the same.
    tapTab(ctrDnContacts::Hoy);
    touchRow(ctrDnContacts::Hoy, QStringLiteral("K%1").arg(key));
    dialogs.expectDialog("dlgCorregir", [](QDialog& c) {
        // The dialog opened from this tab must show what the earlier correction stored, not what
        // the prospect began with.
        EXPECT_EQ(c.findChild<QLineEdit*>(QStringLiteral("txtEmpresa"))->text(), QStringLiteral("Tacos D'Rosa"));
        auto* name = c.findChild<QLineEdit*>(QStringLiteral("txtNombre"));
        name->setText(QStringLiteral("Rosa Gil Luna"));
        QTest::mouseClick(c.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
        return c.result();
    });
    tap("cmdEditarHoy");
    EXPECT_EQ(prospectRow(key, "uf_Nombre"), QStringLiteral("Rosa Gil Luna"));
    // The name is in column 2 of the today tab, but in column 3 of the prospects' list.
    EXPECT_EQ(list(ctrDnContacts::Hoy)->rows()->row(list(ctrDnContacts::Hoy)->rows()->findKey(QStringLiteral("K%1").arg(key))).column(2),
              QStringLiteral("Rosa Gil Luna"))
        << "the today list is read again";
    EXPECT_TRUE(dialogs.allConsumed()) << dialogs.dialogsSeen().join(u'/').toStdString();
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
