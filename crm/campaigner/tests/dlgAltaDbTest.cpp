// The lead intake, driven through its widgets offscreen: the lists, the
// prospect panel, the needs options, the NIC look-up, the checks in their
// order, and the save that writes the whole lead in one transaction or
// nothing at all.
#include "crm/campaigner/dlgAlta.h"
#include "crm/campaigner/dlgEdit.h"
#include "crm/campaigner/tests/CampaignFixture.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/schema/Upgrade.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/CityPicker.h"
#include "framework/widgets/FieldControls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

using campaigner::dlgAlta;
using testing_support::queryRows;

namespace {

// Runs the lead intake against a real database, from the widgets down to the rows. A test opens
// dlgAlta, fills it with one complete lead, spoils or keeps it, and confirms; it then compares
// messages, focus and table counts with those taken before. Two tests leave that path: one reaches
// the dialog through campaign.AltaProyecto, another hands the lead to saveLead in child processes
// that are cut off midway. The order open, fill, change, accept matters, since the change works on
// filled fields and accept runs the checks and the save before it returns.
class dlgAltaDbTest : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        // Without a database from the base SetUp the look-ups below would have nothing to read.
        if (HasFatalFailure())
            return;
        lands.setConnection(&cnn());
        campaign.setLands(&lands);
        campaigner::registerDialogs();
        executive = scalarOf("SELECT MIN(Sys_PK) FROM Ejecutivo");
        // Key 1 is passed over because the dialog refuses city 1 as no location, which one of the
        // check cases shows.
        city = scalarOf("SELECT MIN(Sys_PK) FROM Ciudad WHERE Sys_PK >= 2");
        ASSERT_GT(executive, 0);
        ASSERT_GT(city, 0);
    }

    qint32 scalarOf(const char* sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(QLatin1String(sql), values);
        // No row and a NULL both become 0, so a MIN over an empty table is caught by the ASSERT_GT
        // checks in SetUp.
        return v && !v->isNull() ? v->toInt() : 0;
    }
    template <typename T> static T* child(dlgAlta& d, const char* name)
    {
        T* w = d.findChild<T*>(QLatin1String(name));
        // ASSERT_TRUE can stand only in a function that returns void, hence EXPECT_TRUE; the name
        // in the output tells which widget was not found.
        EXPECT_TRUE(w) << name;
        return w;
    }
    static void text(dlgAlta& d, const char* name, const QString& value)
    {
        child<widgets::eTextField>(d, name)->setValue(value);
    }
    // The option of that key chosen; 0 chooses none.
    static void choose(dlgAlta& d, const char* name, qint32 key)
    {
        auto* list = child<widgets::eOptionLstField>(d, name);
        // Index -1 is how a Qt combo box or list says that nothing is current.
        if (key == 0)
            list->List()->setCurrentIndex(-1);
        else
            list->setSelectedKey(key);
    }
    // A click toggles a check box, so ticking it a second time clears it, and a click on a
    // disabled box does nothing. The option that enables a box must therefore be ticked first.
    static void tick(dlgAlta& d, const char* name) { child<QAbstractButton>(d, name)->click(); }
    void open(dlgAlta& d, qint32 prospect = 0)
    {
        // The prospect must be set before show, as the panel is expected to hold its text once
        // open returns. The executive is read later, at the save: one test changes it after open.
        d.IEjecutivo = executive;
        d.IContacto = prospect;
        d.ThisObj = &campaign;
        d.show();
    }
    // The lead of the example, through the widgets.
    void fill(dlgAlta& d)
    {
        text(d, "ctrNombre", "Juan");
        text(d, "ctrApellido", "Pérez");
        text(d, "ctrEmpresa", "Abarrotes Sol");
        // Relation 10 is "Contador externo"; its text and the role below end up joined as the note
        // of the relation, "Contador externo/Contador".
        choose(d, "ctrRel", 10);
        text(d, "ctrRol", "Contador");
        text(d, "ctrTel1", "9611234567");
        text(d, "ctrEmail1", "j@sol.mx");
        text(d, "ctrComoContactar", "tardes");
        child<widgets::eCtrCiudad>(d, "CtrCiudad")->setCiudad(city);
        // Option1 goes before the two area boxes, which are disabled until it is chosen.
        tick(d, "Option1");
        tick(d, "chkPOS");
        tick(d, "chkCRM");
        child<widgets::eMemoField>(d, "ctrRequisitos")->setValue("Control de inventario");
        choose(d, "ctrActividad", 1);
        choose(d, "ctrPersonalidad", 2);
        choose(d, "ctrEmpleados", 2);
        choose(d, "ctrFacturacion", 2);
        choose(d, "ctrCuando", 2);
        choose(d, "ctrUsuarios", 3);
        choose(d, "ctrComo", 2);
        child<widgets::eDateField>(d, "ctrFechaProx")->setValue(QDate::currentDate().addDays(1));
        // 1345 is 13 times 100 plus 45, so the call falls at 13:45 tomorrow.
        choose(d, "ctrHora", 1345);
        choose(d, "ctrAsunto", 1);
    }
    static void accept(dlgAlta& d) { child<QPushButton>(d, "cmdOk")->click(); }
    // The rows a lead writes, one count each.
    QList<qint64> written()
    {
        QList<qint64> counts;
        // The tests index this list by position: 0 is Persona and 5 is Proyecto. A new table
        // belongs at the end, or those indexes must move with it.
        for (const char* table : {"Persona", "Cliente", "Domicilio", "Organizacion", "R_P2O", "Proyecto", "Actividad"})
            counts << count(QLatin1String(table));
        return counts;
    }

    widgets::Lands lands;
    qint32 executive = 0;
    qint32 city = 0;
    ScriptedMessages messages;
};

