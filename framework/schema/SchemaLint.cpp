#include "framework/schema/Schema.h"

#include <QHash>
#include <QSet>

namespace schema {

namespace {

// MariaDB's limit for every identifier.
constexpr int MaxIdentifier = 64;
// InnoDB's limits: a row's fixed part and an index key, in bytes; utf8mb4
// takes up to four bytes per character.
constexpr int MaxRowBytes = 65535;
constexpr int MaxIndexKeyBytes = 3072;
constexpr int BytesPerCharacter = 4;

// Names are compared without regard to case: SQLite does so, and MariaDB on
// another system may too.
QString key(const QString& name)
{
    return name.toLower();
}

class Linter
{
public:
    explicit Linter(const Schema& schema) : m_schema(schema) {}

    QStringList run()
    {
        for (const Table& t : m_schema.tables()) {
            name(QStringLiteral("tabla"), t.name(), m_objects);
            lintTable(t);
            m_created.insert(key(t.name()));
        }
        for (const View& v : m_schema.views())
            name(QStringLiteral("vista"), v.name, m_objects);
        return m_problems;
    }

private:
    void problem(const QString& text) { m_problems << text; }

    // An identifier: not empty, not too long, not used twice in `seen`.
    // `owner` prefixes the messages of names that live inside a table.
    void name(const QString& what, const QString& identifier, QSet<QString>& seen, const QString& owner = {})
    {
        const QString label = owner.isEmpty() ? identifier : owner + QLatin1Char('.') + identifier;
        if (identifier.isEmpty())
            problem(QStringLiteral("%1 %2 sin nombre").arg(what, label));
        if (identifier.size() > MaxIdentifier)
            problem(QStringLiteral("%1 %2: el nombre pasa de %3 caracteres").arg(what, label).arg(MaxIdentifier));
        if (seen.contains(key(identifier)))
            problem(QStringLiteral("%1 %2: nombre repetido").arg(what, label));
        seen.insert(key(identifier));
    }

    void lintTable(const Table& t)
    {
        QSet<QString> columns;
        int keys = 0;
        int rowBytes = 0;
        for (const Column& c : t.columns()) {
            name(QStringLiteral("columna"), c.name, columns, t.name());
            if (c.type == Type::Key)
                ++keys;
            if (c.type == Type::Text) {
                if (c.size <= 0)
                    problem(QStringLiteral("columna %1.%2: texto sin tamaño").arg(t.name(), c.name));
                rowBytes += c.size * BytesPerCharacter + 2;
            }
            if (c.references)
                lintReference(t, c);
        }
        if (keys > 1)
            problem(QStringLiteral("tabla %1: más de una clave autonumérica").arg(t.name()));
        if (rowBytes > MaxRowBytes)
            problem(QStringLiteral("tabla %1: los textos suman más de %2 bytes por fila").arg(t.name()).arg(MaxRowBytes));
        for (const Index& ix : t.indexes())
            lintIndex(t, ix);
    }

    void lintIndex(const Table& t, const Index& ix)
    {
        name(QStringLiteral("índice"), ix.name, m_indexes);
        if (ix.columns.isEmpty())
            problem(QStringLiteral("índice %1: sin columnas").arg(ix.name));
        int bytes = 0;
        for (const QString& column : ix.columns) {
            const Column* c = t.findColumn(column);
            if (!c) {
                problem(QStringLiteral("índice %1: la columna %2 no existe").arg(ix.name, column));
                continue;
            }
            if (c->type == Type::LongText || c->type == Type::Bytes)
                problem(QStringLiteral("índice %1: la columna %2 no tiene tamaño").arg(ix.name, column));
            if (c->type == Type::Text)
                bytes += c->size * BytesPerCharacter;
        }
        if (bytes > MaxIndexKeyBytes)
            problem(QStringLiteral("índice %1: la clave pasa de %2 bytes").arg(ix.name).arg(MaxIndexKeyBytes));
    }

    void lintReference(const Table& t, const Column& c)
    {
        const Reference& r = *c.references;
        const QString where = QStringLiteral("referencia %1.%2").arg(t.name(), c.name);
        name(QStringLiteral("restricción"), r.name, m_constraints);
        const Table* target = m_schema.findTable(r.table);
        if (!target) {
            problem(QStringLiteral("%1: la tabla %2 no existe").arg(where, r.table));
            return;
        }
        // MariaDB creates the tables one by one and refuses a reference to a
        // table that is not there yet.
        if (key(r.table) != key(t.name()) && !m_created.contains(key(r.table)))
            problem(QStringLiteral("%1: la tabla %2 se crea después").arg(where, r.table));
        const Column* targetColumn = target->findColumn(r.column);
        if (!targetColumn) {
            problem(QStringLiteral("%1: la columna %2.%3 no existe").arg(where, r.table, r.column));
            return;
        }
        if (!isUniqueKey(*target, *targetColumn))
            problem(QStringLiteral("%1: %2.%3 no es una clave").arg(where, r.table, r.column));
        if (!sameStoredType(c, *targetColumn))
            problem(QStringLiteral("%1: el tipo no es el de %2.%3").arg(where, r.table, r.column));
        if (r.onDelete == OnDelete::SetNull && !c.nullable)
            problem(QStringLiteral("%1: no admite nulos y se pondría a nulo").arg(where));
    }

    static bool isUniqueKey(const Table& t, const Column& c)
    {
        if (c.type == Type::Key)
            return true;
        for (const Index& ix : t.indexes())
            if (ix.unique && ix.columns.size() == 1 && key(ix.columns.first()) == key(c.name))
                return true;
        return false;
    }

    // MariaDB refuses a foreign key whose column type differs from the key's.
    static bool sameStoredType(const Column& column, const Column& target)
    {
        auto stored = [](const Column& c) { return c.type == Type::Key ? Type::Long : c.type; };
        return stored(column) == stored(target) && (column.type != Type::Text || column.size == target.size);
    }

    const Schema& m_schema;
    QStringList m_problems;
    QSet<QString> m_objects;      // tables and views share one namespace
    QSet<QString> m_indexes;      // per database on SQLite
    QSet<QString> m_constraints;  // per database on MariaDB
    QSet<QString> m_created;
};

} // namespace

QStringList Schema::lint() const
{
    return Linter(*this).run();
}

} // namespace schema
