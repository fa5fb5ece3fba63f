/*
 * Drives the printer dialog with mouse clicks and checks what it leaves in btnOK, DeviceName and
 * the dialog result. A fixed pair of printers keeps the expected rows independent of the machine.
 * Each test shows its own dialog before clicking, so no selection or answer carries over from
 * another test.
 */
#include "pos/shared/dialogs/dlgPrinter.h"

#include "framework/testing/Children.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

// Each pair fills one row: the first text goes to the Impresora column and the second to Puerto.
const pos::dlgPrinter::Printers Printers{{QStringLiteral("Tickets"), QStringLiteral("usb://1")},
                                         {QStringLiteral("Oficina"), QStringLiteral("Planta alta")}};

void click(QWidget& d, const char* name)
{
    QTest::mouseClick(child<widgets::TouchButton>(d, name), Qt::LeftButton);
}

TEST(dlgPrinterTest, ThePrintersAreListedWithWhereTheyAre)
{
    pos::dlgPrinter d(Printers);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleccionar Impresora"));
    QTreeWidget* list = d.lvwPrinters();
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Impresora"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Puerto"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Oficina"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Planta alta"));
    // Whatever the system has, the dialog opens with it.
    pos::dlgPrinter system;
    // Compared with a fresh query and not with a fixed number, so a machine without printers
    // passes as well, with 0 rows on both sides.
    EXPECT_EQ(system.lvwPrinters()->topLevelItemCount(), int(pos::dlgPrinter::systemPrinters().size()));
}

TEST(dlgPrinterTest, TheDefaultPrinterIsTheLiteralNotItsName)
{
    pos::dlgPrinter d(Printers);
    d.show();
    click(d, "cmdPredet");
    EXPECT_TRUE(d.btnOK);
    EXPECT_EQ(d.DeviceName, QStringLiteral("<Impresora Predeterminada>"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(dlgPrinterTest, SelectWithoutARowAsksForOneAndStaysOpen)
{
    pos::dlgPrinter d(Printers);
    // A name set beforehand shows that the refused press overwrites nothing.
    d.DeviceName = QStringLiteral("Anterior");
    d.show();
    {
        // The block keeps the scripted answer to this one click; the second press below has a row
        // selected and expects no message.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione una impresora"));
        click(d, "cmdSelect");
    }
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.btnOK);
    EXPECT_EQ(d.DeviceName, QStringLiteral("Anterior"));

    QTreeWidget* list = d.lvwPrinters();
    // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not to
    // the tree itself. Row 1 is Oficina.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    click(d, "cmdSelect");
    EXPECT_TRUE(d.btnOK);
    EXPECT_EQ(d.DeviceName, QStringLiteral("Oficina"));
    EXPECT_FALSE(d.isVisible());
}

TEST(dlgPrinterTest, CancelLeavesTheNameAsItWas)
{
    pos::dlgPrinter d(Printers);
    d.DeviceName = QStringLiteral("Anterior");
    // Starts as true so that the false expected below can only come from the Cancel button, not
    // from the initial value.
    d.btnOK = true;
    d.show();
    click(d, "cmdCancelar");
    EXPECT_FALSE(d.btnOK);
    EXPECT_EQ(d.DeviceName, QStringLiteral("Anterior"));
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

} // namespace
