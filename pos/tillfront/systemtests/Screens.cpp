#include "pos/tillfront/systemtests/Screens.h"

#include "framework/testing/ScreenCheck.h"

#include <QFile>

#include <iterator>
#include <vector>

namespace system_tests {

const Screen kScreens[] = {
    // Start, log-in, cash session, home.
    {"dlgCnn", "StartAndSession"},
    {"frmLogIn", "StartAndSession"},
    {"frmMain", "StartAndSession"},
    {"frmKB", "StartAndSession"},
    {"frmSesionCaja", "StartAndSession"},
    {"frmHome", "StartAndSession"},
    {"MessageBox", "StartAndSession"},
    // The counter, the order and its line modifiers, the payment.
    {"frmFastFood", "CounterSale"},
    {"frmOpt", "CounterSale"},
    {"dlgComanda", "CounterSale"},
    {"dlgNumber", "CounterSale"},
    {"dlgIngrAdic", "CounterSale"},
    {"cRVariable", "CounterSale"},
    {"dlgCambiarPrecio", "CounterSale"},
    // The unit calculator the script's program object opens; the default
    // script never asks for it.
    {"dlgCalcUnidades", "-"},
    // Opened only with the workstation's indications-list setting
    // ("cindicaciones"), which no screen of the program sets; their own
    // library's tests measure them.
    {"dlgIndi", "-"},
    {"dlgKb", "-"},
    // The keyboard a dialog's text box opens on a touch workstation.
    {"dlgTexto", "OptionsAndSettings"},
    // A touch chooser of the controls that no flow of the program opens.
    {"dlgSelOpt", "-"},
    // Home delivery.
    {"frmHomeDelivery", "HomeDelivery"},
    // Table service and the accounts' operations.
    {"frmTableService", "TableService"},
    {"dlgJoin", "TableService"},
    {"dlgSplit", "TableService"},
    {"dlgMoverOrden", "TableService"},
    {"dlgCortesia", "TableService"},
    {"dlgSelCuenta", "TableService"},
    {"dlgEditarOrden", "TableService"},
    {"dlgCancelar", "TableService"},
    {"dlgNotasLibres", "TableService"},
    {"dlgWhatDo", "TableService"},
    {"dlgNotas", "TableService"},
    {"dlgFunciones", "TableService"},
    // The options: tickets, returns, cash documents, reprints, settings.
    {"frmBuscarTicket", "OptionsAndSettings"},
    {"dlgBrwTicket", "OptionsAndSettings"},
    {"dlgDevolucion", "OptionsAndSettings"},
    {"dlgDocumentoCaja", "OptionsAndSettings"},
    {"dlgCajon", "OptionsAndSettings"},
    {"dlgConfig", "OptionsAndSettings"},
    {"dlgPrinter", "OptionsAndSettings"},
    {"dlgDisplay", "OptionsAndSettings"},
    {"dlgPuerto", "OptionsAndSettings"},
    {"dlgOpcionesAdicionales", "OptionsAndSettings"},
    {"dlgReImpresion", "OptionsAndSettings"},
    {"frmReimpArqueos", "OptionsAndSettings"},
    {"dlgStTkt", "OptionsAndSettings"},
    {"frmConfig", "OptionsAndSettings"},
    {"frmLockScreen", "OptionsAndSettings"},
    {"dlgAutorizacion", "OptionsAndSettings"},
    // Invoicing paid tickets.
    {"dlgSelTkt", "Invoicing"},
    {"dlgFac", "Invoicing"},
    {"dlgImportes", "Invoicing"},
    {"dlgCliente", "Invoicing"},
};
const int kScreenCount = int(std::size(kScreens));

namespace {

// Screens known not to fit yet at a size ("" for every size), with what is
// wrong. Their faults are listed beside their pictures and do not fail the
// test; one that fits fails it, so the list only shrinks.
struct Pending
{
    const char* screen;
    const char* size;
    const char* why;
};
const std::vector<Pending> kPending = {
};

const Pending* pendingFor(const QString& screen)
{
    for (const Pending& p : kPending) {
        const QString size = QString::fromLatin1(p.size);
        if (screen == QLatin1String(p.screen) && (size.isEmpty() || size == testing_support::screenSizeName()))
            return &p;
    }
    return nullptr;
}

} // namespace

void ScreensTest::look(QWidget* window, const QString& screen, const QStringList& elided)
{
    ASSERT_TRUE(window) << screen.toStdString();
    settle();
    QStringList faults = measure(window, QStringLiteral("tillfront"), screen, elided);
    const QString registered = screen.section(QLatin1Char(':'), 0, 0);
    if (pendingFor(registered)) {
        if (!faults.isEmpty())
            m_pendingFaulty.insert(registered);
        m_looked.insert(registered);
        return;
    }
    const int all = int(faults.size());
    constexpr int kShown = 40;
    if (all > kShown) {
        faults = faults.mid(0, kShown);
        faults << QStringLiteral("... and %1 more").arg(all - kShown);
    }
    EXPECT_EQ(all, 0) << screen.toStdString() << " at " << testing_support::screenSizeName().toStdString() << ":\n  "
                      << faults.join(QStringLiteral("\n  ")).toStdString();
    m_looked.insert(registered);
}

void ScreensTest::expectTourDone()
{
    for (const QString& screen : std::as_const(m_looked)) {
        if (pendingFor(screen)) {
            EXPECT_TRUE(m_pendingFaulty.contains(screen))
                << screen.toStdString() << " fits at " << testing_support::screenSizeName().toStdString()
                << ": take it off the list of screens that do not fit yet";
        }
    }
    const QString tour = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const Screen& screen : kScreens) {
        if (tour == QLatin1String(screen.tour)) {
            EXPECT_TRUE(m_looked.contains(QLatin1String(screen.name))) << screen.name << " was not reached";
        }
    }
}

} // namespace system_tests
