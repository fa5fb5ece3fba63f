// The back office's screens, each reached by touch on the sample restaurant
// and measured as shown: texts read whole, targets a finger can hit,
// nothing outside its window. Pictures in build/screens/backoffice.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/catalogkit/QueryBrowser.h"
#include "framework/testing/ScreenCheck.h"
#include "framework/widgets/DataGrid.h"
#include "framework/widgets/WorkArea.h"

#include <QComboBox>
#include <QScrollArea>
#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QSet>

#include <string>

#include <iterator>
#include <utility>

namespace {

using system_tests::BackofficeSystemTest;

// The program's own screens and dialogs, each with the test that reaches it.
struct Screen
{
    // The key that look() records. It may carry a suffix for one page of a dialog, as
    // "dlgMatPrima-unidades" does.
    const char* name;
    // Must equal the name of a TEST_F below, letter by letter; "-" equals none, so no test is
    // asked to reach that screen.
    const char* tour;
};
// The table serves two checks: the registration test compares its names with the sources, and
// expectTourDone() picks the rows of the running test. A new screen needs a row here and a look()
// under the same name in the test the row gives.
const Screen kScreens[] = {
    {"frmLogIn", "CatalogueAndFloorPlan"},
    {"frmBackoffice", "CatalogueAndFloorPlan"},
    {"frmProductos", "CatalogueAndFloorPlan"},
    {"dlgBrowser", "CatalogueAndFloorPlan"},
    {"frmPlano", "CatalogueAndFloorPlan"},
    {"dlgMovInventario", "CatalogueAndFloorPlan"},
    {"dlgPropMesa", "CatalogueAndFloorPlan"},
    {"dlgPropZona", "CatalogueAndFloorPlan"},
    {"dlgCProduccionCConsumo", "Centres"},
    {"dlgEnvioComandas", "Centres"},
    {"dlgReceta", "ProductEditors"},
    {"dlgMatPrima", "ProductEditors"},
    {"dlgProducto", "ProductDialogs"},
    {"dlgImagenes", "ProductDialogs"},
    {"dlgMaxMinAlmacen", "ProductDialogs"},
    {"dlgBarrasOpciones", "ProductDialogs"},
    {"dlgBuscarProducto", "ProductDialogs"},
    {"dlgOrganizarGrupos", "ProductDialogs"},
    {"dlgAgente", "Waiters"},
    {"dlgExistencias", "ProductSideCommands"},
    {"dlgOrgGpo", "ProductSideCommands"},
    {"frmEstadisticas", "ProductSideCommands"},
    {"dlgMatPrima-unidades", "ProductFieldEditors"},
    {"dlgLinea", "ProductFieldEditors"},
    {"dlgMarca", "ProductFieldEditors"},
    {"dlgDivisa", "ProductFieldEditors"},
    {"dlgRecostear", "Costing"},
    {"dlgExplosion", "Costing"},
    {"dlgcfgImpuesto", "ProductFieldEditors"},
    {"dlgBuscar", "Customers"},
    {"dlgPersona", "Customers"},
    {"dlgOrganizacion", "Customers"},
    {"dlgTR", "Relations"},
    {"dlgPTR", "Relations"},
    {"dlgRel", "Relations"},
    {"dlgPRelacion", "Relations"},
    {"dlgProveedor", "ProductFieldEditors"},
    {"dlgEdit", "Projects"},
    {"dlgAct", "Projects"},
    {"dlgSeleccion", "Projects"},
    {"dlgAlta", "LeadIntake"},
    {"frmFuerzaVentas", "SalesForce"},
    {"ctrDnContacts", "SalesForce"},
    {"dlgNuevoPros", "SalesForce"},
    {"dlgTools", "SalesForce"},
    {"dlgCorreo", "SalesForce"},
    {"dlgDirMail", "SalesForce"},
    {"dlgHistorialCorreo", "SalesForce"},
    {"dlgQueH", "SalesForce"},
    {"dlgAgendarContacto", "SalesForce"},
    {"dlgCorregir", "SalesForce"},
    // The agent picker of the sales desk: no command of the desk opens it
    // yet; measured by the desk library's own screen tests.
    {"dlgSelAgente", "-"},
    // The supervisor's authorisation the tills ask for; the back office never
    // does.
    {"dlgAutorizacion", "-"},
    // The waiters' log-in of the catalogue library, measured by its own
    // tests; no screen of the back office opens it.
    {"WaiterLoginDialog", "-"},
};

// The folders whose screen classes the back office shows, and the classes
// that are the common ground of several of its screens, each registered by
// its own name.
const QStringList kScreenFolders = {"backoffice", "framework/catalogkit", "framework/gatekeep/dialogs",
                                    "crm/clientdesk", "crm/campaigner", "crm/contactdeck", "framework/mailer"};
const QStringList kBaseClasses = {"EditorForm", "RecordEditor", "OwnerForm", "PartyEditor"};

// Each test is a tour: it opens screens by touch, passes each to look(), and ends with
// expectTourDone(), which compares what was looked at with the rows of kScreens that bear the
// test's name. Dialogs are answered by handlers queued before the tap that opens them, and a
// dialog opened from another has its handler queued either up front or inside the outer one.
class BackofficeScreensTest : public BackofficeSystemTest
{
protected:
    // Measures a window under the given name and remembers the name. A null window ends only this
    // helper, so the name is not remembered and the tour also reports the screen as not reached.
    void look(QWidget* window, const QString& screen)
    {
        ASSERT_TRUE(window) << screen.toStdString();
        // An empty list means that nothing was found wrong; otherwise each entry is printed on a
        // line of its own below the screen's name and size.
        const QStringList faults = measure(window, QStringLiteral("backoffice"), screen);
        EXPECT_TRUE(faults.isEmpty()) << screen.toStdString() << " at "
                                      << testing_support::screenSizeName().toStdString() << ":\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
        // Reached even when faults were found, as EXPECT does not return. A faulty screen is thus
        // reported for its faults and not a second time as missing.
        m_looked.insert(screen);
    }
    // A modal dialog over the main window lies whole above its docked
    // keyboard, as every other window does.
    static void expectAboveKeyboard(QWidget* window, const QString& screen)
    {
        ASSERT_TRUE(window) << screen.toStdString();
        // The test is on the frame, title bar included, and on all four sides, not just the lower
        // edge.
        const QRect area = widgets::workArea(window);
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << screen.toStdString() << " at " << testing_support::screenSizeName().toStdString() << ": "
            << window->frameGeometry().bottom() << " against the keyboard from " << area.bottom() + 1;
    }
    // Belongs at the end of a tour, after the last look(). An ASSERT that ends the test earlier
    // skips it.
    void expectTourDone()
    {
        // The running test's own name selects the rows, so renaming a test means renaming it in
        // kScreens too; a name without rows checks nothing.
        const QString tour = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const Screen& s : kScreens)
            if (tour == QLatin1String(s.tour)) {
                // The match is on the whole name. A look at "ctrDnContacts-1" does not stand in
                // for "ctrDnContacts", and such extra views are measured without being demanded
                // here.
                EXPECT_TRUE(m_looked.contains(QLatin1String(s.name))) << s.name << " was not reached";
            }
    }

