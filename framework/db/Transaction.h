#pragma once

#include "framework/db/Connection.h"

namespace db {

// Scope guard of one transaction level: begins in the constructor and rolls
// back in the destructor unless commit() succeeded. Inside an open
// transaction it works on a savepoint, so guards nest as the callers do.
//
//   db::Transaction tx(connection);
//   if (!tx.ok()) return false;          // begin failed: connection has the error
//   ... statements ...
//   return tx.commit();
//
// Work that must wait for the outermost commit (printing, events) goes to
// Connection::afterCommit; a rollback drops it.
class Transaction
{
public:
    explicit Transaction(Connection& connection)
        : m_connection(connection), m_level(connection.BeginTrans()) {}
    ~Transaction() { rollback(); }

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // True while the level this guard began is still open.
    bool ok() const { return m_level > 0 && !m_done; }
    int level() const { return m_level; }

    // Commits this level; false (and the level rolled back by the destructor)
    // when the begin failed or the engine refused the commit.
    bool commit()
    {
        if (!ok())
            return false;
        if (!m_connection.CommitTrans())
            return false;
        m_done = true;
        return true;
    }

    // Rolls this level back now (also what the destructor does).
    void rollback()
    {
        if (!ok())
            return;
        m_done = true;
        m_connection.RollbackTrans();
    }

private:
    Connection& m_connection;
    int m_level = 0;
    bool m_done = false;
};

} // namespace db
