// Stock movements and costs of production: the exits of a record's
// materials, the entry of what was made, the last cost and the costs
// written back to the order's rows.
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "framework/db/Placeholders.h"

#include <QDate>

#include <array>
#include <functional>

namespace rulecore {

using stockrules::Quantity;

namespace {

const QString Shortage = QStringLiteral("Existencia insuficiente en el almacén de materias primas del producto ");
constexpr int DescriptionSize = 255;

} // namespace

stockrules::Movimiento cActions::newMovement(const QString& texto)
{
    stockrules::Movimiento movimiento;
    movimiento.categoria = Categoria_ProcesoProduccion;
    movimiento.descripcion = texto.left(DescriptionSize);
    movimiento.fecha = QDateTime(QDate::currentDate(), QTime(0, 0));
    movimiento.guid = lbFunctions()->NewGUID();
    return movimiento;
}

bool cActions::applyMovement(stockrules::Movimiento& movimiento, const QString& context)
{
    stockrules::LBInventario* inventario = LBInventario();
    // Production always runs in a transaction of its own that it rolls back
    // when a movement is refused: a savepoint per movement would add nothing.
    const bool undoes = inventario->callerUndoesRefusals();
    inventario->setCallerUndoesRefusals(true);
    const int estado = inventario->AplicarMovimiento(movimiento, true, 0, nullptr);
    inventario->setCallerUndoesRefusals(undoes);
    if (estado == stockrules::LBInventario::Aplicado)
        return true;
    LastErrCode = inventario->LastErrCode;
    LastErrDescrip = context + inventario->LastErrDescrip + QStringLiteral(")");
    return false;
}

bool cActions::ProducirMaterial(cMateriales& m, qint64 almacenMP, qint64 almacenPT, const QString& texto,
                                qint64 PKOrden)
{
    const std::optional<Currency> costo =
        GenerarSalidas(m.MaterialesCol, almacenMP,
                       QStringLiteral("Salidas por proceso de producción del producto ") + m.Description);
    if (!costo)
        return false;
    m.CostoMateriales = *costo;
    QString guid;
    if (m.Tipo == 2 && m.NProducir.isPositive() && ComprobarOrigen(m)) {
        stockrules::Movimiento movimiento = newMovement(texto);
        movimiento.orden = PKOrden > 0 ? PKOrden : 0;
        stockrules::RenglonMovimiento line;
        line.producto = m.pkproducto;
        line.almacen = m.ParentType == cDAcional || m.ParentType == cDAdic2 ? m.AlmacenPTerminado : almacenPT;
        line.texto1 = m.GUID_DOrden;
        line.entrada = m.NProducir;
        const Currency unitario =
            (m.CostoMateriales / m.NProducir.toDouble() + m.cIndirecto + m.cManoObra + m.cMaquinaria).round(DecPreMontos);
        if (!ActualizarCostoUltimo(unitario, m.pkproducto)) {
            LastErrDescrip = QStringLiteral("Error al actualizar costo último del producto %1\r\n%2")
                                 .arg(m.Description, LastErrDescrip);
            return false;
        }
        line.cargos = (unitario * m.NProducir.toDouble()).round(DecPreMontos);
        movimiento.renglones << line;
        if (!applyMovement(movimiento, QStringLiteral("Error al generar entradas en producción(")))
            return false;
        guid = movimiento.guid;
    }
    m_notaProduccion = QStringLiteral("Se ha realizado la producciònn de %1 realizando un movimiento de cardex con "
                                      "referencia: %2")
                           .arg(m.Description, guid);
    if (m_saleRun)
        m_saleRun->notes << m_notaProduccion; // logged together at the end of the run
    else if (auditrail::cMain* logger = Logger())
        logger->LogProcess(0, QStringLiteral(" "), auditrail::cMain::CProduccion, auditrail::cMain::Nuevo,
                           m_notaProduccion, 0);
    return true;
}

std::optional<Currency> cActions::GenerarSalidas(const MaterialesList& lista, qint64 almacenMP, const QString& texto)
{
    for (const std::shared_ptr<cMateriales>& s : lista) {
        if (s->EsReceta && s->NProducir.isPositive() && !s->MaterialesCol.isEmpty()) {
            // A sub-recipe is made first, then taken out with the rest.
            if (!ProducirMaterial(*s, s->AlmacenMPrima, s->AlmacenPTerminado,
                                  QStringLiteral("Producción de ") + s->Description, 0))
                return std::nullopt;
        } else if (s->Tipo == 2 && faltaExistencia(*s)) {
            setRuleError(Shortage + s->Description);
            return std::nullopt;
        }
    }
    stockrules::Movimiento movimiento = newMovement(texto);
    for (const std::shared_ptr<cMateriales>& s : lista) {
        if (s->Tipo != 2 || !s->Cantidad.isPositive())
            continue;
        stockrules::RenglonMovimiento line;
        line.producto = s->pkproducto;
        line.salida = s->Cantidad;
        line.almacen = almacenMP;
        line.texto1 = s->GUID_DOrden;
        line.texto2 = s->GUID_DOrden;
        movimiento.renglones << line;
    }
    if (movimiento.renglones.isEmpty())
        return Currency();
    if (!applyMovement(movimiento, QStringLiteral("Error al generar salidas (")))
        return std::nullopt;
    // What was taken out is gone from the stock read from now on: its
    // reservation would count it twice. Finished products entered for the
    // sale stay reserved until the sale takes them out.
    for (const std::shared_ptr<cMateriales>& s : lista) {
        if (s->Tipo != 2 || !s->Cantidad.isPositive())
            continue;
        const auto reserved = ExistenciasReservadas.find({s->pkproducto, almacenMP});
        if (reserved != ExistenciasReservadas.end())
            reserved.value() = std::max(Quantity(), reserved.value() - s->Cantidad);
    }
    // The exits' cost is what the stock library valued them at: the credits
    // it wrote on the movement's lines, which it leaves on them.
    Currency costoSalida;
    for (const stockrules::RenglonMovimiento& line : std::as_const(movimiento.renglones))
        costoSalida += line.abonos;
    return costoSalida;
}

bool cActions::ComprobarOrigen(const cMateriales& m)
{
    LimpiarError();
    for (const std::shared_ptr<cMateriales>& s : m.MaterialesCol)
        if (s->ParentType == cOrden || s->ParentType == cDOrden || s->ParentType == cNinguno)
            return true;
    return false;
}

bool cActions::ActualizarCostoUltimo(Currency costo, qint64 producto)
{
    // A sale's run that made the product at this cost already wrote it.
    if (m_saleRun) {
        if (const auto written = m_saleRun->lastCost.constFind(producto);
            written != m_saleRun->lastCost.cend() && written.value() == costo)
            return true;
    }
    if (!m_connection->Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = ? WHERE Sys_PK = ?"),
                               {QVariant::fromValue(costo), producto}))
        return databaseFailed();
    if (m_saleRun)
        m_saleRun->lastCost.insert(producto, costo);
    return true;
}

