#pragma once

#include "framework/db/Recordset.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace db { class Connection; }

namespace widgets {

// Whether a name can stand in SQL as a table or column name as it is: a
// letter or "_", then letters, digits and "_".
bool plainName(const QString& name);

// The rows of a look-up list, read from the database as they are needed:
// a page at a time for a drop-down, one row by its key or by a typed code
// (each an indexed query), never the whole table at once. The list is a
// query: its columns, its table, a condition with bound values and an order.
//
// One row is current: the one last found by key or by code (none at
// first). Copies made with Clone() share the query and the cached display
// texts but keep a current row of their own.
class LookupSource
{
public:
    struct Query
    {
        QStringList columns;   // plain column names
        QString from;          // "Producto"
        QString where;         // without "WHERE"; may be empty
        QVariantList values;   // bound to the condition's "?"
        QStringList orderBy;   // plain column names
    };

    LookupSource(db::Connection* connection, Query query);

    // Checks the query; false when it fails (the list then holds no row).
    bool open();
    // Reads the rows again (rows added or changed since show).
    bool Requery();
    // Binds new values to the condition's "?" (this list and its clones)
    // and reads the rows again.
    bool Requery(const QVariantList& values);
    bool isOpen() const { return m_shared->open; }
    std::shared_ptr<LookupSource> Clone() const;

    const QStringList& columns() const { return m_shared->query.columns; }
    // Up to `limit` rows from `offset`, in the list's order.
    db::Recordset page(int offset, int limit) const;

    // Makes the row whose `keyField` holds `key` current; false (and none
    // current) when the list has no such row.
    bool moveToKey(const QString& keyField, const QVariant& key);
    // Makes current the row whose code field, or else one of the further
    // fields in their order, equals the typed text (trimmed, without regard
    // to case). An empty text never matches.
    bool resolve(const QString& code, const QString& codeField, const QStringList& furtherFields);
    // The current row (an empty recordset when none).
    const db::Recordset& current() const { return m_current; }
    bool hasCurrent() const { return m_current.hasRow(); }
    void clearCurrent() { m_current = {}; }

    // The text `displayField` holds in the row whose key is `key` ("" when
    // none); remembered until the next Requery.
    QString display(const QString& keyField, const QString& displayField, const QVariant& key) const;

private:
    struct Shared
    {
        QPointer<db::Connection> connection;
        Query query;
        QHash<QString, QString> display;  // "field|key"
        bool open = false;
    };

    std::optional<db::Recordset> findBy(const QString& field, const QVariant& value) const;
    QString selectText() const;
    QString whereText(const QString& extra) const;

    std::shared_ptr<Shared> m_shared;
    db::Recordset m_current;
};

} // namespace widgets
