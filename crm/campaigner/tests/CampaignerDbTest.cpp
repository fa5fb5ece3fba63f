// The marketing service: its transactions and the rows its record
// operations write, with the messages of those that fail.
#include "crm/campaigner/Campaigner.h"
#include "crm/campaigner/tests/CampaignFixture.h"
#include "crm/clientdesk/Clientdesk.h"
#include "framework/core/CallByName.h"
#include "framework/db/Connection.h"
#include "framework/db/RecordsetObject.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"

#include <QDialog>

#include <gtest/gtest.h>

using campaigner::Campaigner;
using testing_support::queryRows;

namespace {

// The fixture does all the setup here; the subclass only gives these tests their own suite name.
// Each test therefore starts with empty Persona and Organizacion tables and with campaign already
// bound to cnn(), which is why a plain count("Persona") can be compared with 0.
class CampaignerDbTest : public CampaignFixture
{
};

// Depth is followed through the whole test. Ana is written at level 1 and Luis at level 2, and the
// rollback returns to level 1 with Ana still pending. CommitTrans(true) stores Ana and opens
// another level 1, where Eva is written and then undone by RollbackTrans(true), which also opens a
// new one.
TEST_F(CampaignerDbTest, TransactionsNestAnswerTheirDepthAndEndWhereTheCallerSays)
{
    EXPECT_FALSE(campaign.CommitTrans()) << "no transaction is open";
    EXPECT_FALSE(campaign.RollbackTrans());

    ASSERT_EQ(campaign.BeginTrans(), 1);
    ASSERT_GT(campaign.AltaPersona("Ana", "Ruiz", "", 1, "", "", "", "", 1), 0);
    ASSERT_TRUE(campaign.RollbackTrans());
    EXPECT_EQ(count("Persona"), 0) << "the rollback removes the row written after the begin";

    ASSERT_EQ(campaign.BeginTrans(), 1);
    ASSERT_GT(campaign.AltaPersona("Ana", "Ruiz", "", 1, "", "", "", "", 1), 0);
    ASSERT_EQ(campaign.BeginTrans(), 2);
    ASSERT_GT(campaign.AltaPersona("Luis", "Mora", "", 1, "", "", "", "", 1), 0);
    ASSERT_TRUE(campaign.RollbackTrans());
    EXPECT_EQ(cnn().transactionLevel(), 1);
    ASSERT_TRUE(campaign.CommitTrans(true)) << "commits and begins the next at once";
    EXPECT_EQ(cnn().transactionLevel(), 1);
    ASSERT_GT(campaign.AltaPersona("Eva", "Sol", "", 1, "", "", "", "", 1), 0);
    ASSERT_TRUE(campaign.RollbackTrans(true));
    EXPECT_EQ(cnn().transactionLevel(), 1);
    // Closes the empty transaction that RollbackTrans(true) has just opened; without this commit
    // the level would stay at 1 and the check for 0 below would fail.
    ASSERT_TRUE(campaign.CommitTrans());
    EXPECT_EQ(cnn().transactionLevel(), 0);
    EXPECT_EQ(queryRows(cnn(), "SELECT Nombre FROM Persona ORDER BY Sys_PK"), QStringList{"Ana"})
        << "the outer work stays, the inner and the rolled-back one go";

    // Ini is never called on this object, so it has no connection. The answer -1 cannot be
    // mistaken for a depth, since a successful begin answers 1 or more.
    Campaigner unset;
    EXPECT_EQ(unset.BeginTrans(), -1) << "without a connection nothing begins";
}

TEST_F(CampaignerDbTest, IniKeepsTheObjectsAndMembersAreReachedByNameWithoutRegardToCase)
{
    clientdesk::Clientdesk facade;
    QObject lands;
    Campaigner c;
    // Set before Ini on purpose: the later check of Motor() can only show that Ini keeps the value
    // if there is one to lose.
    c.setProperty("Motor", 1);
    c.Ini(&cnn(), &facade, &lands, "/plantillas", "ana");
    EXPECT_EQ(c.ADOCnn(), &cnn());
    EXPECT_EQ(c.Clientdesk(), &facade);
    EXPECT_EQ(c.Lands(), &lands);
    EXPECT_EQ(c.TemplatePath(), "/plantillas");
    EXPECT_EQ(c.Usuario(), "ana");
    EXPECT_EQ(c.Motor(), 1) << "Ini leaves the engine code alone";

    // The method is registered in mixed case and called here in lower case. The key comes back in
    // lower case with é as e and z as 0, so "PérezJuan" gives "pere0juan".
    const auto key = core::callByName(&c, "genautoid", {QStringLiteral("PérezJuan")});
    ASSERT_TRUE(key);
    EXPECT_EQ(key->toString(), "pere0juan");
    // This opens a real transaction on the shared connection, so the rollback by name that follows
    // is needed to close it as well as to test the call.
    EXPECT_EQ(core::callByName(&c, "BEGINTRANS")->toInt(), 1);
    EXPECT_TRUE(core::callByName(&c, "rollbacktrans")->toBool());

    // A statement that finds no row and one that fails both answer null, so a caller cannot tell
    // them apart by the pointer. Only a statement with at least one row gives a recordset.
    EXPECT_EQ(Campaigner::OpenRecordset(&cnn(), "SELECT Sys_PK FROM Persona WHERE Sys_PK = 0"), nullptr);
    EXPECT_EQ(Campaigner::OpenRecordset(&cnn(), "SELECT nada FROM NoHay"), nullptr);
    EXPECT_NE(Campaigner::OpenRecordset(&cnn(), "SELECT Sys_PK FROM Agente"), nullptr);
}

TEST_F(CampaignerDbTest, EachRecordOperationWritesTheRowsAndValuesItNames)
{
    // The AutoID expected below joins surname and first name in that order, the same key as
    // "PérezJuan" gives. The bar that ends the expected text stands before an empty Apellido2,
    // which is stored as an empty text; a null would read "<NULL>".
    const qint64 persona = campaign.AltaPersona("Juan", "Pérez", "", 2, "33 1111", "33 2222", "j@x.mx", "", 1);
    ASSERT_GT(persona, 0);
    EXPECT_EQ(queryRows(cnn(),
                        "SELECT AutoID, ICategoria, ICiudad, IEjecutivo, Tel_Trabajo, Tel_Movil, eMail, Apellido2 "
                        "FROM Persona WHERE Sys_PK = ?",
                        {persona}),
              QStringList{"pere0juan|1|2|1|33 1111|33 2222|j@x.mx|"});
    // Apostrophes in both names must reach the table unchanged; a statement that pasted the values
    // between quotes would break on them.
    const qint64 quoted = campaign.AltaPersona("D'Arcy", "O'Hara", "", 1, "", "", "", "", 1);
    EXPECT_EQ(queryRows(cnn(), "SELECT Nombre, Apellido1 FROM Persona WHERE Sys_PK = ?", {quoted}),
              QStringList{"D'Arcy|O'Hara"});

    // The one name given fills both Nombre and NomComercial. The two flags at the end land in
    // uf_moral and uf_grande in that order, and the 40 before them in uf_empleados.
    const qint64 org = campaign.AltaOrg("Hotel Sol", "33 3", "", "h@sol.mx", "CPL-7", 0, 1, 1, 40, true, false);
    ASSERT_GT(org, 0);
    EXPECT_EQ(queryRows(cnn(),
                        "SELECT Nombre, NomComercial, Sys_GUID_Cliente, ICategoria, uf_moral, uf_grande, uf_empleados "
                        "FROM Organizacion WHERE Sys_PK = ?",
                        {org}),
              QStringList{"Hotel Sol|Hotel Sol|CPL-7|<NULL>|true|false|40"});

    // Projects keep the day without the time, so the expected text is today's date at midnight,
    // written the way queryRows prints a date and time.
    const QString today = QDate::currentDate().toString(Qt::ISODate) + "T00:00:00.000";
    struct ProjectCase
    {
        qint32 contacto;
        const char* source;
    };
    // UF_ISource takes the contact argument only when it is above 0: both 0 and -3 are stored as
    // 0. The third case has no fixed text because the person's key is known only at run time, so
    // nullptr means "expect that key".
    for (const ProjectCase& pc : {ProjectCase{0, "0"}, ProjectCase{-3, "0"}, ProjectCase{qint32(persona), nullptr}}) {
        const qint64 p = campaign.AltaProy(1, 4, "Cocina nueva", "Notas", qint32(persona), qint32(org), 3, 0,
                                           pc.contacto, "Diez terminales", 15000.25, 10);
        ASSERT_GT(p, 0);
        const QString source = pc.source ? QString::fromLatin1(pc.source) : QString::number(persona);
        // The order follows the SELECT below. The amount passed as 15000.25 reads back with four
        // decimals, and IContacto comes from the person argument, not from the contact argument
        // that feeds UF_ISource.
        const QStringList expected{source, today, today, today, "3", "15000.2500", "10", "0",
                                   QString::number(persona), QString::number(org), "4"};
        EXPECT_EQ(queryRows(cnn(),
                            "SELECT UF_ISource, FInicio, FTPrevista, FTReal, UF_Status1, UF_monto, UF_Usuarios, "
                            "IResponsabilidad, IContacto, IOrganizacion, IMeta FROM Proyecto WHERE Sys_PK = ?",
                            {p}),
                  QStringList{expected.join('|')});
    }

    // The caller gives only the two keys and the note. The type 1, the roles 1 and 2, and the
    // Caduca and Vigente flags expected below are filled in by the operation itself.
    const qint64 relation = campaign.Relacionar(qint32(persona), qint32(org), "Gerente de compras");
    ASSERT_GT(relation, 0);
    EXPECT_EQ(queryRows(cnn(),
                        "SELECT ITipo, RolPersona, RolOrganizacion, Notas, Caduca, Vigente, IPersona, IOrganizacion "
                        "FROM R_P2O WHERE Sys_PK = ?",
                        {relation}),
              QStringList{QStringLiteral("1|1|2|Gerente de compras|false|true|%1|%2").arg(persona).arg(org)});
}

TEST_F(CampaignerDbTest, ACallClosesEveryActivityOfItsProjectAndIsTheOnlyOneOpen)
{
    const qint64 project = newProject();
    // Two earlier calls, on January 4 and 5, so that the new call is tested against a project that
    // already has a history of activities.
    for (int i = 0; i < 2; ++i)
        ASSERT_GT(campaign.AltaLlamada(qint32(project), QDateTime(QDate(2027, 1, 4 + i), QTime(9, 0)), "antes", 1), 0);
    // A second project with its own open call shows that closing goes by project and does not
    // touch the rest of the table.
    const qint64 other = newProject();
    ASSERT_GT(campaign.AltaLlamada(qint32(other), QDateTime(QDate(2027, 1, 4), QTime(9, 0)), "otro", 1), 0);

    // A time other than midnight shows that a call keeps its hour in all three date columns,
    // unlike a project, whose dates are cut to the day.
    const QDateTime start(QDate(2027, 1, 8), QTime(16, 45));
    const qint64 call = campaign.AltaLlamada(qint32(project), start, "Hacer presentación", 1);
    ASSERT_GT(call, 0);
    // One result equal to the new key proves two things at once: the earlier calls are marked done
    // and the new one is not.
    EXPECT_EQ(queryRows(cnn(), "SELECT Sys_PK FROM Actividad WHERE IProyecto = ? AND Hecho = 0", {project}),
              QStringList{QString::number(call)});
    EXPECT_EQ(queryRows(cnn(),
                        "SELECT FInicio, FTPrevista, FTReal, Asunto, ITpActividad, IEjecutivo FROM Actividad "
                        "WHERE Sys_PK = ?",
                        {call}),
              QStringList{"2027-01-08T16:45:00.000|2027-01-08T16:45:00.000|2027-01-08T16:45:00.000|Hacer presentación|1|1"});
    EXPECT_EQ(count("Actividad", "IProyecto = ? AND Hecho = 0", {other}), 1) << "another project's call stays open";
}

TEST_F(CampaignerDbTest, ACustomerIsSavedWithItsKnownAddressTypeCurrencyAndNumbers)
{
    const qint64 nowhere = campaign.AltaCliente("CPL-13", "Sin ciudad", 999);
    ASSERT_GT(nowhere, 0) << "a city that does not exist leaves the address without one";
    // The inner join gives a row only if the customer points to an existing address. Reading
    // "<NULL>" thus proves that the address was written and that only its city is empty.
    EXPECT_EQ(queryRows(cnn(), "SELECT m.ICiudad FROM Cliente c JOIN Domicilio m ON m.Sys_PK = c.Domicilio1 "
                               "WHERE c.Sys_PK = ?", {nowhere}),
              QStringList{"<NULL>"});

    // Only code, name and city are passed. The type, currency, classification, status and the
    // placeholder address expected below are supplied by the operation, and the joins return
    // nothing unless the currency and address keys both resolve.
    const qint64 customer = campaign.AltaCliente("CPL-12", "Hotel D'Sol", 2);
    ASSERT_GT(customer, 0);
    EXPECT_EQ(queryRows(cnn(),
                        "SELECT c.Codigo, c.Nombre, c.Tipo, d.Codigo, c.Clasificacion, c.Estatus, m.Direccion, "
                        "m.Colonia, m.CodPos, m.ICiudad FROM Cliente c JOIN Divisa d ON d.Sys_PK = c.IDivisa "
                        "JOIN Domicilio m ON m.Sys_PK = c.Domicilio1 WHERE c.Sys_PK = ?",
                        {customer}),
              QStringList{"CPL-12|Hotel D'Sol|6|PMX|6|1|CONOCIDO|CONOCIDA|00000|2"});
}

// Each failure is checked in the same way: the answer is 0, the message carries its reason, and
// the row counts have not moved.
TEST_F(CampaignerDbTest, FailingOperationsTellWhyAnswerZeroAndLeaveNoHalfRow)
{
    // The counts are taken beforehand because the fixture does not empty these two tables, so the
    // sample's own rows may be in them.
    const qint64 customers = count("Cliente");
    const qint64 addresses = count("Domicilio");
    // A city that does not load is no reason to refuse: the address save
    // decides, and here the engine refuses it.
    refuseInserts("Domicilio", "sin domicilios");
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, "Error al crear domicilio para el nuevo cliente");
        EXPECT_EQ(campaign.AltaCliente("CPL-1", "Sin ciudad", 999), 0);
        ASSERT_EQ(messages.texts(), QStringList{"Error al crear domicilio para el nuevo cliente"});
    }
    EXPECT_EQ(count("Cliente"), customers);
    EXPECT_EQ(count("Domicilio"), addresses);
    // Lifted before the next case; otherwise the refused address could be what stops the customer
    // there, instead of the missing type.
    allowInserts("Domicilio");

    // New customers are given type 6, so removing that row makes the save fail for a reason other
    // than the engine's refusal.
    ASSERT_TRUE(cnn().Execute("DELETE FROM TipoCliente WHERE Sys_PK = 6"));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, "Error al crear cliente\r\n");
        EXPECT_EQ(campaign.AltaCliente("CPL-2", "Sin tipo", 1), 0);
        ASSERT_EQ(messages.texts(), QStringList{"Error al crear cliente\r\nNo existe el tipo de cliente 6."});
    }
    EXPECT_EQ(count("Cliente"), customers) << "no customer without its type";

    // One character over the 50 that Nombre admits. The message is expected to name the field, the
    // table, the limit and the actual length of 51.
    const QString longName(51, 'n');
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, "Error al crear persona \r\n");
        EXPECT_EQ(campaign.AltaPersona(longName, "Ruiz", "", 1, "", "", "", "", 1), 0);
        ASSERT_EQ(messages.texts(),
                  QStringList{"Error al crear persona \r\nEl campo 'Nombre' de la tabla 'Persona' admite 50 "
                              "caracteres y el valor tiene 51."});
    }
    EXPECT_EQ(count("Persona"), 0);

    // Inside a transaction the message waits for its end.
    ASSERT_EQ(campaign.BeginTrans(), 1);
    // The name has 51 + 51 + 1 = 103 characters and is refused. No scripted answer is ready at
    // this point, because the message must be held and not shown while the transaction is open.
    EXPECT_EQ(campaign.AltaOrg(longName + longName + "x", "", "", "", "", 0, 1, 1, 0, false, false), 0);
    EXPECT_EQ(campaign.heldMessages().size(), 1);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, "Error al crear organización \r\n");
        ASSERT_TRUE(campaign.RollbackTrans());
    }
    // Showing the message also takes it off the list, so a later transaction does not repeat it.
    EXPECT_TRUE(campaign.heldMessages().isEmpty());
}

