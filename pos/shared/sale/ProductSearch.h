#pragma once

#include <QString>

#include <optional>

namespace db { class Connection; }

namespace pos {

// What the keyboard's command line finds for the order being taken.
struct TypedProduct
{
    qint64 key = 0;
    QString description;
    // Found by its code or one of its bar codes (the order takes it);
    // otherwise by its description (the product grid only moves to it).
    bool byCode = false;
};

// The first enabled product (lowest key) whose code or a bar code contains
// the text; else the first whose description contains it. The text is
// matched literally ("%" and "_" are no wildcards). Blank text, no match or
// a query that fails: nothing.
std::optional<TypedProduct> findTypedProduct(db::Connection& connection, const QString& text);

} // namespace pos
