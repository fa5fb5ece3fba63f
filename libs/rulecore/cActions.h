#pragma once

#include "framework/core/Currency.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/db/Recordset.h"
#include "framework/stockrules/LBInventario.h"
#include "framework/vqlbn/vqLBN.h"
#include "libs/auditrail/cMain.h"
#include "libs/rulecore/Materiales.h"

#include <QHash>
#include <QSet>
#include <QPair>

#include <functional>
#include <memory>
#include <optional>

namespace db { class Connection; }
namespace gatekeep { class UserManager; }
namespace entities { class DVenta; class Orden; }
namespace fingerkit { class cItemAB; template <typename T> class Collection; }
namespace settings { class NodeVars; }
namespace vqlbn { class vqLBN; }

namespace rulecore {

// The terminal holding an open sale's lock, when it no longer answers
// (cActions::BloqueoSinRespuesta).
struct TerminalSinRespuesta
{
    QString terminal;      // its identifier, the lock's holder
    QString programa;
    QString equipo;
    qint64 segundos = -1;  // since its last signal; -1: unreadable
    qint64 senales = -1;   // its count of signals when it was read
};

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
    // The error code of VentaModificable's refusal.
    static constexpr int SaleNotModifiable = -98;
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
    // At start: frees the open sales this workstation's identifier still
    // holds from a run that ended without giving them back (a terminal
    // killed with an order open). No other running program carries this
    // identifier (its instance number is taken while it runs). Answers how
    // many were freed; -1 when the statement failed (LastErrDescrip).
    qint64 LiberarBloqueosPropios();

    // --- locks of terminals that no longer answer -------------------------
    // Every running terminal keeps a session row (SesionTerminal) whose
    // signal it refreshes on a timer. A lock held by a terminal whose
    // signal is older than a limit can be taken over; a terminal that still
    // refreshes keeps its locks, and so does a holder without a session row
    // (nothing shows it is gone).
    //
    // Makes or refreshes this workstation's session row: its signal becomes
    // the engine's time and its count of signals goes up by one. False when
    // the statement failed (LastErrDescrip).
    bool RefrescarSesion(const QString& program, const QString& machine);
    // Nothing when the sale is free, held here, not open, held by a
    // terminal whose signal is at most `limitSeconds` old or that has no
    // session row, or when the
    // look-up failed (LastErrCode tells).
    std::optional<TerminalSinRespuesta> BloqueoSinRespuesta(qint64 pk, int limitSeconds);
    // Takes the sale's lock from that terminal in one conditional UPDATE:
    // only while the sale is open and still held by it, and its session has
    // not signalled since it was read (its count of signals unchanged). Of terminals taking one lock at once
    // exactly one wins. True when this workstation holds the lock now.
    bool TomarBloqueo(qint64 pk, const TerminalSinRespuesta& from);

    // Inside the caller's transaction, before anything of the sale is
    // written: true while the sale is still open (status 1, 2, 4 or 5),
    // unpaid and free or held by this workstation. The answer is the row
    // count of one conditional UPDATE of the sale's row, so the engine
    // holds that row until the caller's transaction ends and a charge at
    // another terminal waits for it. Otherwise false with
    // kVentaNoModificable as the error text and
    // SaleNotModifiable as its code.
    bool VentaModificable(qint64 pk);
    static const QString kVentaNoModificable;

    // The lock with the messages the account operations show.
    bool BloquearVentaConMensaje(qint64 pk);
    bool DesbloquearVentaConMensaje(qint64 pk);
    // DesbloquearVentaConMensaje that also writes `assignments` ("Column =
    // ?, ...", bound to `values`) to the sale in the same statement: what is
    // written as the lock goes (the sale may stop being open by it).
    bool DesbloquearVentaConMensaje(qint64 pk, const QString& assignments, const QVariantList& values);

    // Fills the line's Factor and Unidad from the product (unless told to
    // keep them, or the product has none) and its four taxes from the
    // product's tax rates (SaleTaxes.h; the border-zone rates when
    // ImpuestoFrontera). Leaves the error members as they are on success; a
    // product that is not there or a tax that is no rate fails with
    // "Error al calcular impuestos (...)" and the line partly filled.
    bool AsignarUnidadFactorImpuestosADVenta(entities::DVenta* dv, qint64 pkproducto, bool OmitirFactor = false,
                                             bool OmitirUnidad = false);

