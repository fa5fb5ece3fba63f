// Producing a sale's orders and one order: the order of the steps, the
// transaction, the claim on the order and the production register.
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "framework/db/ConflictRetry.h"
#include "framework/db/Placeholders.h"
#include "framework/db/Transaction.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"

#include <QLoggingCategory>
#include <QScopeGuard>

namespace rulecore {

Q_LOGGING_CATEGORY(lcProduction, "rulecore.production")

using stockrules::Quantity;

namespace {

const QString Shortage = QStringLiteral("Existencia insuficiente en el almacén de materias primas del producto ");

// The assignments that give an order (bound four times) the sum of its
// lines' costs.
QString orderCostsSql()
{
    return QStringLiteral(
        "cDirecto = (SELECT COALESCE(SUM(d.cDirecto), 0) FROM DOrden d WHERE d.FK_Orden_Detalle = ?), "
        "cIndirecto = (SELECT COALESCE(SUM(d.cIndirecto), 0) FROM DOrden d WHERE d.FK_Orden_Detalle = ?), "
        "cManoObra = (SELECT COALESCE(SUM(d.cManoObra), 0) FROM DOrden d WHERE d.FK_Orden_Detalle = ?), "
        "cMaquinaria = (SELECT COALESCE(SUM(d.cMaquinaria), 0) FROM DOrden d WHERE d.FK_Orden_Detalle = ?)");
}

// The same assignments for each order an UPDATE of Orden touches.
QString orderCostsOfEachSql()
{
    return QStringLiteral(
        "cDirecto = (SELECT COALESCE(SUM(d.cDirecto), 0) FROM DOrden d WHERE d.FK_Orden_Detalle = Orden.Sys_PK), "
        "cIndirecto = (SELECT COALESCE(SUM(d.cIndirecto), 0) FROM DOrden d WHERE d.FK_Orden_Detalle = Orden.Sys_PK), "
        "cManoObra = (SELECT COALESCE(SUM(d.cManoObra), 0) FROM DOrden d WHERE d.FK_Orden_Detalle = Orden.Sys_PK), "
        "cMaquinaria = (SELECT COALESCE(SUM(d.cMaquinaria), 0) FROM DOrden d WHERE d.FK_Orden_Detalle = "
        "Orden.Sys_PK)");
}

} // namespace

void cActions::SetProductionObjects(stockrules::LBInventario* mLBInventario, vqlbn::vqLBN* mFunctions)
{
    m_inventario = mLBInventario;
    if (mFunctions)
        m_lbFunctions = mFunctions;
}

stockrules::LBInventario* cActions::LBInventario()
{
    if (m_inventario)
        return m_inventario.data();
    if (!m_ownInventario)
        m_ownInventario = std::make_unique<stockrules::LBInventario>();
    m_ownInventario->SetObjects(m_connection.data());
    m_ownInventario->SetDecimales(DecPreMontos);
    return m_ownInventario.get();
}

vqlbn::vqLBN* cActions::lbFunctions()
{
    if (m_lbFunctions)
        return m_lbFunctions.data();
    if (!m_ownFunctions)
        m_ownFunctions = std::make_unique<vqlbn::vqLBN>();
    return m_ownFunctions.get();
}

auditrail::cMain* cActions::Logger()
{
    if (!m_logger && m_users) {
        m_logger = std::make_unique<auditrail::cMain>();
        m_logger->SetObjects(m_connection.data(), m_users.data());
    }
    return m_logger.get();
}

cActions::OrderHead cActions::orderHeadOf(const db::Recordset& row, bool found)
{
    cActions::OrderHead head;
    head.found = found && !row.eof();
    if (!head.found)
        return head;
    head.key = row.value(0).toLongLong();
    head.referencia = row.value(1).toString();
    head.status = row.value(2).toLongLong();
    head.almacenMP = row.value(3).toLongLong();
    head.almacenPT = row.value(4).toLongLong();
    return head;
}

bool cActions::ProducirVenta(qint64 PKVenta, int cModoProduccion, bool WithTrans)
{
    Q_UNUSED(WithTrans); // the work always has a transaction level of its own
    ExistenciasReservadas.clear();
    RecetasLeidas.clear();
    RecetasSinCiclo.clear();
    ProduccionDeVentaEnCurso = true;
    const auto endRun = qScopeGuard([this] {
        ExistenciasReservadas.clear();
        RecetasLeidas.clear();
        RecetasSinCiclo.clear();
        ProduccionDeVentaEnCurso = false;
    });
    LimpiarError();
    if (VenderSinExistencias)
        return true;
    if (!m_connection)
        return databaseFailed();
    db::Transaction tx(*m_connection);
    if (!tx.ok())
        return databaseFailed();
    // The sale's orders with what producing each needs, in one read.
    std::optional<db::Recordset> orders = m_connection->OpenRecordset(
        QStringLiteral("SELECT o.Sys_PK, o.Referencia, o.Status, c.AlmacenMP, c.AlmacenPT, c.Sys_PK FROM Orden o "
                       "LEFT JOIN CProduccion c ON c.Sys_PK = o.ICProduccion WHERE o.IVenta = ? ORDER BY o.Sys_PK"),
        {PKVenta});
    if (!orders) {
        return queryFailed(QStringLiteral("Error al cargar orden de producción"));
    }
    QList<OrderHead> heads;
    for (; !orders->eof(); orders->MoveNext())
        heads << orderHeadOf(*orders, !orders->value(5).isNull());
    SaleRun run;
    run.sale = PKVenta;
    m_saleRun = &run;
    // The run's stock movements are written together at its end, unless a
    // caller around it already holds them.
    stockrules::LBInventario* inventario = LBInventario();
    run.holdsMovements = !inventario->holdingMovements();
    if (run.holdsMovements)
        inventario->HoldMovements();
    const auto endSaleRun = qScopeGuard([this, inventario, holds = run.holdsMovements] {
        m_saleRun = nullptr;
        if (holds)
            inventario->DropHeldMovements(); // nothing when written
    });
    for (const OrderHead& head : std::as_const(heads))
        if (!processOrder(head.key, cModoProduccion, &head))
            return false;
    if (!finishSaleRun())
        return false;
    return tx.commit() || databaseFailed();
}

std::optional<db::Recordset> cActions::orderLinesOf(qint64 PKOrden, int mode)
{
    QString lines = QStringLiteral(
        "SELECT DOrden.Sys_PK, DOrden.Sys_GUID, Producto.Sys_PK AS PKMaterial, Producto.IClase, Producto.ITipo, "
        "Producto.Codigo, Producto.Descripcion, Producto.cIndirecto, Producto.cManoObra, Producto.cMaquinaria, "
        "DOrden.Cantidad, DOrden.FK_Orden_Detalle FROM DOrden INNER JOIN Producto ON DOrden.IProducto = "
        "Producto.Sys_PK WHERE ");
    if (mode == cEnDemanda)
        lines += QStringLiteral("Producto.IClase <> 4 AND ");
    if (!m_saleRun) {
        lines += QStringLiteral("DOrden.FK_Orden_Detalle = ? ORDER BY DOrden.Sys_PK");
        return m_connection->OpenRecordset(lines, {PKOrden});
    }
    if (!m_saleRun->lines)
        m_saleRun->lines = m_connection->OpenRecordset(
            lines + QStringLiteral("DOrden.FK_Orden_Detalle IN (SELECT Sys_PK FROM Orden WHERE IVenta = ?) "
                                   "ORDER BY DOrden.FK_Orden_Detalle, DOrden.Sys_PK"),
            {m_saleRun->sale});
    return m_saleRun->lines;
}

bool cActions::finishSaleRun()
{
    SaleRun& run = *m_saleRun;
    if (run.holdsMovements) {
        stockrules::LBInventario* inventario = LBInventario();
        if (inventario->WriteHeldMovements() != stockrules::LBInventario::Aplicado) {
            LastErrCode = inventario->LastErrCode;
            LastErrDescrip = QStringLiteral("Error al generar movimientos de producción (") + inventario->LastErrDescrip
                             + QStringLiteral(")");
            return false;
        }
    }
    if (!run.costed.isEmpty() && !ActualizarCostos(run.costed))
        return false;
    // Each order produced gets the sum of its lines' costs as they now are.
    QList<qint64> orders = run.costedOrders;
    while (!orders.isEmpty()) {
        QVariantList keys;
        const QString marks = db::takeKeyList(orders, keys);
        if (!m_connection->Execute(QStringLiteral("UPDATE Orden SET ") + orderCostsOfEachSql()
                                       + QStringLiteral(" WHERE Sys_PK IN (%1)").arg(marks),
                                   keys)) {
            databaseFailed();
            LastErrDescrip = QStringLiteral("Error al actualizar costos en Orden (%1)").arg(LastErrDescrip);
            return false;
        }
    }
    if (!run.notes.isEmpty())
        if (auditrail::cMain* logger = Logger())
            logger->LogProcesses(auditrail::cMain::CProduccion, auditrail::cMain::Nuevo, run.notes);
    run.costed.clear();
    run.costedOrders.clear();
    run.notes.clear();
    return true;
}

bool cActions::ProcesoProduccion(qint64 PKOrden, int cModoProduccion, bool WithTrans)
{
    Q_UNUSED(WithTrans); // a savepoint inside the caller's transaction, or a transaction of its own
    return processOrder(PKOrden, cModoProduccion, nullptr);
}

bool cActions::processOrder(qint64 PKOrden, int cModoProduccion, const OrderHead* known)
{
    if (!ProduccionDeVentaEnCurso)
        ExistenciasReservadas.clear();
    insertarRegistroProduccion = false;
    EvitarSubrecetas = settings::NodeVars().GetSwitch(QString::fromLatin1(settings::kSuiteApplication),
                                                      QStringLiteral("NodeVars"),
                                                      QStringLiteral("EvitarProducirSubrecetaEnDemanda"), false);
    LimpiarError();
    if (!m_connection)
        return databaseFailed();
    // An order produced alone is made again whole when terminals producing
    // at once on other nodes of a cluster undid it at its commit; inside a
    // caller's transaction it is tried once.
    const bool ok = db::conflictretry::retried(*m_connection, [&] {
        LimpiarError();
        if (!ProduccionDeVentaEnCurso)
            ExistenciasReservadas.clear();
        insertarRegistroProduccion = false;
        // Producing a sale's orders, the sale's run holds the savepoint: an
        // order that fails ends the run, which rolls back every order.
        std::optional<db::Transaction> tx;
        if (!ProduccionDeVentaEnCurso || m_connection->transactionLevel() == 0) {
            tx.emplace(*m_connection);
            if (!tx->ok())
                return databaseFailed();
        }
        bool done = produceOrder(PKOrden, cModoProduccion == 0 ? cEnDemanda : cCompleto, known);
        if (done && tx && !tx->commit())
            done = databaseFailed();
        return done;
    });
    if (!ProduccionDeVentaEnCurso)
        ExistenciasReservadas.clear();
    return ok;
}

bool cActions::produceOrder(qint64 PKOrden, int mode, const OrderHead* known)
{
    OrderHead head;
    if (known) {
        head = *known;
    } else {
        std::optional<db::Recordset> header = m_connection->OpenRecordset(
            QStringLiteral("SELECT Orden.Sys_PK, Orden.Referencia, Orden.Status, CProduccion.AlmacenMP, "
                           "CProduccion.AlmacenPT FROM CProduccion INNER JOIN Orden ON CProduccion.Sys_PK = "
                           "Orden.ICProduccion WHERE Orden.Sys_PK = ?"),
            {PKOrden});
        if (!header)
            return queryFailed(QStringLiteral("Error al cargar orden de producción"));
        head = orderHeadOf(*header, !header->eof());
    }
    if (!head.found) {
        setRuleError(QStringLiteral("No se pudo cargar orden de producción"));
        return false;
    }
    const qint64 status = head.status;
    if (status == 3 || status == 4)
        return true; // already produced, or cancelled: never produced (again)
    const qint64 almacenMP = head.almacenMP;
    const qint64 almacenPT = head.almacenPT;
    const QString referencia = head.referencia;

    // Taking the order is what decides which terminal produces it: the one
    // whose UPDATE matched the row. The others find it produced and skip it.
    // The same statement gives the order the sum of its lines' costs, which
    // is final when nothing below is produced (production writes the lines'
    // costs again, and the sum is then taken once more).
    qint64 matched = 0;
    if (!m_connection->Execute(QStringLiteral("UPDATE Orden SET Status = 3, ") + orderCostsSql()
                                   + QStringLiteral(" WHERE Sys_PK = ? AND Status <> 3 AND Status <> 4"),
                               {PKOrden, PKOrden, PKOrden, PKOrden, PKOrden}, &matched))
        return databaseFailed();
    if (matched == 0)
        return true;

    std::optional<db::Recordset> rs = orderLinesOf(PKOrden, mode);
    if (!rs)
        return queryFailed(QStringLiteral("Error al cargar detalle de orden de producción"));
    const int orderColumn = rs->FieldCount() - 1; // FK_Orden_Detalle

    MaterialesList lista;
    OrderPass pass;
    pass.order = PKOrden;
    m_orderPass = &pass;
    const auto endPass = qScopeGuard([this] { m_orderPass = nullptr; });
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        if (rs->value(orderColumn).toLongLong() != PKOrden || rs->value(QStringLiteral("ITipo")).toLongLong() != 2)
            continue;
        auto m = std::make_shared<cMateriales>();
        m->GUID_DOrden = rs->value(QStringLiteral("Sys_GUID")).toString();
        m->PK_DOrden = rs->value(QStringLiteral("Sys_PK")).toLongLong();
        m->ParentType = cOrden;
        m->ParentSys_PK = PKOrden;
        CargarMaterial(*m, *rs, almacenPT, mode, std::nullopt);
        if (!m->Cantidad.isPositive())
            continue;
        m->AlmacenMPrima = almacenMP;
        m->AlmacenPTerminado = almacenPT;
        if (m->EsReceta && m->NProducir.isPositive()) {
            // Only what finished stock does not cover is made, so only that
            // is exploded (the whole quantity in complete mode).
            std::optional<MaterialesList> col = ExplotarReceta(cDOrden, m->PK_DOrden, m->PK_DOrden, m->GUID_DOrden,
                                                               m->pkproducto, m->NProducir, almacenMP, mode, 1);
            if (!col) {
                setRuleError(QStringLiteral("Error al producir receta %1\r\n%2").arg(m->Description, LastErrDescrip));
                return false;
            }
            m->MaterialesCol = *col;
        }
        // What was chosen or added to the line is part of what the dish is
        // made of: a variable recipe made only of its choices is made of them.
        MaterialesList added;
        if (!ExplotarAdicionales(added, m->PK_DOrden, m->GUID_DOrden, mode, almacenMP))
            return false;
        const bool madeOfAdded = m->EsReceta && m->MaterialesCol.isEmpty() && !added.isEmpty();
        if (comprobarExistencia(*m) && !madeOfAdded) {
            setRuleError(Shortage + m->Description);
            return false;
        }
        m->MaterialesCol << added;
        lista << m;
    }
    m_orderPass = nullptr; // stock moves from here on

