// The desk's e-mail: whom "Correo" writes to, which addresses a project
// offers, what the picker gives, and the history note once a message went
// out, on both engines; the composer is a recording double.
#include "crm/contactdeck/tests/DeskFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>

namespace {

using contactdeck::ctrDnContacts;

// Notes what the desk asks of it and answers each send as told.
class AnsweringComposer final : public contactdeck::MailComposer
{
public:
    // Kept apart from the composer because the factory hands each composer over in a unique_ptr.
    // The test reads the calls from here, whatever has become of the composer by then.
    struct Log
    {
        QStringList calls;
        // What Send returns. True stands for a message that went out, after which the desk writes
        // its history note; a test sets it to false to see a refused send.
        bool sends = true;
    };
    explicit AnsweringComposer(Log* log) : m_log(log) {}
    void SetUp(db::Connection*, const QString& templatePath, const QString& user) override
    {
        // The connection is left out of the text, so an entry reads "SetUp R: ana".
        m_log->calls << QStringLiteral("SetUp %1 %2").arg(templatePath, user);
    }
    bool Send(const QString& recipient, const QString& addresses, const QString& subject, const QString& body,
              const QString& templateName, const QString& copyTo) override
    {
        // Subject, body, template and copy run together between the brackets, so "[]" proves that
        // all four came empty.
        m_log->calls << QStringLiteral("Send %1 %2 [%3%4%5%6]").arg(recipient, addresses, subject, body, templateName, copyTo);
        return m_log->sends;
    }
    void ShowHistory(const QString& recipient) override { m_log->calls << QStringLiteral("ShowHistory ") + recipient; }

private:
    Log* m_log;
};

// The sample rows are made so that one project reaches two addresses that differ only in case and
// blanks, and one prospect has an address of its own. The tests tap the real "Correo" button and
// then read the composer's log, the stored notes and the dialogs shown.
class DeskMailDbTest : public DeskFixture
{
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // The blanks and capitals are deliberate: trimmed and lowercased, this equals the address
        // of the organisation below, so the two count as one.
        run("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, AutoID, EMail) "
            "VALUES (901, 'P901', 'Eva', 'Sol', 'SOL EVA', ' Eva@Sol.MX ')");
        run("INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre, Tel1, EMail) "
            "VALUES (901, 'O901', 'Hotel Sol', '33 1111', 'eva@sol.mx')");
        // Joins the person and the organisation through IContacto and IOrganizacion, both 901.
        // IEjecutivo is 1, the agent start() signs in as.
        run("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IMeta, IOrganizacion, IContacto, IEjecutivo, "
            "UF_Status1) VALUES (901, 'GY901', 'Terminal del bar', 17, 901, 901, 1, 2)");
        run("INSERT INTO ut_icontact (Sys_PK, Sys_GUID, uf_Nombre, uf_EMail, uf_IEjecutivo, uf_Status) "
            "VALUES (31, 'GC31', 'Rosa Gil', 'rosa@gil.mx', 1, 0)");
    }
    // Not part of SetUp, so that a test can change its rows before the desk first reads them. The
    // factory captures the fixture; TearDown resets the desk before the log goes away.
    void start()
    {
        setUp(1, false, QStringLiteral("ana"));
        desk->setMailComposerFactory([this] { return std::make_unique<AnsweringComposer>(&log); });
    }
    // Keys are "K" and the row's Sys_PK, such as K901. A missing key ends this helper through
    // ASSERT_GE but not the calling test, which goes on with its next line.
    void touchRow(ctrDnContacts::Tab t, const QString& key)
    {
        contactdeck::DeskList* l = list(t);
        const int at = l->rows()->findKey(key);
        ASSERT_GE(at, 0) << key.toStdString();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->rows()->index(at, 1)).center());
    }
    void tapMail() { QTest::mouseClick(find<QPushButton>("cmdCorreo"), Qt::LeftButton); }
    // `where` is put into the statement as it stands. Each note comes back as one string, message
    // and user joined by "|".
    QStringList notes(const char* where)
    {
        return testing_support::queryRows(cnn(), QStringLiteral("SELECT uf_Mensaje, uf_Usuario FROM xt_biticontact WHERE ")
                                                     + QLatin1String(where));
    }
    // The picker as it shows: its entries with their marks ("*" marked),
    // then what `answer` does with it.
    void expectPicker(const QStringList& shown, const std::function<void(QDialog&, QListWidget*)>& answer)
    {
        // Must be called before the tap that opens the picker, since the script runs while the
        // dialog is up. `shown` and `answer` are captured by copy because expectPicker has
        // returned by then.
        dialogs.expectDialog(QStringLiteral("dlgDirMail"), [shown, answer](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleccionar destinatarios"));
            auto* entries = d.findChild<QListWidget*>(QStringLiteral("lstDir"));
            // Folding the mark into the text lets one comparison check entries, order and marks
            // together.
            QStringList seen;
            for (int i = 0; i < entries->count(); ++i)
                seen << (entries->item(i)->checkState() == Qt::Checked ? QStringLiteral("*") : QString())
                            + entries->item(i)->text();
            EXPECT_EQ(seen, shown);
            answer(d, entries);
            return d.result();
        });
    }
    // Clicks the middle of the row, not its check box: the tests count on the mark changing
    // wherever the entry is touched.
    static void touchEntry(QListWidget* entries, int row)
    {
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(row)).center());
    }
    static void tap(QDialog& d, const char* button)
    {
        QTest::mouseClick(d.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }

    AnsweringComposer::Log log;
    static constexpr const char* kSent = "Se envió un mensaje de correo electrónico";
};