    // Starts empty for each test, because GoogleTest builds a new fixture object every time; a
    // screen reached in one tour does not count for another.
    QSet<QString> m_looked;
};

TEST_F(BackofficeScreensTest, EveryScreenOfTheBackOfficeIsRegistered)
{
    QStringList registered;
    for (const Screen& screen : kScreens)
        registered << QLatin1String(screen.name);
    // The shared base classes have no tour of their own, so they are added here and not to the
    // table.
    registered << kBaseClasses;
    // The names left over are joined and compared with an empty text, so a failure prints the very
    // classes that lack a row.
    EXPECT_EQ(testing_support::unregisteredScreens(QStringLiteral(SUITE_SOURCE_DIR), kScreenFolders, registered, 15)
                  .join(u'\n')
                  .toStdString(),
              "");
}

TEST_F(BackofficeScreensTest, CatalogueAndFloorPlan)
{
    startProgram(QStringLiteral("Ejemplo/"));
    look(find("frmLogIn"), QStringLiteral("frmLogIn"));
    // The log-in window has been measured; this run must end before logIn() begins the one used
    // for the rest of the tour.
    killProgram();

    QWidget* window = logIn();
    look(window, QStringLiteral("frmBackoffice"));
    tap("mnuProductosPorTipo", window);
    look(window, QStringLiteral("frmProductos"));

    // The list of waiters stands in for the browser dialog here; other lists open in the same
    // dialog.
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgBrowser"));
        tap("cmdCerrar", &d);
        return d.result();
    });
    tap("mnuMeseros", window);

    // The stock document a receipt and a physical count are written with.
    dialogs.expectDialog(QStringLiteral("dlgMovInventario"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgMovInventario"));
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("mnuEntradaAlmacen", window);

    tap("mnuPlano", window);
    QWidget* plan = find("frmPlano");
    look(plan, QStringLiteral("frmPlano"));
    dialogs.expectDialog(QStringLiteral("dlgPropMesa"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgPropMesa"));
        tap("cmdCancelar", &d);
        return d.result();
    });
    // These two commands are found by the text they show, so a changed caption breaks the tour
    // here.
    tapCaption(QStringLiteral("Agregar mesa"), plan);
    dialogs.expectDialog(QStringLiteral("dlgPropZona"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgPropZona"));
        tap("cmdCancelar", &d);
        return d.result();
    });
    tapCaption(QStringLiteral("Agregar zona"), plan);
    expectTourDone();
}

// The customers' search and the person and organisation editors, each
// page of an editor looked at.
TEST_F(BackofficeScreensTest, Customers)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    dialogs.expectDialog(QStringLiteral("dlgBuscar"), [this](QDialog& d) {
        type("Text1", QStringLiteral("a"), &d);
        // Tapped before the look, so that the dialog is measured after the search for "a" and not
        // in its opening state.
        tap("Command1", &d);
        look(&d, QStringLiteral("dlgBuscar"));
        tap("Command3", &d);
        return d.result();
    });
    tap("mnuBuscarCliente", window);
    for (const auto& [entry, screen] : {std::pair{"mnuNuevaPersona", "dlgPersona"},
                                        std::pair{"mnuNuevaOrganizacion", "dlgOrganizacion"}}) {
        // The captured screen is a pointer to a string literal, so copying it into the handler is
        // enough.
        dialogs.expectDialog(QLatin1String(screen), [this, screen](QDialog& d) {
            look(&d, QLatin1String(screen));
            auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("sTb"));
            // EXPECT with an if below, not ASSERT: the handler returns a value, and ASSERT can be
            // used only in functions that return void.
            EXPECT_TRUE(tabs);
            if (tabs) {
                tabs->tabBar()->setCurrentIndex(1);
                // The second page, index 1, is measured without look(), so it leaves no entry
                // among the screens reached; the table asks for the editor's own name only.
                const QStringList faults = measure(&d, QStringLiteral("backoffice"), QString::fromLatin1(screen) + QStringLiteral("-sp1"));
                EXPECT_TRUE(faults.isEmpty()) << screen << " page 2:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
            }
            tap("cmdCancel", &d);
            return d.result();
        });
        tap(entry, window);
    }
    expectTourDone();
}