    // Production orders (kitchen orders) from a batch of ordered items: one
    // order per production centre, in the order the centres first appear,
    // with one line per item of that centre (its extras, the extras' own
    // extras and its ingredient changes). Items without a centre are left
    // out. Every sale, waiter (when > 0), centre, currency and product must
    // exist: one that does not writes nothing and fails. The rows go in
    // all at once or not at all (a savepoint inside the caller's
    // transaction); AlCrearOrden is raised per order, in order, once the
    // outermost transaction commits, never after a rollback. With
    // `Producir`, each order is produced right after it is written.
    bool CrearOrdenProduccion(const fingerkit::Collection<fingerkit::cItemAB>& ComandaCol, qint64 PKVenta,
                              qint64 PKMesero, qint64 PKCConsumo, qint64 PKDivisa,
                              const QString& NotasGenerales = QString(), bool Producir = false,
                              int cModoProduccion = cEnDemanda, bool WithTrans = false);
    // Adds the ordered items to the sale's lines: an item joins the line of
    // its product at its rounded unit price, else makes a new line in
    // warehouse `pkalmacen`; the stock state follows VenderSinExistencias
    // and the workstation's "rSalidaSoloArticulos"; then the sale's totals.
    // All or nothing.
    bool ActualizarDetalleVenta(const fingerkit::Collection<fingerkit::cItemAB>& ComandaCol, qint64 PKVenta,
                                qint64 pkalmacen);
    // Writes the sale's recipe lines again from the recipe lines of all its
    // production orders (one line per product and unit price, with the
    // product's unit, factor and taxes), keeps its other lines, recomputes its totals and appends
    // `sExtNotas` to its notes. All or nothing: a failure leaves the sale as
    // it was, inside the caller's transaction too.
    bool ActualizaVentaDeOrdenesProd(qint64 PKVenta, qint64 pkalmacen, const QString& sExtNotas = QString(),
                                     bool WithTrans = false);
    // The sale's totals from its lines: Subtotal (price × quantity), both
    // discounts and the four taxes, each sum rounded half to even to
    // DecPreMontos. Never writes LastErrCode; LastErrDescrip tells a failure.
    bool ActualizaVentaDeDVenta(qint64 PKVenta);

    // Global discounts. The percentage lives only as the marker
    // "$pDtoGlobal:<percentage>:p$" at the end of the sale's notes (other
    // notes stay around it); the money lives on the lines' Descuento2 and
    // taxes and in the sale's Descuento2 and tax totals. A new percentage
    // is added on top of the lines' discounts and replaces the marker;
    // removing takes the marker's percentage off the lines again. Each runs
    // as one unit of work; a sale that is not there fails.
    bool DistribuirDescuentosEnVenta(qint64 PKVenta, double PorcentajeDescuentoGlobal, bool WithTrans = false);
    bool QuitarUltimoDescuentoGlobal(qint64 PKVenta, bool WithTrans = false);
    // The marker's percentage; 0 without one; -1 when the notes cannot be
    // read. Gives the marker's text and the whole notes when asked.
    double ObtenerPorcDescuentoGlobal(qint64 PKVenta, QString* DescripcionDescuento = nullptr,
                                      QString* NotasGenerales = nullptr);
    bool AgregarPorcDescuentoGlobal(qint64 PKVenta, double PorcentajeDescuento);
    // The percentage of the marker in those notes; 0 without one.
    static double globalDiscountIn(const QString& notes);
    // What a global discount of that percentage takes off that quantity at
    // that unit price: every writer of a sale's lines adds it to the lines
    // it writes, so the discount holds for lines ordered, edited or moved
    // after it was applied. The price is what the line asks for one unit
    // after its own discount (a courtesy): the global discount applies to
    // what the courtesy leaves, so a line on the house stays at 0.
    Currency globalDiscountShare(double percentage, Currency price, double quantity);
    // The unit price left after a line's own discount on `quantity` units.
    static Currency priceAfterOwnDiscount(Currency price, Currency ownDiscount, double quantity);

    // Account status. Closing (2) and reopening (1) take the sale's lock
    // and release it on every way out. A tip replaces the earlier one; a
    // negative tip is refused. The status readers answer 0 for a sale they
    // cannot read. A table is available when no open (1) or closed (2)
    // account carries its name; a query that fails answers "not available"
    // with the error.
    bool CerrarCuenta(qint64 PKVenta);
    bool ReAbrirCuenta(qint64 PKVenta);
    bool AgregarPropina(qint64 PKVenta, Currency Cantidad);
    qint64 StatusAdministrativo(qint64 PKVenta);
    qint64 StatusFinanciero(qint64 PKVenta);
    bool MesaDisponible(const QString& IDMesa);

