#pragma once

#include <QStringList>

namespace db { class Connection; }

namespace entities {

// Whether rows keep a product: recipes that use it as an ingredient or a
// replacement, sales, production orders and their extras, stock movements,
// and stock it still holds. `failed` is set when the question could not be
// asked (the connection holds the error).
bool productInUse(db::Connection& cnn, long long key, bool* failed);

// Whether rows of other tables refer to the row `key` of `table`: every
// reference counts, links to other rows included (a recipe routed to a
// centre, a product in a group, a consumption centre's group), and rows
// that name it by its code (a table naming its waiter); only the row's own
// parts, deleted with it and with no other owner, do not, nor rows of the
// tables in `ownParts`, which the caller deletes with it.
bool rowInUse(db::Connection& cnn, const char* table, long long key, bool* failed,
              const QStringList& ownParts = {});

} // namespace entities
