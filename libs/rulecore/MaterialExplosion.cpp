// The material explosion of production: filling a material record, the
// quantity of a recipe element, recipes, sub-recipes and extras, the stock
// check and the group of omittable products.
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "framework/settings/GlobalVar.h"
#include "framework/stockrules/RecipeCycle.h"

#include <QScopeGuard>

namespace rulecore {

using stockrules::Quantity;

namespace {

// Turns the recipe of an order line into a tree of the materials that making it consumes, and
// fails when a material that may not be omitted is short. ExplotarReceta sizes each element with
// CantidadSegunVariante, has CargarMaterial set it against stock, and calls itself for sub-recipes
// still to be made; ExplotarAdicionales appends the line's extras in the same way. Needs are
// claimed in memory, in ExistenciasReservadas, so a later material sees less stock. Rows read are
// kept for the order (m_orderPass) or the sale (m_saleRun, RecetasLeidas), so those stores must
// not outlive the run that filled them.
const QString Shortage = QStringLiteral("Existencia insuficiente en el almacén de materias primas del producto ");

// A NULL or missing column converts to 0, which the callers take as no quantity: an element is
// then skipped, or a variant falls back to the standard amount.
Quantity quantityOf(const db::Recordset& row, const QString& column)
{
    return Quantity::fromDouble(row.value(column).toDouble());
}

} // namespace

// Gives the stock before this run's reservations; CargarMaterial takes those off its own copy. A
// failed read returns 0 with LastErrCode and LastErrDescrip set, and is not remembered, so the
// next call reads again.
Quantity cActions::ObtenerExistencia(qint64 producto, qint64 almacen)
{
    if (m_orderPass) {
        if (const auto read = m_orderPass->stock.constFind({producto, almacen}); read != m_orderPass->stock.cend())
            return read.value();
    }
    // While the charge holds its stock changes the rows stay as read, so a
    // sale's run reads each row once.
    stockrules::LBInventario* inventario = LBInventario();
    // The sale-wide store is usable only while the inventory holds its stock changes. Once changes
    // go straight to the table, a row read earlier may be out of date.
    const bool kept = m_saleRun && inventario->holdingStock();
    std::optional<Quantity> stored;
    if (kept)
        if (const auto read = m_saleRun->stockRead.constFind({producto, almacen}); read != m_saleRun->stockRead.cend())
            stored = read.value();
    if (!stored) {
        const std::optional<db::Recordset> rs = m_connection->OpenRecordset(
            QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = ? AND IAlmacen = ?"),
            {producto, almacen});
        if (!rs) {
            LastErrCode = m_connection->lastErrorNumber() != 0 ? m_connection->lastErrorNumber() : RuleError;
            LastErrDescrip =
                QStringLiteral("Error al cargar existencia %1 (%2)").arg(LastErrCode).arg(m_connection->lastErrorText());
            return {};
        }
        // A product without a row in this warehouse counts as 0 in stock, not as an error.
        stored = rs->eof() || rs->value(0).isNull() ? Quantity() : Quantity::fromDouble(rs->value(0).toDouble());
        if (kept)
            m_saleRun->stockRead.insert({producto, almacen}, *stored);
    }
    // What this run's charge holds for the row counts as written.
    const Quantity existencia = *stored + inventario->heldChange(producto, almacen);
    if (m_orderPass)
        m_orderPass->stock.insert({producto, almacen}, existencia);
    return existencia;
}

// Reads the quantity changes for the widest scope in progress: the sale, the order, or this line
// alone. The shared sets also carry rows of other lines, so the line key must stay in column 0,
// where CantidadSegunVariante compares it. A failed read leaves the store empty and is tried again
// on the next call.
std::optional<db::Recordset> cActions::changesOf(qint64 PK_DOrden)
{
    if (!m_orderPass)
        return m_connection->OpenRecordset(
            QStringLiteral("SELECT FK_DOrden_CantidadesVariadas, IProducto, Cantidad FROM DCantidades "
                           "WHERE FK_DOrden_CantidadesVariadas = ? ORDER BY Sys_PK"),
            {PK_DOrden});
    if (m_saleRun) {
        if (!m_saleRun->changes)
            m_saleRun->changes = m_connection->OpenRecordset(
                QStringLiteral("SELECT c.FK_DOrden_CantidadesVariadas, c.IProducto, c.Cantidad FROM DCantidades c "
                               "INNER JOIN DOrden d ON d.Sys_PK = c.FK_DOrden_CantidadesVariadas "
                               "INNER JOIN Orden o ON o.Sys_PK = d.FK_Orden_Detalle "
                               "WHERE o.IVenta = ? ORDER BY c.Sys_PK"),
                {m_saleRun->sale});
        return m_saleRun->changes;
    }
    if (!m_orderPass->changes)
        m_orderPass->changes = m_connection->OpenRecordset(
            QStringLiteral("SELECT c.FK_DOrden_CantidadesVariadas, c.IProducto, c.Cantidad FROM DCantidades c "
                           "INNER JOIN DOrden d ON d.Sys_PK = c.FK_DOrden_CantidadesVariadas "
                           "WHERE d.FK_Orden_Detalle = ? ORDER BY c.Sys_PK"),
            {m_orderPass->order});
    return m_orderPass->changes;
}

// Same three scopes as changesOf. ExplotarAdicionales finds its line by column 0, so the first
// column of this list must remain the line key.
std::optional<db::Recordset> cActions::extrasOf(qint64 PK_DOrden)
{
    const QString columns = QStringLiteral(
        "SELECT a.FK_DOrden_Adicionales, a.Sys_PK AS PKAdicional, a.IProducto AS PKMaterial, a.Codigo, "
        "a.Descripcion, a.cIndirecto, a.cManoObra, a.Cantidad, a.IClase, a.ITipo FROM qAdicionalesTlvn a ");
    if (!m_orderPass)
        return m_connection->OpenRecordset(columns + QStringLiteral("WHERE a.FK_DOrden_Adicionales = ? ORDER BY a.Sys_PK"),
                                           {PK_DOrden});
    if (m_saleRun) {
        if (!m_saleRun->extras)
            m_saleRun->extras = m_connection->OpenRecordset(
                columns + QStringLiteral("INNER JOIN DOrden d ON d.Sys_PK = a.FK_DOrden_Adicionales "
                                         "INNER JOIN Orden o ON o.Sys_PK = d.FK_Orden_Detalle "
                                         "WHERE o.IVenta = ? ORDER BY a.Sys_PK"),
                {m_saleRun->sale});
        return m_saleRun->extras;
    }
    if (!m_orderPass->extras)
        m_orderPass->extras = m_connection->OpenRecordset(
            columns + QStringLiteral("INNER JOIN DOrden d ON d.Sys_PK = a.FK_DOrden_Adicionales "
                                     "WHERE d.FK_Orden_Detalle = ? ORDER BY a.Sys_PK"),
            {m_orderPass->order});
    return m_orderPass->extras;
}

// Fills the record from a row and reserves its need. With 10 in stock and 4 reserved, a need of 8
// sees 6, leaves 2 to be made on demand and raises the reservation to 12; the next material finds
// 10 - 12, which is clamped to 0. When cantidad is given it replaces the row's Cantidad, which for
// a recipe element is the amount per unit made.
bool cActions::CargarMaterial(cMateriales& m, const db::Recordset& row, qint64 almacen, int mode,
                              std::optional<Quantity> cantidad)
{
    m.pkproducto = row.value(QStringLiteral("PKMaterial")).toLongLong();
    m.Cantidad = cantidad ? *cantidad : quantityOf(row, QStringLiteral("Cantidad"));
    m.Description = row.value(QStringLiteral("Descripcion")).toString();
    m.EsReceta = row.value(QStringLiteral("IClase")).toLongLong() == 2;
    m.Tipo = int(row.value(QStringLiteral("ITipo")).toLongLong());
    m.Existencia = ObtenerExistencia(m.pkproducto, almacen);
    const StockKey key{m.pkproducto, almacen};
    auto reserved = ExistenciasReservadas.find(key);
    if (reserved == ExistenciasReservadas.end()) {
        reserved = ExistenciasReservadas.insert(key, Quantity());
    } else {
        m.Existencia -= reserved.value();
        if (m.Existencia.isNegative())
            m.Existencia = Quantity();
    }
    // A column the row lacks reads as nothing, and so as 0.
    m.cIndirecto = Currency::fromVariant(row.value(QStringLiteral("cIndirecto")));
    m.cManoObra = Currency::fromVariant(row.value(QStringLiteral("cManoObra")));
    m.cMaquinaria = Currency::fromVariant(row.value(QStringLiteral("cMaquinaria")));
    // A product that is not stocked has nothing to make and leaves before the reservation below.
    if (m.Tipo == 1) {
        m.NProducir = Quantity();
        return true;
    }
    // Complete mode makes the whole quantity even when stock would cover it; on demand only the
    // shortfall is made.
    if (mode == cCompleto)
        m.NProducir = m.Cantidad;
    else
        m.NProducir = m.Existencia >= m.Cantidad ? Quantity() : m.Cantidad - m.Existencia;
    // The full need is reserved, including the part stock does not cover, so a later use of the
    // same product cannot count on units already claimed.
    reserved.value() += m.Cantidad;
    return true;
}

std::shared_ptr<cMateriales> cActions::newMaterial(qint64 PK_DOrden, const QString& GUID_DOrden, int parentType,
                                                   qint64 parentPk, qint64 producto)
{
    auto m = std::make_shared<cMateriales>();
    m->PK_DOrden = PK_DOrden;
    m->GUID_DOrden = GUID_DOrden;
    m->ParentType = parentType;
    m->ParentSys_PK = parentPk;
    m->pkproducto = producto;
    return m;
}

// Returns false so that a bool caller can return the call itself. The connection's error text is
// read first, before anything else can use the connection and replace it.
bool cActions::queryFailed(const QString& text)
{
    const QString cause = m_connection ? m_connection->lastErrorText() : QString();
    setRuleError(cause.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, cause));
    return false;
}