// The sales force's desk on each tab, as the administrator sees it with an
// agent chosen.
TEST_F(BackofficeScreensTest, SalesForce)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // A prospect of Ana López to call and correct.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_Telefono, uf_Tipo, "
                                            "uf_IEjecutivo, uf_Status) VALUES ('W1', 'Rosa Gil', '9611234567', 1, 2, 0)")));
    // Opened after the insert, so the desk finds Rosa when it first fills its lists.
    tap("mnuFuerzaVentas", window);
    QWidget* desk = find("frmFuerzaVentas");
    ASSERT_TRUE(desk);
    look(desk, QStringLiteral("frmFuerzaVentas"));
    choose(find<QComboBox>("cbAgente", desk), QString::fromUtf8("Ana López"));
    for (int tab : {0, 1, 2, 3, 4}) {
        // The label's name is built from the tab number, "lblItem_0" to "lblItem_4". The temporary
        // byte array lives until the end of the statement, which covers the call.
        tap(QStringLiteral("lblItem_%1").arg(tab).toLatin1().constData(), desk);
        // The first tab is recorded under the plain name the table demands; the others become
        // "ctrDnContacts-1" to "ctrDnContacts-4" and are measured as extra views.
        look(desk, tab == 0 ? QStringLiteral("ctrDnContacts") : QStringLiteral("ctrDnContacts-%1").arg(tab));
        // The new prospect from the prospects' toolbar, the tools from the
        // projects'.
        const char* const opened[][3] = {{"cmdNuevo", "dlgNuevoPros", "cmdCancel"},
                                         {"cmdHerramientas", "dlgTools", "cmdCerrar"}};
        // The array above has two rows, one for each of the first two tabs; the condition also
        // keeps the index within it.
        if (tab < 2) {
            const auto& [button, screen, close] = opened[tab];
            dialogs.expectDialog(QLatin1String(screen), [this, screen, close](QDialog& d) {
                look(&d, QLatin1String(screen));
                tap(close, &d);
                return d.result();
            });
            tap(button, desk);
        }
    }
    // The call panel's three views, what follows the call, the scheduling
    // and the correction.
    tap("lblItem_0", desk);
    // The call needs a prospect selected. The loop ended on the last tab, hence the return to the
    // first one before this.
    tapRow(find<QAbstractItemView>("lvw", desk), 0);
    tap("cmdLlamar", desk);
    // The desk stays the same window while its call panel changes, so each view is measured again
    // under a suffix of its own.
    look(desk, QStringLiteral("ctrDnContacts-llamando"));
    tap("cmdContesta", desk);
    look(desk, QStringLiteral("ctrDnContacts-resultado"));
    tap("cmdCallCon_6", desk);
    look(desk, QStringLiteral("ctrDnContacts-resumen"));
    // This handler and the next are both used by the one tap on "cmdOkCall": accepting the first
    // option here leads on to the scheduling dialog.
    dialogs.expectDialog(QStringLiteral("dlgQueH"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgQueH"));
        tap("Option1", &d);
        tap("cmdOk", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgAgendarContacto"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgAgendarContacto"));
        tap("opt2", &d);
        // The second option changes what the dialog shows, so it is measured once more before it
        // is cancelled.
        look(&d, QStringLiteral("dlgAgendarContacto-dia"));
        tap("cmdCancel", &d);
        return d.result();
    });
    tap("cmdOkCall", desk);
    dialogs.expectDialog(QStringLiteral("dlgCorregir"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgCorregir"));
        tap("cmdCancel", &d);
        return d.result();
    });
    tap("cmdCorregir", desk);
    // A prospect of hers with an address, and a project whose person and
    // organisation have one each, for the mail windows.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_EMail, uf_IEjecutivo, "
                                            "uf_Status) VALUES ('W2', 'Luz Mar', 'luz@mar.mx', 2, 0)")));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, AutoID, EMail) "
                                            "VALUES (901, 'P901', 'Eva', 'Sol', 'SOL EVA', 'eva.sol@hotelsolyplaya.com.mx')")));
    // This address is 35 characters long, which gives the picker a wide text to show whole.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre, Tel1, EMail) VALUES "
                                            "(901, 'O901', 'Hotel Sol', '33 1111', 'reservaciones@hotelsolyplaya.com.mx')")));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IMeta, IOrganizacion, "
                                            "IContacto, IEjecutivo, UF_Status1) VALUES (901, 'Y901', "
                                            "'Terminal del bar', 17, 901, 901, 2, 3)")));
    // The rows were inserted with the desk already open. Choosing another entry and then Ana López
    // again is a real change of the selection, which makes the desk read her lists anew; choosing
    // her alone would change nothing.
    choose(find<QComboBox>("cbAgente", desk), QStringLiteral("< Sin asignar >"));
    choose(find<QComboBox>("cbAgente", desk), QString::fromUtf8("Ana López"));
    // The mail windows: the composer from a prospect's "Correo", the
    // address picker from a project's, the history from the today list.
    const auto rowOfText = [](QTreeView* list, int column, const QString& text) {
        // A null list never enters the loop and falls through to the -1 below.
        for (int row = 0; list && row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, column).data().toString() == text)
                return row;
        // No row has the text. Callers pass the result straight to tapRow().
        return -1;
    };
    // Builds the handler for the three mail windows, which differ just in name and closing button.
    // The inner function copies both pointers, so it can run after this one has returned; they
    // must point to text that lasts, as the literals below do.
    const auto lookAndClose = [this](const char* screen, const char* close) {
        return [this, screen, close](QDialog& d) {
            look(&d, QLatin1String(screen));
            expectAboveKeyboard(&d, QLatin1String(screen));
            tap(close, &d);
            return d.result();
        };
    };
    tap("lblItem_0", desk);
    auto* prospects = find<QTreeView>("lvw", desk);
    // Looked up by name, because Ana López now has two prospects, Rosa and Luz, and only Luz has
    // an address. The name stands in a different column in each list: 3 here, 2 in today's list,
    // and the project's description in 5.
    tapRow(prospects, rowOfText(prospects, 3, QStringLiteral("Luz Mar")));
    dialogs.expectDialog(QStringLiteral("dlgCorreo"), lookAndClose("dlgCorreo", "cmdCancel"));
    tap("cmdCorreo", desk);
    tap("lblItem_1", desk);
    auto* projects = find<QTreeView>("lvwProy", desk);
    tapRow(projects, rowOfText(projects, 5, QStringLiteral("Terminal del bar")));
    // The picker is cancelled, so no composer follows and none is queued.
    dialogs.expectDialog(QStringLiteral("dlgDirMail"), lookAndClose("dlgDirMail", "cmdCancel"));
    tap("cmdCorreo", desk);
    tap("lblItem_2", desk);
    auto* today = find<QTreeView>("lvwHoy", desk);
    tapRow(today, rowOfText(today, 2, QStringLiteral("Luz Mar")));
    dialogs.expectDialog(QStringLiteral("dlgHistorialCorreo"), lookAndClose("dlgHistorialCorreo", "cmdCerrar"));
    tap("Command7", desk);
    // Shows that each dialog queued in this long tour did open, including those whose names the
    // table does not list.
    EXPECT_TRUE(dialogs.allConsumed());
    tap("cmdCerrar", desk);
    expectTourDone();
}

