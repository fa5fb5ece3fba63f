// The project information dialog, driven through its widgets offscreen: an
// existing project followed up, and a new one made and saved in one
// transaction.
#include "crm/campaigner/dlgEdit.h"
#include "crm/campaigner/tests/CampaignFixture.h"
#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/PartyEditor.h"
#include "data/clientbase/Clientbase.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/CityPicker.h"
#include "framework/widgets/FKSelector.h"
#include "framework/widgets/FieldControls.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

using campaigner::Campaigner;
using campaigner::dlgEdit;

namespace {

// Each test gets its own fixture object with one person and one organisation already stored, and
// makes the projects it needs itself. The dialog under test is a local of the test. Message boxes
// and input prompts are answered by the script in messages, so an expectation has to be queued
// before the action that raises the box.
class dlgEditDbTest : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the setup would go on with a fixture that is half made.
        if (HasFatalFailure())
            return;
        campaign.setMotor(1);
        campaigner::registerDialogs();
        person = campaign.AltaPersona("Juan", "Pérez", "", 1, "9611234567", "", "j@sol.mx", "", 1);
        organisation = campaign.AltaOrg("Abarrotes Sol", "", "", "", "", 101, 1, 1, 2, true, false);
        // The tests build on both keys, so a party that was not stored ends the setup fatally
        // instead of showing up later as a puzzling dialog failure.
        ASSERT_GT(person, 0);
        ASSERT_GT(organisation, 0);
    }

    // Relates the two parties first and then stores a project with goal 26 for them, in the state
    // given. The checks are EXPECT because the fatal ASSERT forms can't be used in a function that
    // returns a value.
    qint64 existingProject(int status)
    {
        EXPECT_GT(campaign.Relacionar(person, organisation, "Dueño"), 0);
        const qint64 key = campaign.AltaProy(1, 26, "Punto de venta", "Notas del proyecto", person, organisation,
                                             status, 0, 0, "", 0, 1);
        EXPECT_GT(key, 0);
        return key;
    }
    // Built and shown as the service shows it.
    void open(dlgEdit& d, qint32 project, int origin = Campaigner::cProyectos, qint32 party = 0)
    {
        // The fields go in before show(), because the tests read the loaded widgets right after
        // it. The party counts only for the contact and organisation origins; with cProyectos it
        // is ignored.
        d.ThisObj = &campaign;
        d.Motor = 1;
        d.PKProyecto = project;
        d.Origen = origin;
        if (origin == Campaigner::cContacto)
            d.PKPersona = party;
        if (origin == Campaigner::cOrganizacion)
            d.PKOrganizacion = party;
        d.show();
    }
    template <typename T> static T* child(dlgEdit& d, const char* name)
    {
        // The search matches class and object name together, so a widget that exists under another
        // class is reported as missing too. The name streamed into the message tells which lookup
        // failed.
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static QString text(dlgEdit& d, const char* label) { return child<QLabel>(d, label)->text(); }
    static void press(dlgEdit& d, const char* name)
    {
        // The click goes through the button's own event handling, so a disabled button does not
        // react, which calling its slot directly would hide.
        QTest::mouseClick(child<QPushButton>(d, name), Qt::LeftButton);
    }
    static QStringList enabledButtons(dlgEdit& d)
    {
        // The result follows the order of the names below, not the layout, so tests can compare it
        // with a fixed list. A size of 6 means that all of them are enabled.
        QStringList on;
        for (const char* name : {"cStatus", "cmdVenta", "cmdPerdido", "cmdCliente", "cmdCotizacion", "cmdAgendar"})
            if (child<QWidget>(d, name)->isEnabled())
                on << QLatin1String(name);
        return on;
    }
    QString projectRow(qint64 key)
    {
        // The columns come back joined by "|": a project in state 5 with a closing date starts
        // with "5|1|". When no row has the key, value(0) yields an empty string, so a comparison
        // fails without an index error.
        return testing_support::queryRows(cnn(), "SELECT UF_Status1, FTReal IS NOT NULL, UF_monto FROM Proyecto "
                                                 "WHERE Sys_PK = ?",
                                          {key})
            .value(0);
    }

    // Both keys are 0 until SetUp has stored the rows.
    qint32 person = 0;
    qint32 organisation = 0;
    ScriptedMessages messages;
};