    const QString texto = QStringLiteral("Produccion de orden con referencia ") + referencia;
    for (const std::shared_ptr<cMateriales>& m : std::as_const(lista))
        if (!ProducirMaterial(*m, almacenMP, almacenPT, texto, PKOrden))
            return false;
    if (lista.isEmpty())
        return true; // no line's costs changed since the claim summed them
    if (m_saleRun) {
        // Written with the other orders' at the end of the run.
        m_saleRun->costed << lista;
        m_saleRun->costedOrders << PKOrden;
        return true;
    }
    if (!ActualizarCostos(lista))
        return false;
    if (!m_connection->Execute(QStringLiteral("UPDATE Orden SET ") + orderCostsSql() + QStringLiteral(" WHERE Sys_PK = ?"),
                               {PKOrden, PKOrden, PKOrden, PKOrden, PKOrden})) {
        databaseFailed();
        LastErrDescrip = QStringLiteral("Error al actualizar costos en Orden (%1)").arg(LastErrDescrip);
        return false;
    }
    return true;
}

void cActions::insertRegProduccion()
{
    if (!saveRegProduccion)
        return;
    const std::shared_ptr<cExistencia> reg = std::move(saveRegProduccion);
    saveRegProduccion.reset();
    insertarRegistroProduccion = false;
    if (!m_connection) {
        qCWarning(lcProduction) << "No se pudo guardar el registro de producción: no hay conexión.";
        return;
    }
    const QString sql =
        QStringLiteral("INSERT INTO ut_registroproduccion (fecha_hora, existencia_almacen, cantidad_requerida, "
                       "fk_iproducto, fk_ialmacen) VALUES (%1, ?, ?, ?, ?)")
            .arg(m_connection->dialect().now());
    if (!m_connection->Execute(sql, {reg->prodexistencia.toDouble(), reg->prodcantidad.toDouble(), reg->prodpkproducto,
                                     reg->prodpkalmacen}))
        qCWarning(lcProduction).noquote()
            << QStringLiteral("No se pudo guardar el registro de producción del producto %1 en el almacén %2: %3")
                   .arg(reg->prodpkproducto)
                   .arg(reg->prodpkalmacen)
                   .arg(m_connection->lastErrorText());
}

} // namespace rulecore
