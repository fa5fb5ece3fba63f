#include "framework/stockrules/LBInventario.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"

#include <QHash>

namespace stockrules {

namespace {

constexpr qint64 RuleError = -99;

struct Producto
{
    QString descripcion;
    Currency costo;
};

} // namespace

LBInventario::LBInventario(QObject* parent) : QObject(parent) {}

void LBInventario::SetObjects(db::Connection* dataAccess)
{
    m_connection = dataAccess;
}

int LBInventario::refuse(qint64 code, const QString& text, QString* aviso)
{
    LastErrCode = code;
    LastErrDescrip = text;
    if (aviso)
        *aviso = text;
    return Rechazado;
}

int LBInventario::refuseWithDatabaseError(const QString& context, QString* aviso)
{
    const qint64 number = m_connection && m_connection->lastErrorNumber() != 0 ? m_connection->lastErrorNumber()
                                                                               : RuleError;
    const QString text = m_connection ? m_connection->lastErrorText() : QString();
    return refuse(number, text.isEmpty() ? context : QStringLiteral("%1 (%2)").arg(context, text), aviso);
}

std::optional<Quantity> LBInventario::Existencia(qint64 producto, qint64 almacen)
{
    LastErrCode = 0;
    LastErrDescrip.clear();
    if (!m_connection) {
        refuse(RuleError, QStringLiteral("No hay conexión a la base de datos."), nullptr);
        return std::nullopt;
    }
    const std::optional<db::Recordset> rs = m_connection->OpenRecordset(
        QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = ? AND IAlmacen = ?"),
        {producto, almacen});
    if (!rs) {
        refuseWithDatabaseError(QStringLiteral("Error al leer existencias"), nullptr);
        return std::nullopt;
    }
    if (rs->eof())
        return Quantity();
    return Quantity::fromDouble(rs->value(0).toDouble());
}

bool LBInventario::addStock(qint64 producto, qint64 almacen, Quantity delta)
{
    const QString update = QStringLiteral(
        "UPDATE Existencias SET Existencia = ROUND(Existencia + ?, 6) "
        "WHERE FK_Producto_IExistencias = ? AND IAlmacen = ?");
    qint64 matched = 0;
    if (!m_connection->Execute(update, {delta.toDouble(), producto, almacen}, &matched))
        return false;
    if (matched > 0)
        return true;
    if (m_connection->Execute(
            QStringLiteral("INSERT INTO Existencias (FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (?, ?, ?)"),
            {producto, almacen, delta.toDouble()}))
        return true;
    // Another terminal made the row in the meantime: add to it.
    if (m_connection->lastErrorKind() != db::ErrorKind::DuplicateKey)
        return false;
    return m_connection->Execute(update, {delta.toDouble(), producto, almacen}, &matched) && matched == 1;
}

std::optional<bool> LBInventario::takeStock(qint64 producto, qint64 almacen, Quantity quantity)
{
    qint64 matched = 0;
    const double q = quantity.toDouble();
    if (!m_connection->Execute(QStringLiteral("UPDATE Existencias SET Existencia = ROUND(Existencia - ?, 6) "
                                              "WHERE FK_Producto_IExistencias = ? AND IAlmacen = ? "
                                              "AND ROUND(Existencia - ?, 6) >= 0"),
                               {q, producto, almacen, q}, &matched))
        return std::nullopt;
    return matched == 1;
}

int LBInventario::AplicarMovimiento(entities::Cardex* movimiento, bool validarExistencias, qint64 opciones,
                                    QString* aviso)
{
    Q_UNUSED(opciones);
    LastErrCode = 0;
    LastErrDescrip.clear();
    if (aviso)
        aviso->clear();
    if (!m_connection || !m_connection->isOpen())
        return refuse(RuleError, QStringLiteral("No hay conexión a la base de datos."), aviso);
    if (!movimiento)
        return refuse(RuleError, QStringLiteral("No se indicó el movimiento de inventario."), aviso);
    if (!movimiento->ADOCnn())
        movimiento->setADOCnn(m_connection);

    db::Transaction tx(*m_connection);
    if (!tx.ok())
        return refuseWithDatabaseError(QStringLiteral("Error al iniciar transacción"), aviso);

    entities::Coleccion* lines = movimiento->Movimientos();
    QHash<qint64, Producto> productos;
    QHash<qint64, QString> almacenes;
    struct Move
    {
        qint64 producto;
        qint64 almacen;
        Quantity entrada;
        Quantity salida;
    };
    QList<Move> moves;
    for (int i = 1; lines && i <= lines->Count(); ++i) {
        auto* line = qobject_cast<entities::DCardex*>(lines->Item(i));
        if (!line)
            continue;
        Move m{line->referenceKey(QStringLiteral("IProducto")), line->referenceKey(QStringLiteral("IAlmacen")),
               Quantity::fromDouble(line->real(QStringLiteral("Entrada"))),
               Quantity::fromDouble(line->real(QStringLiteral("Salida")))};
        if (m.entrada.isNegative() || m.salida.isNegative() || (m.entrada.isZero() && m.salida.isZero()))
            return refuse(RuleError,
                          QStringLiteral("Cantidad no válida en el renglón %1 del movimiento de inventario "
                                         "(entrada %2, salida %3).")
                              .arg(i)
                              .arg(m.entrada.toString(), m.salida.toString()),
                          aviso);
        if (!productos.contains(m.producto)) {
            const std::optional<db::Recordset> rs = m_connection->OpenRecordset(
                QStringLiteral("SELECT Descripcion, CostoUltimo FROM Producto WHERE Sys_PK = ?"), {m.producto});
            if (!rs)
                return refuseWithDatabaseError(QStringLiteral("Error al leer el producto"), aviso);
            if (rs->eof())
                return refuse(RuleError,
                              QStringLiteral("No existe el producto %1 del renglón %2 del movimiento de inventario.")
                                  .arg(m.producto)
                                  .arg(i),
                              aviso);
            productos.insert(m.producto, {rs->value(0).toString(), Currency::fromVariant(rs->value(1))});
        }
        if (!almacenes.contains(m.almacen)) {
            const std::optional<QVariant> name = m_connection->scalar(
                QStringLiteral("SELECT Descripcion FROM Almacen WHERE Sys_PK = ?"), {m.almacen});
            if (!name) {
                if (m_connection->lastErrorNumber() != 0)
                    return refuseWithDatabaseError(QStringLiteral("Error al leer el almacén"), aviso);
                return refuse(RuleError,
                              QStringLiteral("No existe el almacén %1 del renglón %2 del movimiento de inventario.")
                                  .arg(m.almacen)
                                  .arg(i),
                              aviso);
            }
            almacenes.insert(m.almacen, name->toString());
        }
        // What is stored is what moves: six decimals, exits valued here.
        line->set(QStringLiteral("Entrada"), m.entrada.toDouble());
        line->set(QStringLiteral("Salida"), m.salida.toDouble());
        line->setMoney(QStringLiteral("Abonos"),
                       (productos.value(m.producto).costo * m.salida.toDouble()).round(m_moneyDecimals));
        moves << m;
    }

    if (!movimiento->Update()) {
        const qint64 number = movimiento->lastErr != 0 ? movimiento->lastErr : RuleError;
        return refuse(number, QStringLiteral("Error al guardar el movimiento de inventario (%1)")
                                  .arg(movimiento->lastErrDescrip), aviso);
    }

    for (const Move& m : moves) {
        if (m.entrada.isPositive() && !addStock(m.producto, m.almacen, m.entrada))
            return refuseWithDatabaseError(QStringLiteral("Error al actualizar existencias"), aviso);
        if (!m.salida.isPositive())
            continue;
        if (!validarExistencias) {
            if (!addStock(m.producto, m.almacen, Quantity() - m.salida))
                return refuseWithDatabaseError(QStringLiteral("Error al actualizar existencias"), aviso);
            continue;
        }
        const std::optional<bool> taken = takeStock(m.producto, m.almacen, m.salida);
        if (!taken)
            return refuseWithDatabaseError(QStringLiteral("Error al actualizar existencias"), aviso);
        if (!*taken) {
            const std::optional<Quantity> hay = Existencia(m.producto, m.almacen);
            return refuse(RuleError,
                          QStringLiteral("Existencia insuficiente del producto %1 en el almacén %2: hay %3 y se "
                                         "requieren %4.")
                              .arg(productos.value(m.producto).descripcion, almacenes.value(m.almacen),
                                   hay ? hay->toString() : QStringLiteral("?"), m.salida.toString()),
                          aviso);
        }
    }
    if (!tx.commit())
        return refuseWithDatabaseError(QStringLiteral("Error al confirmar el movimiento de inventario"), aviso);
    if (aviso)
        *aviso = QStringLiteral("Movimiento aplicado: %1 renglones.").arg(moves.size());
    return Aplicado;
}

} // namespace stockrules
