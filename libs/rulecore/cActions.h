#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "framework/db/Recordset.h"
#include "framework/stockrules/LBInventario.h"
#include "framework/vqlbn/vqLBN.h"
#include "libs/auditrail/cMain.h"
#include "libs/rulecore/Materiales.h"

#include <QHash>
#include <QPair>

#include <functional>
#include <memory>
#include <optional>

namespace db { class Connection; }
namespace gatekeep { class UserManager; }
namespace entities { class DVenta; }

namespace rulecore {

// The restaurant business rules as the point-of-sale programs use them: one
// instance per program, given its connection and user manager by
// SetObjects, its workstation settings by the public members at log-in.
//
// Error convention, kept by every operation:
// - it starts by clearing LastErrCode and LastErrDescrip;
// - a failure the rules find themselves gives LastErrCode -99 and a message;
// - a failure of the database gives the engine's number and text;
// - the members keep their values until the next operation clears them.
//
// The sale lock: a sale's Sys_Info names the workstation that holds it
// (trimmed, lower case, at most 32 characters). Taking and releasing it are
// one conditional UPDATE each; the number of rows it matched tells whether
// this workstation won, so two workstations racing for a free sale never
// both get it. Only open sales (StatusAdministrativo 1, 2, 4 or 5) can be
// locked; any other sale counts as not found.
class cActions : public QObject
{
    Q_OBJECT
public:
    enum enumModoProduccion { cEnDemanda = 0, cCompleto = 1 };
    Q_ENUM(enumModoProduccion)
    enum enOrigen { cOrden = 0, cDOrden = 1, cDAcional = 2, cDAdic2 = 3, cNinguno = 99 };
    Q_ENUM(enOrigen)

    // What SaleLockedBy answers for a sale that is not open or not there.
    static const QString NoSale;
    static constexpr int RuleError = -99;
    static constexpr int HolderSize = 32;

    explicit cActions(QObject* parent = nullptr);

    // The connection and user manager are not owned. `holder` names this
    // workstation as lock holder; empty, the machine's host name is used.
    void SetObjects(db::Connection* connection, gatekeep::UserManager* users = nullptr,
                    const QString& holder = QString());
    void SetDecimalesEnCantidades(int decimals = 0) { m_decimalesEnCantidades = decimals; }
    int DecimalesEnCantidades() const { return m_decimalesEnCantidades; }

    db::Connection* Dataobjects() const;
    gatekeep::UserManager* lUM() const;
    // This workstation's lock-holder identifier.
    const QString& holder() const { return m_holder; }

    // "" for an open, free sale; "@" when no open sale has that key or the
    // query failed; else the holder.
    QString SaleLockedBy(qint64 pk);
    // True when this workstation holds the sale's lock afterwards.
    bool LockSale(qint64 pk);
    // True when the sale is free afterwards. A lock held by another
    // workstation is never released here.
    bool UnLockSale(qint64 pk);

    // The lock with the messages the account operations show.
    bool BloquearVentaConMensaje(qint64 pk);
    bool DesbloquearVentaConMensaje(qint64 pk);

    // Fills the line's Factor and Unidad from the product (unless told to
    // keep them, or the product has none) and its four taxes from the
    // product's tax rates (SaleTaxes.h; the border-zone rates when
    // ImpuestoFrontera). Leaves the error members as they are on success; a
    // product that is not there or a tax that is no rate fails with
    // "Error al calcular impuestos (...)" and the line partly filled.
    bool AsignarUnidadFactorImpuestosADVenta(entities::DVenta* dv, qint64 pkproducto, bool OmitirFactor = false,
                                             bool OmitirUnidad = false);

    qint64 LastErrCode = 0;
    QString LastErrDescrip;
    int DecPreMontos = 0;
    bool VenderSinExistencias = false;
    bool ImpuestoFrontera = false;
    qint64 Categoria_ProcesoProduccion = 0;
    int MetodoPorcentajes = 0;

signals:
    // Once per production order created, after the whole batch is committed.
    void AlCrearOrden(qint64 Sys_PK);

private:
    void LimpiarError();
    void setRuleError(const QString& text);
    // Records the connection's error (or a missing connection); false.
    bool databaseFailed();
    bool runLockStatement(const QString& sql, const QVariantList& values);

    QPointer<db::Connection> m_connection;
    QPointer<gatekeep::UserManager> m_users;
    QString m_holder;
    int m_decimalesEnCantidades = 0;

