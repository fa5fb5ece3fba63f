#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "framework/db/Connection.h"

namespace fingerkit::mesa {

// Gives out automatic codes: the prefix (a short text such as a customer
// type's code, "C" when blank) followed by a running number of five digits
// or more ("GEN00001"). Each entity and prefix counts on its own in table
// AutoCodigo.
//
// A code is taken inside the caller's open transaction, so it stands or falls
// with the row it names: a rolled-back save uses no number. The take is one
// conditional UPDATE of the counter whose affected-row count decides; the
// engine keeps that row locked until the caller's transaction ends, so two
// terminals never get the same number. A number whose code a row of the
// entity's table already holds (typed by hand) is skipped.
//
// The counter row of a new prefix is made by Prepare, before the caller's
// transaction opens: on MariaDB, terminals that each find the row missing
// inside their transactions and insert it would hold gap locks that
// deadlock one another.
class AutoCodigo : public QObject
{
    Q_OBJECT
public:
    explicit AutoCodigo(QObject* parent = nullptr);

    db::Connection* connection() const { return m_cnn.data(); }
    void setConnection(db::Connection* cnn) { m_cnn = cnn; }

    // The next code of `entity` (a table with a Codigo column of at most
    // `maxLength` characters) for `prefix`; "" on failure, with lastError.
    // Refused outside a transaction.
    QString NewCode(const QString& entity, const QString& prefix, int maxLength = 30);
    // Makes sure the counter of `entity` and `prefix` exists; outside any
    // transaction. False, with lastError, when it cannot be made.
    bool Prepare(const QString& entity, const QString& prefix, int maxLength = 30);

    QString lastError;

private:
    static QString head(const QString& prefix, int maxLength);
    bool insertCounter(const QString& entity, const QString& prefix);
    bool takeNumber(const QString& entity, const QString& prefix, qint64* number);

    QPointer<db::Connection> m_cnn;
};

} // namespace fingerkit::mesa
