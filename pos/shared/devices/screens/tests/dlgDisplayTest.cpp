/*
 * Drives the pole display settings dialog with simulated clicks and typed text, then checks the
 * settings stored, the bytes sent and the messages shown. The fixture swaps the application's
 * device factory for a recorder, so what the dialog sends ends up in two lists of the fixture
 * instead of on a port. Message boxes and the nested port dialog are scripted before the click
 * that raises them, because they are answered while that click is still being handled. Settings
 * are read back from the same NodeVars the dialog writes to.
 */
#include "pos/shared/devices/PoleDisplay.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/devices/screens/dlgDisplay.h"
#include "pos/shared/tests/RecordingPoleDevice.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

class dlgDisplayTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on an
        // application whose global objects were not created.
        TemporaryFoldersTest::SetUp();
        ASSERT_TRUE(app.CreateGlobalObjects());
        // Each call hands out a new recorder, but all of them write to the same two lists. Output
        // therefore stays in order even when the dialog asks for several devices.
        app.poleDevices = [this] { return std::make_unique<pos_test::RecordingPoleDevice>(&sent, &names); };
    }
    QString setting(const char* key) const
    {
        return app.NodeVars()->Get(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QString::fromLatin1(key),
                                   QStringLiteral("<none>"));
    }
    // The ASSERT only leaves this helper on failure; the calling test records the failure and goes
    // on.
    void set(const char* key, const char* value)
    {
        ASSERT_TRUE(app.NodeVars()->Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QString::fromLatin1(key),
                                        QString::fromUtf8(value)));
    }
    // Builds a fresh dialog on each call. A test that wants the box ticked from the start has to
    // store PoleEnabled before calling this.
    std::unique_ptr<pos::dlgDisplay> shown()
    {
        auto d = std::make_unique<pos::dlgDisplay>(app);
        d->show();
        return d;
    }
    QLineEdit* field(pos::dlgDisplay& d, const char* name) { return child<QLineEdit>(d, name); }
    void click(QWidget& d, const char* name) { QTest::mouseClick(child<widgets::TouchButton>(d, name), Qt::LeftButton); }

    pos::PosApplication app;
    QList<QByteArray> sent;
    QStringList names;
};

// The order is that of the dialog's checks. The defaults and messages arrays in the tests are
// matched to it by index, so a new field needs an entry at the same place in each, and the loops'
// 7 must change too.
const char* const Fields[] = {"dxInit", "dxClear", "dxSecondLine", "dxCol", "dxLine", "dxInitSales", "dxEndSales"};

TEST_F(dlgDisplayTest, TheDialogOffersItsDefaultsWithTheFieldsOffUntilTheBoxIsTicked)
{
    auto d = shown();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Configuración del Display"));
    const char* defaults[] = {"27,64", "12", "13,10", "20", "2", "BIENVENIDO", "QORVIX"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(field(*d, Fields[i])->text(), QString::fromUtf8(defaults[i])) << Fields[i];
        EXPECT_FALSE(field(*d, Fields[i])->isEnabled()) << Fields[i];
    }
    auto* enable = child<QCheckBox>(*d, "chkEnable");
    EXPECT_FALSE(enable->isChecked());
    EXPECT_TRUE(child<QLabel>(*d, "lblInfo")->text().startsWith(QStringLiteral("Valores decimales (ASCII)")));
    // The click lands 5 pixels from the left edge, on the box itself. The middle of a check box
    // stretched by its layout can lie outside the part that reacts to the mouse.
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(5, enable->height() / 2));
    EXPECT_TRUE(enable->isChecked());
    for (const char* name : Fields)
        EXPECT_TRUE(field(*d, name)->isEnabled()) << name;
}

