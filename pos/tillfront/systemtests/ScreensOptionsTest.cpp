// The screens the options panel opens: the ticket searches, returns, cash
// documents, the workstation's configuration with its dialogs, the reprints
// and the partial cash collection, as a cashier meets them (see Screens.h).
#include "pos/tillfront/systemtests/Screens.h"

#include "framework/gatekeep/dialogs/dlgAutorizacion.h"
#include "libs/cashdrop/frmLockScreen.h"

#include <QDialog>
#include <QListWidget>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using system_tests::ScreensTest;

class ScreensOptionsTest : public ScreensTest
{
protected:
    // Looks at the window, which must also lie whole on its screen.
    void see(QWidget* window, const QString& screen)
    {
        look(window, screen);
        const QScreen* shownOn = window ? window->screen() : nullptr;
        ASSERT_TRUE(shownOn);
        const QRect area = shownOn->availableGeometry();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << screen.toStdString() << " is " << frame.width() << "x" << frame.height()
                                          << " at (" << frame.x() << "," << frame.y() << ") on a screen of "
                                          << area.width() << "x" << area.height();
    }
    // Taps that option of the options panel, opened from the counter.
    void option(QWidget* counter, const char* caption)
    {
        tap("btnMas", counter);
        tapCaption(QString::fromUtf8(caption), find("gOptionsPane"));
    }
};

TEST_F(ScreensOptionsTest, OptionsAndSettings)
{
    openCashSession();
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    // A ticket paid in cash, for the searches and the return.
    tap("btnNueva", counter);
    chooseCustomer({});
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    tap("btnNota", find("picFormaCobro"));
    payCash(counter, "200");

    // The cancellation's search, and the return of part of the ticket.
    QWidget* search = findTicket(QStringLiteral("T-1"));
    ASSERT_TRUE(search);
    see(search, QStringLiteral("frmBuscarTicket"));
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [this](QDialog& d) {
        tap("btn1", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgDevolucion"), [this](QDialog& d) {
        see(&d, QStringLiteral("dlgDevolucion"));
        tap("CmdCancel", &d);
        return d.result();
    });
    tap("cmdAceptar", search);
    tap("cmdCancelar", find("frmBuscarTicket"));

    // The browser of the day's tickets.
    dialogs.expectDialog(QStringLiteral("dlgBrwTicket"), [this](QDialog& d) {
        tap("cmdBuscar", &d);
        see(&d, QStringLiteral("dlgBrwTicket"));
        return int(QDialog::Rejected);
    });
    option(counter, "Buscar ticket");

    // A cash document: money into the drawer.
    dialogs.expectDialog(QStringLiteral("dlgDocumentoCaja"), [this](QDialog& d) {
        see(&d, QStringLiteral("dlgDocumentoCaja"));
        // The amount is typed on a keyboard the box opens.
        dialogs.expectDialog(QStringLiteral("dlgTexto"), [this](QDialog& entry) {
            see(&entry, QStringLiteral("dlgTexto"));
            tap("cmdCancelar", &entry);
            return entry.result();
        });
        tap("txtImporte", &d);
        tap("cmdCancelar", &d);
        return d.result();
    });
    option(counter, "Ingresos");

    // The workstation's configuration, tab by tab, and what each opens.
    dialogs.expectDialog(QStringLiteral("dlgConfig"), [this](QDialog& config) {
        see(&config, QStringLiteral("dlgConfig"));
        dialogs.expectDialog(QStringLiteral("dlgCajon"), [this](QDialog& d) {
            see(&d, QStringLiteral("dlgCajon"));
            tap("cmdCancelar", &d);
            return d.result();
        });
        tap("cmdCajon", &config);
        dialogs.expectDialog(QStringLiteral("dlgDisplay"), [this](QDialog& d) {
            see(&d, QStringLiteral("dlgDisplay"));
            dialogs.expectDialog(QStringLiteral("dlgPuerto"), [this](QDialog& port) {
                see(&port, QStringLiteral("dlgPuerto"));
                tap("cmdCancelar", &port);
                return port.result();
            });
            tap("cmdPuerto", &d);
            tap("cmdCancelar", &d);
            return d.result();
        });
        tap("cmdDisplay", &config);
        dialogs.expectDialog(QStringLiteral("dlgPrinter"), [this](QDialog& d) {
            see(&d, QStringLiteral("dlgPrinter"));
            tap("cmdCancelar", &d);
            return d.result();
        });
        tap("dxPrinterButton", &config);

        tapTab(&config, QStringLiteral("Contenido HTML"));
        see(&config, QStringLiteral("dlgConfig:html"));

        tapTab(&config, QStringLiteral("Avanzadas"));
        see(&config, QStringLiteral("dlgConfig:avanzadas"));
        dialogs.expectDialog(QStringLiteral("dlgOpcionesAdicionales"), [this](QDialog& d) {
            see(&d, QStringLiteral("dlgOpcionesAdicionales"));
            tap("CancelButton", &d);
            return d.result();
        });
        tap("btnOpcionesAdic", &config);
        dialogs.expectDialog(QStringLiteral("dlgStTkt"), [this](QDialog& d) {
            see(&d, QStringLiteral("dlgStTkt"));
            tap("cmdClose", &d);
            return d.result();
        });
        tap("cmdTicket", &config);
        dialogs.expectDialog(QStringLiteral("dlgReImpresion"), [this](QDialog& d) {
            see(&d, QStringLiteral("dlgReImpresion"));
            dialogs.expectDialog(QStringLiteral("frmReimpArqueos"), [this](QDialog& cuts) {
                see(&cuts, QStringLiteral("frmReimpArqueos"));
                tap("cmClose", &cuts);
                return cuts.result();
            });
            tap("btnImprimirCorte", &d);
            tap("BtnCerrar", &d);
            return d.result();
        });
        tap("KewlButtons2", &config);
        tap("cmdCancelar", &config);
        return config.result();
    });
    option(counter, "Configuración");

    // The amounts of the partial cash collection.
    dialogs.expectDialog(QStringLiteral("frmConfig"), [this](QDialog& d) {
        see(&d, QStringLiteral("frmConfig"));
        tap("btnAceptar_1", &d);
        return d.result();
    });
    option(counter, "Configurar recolección parcial");

    // The sample restaurant keeps the partial collection switched off and
    // has no user short of a right: the lock screen and the supervisor's
    // authorisation are shown over the counter as the program shows them.
    {
        cashdrop::frmLockScreen lock(counter);
        lock.show();
        see(&lock, QStringLiteral("frmLockScreen"));
    }
    {
        gatekeep::dlgAutorizacion authorisation(counter);
        authorisation.setMessage(QStringLiteral("Debe contar con los permisos necesarios para evadir la recolección "
                                                "parcial."));
        authorisation.show();
        see(&authorisation, QStringLiteral("dlgAutorizacion"));
    }
    expectTourDone();
}

} // namespace
