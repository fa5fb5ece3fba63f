/*
 * Checks the order control as a whole: how its three bars are filled and refilled, which
 * workstation settings it obeys, what the host reads on accept, and how it lays itself out.
 * Setting up starts from the consumption centre; the production centre chosen then decides the
 * lines and products offered, and the line narrows the products further. Database tests therefore
 * change tables and settings before init(), which fills the bars. The last two tests need no
 * database, but they touch the library context shared by the controls and reset it at both ends.
 */
#include "controls/fingerkit/comanda/tests/ComandaScreen.h"
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/salesrules/SalesRules.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/widgets/TouchButton.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/widgets/TouchButton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace fingerkit {
namespace {

using testing_support::child;

// The captions of the item buttons a bar shows, in slot order.
QStringList captions(const eBtnsGrid& bar)
{
    // Counting starts at 1, so slot 0 is left out of the list.
    QStringList shown;
    for (int i = 1; i < bar.buttonCount(); ++i) {
        const GridButton* b = bar.button(i);
        // Hidden buttons and those whose tag starts with '@' are passed over; item buttons carry
        // the key of their row as tag, such as "11".
        if (b->isVisibleSetting() && !b->tagText().startsWith(QLatin1Char('@')))
            shown << b->Caption();
    }
    return shown;
}

QString checkedCaption(const eBtnsGrid& bar)
{
    // With nothing checked the result is an empty string, so a comparison fails with a readable
    // message instead of following a null pointer.
    const GridButton* chosen = bar.GetChecked();
    return chosen ? chosen->Caption() : QString();
}

class ComandaDbTest : public testing::ComandaScreen
{
protected:
    // Call it before init(): the tests read the defaults and captions that result from setting the
    // control up afterwards.
    void setSetting(const char* key, const char* value)
    {
        ASSERT_TRUE(settings::NodeVars().Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"),
                                             QLatin1String(key), QLatin1String(value)));
    }
};

TEST_F(ComandaDbTest, SetUpWithoutSettingsSelectsAnyCentreAndAllLines)
{
    init();
    EXPECT_EQ(captions(*produccion), (QStringList{QStringLiteral("Cualquier centro de producción"),
                                                  QStringLiteral("Barra"), QStringLiteral("Cocina"),
                                                  QStringLiteral("Artículos o servicios")}));
    EXPECT_EQ(checkedCaption(*produccion), QStringLiteral("Cualquier centro de producción"));
    EXPECT_EQ(captions(*lineas),
              (QStringList{QStringLiteral("Todas las líneas"), QStringLiteral("Barra"), QStringLiteral("Cocina")}));
    EXPECT_EQ(checkedCaption(*lineas), QStringLiteral("Todas las líneas"));
    // The consumption centre sells its "Menú" group, each product with its
    // price for one unit with taxes.
    EXPECT_EQ(productos->Rows(), 7);
    // The caption carries the price with tax: 85 plus 16% gives 98.60 for the first product. Only
    // two captions are compared, as the row count has covered the rest.
    EXPECT_EQ(captions(*productos).mid(0, 2), (QStringList{QStringLiteral("Tacos de res\r$ 98.60"),
                                                          QStringLiteral("Enchiladas de pollo\r$ 110.20")}));
    const GridButton* tacos = buttonCaptioned(*productos, QStringLiteral("Tacos de res"));
    ASSERT_TRUE(tacos);
    // The tag holds the product key, which ties a touched button to its product.
    EXPECT_EQ(tacos->tagText(), QStringLiteral("11"));
    EXPECT_EQ(tacos->HelpContextID(), 0);
    EXPECT_TRUE(control->FiltroElementosPorCentroConsumo());
}

TEST_F(ComandaDbTest, ACentreWithoutAGroupOffersEveryProduct)
{
    // Has to happen before init(), because the filter's answer for a centre is kept and a later
    // change to the same centre would go unnoticed.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE CConsumo SET uf_grupoprod = NULL WHERE Sys_PK = 1")));
    init();
    EXPECT_FALSE(control->FiltroElementosPorCentroConsumo());
    EXPECT_EQ(productos->Rows(), 11);
    EXPECT_EQ(captions(*lineas), (QStringList{QStringLiteral("Todas las líneas"), QStringLiteral("Barra"),
                                              QStringLiteral("Cocina"), QStringLiteral("Extras")}));
    // Another consumption centre is judged by its own group, not by the
    // first one's answer.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CConsumo (Sys_PK, Descripcion, Precio, uf_grupoprod) "
                                             "VALUES (2, 'Terraza', 1, 1)")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CConsumo_CProduccion_ (IConsumo, ICProduccion) "
                                             "VALUES (2, 2)")));
    // The same control moves to centre 2, which has a group again. Reusing the answer kept for
    // centre 1 would leave all 11 products on the bar.
    control->InitInterface(&cnn(), nullptr, 2);
    EXPECT_TRUE(control->FiltroElementosPorCentroConsumo());
    EXPECT_EQ(productos->Rows(), 7) << "the group's products";
    // The lines are listed per consumption centre, so the new centre shows nothing but "Todas las
    // líneas", although its group still supplies products.
    EXPECT_EQ(captions(*lineas).size(), 1) << "no lines listed for the new centre";
}

