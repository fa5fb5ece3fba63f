/*
 * Drives the order screen as a waiter would, by touching products, pressing the line commands and
 * typing codes, and checks what ends up in the order. Each action is followed from the control
 * through its collection of lines to the grid row text and the total, and in several tests to the
 * signals the host receives. Dialogs and messages open while the click or key press is still being
 * handled, so their scripted answers must be set up before the action. Prices shown to the user
 * include tax, whereas the signal for an added product carries the price without it.
 */
#include "controls/fingerkit/comanda/tests/ComandaScreen.h"
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/salesrules/SalesRules.h"
#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/widgets/TouchButton.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace fingerkit {
namespace {

using testing_support::child;

class ComandaLinesDbTest : public testing::ComandaReadyScreen
{
protected:
    // Looks the product up by its caption in the product bar, so it must be among the products
    // currently offered there.
    void touchProduct(const QString& description) { touch(*productos, description); }
    void typeCode(const QString& code)
    {
        // The Return key is what starts the search; setting the text alone orders nothing. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        auto* box = child<QLineEdit>(*control, "txtUserCommand");
        ASSERT_TRUE(box);
        box->setText(code);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

TEST_F(ComandaLinesDbTest, TouchingAProductTwiceMakesOneLineOfTwo)
{
    QSignalSpy added(control.get(), &ctrComanda::OnAddElement);
    touchProduct(QStringLiteral("Refresco de cola"));
    touchProduct(QStringLiteral("Refresco de cola"));
    ASSERT_EQ(control->ComandaCol()->Count(), 1);
    // The second touch raises the quantity of the existing line instead of adding another, yet
    // OnAddElement is still emitted for it.
    EXPECT_EQ(control->ComandaCol()->Item(1)->ImporteBase().Cantidad, 2);
    ASSERT_EQ(added.count(), 2);
    EXPECT_EQ(added.at(1).at(0).toString(), QStringLiteral("Refresco de cola"));
    // The signal reports the unit price before tax, 30, even for the second unit. The row shows
    // 34.80, which is 30 plus 16%, and 2 x 34.80 = 69.60.
    EXPECT_EQ(added.at(1).at(1).value<Currency>(), Currency::fromUnits(30));
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(rowText(0), QStringLiteral("Refresco de cola\r2 X $ 34.80 = $ 69.60"));
    EXPECT_EQ(total(), QStringLiteral("$ 69.60"));
    EXPECT_TRUE(control->HayLineaSeleccionada());
    // Two lines of text, in a row a finger high.
    EXPECT_EQ(grid->rowHeight(0), std::max(vb::TwipsToPixels(500), widgets::kTouchSize + 1));
}

TEST_F(ComandaLinesDbTest, EachPartOfALineIsShownOnALineOfItsOwn)
{
    // Setting a course adds a third part to the row text after description and amounts, hence the
    // two carriage returns.
    touchProduct(QStringLiteral("Agua embotellada"));
    click("cmdTiempo1");
    ASSERT_EQ(rowText(0).count(QLatin1Char('\r')), 2);
    // What the grid draws for the row: three lines, not one run-on text.
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    option.features |= QStyleOptionViewItem::WrapText;
    // The delegate is asked for its size directly, so the test needs no painting. A width below
    // that of the whole text on one line shows that the parts are really broken up.
    const QSize hint = grid->itemDelegate()->sizeHint(option, grid->model()->index(0, 0));
    EXPECT_GE(hint.height(), 3 * QFontMetrics(grid->font()).lineSpacing());
    EXPECT_LT(hint.width(), QFontMetrics(grid->font()).horizontalAdvance(rowText(0)));
}

TEST_F(ComandaLinesDbTest, QuantityCourseAndRemoval)
{
    // The course button acts on the selected line; with none selected, even the current course
    // stays at 0.
    click("cmdTiempo1");
    EXPECT_EQ(control->TiempoActual(), 0) << "no line selected: nothing happens";
    touchProduct(QStringLiteral("Agua embotellada"));
    // No line has to be picked first, because a product just touched leaves its line selected.
    click("cmdMas");
    EXPECT_EQ(rowText(0), QStringLiteral("Agua embotellada\r2 X $ 29.00 = $ 58.00"));
    click("cmdTiempo1");
    EXPECT_EQ(control->TiempoActual(), 2);
    EXPECT_EQ(rowText(0).section(QLatin1Char('\r'), -1), QStringLiteral("2do. Tiempo"));
    touchProduct(QStringLiteral("Cerveza"));
    EXPECT_EQ(control->ComandaCol()->Item(2)->Tiempo, 2) << "new lines take the current course";
    // Two waters at 29.00 and one beer at 52.20: 58.00 + 52.20 = 110.20.
    EXPECT_EQ(total(), QStringLiteral("$ 110.20"));

    {  // the beer, quantity 1
        // Taking one away from a quantity of 1 would leave nothing, so cmdMenos asks the same
        // question as cmdQuitar. Answering No keeps both lines.
        ScriptedMessages script;
        script.expectMessage(ui::Answer::No, QString::fromUtf8("¿Desea quitar este producto?"));
        click("cmdMenos");
    }
    ASSERT_EQ(control->ComandaCol()->Count(), 2);
    {
        ScriptedMessages script;
        script.expectMessage(ui::Answer::Yes, QString::fromUtf8("¿Desea quitar este producto?"));
        click("cmdQuitar");
    }
    EXPECT_EQ(control->ComandaCol()->Count(), 1);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(total(), QStringLiteral("$ 58.00"));
    {
        ScriptedMessages script;
        script.expectMessage(ui::Answer::Yes, QString::fromUtf8("¿Desea quitar este producto?"));
        // The row is selected explicitly, so this removal does not depend on where the selection
        // went after the beer was removed.
        grid->setCurrentCell(0, 0);
        click("cmdQuitar");
    }
    EXPECT_EQ(control->ComandaCol()->Count(), 0);
    EXPECT_EQ(grid->rowCount(), 1) << "the empty row stays";
    EXPECT_EQ(total(), QStringLiteral("$ .00"));
    // Accepting an order without lines only shows the message; the host must not receive
    // OnOkButton for it.
    QSignalSpy ok(control.get(), &ctrComanda::OnOkButton);
    {
        ScriptedMessages script;
        script.expectMessage(ui::Answer::Ok, QStringLiteral("Aun no ha indicado los elementos para ésta orden."));
        click("cmdAceptar");
    }
    EXPECT_EQ(ok.count(), 0);
}

TEST_F(ComandaLinesDbTest, ARecipeOfTwoCentresAsksForOne)
{
    // Product 13, the quesadilla, is already prepared in centre 1. With the second link the
    // control can no longer choose by itself and has to ask.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CProduccion_Producto_ (ICentrosProduccion, IProductos) "
                                             "VALUES (2, 13)")));
    QSignalSpy modal(control.get(), &ctrComanda::OnFrmModalOnScreen);
    ScriptedDialogs dialogs;
    QString title;
    // Runs inside touchProduct, while the dialog is open. The title is copied out because the
    // dialog is checked only after it has closed.
    dialogs.expectDialog(QStringLiteral("dlgSelOpt"), [&](QDialog& d) {
        title = d.windowTitle();
        auto* options = child<eBtnsGrid>(d, "gbOpciones");
        QTest::mouseClick(options->button(1), Qt::LeftButton);  // Barra
        return d.result();
    });
    touchProduct(QStringLiteral("Quesadilla"));
    EXPECT_EQ(title, QString::fromUtf8("Seleccione el centro de producción"));
    ASSERT_EQ(control->ComandaCol()->Count(), 1);
    EXPECT_EQ(control->ComandaCol()->Item(1)->CProduccion, 2);
    // The host is told twice, with true before the dialog appears and false once it has gone, so
    // the two signals must stay paired.
    ASSERT_EQ(modal.count(), 2);
    EXPECT_TRUE(modal.at(0).at(0).toBool());
    EXPECT_FALSE(modal.at(1).at(0).toBool());
}