// Returns true when the material is short. NProducir has to be cleared before the test: in
// complete mode a recipe without materials, needing 3 with 5 in stock, arrives with 3 to make and
// would otherwise be reported as short.
bool cActions::comprobarExistencia(cMateriales& m)
{
    if (m.MaterialesCol.isEmpty() && m.Existencia >= m.Cantidad)
        m.NProducir = Quantity(); // stock covers it: nothing to make
    return faltaExistencia(m);
}

// A recipe that has materials is not short whatever its stock, because the missing part will be
// made; its materials were checked on their own when they were exploded.
bool cActions::faltaExistencia(const cMateriales& m)
{
    if (m.MaterialesCol.isEmpty() && m.NProducir.isPositive() && m.EsReceta)
        return true; // a recipe to make with nothing to make it from
    return m.Existencia < m.Cantidad && !m.EsReceta;
}

// Scales an element's per-unit amount by the units to make, using the variant chosen on the order
// line. With Cantidad 2, CantMucho 3 and factor 4, code 2 gives 12, while a CantMucho of 0 falls
// back to the standard 8. An empty result means the ingredient is left out. Sub-recipes are
// exploded with the same PK_DOrden, so a change applies to the product at any depth.
std::optional<Quantity> cActions::CantidadSegunVariante(const db::Recordset& element, const db::Recordset& changes,
                                                       qint64 PK_DOrden, Quantity factor)
{
    const Quantity standard = quantityOf(element, QStringLiteral("Cantidad")) * factor;
    const qint64 producto = element.value(QStringLiteral("PKMaterial")).toLongLong();
    std::optional<qint64> codigo;
    db::Recordset row = changes; // the same rows, a position of its own
    // The loop stops at the first match, so with duplicate changes for one product the row with
    // the lowest Sys_PK decides.
    for (row.MoveFirst(); !row.eof() && !codigo; row.MoveNext())
        if (row.value(0).toLongLong() == PK_DOrden && row.value(QStringLiteral("IProducto")).toLongLong() == producto)
            codigo = row.value(QStringLiteral("Cantidad")).toLongLong();
    if (!codigo)
        return standard;
    Quantity result;
    switch (*codigo) {
    case 0: result = quantityOf(element, QStringLiteral("Cantidad")) * factor; break;
    case 1: result = quantityOf(element, QStringLiteral("CantPoco")) * factor; break;
    case 2: result = quantityOf(element, QStringLiteral("CantMucho")) * factor; break;
    case 3: result = quantityOf(element, QStringLiteral("CantDemasiado")) * factor; break;
    case 99: return std::nullopt; // left out: no quantity, no stock taken
    default: return standard;
    }
    if (!result.isPositive())
        return standard;
    // Only amounts taken from a change row are rounded; the standard amount is returned as
    // computed.
    return result.round(DecimalesEnCantidades());
}

