// The composer's rules: addresses, the template folder and its files, the
// messages kept per recipient on both engines, and its two windows.
#include "framework/mailer/Composer.h"
#include "framework/mailer/screens/ScreenComposer.h"
#include "framework/mailer/tests/RecordingTransport.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using testing_support::writeFile;

// ASSERT_TRUE leaves only this helper when it fails, so a setting that can't be stored marks the
// test as failed but the test body still runs on.
void setSetting(const char* key, const QString& value)
{
    ASSERT_TRUE(settings::NodeVars().Set(QStringLiteral("Tolvena"), QStringLiteral("Correo"), QLatin1String(key), value));
}

// The second row shows the splitting: the text is cut at ';', each piece is trimmed, and the empty
// piece after the last ';' adds no address. One faulty piece empties the whole result, so "b
// @x.mx", with its inner space, also discards the good address before it, and the error quotes
// only the faulty piece.
TEST(MailerRulesTest, AddressTextsAreSplitAndEachAddressChecked)
{
    // An entry holding a line break and a second SMTP command has to fail as a single address and
    // be quoted unchanged. If it passed, its second half would reach the server as a command of
    // its own. An empty text is no error here; the composer is what demands a recipient.
    const struct { const char* text; QStringList addresses; const char* error; } cases[] = {
        {"a@x.mx", {"a@x.mx"}, ""},
        {" a@x.mx ; b@x.mx;", {"a@x.mx", "b@x.mx"}, ""},
        {"", {}, ""},
        {"ana", {}, "La dirección de correo no es válida: ana"},
        {"a@x.mx;b @x.mx", {}, "La dirección de correo no es válida: b @x.mx"},
        {"a@x", {}, "La dirección de correo no es válida: a@x"},
        {"a@x.mx>\r\nRCPT TO:<b@y.mx", {}, "La dirección de correo no es válida: a@x.mx>\r\nRCPT TO:<b@y.mx"},
        {"O'Neil@x.mx", {}, "La dirección de correo no es válida: O'Neil@x.mx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh string in each round, so an error left by one row can't satisfy or spoil the
        // next.
        QString error;
        EXPECT_EQ(mailer::parseAddresses(QString::fromUtf8(c.text), &error), c.addresses);
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    // A CR LF pair becomes one space, as does a lone LF. The "Bcc:" therefore stays inside the
    // subject's line and can't begin a header of its own.
    EXPECT_EQ(mailer::headerLine(QStringLiteral("Hola\r\nBcc: x@y.mx\nfin")), QStringLiteral("Hola Bcc: x@y.mx fin"));
}

// Builds a template folder holding one file for each rule under test, plus a file outside it that
// must stay out of reach, and points the "CarpetaR" setting at the folder.
class MailTemplatesTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        root = dir.filePath(QStringLiteral("plantillas"));
        // Written with CR LF endings, so the tests can see both the "Asunto:" line taken off and
        // the line ends turned into plain LF.
        ASSERT_TRUE(writeFile(root + QStringLiteral("/Bienvenida.txt"),
                              QByteArray("Asunto: Bienvenido a Tolvena\r\nHola:\r\nGracias por su interés.\r\n")));
        ASSERT_TRUE(writeFile(root + QStringLiteral("/sin asunto.txt"), QByteArray("Solo el texto")));
        ASSERT_TRUE(writeFile(root + QStringLiteral("/notas.doc"), QByteArray("no es plantilla")));
        ASSERT_TRUE(writeFile(root + QStringLiteral("/Ventas/Oferta.txt"), QByteArray("Asunto: Oferta\nPrecio")));
        // This file lies next to the template folder, and the link made below gives it a harmless
        // looking name inside. Neither the relative path nor the link may bring its text back.
        ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("fuera.txt")), QByteArray("Asunto: secreto\nclave")));
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("fuera.txt")), root + QStringLiteral("/enlace.txt")));
        setSetting("CarpetaR", QDir::toNativeSeparators(root));
    }
    QString root;
};