TEST_F(dlgDisplayTest, WithTheBoxTickedTheFirstBlankFieldIsAskedFor)
{
    set("PoleEnabled", "1");
    const char* messages[] = {"Introduzca la secuencia de inicialización",
                              "Introduzca la secuencia para limpiar el display",
                              "Introduzca la secuencia para avance de línea",
                              "Introduzca el número de columnas del display",
                              "Introduzca el número de lineas del display",
                              "Introduzca el mensaje de bienvenida para cada venta",
                              "Introduzca el mensaje al finalizar para cada venta"};
    // Works from the last field back to the first. With i = 4, dxLine, dxInitSales and dxEndSales
    // are blank and the message for dxLine is expected, which proves the checks run in field
    // order. Three spaces count as blank.
    for (int i = 6; i >= 0; --i) {
        SCOPED_TRACE(Fields[i]);
        // A refused Aceptar stores nothing, so each round's new dialog starts with the defaults
        // again and the fields before i are filled.
        auto d = shown();
        // This field blank, the ones after it too: the first one is named.
        for (int j = i; j < 7; ++j)
            field(*d, Fields[j])->setText(QStringLiteral("   "));
        ScriptedMessages box;
        box.expectMessage(ui::Answer::Ok, QString::fromUtf8(messages[i]));
        click(*d, "cmdAceptar");
        EXPECT_EQ(box.messagesSeen().at(0).icon, ui::Icon::Information);
        // A refusal keeps the dialog open with the cursor in the field that was named, and no key
        // has been written.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), field(*d, Fields[i]));
        EXPECT_EQ(setting("QjInitValue"), QStringLiteral("<none>"));
    }
}

TEST_F(dlgDisplayTest, UntickedAceptarStoresTheFieldsAndTurnsTheDisplayOffAtOnce)
{
    set("PoleEnabled", "1");
    // Set by hand so that the false checked below can only come from Aceptar, without a restart.
    app.gPoleEnabled = true;
    auto d = shown();
    // The stored "1" opened the dialog ticked, so this click unticks it.
    QTest::mouseClick(child<QCheckBox>(*d, "chkEnable"), Qt::LeftButton, {}, QPoint(5, 5));
    // A blank column count passes here, since the fields are only required while the box is
    // ticked.
    field(*d, "dxCol")->setText(QString());
    field(*d, "dxInitSales")->setText(QStringLiteral("HOLA"));
    click(*d, "cmdAceptar");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(app.gPoleEnabled);
    EXPECT_EQ(setting("PoleEnabled"), QStringLiteral("0"));
    EXPECT_EQ(setting("QjColValue"), QString());
    EXPECT_EQ(setting("QjMsgValue"), QStringLiteral("HOLA"));
    EXPECT_EQ(setting("QjMsgEndValue"), QStringLiteral("QORVIX"));

    // A second dialog on the same settings: Cancelar must leave the value stored by the first one.
    auto cancelled = shown();
    field(*cancelled, "dxInitSales")->setText(QStringLiteral("OTRO"));
    click(*cancelled, "cmdCancelar");
    EXPECT_EQ(setting("QjMsgValue"), QStringLiteral("HOLA"));
}

TEST_F(dlgDisplayTest, TheGuidedTestSendsWhatTheFieldsHold)
{
    set("PoleEnabled", "1");
    auto d = shown();
    // Small sizes keep the expected bytes short: 4 columns put N after three spaces. The values
    // are only typed, never stored, so the test must work from the fields.
    field(*d, "dxCol")->setText(QStringLiteral("4"));
    field(*d, "dxLine")->setText(QStringLiteral("2"));
    ScriptedMessages box;
    box.expectMessage(ui::Answer::Ok, QStringLiteral("Observa la pantalla de su torreta"));
    box.expectMessage(ui::Answer::Yes, QStringLiteral("¿Se ve el siguiente texto en el display ?\r\nIniciado"));
    box.expectMessage(ui::Answer::Yes, QStringLiteral("¿El display se ve vacío?"));
    box.expectMessage(ui::Answer::Yes, QStringLiteral("¿En la linea 1 se ve A y en la linea 2 se ve B?"));
    box.expectMessage(ui::Answer::Yes, QStringLiteral("¿En Última Columna ve la letra N?"));
    box.expectMessage(ui::Answer::Yes, QStringLiteral("¿En Última Linea ve la letra M?"));
    box.expectMessage(ui::Answer::Ok, QStringLiteral("La configuración se realizo correctamente."));
    click(*d, "cmdTest");
    // Six sends in order: the start codes 27,64 with the text, the clear code 12, the two-line
    // text, the last column, the last line and a closing clear. For a line count of 2 the line
    // feed sequence goes out twice before M.
    EXPECT_EQ(sent, (QList<QByteArray>{"\x1b@Iniciado", "\x0c", "A\r\nB", "\x0c   N", "\x0c\r\n\r\nM", "\x0c"}));
    EXPECT_EQ(box.messagesSeen().at(1).icon, ui::Icon::Question);
    // One name for each of the six sends, so each device was named before it was used.
    EXPECT_EQ(names, QStringList(6, QStringLiteral("Display")));
    // The test stores nothing.
    EXPECT_EQ(setting("QjColValue"), QStringLiteral("<none>"));
}