TEST_F(dlgEditDbTest, AnExistingProjectShowsItsStateAmountAndNextCallReadOnly)
{
    const qint64 project = existingProject(3);
    // The call is dated in the future, 4 March 2027 at 9:30, and must appear in lblActividad as
    // the subject, a line break and the date with the day first.
    ASSERT_GT(campaign.AltaLlamada(qint32(project), QDateTime(QDate(2027, 3, 4), QTime(9, 30)), "Discutir propuesta", 1),
              0);
    ASSERT_TRUE(cnn().Execute("UPDATE Proyecto SET UF_monto = 1234.5 WHERE Sys_PK = ?", {project}));
    dlgEdit d;
    open(d, qint32(project));
    EXPECT_EQ(d.windowTitle(), "Información de proyecto");
    // Label and list carry their own captions: state 3 reads "Tíbio" in the label and "Tibio" in
    // the list, so the two texts can't be compared with each other.
    EXPECT_EQ(text(d, "lblStatus"), "Tíbio");
    auto* states = child<QComboBox>(d, "cStatus");
    EXPECT_TRUE(states->isVisible());
    QStringList entries;
    for (int i = 0; i < states->count(); ++i)
        entries << states->itemText(i);
    // The first entry is a prompt and not a state, which puts "Tibio" at index 3, the same number
    // as the stored state.
    EXPECT_EQ(entries, (QStringList{"<Cambiar status>", "Congelado", "Frío", "Tibio", "Caliente"}));
    EXPECT_EQ(text(d, "lblMonto"), "$ 1,234.50");
    EXPECT_EQ(text(d, "lblActividad"), "Discutir propuesta\n04/03/2027 09:30");
    EXPECT_EQ(child<widgets::eFKSelector>(d, "selectorEmpresa")->Text(), "Abarrotes Sol");
    // The person was stored with an empty second surname, and the blank that would come before it
    // stays at the end of the expected text.
    EXPECT_EQ(child<widgets::eFKSelector>(d, "selectorContacto")->Text(), "Juan Pérez ");
    EXPECT_TRUE(child<widgets::eFKSelector>(d, "selectorEmpresa")->Locked());
    EXPECT_TRUE(child<widgets::eFKSelector>(d, "selectorContacto")->Locked());
    EXPECT_EQ(child<QComboBox>(d, "cbObjetivo")->currentData().toInt(), 26);
    EXPECT_FALSE(child<QComboBox>(d, "cbObjetivo")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(d, "txDescripcion")->isReadOnly());
    EXPECT_EQ(child<QPlainTextEdit>(d, "txtInfo")->toPlainText(), "Notas del proyecto");
    // isVisible() is true only when the parents are shown as well, so this check means something
    // only after open().
    EXPECT_FALSE(child<QWidget>(d, "saveProyect")->isVisible());
    EXPECT_EQ(enabledButtons(d).size(), 6);

    // A state outside 1 to 7, or none, leaves the label's first caption;
    // no amount (the column is never NULL: 0) reads "Indefinido".
    ASSERT_TRUE(cnn().Execute("UPDATE Proyecto SET UF_Status1 = NULL, UF_monto = 0 WHERE Sys_PK = ?", {project}));
    // A second dialog is needed because the first one loaded the row before it was changed.
    dlgEdit bare;
    open(bare, qint32(project));
    EXPECT_EQ(text(bare, "lblStatus"), "Frio");
    EXPECT_EQ(text(bare, "lblMonto"), "Indefinido");

    // An unknown project.
    messages.expectMessage(ui::Answer::Ok, "Error de carga de proyecto");
    dlgEdit unknown;
    // No project is expected under this key. The error box appears while the dialog is being
    // shown, which is why its answer was queued beforehand.
    open(unknown, 999999);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(dlgEditDbTest, WonIsStoredWithItsDateAndClosesAndTheReopenedProjectKeepsOnlyTheStateList)
{
    const qint64 project = existingProject(3);
    {
        // The block ends the first dialog before the project is opened again, so the second one
        // can take its state only from the database.
        dlgEdit d;
        open(d, qint32(project));
        // The same button is pressed twice: answering No must leave the dialog open, and answering
        // Yes must store the state and close it as accepted.
        messages.expectMessage(ui::Answer::No, "¿Seguro desea marcar el proyecto como CERRADO");
        press(d, "cmdVenta");
        EXPECT_TRUE(d.isVisible());
        messages.expectMessage(ui::Answer::Yes, "¿Seguro desea marcar el proyecto como CERRADO");
        press(d, "cmdVenta");
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // State 5 together with a filled FTReal shows that the closing date was written along with the
    // state.
    EXPECT_TRUE(projectRow(project).startsWith("5|1|"));

    dlgEdit d;
    open(d, qint32(project));
    EXPECT_EQ(text(d, "lblStatus"), "Cerrado");
    // On a closed project the sale, loss, customer and quotation buttons are off; changing the
    // state and scheduling remain possible.
    EXPECT_EQ(enabledButtons(d), (QStringList{"cStatus", "cmdAgendar"}));
    // Set back to warm from the list, which goes back to its first entry.
    auto* states = child<QComboBox>(d, "cStatus");
    states->setCurrentIndex(3);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
    // user, so the signal is sent by hand to run the dialog's handler.
    emit states->activated(3);
    EXPECT_EQ(states->currentIndex(), 0);
    EXPECT_EQ(text(d, "lblStatus"), "Tíbio");
    // Only the state is compared here; whether the closing date stays is left open by the prefix.
    EXPECT_TRUE(projectRow(project).startsWith("3|"));
    // Leaving the closed state turns the whole row of buttons on again without the dialog being
    // reopened.
    EXPECT_EQ(enabledButtons(d).size(), 6);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(dlgEditDbTest, TheCustomerCodeIsCheckedAndItsLatestSaleBecomesTheAmount)
{
    // The project belongs to the organisation of the fixture, which has no customer code yet, so
    // the first quotation below runs without a customer.
    const qint64 project = existingProject(2);
    // Customer CRED01 of the sample: an older sale, a newer one of 1234.50
    // after discounts and taxes, and a newer document of another kind.
    for (const auto& [key, doc, day, subtotal, discount, tax] :
         {std::tuple{9001, 1, "2026-01-01 10:00:00", 500.0, 0.0, 0.0},
          std::tuple{9002, 1, "2026-02-01 10:00:00", 1100.0, 10.0, 144.5},
          std::tuple{9003, 2, "2026-03-01 10:00:00", 7.0, 0.0, 0.0}})
        ASSERT_TRUE(cnn().Execute("INSERT INTO Venta (Sys_PK, Documento, Fecha, ICliente, Subtotal, Descuento1, "
                                  "Descuento2, Impuesto1, Impuesto2) VALUES (?, ?, ?, 101, ?, ?, 0, ?, 0)",
                                  {key, doc, QString::fromLatin1(day), subtotal, discount, tax}))
            << cnn().lastErrorText().toStdString();
    dlgEdit d;
    open(d, qint32(project));
    // Without a customer the amount is 0: none.
    ASSERT_TRUE(cnn().Execute("UPDATE Proyecto SET UF_monto = 5 WHERE Sys_PK = ?", {project}));
    // The 5 was written behind the open dialog, so finding 0 afterwards proves that the button
    // itself writes the amount and does not merely leave it alone.
    press(d, "cmdCotizacion");
    EXPECT_EQ(text(d, "lblMonto"), "Indefinido");
    EXPECT_EQ(Currency::fromVariant(scalar("SELECT UF_monto FROM Proyecto WHERE Sys_PK = ?", {project})), Currency());

    messages.expectInput(QStringLiteral("CRED01"), "Modifique el código de cliente asociado:");
    press(d, "cmdCliente");
    // The code is kept on the organisation and not on the project, so it holds for the
    // organisation's other projects too.
    EXPECT_EQ(scalar("SELECT Sys_GUID_Cliente FROM Organizacion WHERE Sys_PK = ?", {organisation}).toString(), "CRED01");
    // A code that names no customer is refused; the code before stays.
    // The code is compared as typed on every engine: another case or a
    // trailing blank names no customer.
    for (const char* refused : {"ZZZ", "cred01", "CRED01 "}) {
        SCOPED_TRACE(refused);
        // Each refused code takes two answers in this order: the text typed into the prompt, then
        // Ok to the error box.
        messages.expectInput(QString::fromLatin1(refused), "Modifique el código de cliente asociado:");
        messages.expectMessage(ui::Answer::Ok, "El código capturado no es válido");
        press(d, "cmdCliente");
        EXPECT_EQ(scalar("SELECT Sys_GUID_Cliente FROM Organizacion WHERE Sys_PK = ?", {organisation}).toString(),
                  "CRED01");
    }
    // Cancelled: nothing asked further.
    messages.expectInput(std::nullopt, "Modifique");
    press(d, "cmdCliente");

    press(d, "cmdCotizacion");
    // The February sale gives 1100.00 - 10.00 + 144.50 = 1234.50, so the discount is taken off as
    // an amount and not as a percentage. The January sale of 500.00 is older, and the March row is
    // newer but has Documento 2, so neither is used.
    EXPECT_EQ(text(d, "lblMonto"), "$ 1,234.50");
    // The raw value of Currency counts ten-thousandths: 1234.50 times 10000 is 12345000.
    EXPECT_EQ(Currency::fromVariant(scalar("SELECT UF_monto FROM Proyecto WHERE Sys_PK = ?", {project})),
              Currency::fromRaw(12345000));
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// The organisation's customer code as another program may have kept it:
// the latest sale is that of the customer of exactly the code, or none, on
// every engine (MariaDB's comparison of texts ignores case and trailing
// blanks).
TEST_F(dlgEditDbTest, TheLatestSaleIsThatOfTheCustomerOfExactlyTheCodeOnEveryEngine)
{
    const qint64 project = existingProject(2);
    // With no discount and no tax the total equals the subtotal, so only the lookup of the
    // customer can change what the label shows.
    ASSERT_TRUE(cnn().Execute("INSERT INTO Venta (Sys_PK, Documento, Fecha, ICliente, Subtotal, Descuento1, Descuento2, "
                              "Impuesto1, Impuesto2) VALUES (9001, 1, '2026-02-01 10:00:00', 101, 1234.5, 0, 0, 0, 0)"))
        << cnn().lastErrorText().toStdString();
    for (const auto& [code, amount] : {std::pair{"cred01", "Indefinido"}, std::pair{"CRED01 ", "Indefinido"},
                                       std::pair{"CRED01", "$ 1,234.50"}}) {
        SCOPED_TRACE(code);
        // The code is written by SQL because cmdCliente would refuse the first two spellings. The
        // exact code comes last and shows that the sale can be found at all.
        ASSERT_TRUE(cnn().Execute("UPDATE Organizacion SET Sys_GUID_Cliente = ? WHERE Sys_PK = ?",
                                  {QString::fromLatin1(code), organisation}));
        dlgEdit d;
        open(d, qint32(project));
        press(d, "cmdCotizacion");
        EXPECT_EQ(text(d, "lblMonto"), QString::fromUtf8(amount));
    }
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// Follows a contact without any organisation through creating one from inside the project dialog,
// and checks that the new organisation is selected and related to the person.
TEST_F(dlgEditDbTest, ANewProjectForAPersonWithoutRelationsGetsTheOrganisationMadeThroughEditar)
{
    clientbase::Clientbase root;
    // The facade reaches the database through its root, so the root gets the connection first.
    // Locals are destroyed in reverse order, so the dialog goes before the facade, and the facade
    // before the lands and the root it points to.
    root.setADOCnn(&cnn());
    widgets::Lands lands(&cnn());
    clientdesk::Clientdesk facade;
    facade.setDataObjects(&root);
    facade.SetUILands(&lands);
    facade.Init();
    clientdesk::registerDialogs();
    // The campaign object is given the facade before the dialog opens, because the organisation
    // editor used below belongs to the client desk.
    campaign.Ini(&cnn(), &facade, &lands, QString(), QStringLiteral("prueba"));

    dlgEdit d;
    open(d, 0, Campaigner::cContacto, person);
    auto* company = child<widgets::eFKSelector>(d, "selectorEmpresa");
    auto* contact = child<widgets::eFKSelector>(d, "selectorContacto");
    EXPECT_EQ(contact->Value(), person);
    EXPECT_TRUE(contact->Locked());
    // The list offers no company, since nothing is related to this person yet.
    EXPECT_EQ(widgets::SelectorRowsModel(company->rows()).rowCount(), 0);
    EXPECT_EQ(text(d, "lblStatus"), "Creado");
    // A new project shows "$ 0.00", unlike a stored project with amount 0, which reads
    // "Indefinido".
    EXPECT_EQ(text(d, "lblMonto"), "$ 0.00");
    EXPECT_EQ(text(d, "lblActividad"), "Creación \n" + QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_FALSE(child<QWidget>(d, "cStatus")->isVisible());
    EXPECT_EQ(enabledButtons(d), QStringList{});

    ScriptedDialogs dialogs;
    // The callback plays the user: it fills in name, category and city, then confirms with cmdOk.
    // Its return value is the outcome of the editor, so it has to be read after the click.
    dialogs.expectDialog("dlgOrganizacion", [](QDialog& editor) {
        QTest::keyClicks(editor.findChild<widgets::eTextField*>("ctrlNombre")->editor(), "Ferreteria Luna");
        auto* category = editor.findChild<widgets::eOptionLstField*>("ctrlICategoria");
        category->List()->setCurrentIndex(category->List()->findText("Clientes"));
        auto* city = editor.findChild<widgets::eCtrCiudad*>("ctrlICiudad");
        city->list()->setCurrentIndex(city->list()->findText("Guadalajara, Jalisco, México"));
        QTest::mouseClick(editor.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        return editor.result();
    });
    auto* goal = child<QComboBox>(d, "cbObjetivo");
    // The goal is chosen before the editor opens, so that the check after it can tell whether
    // reloading the dialog lost the choice.
    goal->setCurrentIndex(goal->findData(26));
    press(d, "cmdEditOrg");
    EXPECT_TRUE(dialogs.allConsumed());
    // The dialog read again keeps the goal chosen.
    EXPECT_EQ(goal->currentData().toInt(), 26);
    const qint64 made = scalar("SELECT Sys_PK FROM Organizacion WHERE Nombre = 'Ferreteria Luna'").toLongLong();
    ASSERT_GT(made, 0);
    EXPECT_EQ(company->Value(), made);
    // Nobody asked for this relation; the dialog adds it by itself so that the new company belongs
    // to the contact, and marks it with that note.
    EXPECT_EQ(testing_support::queryRows(cnn(), "SELECT Notas FROM R_P2O WHERE IPersona = ? AND IOrganizacion = ?",
                                         {person, made}),
              QStringList{"Relación automática"});
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// Saves twice from one dialog: first with the database refusing the activity, then normally. The
// counts taken at the start serve as the reference for both attempts.
TEST_F(dlgEditDbTest, SavingANewProjectIsOneTransactionAndAFailedCallLeavesNothing)
{
    ASSERT_GT(campaign.Relacionar(person, organisation, "Dueño"), 0);
    const qint64 goals = count("Meta");
    const qint64 projects = count("Proyecto");
    dlgEdit d;
    open(d, 0, Campaigner::cOrganizacion, organisation);
    auto* goal = child<QComboBox>(d, "cbObjetivo");
    EXPECT_EQ(goal->currentData().toInt(), 17);
    // The organisation is fixed by the origin, so the contact is the party left to choose; the
    // relation made above ties the two together.
    child<widgets::eFKSelector>(d, "selectorContacto")->setValue(person);
    child<QLineEdit>(d, "txDescripcion")->setText("Sistema para tres cajas");
    child<QPlainTextEdit>(d, "txtInfo")->setPlainText("Llamar por la tarde");

    // A new goal typed, and the courtesy call refused by the engine.
    goal->setEditText("Meta nueva del proyecto");
    // With a typed goal the save has to add rows to Meta, Proyecto and Actividad. Refusing the
    // last of these tables shows whether the rows for the other two are undone.
    refuseInserts("Actividad", "sin actividades");
    messages.expectMessage(ui::Answer::Ok, "Error al guardar: Imposible guardar la información de la actividad [");
    press(d, "saveProyect");
    EXPECT_TRUE(d.isVisible());
    // The key must still be 0 after the failure, otherwise the next press would not be a save of a
    // new project.
    EXPECT_EQ(d.PKProyecto, 0);
    EXPECT_EQ(count("Proyecto"), projects);
    EXPECT_EQ(count("Meta"), goals);
    // A level of 0 shows that the failed save left no transaction open, which would swallow the
    // second attempt.
    EXPECT_EQ(cnn().transactionLevel(), 0);

    // An existing goal chosen is that goal, not a copy of it.
    allowInserts("Actividad");
    // Choosing an entry also replaces the text typed into the editable list, so the refused new
    // goal is gone before the second save.
    goal->setCurrentIndex(goal->findData(26));
    press(d, "saveProyect");
    EXPECT_FALSE(d.isVisible());
    ASSERT_GT(d.PKProyecto, 0);
    EXPECT_EQ(count("Meta"), goals);
    const QStringList row = testing_support::queryRows(cnn(), "SELECT Codigo, UF_Status1, UF_Color, IMeta, IContacto, "
                                                              "IOrganizacion, IEjecutivo, Descripcion, Notas FROM "
                                                              "Proyecto WHERE Sys_PK = ?",
                                                       {d.PKProyecto})
                                .value(0)
                                .split(u'|');
    ASSERT_EQ(row.size(), 9);
    // The code is generated for each project, so only its form is checked: 15 hexadecimal digits
    // in upper case.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{15}$").match(row[0]).hasMatch()) << row[0].toStdString();
    // mid(1) leaves out the generated code. The first value, 7, is the state of a project just
    // made, followed by colour 0 and goal 26.
    EXPECT_EQ(row.mid(1), (QStringList{"7", "0", "26", QString::number(person), QString::number(organisation), "1",
                                       "Sistema para tres cajas", "Llamar por la tarde"}));
    // Exactly one activity is expected: a courtesy call of type 4, not done yet, that carries both
    // parties as well as the project.
    EXPECT_EQ(testing_support::queryRows(cnn(), "SELECT Asunto, ITpActividad, Hecho, IPersona, IOrganizacion, Notas "
                                                "FROM Actividad WHERE IProyecto = ?",
                                         {d.PKProyecto}),
              QStringList{QStringLiteral("Llamada de cortesía.|4|false|%1|%2|Recopilación de la información del proyecto.")
                              .arg(person)
                              .arg(organisation)});
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(dlgEditDbTest, ANewProjectWithoutItsOriginsPartyIsRefusedAndAnEmptyGoalIsAsked)
{
    const struct
    {
        int origin;
        const char* message;
    } cases[] = {
        {Campaigner::cContacto, "No se ha establecido el contacto."},
        {Campaigner::cOrganizacion, "No se ha establecido la organización."},
    };
    // Each origin is opened with party 0, so the dialog has nothing to fix. It reports this while
    // being shown and leaves both selectors free.
    for (const auto& c : cases) {
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        dlgEdit d;
        open(d, 0, c.origin, 0);
        EXPECT_FALSE(child<widgets::eFKSelector>(d, "selectorEmpresa")->Locked());
        EXPECT_FALSE(child<widgets::eFKSelector>(d, "selectorContacto")->Locked());
    }
    dlgEdit d;
    // The origin cProyectos names no party, so no message is expected on opening.
    open(d, 0, Campaigner::cProyectos);
    // Two blanks must count as no goal, not as a new goal with a blank name.
    child<QComboBox>(d, "cbObjetivo")->setEditText("  ");
    messages.expectMessage(ui::Answer::Ok, "Debe introducir una meta para el proyecto.");
    const qint64 projects = count("Proyecto");
    press(d, "saveProyect");
    EXPECT_EQ(count("Proyecto"), projects);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace

namespace {

// A new project for a contact and a company without an executive is refused before anything is written, with
// where to choose one; once the company names one, the project is its.
TEST_F(dlgEditDbTest, ANewProjectWithoutAnExecutiveTellsWhereToChooseOneAndWritesNothing)
{
    // Takes whichever executive the sample data has with the lowest key, so the test does not
    // depend on a fixed number.
    const qint32 executive = qint32(scalar("SELECT MIN(Sys_PK) FROM Ejecutivo").toLongLong());
    ASSERT_GT(executive, 0);
    ASSERT_GT(campaign.Relacionar(person, organisation, "Dueño"), 0);
    const qint64 projects = count("Proyecto");
    const qint64 goals = count("Meta");
    const qint64 calls = count("Actividad");
    {
        // Without a WHERE clause this clears the executive of every person, and the next statement
        // does so for every organisation, so neither party can supply one.
        ASSERT_TRUE(cnn().Execute("UPDATE Persona SET IEjecutivo = NULL"));
        ASSERT_TRUE(cnn().Execute("UPDATE Organizacion SET IEjecutivo = NULL"));
        dlgEdit d;
        open(d, 0, Campaigner::cContacto, person);
        child<widgets::eFKSelector>(d, "selectorEmpresa")->setValue(organisation);
        // The goal does not exist yet, so an unchanged count of Meta proves that the refusal comes
        // before the goal would be added.
        child<QComboBox>(d, "cbObjetivo")->setEditText("Una meta que no existe");
        messages.expectMessage(ui::Answer::Ok, "Toque \"Editar\" junto al contacto, elija su ejecutivo");
        press(d, "saveProyect");
        EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
        EXPECT_FALSE(messages.texts().join(u'/').contains("IEjecutivo")) << "no raw refusal of the engine";
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(count("Proyecto"), projects);
        EXPECT_EQ(count("Meta"), goals);
        EXPECT_EQ(count("Actividad"), calls);
    }

    // Only the organisations get the executive back while the persons stay without, so the one
    // stored with the project can't come from the contact.
    ASSERT_TRUE(cnn().Execute("UPDATE Organizacion SET IEjecutivo = ?", {executive}));
    dlgEdit d;
    open(d, 0, Campaigner::cContacto, person);
    child<widgets::eFKSelector>(d, "selectorEmpresa")->setValue(organisation);
    child<QComboBox>(d, "cbObjetivo")->setCurrentIndex(child<QComboBox>(d, "cbObjetivo")->findData(26));
    child<QLineEdit>(d, "txDescripcion")->setText("Punto de venta");
    press(d, "saveProyect");
    ASSERT_GT(d.PKProyecto, 0);
    EXPECT_EQ(scalar("SELECT IEjecutivo FROM Proyecto WHERE Sys_PK = ?", {d.PKProyecto}).toInt(), executive);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