// Must pass before a recipe is exploded, since the recursion has no other stop for a recipe that
// contains itself. Only sound recipes are remembered, and only during a sale's run, so a recipe
// edited between runs is walked again.
bool cActions::recetaSinCiclo(qint64 receta)
{
    if (ProduccionDeVentaEnCurso && RecetasSinCiclo.contains(receta))
        return true;
    const stockrules::RecipeWalk walk = stockrules::walkStoredRecipe(*m_connection, receta);
    if (!walk.sound()) {
        setRuleError(walk.message());
        return false;
    }
    if (ProduccionDeVentaEnCurso)
        RecetasSinCiclo.insert(receta);
    return true;
}

// An empty optional means failure, with the error already set; an empty list means the recipe has
// no material to consume. nivel differs from m_explosionDepth: it starts at 1 for a line's own
// recipe and at 0 for an extra, and decides whether EvitarSubrecetas applies.
std::optional<MaterialesList> cActions::ExplotarReceta(int parentType, qint64 parentPk, qint64 PK_DOrden,
                                                       const QString& GUID_DOrden, qint64 receta, Quantity cantidad,
                                                       qint64 almacen, int mode, int nivel)
{
    LimpiarError();
    // Only the outermost call checks for cycles; nested calls rely on that walk. The guard below
    // lowers the depth on each way out, failures included, or later recipes would go unchecked.
    if (m_explosionDepth == 0 && !recetaSinCiclo(receta))
        return std::nullopt;
    ++m_explosionDepth;
    const auto leave = qScopeGuard([this] { --m_explosionDepth; });
    const auto failed = [this](const QString& text) -> std::optional<MaterialesList> {
        queryFailed(text);
        return std::nullopt;
    };
    std::optional<db::Recordset> elements;
    if (const auto read = RecetasLeidas.constFind(receta); ProduccionDeVentaEnCurso && read != RecetasLeidas.cend()) {
        elements = read.value();
        elements->MoveFirst();
    } else {
        elements = m_connection->OpenRecordset(
            QStringLiteral("SELECT Elemento AS PKMaterial, IClase, ITipo, Codigo, Descripcion, cIndirecto, cManoObra, "
                           "Cantidad, CantDemasiado, CantMucho, CantPoco FROM qRecetaConstanteTlvn "
                           "WHERE FK_Producto_Elementos = ? ORDER BY Sys_PK"),
            {receta});
        if (!elements)
            return failed(QStringLiteral("Error al obtener lista de materiales de receta constante."));
        if (ProduccionDeVentaEnCurso)
            RecetasLeidas.insert(receta, *elements);
    }
    MaterialesList lista;
    // An empty recipe returns before the changes are read, and the caller decides whether making
    // it from nothing is a shortage.
    if (elements->eof())
        return lista;
    const std::optional<db::Recordset> changes = changesOf(PK_DOrden);
    if (!changes)
        return failed(QStringLiteral("Error al cargar cantidades"));

    for (; !elements->eof(); elements->MoveNext()) {
        if (elements->value(QStringLiteral("ITipo")).toLongLong() != 2)
            continue;
        auto m = newMaterial(PK_DOrden, GUID_DOrden, parentType, parentPk,
                             elements->value(QStringLiteral("PKMaterial")).toLongLong());
        const std::optional<Quantity> q = CantidadSegunVariante(*elements, *changes, PK_DOrden, cantidad);
        // Left-out elements are dropped before CargarMaterial, which would otherwise reserve stock
        // for them.
        if (!q || !q->isPositive())
            continue;
        CargarMaterial(*m, *elements, almacen, mode, *q);
        if (!m->Cantidad.isPositive())
            continue;
        if (m->EsReceta) {
            m->AlmacenMPrima = almacen;
            m->AlmacenPTerminado = almacen;
        }
        if (m->EsReceta && m->NProducir.isPositive()) {
            // With EvitarSubrecetas on, a sub-recipe that stock does not cover counts as a
            // shortage. An extra's recipe starts at level 0, so its direct sub-recipes may still
            // be made, but not those one level further down.
            if (mode == cEnDemanda && EvitarSubrecetas && nivel >= 1) {
                setRuleError(Shortage + m->Description);
                return std::nullopt;
            }
            // Only what is missing is exploded: needing 5 with 3 available asks for the materials
            // of 2 on demand, and of 5 in complete mode. The sub-materials get cNinguno and 0 as
            // they have no cost row of their own.
            std::optional<MaterialesList> sub = ExplotarReceta(cNinguno, 0, PK_DOrden, GUID_DOrden, m->pkproducto,
                                                               m->NProducir, m->AlmacenMPrima, mode, nivel + 1);
            if (!sub)
                return std::nullopt;
            m->MaterialesCol = *sub;
        }
        if (comprobarExistencia(*m)) {
            // An omittable product does not stop production: needing 3 with 1 available, it goes
            // on the list with 1, or with 0 when there is none.
            if (ProductoEnGrupoDeVariable(m->pkproducto, QStringLiteral("GP_OMITIBLES"))) {
                // Only what there is is used; nothing is made of it.
                m->Cantidad = m->Existencia;
                m->NProducir = Quantity();
            } else {
                auto reg = std::make_shared<cExistencia>();
                reg->prodcantidad = m->Cantidad;
                reg->prodexistencia = m->Existencia;
                reg->prodpkproducto = m->pkproducto;
                reg->prodpkalmacen = almacen;
                // The shortage is kept in memory for insertRegProduccion. A row inserted here
                // would be undone when the failed order's transaction rolls back.
                saveRegProduccion = reg;
                insertarRegistroProduccion = true;
                setRuleError(Shortage + m->Description);
                return std::nullopt;
            }
        }
        lista << m;
    }
    return lista;
}

