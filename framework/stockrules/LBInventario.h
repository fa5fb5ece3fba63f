#pragma once

#include "framework/db/Connection.h"
#include "framework/stockrules/Quantity.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace entities { class Cardex; }

namespace stockrules {

// The inventory logic: applies stock movements. A movement is a Cardex row
// with its DCardex lines; each line moves one product in one warehouse,
// either in (Entrada, with its amount in Cargos) or out (Salida). Applying a
// movement, all in one transaction (a savepoint inside the caller's):
//  1. checks every line: the product and the warehouse exist, quantities
//     are not negative and a line moves something;
//  2. values every exit at the product's last cost (CostoUltimo), rounded
//     half to even to the money decimals, into the line's Abonos;
//  3. saves the movement and its lines;
//  4. moves the stock of each line in Existencias (one row per product and
//     warehouse, made on its first entry). Each change is one statement that
//     adds to or takes from the stored value, so terminals moving the same
//     stock at once never lose one another's change; with stock checking an
//     exit is one conditional statement that takes only when enough is
//     there, so two exits racing for the last units never both get them.
// Quantities keep six decimals (Quantity): stored values are rounded there.
class LBInventario : public QObject
{
    Q_OBJECT
public:
    // What AplicarMovimiento answers.
    enum Estado { Rechazado = 1, Aplicado = 2 };
    Q_ENUM(Estado)

    explicit LBInventario(QObject* parent = nullptr);

    // The connection is not owned.
    void SetObjects(db::Connection* dataAccess);
    db::Connection* connection() const { return m_connection.data(); }
    // Decimals of money amounts (exits are valued to them); 2 until set.
    void SetDecimales(int moneyDecimals) { m_moneyDecimals = qBound(0, moneyDecimals, 4); }

    // Applies the movement (its connection becomes this object's when it has
    // none). validarExistencias: an exit that finds less stock than it takes
    // refuses the whole movement; without it stock may go below zero.
    // `opciones` is kept for callers that pass it (0) and changes nothing;
    // `aviso` receives a short text of what was applied or why not.
    // Aplicado, or Rechazado with LastErrCode and LastErrDescrip set and
    // nothing of the movement kept.
    Q_INVOKABLE int AplicarMovimiento(entities::Cardex* movimiento, bool validarExistencias = true,
                                      qint64 opciones = 0, QString* aviso = nullptr);

    // The stock of a product in a warehouse: 0 when there is no row;
    // nothing when the query fails (the error members say why).
    std::optional<Quantity> Existencia(qint64 producto, qint64 almacen);

    qint64 LastErrCode = 0;
    QString LastErrDescrip;

private:
    int refuse(qint64 code, const QString& text, QString* aviso);
    int refuseWithDatabaseError(const QString& context, QString* aviso);
    // Adds `delta` to the stored stock, making the row when there is none.
    bool addStock(qint64 producto, qint64 almacen, Quantity delta);
    // Takes `quantity` only when that much is there; nullopt on a database
    // failure, false when the stock is short.
    std::optional<bool> takeStock(qint64 producto, qint64 almacen, Quantity quantity);

    QPointer<db::Connection> m_connection;
    int m_moneyDecimals = 2;
};

} // namespace stockrules
