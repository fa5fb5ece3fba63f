// An agent at the sales force's desk calls a prospect: the number shows in
// pairs, the call gets through, the summary is written and the next call
// is scheduled in two hours through "¿Qué hacer?"; the prospect's data is
// then corrected. Touching only the program's widgets and answering its
// messages.
#include "backoffice/host/systemtests/Backoffice.h"
#include "framework/testing/TestDatabase.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

namespace {

using system_tests::BackofficeSystemTest;

// Follows one prospect row from login until the desk is closed. The row goes in by SQL, later
// changes go through the widgets, and results are read back from both the tables and the list's
// model. Dialog handlers and message answers are queued before the tap that brings them up,
// because they run inside that tap.
class SalesForceCallDayTest : public BackofficeSystemTest
{
};

TEST_F(SalesForceCallDayTest, AnAgentCallsAProspectSchedulesTheNextCallAndCorrectsHerName)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_Telefono, uf_Tipo, "
                                            "uf_IEjecutivo, uf_Status) VALUES ('W1', 'Rosa Gil', '9611234567', 1, 2, 0)")))
        << db().lastErrorText().toStdString();
    // The insert gives no Sys_PK, so the key is looked up by GUID; count returns the selected
    // value here, not a number of rows.
    const qint64 rosa = count(QStringLiteral("SELECT Sys_PK FROM ut_icontact WHERE Sys_GUID = 'W1'"));

    QWidget* desk = openSalesDesk(window, QString::fromUtf8("Ana López"));
    ASSERT_TRUE(desk);
    tap("lblItem_0", desk);
    auto* prospects = find<QTreeView>("lvw", desk);
    ASSERT_TRUE(prospects);
    ASSERT_EQ(prospects->model()->rowCount(), 1);
    tapRow(prospects, 0);

    // The call: through, contacted, summed up.
    tap("cmdLlamar", desk);
    EXPECT_TRUE(shown("picLlamando", desk));
    // The stored digits 9611234567 are split two by two for display only; the log entry checked
    // below carries them without dashes.
    EXPECT_EQ(find<QLabel>("lbltel", desk)->text(), QStringLiteral("96-11-23-45-67"));
    EXPECT_FALSE(prospects->isEnabled()) << "the lists wait while the call runs";
    snap(QStringLiteral("llamando"));
    tap("cmdContesta", desk);
    EXPECT_TRUE(shown("picContacto", desk));
    tap("cmdCallCon_6", desk);
    EXPECT_TRUE(shown("picResumen", desk));
    type("txtResCall", QStringLiteral("Quiere demo"), desk);

    // What next: a call in two hours, confirmed.
    QDateTime from;
    // Both handlers are queued here but run during the tap on cmdOkCall, this one before the
    // scheduling one.
    dialogs.expectDialog(QStringLiteral("dlgQueH"), [this](QDialog& d) {
        snap(QStringLiteral("que-hacer"));
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("Debe seleccionar una opción"));
        tap("cmdOk", &d);
        // EXPECT is used because the handler returns a value, and the ASSERT macros need a
        // function returning void.
        EXPECT_TRUE(d.isVisible());
        tap("Option1", &d);
        tap("cmdOk", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgAgendarContacto"), [this, &from](QDialog& d) {
        snap(QStringLiteral("agendar"));
        choose(find<QComboBox>("cmbTiempo", &d), QStringLiteral("2"));
        // The unit is left as preset, and the two-hour window checked below depends on it.
        EXPECT_EQ(find<QComboBox>("cmbMedida", &d)->currentText(), QStringLiteral("Horas"));
        messages.expectMessage(ui::Answer::Yes, QString::fromUtf8("¿Seguro desea programar el contacto para: "));
        // Taken just before the confirming tap, this is the lower end of the window in which the
        // two hours start counting; `to` is the upper end.
        from = QDateTime::currentDateTime();
        tap("cmdOk", &d);
        return d.result();
    });
    tap("cmdOkCall", desk);
    const QDateTime to = QDateTime::currentDateTime();
    EXPECT_FALSE(shown("picLlamada", desk));
    EXPECT_TRUE(prospects->isEnabled());
    EXPECT_EQ(testing_support::queryRows(db(), QStringLiteral("SELECT uf_Mensaje, uf_Usuario FROM xt_biticontact WHERE "
                                                              "uf_Iicontact = ?"),
                                         {rosa}),
              QStringList{QString::fromUtf8("Se estableció llamada al 9611234567 Con éxito. Resumen: Quiere demo|admin")});
    // The last two columns are SQL conditions, so their 1 means true and the first-contact time
    // need not be known.
    EXPECT_EQ(testing_support::queryRows(db(), QStringLiteral("SELECT uf_res_ultimointento, uf_contactado = 1, "
                                                              "uf_primercontac IS NOT NULL FROM ut_icontact WHERE Sys_PK = ?"),
                                         {rosa}),
              QStringList{"50|1|1"});
    auto next = db().OpenRecordset(QStringLiteral("SELECT uf_proxcontac FROM ut_icontact WHERE Sys_PK = ?"), {rosa});
    ASSERT_TRUE(next && next->hasRow());
    const QDateTime scheduled = next->field(0).asDateTime();
    // Two hours are 7200 seconds; the bound is 7199 to tolerate dropped milliseconds. With from at
    // 10:00:00.700, a scheduled 12:00:00 still passes the limit of 11:59:59.700.
    EXPECT_GE(scheduled, from.addSecs(2 * 3600 - 1)) << scheduled.toString().toStdString();
    EXPECT_LE(scheduled, to.addSecs(2 * 3600)) << scheduled.toString().toStdString();
    ASSERT_EQ(prospects->model()->rowCount(), 1);
    EXPECT_EQ(prospects->model()->index(0, 2).data().toString(), scheduled.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        << "the list is read again after the call";

    // Her name corrected, apostrophe and all.
    tapRow(prospects, 0);
    dialogs.expectDialog(QStringLiteral("dlgCorregir"), [this](QDialog& d) {
        snap(QStringLiteral("corregir"));
        auto* name = find<QLineEdit>("txtNombre", &d);
        // Selecting everything makes the typed name replace the old one instead of being added to
        // it.
        name->selectAll();
        type(name, QStringLiteral("Rosa O'Gil"));
        tap("cmdOk", &d);
        return d.result();
    });
    tap("cmdCorregir", desk);
    // An apostrophe ends a plain SQL string, so the exact match shows the name was stored whole.
    EXPECT_EQ(testing_support::queryRows(db(), QStringLiteral("SELECT uf_Nombre FROM ut_icontact WHERE Sys_PK = ?"), {rosa}),
              QStringList{"Rosa O'Gil"});
    EXPECT_EQ(prospects->model()->index(0, 3).data().toString(), QStringLiteral("Rosa O'Gil"));

    tap("cmdCerrar", desk);
    settle();
    EXPECT_TRUE(dialogs.allConsumed()) << dialogs.dialogsSeen().join(u'/').toStdString();
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