TEST_F(ComandaDbTest, TouchingACentreAndALineRefillsTheBars)
{
    init();
    GridButton* barra = buttonCaptioned(*produccion, QStringLiteral("Barra"));
    ASSERT_TRUE(barra);
    // Choosing a production centre refills both the line bar and the product bar, with no line
    // touched.
    QTest::mouseClick(barra, Qt::LeftButton);
    EXPECT_EQ(checkedCaption(*produccion), QStringLiteral("Barra"));
    EXPECT_EQ(captions(*lineas), (QStringList{QStringLiteral("Todas las líneas"), QStringLiteral("Barra")}));
    EXPECT_EQ(captions(*productos), (QStringList{QStringLiteral("Refresco de cola\r$ 34.80"),
                                                 QStringLiteral("Agua embotellada\r$ 29.00"),
                                                 QStringLiteral("Cerveza\r$ 52.20")}));

    // The order matters: while centre Barra is chosen, the line bar has no "Cocina" button, so the
    // centre must be changed first. Both bars use that caption, which is why the bar is passed
    // along.
    touch(*produccion, QStringLiteral("Cocina"));
    touch(*lineas, QStringLiteral("Cocina"));
    EXPECT_EQ(checkedCaption(*lineas), QStringLiteral("Cocina"));
    EXPECT_EQ(productos->Rows(), 4);
    EXPECT_EQ(captions(*productos).value(3), QStringLiteral("Plato combinado\r$ 139.20"));
}

TEST_F(ComandaDbTest, DefaultsComeFromTheWorkstationSettings)
{
    // The settings are stored as text and hold keys: 2 is the production centre Barra and 3 the
    // line Barra, two different things with the same caption.
    setSetting("defCPcomanda", "2");
    setSetting("defLineacomanda", "3");
    init();
    EXPECT_EQ(control->DefaultCProduccion(), 2);
    EXPECT_EQ(control->DefaultLinea(), 3);
    EXPECT_EQ(checkedCaption(*produccion), QStringLiteral("Barra"));
    EXPECT_EQ(checkedCaption(*lineas), QStringLiteral("Barra"));
    EXPECT_EQ(productos->Rows(), 3);

    // Back at the defaults after the user went elsewhere.
    touch(*produccion, QStringLiteral("Cocina"));
    // The defaults are applied again without a new setup, and the products follow them back to the
    // 3 of Barra.
    control->ChangeToDefaultSection();
    EXPECT_EQ(checkedCaption(*produccion), QStringLiteral("Barra"));
    EXPECT_EQ(productos->Rows(), 3);

    // A setting that is no whole number counts as none; a missing centre
    // falls back to "any centre".
    setSetting("defCPcomanda", "2.5");
    setSetting("defLineacomanda", "99");
    init();
    EXPECT_EQ(control->DefaultCProduccion(), 0);
    EXPECT_EQ(checkedCaption(*produccion), QStringLiteral("Cualquier centro de producción"));
    EXPECT_EQ(checkedCaption(*lineas), QStringLiteral("Todas las líneas"));
}

TEST_F(ComandaDbTest, PricesCanBeLeftOffTheButtons)
{
    setSetting("cNoMostrarPrecio", "1");
    init();
    // The separator goes with the price: the caption is the bare description, with no carriage
    // return at its end.
    EXPECT_EQ(captions(*productos).value(0), QStringLiteral("Tacos de res"));
}