    // Changing lines after they were ordered; the caller holds the sale's
    // lock. Quantities of 0 or less are refused ("Cantidad incorrecta: ").
    // Each runs as one unit of work (a savepoint in the caller's
    // transaction). None but RepetirDetalleVentaNoReceta recomputes the
    // sale's totals.
    //
    // An order line's quantity, its extras and their extras scaled by
    // new / original.
    bool CambiarCantidadDOrden(qint64 PKDOrden, double CantOriginal, double CantNueva, bool WithTrans = false);
    // A sale line's quantity: discounts scale with it (rounded), taxes are
    // worked out again, the stock state follows the line's status.
    bool CambiarCantidadDVenta(qint64 PKDVenta, double CantNueva);
    // A quantity of a sale line as a new line of a sale (its own too); the
    // source line stays as it is.
    bool AgregarDVentaANuevaCuenta(qint64 PKDVentaOrigen, qint64 PKVentaDestino, double Cantidad);
    // A whole sale line moved to another sale. In both this and the one
    // above the moved quantity leaves the global discount of its account
    // and takes the one of the account it goes to.
    bool TrasladarDVenta(qint64 PKDVenta, qint64 PKVentaDestino);
    // The sale's lines that are not recipes, loaded; nothing on failure.
    std::optional<std::vector<std::unique_ptr<entities::DVenta>>> ObtenerDVentaNoRecetas(qint64 PKVenta);
    bool BorrarDAdicionales(qint64 PKDOrden, bool WithTrans = false);
    bool BorrarCantidadesIngredientes(qint64 PKDOrden);
    // A new line of `Cantidad` of the same product on the line's sale, then
    // the sale's totals.
    bool RepetirDetalleVentaNoReceta(qint64 PKDVenta, double Cantidad, bool WithTrans = false);

    // Joins the origin account into the destination: its production orders
    // and lines move there, the destination's recipe lines are rebuilt,
    // the origin ends merged away (99) and the destination takes
    // `sNewName`. Both sales are locked first and released on every way
    // out; all or nothing. Joining an account with itself is refused.
    bool UnirMesas(qint64 PKVentaOrigen, qint64 PKVentaDestino, const QString& sNewName,
                   const QString& sExtNotas = QString(), bool WithTrans = false);

    // Home delivery: sent (5) with a delivery person, another delivery
    // person, payment notes for the driver (one "@#...@#" block at the end
    // of the sale's notes, after a line break when other notes stand
    // before it), delivered (3) with an optional note. A sale that is not
    // there or is cancelled (99) is refused.
    bool EnviarOrden(qint64 PKVenta, qint64 PKRepartidor);
    bool CambiarRepartidor(qint64 PKVenta, qint64 PKRepartidor);
    bool AsignarNotasDePago(qint64 PKVenta, const QString& NotasPago);
    // Status 3 (delivered), with the notes when given; the sale's lock is
    // released with it.
    bool MarcarVentaComoEntregada(qint64 PKVenta, const QString& sNotas = QString());
    // The notes without their payment-notes blocks.
    static QString QuitarNotasDePago(const QString& notes);

    // Orders an order line again as a new production order of the same
    // sale, centre and waiter (status 0, pending), with its extras, their
    // extras (scaled to `Cantidad`) and its ingredient changes; the order's
    // amounts follow the new quantity. The sale's recipe lines are then
    // rebuilt. The saved order, or nothing; all or nothing.
    std::unique_ptr<entities::Orden> RepetirDetalleOrden(qint64 PKDOrden, double Cantidad, bool WithTrans = false);

    // The shared business functions (percentage method); none: an own one.
    // Not owned.
    void setLbFunctions(vqlbn::vqLBN* functions);

    // Where the workstation settings are read; none: the store of this
    // workstation. Not owned.
    void setNodeVars(settings::NodeVars* store);
    // The clock of the business dates and times (orders); a test sets it.
    std::function<QDateTime()> Reloj = [] { return QDateTime::currentDateTime(); };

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
    // Sets the error members; false.
    bool fail(qint64 code, const QString& text);
    // Records the connection's error (or a missing connection); false.
    bool databaseFailed();
    bool runLockStatement(const QString& sql, const QVariantList& values);
    bool RepartirDescuentoGlobal(qint64 sale, double percentage, int sign);
    bool setAccountStatus(qint64 sale, int status);
    qint64 saleStatus(qint64 sale, const char* column);
    bool refuseQuantity(double quantity);
    // Releases the sales' locks keeping the error members of what failed.
    void releaseKeepingError(std::initializer_list<qint64> sales);
    bool updateDeliverySale(qint64 sale, const QString& assignments, QVariantList values);
    std::optional<qint64> repeatOrderLine(qint64 line, double quantity);
    bool joinInto(qint64 origin, qint64 destination, const QString& newName, const QString& notes);
    bool stockExitsOnlyForArticles();

