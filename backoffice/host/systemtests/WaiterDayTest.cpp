// A manager adds a waiter in the back office: "Meseros", "Agregar", the
// waiter's data typed into his editor, and the new waiter in the list.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/DataGrid.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>

namespace {

using system_tests::BackofficeSystemTest;

// The list and the editor are modal, so the handlers for both are registered up front and the one
// tap on mnuMeseros drives the whole chain. Counts taken before that tap make the checks
// independent of how many waiters the sample data holds.
TEST_F(BackofficeSystemTest, AManagerAddsAWaiterWithHisAddressAndTheNextAutomaticCode)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    const qint64 waiters = count(QStringLiteral("SELECT COUNT(*) FROM Agente"));
    const qint64 addresses = count(QStringLiteral("SELECT COUNT(*) FROM Domicilio"));
    // Stays -1 if the list's handler does not run, which the comparison with waiters + 1 then
    // reports.
    int listed = -1;
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& d) {
        tap("cmdAgregar", &d);
        // Read after the tap on cmdAgregar has come back from the editor, so the count must
        // already include the new waiter.
        listed = find<widgets::DataGrid>("grdRegistros", &d)->view()->model()->rowCount();
        tap("cmdCerrar", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgAgente"), [&](QDialog& d) {
        EXPECT_EQ(find<QLineEdit>("ctrlCodigo", &d)->text(), QStringLiteral("<A>"));
        // The waiter's log-in data wait until he is stored.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("El mesero debe estar guardado previamente."));
        tap("btnCfgTM", &d);
        type("ctrlNombre", QString::fromUtf8("Lucía Gómez"), &d);
        type("ctrlTelefono", QStringLiteral("3312345678"), &d);
        type("txtDireccion", QString::fromUtf8("Av. Juárez 12"), &d);
        snap(QStringLiteral("mesero-nuevo"));
        tap("cmdAceptar", &d);
        // A store that fails leaves the editor open, so a hidden dialog here means the record was
        // accepted.
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    tap("mnuMeseros", window);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Agente")), waiters + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Domicilio")), addresses + 1);
    EXPECT_EQ(listed, int(waiters + 1));
    // The editor showed <A> while adding; the real code is looked up in the stored row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Codigo FROM Agente WHERE Nombre = ?"), {QString::fromUtf8("Lucía Gómez")})
                  .toString(),
              QStringLiteral("C00001"));
    // Joining through IDomicilio proves the new address belongs to this waiter, which the row
    // counts alone would not show.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Domicilio.Direccion FROM Agente JOIN Domicilio ON Domicilio.Sys_PK = "
                                    "Agente.IDomicilio WHERE Agente.Nombre = ?"),
                     {QString::fromUtf8("Lucía Gómez")})
                  .toString(),
              QString::fromUtf8("Av. Juárez 12"));
}

} // namespace