TEST_F(ComandaLinesDbTest, OrderingByCode)
{
    // Product 12 now answers to the same code as product 11, so a single code matches two products
    // and the user has to choose.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar1 = 'TACO-RES' WHERE Sys_PK = 12")));
    QSignalSpy added(control.get(), &ctrComanda::OnAddElement);
    {
        ScriptedDialogs dialogs;
        QStringList offered;
        QString title;
        dialogs.expectDialog(QStringLiteral("dlgSelOpt"), [&](QDialog& d) {
            title = d.windowTitle();
            auto* options = child<eBtnsGrid>(d, "gbOpciones");
            offered << options->button(1)->Caption() << options->button(2)->Caption();
            QTest::mouseClick(options->button(2), Qt::LeftButton);
            return d.result();
        });
        // Surrounding blanks and letter case do not count: " taco-res " finds TACO-RES.
        typeCode(QStringLiteral(" taco-res "));
        EXPECT_EQ(title, QStringLiteral("Seleccione un elemento de la lista"));
        EXPECT_EQ(offered, (QStringList{QStringLiteral("Tacos de res"), QStringLiteral("Enchiladas de pollo")}));
    }
    ASSERT_EQ(control->ComandaCol()->Count(), 1);
    EXPECT_EQ(control->ComandaCol()->Item(1)->PKProducto, 12);
    // Only the product dialog is scripted: with a single production centre the control fills it in
    // without asking.
    EXPECT_EQ(control->ComandaCol()->Item(1)->CProduccion, 1) << "its only centre";
    EXPECT_TRUE(child<QLineEdit>(*control, "txtUserCommand")->text().isEmpty());

    {
        ScriptedMessages script;
        script.expectMessage(ui::Answer::Ok, QString::fromUtf8("No se encontró ninguna coincidencia."));
        // The apostrophe must reach the query as plain data. The expected message is "no match",
        // not the database error tested further down.
        typeCode(QStringLiteral("X'1"));
        EXPECT_EQ(script.messagesSeen().value(0).icon, ui::Icon::Warning);
    }
    typeCode(QStringLiteral("   "));  // blank: nothing at all
    typeCode(QStringLiteral("AGUA"));
    EXPECT_EQ(control->ComandaCol()->Count(), 2);
    // Two products were ordered, by TACO-RES and by AGUA; the code without a match and the blank
    // one added neither a line nor a signal.
    EXPECT_EQ(added.count(), 2);

    // A failed query has its own message, so the user does not take a database error for an
    // unknown code.
    cnn().Close();
    ScriptedMessages script;
    script.expectMessage(ui::Answer::Ok, QStringLiteral("Error al consultar base de datos. "));
    typeCode(QStringLiteral("AGUA"));
}

TEST_F(ComandaLinesDbTest, TheHostFindsAndSelectsProducts)
{
    // FindFirst ignores letter case and accepts part of the description. It only finds: the count
    // below shows that it adds no line.
    EXPECT_TRUE(control->FindFirst(QStringLiteral("ENCHILADAS")));
    EXPECT_FALSE(control->FindFirst(QStringLiteral("pizza")));
    // SelectBySys_PK does order the product, like a touch on its button, and returns false without
    // adding a line when the key is not found.
    EXPECT_TRUE(control->SelectBySys_PK(20));
    EXPECT_FALSE(control->SelectBySys_PK(2));
    ASSERT_EQ(control->ComandaCol()->Count(), 1);
    EXPECT_EQ(control->ComandaCol()->Item(1)->PKProducto, 20);
}

} // namespace
} // namespace fingerkit
