/*
 * Works the back office on a desktop the way a person does, from the log-in to a product's editor,
 * the customer search and the sales desk. Each test runs its steps inside person.run, first
 * setting the on-screen keyboard on or off, then logging in by the matching keyboard. Where the
 * tests look at widgets, settings or the database themselves, they do so in a callback given to
 * person.gui or person.touchSpot. Every touch that opens or closes a window is followed by
 * expectInFront, so the next step does not begin on the wrong window.
 */
#include "backoffice/host/systemtests/Backoffice.h"
#include "pos/shared/tests/DesktopPerson.h"

#include "framework/catalogkit/QueryBrowser.h"
#include "framework/settings/NodeVars.h"
#include "framework/widgets/WorkArea.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>

namespace {

using system_tests::BackofficeSystemTest;
using system_tests::DesktopPerson;
using system_tests::OnDesktop;

// The back office on a workstation with a window manager, used by mouse and
// physical keyboard or by touch, through the X server.
class BackofficeDesktopTest : public OnDesktop<BackofficeSystemTest>
{
protected:
    // The sample workstation with its on-screen keyboard switched on or off
    // (the configuration's "Mostrar teclado en pantalla").
    void workstationWithKeyboard(bool shown)
    {
        // The setting is written between two starts. The first program is killed before the write,
        // and the start on the desktop below is the one that runs with the new value.
        person.gui([this, shown] {
            startProgram(QStringLiteral("Ejemplo/"));
            killProgram();
            settings::NodeVars node;
            node.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("cMostrarTeclado"),
                     shown ? QStringLiteral("1") : QStringLiteral("0"));
        });
        startOnDesktop(QStringLiteral("Ejemplo/"));
    }
    // The log-in, typed as the workstation types: on its physical keyboard
    // or on the docked one.
    void logIn(bool byTouch)
    {
        // This logIn takes a bool and thereby hides the logIn without arguments that the other
        // tests call on the base fixture.
        person.expectInFront(QStringLiteral("frmLogIn"), QStringLiteral("the start"));
        for (const char* box : {"Text1", "Text2"}) {
            person.touch(QString::fromLatin1(box), QStringLiteral("frmLogIn"));
            // The touch before this puts the typing into the box. Even by touch no entry dialog
            // comes up here, so the docked keyboard writes straight into the log-in.
            if (byTouch)
                person.typeOnKeyboard(QStringLiteral("admin"));
            else
                person.typeOnPhysicalKeyboard(QStringLiteral("admin"));
        }
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("frmLogIn"));
        person.expectInFront(QStringLiteral("frmBackoffice"), QStringLiteral("the log-in"));
    }
    // The beer of the line "Barra" opened in its editor.
    void openTheBeer()
    {
        person.touch(QStringLiteral("mnuProductosPorTipo"), QStringLiteral("frmBackoffice"));
        person.touchRow(QStringLiteral("lstGrupos"), QStringLiteral("frmBackoffice"), QStringLiteral("Barra"));
        person.touchSpot(
            [] {
                // An empty Spot says that there is nothing to touch at the moment: no browser, a
                // hidden view, or fewer than the three rows needed to reach row 2.
                auto* browser = qobject_cast<catalogkit::cQueryBrw*>(DesktopPerson::shown(QStringLiteral("cQueryBrw")));
                QAbstractItemView* view = browser ? browser->view() : nullptr;
                if (!view || !view->isVisible() || view->model()->rowCount() < 3)
                    return DesktopPerson::Spot{};
                // A hidden column has an empty rectangle, so the first column that takes up room
                // is the one touched.
                for (int column = 0; column < view->model()->columnCount(); ++column) {
                    const QRect rect = view->visualRect(view->model()->index(2, column));
                    if (!rect.isEmpty())
                        return DesktopPerson::Spot{view->viewport(), rect};
                }
                return DesktopPerson::Spot{};
            },
            QStringLiteral("the third product of the line"));
        // The row was picked by its place, not by its name. This check ties it to key 21, the
        // record storedName reads later; a missing browser gives 0 and fails.
        EXPECT_EQ(person.gui([] {
            auto* browser = qobject_cast<catalogkit::cQueryBrw*>(DesktopPerson::shown(QStringLiteral("cQueryBrw")));
            return browser ? browser->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong() : 0;
        }),
                  21);
        person.touch(QStringLiteral("cmdEditar"), QStringLiteral("frmBackoffice"));
        person.expectInFront(QStringLiteral("dlgProducto"), QStringLiteral("the editor's opening"));
    }
    // Touches a control of a window, paging the area it scrolls in down on
    // its scroll bar first, as a finger does it, until the control shows
    // whole (an entry of the main window's menu, a box of the sales desk's
    // detail).
    void touchScrolledTo(const QString& name, const QString& window = QStringLiteral("frmBackoffice"))
    {
        // Looks the control up afresh on each call, so no pointer is kept from one page to the
        // next.
        const auto entry = [&name, &window] { return DesktopPerson::shown(name, window); };
        // The control shows whole when its visible part equals its own rectangle. If 25 of 40
        // pixels of its height show, the two differ and another page is turned; if it shows whole
        // at once, no page is. After 30 pages the loop gives up, so a control that never appears
        // cannot hold the test for ever.
        for (int page = 0; page < 30 && !person.gui([&] {
                 QWidget* e = entry();
                 return e && e->visibleRegion().boundingRect() == e->rect();
             });
             ++page)
            person.touchSpot(
                [&] {
                    QWidget* e = entry();
                    QAbstractScrollArea* area = nullptr;
                    // Climbs from the control through its parents to the nearest scroll area. If
                    // the control is not there, the area stays null and an empty Spot is returned
                    // below.
                    for (QWidget* w = e; w && !area; w = w->parentWidget())
                        area = qobject_cast<QAbstractScrollArea*>(w);
                    QScrollBar* bar = area ? area->verticalScrollBar() : nullptr;
                    if (!bar || !bar->isVisible())
                        return DesktopPerson::Spot{};
                    // The bar's track below its slider: a touch there pages down.
                    QStyleOptionSlider option;
                    // The style needs the bar's state to tell where its parts lie. initFrom fills
                    // in only what all widgets share, so orientation, range, position and steps
                    // are copied by hand; without them the slider would be worked out in the wrong
                    // place.
                    option.initFrom(bar);
                    option.orientation = bar->orientation();
                    option.minimum = bar->minimum();
                    option.maximum = bar->maximum();
                    option.sliderPosition = bar->sliderPosition();
                    option.sliderValue = bar->value();
                    option.singleStep = bar->singleStep();
                    option.pageStep = bar->pageStep();
                    const QRect track =
                        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
                    // With the slider at or near the bottom there is no track left to touch.
                    if (track.height() < 4)
                        return DesktopPerson::Spot{};
                    // A band 4 pixels high in the middle of the track, clear of the slider and the
                    // arrow. For a track from y 100 with height 60 the centre is 129, so the band
                    // covers 127 to 130.
                    return DesktopPerson::Spot{bar, QRect(track.x(), track.center().y() - 2, track.width(), 4)};
                },
                QStringLiteral("the scroll bar that shows ") + name);
        person.touch(name, window);
    }
    // Reads the name from the database, not from the editor, and so tells whether accepting the
    // editor stored it.
    QString storedName()
    {
        return person.gui(
            [this] { return scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = 21")).toString(); });
    }
};

// With the on-screen keyboard off, touching the box must only put the cursor in it. The typed text
// is added to the name already there, hence the checks on how the name ends.
TEST_F(BackofficeDesktopTest, OnAMouseAndKeyboardWorkstationAProductsNameIsTypedStraightIntoItsBox)
{
    person.run([this] {
        workstationWithKeyboard(false);
        logIn(false);
        openTheBeer();
        // Shows that the editor came up with the product's name loaded before anything is added to
        // it.
        const QString before = person.textOf(QStringLiteral("txtDescripcion"), QStringLiteral("dlgProducto"));
        ASSERT_FALSE(before.isEmpty());
        person.touch(QStringLiteral("txtDescripcion"), QStringLiteral("dlgProducto"));
        // The box takes the typing: no touch entry comes over the editor.
        person.typeOnPhysicalKeyboard(QStringLiteral(" oscura"));
        person.expectInFront(QStringLiteral("dlgProducto"), QStringLiteral("the name typed"));
        person.shot(QStringLiteral("articulo"));
        EXPECT_TRUE(person.textOf(QStringLiteral("txtDescripcion"), QStringLiteral("dlgProducto")).endsWith(
            QStringLiteral(" oscura")));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgProducto"));
        person.expectInFront(QStringLiteral("frmBackoffice"), QStringLiteral("the editor accepted"));
        // Checked only once the main window is in front again, when the editor has been accepted
        // and closed.
        EXPECT_TRUE(storedName().endsWith(QStringLiteral(" oscura"))) << storedName().toStdString();
    });
}

// The counterpart of the test before it: with the on-screen keyboard on, the same box opens
// dlgTexto, and the text travels from there to the editor and, on accepting, to the database.
TEST_F(BackofficeDesktopTest, OnATouchWorkstationAProductsNameIsTypedOnTheEntryKeyboardAndTheEditorIsInFrontAgain)
{
    person.run([this] {
        workstationWithKeyboard(true);
        logIn(true);
        openTheBeer();
        person.touch(QStringLiteral("txtDescripcion"), QStringLiteral("dlgProducto"));
        person.expectInFront(QStringLiteral("dlgTexto"), QStringLiteral("the name touched"));
        // Empties the entry of the old name first, since the whole text is compared below, not
        // just its end.
        person.touchCaption(QStringLiteral("Borrar"), QStringLiteral("dlgTexto"));
        // Typed on the keyboard inside the dialog, named kb, not on the docked one used for the
        // log-in.
        person.typeOn(QStringLiteral("kb"), QStringLiteral("dlgTexto"), QStringLiteral("CERVEZA OSCURA"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgTexto"));
        person.expectInFront(QStringLiteral("dlgProducto"), QStringLiteral("the name typed"));
        EXPECT_EQ(person.textOf(QStringLiteral("txtDescripcion"), QStringLiteral("dlgProducto")),
                  QStringLiteral("CERVEZA OSCURA"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgProducto"));
        person.expectInFront(QStringLiteral("frmBackoffice"), QStringLiteral("the editor accepted"));
        EXPECT_EQ(storedName(), QStringLiteral("CERVEZA OSCURA"));
    });
}

// The product editor and the entry keyboard it opens, on a touch
// workstation, as the window manager frames them: both pass the screen
// registry's check (texts, targets, places, the keyboard's room).
TEST_F(BackofficeDesktopTest, OnATouchWorkstationTheProductEditorAndItsEntryKeyboardFitTheirFramedWindows)
{
    person.run([this] {
        workstationWithKeyboard(true);
        logIn(true);
        // Each window is checked while it is the one in front, before the next is opened over it.
        expectFits(QStringLiteral("frmBackoffice"), QStringLiteral("backoffice"), QStringLiteral("frmBackoffice"));
        openTheBeer();
        expectFits(QStringLiteral("dlgProducto"), QStringLiteral("backoffice"), QStringLiteral("dlgProducto"));
        person.touch(QStringLiteral("txtDescripcion"), QStringLiteral("dlgProducto"));
        person.expectInFront(QStringLiteral("dlgTexto"), QStringLiteral("the name touched"));
        expectFits(QStringLiteral("dlgTexto"), QStringLiteral("backoffice"), QStringLiteral("dlgTexto"));
        // Left by cancelling, as nothing was typed and only the fit of the windows matters here.
        person.touch(QStringLiteral("cmdCancelar"), QStringLiteral("dlgTexto"));
        person.expectInFront(QStringLiteral("dlgProducto"), QStringLiteral("the entry keyboard left"));
    });
}

TEST_F(BackofficeDesktopTest, OnATouchWorkstationTheCustomerSearchLiesWholeAboveTheDockedKeyboard)
{
    person.run([this] {
        workstationWithKeyboard(true);
        logIn(true);
        touchScrolledTo(QStringLiteral("mnuRelaciones"));
        person.expectInFront(QStringLiteral("dlgBuscar"), QStringLiteral("the customer relations"));
        person.shot(QStringLiteral("buscar-clientes"));
        // Its frame, and so every control in it, above the keyboard.
        EXPECT_EQ(person.gui([] {
            QWidget* search = DesktopPerson::shown(QStringLiteral("dlgBuscar"));
            if (!search)
                return QString("no search");
            // The frame the window manager draws counts too: a title bar or border reaching
            // outside the area fails the check, even if the contents fit.
            const QRect frame = search->frameGeometry();
            const QRect area = widgets::workArea(search);
            // An empty string stands for success; otherwise the text puts both rectangles into the
            // failure message. For example, "(0,300 800x400) outside (0,0 800x600)" tells of a
            // window ending at 700 where the area ends at 600.
            return area.contains(frame) ? QString() : QStringLiteral("(%1,%2 %3x%4) outside (%5,%6 %7x%8)")
                                                          .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                          .arg(frame.height()).arg(area.x()).arg(area.y())
                                                          .arg(area.width()).arg(area.height());
        }),
                  QString());
        person.touch(QStringLiteral("Command3"), QStringLiteral("dlgBuscar"));
        person.expectInFront(QStringLiteral("frmBackoffice"), QStringLiteral("the search cancelled"));
    });
}


TEST_F(BackofficeDesktopTest, OnATouchWorkstationANoteIsTypedOnTheDockedKeyboardIntoTheSalesDeskLeftOpenBesideTheMenu)
{
    person.run([this] {
        workstationWithKeyboard(true);
        logIn(true);
        // A prospect of nobody's, received: the administrator's desk lists it.
        ASSERT_TRUE(person.gui([this] {
            // The identifier D1 is given here so that the check on the registered note can find
            // this prospect's key again.
            return db().Execute(QStringLiteral("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_Empresa, uf_Status) "
                                               "VALUES ('D1', 'Rosa Gil', 'Hotel Sol', 0)"));
        }));
        touchScrolledTo(QStringLiteral("mnuFuerzaVentas"));
        person.expectInFront(QStringLiteral("frmFuerzaVentas"), QStringLiteral("the sales desk opened"));
        person.touchRow(QStringLiteral("lvw"), QStringLiteral("frmFuerzaVentas"), QStringLiteral("Rosa Gil"));
        // Brings the box into view within the desk's own scrolling detail, and the touch that ends
        // it gives the box the typing.
        touchScrolledTo(QStringLiteral("txtText"), QStringLiteral("frmFuerzaVentas"));
        // The desk is no modal dialog: the docked keyboard types into it, and
        // it stays the window in use.
        person.typeOnKeyboard(QStringLiteral("Llamar el lunes"));
        person.expectInFront(QStringLiteral("frmFuerzaVentas"), QStringLiteral("the note typed"));
        person.shot(QStringLiteral("fuerza-de-ventas-nota"));
        EXPECT_EQ(person.textOf(QStringLiteral("txtText"), QStringLiteral("frmFuerzaVentas")),
                  QStringLiteral("Llamar el lunes"));
        person.touch(QStringLiteral("cmdIntro"), QStringLiteral("frmFuerzaVentas"));
        person.expectInFront(QStringLiteral("frmFuerzaVentas"), QStringLiteral("the note registered"));
        // Looks for the note by its text and its prospect together: 1 means that it was registered
        // once and with Rosa Gil.
        EXPECT_EQ(person.gui([this] {
            return count(QStringLiteral("SELECT COUNT(*) FROM xt_biticontact WHERE uf_Mensaje = 'Llamar el lunes' "
                                        "AND uf_Iicontact = (SELECT Sys_PK FROM ut_icontact WHERE Sys_GUID = 'D1')"));
        }),
                  1);
        // A call answered: its summary is typed on the docked keyboard too.
        for (const char* step : {"cmdLlamar", "cmdContesta", "cmdCallCon_6"})
            touchScrolledTo(QString::fromLatin1(step), QStringLiteral("frmFuerzaVentas"));
        // Touching this box moves the typing away from the note; the check below then finds the
        // summary alone in it.
        touchScrolledTo(QStringLiteral("txtResCall"), QStringLiteral("frmFuerzaVentas"));
        person.typeOnKeyboard(QStringLiteral("Quiere precios"));
        person.expectInFront(QStringLiteral("frmFuerzaVentas"), QStringLiteral("the call summary typed"));
        EXPECT_EQ(person.textOf(QStringLiteral("txtResCall"), QStringLiteral("frmFuerzaVentas")),
                  QStringLiteral("Quiere precios"));
        // The summary is only typed, not registered, so its check reads the box and has to come
        // before the desk is closed.
        person.touch(QStringLiteral("cmdCerrar"), QStringLiteral("frmFuerzaVentas"));
        person.expectInFront(QStringLiteral("frmBackoffice"), QStringLiteral("the sales desk closed"));
    });
}

} // namespace