TEST_F(dlgAltaDbTest, TheLeadBecomesItsPersonCustomerOrganisationRelationProjectAndCallInOneSave)
{
    ScriptedDialogs dialogs;
    // The handler stands in for the user and runs inside AltaProyecto, so it must be registered
    // before that call.
    dialogs.expectDialog("dlgAlta", [this](QDialog& shown) {
        auto& d = static_cast<dlgAlta&>(shown);
        EXPECT_EQ(d.windowTitle(), "Nuevo proyecto");
        EXPECT_TRUE(child<QTextEdit>(d, "txtContacto")->toPlainText().isEmpty());
        fill(d);
        accept(d);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    const qint32 result = campaign.AltaProyecto(executive, 0);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();

    const qint32 person = scalarOf("SELECT Sys_PK FROM Persona WHERE Nombre = 'Juan'");
    ASSERT_GT(person, 0);
    // The customer's code is built from the person's key, for example CPL-12 for person 12, so the
    // person has to be written before the customer.
    const QString code = QStringLiteral("CPL-%1").arg(person);
    EXPECT_EQ(queryRows(cnn(), "SELECT Nombre, Apellido1, Tel_Trabajo, eMail, ICiudad, IEjecutivo FROM Persona"),
              QStringList{QStringLiteral("Juan|Pérez|9611234567|j@sol.mx|%1|%2").arg(city).arg(executive)});
    EXPECT_EQ(queryRows(cnn(), "SELECT Nombre FROM Cliente WHERE Codigo = ?", {code}), QStringList{"Abarrotes Sol"});
    // The organisation points to its customer by code, not by key. Legal form 2 and turnover 2
    // arrive as the two true flags, while the head count is stored as the chosen key 2.
    const QStringList organisation = queryRows(cnn(), "SELECT Sys_PK, Nombre, Sys_GUID_Cliente, uf_moral, uf_grande, "
                                                      "uf_empleados, IEjecutivo FROM Organizacion");
    ASSERT_EQ(organisation.size(), 1);
    // The first column is the organisation's own key, kept apart because the relation and the
    // project must both refer to it.
    const QString company = organisation[0].section(u'|', 0, 0);
    EXPECT_EQ(organisation[0].section(u'|', 1),
              QStringLiteral("Abarrotes Sol|%1|true|true|2|%2").arg(code).arg(executive));
    EXPECT_EQ(queryRows(cnn(), "SELECT IPersona, IOrganizacion, Notas FROM R_P2O"),
              QStringList{QStringLiteral("%1|%2|Contador externo/Contador").arg(person).arg(company)});

    const QStringList project = queryRows(cnn(), "SELECT Sys_PK, UF_Status1, IMeta, Descripcion, IContacto, "
                                                 "IOrganizacion, IEjecutivo, UF_ISource, UF_Usuarios FROM "
                                                 "Proyecto");
    ASSERT_EQ(project.size(), 1);
    // The key AltaProyecto answers is the project's, not the person's or the call's. The last
    // column is the number of users chosen, 3.
    EXPECT_EQ(project[0], QStringLiteral("%1|3|26|Una solución basada en Brandmart|%2|%3|%4|0|3")
                              .arg(result)
                              .arg(person)
                              .arg(company)
                              .arg(executive));
    // The notes gather the answers that have no column of their own, in the texts of the lists:
    // head count 2 reads 5-10 and horizon 2 reads "Antes de 3 meses". Nothing follows the slash
    // after Abarrotes, as fill leaves ctrOtraActividad alone. Line ends are CR LF and are compared
    // exactly.
    EXPECT_EQ(queryRows(cnn(), "SELECT Notas FROM Proyecto"),
              QStringList{QStringLiteral("SOLUCION BRANDMART\r\nPunto de venta/inventarios\r\nCRM/MKT\r\n"
                                         "Control de inventario\r\nNIC: %1\r\nActividad del prospecto: Abarrotes/\r\n"
                                         "Persona moral Empleados: 5-10\r\nFacturacion anual aprox.: >4millones/año\r\n"
                                         "Fecha de compra estimada:Antes de 3 meses\r\nUsuarios requeridos "
                                         "inicialmente: 3 Implantación llave en mano\r\n\r\n\r\n"
                                         "Indicaciones para contactarle: tardes")
                              .arg(code)});
    const QDateTime call(QDate::currentDate().addDays(1), QTime(13, 45));
    EXPECT_EQ(queryRows(cnn(), "SELECT IProyecto, ITpActividad, Hecho, Asunto, IEjecutivo FROM Actividad"),
              QStringList{QStringLiteral("%1|1|false|Discutir propuesta|%2").arg(result).arg(executive)});
    // The time is compared by the database as a bound value, so the test does not depend on how a
    // date is written out as text.
    EXPECT_EQ(count("Actividad", "FInicio = ?", {call}), 1) << "tomorrow at 13:45";
}

TEST_F(dlgAltaDbTest, AFailedProjectInsertKeepsNothingAndTheDialogThenTheNextAceptarSavesTheLead)
{
    const QList<qint64> before = written();
    dlgAlta d;
    open(d);
    fill(d);
    // The project comes fifth in the save, so person, customer, organisation and relation have
    // already been written when the refusal arrives.
    refuseInserts("Proyecto", "sin proyectos");
    // This text is only part of the message; the reason given by the database comes with it, as
    // the check for "sin proyectos" shows.
    messages.expectMessage(ui::Answer::Ok, "Error al crear Proyecto \r\n");
    accept(d);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    EXPECT_TRUE(messages.texts().value(0).contains("sin proyectos")) << messages.texts().value(0).toStdString();
    EXPECT_EQ(written(), before) << "no person, customer, address, organisation or relation is left";
    EXPECT_EQ(cnn().transactionLevel(), 0);
    EXPECT_EQ(d.Result, 0);
    EXPECT_TRUE(d.isVisible());
    // A code made from the key of a person who was rolled back would name a customer that does not
    // exist.
    EXPECT_EQ(child<QLineEdit>(d, "txtNIC")->text(), "") << "the NIC box shows what it held before the save";
    EXPECT_EQ(child<widgets::eTextField>(d, "ctrEmpresa")->Value(), "Abarrotes Sol");

    allowInserts("Proyecto");
    // Nothing is filled in again: the same open dialog must still hold the whole lead, and the
    // failed attempt must not have used it up.
    accept(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_GT(d.Result, 0);
    EXPECT_EQ(count("Proyecto"), before[5] + 1);
    EXPECT_EQ(count("Persona"), before[0] + 1);
}

// The save in a process of its own, ended right after `step` is written.
[[noreturn]] void saveInAnotherProcess(const testing_support::TestDatabase& database, campaigner::Lead lead,
                                       qint32 executive, const char* step)
{
    // A forked child shares its parent's open connection, and using it from both would mix their
    // traffic, so the child opens one of its own.
    std::unique_ptr<db::Connection> own = database.openAnother();
    campaigner::Campaigner service;
    service.Ini(own.get(), nullptr, nullptr, QString(), QStringLiteral("prueba"));
    // saveLead calls this back after a step has been written and names the step, which gives a
    // point to stop at inside the open transaction.
    const qint32 key = campaigner::saveLead(service, executive, 0, lead, [step](const char* done) {
        // _exit runs no destructors and no exit handlers, so no rollback is issued by the program;
        // it is the database that has to drop the unfinished transaction.
        if (qstrcmp(step, done) == 0)
            ::_exit(9);
    });
    ::_exit(key > 0 ? 0 : 1);
}

TEST_F(dlgAltaDbTest, AProcessKilledDuringTheSaveLeavesNothingOfTheLead)
{
    // The fast style forks the running test, so the child already has the lead and the database
    // object. The threadsafe style would run the test again from its start in a new process.
    GTEST_FLAG_SET(death_test_style, "fast");
    dlgAlta d;
    open(d);
    fill(d);
    // The lead is taken from the widgets without confirming, so the parent process writes nothing
    // itself.
    const campaigner::Lead lead = d.lead();
    const QList<qint64> before = written();
    // These must be the names saveLead reports. A misspelt one would match no step, the save would
    // finish, and the exit code would be 0 instead of 9. Stopping at "llamada" covers the moment
    // when the last row is written but not yet kept.
    for (const char* step : {"persona", "cliente", "organizacion", "relacion", "proyecto", "llamada"}) {
        SCOPED_TRACE(step);
        // A save that ends gives 0 or 1, so 9 proves that the step was really reached.
        EXPECT_EXIT(saveInAnotherProcess(database(), lead, executive, step), ::testing::ExitedWithCode(9), "");
        EXPECT_EQ(written(), before);
    }
    EXPECT_EXIT(saveInAnotherProcess(database(), lead, executive, ""), ::testing::ExitedWithCode(0), "");
    // The parent counts through its own connection, so it sees the row only because the child's
    // transaction was committed.
    EXPECT_EQ(count("Proyecto"), before[5] + 1) << "the same save run whole keeps the lead";
}

// Each check in its turn: a lead that fails it is told why, with the focus
// on the control to mend, and nothing is written. A lead that passes a
// check is stopped by a later one, to show it went past.
TEST_F(dlgAltaDbTest, EachCheckStopsTheConfirmationWithItsMessageAndFocusAndWritesNothing)
{
    // This customer serves the NIC cases. It is created before the counts are taken, so it does
    // not disturb the comparison at the end.
    ASSERT_GT(campaign.AltaCliente("NIC-77", "Ferretería Luna", city), 0);
    struct Case
    {
        const char* what;
        // The change is made on top of a complete lead, so whatever it spoils is the sole reason
        // for the refusal.
        std::function<void(dlgAlta&)> change;
        const char* message;
        const char* focus;
    };
    const auto yesterday = [](dlgAlta& d) {
        child<widgets::eDateField>(d, "ctrFechaProx")->setValue(QDate::currentDate().addDays(-1));
    };
    // The cases rely on the order of the checks. Where a case makes two changes, the first shows
    // that a limit is passed and the second gives the later check something to stop at; moving a
    // check in the dialog can change which message appears.
    const Case cases[] = {
        {"a blank surname", [](dlgAlta& d) { text(d, "ctrApellido", "   "); },
         "Debe indicar el nombre y al menos el primer apellido", "ctrNombre"},
        {"no company", [](dlgAlta& d) { text(d, "ctrEmpresa", " "); }, "Debe indicar la empresa", "ctrEmpresa"},
        {"no relation", [](dlgAlta& d) { choose(d, "ctrRel", 0); },
         "Debe indicar la relación del contacto con la empresa", "ctrRel"},
        {"relation 4 with a role of 4 characters",
         [](dlgAlta& d) {
             // Blanks at the ends do not count: " Jefe " is 6 characters as typed but 4 once
             // trimmed. A later case passes with "Jefes", so the limit is 5.
             choose(d, "ctrRel", 4);
             text(d, "ctrRol", " Jefe ");
         },
         "Debe indicar el rol específico del contacto de acuerdo a su relación con la empresa", "ctrRol"},
        {"relation 5 needs no role; a phone of 9 characters",
         [](dlgAlta& d) {
             // The empty role goes unnoticed with relation 5, so the phone is the first to fail:
             // 11 characters with its blanks, 9 without, where the valid one in fill has 10.
             choose(d, "ctrRel", 5);
             text(d, "ctrRol", "");
             text(d, "ctrTel1", " 961123456 ");
         },
         "Debe indicar al menos un teléfono de contacto con marcación completa", "ctrTel1"},
        {"relation 4 with 5 characters passes; no e-mail",
         [](dlgAlta& d) {
             // With 5 characters the role is long enough, so the check moves on and stops at the
             // e-mail, where "j@s" is too short to be taken.
             choose(d, "ctrRel", 4);
             text(d, "ctrRol", "Jefes");
             text(d, "ctrEmail1", "j@s");
         },
         "Debe indicar al menos una dirección de correo electrónico", "ctrEmail1"},
        {"no instructions", [](dlgAlta& d) { text(d, "ctrComoContactar", "  "); },
         "Debe indicar lo necesario para facilitar el contacto", "ctrComoContactar"},
        {"city 1", [](dlgAlta& d) { child<widgets::eCtrCiudad>(d, "CtrCiudad")->setCiudad(1); },
         "Debe indicar la ubicación geográfica del potencial cliente", "CtrCiudad"},
        {"a solution with no area ticked",
         [](dlgAlta& d) {
             // fill ticked both boxes, so these clicks clear them while Option1 stays chosen.
             tick(d, "chkPOS");
             tick(d, "chkCRM");
         },
         "Debe indicar los aspectos de la solución que le interesan al prospecto", "Option1"},
        {"a user with no service ticked", [](dlgAlta& d) { tick(d, "Option4"); },
         "Debe indicar el tipo de producto o servicio que requiere el cliente", "Option4"},
        {"a user without NIC",
         [](dlgAlta& d) {
             // The service box can be ticked only after Option4 has enabled it. With a service
             // chosen, the empty NIC is what remains to be refused.
             tick(d, "Option4");
             tick(d, "chkSoporte");
         },
         "Debe identificar al cliente por su NIC", "txtNIC"},
        {"an unknown NIC", [](dlgAlta& d) { child<QLineEdit>(d, "txtNIC")->setText("NIC-78"); },
         "El NIC o código de cliente no existe", "txtNIC"},
        {"a NIC in other case than the customer's code", [](dlgAlta& d) { child<QLineEdit>(d, "txtNIC")->setText("nic-77"); },
         "El NIC o código de cliente no existe", "txtNIC"},
        {"a known NIC typed and not left passes; short requirements",
         [](dlgAlta& d) {
             // The NIC box is not left here, so the code has to be looked up at the confirmation
             // as well. The requirements are then refused: " Almacén 1 " has 11 characters as
             // typed but 9 once trimmed.
             child<QLineEdit>(d, "txtNIC")->setText("NIC-77");
             child<widgets::eMemoField>(d, "ctrRequisitos")->setValue(" Almacén 1 ");
         },
         "Debe indicar los requisitos clave para la venta", "ctrRequisitos"},
        {"no activity", [](dlgAlta& d) { choose(d, "ctrActividad", 0); }, "Debe indicar la actividad de la empresa",
         "ctrActividad"},
        {"activity 24 described in 9 characters",
         [](dlgAlta& d) {
             // 24 is "Otro", the activity that must be described in words; 9 letters are refused
             // here and the 10 of the next case are enough.
             choose(d, "ctrActividad", 24);
             text(d, "ctrOtraActividad", "Papelería");
         },
         "Debe especificar la actividad de la empresa", "ctrOtraActividad"},
        {"activity 24 described in 10 passes; no legal form",
         [](dlgAlta& d) {
             choose(d, "ctrActividad", 24);
             text(d, "ctrOtraActividad", "Papelerías");
             choose(d, "ctrPersonalidad", 0);
         },
         "Debe indicar la personalidad jurídica de la empresa", "ctrPersonalidad"},
        {"no head count", [](dlgAlta& d) { choose(d, "ctrEmpleados", 0); },
         "Debe indicar la cantidad aproximada de empleados de la empresa", "ctrEmpleados"},
        {"no turnover", [](dlgAlta& d) { choose(d, "ctrFacturacion", 0); },
         "Debe indicar la cantidad aproximada facturación anual (en pesos)", "ctrFacturacion"},
        {"no buying horizon", [](dlgAlta& d) { choose(d, "ctrCuando", 0); },
         "Debe indicar los planes de compra de la empresa", "ctrCuando"},
        {"a solution without users", [](dlgAlta& d) { choose(d, "ctrUsuarios", 0); },
         "Debe indicar la cantidad aproximada de usuarios que necesita la empresa", "ctrUsuarios"},
        {"no implantation", [](dlgAlta& d) { choose(d, "ctrComo", 0); },
         "Elija la forma como se llevará a cabo la implantación", "ctrComo"},
        {"yesterday", yesterday, "Indique una fecha válida para el próximo contacto", "ctrFechaProx"},
        {"no date", [](dlgAlta& d) { child<widgets::eDateField>(d, "ctrFechaProx")->Clear(); },
         "Indique una fecha válida para el próximo contacto", "ctrFechaProx"},
        {"today passes; no hour",
         [](dlgAlta& d) {
             // Today is the earliest day allowed, the boundary next to the yesterday case.
             child<widgets::eDateField>(d, "ctrFechaProx")->setValue(QDate::currentDate());
             choose(d, "ctrHora", 0);
         },
         "Indique la hora del próximo contacto", "ctrHora"},
        {"no subject", [](dlgAlta& d) { choose(d, "ctrAsunto", 0); }, "Indique el propósito del próximo contacto",
         "ctrAsunto"},
        {"areas ticked then a custom development: the areas and users no longer count",
         [yesterday](dlgAlta& d) {
             // The area boxes keep their ticks when Option2 is chosen, and no number of users is
             // given. Neither stops the lead, so the date is the first to fail.
             tick(d, "Option2");
             choose(d, "ctrUsuarios", 0);
             yesterday(d);
         },
         "Indique una fecha válida para el próximo contacto", "ctrFechaProx"},
    };
    const QList<qint64> before = written();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for every case keeps one case's change from reaching the next.
        dlgAlta d;
        open(d);
        fill(d);
        c.change(d);
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        accept(d);
        EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
        // The list of texts grows over all the cases, so the last entry belongs to this one. It is
        // compared in full, whereas expectMessage is also used with part of a text.
        EXPECT_EQ(messages.texts().value(messages.texts().size() - 1), QString::fromUtf8(c.message));
        QWidget* focus = child<QWidget>(d, c.focus);
        // The date, list and city controls can hold an inner editor that takes the focus, so a
        // descendant counts too. focusWidget() is asked of the dialog because it answers even when
        // the window is not the active one.
        EXPECT_TRUE(d.focusWidget() == focus || focus->isAncestorOf(d.focusWidget())) << c.focus;
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Result, 0);
    }
    EXPECT_EQ(written(), before);
}

TEST_F(dlgAltaDbTest, TheListsTheNeedsBoxesAndTheNicLookUpWorkAsThePersonUsesThem)
{
    ASSERT_GT(campaign.AltaCliente("NIC-77", "Ferretería Luna", city), 0);
    dlgAlta d;
    open(d);
    // Joins key and text row by row, so a wrong key shows up as clearly as a wrong text.
    const auto items = [&d](const char* name) {
        QStringList shown;
        const widgets::OptionItemModel* model = child<widgets::eOptionLstField>(d, name)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown << QStringLiteral("%1 %2").arg(model->keyAt(row)).arg(model->index(row).data().toString());
        return shown;
    };
    EXPECT_EQ(items("ctrRel").size(), 13);
    // Rows count from 0 and keys here from 1, so row 9 carries key 10.
    EXPECT_EQ(items("ctrRel").value(9), "10 Contador externo");
    EXPECT_EQ(items("ctrActividad").size(), 24);
    EXPECT_EQ(items("ctrActividad").value(23), "24 Otro");
    EXPECT_EQ(items("ctrCuando"), (QStringList{"1 Lo más pronto posible", "2 Antes de 3 meses", "3 Antes de 6 meses",
                                               "4 Después de 6 meses", "5 No tiene fecha"}));
    EXPECT_EQ(items("ctrUsuarios").size(), 21);
    // The last of the 21 rows has key 99, not 21: it stands for any number above 20 and must not
    // be read as a count.
    EXPECT_EQ(items("ctrUsuarios").value(20), "99 >20");
    EXPECT_EQ(items("ctrHora").size(), 60);
    EXPECT_EQ(items("ctrHora").value(0), "800 8:00");
    EXPECT_EQ(items("ctrHora").value(59), "2245 22:45");
    EXPECT_EQ(items("ctrFacturacion"), (QStringList{"1 <= 4millones/año", "2 >4millones/año"}));

    // No option chosen at first, every box disabled; an option enables only
    // its own boxes, and a box disabled keeps its tick.
    const QStringList solution = {"chkPOS", "chkGestion", "chkFac", "chkNomina", "chkCRM", "chkProd"};
    const QStringList service = {"chkAct", "chkLicAdic", "chkSoporte", "chkAdecua"};
    // The names come out in the order of the two lists, so the result can be compared directly
    // with either of them.
    const auto enabled = [&] {
        QStringList on;
        for (const QString& name : solution + service)
            if (child<QCheckBox>(d, name.toLatin1().constData())->isEnabled())
                on << name;
        return on;
    };
    for (const char* option : {"Option1", "Option2", "Option3", "Option4"})
        EXPECT_FALSE(child<QRadioButton>(d, option)->isChecked()) << option;
    EXPECT_EQ(enabled(), QStringList{});
    tick(d, "Option1");
    EXPECT_EQ(enabled(), solution);
    // chkFac is ticked while enabled, then Option2 disables it; the tick must survive that.
    tick(d, "chkFac");
    tick(d, "Option2");
    EXPECT_EQ(enabled(), QStringList{});
    EXPECT_TRUE(child<QCheckBox>(d, "chkFac")->isChecked());
    tick(d, "Option4");
    EXPECT_EQ(enabled(), service);
    EXPECT_FALSE(child<QRadioButton>(d, "Option1")->isChecked());

    // The NIC is looked up when the box is left; a change empties the label.
    auto* nic = child<QLineEdit>(d, "txtNIC");
    auto* label = child<QLabel>(d, "lblNombreCliente");
    nic->setText("NIC-77");
    // Leaving the box is imitated by an event, since real focus changes depend on an active
    // window. sendEvent does not take ownership, so one event on the stack serves all three times.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(nic, &out);
    EXPECT_EQ(label->text(), "NIC-77 - Ferretería Luna");
    // Setting the text is itself the change that empties the label, before any look-up.
    nic->setText("NIC-7");
    EXPECT_EQ(label->text(), "");
    QCoreApplication::sendEvent(nic, &out);
    EXPECT_EQ(label->text(), "") << "an unknown code leaves the label as it was";
    // The blank at the end makes this another code, unlike the trimmed text fields of the dialog.
    nic->setText("NIC-77 ");
    QCoreApplication::sendEvent(nic, &out);
    EXPECT_EQ(label->text(), "") << "the code is compared as typed";
}

TEST_F(dlgAltaDbTest, TheProspectPanelShowsTheProspectThenItsHistoryNewestFirst)
{
    // The telephone is left NULL to show that a missing value still takes its line, an empty one,
    // in the panel.
    ASSERT_TRUE(cnn().Execute("INSERT INTO ut_icontact (uf_Nombre, uf_EMail, uf_Telefono, uf_Empresa, uf_Puesto, "
                              "uf_Ciudad, uf_Estado, uf_Pais) VALUES ('Ana Ruiz', 'ana@sol.mx', NULL, 'Sol', "
                              "'Gerente', 'Tuxtla', 'Chiapas', 'México')"))
        << cnn().lastErrorText().toStdString();
    // The row just inserted has the highest key.
    const qint32 prospect = scalarOf("SELECT MAX(Sys_PK) FROM ut_icontact");
    // One value is bound for all three lines. In the first two it is the prospect; in the third it
    // lands in uf_IProy, with 0 as the prospect, so that line belongs to a project that merely has
    // the same number.
    for (const char* line : {"('ana', '2026-12-01 09:00:00', 'Primera llamada', ?, NULL)",
                             "('luis', '2026-12-02 10:30:00', 'Pidió precios', ?, NULL)",
                             "('eva', '2026-12-03 11:00:00', 'De otro proyecto', 0, ?)"})
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO xt_biticontact (uf_Usuario, uf_Tiempo, uf_Mensaje, "
                                                 "uf_Iicontact, uf_IProy) VALUES ")
                                      + QString::fromUtf8(line),
                                  {prospect}))
            << cnn().lastErrorText().toStdString();
    dlgAlta d;
    open(d, prospect);
    // The later entry, of 2 December, comes before that of 1 December although it was inserted
    // second. A row of 30 asterisks parts the prospect from its history, and the line of "eva" is
    // absent.
    EXPECT_EQ(child<QTextEdit>(d, "txtContacto")->toPlainText(),
              QStringLiteral("\nAna Ruiz\nana@sol.mx\n\nSol\nGerente\nTuxtla\nChiapas\nMéxico\n\n%1\n"
                             "luis [02/12/2026 10:30:00]\nPidió precios\n\n"
                             "ana [01/12/2026 09:00:00]\nPrimera llamada\n\n")
                  .arg(QString(30, u'*')));

    // Without a prospect nothing is read: the project's history line, kept
    // under prospect 0, is not shown.
    dlgAlta none;
    open(none, 0);
    EXPECT_EQ(child<QTextEdit>(none, "txtContacto")->toPlainText(), "");
    // A prospect with no row shows its history alone.
    dlgAlta gone;
    // No history line bears this key either, so the panel comes out empty.
    open(gone, prospect + 100);
    EXPECT_EQ(child<QTextEdit>(gone, "txtContacto")->toPlainText(), "");
}

