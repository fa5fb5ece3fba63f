// The agent picker as the desk shows it (ShSelAgente), on both engines: the
// sample's agents by name, accepting only a chosen one, a double touch, and
// cancelling or closing it.
#include "crm/contactdeck/dlgSelAgente.h"
#include "crm/contactdeck/tests/DeskFixture.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using contactdeck::ctrDnContacts;

class AgentPickerDbTest : public DeskFixture
{
protected:
    static QListWidget* agents(QDialog& d) { return d.findChild<QListWidget*>(QStringLiteral("cbAgente")); }
    // The slots are connected to QPushButton's clicked signal, so the picker's touch buttons can
    // be found as plain QPushButtons by object name.
    static void tap(QDialog& d, const char* button)
    {
        QTest::mouseClick(d.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    // The rectangle is in viewport coordinates, which is why the clicks below go to the list's
    // viewport and not to the list itself.
    static QRect itemRect(QListWidget* list, int row) { return list->visualItemRect(list->item(row)); }
};

TEST_F(AgentPickerDbTest, AcceptingWantsAChosenAgentAndGivesItsKey)
{
    ctrDnContacts& d = setUp(1, true);
    // The steps are handed over before ShSelAgente is called further down, because that call is
    // what opens the dialog they act on.
    dialogs.expectDialog(QStringLiteral("dlgSelAgente"), [this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Seleccioar agente"));
        QListWidget* list = agents(dialog);
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        EXPECT_EQ(names, (QStringList{QString::fromUtf8("Ana López"), QString::fromUtf8("Juan Pérez"),
                                      QString::fromUtf8("Luis García")}));
        // Nothing is selected yet, so the first accept must end in this message and leave the
        // dialog open.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento"));
        tap(dialog, "Command1");
        EXPECT_TRUE(dialog.isVisible()) << "it stays open";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect(list, 2).center());
        tap(dialog, "Command1");
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    // Row 2 is Luis García, whose key is 3: the answer is the key stored with the item, not its
    // row.
    EXPECT_EQ(d.ShSelAgente(), 3);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(AgentPickerDbTest, ADoubleTouchAcceptsAndCancellingOrClosingGivesNoAgent)
{
    ctrDnContacts& d = setUp(1, true);
    dialogs.expectDialog(QStringLiteral("dlgSelAgente"), [](QDialog& dialog) {
        QListWidget* list = agents(dialog);
        // The single click selects the row first, as Command1_Click refuses a row that is current
        // but not selected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect(list, 0).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, itemRect(list, 0).center());
        return dialog.result();
    });
    // Row 0 is Ana López, whose key is 2, so neither the row nor its position counted from one
    // would pass.
    EXPECT_EQ(d.ShSelAgente(), 2);

    dialogs.expectDialog(QStringLiteral("dlgSelAgente"), [](QDialog& dialog) {
        QListWidget* list = agents(dialog);
        // A row is selected before cancelling, so the 0 below shows that the selection is dropped
        // and not that there was none.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect(list, 1).center());
        tap(dialog, "Command2");
        return dialog.result();
    });
    EXPECT_EQ(d.ShSelAgente(), 0);

    dialogs.expectDialog(QStringLiteral("dlgSelAgente"), [](QDialog& dialog) {
        QListWidget* list = agents(dialog);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect(list, 1).center());
        // Closing rejects the dialog without running Command2_Click, so this covers the path on
        // which Result is not written at all.
        dialog.close();
        return dialog.result();
    });
    EXPECT_EQ(d.ShSelAgente(), 0);
}

} // namespace
