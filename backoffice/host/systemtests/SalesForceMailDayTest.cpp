// An agent writes to a prospect and to a project from the sales force's
// desk: the workstation files its mail into an outbox folder (its settings
// say so), the message is written from a template, the history note and
// the e-mail history show it, and a project with two addresses asks whom
// to write to first.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/settings/NodeVars.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {

using system_tests::BackofficeSystemTest;

// The class adds two temporary folders and a few helpers to the back-office fixture. The test
// points the program's mail settings at those folders, so a sent message ends up as an .eml file
// that can be listed and read back. The flow is strictly in order: settings and template, log-in,
// rows in the database, then the desk.
class SalesForceMailDayTest : public BackofficeSystemTest
{
protected:
    // A failed ASSERT leaves this helper but not the test that called it, so the failure is
    // recorded and the test goes on.
    void setMail(const char* key, const QString& value)
    {
        ASSERT_TRUE(settings::NodeVars().Set(QStringLiteral("Tolvena"), QStringLiteral("Correo"), QLatin1String(key), value));
    }
    // The list is read afresh at each call and sorted by name, so an index means the same file as
    // long as nothing new has been written.
    QStringList outboxFiles() const
    {
        return QDir(outbox.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    }
    // An index past the end gives an empty name, which cannot be opened as a file, so the result
    // is empty bytes and the caller's text checks fail instead of crashing.
    QByteArray outboxText(int index) const
    {
        QFile file(QDir(outbox.path()).filePath(outboxFiles().value(index)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Both folders are deleted with the fixture, so no message or template is carried into another
    // test.
    QTemporaryDir outbox;
    QTemporaryDir templates;
};

TEST_F(SalesForceMailDayTest, AnAgentWritesToAProspectFromATemplateAndToAProjectAfterChoosingItsAddresses)
{
    ASSERT_TRUE(outbox.isValid() && templates.isValid());
    // The settings are written before the log-in, so they are already in place whenever the
    // program first reads them.
    setMail("Transporte", QStringLiteral("Bandeja"));
    setMail("Bandeja", outbox.path());
    setMail("CarpetaR", templates.path());
    setMail("Remitente", QStringLiteral("ventas@tolvena.mx"));
    QFile demo(QDir(templates.path()).filePath(QStringLiteral("Demostración.txt")));
    ASSERT_TRUE(demo.open(QIODevice::WriteOnly));
    demo.write(QString::fromUtf8("Asunto: Su demostración\nLe esperamos el jueves.\n").toUtf8());
    // Closing flushes the text to disk; the composer reads the template while this object still
    // exists.
    demo.close();

    QWidget* window = logIn();
    ASSERT_TRUE(window);
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_EMail, uf_IEjecutivo, "
                                            "uf_Status) VALUES ('W1', 'Rosa Gil', 'rosa@gil.mx', 2, 0)")))
        << db().lastErrorText().toStdString();
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, AutoID, EMail) "
                                            "VALUES (901, 'P901', 'Eva', 'Sol', 'SOL EVA', 'eva@sol.mx')")));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre, Tel1, EMail) VALUES "
                                            "(901, 'O901', 'Hotel Sol', '33 1111', 'Ventas@Sol.mx')")));
    // The project ties person 901 and organisation 901 together, which is what gives it two
    // addresses, and belongs to agent 2 like the prospect above.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IMeta, IOrganizacion, "
                                            "IContacto, IEjecutivo, UF_Status1) VALUES (901, 'Y901', "
                                            "'Terminal del bar', 17, 901, 901, 2, 3)")));
    // The insert named no Sys_PK, so the key the database gave is read back here for the note's
    // query further down.
    const qint64 rosa = count(QStringLiteral("SELECT Sys_PK FROM ut_icontact WHERE Sys_GUID = 'W1'"));

    tap("mnuFuerzaVentas", window);
    QWidget* desk = find<QWidget>("frmFuerzaVentas");
    ASSERT_TRUE(desk);
    choose(find<QComboBox>("cbAgente", desk), QString::fromUtf8("Ana López"));
    tap("lblItem_0", desk);
    auto* prospects = find<QTreeView>("lvw", desk);
    ASSERT_TRUE(prospects);
    // With exactly one row the tap on row 0 can hit nobody but Rosa; a second prospect of this
    // agent would make the position ambiguous.
    ASSERT_EQ(prospects->model()->rowCount(), 1);
    tapRow(prospects, 0);

    // To Rosa, from the template, its subject retouched by touch.
    dialogs.expectDialog(QStringLiteral("dlgCorreo"), [this](QDialog& d) {
        EXPECT_EQ(find<QLineEdit>("txtPara", &d)->text(), QStringLiteral("rosa@gil.mx"));
        choose(find<QComboBox>("cboPlantilla", &d), QString::fromUtf8("Demostración.txt"));
        // The "Asunto:" line of the template is not part of the body; what remains is the second
        // line with its line break.
        EXPECT_EQ(find<QPlainTextEdit>("txtCuerpo", &d)->toPlainText(), QStringLiteral("Le esperamos el jueves.\n"));
        retype(d, "txtAsunto", QString::fromUtf8("Su demostración del jueves"));
        snap(QStringLiteral("correo-prospecto"));
        tap("cmdEnviar", &d);
        return d.result();
    });
    // The tap opens the composer, so the handler that answers it had to be queued beforehand.
    tap("cmdCorreo", desk);
    settle();
    // This one stops the test, because the checks below read file 0.
    ASSERT_EQ(outboxFiles().size(), 1);
    const QByteArray sent = outboxText(0);
    EXPECT_TRUE(sent.contains("To: rosa@gil.mx\r\n"));
    EXPECT_TRUE(sent.contains("From: ventas@tolvena.mx\r\n"));
    // The body travels as base64 with CRLF line ends. The 25 bytes of this line become 36
    // characters, padding included, so the match holds only if the template's "\n" was turned into
    // "\r\n" before encoding.
    EXPECT_TRUE(sent.contains(QString::fromUtf8("Le esperamos el jueves.\r\n").toUtf8().toBase64()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM xt_biticontact WHERE uf_Iicontact = ? AND uf_Mensaje = ? AND "
                                   "uf_Usuario = 'admin'"),
                    {rosa, QString::fromUtf8("Se envió un mensaje de correo electrónico")}),
              1);
    EXPECT_TRUE(find<QPlainTextEdit>("txtBit", desk)->toPlainText().contains(
        QString::fromUtf8("Se envió un mensaje de correo electrónico")));

    // Her e-mail history from the today list.
    tap("lblItem_2", desk);
    auto* today = find<QTreeView>("lvwHoy", desk);
    ASSERT_TRUE(today);
    ASSERT_EQ(today->model()->rowCount(), 1);
    tapRow(today, 0);
    dialogs.expectDialog(QStringLiteral("dlgHistorialCorreo"), [this](QDialog& d) {
        auto* list = find<QTreeWidget>("lvwCorreos", &d);
        EXPECT_EQ(list->topLevelItemCount(), 1);
        // Column 2 holds the subject and column 3 the user. The subject is the retyped one, which
        // shows that the history keeps what was sent and not the template's wording.
        EXPECT_EQ(list->topLevelItem(0)->text(2), QString::fromUtf8("Su demostración del jueves"));
        EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("admin"));
        snap(QStringLiteral("historial-de-correos"));
        tap("cmdCerrar", &d);
        return d.result();
    });
    tap("Command7", desk);
    settle();

    // The project: both addresses offered, the person's marked; both
    // marked go together. Cancelled in the composer: no note.
    tap("lblItem_1", desk);
    auto* projects = find<QTreeView>("lvwProy", desk);
    ASSERT_TRUE(projects);
    ASSERT_EQ(projects->model()->rowCount(), 1);
    tapRow(projects, 0);
    // Two dialogs follow from the single tap on "cmdCorreo" below, first the picker and then the
    // composer, so both handlers are queued before it and in that order.
    dialogs.expectDialog(QStringLiteral("dlgDirMail"), [this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleccionar destinatarios"));
        auto* entries = find<QListWidget>("lstDir", &d);
        EXPECT_EQ(entries->count(), 2);
        EXPECT_EQ(entries->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(entries->item(1)->text(), QStringLiteral("ventas@sol.mx"));
        // The first entry is already marked, so this one tap leaves both marked.
        tapItem(entries, QStringLiteral("ventas@sol.mx"));
        tap("cmdOk", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgCorreo"), [this](QDialog& d) {
        // The marked addresses are joined with a semicolon in the order of the list, the person's
        // before the organisation's.
        EXPECT_EQ(find<QLineEdit>("txtPara", &d)->text(), QStringLiteral("eva@sol.mx;ventas@sol.mx"));
        tap("cmdCancel", &d);
        return d.result();
    });
    tap("cmdCorreo", desk);
    settle();
    // Still the one file sent to Rosa: the cancelled message left nothing in the outbox.
    EXPECT_EQ(outboxFiles().size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM xt_biticontact WHERE uf_IProy = 901")), 0);
    // A queued dialog that never opened would otherwise go unnoticed, since its checks sit in a
    // handler that did not run.
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    tap("cmdCerrar", desk);
    settle();
}

} // namespace
