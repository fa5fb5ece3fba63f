#pragma once

namespace db { class Connection; }

namespace entities {

// Whether rows keep a product: recipes that use it as an ingredient or a
// replacement, sales, production orders and their extras, stock movements,
// and stock it still holds. `failed` is set when the question could not be
// asked (the connection holds the error).
bool productInUse(db::Connection& cnn, long long key, bool* failed);

// Whether rows of other tables refer to the row `key` of `table` through a
// reference that keeps it (rows owned by it, deleted with it, and
// references that are emptied on its deletion do not count).
bool rowInUse(db::Connection& cnn, const char* table, long long key, bool* failed);

} // namespace entities