TEST_F(dlgAltaDbTest, ALeadWithoutAKnownExecutiveIsRefusedBeforeAnythingIsWrittenWithWhatToDo)
{
    const QList<qint64> before = written();
    // 0 is no executive at all and 999999 a key meant to match no row; both get the same refusal.
    for (const qint32 unknown : {0, 999999}) {
        SCOPED_TRACE(unknown);
        dlgAlta d;
        open(d);
        // Set after open, which shows that the executive is checked at the confirmation and not
        // when the dialog is shown.
        d.IEjecutivo = unknown;
        fill(d);
        messages.expectMessage(ui::Answer::Ok, "usuario que sea agente de ventas");
        accept(d);
        EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_EQ(written(), before);
}

// A restaurant's database of the previous version holds its own currency,
// agent, city and company category 1 but none of the rows a lead names by
// key: the lead is refused there, and once the database is upgraded the
// same lead is saved, its company under the restaurant's own category 1.
TEST_F(dlgAltaDbTest, ADatabaseOfThePreviousVersionTakesTheLeadOnceUpgradedKeepingItsOwnCategory)
{
    QString why;
    // This drops what the base SetUp prepared, including the rows behind executive and city, which
    // is why both are set again further down.
    ASSERT_TRUE(testing_support::emptyDatabase(cnn(), &why)) << why.toStdString();
    ASSERT_TRUE(testing_support::createVersionOne(cnn(), false, &why)) << why.toStdString();
    schema::UpgradeOptions previous;
    // Stopping one version short lets the real upgrade steps build the earlier schema, so the test
    // follows the version number as it grows.
    previous.target = schema::Schema::Version - 1;
    ASSERT_EQ(schema::openSchema(cnn(), &why, previous), schema::OpenSchema::Upgraded) << why.toStdString();
    // Country, state and city go in this order because each row names the one before it by key:
    // 101, 101 and 101.
    for (const char* sql :
         {"INSERT INTO Divisa (Sys_PK, Sys_GUID, Codigo, Descripcion, TCambio) VALUES (1, 'D1', 'PMX', 'Peso', 1)",
          "INSERT INTO Agente (Sys_PK, Sys_GUID, Codigo, Nombre) VALUES (7, 'A7', 'M07', 'Eva Ruiz')",
          "INSERT INTO Pais (Sys_PK, Sys_GUID, Codigo, CodigoTel, Nombre) VALUES (101, 'P1', 'MEX', '52', 'México')",
          "INSERT INTO EdoProv (Sys_PK, Sys_GUID, Codigo, IPais, Nombre) VALUES (101, 'E1', 'JAL', 101, 'Jalisco')",
          "INSERT INTO Ciudad (Sys_PK, Sys_GUID, Codigo, CodigoTel, Estado, Nombre) VALUES (101, 'C1', 'GDL', '33', "
          "101, 'Guadalajara')",
          "INSERT INTO CtOrganizacion (Sys_PK, Sys_GUID, Descripcion) VALUES (1, 'O1', 'Mis clientes')"})
        ASSERT_TRUE(cnn().Execute(QString::fromUtf8(sql))) << sql << ": " << cnn().lastErrorText().toStdString();
    // These are the keys of the agent and the city inserted above.
    executive = 7;
    city = 101;
    dlgAlta d;
    open(d);
    fill(d);
    // The person is the first row of the save, so the refusal comes before anything else is tried.
    messages.expectMessage(ui::Answer::Ok, "Error al crear persona");
    accept(d);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    EXPECT_EQ(d.Result, 0) << "the fault: a lead needs rows the database lacks";
    EXPECT_EQ(count("Persona"), 0);

    // Without a target the upgrade goes on past the previous version and adds the rows that were
    // lacking.
    ASSERT_EQ(schema::openSchema(cnn(), &why), schema::OpenSchema::Upgraded) << why.toStdString();
    // The dialog stayed open with its fields filled; only the database has changed between the two
    // confirmations.
    accept(d);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    EXPECT_FALSE(d.isVisible());
    ASSERT_GT(d.Result, 0);
    // The inner join gives no row unless the category the person names exists, so this also proves
    // that the upgrade added it.
    EXPECT_EQ(queryRows(cnn(), "SELECT p.Nombre, c.Descripcion FROM Persona p INNER JOIN CtPersona c ON c.Sys_PK = "
                               "p.ICategoria"),
              QStringList{"Juan|Prospectos"});
    // The upgrade has to leave an existing category 1 as it is: the company is filed under the
    // restaurant's own "Mis clientes".
    EXPECT_EQ(queryRows(cnn(), "SELECT o.Nombre, c.Sys_PK, c.Descripcion FROM Organizacion o INNER JOIN "
                               "CtOrganizacion c ON c.Sys_PK = o.ICategoria"),
              QStringList{"Abarrotes Sol|1|Mis clientes"});
    EXPECT_EQ(queryRows(cnn(), "SELECT t.Descripcion FROM Cliente k INNER JOIN TipoCliente t ON t.Sys_PK = k.Tipo"),
              QStringList{"Prospecto"});
    // Result holds the project's key, and the project carries agent 7, the one this database had
    // before the upgrade.
    EXPECT_EQ(queryRows(cnn(), "SELECT IMeta, IEjecutivo FROM Proyecto WHERE Sys_PK = ?", {d.Result}),
              QStringList{"26|7"});
    EXPECT_EQ(queryRows(cnn(), "SELECT ITpActividad FROM Actividad WHERE IProyecto = ?", {d.Result}), QStringList{"1"});
}

} // namespace
