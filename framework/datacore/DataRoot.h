#pragma once

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace datacore {

// An enumeration value and its member's name, as the roots' constant lists
// pair them.
struct ItemConst
{
    Q_GADGET
    Q_PROPERTY(int ID MEMBER ID)
    Q_PROPERTY(QString Value MEMBER Value)
public:
    int ID = 0;
    QString Value;
    bool operator==(const ItemConst& other) const { return ID == other.ID && Value == other.Value; }
};

// What the root object of every data-object library carries: the connection
// its users hand to the entities they create, and the recordset and
// transaction helpers on it.
//
// At creation it holds a connection of its own, not yet opened; a user
// replaces it with an open one. At the end it closes only the connection it
// made itself, never one a caller handed it.
class DataRoot : public QObject
{
    Q_OBJECT
    Q_PROPERTY(db::Connection* ADOCnn READ ADOCnn WRITE setADOCnn)
    Q_PROPERTY(QString LastErrorDescrip MEMBER LastErrorDescrip)
    Q_PROPERTY(int LastErrorCode MEMBER LastErrorCode)
public:
    explicit DataRoot(QObject* parent = nullptr);
    ~DataRoot() override;

    db::Connection* ADOCnn() const { return m_cnn.data(); }
    void setADOCnn(db::Connection* connection) { m_cnn = connection; }

    QString LastErrorDescrip;
    int LastErrorCode = 0;

    // Opens `Rst` from `source` (with bound `values`) on `Cnn` unless it is
    // already open; true when it is open afterwards. CursorSide is accepted
    // for the callers' sake: every recordset is a client-side snapshot.
    bool OpenRecordset(std::optional<db::Recordset>& Rst, const QString& source, const QVariantList& values,
                       db::Connection* Cnn, int CursorSide = 3);
    // A new connection (the caller owns it) and a new, closed recordset.
    static std::unique_ptr<db::Connection> CreateConnection();
    static std::optional<db::Recordset> CreateRecordset() { return std::nullopt; }

    // The nesting level of the transaction begun on ADOCnn, or -1 when none
    // was begun (no connection, a closed one, or the engine refused).
    Q_INVOKABLE int BeginTrans();
    // Commits (rolls back) the innermost level; with sBegin a new one begins
    // right after. False on any failure, e.g. no open transaction.
    Q_INVOKABLE bool CommitTrans(bool sBegin = false);
    Q_INVOKABLE bool RollbackTrans(bool sBegin = false);

private:
    std::unique_ptr<db::Connection> m_own;
    QPointer<db::Connection> m_cnn;
};

} // namespace datacore
