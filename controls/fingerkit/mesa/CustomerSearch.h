#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace db { class Connection; }

namespace fingerkit::mesa {

// One customer found: its key, its code and the description the result
// list shows (name, " Dir:" and the address parts that are not blank).
struct CustomerMatch
{
    qint64 key = 0;
    QString code;
    QString description;
};

// The customers in use (not withdrawn) whose code, name, address phone or
// own phone contains `text` as typed, blanks included. The text is matched
// literally: it is bound as a value and its "%" and "_" are no wildcards.
// Customers without an address, city, state or country are found too. No
// order and no limit. Nothing when the query fails.
std::optional<QList<CustomerMatch>> findCustomers(db::Connection* cnn, const QString& text);

// The description of a found customer from its name and address parts.
QString customerDescription(const QString& name, const QString& street, const QString& colonia,
                            const QString& postcode, const QString& city, const QString& state,
                            const QString& country);

} // namespace fingerkit::mesa