    QPointer<db::Connection> m_connection;
    QPointer<gatekeep::UserManager> m_users;
    QPointer<settings::NodeVars> m_nodeVars;
    QPointer<vqlbn::vqLBN> m_lbFunctions;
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
    // What producing an order needs of its row and its centre.
    struct OrderHead
    {
        qint64 key = 0;
        bool found = false; // the order and its production centre exist
        qint64 status = 0;
        qint64 almacenMP = 0;
        qint64 almacenPT = 0;
        QString referencia;
    };
    // The head from a row whose first five columns are the order's key,
    // reference and status and its centre's two warehouses.
    static OrderHead orderHeadOf(const db::Recordset& row, bool found);
    bool processOrder(qint64 PKOrden, int cModoProduccion, const OrderHead* known);
    bool produceOrder(qint64 PKOrden, int mode, const OrderHead* known);
    bool CargarMaterial(cMateriales& m, const db::Recordset& row, qint64 almacen, int mode,
                        std::optional<stockrules::Quantity> cantidad);
    // `changes` holds ingredient changes of order lines: only the rows of
    // line `PK_DOrden` count.
    std::optional<stockrules::Quantity> CantidadSegunVariante(const db::Recordset& element, const db::Recordset& changes,
                                                             qint64 PK_DOrden, stockrules::Quantity factor);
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
    // False, with the rule's message, when `receta` reaches itself directly
    // or through other recipes, or its ingredients cannot be read.
    bool recetaSinCiclo(qint64 receta);
    bool ProducirMaterial(cMateriales& m, qint64 almacenMP, qint64 almacenPT, const QString& texto, qint64 PKOrden);
    std::optional<Currency> GenerarSalidas(const MaterialesList& lista, qint64 almacenMP, const QString& texto);
    bool ComprobarOrigen(const cMateriales& m);
    bool ActualizarCostoUltimo(Currency costo, qint64 producto);
    bool ActualizarCostos(const MaterialesList& lista);
    stockrules::Movimiento newMovement(const QString& texto);
    bool applyMovement(stockrules::Movimiento& movimiento, const QString& context);

    QPointer<stockrules::LBInventario> m_inventario;
    std::unique_ptr<stockrules::LBInventario> m_ownInventario;
    std::unique_ptr<vqlbn::vqLBN> m_ownFunctions;
    std::unique_ptr<auditrail::cMain> m_logger;
    QHash<StockKey, stockrules::Quantity> ExistenciasReservadas;
    bool ProduccionDeVentaEnCurso = false;
    // The constant recipes read during one production of a sale, by recipe:
    // a sale repeats its dishes, and a recipe does not change while it runs.
    QHash<qint64, db::Recordset> RecetasLeidas;
    // The recipes whose walk found no path that meets itself during the same
    // production of a sale (a recipe does not change while it runs).
    QSet<qint64> RecetasSinCiclo;
    // How deep the explosion is inside itself: only the outermost call walks
    // the recipe for cycles, the calls below are inside a walked tree.
    int m_explosionDepth = 0;
    bool EvitarSubrecetas = false;
    QString m_notaProduccion;
    // What the line pass of one order has read, kept only while that pass
    // runs: nothing moves stock before it ends, so each product's stock in
    // a warehouse is read once, and the ingredient changes and the extras of
    // all the order's lines are read together when the first line needs them.
    struct OrderPass
    {
        qint64 order = 0;
        QHash<StockKey, stockrules::Quantity> stock;
        std::optional<db::Recordset> changes; // first column: the order line
        std::optional<db::Recordset> extras;  // first column: the order line
    };
    OrderPass* m_orderPass = nullptr;
    // What producing a sale's orders reads and writes once for them all,
    // kept while that run lasts (a sale's lines do not change while it is
    // produced): every order's lines, their ingredient changes and extras,
    // the stock read while the charge holds its changes, the unit cost last
    // written for each product made, and the writes left for the end of the
    // run (the orders' and lines' costs, the production notes).
    struct SaleRun
    {
        qint64 sale = 0;
        bool holdsMovements = false; // this run writes the movements it holds
        std::optional<db::Recordset> lines; // column FK_Orden_Detalle: the order
        std::optional<db::Recordset> changes;
        std::optional<db::Recordset> extras;
        QHash<StockKey, stockrules::Quantity> stockRead;
        QHash<qint64, Currency> lastCost;
        MaterialesList costed;
        QList<qint64> costedOrders;
        QStringList notes;
    };
    SaleRun* m_saleRun = nullptr;
    // The lines of order `PKOrden` to produce (those of the sale run when one
    // runs: its other orders' lines come with them), or nothing.
    std::optional<db::Recordset> orderLinesOf(qint64 PKOrden, int mode);
    // The end of a sale run: the costs and notes it left, written together.
    bool finishSaleRun();
    // The ingredient changes of order line `PK_DOrden` (other lines' rows may
    // come with them), or nothing when they cannot be read.
    std::optional<db::Recordset> changesOf(qint64 PK_DOrden);
    // The extras of order line `PK_DOrden` (likewise), or nothing.
    std::optional<db::Recordset> extrasOf(qint64 PK_DOrden);
};

} // namespace rulecore