TEST_F(ComandaDbTest, AFailedProductQueryEmptiesTheBar)
{
    init();
    ASSERT_GT(productos->Rows(), 0);
    cnn().Close();
    touch(*lineas, QStringLiteral("Barra"));
    // Products of the previous line must not stay on the bar after a failed query, where they
    // could still be touched as if they belonged to the new one.
    EXPECT_EQ(productos->Rows(), 0);
    EXPECT_TRUE(captions(*productos).isEmpty());
    EXPECT_EQ(captions(*lineas).size(), 3) << "the line bar keeps what it had";
}

TEST_F(ComandaDbTest, TheHostReadsTheOrderByNameOnAccept)
{
    init();
    QSignalSpy ok(control.get(), &ctrComanda::OnOkButton);
    QSignalSpy cancel(control.get(), &ctrComanda::OnCancelButton);
    {
        ScriptedMessages script;
        script.expectMessage(ui::Answer::Ok, QStringLiteral("Aun no ha indicado los elementos para ésta orden."));
        // An order without lines is refused with a message and no OnOkButton, whereas cancelling
        // is reported to the host at once.
        click("cmdAceptar");
    }
    EXPECT_EQ(ok.count(), 0);
    click("cmdCancelar");
    EXPECT_EQ(cancel.count(), 1);

    // A line priced as the product bar prices it.
    auto line = std::make_shared<cItemAB>();
    line->PKProducto = 11;
    line->Descripcion = QStringLiteral("Tacos de res");
    control->GuardarPreciosImpuestos(0, *line);
    line->setImporteBase(control->ImporteVenta(0, 2, Currency(), -1, &control->productBar()));
    control->ComandaCol()->Add(line);
    // The total is refreshed explicitly after adding to the collection: 2 x 98.60 = 197.20.
    control->ActualizarTotal();
    EXPECT_EQ(total(), QStringLiteral("$ 197.20"));

    // Values go in and come out by property name, as for a host that does not know the class.
    // Renaming a property would still compile and fail only here.
    control->setProperty("Venta_SysPK", 40);
    control->setProperty("Mesero_SysPK", 2);
    control->setProperty("NotasGenerales", QStringLiteral("Mesa junto a la ventana"));
    std::shared_ptr<cItemABCol> read;
    // The order is read while OnOkButton is being emitted, the moment at which a host collects it.
    // The shared pointer keeps the collection alive for the checks after the click.
    QObject::connect(control.get(), &ctrComanda::OnOkButton, control.get(), [&] {
        read = control->property("ComandaCol").value<std::shared_ptr<cItemABCol>>();
        EXPECT_EQ(control->property("NotasGenerales").toString(), QStringLiteral("Mesa junto a la ventana"));
        EXPECT_EQ(control->property("Venta_SysPK").toInt(), 40);
        EXPECT_EQ(control->property("Mesero_SysPK").toInt(), 2);
    });
    click("cmdAceptar");
    EXPECT_EQ(ok.count(), 1);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Count(), 1);
    // The unit price stays free of tax, while the tax amount covers the whole line: 2 x 85 x 0.16
    // = 27.20, and 170 + 27.20 = 197.20.
    EXPECT_EQ(read->Item(1)->ImporteBase().PrecioU, Currency::fromUnits(85));
    EXPECT_EQ(read->Item(1)->ImporteBase().I1, Currency::fromDouble(27.20));
}

TEST_F(ComandaDbTest, ClearEmptiesTheOrderAndKeepsTheDecimals)
{
    // The spy is connected before InitInterface so that the clearing done during setup is counted;
    // the later Clear() then brings the count to 2.
    QSignalSpy freed(control.get(), &ctrComanda::OnFreeFocusedOcject);
    control->InitInterface(&cnn(), nullptr, 1);
    EXPECT_EQ(freed.count(), 1) << "InitInterface clears once";
    // A line without prices is enough here: it adds nothing to the total, which reads "$ .00".
    control->ComandaCol()->Add(std::make_shared<cItemAB>());
    control->setNotasGenerales(QStringLiteral("x"));
    control->ActualizarTotal();
    EXPECT_EQ(total(), QStringLiteral("$ .00"));

    control->Clear();
    EXPECT_EQ(freed.count(), 2);
    EXPECT_EQ(control->ComandaCol()->Count(), 0);
    EXPECT_TRUE(control->NotasGenerales().isEmpty());
    // After Clear() the total is blank, not "$ .00", which is what an order reduced to no lines or
    // a sum of zero shows.
    EXPECT_TRUE(total().isEmpty());
    EXPECT_EQ(control->DecimalesDinero(), 2);
    EXPECT_EQ(context().moneyDecimals(), 2);
    // One empty row remains in the grid, as when the last line is removed.
    EXPECT_EQ(child<QTableWidget>(*control, "Grid")->rowCount(), 1);
    EXPECT_EQ(productos->Rows(), 7) << "the bars keep their content";
}

