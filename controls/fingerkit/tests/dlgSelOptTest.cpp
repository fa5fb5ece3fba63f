/*
 * Tests a modal chooser that offers the rows of a recordset as touch buttons and gives back the
 * value of the one touched. SeleccionarOpcion takes the caption column, the value column and the
 * title; a script acts on the open dialog, and the call then returns the chosen value as text, or
 * an empty string after a cancel or a time-out. The time-out comes from a setting in the shared
 * library context, which keeps its value from one test to the next. Tests that depend on it
 * therefore write it before the dialog is made.
 */
#include "controls/fingerkit/dlgSelOpt.h"

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using fingerkit::dlgSelOpt;
using fingerkit::eBtnsGrid;
using fingerkit::GridButton;
using fingerkit::SeleccionarOpcion;

namespace {

// Production centres as the order-entry control lists them: description,
// then key.
db::Recordset centres()
{
    return db::Recordset::fromRows({QStringLiteral("Descripcion"), QStringLiteral("Sys_PK")},
                                   {db::adVarWChar, db::adInteger},
                                   {{QStringLiteral("Cocina"), 3}, {QStringLiteral("Barra"), 7},
                                    {QStringLiteral("Postres"), 12}});
}

// ASSERT_TRUE leaves only this helper when the write fails; the calling test carries on with
// whatever value was there.
void setTimeout(const char* seconds)
{
    ASSERT_TRUE(fingerkit::context().settings().Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"),
                                                    QStringLiteral("dialogtimeout"), QString::fromLatin1(seconds)));
}

// Column 0 gives the captions and column 1 the value, so touching the second button, "Barra",
// returns its key 7 as the text "7".
TEST(SeleccionarOpcion, GivesTheValueOfTheOptionTouched)
{
    ScriptedDialogs dialogs;
    QStringList captions;
    QString title;
    dialogs.expectDialog(QStringLiteral("dlgSelOpt"), [&](QDialog& d) {
        title = d.windowTitle();
        auto* options = testing_support::child<eBtnsGrid>(d, "gbOpciones");
        for (int k = 1; k <= 3; ++k)
            captions << options->button(k)->Caption();
        // Three rows fill three buttons, and the next slot has to stay hidden.
        EXPECT_TRUE(options->button(4)->isHidden());
        QTest::mouseClick(testing_support::child<GridButton>(*options, "btn2"), Qt::LeftButton);
        return d.result();
    });
    db::Recordset rows = centres();
    EXPECT_EQ(SeleccionarOpcion(rows, 0, 1, QStringLiteral("Seleccione el centro de producción")),
              QStringLiteral("7"));
    EXPECT_EQ(title, QStringLiteral("Seleccione el centro de producción"));
    EXPECT_EQ(captions, QStringList({"Cocina", "Barra", "Postres"}));
    // Loading the buttons reads the recordset to its end, so a caller that wants the rows again
    // has to move back first.
    EXPECT_TRUE(rows.eof());
}

// The columns are swapped: the key becomes the caption and the description the value.
// HelpContextID holds the row counted from 0, so button 3 carries 2.
TEST(SeleccionarOpcion, ColumnsChooseCaptionAndValue)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgSelOpt"), [](QDialog& d) {
        auto* options = testing_support::child<eBtnsGrid>(d, "gbOpciones");
        EXPECT_EQ(options->button(3)->Caption(), QStringLiteral("12"));
        EXPECT_EQ(options->button(3)->HelpContextID(), 2);
        QTest::mouseClick(options->button(3), Qt::LeftButton);
        return d.result();
    });
    db::Recordset rows = centres();
    EXPECT_EQ(SeleccionarOpcion(rows, 1, 0, QStringLiteral("Seleccione un elemento de la lista")),
              QStringLiteral("Postres"));
}

// A recordset without rows still opens the dialog, with no items in it, and leaves the user to
// cancel; both cases give an empty result.
TEST(SeleccionarOpcion, CancelGivesNothing)
{
    struct Case { const char* name; bool empty; };
    for (const Case& c : std::vector<Case>{{"with options", false}, {"without options", true}}) {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgSelOpt"), [&](QDialog& d) {
            auto* options = testing_support::child<eBtnsGrid>(d, "gbOpciones");
            EXPECT_EQ(options->ItemsCount(), c.empty ? 0 : 3) << c.name;
            QTest::mouseClick(testing_support::child<widgets::TouchButton>(d, "cmdCancelar"), Qt::LeftButton);
            return d.result();
        });
        db::Recordset rows = c.empty ? db::Recordset::fromRows({QStringLiteral("a")}, {db::adVarWChar}, {})
                                     : centres();
        EXPECT_EQ(SeleccionarOpcion(rows, 0, 1, QStringLiteral("Título")), QString()) << c.name;
    }
}

TEST(SeleccionarOpcion, ClosesItselfOnTheTickTheSettingSays)
{
    // ticksOpen is the number of ticks the dialog survives. With "30" it is open after 29 and
    // closes on the 30th; with "1" the very first tick closes it.
    struct Case { const char* setting; int ticksOpen; };
    // "0" never closes: a thousand ticks leave it open.
    for (const Case& c : std::vector<Case>{{"30", 29}, {"1", 0}, {"0", 1000}}) {
        setTimeout(c.setting);
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgSelOpt"), [&](QDialog& d) {
            auto& chooser = static_cast<dlgSelOpt&>(d);
            EXPECT_TRUE(chooser.timer()->isActive());
            EXPECT_EQ(chooser.timer()->interval(), 1000);
            // The ticks are made by hand, so no case has to wait for the one-second timer.
            for (int i = 0; i < c.ticksOpen; ++i)
                chooser.tick();
            EXPECT_TRUE(d.isVisible()) << c.setting;
            // With the time-out off nothing else would end the dialog, so the script cancels it.
            // Looking at the first character is enough for these three settings.
            if (c.setting[0] == '0') {
                QTest::mouseClick(testing_support::child<widgets::TouchButton>(d, "cmdCancelar"), Qt::LeftButton);
            } else {
                chooser.tick();
                EXPECT_FALSE(d.isVisible()) << c.setting;
                // Closing by time-out also stops the timer, so no later tick reaches a closed
                // dialog.
                EXPECT_FALSE(chooser.timer()->isActive());
            }
            return d.result();
        });
        db::Recordset rows = centres();
        EXPECT_EQ(SeleccionarOpcion(rows, 0, 1, QStringLiteral("Título")), QString()) << c.setting;
    }
}

// Builds the dialog without running it and checks its starting state. It writes its own time-out
// because an earlier test may have left another value in the shared settings.
TEST(dlgSelOptDesign, NamesAndPlaces)
{
    setTimeout("12");
    dlgSelOpt dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Seleccionar opción"));
    EXPECT_FALSE(dialog.Aceptado);
    EXPECT_EQ(dialog.Valor, QString());
    auto* cancel = testing_support::child<widgets::TouchButton>(dialog, "cmdCancelar");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->Caption(), QStringLiteral("&Cancelar"));
    auto* options = testing_support::child<eBtnsGrid>(dialog, "gbOpciones");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->geometry(), QRect(1, 2, 502, 300));
    // Buttons of 1200 x 1380 twips: 6 across, 3 down.
    EXPECT_EQ(options->slotsPerPage(), 18);
    EXPECT_EQ(options->BackColor(), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(dialog.timeoutSeconds(), 12);
}

} // namespace