TEST_F(BackofficeScreensTest, Relations)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    dialogs.expectDialog(QStringLiteral("dlgTR"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgTR"));
        // Opens the dialog whose handler is queued next; by the time this tap is done that dialog
        // is closed again, and the following button closes this one.
        tap("KewlButtons1", &d);
        tap("KewlButtons4", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgPTR"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgPTR"));
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("mnuTiposRelaciones", window);

    // The menu entry below starts a chain of three: the search picks a party, its relations open,
    // and adding one opens the third dialog. All are queued first, in the order they appear. The
    // search is not measured here, as its row belongs to the customers' tour.
    dialogs.expectDialog(QStringLiteral("dlgBuscar"), [this](QDialog& d) {
        type("Text1", QStringLiteral("Vasques"), &d);
        tap("Command1", &d);
        tap("Command2", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgRel"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgRel"));
        // Opens "dlgPRelacion", which is answered while this handler waits; only then is the
        // relations dialog closed.
        tap("cmdAgregar", &d);
        tap("cmdCerrar", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgPRelacion"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgPRelacion"));
        tap("KewlButtons2", &d);
        return d.result();
    });
    tap("mnuRelaciones", window);
    EXPECT_TRUE(dialogs.allConsumed());
    expectTourDone();
}

TEST_F(BackofficeScreensTest, Centres)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // The handlers are queued in the order of the two menu taps below; a change in one order needs
    // the same change in the other.
    for (const char* screen : {"dlgCProduccionCConsumo", "dlgEnvioComandas"}) {
        dialogs.expectDialog(QLatin1String(screen), [this, screen](QDialog& d) {
            look(&d, QLatin1String(screen));
            // Dismissed directly and not through a button, so one handler fits both dialogs
            // whatever their buttons are called.
            d.reject();
            return d.result();
        });
    }
    tap("mnuCentrosConsumo", window);
    tap("mnuEnvioComandas", window);
    expectTourDone();
}