// "R:" is replaced by the configured folder whatever its case, with either kind of slash and with
// a trailing slash dropped. A path that climbs out gives an empty string.
TEST_F(MailTemplatesTest, RStandsForTheSettingsFolderAndNoPathLeavesIt)
{
    // In the fifth row "Ventas\..\..\otro" goes down one level and up two, ending beside the root.
    // The last row ends in "plantillas2", whose path begins with the same characters as the
    // root's, so comparing bare text prefixes would wrongly let it in.
    const struct { const char* path; QString folder; } cases[] = {
        {"R:", root},
        {"r:\\Ventas", root + QStringLiteral("/Ventas")},
        {"R:/Ventas/", root + QStringLiteral("/Ventas")},
        {"R:..\\", QString()},
        {"R:\\Ventas\\..\\..\\otro", QString()},
        {"R:/../plantillas2", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(mailer::templateFolder(QString::fromUtf8(c.path)), c.folder);
    }
    // With the setting empty, "R:" must not fall back to some other folder, such as the working
    // directory.
    setSetting("CarpetaR", QString());
    EXPECT_EQ(mailer::templateFolder(QStringLiteral("R:")), QString()) << "no folder set: no templates";
}

TEST_F(MailTemplatesTest, OnlyATemplateFileOfTheFolderIsRead)
{
    // The list is sorted and leaves out the .doc file and the subfolder's template. The link is
    // listed by its name, yet loading it is refused further down, so being listed doesn't mean a
    // name can be loaded.
    EXPECT_EQ(mailer::templateNames(root), (QStringList{"Bienvenida.txt", "enlace.txt", "sin asunto.txt"}));
    QString error;
    const auto welcome = mailer::loadTemplate(root, QStringLiteral("Bienvenida.txt"), &error);
    ASSERT_TRUE(welcome) << error.toStdString();
    EXPECT_EQ(welcome->subject, QStringLiteral("Bienvenido a Tolvena"));
    EXPECT_EQ(welcome->body, QString::fromUtf8("Hola:\nGracias por su interés.\n"));
    const auto plain = mailer::loadTemplate(root, QStringLiteral("sin asunto.txt"), &error);
    ASSERT_TRUE(plain);
    // Without an "Asunto:" line the subject stays empty and the first line remains part of the
    // body.
    EXPECT_EQ(plain->subject, QString());
    EXPECT_EQ(plain->body, QStringLiteral("Solo el texto"));

    // Two kinds of refusal: a name that is empty, has a folder part or is the link isn't in the
    // folder, while a plain name with no file behind it can't be read. "Ventas/Oferta.txt" is
    // refused although it exists under the root, because a subfolder has to be opened as a folder
    // of its own.
    const struct { const char* name; const char* error; } refused[] = {
        {"../fuera.txt", "La plantilla no está en la carpeta de plantillas: ../fuera.txt"},
        {"..\\fuera.txt", "La plantilla no está en la carpeta de plantillas: ..\\fuera.txt"},
        {"Ventas/Oferta.txt", "La plantilla no está en la carpeta de plantillas: Ventas/Oferta.txt"},
        {"", "La plantilla no está en la carpeta de plantillas: "},
        {"enlace.txt", "La plantilla no está en la carpeta de plantillas: enlace.txt"},
        {"falta.txt", "No se puede leer la plantilla: falta.txt"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(mailer::loadTemplate(root, QString::fromUtf8(r.name), &error));
        EXPECT_EQ(error, QString::fromUtf8(r.error));
    }
}

TEST_F(MailTemplatesTest, TheWorkstationFilesMailIntoItsOutboxWhenSetSo)
{
    // The test never creates this folder, so the first send has to do it.
    const QString outbox = dir.filePath(QStringLiteral("bandeja"));
    setSetting("Transporte", QStringLiteral("bandeja"));
    setSetting("Bandeja", outbox);
    setSetting("Remitente", QStringLiteral("ventas@tolvena.mx"));
    const mailer::MailMessage message{QStringLiteral("CT.G1"), {QStringLiteral("a@x.mx")}, {QStringLiteral("c@x.mx")},
                                      QStringLiteral("Hola"), QStringLiteral("texto")};
    QString error;
    // The transport is asked for anew before each send, after the settings it depends on have been
    // written.
    ASSERT_TRUE(mailer::workstationTransport()->send(message, &error)) << error.toStdString();
    const QStringList files = QDir(outbox).entryList({QStringLiteral("*.eml")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(QDir(outbox).filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Pins the order of the first four headers. The subject is pure ASCII and so goes out as it
    // is, without encoding.
    EXPECT_TRUE(text.startsWith("From: ventas@tolvena.mx\r\nTo: a@x.mx\r\nCc: c@x.mx\r\nSubject: Hola\r\n"));
    // The body follows the first blank line as base64, here "dGV4dG8=". Checking only the start
    // and the end leaves the headers in between free to change.
    EXPECT_TRUE(text.endsWith("\r\n\r\n" + QByteArray("texto").toBase64() + "\r\n"));

    // An outbox that cannot be written refuses the message.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("archivo")), QByteArray("no es carpeta")));
    // A regular file stands where the folder should be, so nothing can be written below it,
    // whatever rights the test runs with.
    setSetting("Bandeja", dir.filePath(QStringLiteral("archivo")));
    EXPECT_FALSE(mailer::workstationTransport()->send(message, &error));
    EXPECT_EQ(error, QStringLiteral("No se pudo guardar el correo en la bandeja: ") + dir.filePath(QStringLiteral("archivo")));
    // An empty outbox setting must also fail rather than write to a default place; only the result
    // is checked here.
    setSetting("Bandeja", QString());
    EXPECT_FALSE(mailer::workstationTransport()->send(message, &error));
}

// Gives the tests a composer whose transport writes to `log`, so a test can set the transport's
// answer and read what reached it.
class MailerDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // `composer` is built before `log` because members are built in the order they are declared.
    // That works because the transport only stores the pointer and first uses it when a message is
    // sent.
    mailer::Composer composer{std::make_unique<RecordingTransport>(&log)};
    RecordingTransport::Log log;
    testing_support::TemporaryFolders folders;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
};

// Follows three messages through the composer, two for one recipient and one for another, so the
// history has to filter as well as sort.
TEST_F(MailerDbTest, AMessageTheTransportAcceptedIsKeptForItsRecipientNewestFirst)
{
    composer.setUp(&cnn(), QStringLiteral("R:"), QStringLiteral("ana"));
    QString error;
    ASSERT_TRUE(composer.send(QStringLiteral("CT.G1"), QStringLiteral("a@x.mx"), {}, QStringLiteral("Primero"),
                              QStringLiteral("uno"), &error))
        << error.toStdString();
    ASSERT_TRUE(composer.send(QStringLiteral("PY.G2"), QStringLiteral("p@x.mx"), {}, QStringLiteral("Otro"), {}, &error));
    // The apostrophe shows that the subject is stored as a value and not pasted into the SQL, and
    // the line break shows that it is flattened to one space before it is sent and kept.
    ASSERT_TRUE(composer.send(QStringLiteral("CT.G1"), QStringLiteral("a@x.mx; b@x.mx"), QStringLiteral("c@x.mx"),
                              QStringLiteral("It's\r\nnuevo"), QStringLiteral("dos\r\nlíneas"), &error));
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(log.messages.size(), 3);
    EXPECT_EQ(log.messages[2].to, (QStringList{"a@x.mx", "b@x.mx"}));
    EXPECT_EQ(log.messages[2].copyTo, QStringList{"c@x.mx"});
    EXPECT_EQ(log.messages[2].subject, QStringLiteral("It's nuevo"));

    const QList<mailer::SentMail> sent = composer.history(QStringLiteral("CT.G1"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].subject, QStringLiteral("It's nuevo"));
    // What is kept are the main addresses joined by ';' without spaces. The copy address went to
    // the transport but isn't in this field.
    EXPECT_EQ(sent[0].addresses, QStringLiteral("a@x.mx;b@x.mx"));
    // Unlike the subject, the body keeps its line breaks in the history.
    EXPECT_EQ(sent[0].body, QString::fromUtf8("dos\r\nlíneas"));
    EXPECT_EQ(sent[0].user, QStringLiteral("ana"));
    // The 120 seconds leave room for a slow run, while a stamp off by a whole hour would fail.
    EXPECT_LE(qAbs(sent[0].time.secsTo(QDateTime::currentDateTime())), 120) << "stamped with the local time";
    EXPECT_EQ(sent[1].subject, QStringLiteral("Primero"));
    EXPECT_EQ(composer.history(QStringLiteral("CT.G")).size(), 0) << "the identifier is matched whole";
    // Were this text pasted into the query, its OR would be true for every row and bring back all
    // three messages; as a bound value it matches none.
    EXPECT_EQ(composer.history(QStringLiteral("CT.G1' OR '1'='1")).size(), 0);
}

TEST_F(MailerDbTest, ARefusedOrFaultyMessageIsNeitherSentNorKept)
{
    composer.setUp(&cnn(), QStringLiteral("R:"), QStringLiteral("ana"));
    // Checks come before the transport: `reachesTransport` is true only in the last row, where the
    // message is well formed and the transport itself says no. One bad address among good ones
    // stops the whole message, and a subject of blanks counts as empty.
    const struct { const char* to; const char* cc; const char* subject; bool reachesTransport; const char* error; } cases[] = {
        {"", "", "Hola", false, "Debe escribir al menos una dirección de correo"},
        {"a@x.mx;mal", "", "Hola", false, "La dirección de correo no es válida: mal"},
        {"a@x.mx", "copia", "Hola", false, "La dirección de correo no es válida: copia"},
        {"a@x.mx", "", "  ", false, "Debe escribir el asunto del mensaje"},
        {"a@x.mx", "", "Hola", true, "No se pudo enviar el correo: rechazado"},
    };
    log.accept = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The log outlives the rounds, so it is emptied for the count below to be this row's own,
        // 0 or 1.
        log.messages.clear();
        QString error;
        EXPECT_FALSE(composer.send(QStringLiteral("CT.G1"), QString::fromUtf8(c.to), QString::fromUtf8(c.cc),
                                   QString::fromUtf8(c.subject), QStringLiteral("texto"), &error));
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        EXPECT_EQ(log.messages.size(), c.reachesTransport ? 1 : 0);
    }
    // Checked after the loop, so it covers the five rows together, the one the transport refused
    // included.
    EXPECT_EQ(count(QStringLiteral("ut_CorreoEnviado")), 0);
}

TEST_F(MailerDbTest, AMessageThatWentOutButCouldNotBeKeptIsSentAndSaysSo)
{
    // Without a connection the mail still goes out but can't be recorded.
    composer.setUp(nullptr, QStringLiteral("R:"), QStringLiteral("ana"));
    QString error;
    // The result tells whether the mail went out, not whether it was recorded. So true can come
    // with a text in `error`, and callers mustn't take a filled `error` as a failure; a false here
    // would invite them to send the same mail twice.
    EXPECT_TRUE(composer.send(QStringLiteral("CT.G1"), QStringLiteral("a@x.mx"), {}, QStringLiteral("Hola"), {}, &error));
    EXPECT_EQ(error, QString::fromUtf8("El mensaje se envió, pero no se pudo registrar en el historial: sin conexión"));
    EXPECT_EQ(log.messages.size(), 1);
    EXPECT_TRUE(composer.history(QStringLiteral("CT.G1")).isEmpty());
}

TEST_F(MailerDbTest, TheComposerWindowFillsFromATemplateAndSendsOnlyWhatTheTransportTakes)
{
    const QString root = folders.filePath(QStringLiteral("plantillas"));
    ASSERT_TRUE(writeFile(root + QStringLiteral("/Demo.txt"), QByteArray("Asunto: Su demostración\nLe esperamos.")));
    setSetting("CarpetaR", root);
    // The screen owns a transport of its own, but it writes to the fixture's log, so changing
    // `log.accept` steers the window too.
    auto* transportLog = &log;
    mailer::ScreenComposer screen(nullptr, std::make_unique<RecordingTransport>(transportLog));
    screen.SetUp(&cnn(), QStringLiteral("R:"), QStringLiteral("ana"));

    // Refused first: the window tells why and keeps what was written;
    // "Cancelar" then gives false.
    log.accept = false;
    // The script has to be registered before Send, which opens the dialog and returns only once it
    // has been closed.
    dialogs.expectDialog(QStringLiteral("dlgCorreo"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Enviar correo"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtPara"))->text(), QStringLiteral("a@x.mx;b@x.mx"));
        auto* templates = d.findChild<QComboBox*>(QStringLiteral("cboPlantilla"));
        // One more entry than there are template files: the only template sits at index 1.
        EXPECT_EQ(templates->count(), 2);
        templates->setCurrentIndex(1);
        // Qt emits `activated` only when a person picks an entry, not on setCurrentIndex, so the
        // test emits it by hand to have the template filled in.
        emit templates->activated(1);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtAsunto"))->text(), QString::fromUtf8("Su demostración"));
        EXPECT_EQ(d.findChild<QPlainTextEdit*>(QStringLiteral("txtCuerpo"))->toPlainText(), QStringLiteral("Le esperamos."));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdEnviar")), Qt::LeftButton);
        // Still readable after the refused send: the dialog has stayed open and kept the subject.
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtAsunto"))->text(), QString::fromUtf8("Su demostración"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        return d.result();
    });
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo enviar el correo: rechazado"));
    EXPECT_FALSE(screen.Send(QStringLiteral("CT.G1"), QStringLiteral("a@x.mx;b@x.mx"), {}, {}, {}, {}));
    EXPECT_EQ(count(QStringLiteral("ut_CorreoEnviado")), 0);

    log.accept = true;
    dialogs.expectDialog(QStringLiteral("dlgCorreo"), [](QDialog& d) {
        // No template is chosen this time; a typed subject and an empty body are enough to send.
        d.findChild<QLineEdit*>(QStringLiteral("txtAsunto"))->setText(QStringLiteral("Cotización"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdEnviar")), Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(screen.Send(QStringLiteral("CT.G1"), QStringLiteral("a@x.mx"), {}, {}, {}, {}));
    // Exactly one row: the accepted message is recorded once, under the user given in SetUp, and
    // the refused attempt before it added none.
    EXPECT_EQ(count(QStringLiteral("ut_CorreoEnviado"), QStringLiteral("uf_Destinatario = 'CT.G1' AND uf_Asunto = "
                                                                       "'Cotización' AND uf_Usuario = 'ana'")),
              1);

    // The history window lists it, newest first, with its text below.
    dialogs.expectDialog(QStringLiteral("dlgHistorialCorreo"), [](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwCorreos"));
        EXPECT_EQ(list->topLevelItemCount(), 1);
        // Column 2 is "Asunto", after "Fecha" and "Para".
        EXPECT_EQ(list->topLevelItem(0)->text(2), QString::fromUtf8("Cotización"));
        EXPECT_TRUE(d.findChild<QPlainTextEdit*>(QStringLiteral("txtCorreo"))->toPlainText().contains(u"a@x.mx"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCerrar")), Qt::LeftButton);
        return d.result();
    });
    screen.ShowHistory(QStringLiteral("CT.G1"));
    // A recipient without messages still gets the window, with an empty list and a sentence in
    // place of the text.
    dialogs.expectDialog(QStringLiteral("dlgHistorialCorreo"), [](QDialog& d) {
        EXPECT_EQ(d.findChild<QTreeWidget*>(QStringLiteral("lvwCorreos"))->topLevelItemCount(), 0);
        EXPECT_EQ(d.findChild<QPlainTextEdit*>(QStringLiteral("txtCorreo"))->toPlainText(),
                  QStringLiteral("No hay correos registrados para este destinatario."));
        return 0;
    });
    screen.ShowHistory(QStringLiteral("PY.G2"));
    // Fails if the refusal message scripted above was never shown.
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
