#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "framework/db/Connection.h"
namespace schema { class Schema; }

namespace testing_support {

// The MariaDB side of the test fixture (see TestDatabase): a template
// database with the schema and the seed, and the pool databases tests
// claim. Every call runs on `server`, a connection without a default
// database that stays open as long as the claim should last; `serverInfo`
// is what opened it (a connection keeps no password to hand out).
class MariaDbPool
{
public:
    MariaDbPool(db::Connection& server, const db::ConnectionInfo& serverInfo, const schema::Schema& schema,
                const QString& key);

    // Claims a free pool database, made or brought back to the template's
    // rows first; its name, or "" with error() saying why.
    QString claim();
    const QString& error() const { return m_error; }

private:
    // What the template says of one of its tables.
    struct Expected
    {
        QVariant counter;     // its next key (null: no auto-numbered key)
        bool seeded = false;  // it holds rows a fresh database starts with
    };
    enum class Outcome { Done, Rebuild, Failed };

    bool ensureTemplate();
    bool buildTemplate();
    bool buildPoolDatabase(const QString& name, qint64* builtAt);
    Outcome reset(const QString& name, qint64 builtAt);
    bool run(const QStringList& statements);
    bool fail(const QString& text);
    bool failFromServer(const QString& what);

    db::Connection& m_server;
    db::ConnectionInfo m_serverInfo;
    const schema::Schema& m_schema;
    QString m_base;
    QString m_template;
    QHash<QString, Expected> m_expected;  // the template's tables that are not empty and numbered from 1
    QString m_error;
};

} // namespace testing_support
