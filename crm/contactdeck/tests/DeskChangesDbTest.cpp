// What the desk changes and starts, driven through its widgets offscreen
// on both engines: the colour marks, a prospect's status, the transfer,
// the conversion into a person with a project, and the projects toolbar
// with "Herramientas".
#include "crm/campaigner/Campaigner.h"
#include "crm/campaigner/dlgEdit.h"
#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/PartyEditor.h"
#include "crm/contactdeck/DeskChanges.h"
#include "crm/contactdeck/dlgTools.h"
#include "crm/contactdeck/tests/DeskFixture.h"
#include "framework/widgets/CityPicker.h"
#include "framework/widgets/FKSelector.h"
#include "framework/widgets/FieldControls.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace {

using contactdeck::ctrDnContacts;

// Adds what the tests share on top of the desk fixture: rows written straight to the database, and
// the gestures a person would make on the desk's widgets. Rows written by SQL are not listed until
// a tab or filter is chosen again. Scripted messages and dialogs are queued before the click that
// raises them, and each test ends by checking that no expected message is left over.
class DeskChangesDbTest : public DeskFixture
{
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failure in the base SetUp
        // comes back here and has to be checked before the database is used.
        if (HasFatalFailure())
            return;
        registerEditors();
        // One more agent for the tests to hand things to. Prospects and projects start with other
        // executives, so a 12 in an owner column can only come from a transfer.
        run("INSERT INTO Agente (Sys_PK, Sys_GUID, Codigo, Nombre) VALUES (12, 'G12', 'A12', 'Zoe Ruiz')");
    }

    // A prospect of agent 2, written to the database; the prospects tab
    // lists it ("K" + key) once it is shown again.
    qint32 prospect(const char* name, const char* type = "Contacto", const char* extra = "", const char* values = "")
    {
        // The name fills both Sys_GUID and uf_Nombre. Everything is spliced into the SQL text, so
        // a quote in the name would break the statement, and a non-empty extra has to begin with a
        // comma and be matched by values. Any type other than "Contacto" is stored as NULL.
        // Comparing through QByteArray compares the characters, not the pointers.
        run(QStringLiteral("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_Tipo, uf_IEjecutivo%1) VALUES ('%2', '%2', "
                           "%3, 2%4)")
                .arg(QLatin1String(extra), QLatin1String(name),
                     QLatin1String(type == QByteArray("Contacto") ? "1" : "NULL"), QLatin1String(values))
                .toUtf8()
                .constData());
        // The row just inserted has the highest key, since no prospect is written with a key of
        // its own. This avoids asking either engine for its last generated key.
        return scalar("SELECT MAX(Sys_PK) FROM ut_icontact").toInt();
    }
    // Writes a project for goal 17 and organisation 901 and returns its key. A negative colour is
    // stored as NULL, which lets a test tell a project never marked from one whose colour is 0.
    qint32 project(int colour, int state, qint32 executive)
    {
        const QVariant c = colour < 0 ? QVariant() : QVariant(colour);
        // Of an organisation and a goal, so that the projects tab lists it.
        if (m_projects == 0)
            run("INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre) VALUES (901, 'O901', 'Hotel Sol')");
        // A braced list is evaluated from left to right, so the counter is raised for the code "P"
        // and then reused for "C": the first call writes P1 and C1, the second P2 and C2. The
        // organisation goes in only while the counter is still 0, so its fixed key 901 is inserted
        // once.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Proyecto (Sys_GUID, Codigo, Descripcion, UF_Color, UF_Status1, "
                                                 "IEjecutivo, IMeta, IOrganizacion) VALUES (?, ?, 'Cocina', ?, ?, ?, 17, "
                                                 "901)"),
                                  {QStringLiteral("P%1").arg(++m_projects), QStringLiteral("C%1").arg(m_projects), c,
                                   state, executive}))
            << cnn().lastErrorText().toStdString();
        return scalar("SELECT MAX(Sys_PK) FROM Proyecto").toInt();
    }
    // The columns come back joined by "|", with NULL shown as <NULL> and an empty text as nothing,
    // so "3|" means status 3 with an empty note. A key that matches no row gives an empty string,
    // which fails the comparison instead of crashing.
    QString prospectRow(qint32 key, const char* columns = "uf_Status, uf_NotaStatus, uf_IEjecutivo")
    {
        return testing_support::queryRows(cnn(), QStringLiteral("SELECT %1 FROM ut_icontact WHERE Sys_PK = ?")
                                                     .arg(QLatin1String(columns)),
                                          {key})
            .value(0);
    }
    // The history lines of a prospect, oldest first, as message, user and a flag that is 1 when
    // the time was filled in. The flag keeps the clock out of the expected texts.
    QStringList history(qint32 key)
    {
        return testing_support::queryRows(cnn(), QStringLiteral("SELECT uf_Mensaje, uf_Usuario, uf_Tiempo IS NOT NULL "
                                                                "FROM xt_biticontact WHERE uf_Iicontact = ? ORDER BY "
                                                                "Sys_PK"),
                                          {key});
    }
    void tap(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // The prospects tab shown again, which rebuilds its list from the
    // database for the chosen agent and status.
    void showProspects() { tapTab(ctrDnContacts::Prospectos); }
    // The entry of that text chosen in one of the desk's combos.
    void pick(const char* combo, const char* entry)
    {
        auto* box = find<QComboBox>(combo);
        const int at = box->findText(QString::fromUtf8(entry));
        // On a missing entry this leaves only the helper; the test itself goes on with the combo
        // unchanged.
        ASSERT_GE(at, 0) << entry;
        // The combo signals a change only when the index differs, so picking the entry already
        // shown does not make the desk read its list again.
        box->setCurrentIndex(at);
    }
    // The listed prospect's row selected; false when it is not listed.
    bool selectProspect(qint32 key)
    {
        contactdeck::DeskList* prospects = list(ctrDnContacts::Prospectos);
        // Rows are found by their key, not by position, so the order of the list does not matter
        // to the tests.
        const int row = prospects->rows()->findKey(QStringLiteral("K%1").arg(key));
        if (row < 0)
            return false;
        prospects->selectRow(row);
        return true;
    }
    void choose(const char* status)
    {
        auto* combo = find<QComboBox>("Combo1");
        const int at = combo->findText(QString::fromUtf8(status));
        // Entry 0 is refused as well as a missing one: it is where the combo rests between
        // changes, not a status to choose.
        ASSERT_GT(at, 0) << status;
        combo->setCurrentIndex(at);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the signal is sent by hand.
        emit combo->activated(at);
    }
    // The engine refuses every insert into the table.
    void refuseInserts(const char* table) { refuse("INSERT", table); }
    // The project dialog filled in and saved as a person would: a goal, a
    // description and the parties, an organisation made through "Editar"
    // when the person has none.
    static int saveProject(QDialog& d, qint32 person, qint32 organisation, ScriptedDialogs& dialogs)
    {
        // An organisation key of 0 or less takes the longer way and makes a new organisation in
        // its own editor, while the project dialog is still open.
        if (organisation > 0) {
            d.findChild<widgets::eFKSelector*>(QStringLiteral("selectorEmpresa"))->setValue(organisation);
        } else {
            // The editor's script is queued before "cmdEditOrg" is clicked, because it runs while
            // that click is still being handled. It fills in the name, category and city and
            // returns the editor's result to the code that opened it.
            dialogs.expectDialog("dlgOrganizacion", [](QDialog& editor) {
                QTest::keyClicks(editor.findChild<widgets::eTextField*>("ctrlNombre")->editor(), "Ferreteria Luna");
                auto* category = editor.findChild<widgets::eOptionLstField*>("ctrlICategoria");
                category->List()->setCurrentIndex(category->List()->findText("Clientes"));
                auto* city = editor.findChild<widgets::eCtrCiudad*>("ctrlICiudad");
                city->list()->setCurrentIndex(city->list()->findText("Guadalajara, Jalisco, México"));
                QTest::mouseClick(editor.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
                return editor.result();
            });
            QTest::mouseClick(d.findChild<QPushButton*>("cmdEditOrg"), Qt::LeftButton);
        }
        // With person 0 the selector keeps what the dialog opened with. The conversion test relies
        // on this: its project must end up with the new person although the script never chooses
        // one.
        if (person > 0)
            d.findChild<widgets::eFKSelector*>(QStringLiteral("selectorContacto"))->setValue(person);
        d.findChild<QLineEdit*>(QStringLiteral("txDescripcion"))->setText(QStringLiteral("Punto de venta"));
        QTest::mouseClick(d.findChild<QPushButton*>("saveProyect"), Qt::LeftButton);
        // The result is read after the click on save, so a dialog that refuses to save does not
        // report success to the desk.
        return d.result();
    }
    // The script for a dialog the person gives up on: it is rejected, and the caller gets that
    // result.
    static int closeUnsaved(QDialog& d)
    {
        d.reject();
        return d.result();
    }

    // Counts the projects written by this test. It numbers their codes and also tells whether
    // organisation 901 exists yet.
    int m_projects = 0;
};

TEST_F(DeskChangesDbTest, AColourMarksTheProspectOrTheProjectOfTheActiveTabAndCodeZeroRemovesIt)
{
    setUp(2, true);
    tapTab(0);
    // Nothing is selected yet, so the first tap on a colour must end in this message and not in a
    // write.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista"));
    tap("bColor_3");
    const qint32 key = prospect("Rosa Gil");
    showProspects();
    ASSERT_TRUE(selectProspect(key));
    tap("bColor_3");
    EXPECT_EQ(prospectRow(key, "uf_color"), "3");
    // The list is not shown again after the tap, so this row proves that the mark also reached the
    // row in memory, not just the database.
    const contactdeck::DeskRow& row =
        list(ctrDnContacts::Prospectos)->rows()->row(list(ctrDnContacts::Prospectos)->selectedRow());
    EXPECT_EQ(row.foreColor, QColor(0, 0, 0xFF));
    EXPECT_TRUE(row.bold);
    EXPECT_EQ(find<QWidget>("picColors")->palette().color(QPalette::Window), QColor(0, 0, 0xFF));

    // On the projects tab, which lists the project from the database, the
    // project is marked, then unmarked.
    const qint32 p = project(4, 3, 2);
    tapTab(1);
    const QString projectKey = QStringLiteral("K%1").arg(p);
    touchRow(ctrDnContacts::Proyectos, projectKey);
    const int at = list(ctrDnContacts::Proyectos)->rows()->findKey(projectKey);
    ASSERT_GE(at, 0);
    EXPECT_EQ(list(ctrDnContacts::Proyectos)->rows()->row(at).foreColor, contactdeck::colorRGB(4)) << "read with its mark";
    tap("bColor_1");
    EXPECT_EQ(scalar("SELECT UF_Color FROM Proyecto WHERE Sys_PK = ?", {p}).toInt(), 1);
    // On every mark, dark green too, the counters on the strip read clearly.
    for (int code = 0; code < 5; ++code) {
        tap(QStringLiteral("bColor_%1").arg(code).toLatin1().constData());
        const QColor strip = find<QWidget>("picColors")->palette().color(QPalette::Window);
        const QColor text = find<QLabel>("lblCuenta")->palette().color(QPalette::WindowText);
        // 4.5 to 1 is the usual accessibility minimum for normal text. The loop covers codes 0 to
        // 4, so the text has to change with the strip: one fixed text colour would not do for both
        // white and dark green.
        EXPECT_GE(contactdeck::contrastRatio(text, strip), 4.5) << code;
    }
    tap("bColor_0");
    EXPECT_EQ(find<QLabel>("lblCuenta")->palette().color(QPalette::WindowText), QColor(Qt::black)) << "black on white";
    tap("bColor_2");
    EXPECT_EQ(find<QLabel>("lblCuenta")->palette().color(QPalette::WindowText), QColor(Qt::white)) << "white on dark green";
    tap("bColor_1");
    tap("bColor_0");
    // toInt reads NULL as 0 too, so this check holds whether the mark is removed by storing 0 or
    // by storing NULL.
    EXPECT_EQ(scalar("SELECT UF_Color FROM Proyecto WHERE Sys_PK = ?", {p}).toInt(), 0);
    // The position found earlier is used again, so marking a project must not move it in the list.
    const contactdeck::DeskRow& marked = list(ctrDnContacts::Proyectos)->rows()->row(at);
    EXPECT_EQ(marked.foreColor, QColor(Qt::black));
    EXPECT_FALSE(marked.bold);
    EXPECT_EQ(find<QWidget>("picColors")->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(prospectRow(key, "uf_color"), "3") << "the prospect keeps its mark";
    EXPECT_EQ(history(key), QStringList{}) << "a colour writes no history";
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(DeskChangesDbTest, AStatusChangeNeedsAMotiveOrAProjectAndIsWrittenWithItsLineOrNotAtAll)
{
    // The third argument is the user's name, which comes back as the second field of the history
    // lines.
    ctrDnContacts& d = setUp(2, true, QStringLiteral("ana"));
    tapTab(0);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un contacto"));
    // No prospect is selected, so the choice must stop at the message before any motive is asked
    // for.
    choose("Sin interés");
    const qint32 key = prospect("Rosa Gil");
    showProspects();
    ASSERT_TRUE(selectProspect(key));

    // "Oportunidad" without a saved project changes nothing.
    dialogs.expectDialog("dlgEdit", &DeskChangesDbTest::closeUnsaved);
    // The message follows the closed dialog: the project comes first for this status, and no
    // motive is asked for.
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("No se puede cambiar el status del contacto sin crear un proyecto de negocio"));
    choose("Oportunidad");
    // Status 0, no note and still agent 2, exactly as the prospect was inserted.
    EXPECT_EQ(prospectRow(key), "0|<NULL>|2");
    EXPECT_FALSE(d.statusCambiado());

    // An empty or cancelled motive changes nothing either.
    messages.expectInput(QString(), QStringLiteral("Motivo del cambio de estado:"));
    choose("Sin interés");
    // nullopt stands for a cancelled prompt and the empty text above for one accepted with nothing
    // typed. Both have to leave the row alone.
    messages.expectInput(std::nullopt, QStringLiteral("Motivo del cambio de estado:"));
    choose("Descartado");
    EXPECT_EQ(prospectRow(key), "0|<NULL>|2");

    // A history line the engine refuses keeps the old status.
    refuseInserts("xt_biticontact");
    // The apostrophe checks that the motive reaches the database as data and does not end an SQL
    // string. The scripted text need only be part of the prompt shown.
    messages.expectInput(QStringLiteral("cliente's"), QStringLiteral("Motivo"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("rechazado"));
    choose("Sin interés");
    // The status and its history line stand or fall together: with the insert refused, the change
    // of status must not remain either.
    EXPECT_EQ(prospectRow(key), "0|<NULL>|2");
    EXPECT_FALSE(d.statusCambiado());
    // The refusal stays in force until dropped, so it goes before the same change is tried again.
    dropLastRefusal();

    messages.expectInput(QStringLiteral("cliente's"), QStringLiteral("Motivo"));
    choose("Sin interés");
    EXPECT_EQ(prospectRow(key, "uf_Status, uf_NotaStatus, uf_FechaStatus IS NOT NULL"), "2|cliente's|1");
    // The line is built as ">> ", the status name, a colon and the motive, followed here by the
    // user and the flag for the time.
    EXPECT_EQ(history(key), QStringList{QString::fromUtf8(">> Sin interés: cliente's|ana|1")});
    EXPECT_TRUE(d.statusCambiado());
    // Back at its resting entry, the combo is ready for the next prospect.
    EXPECT_EQ(find<QComboBox>("Combo1")->currentIndex(), 0);
    EXPECT_FALSE(selectProspect(key)) << "the prospect leaves the list of received prospects";
    // The filter on its new status lists it again.
    pick("cbStatus", "Sin interés");
    ASSERT_TRUE(selectProspect(key));

    // A saved project makes an opportunity with an empty motive.
    campaigner::Campaigner& marketing = *d.marketing();
    const qint32 person = marketing.AltaPersona("Juan", "Pérez", "", 1, "9611234567", "", "j@sol.mx", "", 1);
    const qint32 organisation = marketing.AltaOrg("Abarrotes Sol", "", "", "", "", 101, 1, 1, 2, true, false);
    ASSERT_GT(marketing.Relacionar(person, organisation, "Dueño"), 0);
    // The flag is still true from the change above. Without this reset the later check would pass
    // even if the opportunity never set it.
    d.setStatusCambiado(false);
    dialogs.expectDialog("dlgEdit", [&](QDialog& dialog) { return saveProject(dialog, person, organisation, dialogs); });
    choose("Oportunidad");
    // The note is now an empty text, not NULL, and the earlier motive is gone: an opportunity is
    // explained by its project.
    EXPECT_EQ(prospectRow(key, "uf_Status, uf_NotaStatus"), "3|");
    EXPECT_EQ(history(key).last(), QStringLiteral(">> Oportunidad: |ana|1"));
    EXPECT_TRUE(d.statusCambiado());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Proyecto WHERE IContacto = ?", {person}).toInt(), 1);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(DeskChangesDbTest, AnAdministratorMovesTheTickedProspectsAndAnAgentMovesTheSelectedOneWithALine)
{
    setUp(2, true);
    tapTab(0);
    // An administrator's transfer works on ticked rows, so with none ticked the message asks for
    // at least one contact.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione al menos un contacto"));
    tap("cmdAsignar");
    QList<qint32> keys;
    for (const char* name : {"Uno", "Dos", "Tres", "Cuatro"})
        keys << prospect(name);
    showProspects();
    // "Tres", at index 2, stays unticked to show that a transfer leaves the others alone. The
    // ticks are set after the list is shown, because showing it rebuilds the rows.
    for (int at : {0, 1, 3}) {
        const int row = list(ctrDnContacts::Prospectos)->rows()->findKey(QStringLiteral("K%1").arg(keys.at(at)));
        ASSERT_GE(row, 0) << at;
        list(ctrDnContacts::Prospectos)->rows()->setChecked(row, true);
    }
    // Returns the script for the agent picker. An unknown name is reported by the count, and
    // value(0) then gives a null item instead of reading past the end of the list.
    const auto pickAgent = [](const char* name) {
        return [name](QDialog& picker) {
            auto* agents = picker.findChild<QListWidget*>(QStringLiteral("cbAgente"));
            const QList<QListWidgetItem*> found = agents->findItems(QString::fromUtf8(name), Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1) << name;
            agents->setCurrentItem(found.value(0));
            QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            return picker.result();
        };
    };
    // Cancelling the picker moves nothing.
    dialogs.expectDialog("dlgSelAgente", [](QDialog& picker) {
        picker.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        return picker.result();
    });
    tap("cmdAsignar");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ut_icontact WHERE uf_IEjecutivo = 12").toInt(), 0);
    // The rows are not ticked again, so the ticks must have survived the cancelled picker.
    dialogs.expectDialog("dlgSelAgente", pickAgent("Zoe Ruiz"));
    tap("cmdAsignar");
    QStringList owners;
    for (qint32 key : keys)
        owners << prospectRow(key, "uf_IEjecutivo");
    // In the order of the keys: the three ticked prospects went to agent 12, and "Tres" is still
    // with agent 2.
    EXPECT_EQ(owners, (QStringList{"12", "12", "2", "12"}));
    EXPECT_EQ(list(ctrDnContacts::Prospectos)->rows()->findKey(QStringLiteral("K%1").arg(keys.at(0))), -1)
        << "a moved prospect leaves the agent's list";
    EXPECT_GE(list(ctrDnContacts::Prospectos)->rows()->findKey(QStringLiteral("K%1").arg(keys.at(2))), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM xt_biticontact").toInt(), 0) << "the administrator's transfer writes no line";

    // An agent moves the one selected, with its line.
    desk.reset();
    setUp(2, false, QStringLiteral("luis"));
    tapTab(0);
    // An agent works on the selected row instead of the ticks, so the message differs from the
    // administrator's.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe seleccionar un prospecto de la lista"));
    tap("cmdAsignar");
    const qint32 key = prospect("Cinco");
    showProspects();
    ASSERT_TRUE(selectProspect(key));
    dialogs.expectDialog("dlgSelAgente", pickAgent("Luis García"));
    tap("cmdAsignar");
    // Luis García is agent 3. The transfer changes the owner and leaves the status at 0.
    EXPECT_EQ(prospectRow(key, "uf_IEjecutivo, uf_Status"), "3|0");
    EXPECT_EQ(history(key), QStringList{"Contacto transferido|luis|1"});
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(DeskChangesDbTest, AContactBecomesAPersonWithAProjectAndACancelledProjectTakesThePersonAway)
{
    widgets::Lands lands(&cnn());
    ctrDnContacts& d = setUp(2, true, QStringLiteral("ana"));
    d.InitClientdesk(QString(), &lands);
    tapTab(0);
    // Only a contact converts.
    const qint32 download = prospect("Bajada", "Descarga");
    showProspects();
    ASSERT_TRUE(selectProspect(download));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un contacto para convertir en proyecto."));
    tap("cmdCrearProyecto");

    run("INSERT INTO Ciudad (Sys_PK, Codigo, Nombre, Estado) VALUES (7, 'TGZ', 'Tuxtla Gutierrez', 101)");
    run("INSERT INTO Ciudad (Sys_PK, Codigo, Nombre, Estado) VALUES (8, 'TXA', 'Tuxla%Alta', 101)");
    const qint32 key = prospect("Rosa Gil");
    run("UPDATE ut_icontact SET uf_IEjecutivo = NULL, uf_Ciudad = NULL WHERE uf_Nombre = 'Rosa Gil'");
    // An unassigned prospect is listed under "< Sin asignar >".
    pick("cbAgente", "< Sin asignar >");
    ASSERT_TRUE(selectProspect(key));
    // Counted before the first attempt, so that a person left behind by the cancelled project
    // would show.
    const qint64 persons = scalar("SELECT COUNT(*) FROM Persona").toLongLong();

    // Closed unsaved: the person goes again and the prospect stays.
    dialogs.expectDialog("dlgEdit", &DeskChangesDbTest::closeUnsaved);
    tap("cmdCrearProyecto");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Persona").toLongLong(), persons);
    EXPECT_EQ(prospectRow(key, "uf_Status, uf_NotaStatus"), "0|<NULL>");
    EXPECT_EQ(history(key), QStringList{});

    // Neither a person nor an organisation is given, so the script makes an organisation in its
    // editor and keeps the person the desk put in the dialog.
    dialogs.expectDialog("dlgEdit", [&](QDialog& dialog) { return saveProject(dialog, 0, 0, dialogs); });
    tap("cmdCrearProyecto");
    const QStringList made = testing_support::queryRows(
        cnn(), "SELECT Sys_PK, Nombre, Apellido1, Apellido2, ICiudad, IEjecutivo, Tel_Trabajo, eMail FROM Persona "
               "WHERE Nombre = 'Rosa Gil'");
    ASSERT_EQ(made.size(), 1);
    // The first field is the new person's key, used for the queries below. The rest of the row is
    // compared as one text.
    const QString person = made.first().section(u'|', 0, 0);
    // The prospect had no executive and no city, and the person gets executive 1 and city 7. The
    // surnames, telephone and mail are fixed fill-in texts.
    EXPECT_EQ(made.first().section(u'|', 1), QString::fromUtf8("Rosa Gil|Internal|Internal|7|1|Teléfono|EMail"));
    EXPECT_EQ(testing_support::queryRows(cnn(), "SELECT Notas FROM R_P2O WHERE IPersona = ?", {person}),
              QStringList{QString::fromUtf8("Relación automática")});
    const QStringList projects = testing_support::queryRows(
        cnn(), "SELECT p.UF_Status1, a.ITpActividad FROM Proyecto p INNER JOIN Actividad a ON a.IProyecto = p.Sys_PK "
               "WHERE p.IContacto = ?",
        {person});
    // The join gives one row for each activity, so a single row proves one project with exactly
    // one activity.
    EXPECT_EQ(projects, QStringList{"7|4"});
    EXPECT_EQ(prospectRow(key, "uf_Status, uf_NotaStatus"), QString::fromUtf8("1|Actualizado por creación de proyecto"));
    // The history line names the new status with an empty motive, while the explanation stands
    // only in the prospect's note.
    EXPECT_EQ(history(key), QStringList{">> Descartado: |ana|1"});
    EXPECT_FALSE(selectProspect(key)) << "the converted prospect leaves the list of received prospects";

    // A city typed with a wildcard is matched literally: no city holds
    // "t%G", though "Tuxtla Gutierrez" would match it as a pattern; the
    // prospect's own executive stays.
    const qint32 other = prospect("Luis Paz");
    run("UPDATE ut_icontact SET uf_IEjecutivo = 3, uf_Ciudad = 't%G' WHERE uf_Nombre = 'Luis Paz'");
    // Choosing another agent makes the desk read the list again, so the changes just written by
    // SQL are seen without showing the tab anew.
    pick("cbAgente", "Luis García");
    ASSERT_TRUE(selectProspect(other));
    dialogs.expectDialog("dlgEdit", [&](QDialog& dialog) { return saveProject(dialog, 0, 0, dialogs); });
    tap("cmdCrearProyecto");
    EXPECT_EQ(testing_support::queryRows(cnn(), "SELECT ICiudad, IEjecutivo FROM Persona WHERE Nombre = 'Luis Paz'"),
              QStringList{"1|3"});
    EXPECT_EQ(prospectRow(other, "uf_Status"), "1");
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(DeskChangesDbTest, TheProjectsToolbarEditsSearchesAndOpensTheEditors)
{
    ctrDnContacts& d = setUp(2, true);
    tapTab(1);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe seleccionar un elemento de la lista"));
    tap("cmdEditarProyecto");

    // "Buscar": an organisation's key opens its editor, a person's his.
    campaigner::Campaigner& marketing = *d.marketing();
    const qint32 organisation = marketing.AltaOrg("Abarrotes Sol", "", "", "", "", 101, 1, 1, 2, true, false);
    const qint32 person = marketing.AltaPersona("Juan", "Pérez", "", 1, "9611234567", "", "j@sol.mx", "", 1);
    // Returns a search script that types the text, runs the search, selects the first result and
    // accepts. The missing table is tested again after EXPECT_TRUE, because that macro does not
    // stop the script. Within this test the name hides the fixture's own helper.
    const auto pick = [](const QString& text) {
        return [text](QDialog& search) {
            QTest::keyClicks(search.findChild<QLineEdit*>(QStringLiteral("Text1")), text);
            QTest::mouseClick(search.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            auto* results = search.findChild<QTableView*>(QStringLiteral("Lvw"));
            EXPECT_TRUE(results && results->model()->rowCount() > 0) << text.toStdString();
            if (results)
                results->selectRow(0);
            QTest::mouseClick(search.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
            return search.result();
        };
    };
    const auto cancel = [](QDialog& editor) {
        editor.reject();
        return editor.result();
    };
    // Both dialogs are queued before the single tap, since the editor follows from the search.
    // Which editor opens depends on the kind of row chosen, not on the button.
    dialogs.expectDialog("dlgBuscar", pick(QStringLiteral("Abarrotes")));
    dialogs.expectDialog("dlgOrganizacion", cancel);
    tap("cmdBuscarProyecto");
    dialogs.expectDialog("dlgBuscar", pick(QStringLiteral("Juan")));
    dialogs.expectDialog("dlgPersona", cancel);
    tap("cmdBuscarProyecto");
    // No editor is queued after this one: a cancelled search must open nothing.
    dialogs.expectDialog("dlgBuscar", cancel);
    tap("cmdBuscarProyecto");
    EXPECT_GT(organisation * person, 0);

    // "Nuevo contacto" and "Nueva organización" open blank editors.
    dialogs.expectDialog("dlgPersona", cancel);
    tap("cmdNuevoContacto");
    dialogs.expectDialog("dlgOrganizacion", cancel);
    tap("cmdNuevaOrganizacion");

    // "Nuevo proyecto" cancelled leaves the list; "Editar" opens the project.
    const int before = list(ctrDnContacts::Proyectos)->count();
    dialogs.expectDialog("dlgEdit", &DeskChangesDbTest::closeUnsaved);
    tap("cmdNuevoProyecto");
    EXPECT_EQ(list(ctrDnContacts::Proyectos)->count(), before);
    dialogs.expectDialog("dlgEdit", [](QDialog& dialog) {
        // The key must be 0 although 99 is passed below, so the argument does not choose a project
        // to edit.
        EXPECT_EQ(dialog.property("PKProyecto").toInt(), 0);
        EXPECT_EQ(dialog.property("Origen").toInt(), int(campaigner::Campaigner::cProyectos));
        return closeUnsaved(dialog);
    });
    EXPECT_EQ(d.NuevoProyecto(99), 0) << "a key changes nothing: the dialog opened blank";
    // Two projects are needed: with only one, a selection kept by row number could not be told
    // from one kept by key.
    const qint32 p = project(0, 3, 2);
    const qint32 other = project(0, 3, 2);
    tapTab(0);
    tapTab(1);  // the projects read again, with the two new ones
    const QString projectKey = QStringLiteral("K%1").arg(p);
    touchRow(ctrDnContacts::Proyectos, projectKey);
    ASSERT_GE(list(ctrDnContacts::Proyectos)->rows()->findKey(QStringLiteral("K%1").arg(other)), 0);
    dialogs.expectDialog("dlgEdit", [this, p](QDialog& dialog) {
        EXPECT_EQ(dialog.property("PKProyecto").toInt(), p);
        // Meanwhile the project moves after the other one in the list.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE Proyecto SET FInicio = ? WHERE Sys_PK = ?"),
                                  {QDateTime(QDate(2030, 1, 1), QTime(9, 0)), p}));
        return closeUnsaved(dialog);
    });
    tap("cmdEditarProyecto");
    // The list is read again, and the project edited is still the one chosen.
    EXPECT_EQ(list(ctrDnContacts::Proyectos)->rows()->row(0).key, QStringLiteral("K%1").arg(other));
    // The selection follows the key: the edited project is still chosen although its row is no
    // longer the first.
    EXPECT_EQ(list(ctrDnContacts::Proyectos)->selectedKey(), projectKey);
    EXPECT_NE(list(ctrDnContacts::Proyectos)->selectedRow(), 0);
    EXPECT_TRUE(dialogs.allConsumed()) << dialogs.dialogsSeen().join(u'/').toStdString();
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(DeskChangesDbTest, HerramientasHandsTheChosenGroupOfProjectsOverInOneStatement)
{
    // Projects as colour/state/executive: the filter's cases.
    struct Row { int colour; int state; qint32 executive; };
    // The second project has a NULL colour and the third colour 0, and both must count as
    // unmarked. By executive the list starts as 1,2,3,1,1,2,3.
    const QList<Row> rows = {{2, 3, 1}, {-1, 3, 2}, {0, 3, 3}, {1, 3, 1}, {4, 2, 1}, {2, 5, 2}, {3, 6, 3}};
    QList<qint32> keys;
    setUp(2, true);
    for (const Row& r : rows)
        keys << project(r.colour, r.state, r.executive);
    // The owners in the order the projects were made, joined by commas, so one comparison shows
    // both what moved and what stayed.
    const auto owners = [&] {
        QStringList out;
        for (qint32 k : keys)
            out << scalar("SELECT IEjecutivo FROM Proyecto WHERE Sys_PK = ?", {k}).toString();
        return out.join(u',');
    };
    // Runs the given work inside an open tools dialog and then closes it. The script is queued
    // before the tap that opens the dialog, and each call opens it afresh, so no choice carries
    // over from an earlier run.
    const auto dialog = [&](const std::function<void(QDialog&)>& work) {
        dialogs.expectDialog("dlgTools", [work](QDialog& tools) {
            work(tools);
            QTest::mouseClick(tools.findChild<QPushButton*>(QStringLiteral("cmdCerrar")), Qt::LeftButton);
            return tools.result();
        });
        tapTab(1);
        tap("cmdHerramientas");
    };
    // A text that is not found gives index -1 and clears the combo without a failure here. Such a
    // mistake shows only in the owners compared afterwards.
    const auto set = [](QDialog& tools, const char* list, const QString& text) {
        auto* box = tools.findChild<QComboBox*>(QLatin1String(list));
        box->setCurrentIndex(box->findText(text));
    };
    const auto change = [](QDialog& tools) {
        QTest::mouseClick(tools.findChild<QPushButton*>(QStringLiteral("cmdCambiar")), Qt::LeftButton);
    };

    dialog([&](QDialog& tools) {
        EXPECT_EQ(tools.windowTitle(), QStringLiteral("Herramientas"));
        auto* from = tools.findChild<QComboBox*>(QStringLiteral("cmdEjecutivo"));
        auto* to = tools.findChild<QComboBox*>(QStringLiteral("cmdDestino"));
        EXPECT_EQ(from->currentText(), QStringLiteral("<Todos los ejecutivos>"));
        // The source list has one entry more, the one for all executives, which would make no
        // sense as a destination.
        EXPECT_EQ(from->count(), to->count() + 1);
        // No destination is chosen in advance, so projects cannot be moved to whoever happens to
        // be first. The message below depends on this.
        EXPECT_EQ(to->currentIndex(), -1);
        EXPECT_EQ(tools.findChild<QComboBox*>(QStringLiteral("cmdColor"))->currentText(), QStringLiteral("<Cualquier color>"));
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("Debe seleccionar el ejecutivo que recibirá los proyectos"));
        change(tools);
        // Green excepted, warm, to agent 12: a NULL colour counts as 0.
        set(tools, "cmdColor", QStringLiteral("Verde"));
        // With the box ticked the colour is the one to leave out. In SQL a NULL colour is not
        // "different from" a number, so the second project would be missed unless NULL is turned
        // into 0 first.
        tools.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
        set(tools, "cmdEstado", QStringLiteral("Tibios"));
        set(tools, "cmdDestino", QStringLiteral("Zoe Ruiz"));
        messages.expectMessage(ui::Answer::No, QString::fromUtf8("¿Seguro desea ejecutar este proceso (es irreversible)?"));
        change(tools);
        EXPECT_EQ(owners(), "1,2,3,1,1,2,3") << "No changes nothing";
        messages.expectMessage(ui::Answer::Yes, QString::fromUtf8("¿Seguro desea"));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proceso completado."));
        change(tools);
        // Warm means state 3, the first four projects. The first has the excepted colour 2 and
        // stays with executive 1; the other three go to 12. States 2, 5 and 6 are not touched.
        EXPECT_EQ(owners(), "1,12,12,12,1,2,3");
        EXPECT_TRUE(tools.isVisible()) << "the dialog stays for a further change";
    });
    // Message 0 was the missing destination, so message 1 is the first confirmation. The change
    // cannot be undone, so pressing Enter by habit must not start it.
    EXPECT_EQ(messages.messagesSeen().at(1).defaultButton, 2) << "No is the default";

    // One executive's lost projects of any colour; then every project.
    dialog([&](QDialog& tools) {
        set(tools, "cmdEjecutivo", QString::fromUtf8("Luis García"));
        set(tools, "cmdEstado", QStringLiteral("Perdidos"));
        set(tools, "cmdDestino", QString::fromUtf8("Juan Pérez"));
        messages.expectMessage(ui::Answer::Yes);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proceso completado."));
        change(tools);
        // Only the last project is both lost, in state 6, and with executive 3, so it alone goes
        // to executive 1. The colour was left at its opening choice, which takes any.
        EXPECT_EQ(owners(), "1,12,12,12,1,2,1");
        set(tools, "cmdEjecutivo", QStringLiteral("<Todos los ejecutivos>"));
        set(tools, "cmdEstado", QStringLiteral("<Cualquier estado>"));
        set(tools, "cmdColor", QStringLiteral("Predeterminado"));
        set(tools, "cmdDestino", QString::fromUtf8("Ana López"));
        messages.expectMessage(ui::Answer::Yes);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proceso completado."));
        change(tools);
        // Choosing the default colour takes the second and third projects, NULL and 0, from 12 to
        // 2. The fourth has colour 1 and stays with 12.
        EXPECT_EQ(owners(), "1,2,2,12,1,2,1") << "colour 0 and NULL";
        set(tools, "cmdColor", QStringLiteral("<Cualquier color>"));
        messages.expectMessage(ui::Answer::Yes);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proceso completado."));
        change(tools);
        // With no filter left on executive, state or colour, the single statement takes all seven.
        EXPECT_EQ(owners(), "2,2,2,2,2,2,2");
    });

    // A desk without the administrator's right cannot open it.
    desk.reset();
    setUp(2, false);
    tapTab(1);
    EXPECT_FALSE(find<QPushButton>("cmdHerramientas")->isEnabled());
    // A disabled button passes no click on, so the slot is called directly to show that it checks
    // the right by itself. No dialog is scripted for this call.
    desk->findChild<contactdeck::DeskChanges*>()->cmdTools_Click();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