TEST_F(CampaignerDbTest, ACallWhoseInsertFailsTellsTheWriterAndEngineTexts)
{
    const qint64 project = newProject();
    // This call has to be written before the trigger exists, since the trigger refuses every later
    // insert into Actividad. Updates still pass, so the next call can close this one before its
    // own insert fails.
    ASSERT_GT(campaign.AltaLlamada(qint32(project), QDateTime(QDate(2027, 1, 4), QTime(9, 0)), "antes", 1), 0);
    refuseInserts("Actividad", "llamada rechazada");
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, "Error al crear actividad\r\n");
    EXPECT_EQ(campaign.AltaLlamada(qint32(project), QDateTime(QDate(2027, 1, 5), QTime(9, 0)), "nueva", 1), 0);
    ASSERT_EQ(messages.texts().size(), 1);
    // The text splits into three parts: the heading, then two reasons. Both reasons must carry the
    // trigger's own text, so neither may be replaced by a general phrase.
    const QStringList parts = messages.texts().first().split("\r\n");
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], "Error al crear actividad");
    EXPECT_TRUE(parts[1].contains("llamada rechazada")) << parts[1].toStdString();
    EXPECT_TRUE(parts[2].contains("llamada rechazada")) << parts[2].toStdString();
    EXPECT_EQ(count("Actividad", "IProyecto = ? AND Hecho = 0", {project}), 0)
        << "without a transaction of the caller the close of the earlier call stays";
}