TEST_F(ComandaDbTest, TheHostCanSetItUpByName)
{
    // invokeMethod matches the method name and the argument types at run time and returns false if
    // no signature fits, so the connection has to be passed as a plain QObject pointer. The last
    // two numbers are the default production centre, 2, and line, 0.
    ASSERT_TRUE(QMetaObject::invokeMethod(control.get(), "InitInterface", Q_ARG(QObject*, &cnn()),
                                          Q_ARG(QObject*, nullptr), Q_ARG(qint32, 1), Q_ARG(qint32, 2),
                                          Q_ARG(qint32, 0)));
    EXPECT_EQ(control->property("adocnn").value<QObject*>(), &cnn());
    EXPECT_EQ(checkedCaption(*produccion), QStringLiteral("Barra"));
}

TEST(ComandaLayout, KeepsTheLeftColumnAndSizesTheCentreButtons)
{
    // The context outlives a single control, so it is reset before and after; otherwise values
    // from one test would leak into the next.
    context().reset();
    ctrComanda control;
    control.resize(vb::TwipsToPixels(9105), vb::TwipsToPixels(6585));
    // A hidden widget gets its resize event only when shown, so the positions are read after
    // show().
    control.show();
    auto* grid = child<QTableWidget>(control, "Grid");
    auto* produccion = child<eBtnsGrid>(control, "gbProduccion");
    auto* productos = child<eBtnsGrid>(control, "gbProductos");
    ASSERT_TRUE(grid && produccion && productos);
    EXPECT_EQ(grid->width(), vb::TwipsToPixels(3630));
    // The order grid fills the left 3630 twips. The centre bar starts where it ends and takes 4710
    // - 3630 = 1080 twips before the products begin.
    EXPECT_EQ(produccion->x(), vb::TwipsToPixels(3630));
    EXPECT_EQ(productos->x(), vb::TwipsToPixels(4710));
    // However short the bar, its buttons stay a finger high.
    const int finger = vb::PixelsToTwips(widgets::kTouchSize);
    EXPECT_GE(produccion->HeightButtons(), finger);

    // Room for fewer than three rows of buttons: a third of the bar each.
    // The bar is what the line commands below it leave.
    const int strip = child<QWidget>(control, "picBottom")->height();
    // The height is built from the measured strip so that the bar gets about 2400 twips; one pixel
    // of tolerance allows for rounding. A third of that is 800 twips, unless a finger needs more.
    control.resize(vb::TwipsToPixels(9105), strip + vb::TwipsToPixels(2400 + 15));
    EXPECT_NEAR(produccion->height(), vb::TwipsToPixels(2400), 1);
    EXPECT_GE(produccion->HeightButtons(), finger);
    // The minimum height must not push a button beyond the bar itself.
    EXPECT_LE(vb::TwipsToPixels(int(produccion->HeightButtons())), produccion->height());
    // QRect::bottom() is the last row inside the rectangle, hence the height minus 1: the strip
    // ends flush with the control.
    EXPECT_EQ(child<QWidget>(control, "picBottom")->geometry().bottom(), control.height() - 1);

    // With plenty of room the buttons are at least 900 twips high, more than the third of the
    // short bar above.
    control.resize(vb::TwipsToPixels(9105), vb::TwipsToPixels(3435 + 9000));
    EXPECT_GE(produccion->HeightButtons(), 900);
    context().reset();
}

TEST(ComandaLibraryValues, TheLastControlSetsTheDecimalsForAll)
{
    context().reset();
    ctrComanda first;
    ctrComanda second;
    first.setDecimalesDinero(2);
    EXPECT_EQ(context().moneyDecimals(), 2);
    second.setMetodoPorcentajes(3);
    // The percentage method lives in the shared context, so a value set through one control is
    // read back through the other.
    EXPECT_EQ(first.MetodoPorcentajes(), 3);
    // Decimals are held twice: the context takes the last value set by either control, while each
    // control prices with the number it was given itself.
    second.setDecimalesDinero(0);
    EXPECT_EQ(context().moneyDecimals(), 0);
    EXPECT_EQ(first.DecimalesDinero(), 2) << "its own pricing keeps its own";
    context().reset();
}

} // namespace
} // namespace fingerkit
