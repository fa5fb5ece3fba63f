#pragma once

#include <QString>
#include <QStringList>

namespace db { class Connection; }
namespace schema { class Schema; }

namespace testing_support {

// The MariaDB side of the test fixture (see TestDatabase): a template
// database with the schema and the seed, and the pool databases tests
// claim. Every call runs on `server`, a connection without a default
// database that stays open as long as the claim should last.
class MariaDbPool
{
public:
    MariaDbPool(db::Connection& server, const schema::Schema& schema, const QString& key);

    // Claims a free pool database, made or brought back to the template's
    // rows first; its name, or "" with error() saying why.
    QString claim();
    const QString& error() const { return m_error; }

private:
    bool ensureTemplate();
    bool buildTemplate();
    bool buildPoolDatabase(const QString& name);
    // Empties what the last test wrote and copies the seeded tables back;
    // false when the structure no longer matches the template.
    bool sameStructure(const QString& name, bool* same);
    bool reset(const QString& name);
    bool fail(const QString& text);
    bool failFromServer(const QString& what);

    db::Connection& m_server;
    const schema::Schema& m_schema;
    QString m_base;
    QString m_template;
    QStringList m_seeded;  // the template's tables that hold rows
    QString m_error;
};

} // namespace testing_support