TEST_F(dlgDisplayTest, ANoAnswerGivesItsAdviceAndEndsTheTest)
{
    auto d = shown();
    {
        // The block ends this script before the next one starts, so each click is checked against
        // its own messages.
        ScriptedMessages box;
        box.expectMessage(ui::Answer::Ok, QStringLiteral("Active la configuración de la torreta para realizar la prueba"));
        click(*d, "cmdTest");
    }
    EXPECT_TRUE(sent.isEmpty());
    QTest::mouseClick(child<QCheckBox>(*d, "chkEnable"), Qt::LeftButton, {}, QPoint(5, 5));
    {
        ScriptedMessages box;
        // These texts are only parts of the full messages scripted in the guided test above.
        box.expectMessage(ui::Answer::Ok, QStringLiteral("Observa la pantalla"));
        box.expectMessage(ui::Answer::Yes, QStringLiteral("Iniciado"));
        box.expectMessage(ui::Answer::No, QStringLiteral("¿El display se ve vacío?"));
        box.expectMessage(ui::Answer::Ok, QStringLiteral("Revise el parámetro Limpiar y de configuración del puerto o "
                                                         "solicite soporte técnico."));
        click(*d, "cmdTest");
    }
    // The start text and the clear went out before the No; nothing follows the advice, not even a
    // closing clear.
    EXPECT_EQ(sent.size(), 2);
    // A clear field of several codes is no single character: the column and
    // line steps send nothing.
    sent.clear();
    field(*d, "dxClear")->setText(QStringLiteral("27,64"));
    {
        ScriptedMessages box;
        box.expectMessage(ui::Answer::Ok, QStringLiteral("Observa la pantalla"));
        // Four Yes answers cover the start, clear, two-line and column questions. The column and
        // line questions are still asked although their steps send nothing.
        for (int i = 0; i < 4; ++i)
            box.expectMessage(ui::Answer::Yes);
        box.expectMessage(ui::Answer::No, QStringLiteral("¿En Última Linea ve la letra M?"));
        box.expectMessage(ui::Answer::Ok, QStringLiteral("Revise el parámetro # de Lineas"));
        click(*d, "cmdTest");
        EXPECT_EQ(box.messagesSeen().last().icon, ui::Icon::None);
    }
    EXPECT_EQ(sent, (QList<QByteArray>{"\x1b@Iniciado", "\x1b@", "A\r\nB"}));
}

TEST_F(dlgDisplayTest, ThePortDialogKeepsTheLineUnderTheDevicesName)
{
    auto d = shown();
    ScriptedDialogs dialogs;
    // Runs on the port dialog while the click on cmdPuerto is still in progress; the result it
    // returns is that of the dialog it has just accepted.
    dialogs.expectDialog(QStringLiteral("dlgPuerto"), [](QDialog& port) {
        auto* name = port.findChild<QComboBox*>(QStringLiteral("cmbPuerto"));
        // setEditText works only on an editable combo box, so this also relies on a port being
        // typed that need not be in the list.
        name->setEditText(QStringLiteral("/dev/ttyUSB7"));
        port.findChild<QComboBox*>(QStringLiteral("cmbVelocidad"))->setCurrentText(QStringLiteral("19200"));
        QTest::mouseClick(port.findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        return port.result();
    });
    click(*d, "cmdPuerto");
    // Loaded under "Display", the same name the recorder saw in the guided test, so the display
    // will find the line saved here. The 8 data bits were not touched in the dialog.
    const pos::SerialLineSettings line = pos::SerialLineSettings::load(*app.NodeVars(), QStringLiteral("Display"));
    EXPECT_EQ(line.port, QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(line.baudRate, 19200);
    EXPECT_EQ(line.dataBits, 8);
}

} // namespace