TEST_F(DeskMailDbTest, AProjectSharingOneAddressIsWrittenToWithoutThePickerAndGainsTheNote)
{
    // Fields left empty in the person's editor offer no address.
    run("UPDATE Persona SET EMail2 = '', MSN = '  ' WHERE Sys_PK = 901");
    // Started after the update, with EMail2 empty and MSN blank; what is left is the one address
    // shared by person and organisation.
    start();
    tapTab(ctrDnContacts::Proyectos);
    // No row has been touched yet, so the desk has no project to write about. The message is
    // scripted before the tap that raises it.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un proyecto"));
    tapMail();
    EXPECT_TRUE(log.calls.isEmpty());

    touchRow(ctrDnContacts::Proyectos, QStringLiteral("K901"));
    tapMail();
    // The recipient is "PY." followed by the project's Sys_GUID, here GY901.
    EXPECT_EQ(log.calls, (QStringList{"SetUp R: ana", "Send PY.GY901 eva@sol.mx []"})) << "case and blanks ignored";
    EXPECT_EQ(notes("uf_IProy = 901 AND uf_Iicontact = 0"), QStringList{QString::fromUtf8(kSent) + QStringLiteral("|ana")});
    EXPECT_TRUE(find<QLineEdit>("txtText")->text().isEmpty());
    EXPECT_TRUE(dialogs.dialogsSeen().isEmpty());

    // Nothing registered: no picker, the message, nothing sent.
    run("UPDATE Persona SET EMail = NULL WHERE Sys_PK = 901");
    // The desk is not refreshed after these updates, so the tap has to read the addresses from the
    // database again.
    run("UPDATE Organizacion SET EMail = NULL WHERE Sys_PK = 901");
    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("No hay direcciones de correo electrónico registradas"));
    tapMail();
    // Still the two calls of the first message: without an address the composer is not even set
    // up.
    EXPECT_EQ(log.calls.size(), 2);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(DeskMailDbTest, TwoAddressesAreOfferedWithTheFirstMarkedAndGoAsTheMarksSay)
{
    // Gives four addresses, one of them a repeat. The person's EMail comes first, then the
    // organisation's; EMail2 equals the first and is dropped; MSN comes last.
    run("UPDATE Organizacion SET EMail = 'Ventas@Sol.mx' WHERE Sys_PK = 901");
    run("UPDATE Persona SET EMail2 = 'eva@sol.mx', MSN = 'b@x.mx' WHERE Sys_PK = 901");
    start();
    tapTab(ctrDnContacts::Proyectos);
    touchRow(ctrDnContacts::Proyectos, QStringLiteral("K901"));
    const QStringList offered{"*eva@sol.mx", "ventas@sol.mx", "b@x.mx"};

    // Accepted as shown: the person's address.
    expectPicker(offered, [](QDialog& d, QListWidget*) { tap(d, "cmdOk"); });
    tapMail();
    // Both marked: in list order, joined by ";".
    expectPicker(offered, [](QDialog& d, QListWidget* entries) {
        touchEntry(entries, 2);
        tap(d, "cmdOk");
    });
    tapMail();
    // None marked: told, and the picker stays until cancelled.
    expectPicker(offered, [this](QDialog& d, QListWidget* entries) {
        // Takes away the only mark, which leaves cmdOk nothing to accept.
        touchEntry(entries, 0);
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("Debe marcar al menos una dirección"));
        tap(d, "cmdOk");
        // Still 0, so cmdOk did not accept the dialog; cmdCancel is what ends it.
        EXPECT_EQ(d.result(), 0);
        tap(d, "cmdCancel");
    });
    tapMail();
    // Three taps, but two pairs of calls: the cancelled picker leads to no SetUp, no Send and no
    // note.
    EXPECT_EQ(log.calls, (QStringList{"SetUp R: ana", "Send PY.GY901 eva@sol.mx []", "SetUp R: ana",
                                      "Send PY.GY901 eva@sol.mx;b@x.mx []"}));
    EXPECT_EQ(notes("uf_IProy = 901").size(), 2);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(DeskMailDbTest, AProspectIsWrittenToFromItsListTheTodayListOrAnotherTab)
{
    start();
    // The prospects tab: its E-Mail column. A refused send keeps the box.
    tapTab(ctrDnContacts::Prospectos);
    touchRow(ctrDnContacts::Prospectos, QStringLiteral("K31"));
    find<QLineEdit>("txtText")->setText(QStringLiteral("borrador"));
    // The composers share this log through their pointer, so the change also reaches one made at
    // the next tap.
    log.sends = false;
    tapMail();
    EXPECT_EQ(log.calls, (QStringList{"SetUp R: ana", "Send CT.GC31 rosa@gil.mx []"}));
    EXPECT_EQ(find<QLineEdit>("txtText")->text(), QStringLiteral("borrador"));
    EXPECT_TRUE(notes("uf_Iicontact = 31").isEmpty());

    log.sends = true;
    tapMail();
    EXPECT_EQ(notes("uf_Iicontact = 31"), QStringList{QString::fromUtf8(kSent) + QStringLiteral("|ana")});

    // The contacts tab acts on the prospect chosen in the prospect list.
    tapTab(ctrDnContacts::Contactos);
    tapMail();
    // The prospect touched on the other tab is still the recipient; no row is touched here.
    EXPECT_EQ(log.calls.last(), QStringLiteral("Send CT.GC31 rosa@gil.mx []"));
    // The today tab: its "Contacto" row stands for the prospect.
    tapTab(ctrDnContacts::Hoy);
    touchRow(ctrDnContacts::Hoy, QStringLiteral("K31"));
    tapMail();
    // Four taps with two calls each, SetUp and Send, make eight. The first of them was refused,
    // which leaves three notes.
    EXPECT_EQ(log.calls.size(), 8);
    EXPECT_EQ(notes("uf_Iicontact = 31").size(), 3);

    // Deleted meanwhile: no recipient, no composer, no note.
    tapTab(ctrDnContacts::Prospectos);
    // Removed behind the desk's back: the list still holds the chosen row, so the recipient has to
    // be looked up at the tap.
    run("DELETE FROM ut_icontact WHERE Sys_PK = 31");
    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("No se puede ubicar información del destinatario"));
    tapMail();
    EXPECT_EQ(log.calls.size(), 8);
    EXPECT_EQ(notes("uf_Iicontact = 31").size(), 3);
    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("No se puede ubicar información del destinatario"));
    // Called directly, with an address given: kind 2 still finds no recipient, tells so and
    // returns false.
    EXPECT_FALSE(desk->EnviarCorreo(2, 31, QStringLiteral("a@x.mx"))) << "no other kind";
    EXPECT_EQ(log.calls.size(), 8);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