TEST_F(BackofficeScreensTest, Waiters)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [this](QDialog& d) {
        // The browser is already measured elsewhere; here it is just the way to the waiter's
        // editor, which opens on this tap and is cancelled before the browser closes.
        tap("cmdAgregar", &d);
        tap("cmdCerrar", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgAgente"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgAgente"));
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("mnuMeseros", window);
    expectTourDone();
}

TEST_F(BackofficeScreensTest, ProductEditors)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    for (const auto& [entry, screen] : {std::pair{"mnuRecetasPorLinea", "dlgReceta"},
                                        std::pair{"mnuMateriasPrimasPorLinea", "dlgMatPrima"}}) {
        // The menu entry decides which list is in the main window, and so which editor the shared
        // "cmdAgregar" opens: the recipe's in the first round, the raw material's in the second.
        tap(entry, window);
        dialogs.expectDialog(QLatin1String(screen), [this, screen](QDialog& d) {
            look(&d, QLatin1String(screen));
            tap("cmdCancelar", &d);
            return d.result();
        });
        tap("cmdAgregar", window);
    }
    expectTourDone();
}

// The article editor with the dialogs it opens, the product search and
// the articles by group, each reached from the menu.
TEST_F(BackofficeScreensTest, ProductDialogs)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    tap("mnuProductosPorTipo", window);
    dialogs.expectDialog(QStringLiteral("dlgProducto"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgProducto"));
        for (const char* command : {"cmdImagenes", "cmdMaxMin", "cmdBarras"}) {
            // The std::string makes this a comparison of text; two char pointers compared directly
            // would compare addresses.
            const char* screen = command == std::string("cmdImagenes") ? "dlgImagenes"
                                 : command == std::string("cmdMaxMin") ? "dlgMaxMinAlmacen"
                                                                       : "dlgBarrasOpciones";
            // Queued inside the outer handler, right before the command that opens it, so each of
            // the three dialogs is answered in its own round while the editor stays open.
            dialogs.expectDialog(QLatin1String(screen), [this, screen](QDialog& inner) {
                look(&inner, QLatin1String(screen));
                tap("cmdCancelar", &inner);
                return inner.result();
            });
            tap(command, &d);
        }
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("cmdEditar", window);

    dialogs.expectDialog(QStringLiteral("dlgBuscarProducto"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgBuscarProducto"));
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("mnuBuscarProducto", window);
    dialogs.expectDialog(QStringLiteral("dlgOrganizarGrupos"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgOrganizarGrupos"));
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("mnuOrganizarGrupos", window);
    expectTourDone();
}

// The raw-material editor's stock, groups and statistics of a stored raw
// material, and the recipe editor's organise-by-group of the recipes.
TEST_F(BackofficeScreensTest, ProductSideCommands)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    tap("mnuMateriasPrimasPorLinea", window);
    auto* products = find<catalogkit::cQueryBrw>("cQueryBrw", window);
    ASSERT_TRUE(products);
    // Selects a stored raw material for "cmdEditar" to open; the stock, groups and statistics
    // asked for below are those of an existing record.
    tapRow(products->view(), 0);
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [this](QDialog& d) {
        for (const auto& [command, screen] : {std::pair{"cmdExitencia", "dlgExistencias"},
                                              std::pair{"cmdGrupos", "dlgOrgGpo"}}) {
            dialogs.expectDialog(QLatin1String(screen), [this, screen](QDialog& inner) {
                look(&inner, QLatin1String(screen));
                inner.reject();
                return inner.result();
            });
            tap(command, &d);
        }
        tap("cmdEstadisticas", &d);
        // The statistics come as a window and not as a queued dialog, so it is looked up after the
        // tap has returned.
        QWidget* statistics = find("frmEstadisticas");
        look(statistics, QStringLiteral("frmEstadisticas"));
        // The check for null inside look() ends only look(), so it is repeated here before tapping
        // in the window.
        if (statistics)
            tap("cmdCerrar", statistics);
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("cmdEditar", window);
    expectTourDone();
}

// A raw material's units with their captions, the catalogue editors its
// reference fields open, and its stock limits per warehouse.
TEST_F(BackofficeScreensTest, ProductFieldEditors)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    tap("mnuMateriasPrimasPorLinea", window);
    auto* products = find<catalogkit::cQueryBrw>("cQueryBrw", window);
    ASSERT_TRUE(products);
    tapRow(products->view(), 0);
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [this](QDialog& d) {
        showTab(d, QStringLiteral("Unidades"));
        look(&d, QStringLiteral("dlgMatPrima-unidades"));
        // Back to the page with the first four reference fields, since a field has to be on show
        // to be touched.
        showTab(d, QStringLiteral("General"));
        for (const auto& [field, screen] : {std::pair{"ctrlILinea", "dlgLinea"}, std::pair{"ctrlIMarca", "dlgMarca"},
                                            std::pair{"ctrlIDivisa", "dlgDivisa"},
                                            std::pair{"ctrlImpuestos", "dlgcfgImpuesto"},
                                            std::pair{"ctrlProveedor1", "dlgProveedor"}}) {
            // The supplier's field is on another page. It stands last in the list above for that
            // reason: a field of the General page placed after it would be hidden.
            if (QLatin1String(field) == QLatin1String("ctrlProveedor1"))
                showTab(d, QStringLiteral("Existencias"));
            dialogs.expectDialog(QLatin1String(screen), [this, screen](QDialog& inner) {
                look(&inner, QLatin1String(screen));
                inner.reject();
                return inner.result();
            });
            // Each reference field has a "cmdAgregar" of its own, so the button is searched for
            // within the field and not in the whole dialog.
            QWidget* reference = find(field, &d);
            EXPECT_TRUE(reference) << field;
            if (reference)
                tap("cmdAgregar", reference);
        }
        dialogs.expectDialog(QStringLiteral("dlgMaxMinAlmacen"), [this](QDialog& inner) {
            look(&inner, QStringLiteral("dlgMaxMinAlmacen"));
            inner.reject();
            return inner.result();
        });
        // The Existencias page is still open from the last round of the loop, and the button is
        // tapped there.
        tap("btnMaxMin", &d);
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("cmdEditar", window);
    expectTourDone();
}

// The costing library's re-costing dialog and requirement report, from the
// menu, the report on a sale of the sample's dishes.
TEST_F(BackofficeScreensTest, Costing)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    dialogs.expectDialog(QStringLiteral("dlgRecostear"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgRecostear"));
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("mnuReValuarRecetas", window);
    // The sale and its lines are written before the report is asked for: two of product 11 and one
    // of product 14 on sale 900.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Venta (Sys_PK, Documento) VALUES (900, 6)")));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad) "
                                            "VALUES (900, 11, 2), (900, 14, 1)")));
    // The two questions are answered in the order they are asked, the sale's key first and then
    // the warehouse's; the second argument is the prompt expected with each.
    messages.expectInput(QStringLiteral("900"), QStringLiteral("Clave de la venta:"));
    messages.expectInput(QStringLiteral("1"), QStringLiteral("Clave del almacén:"));
    dialogs.expectDialog(QStringLiteral("dlgExplosion"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgExplosion"));
        tap("cmdCerrar", &d);
        return d.result();
    });
    tap("mnuExplosionInsumos", window);
    expectTourDone();
}

// A sales project of the sample's person and organisation opened from the
// projects' list, its next call, a new project and a party's pick list.
TEST_F(BackofficeScreensTest, Projects)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // Written before the menu opens the list, so that the list has a project to show and edit.
    // Person 101 and organisation 101 come with the sample data.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Proyecto (Sys_GUID, Codigo, Descripcion, IContacto, IEjecutivo, "
                                            "IMeta, IOrganizacion, UF_Status1, UF_Color, UF_monto) VALUES "
                                            "('9A1B2C3D4E5F60718293A4B5C6D7E8F9', '9A1B2C3D4E5F607', 'Punto de venta', "
                                            "101, 1, 26, 101, 3, 0, 1234.5)")))
        << db().lastErrorText().toStdString();
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [this](QDialog& browser) {
        // Recorded with a suffix, as the plain "dlgBrowser" belongs to another tour and this is
        // the same dialog with other contents.
        look(&browser, QStringLiteral("dlgBrowser-proyectos"));
        expectAboveKeyboard(&browser, QStringLiteral("dlgBrowser-proyectos"));
        // The handlers are nested as the dialogs are: list, project, next call. Each inner one is
        // queued while the dialog around it is open and is used up before that one closes.
        dialogs.expectDialog(QStringLiteral("dlgEdit"), [this](QDialog& d) {
            look(&d, QStringLiteral("dlgEdit"));
            expectAboveKeyboard(&d, QStringLiteral("dlgEdit"));
            dialogs.expectDialog(QStringLiteral("dlgAct"), [this](QDialog& act) {
                look(&act, QStringLiteral("dlgAct"));
                tap("cmdCancel", &act);
                return act.result();
            });
            tap("cmdAgendar", &d);
            tap("cmdClose", &d);
            return d.result();
        });
        tapRow(find<widgets::DataGrid>("grdRegistros", &browser)->view(), 0);
        tap("cmdEditar", &browser);
        // The same editor a second time, now for a new project. It is queued only after the first
        // round is over, since both go by the name "dlgEdit".
        dialogs.expectDialog(QStringLiteral("dlgEdit"), [this](QDialog& d) {
            // Measured directly, as the first round has already recorded the editor for the tour.
            const QStringList faults = measure(&d, QStringLiteral("backoffice"), QStringLiteral("dlgEdit-nuevo"));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
            expectAboveKeyboard(&d, QStringLiteral("dlgEdit-nuevo"));
            dialogs.expectDialog(QStringLiteral("dlgSeleccion"), [this](QDialog& list) {
                look(&list, QStringLiteral("dlgSeleccion"));
                expectAboveKeyboard(&list, QStringLiteral("dlgSeleccion"));
                tap("cmdCancelar", &list);
                return list.result();
            });
            // The name button is searched for within the contact's selector, so that the pick list
            // opened is the contact's.
            tap("cmdNombre", find<QWidget>("selectorContacto", &d));
            tap("cmdClose", &d);
            return d.result();
        });
        tap("cmdAgregar", &browser);
        tap("cmdCerrar", &browser);
        return browser.result();
    });
    tap("mnuProyectos", window);
    expectTourDone();
}

// The lead intake as an agent opens it, at its top and scrolled to its foot.
TEST_F(BackofficeScreensTest, LeadIntake)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // Ties the logged-in user, admin, to agent 2, so the intake opens as it does for an agent. It
    // has to be done before the menu entry is tapped.
    ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE Agente SET UF_IUser = (SELECT Sys_PK FROM TUser WHERE Usuario = "
                                            "'admin') WHERE Sys_PK = 2")))
        << db().lastErrorText().toStdString();
    dialogs.expectDialog(QStringLiteral("dlgAlta"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgAlta"));
        expectAboveKeyboard(&d, QStringLiteral("dlgAlta"));
        auto* form = find<QScrollArea>("scrFormulario", &d);
        EXPECT_TRUE(form);
        // The form is longer than its window: bringing the notes into view scrolls it to the foot,
        // and the second look measures the part the first could not show.
        if (form)
            form->ensureWidgetVisible(find<QWidget>("ctrNotas", &d));
        look(&d, QStringLiteral("dlgAlta-pie"));
        tap("cmdCancel", &d);
        return d.result();
    });
    tap("mnuAltaProyecto", window);
    expectTourDone();
}

} // namespace
