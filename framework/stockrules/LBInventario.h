#pragma once

#include "framework/db/Connection.h"
#include "framework/stockrules/Quantity.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QHash>

#include <map>
#include <optional>
#include <utility>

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
//
// A movement comes either as the framework's entity (what the programs'
// callers build) or as the plain description below, which the business
// rules use where many movements are made at once: it is written with plain
// inserts, without building an entity per line.

// One line of a plain movement. Abonos is filled in by applying.
struct RenglonMovimiento
{
    qint64 producto = 0;
    qint64 almacen = 0;
    Quantity entrada;
    Quantity salida;
    Currency cargos;   // the amount of an entry
    QString texto1;    // what the line covers (an order line's GUID)
    QString texto2;
    Currency abonos;   // the valued cost of an exit (out)
    qint64 dventa = 0; // the sale line it covers; 0: none
};

// A plain movement; Sys_PK is filled in by applying.
struct Movimiento
{
    qint64 categoria = 0;  // 0: none
    QString descripcion;
    QDateTime fecha;
    QString guid;          // 32 characters, unique
    qint64 orden = 0;      // 0: none
    qint64 venta = 0;      // the sale it takes out of stock; 0: none
    QList<RenglonMovimiento> renglones;
    qint64 Sys_PK = 0;     // out
};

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
    // The same for a plain movement: Sys_PK and each line's abonos are
    // filled in when it is applied.
    int AplicarMovimiento(Movimiento& movimiento, bool validarExistencias = true, qint64 opciones = 0,
                          QString* aviso = nullptr);
    // A caller that rolls back its own open transaction whenever a plain
    // movement is refused says so here: the movement then takes no savepoint
    // of its own, and what a refused one wrote stays until that rollback.
    // Off by default; with no transaction open the movement has its own.
    void setCallerUndoesRefusals(bool undoes) { m_callerUndoesRefusals = undoes; }
    bool callerUndoesRefusals() const { return m_callerUndoesRefusals; }

    // The stock of a product in a warehouse: 0 when there is no row;
    // nothing when the query fails (the error members say why). While stock
    // is held, what is held for it counts as written.
    std::optional<Quantity> Existencia(qint64 producto, qint64 almacen);

    // Holding the stock: the rows of Existencias are the ones every sale of
    // the restaurant changes, so a charge holds their changes while it
    // writes its own rows and writes them last, just before its commit.
    // While held, applying a movement writes the movement and its lines but
    // only notes each line's change of stock; the notes of one product in
    // one warehouse add up. WriteHeldStock then writes one relative change
    // per row, in the order of the rows' keys (product, then warehouse), so
    // that two charges never wait on each other's rows in opposite orders;
    // a row whose changes cancel out is not touched. A checked exit is
    // checked there, against what the row holds after every change of the
    // charge: the stock never goes below zero, and a shortage refuses the
    // whole write (Rechazado, with the error members and the text of the
    // exit). Holding ends with the write or with DropHeldStock, which
    // forgets the notes (the caller rolls back the movements).
    void HoldStock();
    bool holdingStock() const { return m_holding; }
    // What is held for a product in a warehouse (0 when nothing).
    Quantity heldChange(qint64 producto, qint64 almacen) const;
    int WriteHeldStock(QString* aviso = nullptr);
    void DropHeldStock();

    // Holding the rows of plain movements: while held, a plain movement is
    // checked, valued and moves (or holds) its stock at once, but the
    // movement's row and its lines' rows wait for WriteHeldMovements, which
    // writes every movement held in one insert and all their lines in
    // another, in the order they were applied (Sys_PK stays 0 until then).
    // Holding ends with the write or with DropHeldMovements, which forgets
    // them (the caller rolls back what else it wrote).
    void HoldMovements() { m_holdingMovements = true; }
    bool holdingMovements() const { return m_holdingMovements; }
    int WriteHeldMovements(QString* aviso = nullptr);
    void DropHeldMovements();

    qint64 LastErrCode = 0;
    QString LastErrDescrip;

private:
    // Checks the lines, rounds their quantities and values their exits;
    // Aplicado or the refusal.
    int prepare(QList<RenglonMovimiento>& renglones, QString* aviso);
    // One try of AplicarMovimiento for a movement given by its rows.
    int applyOnce(Movimiento& movimiento, bool validarExistencias, QString* aviso);
    // Reads together the products and warehouses of the lines from `from`
    // on that are not known yet; false when the read fails.
    bool readReferences(const QList<RenglonMovimiento>& renglones, qsizetype from);
    // The rows of DCardex for the lines of movement `cardex`, and their insert.
    static void appendLineRows(QList<QVariantList>& rows, qint64 cardex, const QList<RenglonMovimiento>& renglones);
    bool insertLineRows(const QList<QVariantList>& rows);
    // Moves the stock of every line; Aplicado or the refusal.
    int moveStock(const QList<RenglonMovimiento>& renglones, bool validar, QString* aviso);
    int refuse(qint64 code, const QString& text, QString* aviso);
    int refuseWithDatabaseError(const QString& context, QString* aviso);
    // The refusal of an exit that found less than `required` of the product
    // in the warehouse (names for the text, keys for what there is).
    int refuseShortage(const QString& producto, const QString& almacen, qint64 productoKey, qint64 almacenKey,
                       Quantity required, QString* aviso);
    // Adds `delta` to the stored stock, making the row when there is none.
    bool addStock(qint64 producto, qint64 almacen, Quantity delta);
    // Takes `quantity` only when that much is there; nullopt on a database
    // failure, false when the stock is short.
    std::optional<bool> takeStock(qint64 producto, qint64 almacen, Quantity quantity);

    QPointer<db::Connection> m_connection;
    int m_moneyDecimals = 2;
    // Product descriptions and last costs, warehouse names, read while
    // checking a movement's lines.
    QHash<qint64, QPair<QString, Currency>> m_productos;
    QHash<qint64, QString> m_almacenes;
    bool m_callerUndoesRefusals = false;

    // A held change of one row: what it adds up to, whether an exit of it
    // is checked, and the names its refusal gives.
    struct HeldRow
    {
        Quantity change;
        bool checked = false;
        QString producto;
        QString almacen;
    };
    bool m_holdingMovements = false;
    QList<Movimiento> m_heldMovements;
    bool m_holding = false;
    std::map<std::pair<qint64, qint64>, HeldRow> m_held; // by (product, warehouse): the rows' key order
};

} // namespace stockrules
