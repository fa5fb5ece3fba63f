#pragma once

#include <QList>
#include <QString>

namespace pos { class cAppLogic; }

// The home-delivery screen's batch charge: the unpaid sales out with one
// delivery person, charged in cash together.
namespace tillfront::delivery {

struct BatchSale
{
    qint64 key = 0;
    QString reference;
};

struct BatchResult
{
    enum Kind {
        Charged,          // every sale charged and committed
        ChargedElsewhere, // `sale` had been charged at another terminal: nothing was written
        NotLocked,        // `sale` is held by another terminal: nothing was written
        NotCharged,       // `sale` could not be charged: nothing was written
        Failed,           // the transaction or a statement failed: nothing was written
    };
    Kind kind = Failed;
    qint64 sale = 0;       // the sale the batch stopped at
    QString reference;     // its reference
    QString message;       // what to tell the user (every kind but the first two)
};

// The note a sale marked delivered by the batch carries.
QString batchDeliveredNote();

// Charges the sales, in their order, in one transaction: each as a sale
// charged alone in cash for its total (cut link, production, stock exits,
// cash movement, paid in cash) under its own cash reference, then, with
// `delivered`, marked delivered with batchDeliveredNote(). A sale is read
// unpaid and locked for this terminal before it is charged; its lock is
// released before the commit. Any failure rolls back the whole batch before
// answering, so the caller may ask the user; nothing is shown or asked here.
// The tickets, the drawer and the hooks of each sale follow the commit.
BatchResult chargeBatch(pos::cAppLogic& logic, const QList<BatchSale>& sales, bool delivered);

} // namespace tillfront::delivery
