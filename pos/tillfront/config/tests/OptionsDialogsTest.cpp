/*
 * Works the two smaller option dialogs, the additional options and the sections of the cash cut
 * ticket, on a settings store alone, with no application or database. Each test opens a dialog on
 * the fixture's store, acts on it with keys and clicks, and reads the store back by section and
 * key. Stored values a test wants to see must be written before the dialog is created. Both
 * dialogs write only through their accepting button, OKButton in one and cmdClose in the other.
 */
#include "pos/tillfront/config/dlgOpcionesAdicionales.h"
#include "pos/tillfront/config/dlgStTkt.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

const QString App = QStringLiteral("Tolvena");

class OptionsDialogsTest : public testing_support::TemporaryFoldersTest
{
protected:
    QString stored(const char* section, const char* key) const
    {
        // The fallback makes a key that was never written visible, which an empty text or "0"
        // would hide.
        return store.Get(App, QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("(nada)"));
    }
    void click(QWidget& d, const char* name) { QTest::mouseClick(child<widgets::TouchButton>(d, name), Qt::LeftButton); }
    void toggle(QWidget& d, const char* name) { child<QCheckBox>(d, name)->click(); }
    // The box opens with a value in it, 45 on a new workstation, so it is selected and deleted
    // first; otherwise the typed digits would mix with it.
    static void typeSeconds(tillfront::dlgOpcionesAdicionales& d, const QString& text)
    {
        QLineEdit* editor = d.ctrlDlgClose()->editor();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
    }

    settings::NodeVars store;
};

TEST_F(OptionsDialogsTest, ANewWorkstationShowsTheDefaultOptions)
{
    tillfront::dlgOpcionesAdicionales d(store);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Opciones adicionales"));
    EXPECT_EQ(child<QTabWidget>(d, "sTab")->tabText(0), QStringLiteral("Opciones"));
    // A switch that was never stored is not always off: Check4 and Check5 start checked, the other
    // five do not.
    const struct {
        const char* box;
        bool checked;
    } boxes[] = {{"Check1", false}, {"Check2", false},    {"Check4", true},          {"Check5", true},
                 {"Check8", false}, {"chkQwerty", false}, {"chkSoloArticulos", false}};
    for (const auto& b : boxes)
        EXPECT_EQ(child<QCheckBox>(d, b.box)->isChecked(), b.checked) << b.box;
    EXPECT_EQ(child<QLabel>(d, "lbl_Check5")->text(), QStringLiteral("Mostrar teclado en pantalla"));
    EXPECT_EQ(d.ctrlDlgClose()->Value(), 45);
    EXPECT_EQ(d.ctrlDlgClose()->Caption(), QStringLiteral("Tiempo en segundos para cerrar diálogos automáticamente:"));
}

TEST_F(OptionsDialogsTest, ASwitchReadsWholeBesideItsBoxAndATapOnItsCaptionSwitchesIt)
{
    tillfront::dlgOpcionesAdicionales d(store);
    d.show();
    auto* box = child<QCheckBox>(d, "chkSoloArticulos");
    auto* caption = child<QLabel>(d, "lbl_chkSoloArticulos");
    // The long caption is broken into lines that keep every word, and the
    // dialog stays narrower than a small touch screen.
    const QString whole = QStringLiteral(
        "Realizar salida unicamente de articulos. Si selecciona esta opción unicamente se realizará la salida de los "
        "productos considerados como articulos, las recetas tendrán que procesarse en una segunda opción utilizando "
        "la herramienta de producción.");
    EXPECT_GE(caption->text().count(QLatin1Char('\n')), 1);
    // Each line break took the place of a space, so turning the breaks back into spaces must give
    // the whole caption. A lost or split word would make the two differ.
    EXPECT_EQ(QString(caption->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), whole);
    // The box itself carries no visible text, so its accessible name holds the caption, unbroken.
    EXPECT_EQ(box->accessibleName(), whole);
    EXPECT_LT(d.width(), 1024);
    ASSERT_FALSE(box->isChecked());
    // The caption is a label of its own, so the click has to be passed on to the box: the first
    // turns it on, the second turns it off.
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(OptionsDialogsTest, AceptarWritesOneAndZeroAndTheRoundedSeconds)
{
    // Written by the configuration dialog's convention, and in another case.
    ASSERT_TRUE(store.Set(App, QStringLiteral("POSVAR"), QStringLiteral("CINDICACIONES"), QStringLiteral("-1")));
    ASSERT_TRUE(store.Set(App, QStringLiteral("NodeVars"), QStringLiteral("QwertyMode"), QStringLiteral("-1")));
    // Halves go to the even neighbour, so 12.5 is stored as 12 and 13.5 as 14. Zero is an allowed
    // time.
    const struct {
        const char* typed;
        const char* stored;
    } times[] = {{"12.5", "12"}, {"13.5", "14"}, {"0", "0"}};
    for (const auto& t : times) {
        SCOPED_TRACE(t.typed);
        tillfront::dlgOpcionesAdicionales d(store);
        d.show();
        // The store is shared by the three rounds. The first finds the "-1" written above, the
        // later ones the "1" that OKButton left there, and both must show as checked.
        EXPECT_TRUE(child<QCheckBox>(d, "Check8")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "chkQwerty")->isChecked());
        typeSeconds(d, QString::fromLatin1(t.typed));
        click(d, "OKButton");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(stored("POSVAR", "dialogtimeout"), QString::fromLatin1(t.stored));
    }
    // The value was first stored under CINDICACIONES. Reading "1" under this spelling shows that
    // the same entry was written over.
    EXPECT_EQ(stored("POSVAR", "cIndicaciones"), QStringLiteral("1"));
    EXPECT_EQ(stored("NodeVars", "QwertyMode"), QStringLiteral("1"));
    // These switches were never touched, yet accepting stores them too, so the defaults on show
    // become stored values: 1 for the two that start checked and 0 for the two that do not.
    EXPECT_EQ(stored("POSVAR", "cDetalleComanda"), QStringLiteral("1"));
    EXPECT_EQ(stored("POSVAR", "cMostrarTeclado"), QStringLiteral("1"));
    EXPECT_EQ(stored("POSVAR", "cCantidadAuto"), QStringLiteral("0"));
    EXPECT_EQ(stored("NodeVars", "rSalidaSoloArticulos"), QStringLiteral("0"));
}

