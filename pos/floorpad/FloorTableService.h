#pragma once

#include "pos/shared/tables/screens/frmTableService.h"

#include <QObject>
#include <QPointer>

namespace pos { class dlgComanda; class dlgNotasLibres; }

namespace floorpad {

class WaiterTerminal;

// The waiter terminal's table screen: the shared table-service screen
// without charging, for the identified waiter. The terminal's settings
// (application "Tolvena") are read each time they are needed:
// - "_TM_ComandarMesasOtros" (NodeVars, default "1"): a waiter may order on
//   another waiter's account; off, the list view shows his own accounts only
//   (the plan shows every table);
// - "_TM_AbrirMesasOtros" (NodeVars, default "0"): a waiter may open a free
//   table the plan assigns to another waiter;
// - "cSoloPersonas" (POSVAR, default "0"): the open-table panel asks only for
//   the number of persons.
// Both "_TM_" switches are on for any number at the start of their text
// other than 0. The caption names the waiter; the account panel shows him
// instead of the cash register.
class FloorTableService : public QObject, public pos::TableServiceProgram
{
    Q_OBJECT
public:
    explicit FloorTableService(WaiterTerminal& terminal);
    ~FloorTableService() override;

    // A new table screen for the terminal's main window.
    pos::frmTableService* make(QWidget* parent);

    bool cobra() const override { return false; }
    qint64 meseroActual() const override;
    qint64 meseroDeLista() const override;
    bool PermiteAbrirMesaDe(pos::frmTableService& screen, qint64 assignedWaiter) override;
    bool soloPersonas() const override;
    QString textoCuenta() const override;
    void Activado(pos::frmTableService& screen) override;
    void Descargado(pos::frmTableService& screen) override;
    bool CerrarServicio(pos::frmTableService& screen) override;
    bool FacturaImpideCambios(qint64 saleKey) override;
    void OperacionCuenta(pos::frmTableService& screen, const QString& button) override;
    // The order dialog on an open account: another waiter's only when the
    // workstation allows it; the order's waiter is the identified one (the
    // account's when none is); the dialog's caption names the account's
    // table and persons.
    void AbrirComandaMesa(pos::frmTableService& screen, qint64 saleKey) override;
    void UnirMesasSeleccionadas(pos::frmTableService& screen, const QString& previous, const QString& current) override;
    void ElegirSubcuenta(pos::frmTableService& screen, const QStringList& accounts) override;
    // The grid's view is the sale logic's (cDetalleOrden at log-in).
    bool* modoOrdenes() override;
    // Another waiter's account only with "_TM_ComandarMesasOtros" on (on
    // when missing, as for ordering).
    bool PermiteRepetirDe(pos::frmTableService& screen, qint64 accountWaiter) override;
    // The one rule for ordering on, repeating on, cancelling and moving
    // lines into an account: the current waiter's own, or any when the
    // workstation lets waiters order on other waiters' tables
    // ("_TM_ComandarMesasOtros", "1" unless set). A refusal says so over
    // `parent`.
    bool PermiteComandarEnCuentaDe(QWidget* parent, qint64 accountWaiter) const;
    // Unless "cNoPreguntarRepetir" (POSVAR, default "1") is on.
    bool preguntarRepetir() const override;
    bool cuentaInactividad() const override { return true; }
    void TickInactividad() override;

    // The two texts of the identified waiter the caption shows.
    QString primerTexto() const;
    QString segundoTexto() const;

private:
    bool nodeSwitch(const char* key, const char* defaultValue) const;
    // "_TM_ComandarMesasOtros" with the suite's one default.
    bool comandarMesasOtros() const;
    void NotasLibres(pos::frmTableService& screen);

    WaiterTerminal& m_terminal;
    QPointer<pos::dlgNotasLibres> m_notes;
};

} // namespace floorpad