    // ---- Production: explosion, stock movements, costs, register ----
    //
    // Producing an order (ProcesoProduccion) explodes each stocked line into
    // the materials it needs (recipe elements with the line's changed
    // quantities, sub-recipes still to make, extras), checks stock, takes the
    // materials out of the production centre's raw-material warehouse and
    // puts what was made into its finished-product warehouse through the
    // inventory logic, writes the costs back and marks the order produced
    // (Status 3). All of it is one transaction (a savepoint inside the
    // caller's): a failure leaves nothing of the order behind.
    //  - An order already produced (3) or cancelled (4) is skipped: taking
    //    it is one conditional UPDATE, so two terminals never both produce it.
    //  - On demand only what finished stock does not cover is exploded and
    //    taken out; complete mode makes the whole quantity.
    //  - Each order line gets its own costs; the order the sum of its lines.
    //  - Stock read for the checks is what is there less what this run has
    //    reserved and not yet taken out: materials once their exit is made
    //    are no longer reserved (the stock read already lacks them), finished
    //    products stay reserved for the sale that will take them out.
    // A shortage of a recipe element is kept in saveRegProduccion (with
    // insertarRegistroProduccion) so that the caller can write it to the
    // production register after rolling back (insertRegProduccion).
public:
    // The inventory logic and shared functions production uses; not owned.
    // Without them the rules make their own on their connection.
    void SetProductionObjects(stockrules::LBInventario* mLBInventario, vqlbn::vqLBN* mFunctions = nullptr);
    stockrules::LBInventario* LBInventario();
    vqlbn::vqLBN* lbFunctions();
    // The operation log of production movements; created on first need when
    // there is a user manager.
    auditrail::cMain* Logger();

    Q_INVOKABLE bool ProducirVenta(qint64 PKVenta, int cModoProduccion, bool WithTrans = false);
    Q_INVOKABLE bool ProcesoProduccion(qint64 PKOrden, int cModoProduccion, bool WithTrans = false);
    // Writes the waiting shortage to ut_registroproduccion (server time);
    // nothing when none waits. A failed write is logged, never reported.
    Q_INVOKABLE void insertRegProduccion();

    // Checks right QJ1-80-11-001 and opens the pending-orders dialog through
    // the opener its library installed; the dialog's result (Procesado).
    Q_INVOKABLE bool ProducirOrdenesPendientes(int cModoProduccion);
    // The dialog library installs its opener here (mode 0 or 1); the opener
    // installed before is returned.
    using PendingOrdersOpener = std::function<bool(cActions& acciones, int modoProduccion)>;
    static PendingOrdersOpener installPendingOrdersOpener(PendingOrdersOpener opener);
    // Produces the given orders in one transaction, in the given order. The
    // number produced, or nothing with the error members naming the order
    // that failed ("Error al realizar producción de la orden N.<cause>").
    std::optional<int> ProducirOrdenes(const QList<qint64>& ordenes, int cModoProduccion);

    bool insertarRegistroProduccion = false;
    std::shared_ptr<cExistencia> saveRegProduccion;

private:
    using StockKey = QPair<qint64, qint64>; // product, warehouse
    bool produceOrder(qint64 PKOrden, int mode);
    bool CargarMaterial(cMateriales& m, const db::Recordset& row, qint64 almacen, int mode,
                        std::optional<stockrules::Quantity> cantidad);
    std::optional<stockrules::Quantity> CantidadSegunVariante(const db::Recordset& element, const db::Recordset& changes,
                                                             stockrules::Quantity factor);
    std::optional<MaterialesList> ExplotarReceta(int parentType, qint64 parentPk, qint64 PK_DOrden,
                                                 const QString& GUID_DOrden, qint64 receta,
                                                 stockrules::Quantity cantidad, qint64 almacen, int mode, int nivel);
    bool ExplotarAdicionales(MaterialesList& lista, qint64 PK_DOrden, const QString& GUID_DOrden, int mode,
                             qint64 almacenMP);
    bool ProductoEnGrupoDeVariable(qint64 producto, const QString& globalVar);
    stockrules::Quantity ObtenerExistencia(qint64 producto, qint64 almacen);
    // The stock check: short (true) when a recipe has to be made with
    // nothing to make it from, or another product lacks stock; a record
    // whose stock covers it is left with nothing to make.
    static bool faltaExistencia(const cMateriales& m);
    static bool comprobarExistencia(cMateriales& m);
    static std::shared_ptr<cMateriales> newMaterial(qint64 PK_DOrden, const QString& GUID_DOrden, int parentType,
                                                    qint64 parentPk, qint64 producto);
    // A query the rules needed failed: -99 and the text, with the engine's
    // reason in parentheses; false.
    bool queryFailed(const QString& text);
    bool ProducirMaterial(cMateriales& m, qint64 almacenMP, qint64 almacenPT, const QString& texto, qint64 PKOrden);
    std::optional<Currency> GenerarSalidas(const MaterialesList& lista, qint64 almacenMP, const QString& texto);
    bool ComprobarOrigen(const cMateriales& m);
    bool ActualizarCostoUltimo(Currency costo, qint64 producto);
    bool ActualizarCostos(const MaterialesList& lista);
    stockrules::Movimiento newMovement(const QString& texto);
    bool applyMovement(stockrules::Movimiento& movimiento, const QString& context);

    QPointer<stockrules::LBInventario> m_inventario;
    std::unique_ptr<stockrules::LBInventario> m_ownInventario;
    QPointer<vqlbn::vqLBN> m_functions;
    std::unique_ptr<vqlbn::vqLBN> m_ownFunctions;
    std::unique_ptr<auditrail::cMain> m_logger;
    QHash<StockKey, stockrules::Quantity> ExistenciasReservadas;
    bool ProduccionDeVentaEnCurso = false;
    bool EvitarSubrecetas = false;
    QString m_notaProduccion;
};

} // namespace rulecore