// Appends to lista the line's extras and the extras of those extras, two levels at most. On false,
// lista may already hold some entries and should not be used.
bool cActions::ExplotarAdicionales(MaterialesList& lista, qint64 PK_DOrden, const QString& GUID_DOrden, int mode,
                                   qint64 almacenMP)
{
    LimpiarError();
    // One extra (or extra of an extra) into the list: false on a failure,
    // `added` false when it was skipped.
    const auto addExtra = [&](const db::Recordset& row, int parentType, qint64 parentPk, bool& added) {
        added = false;
        auto m = newMaterial(PK_DOrden, GUID_DOrden, parentType, parentPk,
                             row.value(QStringLiteral("PKMaterial")).toLongLong());
        m->EsReceta = row.value(QStringLiteral("IClase")).toLongLong() == 2;
        if (m->EsReceta) {
            m->AlmacenMPrima = almacenMP;
            m->AlmacenPTerminado = almacenMP;
        }
        // An extra's own Cantidad is used as stored; it is not multiplied by the quantity of the
        // order line.
        CargarMaterial(*m, row, almacenMP, mode, std::nullopt);
        if (!m->Cantidad.isPositive())
            return true;
        if (m->EsReceta && m->NProducir.isPositive()) {
            std::optional<MaterialesList> sub = ExplotarReceta(cNinguno, 0, PK_DOrden, GUID_DOrden, m->pkproducto,
                                                               m->NProducir, m->AlmacenMPrima, mode, 0);
            if (!sub)
                return false;
            m->MaterialesCol = *sub;
        }
        // Unlike a recipe element, an extra is not looked up in GP_OMITIBLES and leaves no
        // shortage for the register: being short ends the explosion.
        if (comprobarExistencia(*m)) {
            setRuleError(Shortage + m->Description);
            return false;
        }
        lista << m;
        added = true;
        return true;
    };

    std::optional<db::Recordset> extras = extrasOf(PK_DOrden);
    if (!extras)
        return queryFailed(QStringLiteral("Error al obtener lista de materiales de ingredientes adicionales."));
    for (extras->MoveFirst(); !extras->eof(); extras->MoveNext()) {
        if (extras->value(0).toLongLong() != PK_DOrden || extras->value(QStringLiteral("ITipo")).toLongLong() != 2)
            continue;
        const qint64 pkAdicional = extras->value(QStringLiteral("PKAdicional")).toLongLong();
        bool added = false;
        if (!addExtra(*extras, cDAcional, pkAdicional, added))
            return false;
        // An extra skipped for lack of quantity takes its second-level extras with it.
        if (!added)
            continue;
        std::optional<db::Recordset> second = m_connection->OpenRecordset(
            QStringLiteral("SELECT Sys_PK, IProducto AS PKMaterial, Codigo, Descripcion, cIndirecto, cManoObra, "
                           "Cantidad, IClase, ITipo FROM qAdicionalesD2Tlvn WHERE FK_DAdicionales_IAdicionales = ? "
                           "ORDER BY Sys_PK"),
            {pkAdicional});
        if (!second)
            return queryFailed(
                QStringLiteral("Error al obtener lista de materiales de ingredientes adicionales de segundo nivel."));
        for (; !second->eof(); second->MoveNext()) {
            if (second->value(QStringLiteral("ITipo")).toLongLong() != 2)
                continue;
            bool addedSecond = false;
            if (!addExtra(*second, cDAdic2, second->value(QStringLiteral("Sys_PK")).toLongLong(), addedSecond))
                return false;
        }
    }
    return true;
}

// A variable that is missing or not a number, or a failed count, answers false, so ExplotarReceta
// then treats the product as one that cannot be omitted.
bool cActions::ProductoEnGrupoDeVariable(qint64 producto, const QString& globalVar)
{
    const std::optional<QString> value = settings::readGlobalVar(*m_connection, globalVar);
    if (!value)
        return false;
    bool ok = false;
    // The text is parsed as a double and rounded, so both "7" and "7.0" name group 7.
    const double group = value->trimmed().toDouble(&ok);
    if (!ok)
        return false;
    const std::optional<QVariant> rows = m_connection->scalar(
        QStringLiteral("SELECT COUNT(*) FROM GrupoProductos_Producto_ WHERE IProductos = ? AND IGrupos = ?"),
        {producto, qRound64(group)});
    return rows && rows->toLongLong() > 0;
}

} // namespace rulecore