// The project dialogs come from their makers by name and are handed what
// the operation says; the answer is the key the dialog reports.
TEST_F(CampaignerDbTest, TheProjectDialogsAreMadeByNameGivenTheirMembersAndAnswerTheirKey)
{
    // Builds a maker for a bare QDialog that carries only the object name. It declares none of the
    // real dialog's properties, so whatever the service sets is kept as a dynamic property, and
    // one never set reads as 0 through toInt().
    const auto maker = [](const char* name) {
        return [name](QWidget* parent) {
            auto* d = new QDialog(parent);
            d->setObjectName(QLatin1String(name));
            return d;
        };
    };
    clientdesk::setDialogMaker("dlgEdit", maker("dlgEdit"));
    clientdesk::setDialogMaker("dlgAlta", maker("dlgAlta"));
    campaign.setMotor(1);
    ScriptedDialogs dialogs;
    struct Case
    {
        int origen;
        const char* member;  // where the key goes; none with cProyectos
    };
    // The key 7 passed to NewProy must arrive in PKPersona for a contact, in PKOrganizacion for an
    // organisation, and in neither for cProyectos, where both read 0.
    for (const Case& c : {Case{Campaigner::cContacto, "PKPersona"}, Case{Campaigner::cOrganizacion, "PKOrganizacion"},
                          Case{Campaigner::cProyectos, nullptr}}) {
        SCOPED_TRACE(c.origen);
        dialogs.expectDialog("dlgEdit", [&](QDialog& d) {
            EXPECT_EQ(d.property("PKProyecto").toInt(), 0);
            EXPECT_EQ(d.property("Origen").toInt(), c.origen);
            EXPECT_EQ(d.property("Motor").toInt(), 1);
            EXPECT_EQ(d.property("ThisObj").value<QObject*>(), &campaign);
            EXPECT_EQ(d.property("PKPersona").toInt(), c.member && QByteArray(c.member) == "PKPersona" ? 7 : 0);
            EXPECT_EQ(d.property("PKOrganizacion").toInt(), c.member && QByteArray(c.member) == "PKOrganizacion" ? 7 : 0);
            // Plays the part of a save in the dialog. The answer of NewProy has to be this
            // property and not the 1 returned as the dialog's result.
            d.setProperty("PKProyecto", 40 + c.origen);
            return 1;
        });
        EXPECT_EQ(campaign.NewProy(c.origen, 7), 40 + c.origen);
    }
    // An existing project travels in the same PKProyecto property that NewProy leaves at 0, and
    // this is how the dialog tells the two modes apart.
    dialogs.expectDialog("dlgEdit", [&](QDialog& d) {
        EXPECT_EQ(d.property("PKProyecto").toInt(), 12);
        return 0;
    });
    campaign.ShowProy(12);
    dialogs.expectDialog("dlgAlta", [&](QDialog& d) {
        EXPECT_EQ(d.property("IEjecutivo").toInt(), 1);
        EXPECT_EQ(d.property("IContacto").toInt(), 5);
        return 0; // cancelled: no Result set
    });
    EXPECT_EQ(campaign.AltaProyecto(1, 5), 0);
    // The makers are registered outside the campaign object, so the test removes them itself. The
    // empty maker also sets up the last check, where NewProy finds no dialog to show.
    clientdesk::setDialogMaker("dlgEdit", {});
    clientdesk::setDialogMaker("dlgAlta", {});
    EXPECT_EQ(campaign.NewProy(Campaigner::cProyectos, 0), 0) << "no dialog made, no project";
}

} // namespace
