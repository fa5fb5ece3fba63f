#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db { class Connection; }

namespace menuworks::product {

// Where a product is offered at the tills: each enabled consumption centre
// that sells every product (no group of its own) offers it, and one that
// sells only its group offers it when the product is in that group and its
// line is among the centre's lines.
struct SaleCentres
{
    QStringList centres;           // the centres that offer it
    qint64 missingGroup = 0;       // a group that would put it on sale (0: none)
    QString missingGroupName;
    QStringList lineNotOffered;    // centres whose group holds it but not its line
};

// nullopt when the centres cannot be read.
std::optional<SaleCentres> saleCentres(db::Connection& cnn, qint64 line, const QList<qint64>& groups);

// What the recipe editor says of it: "Se vende en: Restaurante." or why not.
QString saleCentresText(const SaleCentres& where);

} // namespace menuworks::product
