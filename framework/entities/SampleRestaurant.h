#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db { class Connection; }

namespace entities {

// One table's rows of a data set, in the order they go in.
struct SampleTable
{
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

// A small restaurant, the data tests reason about and the sample database
// starts from. Keys are given, so tests can name rows; SampleRestaurant.cpp
// lists them.
const QList<SampleTable>& sampleRestaurant();

// Inserts the sample restaurant, as plain inserts, in one transaction of
// its own (nested in the caller's, if one is open). False, with the
// connection's error, when a row is refused.
bool loadSampleRestaurant(db::Connection& connection);

} // namespace entities