// The time-out is read back as a 16-bit number: 40000 would be stored and
// then read as 0, dialogs that never close, without a word.
TEST_F(OptionsDialogsTest, ATimeBeyondWhatIsReadBackIsRefusedAndTheLargestIsStored)
{
    // The largest signed 16-bit number is 32767, so 32768 is the first one refused. The refused
    // rows must come first: the key is then still absent, and "(nada)" proves that nothing was
    // written. After the 32767 row that check would no longer hold.
    const struct {
        const char* typed;
        const char* stored;  // nullptr: refused
    } cases[] = {{"40000", nullptr}, {"32768", nullptr}, {"32767", "32767"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        tillfront::dlgOpcionesAdicionales d(store);
        d.show();
        typeSeconds(d, QString::fromLatin1(c.typed));
        ScriptedMessages messages;
        if (!c.stored) {
            messages.expectMessage(ui::Answer::Ok,
                                   QStringLiteral("Valor incorrecto en variable tiempo en segundos para cerrar diálogos."));
        }
        click(d, "OKButton");
        // In the accepted case nothing was queued, so this matters for the refused rows, where it
        // proves that the message did come up.
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(d.isVisible(), !c.stored);
        EXPECT_EQ(stored("POSVAR", "dialogtimeout"), c.stored ? QString::fromLatin1(c.stored) : QStringLiteral("(nada)"));
        // A refused dialog is still open and is closed through its own button before the next
        // round.
        if (!c.stored)
            click(d, "CancelButton");
    }
}

TEST_F(OptionsDialogsTest, ANegativeTimeIsRefusedAndCancelStoresNothing)
{
    tillfront::dlgOpcionesAdicionales d(store);
    d.show();
    // A switch is changed along with the bad time, so the checks below show that a refusal holds
    // back the whole form and not just the seconds.
    toggle(d, "Check1");
    typeSeconds(d, QStringLiteral("-1"));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("Valor incorrecto en variable tiempo en segundos para cerrar diálogos."));
        click(d, "OKButton");
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Information);
    }
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(stored("POSVAR", "cCantidadAuto"), QStringLiteral("(nada)"));
    EXPECT_EQ(stored("POSVAR", "dialogtimeout"), QStringLiteral("(nada)"));
    click(d, "CancelButton");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(stored("POSVAR", "cCantidadAuto"), QStringLiteral("(nada)"));
    // Cancel does not store the defaults either: this switch starts checked, and its key is still
    // absent.
    EXPECT_EQ(stored("POSVAR", "cMostrarTeclado"), QStringLiteral("(nada)"));
}

TEST_F(OptionsDialogsTest, CashCutSectionsAreStoredOnCerrarOnly)
{
    // The position here is the number of the box: chkOpt_0 belongs to cPrintTitle, chkOpt_5 to
    // cAvSales and chkOpt_8 to cVentaXHora. The checks below go by index, so a changed order of
    // the boxes must be followed here.
    const char* const keys[9] = {"cPrintTitle", "DetailsCZ", "LineSales", "DepSales",   "cPrintSeller",
                                 "cAvSales",    "cNoSales",  "cDesgIVA",  "cVentaXHora"};
    {
        tillfront::dlgStTkt d(store);
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Personalizar Ticket"));
        EXPECT_EQ(d.chkOpt(8)->text(), QStringLiteral("Imprimir ventas por hora"));
        for (int i = 0; i < 9; ++i)
            EXPECT_FALSE(d.chkOpt(i)->isChecked()) << i;
        toggle(d, "chkOpt_0");
        toggle(d, "chkOpt_8");
        // The close box keeps what was stored.
        d.close();
        for (const char* key : keys)
            EXPECT_EQ(stored("POSVAR", key), QStringLiteral("(nada)")) << key;
    }
    tillfront::dlgStTkt d(store);
    d.show();
    toggle(d, "chkOpt_0");
    toggle(d, "chkOpt_8");
    click(d, "cmdClose");
    EXPECT_FALSE(d.isVisible());
    // All nine keys are written, not just the two that were switched: the seven untouched ones get
    // "0".
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(stored("POSVAR", keys[i]), (i == 0 || i == 8) ? QStringLiteral("1") : QStringLiteral("0")) << keys[i];

    // What is stored shows on the next opening; a value the script wrote counts by its number.
    ASSERT_TRUE(store.Set(App, QStringLiteral("POSVAR"), QStringLiteral("cAvSales"), QStringLiteral("2")));
    tillfront::dlgStTkt again(store);
    // This dialog is never shown, so its boxes must already be filled by the constructor. Box 5
    // stands for the stored "2", which counts as on because it is not zero.
    EXPECT_TRUE(again.chkOpt(0)->isChecked());
    EXPECT_TRUE(again.chkOpt(5)->isChecked());
    EXPECT_FALSE(again.chkOpt(1)->isChecked());
}

} // namespace
