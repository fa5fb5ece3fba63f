#pragma once

#include "pos/shared/sale/cAppLogic.h"

#include "controls/fingerkit/OrderLine.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "libs/rulecore/cActions.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace sale_tests {

// Sample restaurant keys.
constexpr qint64 Tacos = 11;      // kitchen
constexpr qint64 Refresco = 19;   // bar
constexpr qint64 Cocina = 1;
constexpr qint64 Barra = 2;
constexpr qint64 Salon = 1;
constexpr qint64 Pesos = 1;
constexpr qint64 Mesero = 2;
constexpr qint64 PublicoGeneral = 1;

// Makes an order line whose standard factor is 1, in pieces. The price goes through
// Currency::fromUnits, so it is given in that function's units and not as a decimal amount.
inline std::shared_ptr<fingerkit::cItemAB> item(qint64 product, qint64 centre, double quantity, qint64 priceUnits)
{
    auto i = std::make_shared<fingerkit::cItemAB>();
    i->PKProducto = qint32(product);
    i->CProduccion = qint32(centre);
    i->FactorEstandar = 1;
    i->UnidadEstandar = QStringLiteral("pza");
    fingerkit::tImporteAB base;
    base.Cantidad = quantity;
    base.PrecioU = Currency::fromUnits(priceUnits);
    i->setImporteBase(base);
    return i;
}

// The order-entry control as the operations read it, by name.
class RecordingControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<fingerkit::cItemABCol> ComandaCol MEMBER ComandaCol)
    Q_PROPERTY(qint32 Venta_SysPK MEMBER Venta_SysPK)
    Q_PROPERTY(qint32 Mesero_SysPK MEMBER Mesero_SysPK)
    Q_PROPERTY(QString NotasGenerales MEMBER NotasGenerales)
public:
    // The form becomes the parent, so the control can be found among its children as "ctrComanda"
    // and is deleted with it.
    explicit RecordingControl(QObject* form) : QObject(form) { setObjectName(QStringLiteral("ctrComanda")); }
    std::shared_ptr<fingerkit::cItemABCol> ComandaCol = std::make_shared<fingerkit::cItemABCol>();
    qint32 Venta_SysPK = 0;
    qint32 Mesero_SysPK = 0;
    QString NotasGenerales;
};

// A screen the operations call back by name; it records each call.
class RecordingScreen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<fingerkit::cItemABCol> ComandaCol MEMBER ComandaCol)
    Q_PROPERTY(QString NotasGenerales MEMBER NotasGenerales)
    Q_PROPERTY(qint64 SysPK_Cliente MEMBER SysPK_Cliente)
    Q_PROPERTY(QString NotasVenta MEMBER NotasVenta)
public:
    explicit RecordingScreen(const char* name) { setObjectName(QString::fromLatin1(name)); }
    Q_INVOKABLE void show() { calls << QStringLiteral("show"); }
    Q_INVOKABLE void showMaximized() { calls << QStringLiteral("showMaximized"); }
    Q_INVOKABLE void raise() { calls << QStringLiteral("raise"); }
    // Leaves no entry, unlike the other calls, so expected call lists must not name it.
    Q_INVOKABLE void activateWindow() {}
    Q_INVOKABLE void RealizarCobro(qint64 sale) { calls << QStringLiteral("RealizarCobro %1").arg(sale); }
    Q_INVOKABLE void BuscarCliente() { calls << QStringLiteral("BuscarCliente"); }
    // Shares its name with the overload without arguments. The entry carries the arguments, as in
    // "BuscarCliente 1 'ana' 0", so a test can tell which of the two was called.
    Q_INVOKABLE void BuscarCliente(bool a, const QString& text, bool defaultCustomer)
    {
        calls << QStringLiteral("BuscarCliente %1 '%2' %3").arg(a).arg(text).arg(defaultCustomer);
    }
    Q_INVOKABLE void CancelCommandInFastFood() { calls << QStringLiteral("CancelCommandInFastFood"); }
    Q_INVOKABLE void VentaComandada(qint64 sale) { calls << QStringLiteral("VentaComandada %1").arg(sale); }
    Q_INVOKABLE void Actualizar(bool all) { calls << QStringLiteral("Actualizar %1").arg(all); }
    Q_INVOKABLE void ActualizarTodo() { calls << QStringLiteral("ActualizarTodo"); }
    Q_INVOKABLE void MostrarInformacionCuenta(qint64 sale)
    {
        calls << QStringLiteral("MostrarInformacionCuenta %1").arg(sale);
    }

    QStringList calls;
    std::shared_ptr<fingerkit::cItemABCol> ComandaCol;
    QString NotasGenerales;
    qint64 SysPK_Cliente = 0;
    QString NotasVenta;
};

// What a printed kitchen order saw: its key and the transaction depth.
struct PrintedOrder
{
    qint64 key = 0;
    // The connection's transaction level while the order was being printed; 0 means that no
    // transaction was open.
    int depth = 0;
};

// A sale-logic object on the test's connection with the restaurant's
// register 1 in an open cut, series "T", pesos, the default customer and
// the dining room.
struct SaleWorld
{
    // The order matters: the cash logic needs its connection before it can look up the open cut,
    // and the cut must be in the table by then.
    explicit SaleWorld(db::Connection& cnn)
    {
        cash.SetObjects(&cnn, nullptr);
        // Inserts the cut only when its Sys_GUID is not there yet, so several worlds on one
        // database share a single row. The one-row subselect gives the WHERE something to filter.
        cnn.Execute(QStringLiteral("INSERT INTO Corte (Sys_GUID, FApertura, Cerrado, ICajero, ICaja) "
                                   "SELECT 'CORTE-PRUEBA', ?, 0, 1, 1 FROM (SELECT 1 AS uno) t WHERE NOT EXISTS "
                                   "(SELECT 1 FROM Corte WHERE Sys_GUID = 'CORTE-PRUEBA')"),
                    {QDateTime(QDate(2026, 12, 1), QTime(8, 0))});
        cash.setCorteActual(cash.CorteAbierto(1));
        logic.TlvnBLogic()->SetObjects(&cnn, nullptr, QStringLiteral("caja1"));
        logic.TlvnBLogic()->DecPreMontos = 2;
        // A fixed clock, later than the opening of the cut on 1 December, keeps dates and times in
        // results the same on each run.
        logic.TlvnBLogic()->Reloj = [] { return QDateTime(QDate(2026, 12, 18), QTime(13, 30)); };
        cAppLogicSetup(cnn);
    }
    // Can be called again to hand the sale logic fresh objects and settings; the cash logic and
    // its current cut stay as they are.
    void cAppLogicSetup(db::Connection& cnn)
    {
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &cnn;
        objects.LBEfectivo = &cash;
        logic.SetObjects(objects);
        logic.Settings.gTicketSeries = QStringLiteral("T");
        logic.Settings.gDefaultCurrency = Pesos;
        pos::cAppLogic::SaleSetup s;
        s.defaultCustomer = PublicoGeneral;
        s.centre = Salon;
        s.warehouse = 1;
        // Keeps this object's address and a reference to the connection, so the world must not be
        // copied or moved and the connection must outlive it.
        s.printOrder = [this, &cnn](qint64 key) { printed.push_back({key, cnn.transactionLevel()}); };
        logic.setSaleSetup(s);
    }

    // Declared before the sale logic, which holds a pointer to it, so it is destroyed after it.
    cashrules::LBEfectivo cash;
    pos::cAppLogic logic;
    std::vector<PrintedOrder> printed;
};

} // namespace sale_tests