bool cActions::ActualizarCostos(const MaterialesList& lista)
{
    // Each row gets its own record's costs: an order line its own record's
    // (not those of its recipe's elements, which have no row), an extra its
    // own; when records name the same row the last one's stay. The order
    // gets the sum of its lines afterwards. Rows given the same costs are
    // written by one statement.
    using Costs = std::array<Currency, 4>; // cDirecto, cIndirecto, cManoObra, cMaquinaria
    struct Group
    {
        QString table;
        Costs costs;
        QList<qint64> keys;
    };
    QList<QPair<QString, qint64>> rows;
    QHash<QPair<QString, qint64>, Costs> costsOf;
    const std::function<void(const MaterialesList&)> collect = [&](const MaterialesList& records) {
        for (const std::shared_ptr<cMateriales>& r : records) {
            QPair<QString, qint64> row;
            switch (r->ParentType) {
            case cOrden: row = {QStringLiteral("DOrden"), r->PK_DOrden}; break;
            case cDAcional: row = {QStringLiteral("DAdicionales"), r->ParentSys_PK}; break;
            case cDAdic2: row = {QStringLiteral("DAdic2"), r->ParentSys_PK}; break;
            default: break;
            }
            if (!row.first.isEmpty()) {
                if (!costsOf.contains(row))
                    rows << row;
                costsOf.insert(row, {r->CostoMateriales, r->cIndirecto, r->cManoObra, r->cMaquinaria});
            }
            collect(r->MaterialesCol);
        }
    };
    collect(lista);
    QList<Group> groups;
    for (const QPair<QString, qint64>& row : std::as_const(rows)) {
        const Costs costs = costsOf.value(row);
        const auto same = std::find_if(groups.begin(), groups.end(),
                                       [&](const Group& g) { return g.table == row.first && g.costs == costs; });
        if (same != groups.end())
            same->keys << row.second;
        else
            groups << Group{row.first, costs, {row.second}};
    }
    for (const Group& g : std::as_const(groups)) {
        QList<qint64> keys = g.keys;
        while (!keys.isEmpty()) {
            QVariantList values{QVariant::fromValue(g.costs[0]), QVariant::fromValue(g.costs[1]),
                                QVariant::fromValue(g.costs[2]), QVariant::fromValue(g.costs[3])};
            const QString marks = db::takeKeyList(keys, values);
            if (!m_connection->Execute(QStringLiteral("UPDATE %1 SET cDirecto = ?, cIndirecto = ?, cManoObra = ?, "
                                                      "cMaquinaria = ? WHERE Sys_PK IN (%2)")
                                           .arg(g.table, marks),
                                       values)) {
                databaseFailed();
                LastErrDescrip = QStringLiteral("Error al actualizar costos en %1 (%2)").arg(g.table, LastErrDescrip);
                return false;
            }
        }
    }
    return true;
}

} // namespace rulecore
