#pragma once

#include "framework/core/Currency.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace db { class Connection; }
namespace entities { class Entity; }
namespace rulecore { class cActions; }

namespace pos {

// One line of an open account as the order-editing list shows it: an order
// line (a DOrden row of one of the sale's production orders) or an article
// or service line (a DVenta row of a product that is not a recipe).
struct OrderEditLine
{
    QString cantidad;      // the quantity shown; the edit buttons change it
    QString descripcion;
    QString importe;       // the amount as shown
    Currency amount;       // the amount the text shows, kept exact
    QString max;           // the quantity as loaded; never edited
    QString orden;         // order key as "00000000", "AAA" for an article line
    QString clase;         // "2" for an order line, else the product's class
    qint64 tag = 0;        // DOrden.Sys_PK or DVenta.Sys_PK

    // A line is an order line when its class reads as 2.
    bool isOrderLine() const;
    // The key of the line's order; 0 for an article or service line.
    qint64 orderKey() const;
    // Shown and loaded quantities differ as numbers.
    bool changed() const;
};

// An entry of the working lists of removed lines.
struct OrderEditEntry
{
    QString text;
    qint64 data = 0;
};

// The order-editing work on one open account, without a screen: loading
// its lines, the pending removals and quantity changes, their write-back
// and the moves of lines to another account.
//
// Rules kept here:
// - The write-back is one transaction: cancellation records, deletions,
//   quantity changes, article lines and the sale's rebuild are all written
//   or none is. Kitchen notices are queued to run after the commit, so a
//   save that rolls back prints nothing.
// - The pending lists are never changed by a save: a save that fails can be
//   retried from the same lists and works everything out again.
// - An order row is deleted only when the database holds no line of it
//   (lines of disabled products are not listed but still belong to it).
// - A move locks the target account and requires it open (status 1) inside
//   its transaction; the lock is given back afterwards whatever happened.
//   The list changes only after the commit.
// - Messages are never shown here: an operation answers with the text the
//   screen shows once the transaction is closed.
class OrderEditing
{
public:
    struct Setup
    {
        db::Connection* connection = nullptr;
        rulecore::cActions* rules = nullptr;
        QString moneyFormat = QStringLiteral("$ #,#.#");
        int moneyDecimals = 2;
        qint64 warehouse = 0;                // warehouse of the workstation's cash register
        // Writes one cancellation record; false on an error.
        std::function<bool(qint64 sale, qint64 order, const QString& notes, const QString& detail)> addCancelTxt;
        // The kitchen notices (the script's print functions).
        std::function<void(qint64 order)> printCancelledOrder;
        // The order, the keys of its removed or changed lines joined by ","
        // and what the centre is told: the removed quantities and products
        // ("2 * Tacos de res"), or each changed product with its old and new
        // quantity ("Tacos de res: de 1 a 3"), joined by "; ".
        std::function<void(qint64 order, const QString& lines, const QString& changes)> printCancelledOrderLine;
        std::function<void(qint64 order, const QString& lines, const QString& changes)> printModifiedOrderLine;
        // The sale lock with its own messages (the target of a move).
        std::function<bool(qint64 sale)> lockSale;
        std::function<bool(qint64 sale)> unlockSale;
    };

    // What an operation answers: `ok`, or the text to show (empty: nothing
    // to show, the operation has said it already) with its icon.
    struct Outcome
    {
        bool ok = false;
        QString message;
        bool information = false;   // information icon, else exclamation
    };

    explicit OrderEditing(Setup setup);

    const Setup& setup() const { return m_setup; }

    // --- the list -------------------------------------------------------
    // Fills the list with the sale's order lines (orders in key order, their
    // lines in key order) and then its article and service lines; lines of
    // disabled products are left out. Clears the removal lists. False, with
    // loadError, when a query failed: the lines read until then stay.
    bool CargarOrdenes(qint64 saleKey);
    QString loadError;

    qint64 mPKVenta = 0;
    QList<OrderEditLine> lines;
    QList<OrderEditEntry> lstDel;          // removed order lines: DOrden key, order key
    QList<OrderEditEntry> lstArticuloDel;  // removed article lines: "<max> * <description>", DVenta key
    QList<OrderEditEntry> lstInfo;         // removed lines: "<max> * <description>", order key or 0

    // Moves the line at `row` to the removal lists and out of the list.
    void QuitarLinea(int row);
    // The line's quantity becomes `quantity` and its amount is rescaled:
    // shown amount ÷ shown quantity × new quantity, rounded to the money
    // decimals. A shown quantity of 0 leaves the amount as it is.
    void CambiarCantidad(int row, double quantity);
    QString moneyText(Currency amount) const;

    // --- the write-back ---------------------------------------------------
    // Writes the pending removals and quantity changes and rebuilds the
    // sale with `notas` appended to its notes; with `notesRequired` one
    // cancellation record per removed or reduced line is written first, in
    // the same transaction.
    Outcome GuardarCambios(const QString& notas, bool notesRequired);
    // The keys of the removed lines of an order, joined with ",".
    QString LineasQuitadas(qint64 order) const;
    // The keys of the changed listed lines of an order (0: article lines).
    QString LineasModificadas(qint64 order) const;

    // --- moves ------------------------------------------------------------
    // Moves the line at `row` (whole when `quantity` is its loaded
    // quantity, else that part of it), or every listed line whole when
    // `all`, to the open account `target`, in one transaction, and notes
    // the move on both sales. On success the list follows: a moved line
    // leaves it, a partial move leaves the rest.
    Outcome MoverLineas(bool all, int row, double quantity, qint64 target);

    // The open accounts a line can move to: (table name, sale key) of every
    // open account but `exclude` whose name is not blank, by table name.
    // Nothing when the query fails.
    static QList<QPair<QString, qint64>> CargarMesas(db::Connection& connection, qint64 exclude);

private:
    bool MoverDetalleVenta(qint64 line, qint64 target, bool whole, double quantity, Outcome& out);
    bool MoverDetalleOrden(qint64 line, qint64 target, bool whole, double quantity, Outcome& out);
    Outcome failure(const QString& text) const;
    Outcome databaseFailure() const;
    bool writeArticles(Outcome& out);
    // A change of an article line (a drink the bar received through an
    // order line of its product), told to the order that carried it.
    struct ArticleNotice
    {
        qint64 order = 0;
        qint64 orderLine = 0;
        QString change;
        bool removed = false;
    };
    // Read before the article lines are written: the order line of each
    // removed or changed article; nullopt when the database cannot be read.
    std::optional<QList<ArticleNotice>> articleNotices() const;
    void queuePrints(const QList<qint64>& deletedOrders, const QList<ArticleNotice>& articles);

    Setup m_setup;
};

// Copies every field of `from` to `to` but the system columns and the
// collections; references go by key.
void copyEntityFields(entities::Entity& from, entities::Entity& to);

} // namespace pos
