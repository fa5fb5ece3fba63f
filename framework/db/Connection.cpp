#include "framework/db/Connection.h"

#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/Placeholders.h"
#include "framework/db/SqliteFunctions.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cmath>

namespace db {
namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("suite-connection-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(handle.constData());
    return nullptr;
}

} // namespace

Connection::Connection(QObject* parent) : QObject(parent), m_name(nextConnectionName()) {}

Connection::~Connection()
{
    Close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Connection::Open(const ConnectionInfo& info)
{
    Close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    m_info = info;
    m_dialect = Dialect(info.engine);
    return Open();
}

bool Connection::Open()
{
    clearError();
    if (isOpen())
        return true;
    if (!QSqlDatabase::contains(m_name)) {
        const bool sqlite = m_info.engine == Engine::SQLite;
        QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QMYSQL"), m_name);
        if (sqlite) {
            db.setDatabaseName(m_info.file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        } else {
            db.setHostName(m_info.host);
            db.setPort(m_info.port);
            db.setDatabaseName(m_info.database);
            db.setUserName(m_info.user);
            db.setPassword(m_info.password);
            // An UPDATE that leaves a row unchanged still counts it, as the
            // callers check "one row updated" to know the row exists.
            db.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS"));
        }
    }
    QSqlDatabase db = database();
    if (!db.open()) {
        setErrorFrom(db.lastError());
        return false;
    }
    m_level = 0;
    if (!configureSession()) {
        const QString text = m_errorText;
        const int number = m_errorNumber;
        db.close();
        setError(number, text);
        return false;
    }
    return true;
}

bool Connection::configureSession()
{
    if (m_info.engine == Engine::SQLite) {
        if (!runPlain(QStringLiteral("PRAGMA foreign_keys = ON")) || !runPlain(QStringLiteral("PRAGMA journal_mode = WAL")))
            return false;
        if (!registerMySqlFunctions(sqliteHandle(database()))) {
            setError(-1, QStringLiteral("No se pudieron registrar las funciones SQL de la conexión."));
            return false;
        }
        return true;
    }
    return runPlain(QStringLiteral("SET NAMES utf8mb4"));
}

void Connection::Close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = database();
    if (db.isOpen()) {
        if (m_level > 0)
            runPlain(QStringLiteral("ROLLBACK"));
        db.close();
    }
    m_level = 0;
}

int Connection::State() const
{
    return QSqlDatabase::contains(m_name) && database().isOpen() ? 1 : 0;
}

void Connection::clearError()
{
    m_errorText.clear();
    m_errorNumber = 0;
}

void Connection::setError(int number, const QString& text)
{
    m_errorNumber = number;
    m_errorText = text;
}

void Connection::setErrorFrom(const QSqlError& error)
{
    bool ok = false;
    const int number = error.nativeErrorCode().toInt(&ok);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (text.isEmpty())
        text = error.text();
    setError(ok && number != 0 ? number : -1, text);
}

QVariant Connection::bindable(const QVariant& value) const
{
    if (vb::IsEmpty(value) || vb::IsNull(value))
        return QVariant(QMetaType::fromType<QString>());
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        const Currency amount = value.value<Currency>();
        // MariaDB keeps DECIMAL exact from the text; SQLite stores a number.
        if (m_info.engine == Engine::MariaDB)
            return amount.toString();
        return amount.toDouble();
    }
    // Dates travel as the engines' own text form, which both compare and
    // convert the same way.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value;
    }
}

std::optional<QString> Connection::withValuesInline(const QString& sql, const QVariantList& values)
{
    const QList<qsizetype> positions = placeholderPositions(sql);
    if (positions.size() != values.size()) {
        setError(-1, QStringLiteral("La instrucción espera %1 valores y recibió %2.").arg(positions.size()).arg(values.size()));
        return std::nullopt;
    }
    const QSqlDriver* driver = database().driver();
    QString out;
    out.reserve(sql.size() + values.size() * 8);
    qsizetype from = 0;
    for (int k = 0; k < values.size(); ++k) {
        out += QStringView(sql).mid(from, positions[k] - from);
        const QVariant v = bindable(values[k]);
        QString literal;
        switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort:
            literal = v.isNull() ? QStringLiteral("NULL") : v.toString();
            break;
        case QMetaType::Double: case QMetaType::Float: {
            const double d = v.toDouble();
            if (!std::isfinite(d)) {
                setError(-1, QStringLiteral("Un valor numérico no es un número finito."));
                return std::nullopt;
            }
            literal = QString::number(d, 'g', QLocale::FloatingPointShortest);
            break;
        }
        default: {
            // Texts are escaped by the driver with the connection's own
            // character set, as the client library does for its own literals.
            QSqlField field(QString(), v.isNull() ? QMetaType::fromType<QString>() : v.metaType());
            field.setValue(v);
            literal = driver->formatValue(field);
            break;
        }
        }
        out += literal;
        from = positions[k] + 1;
    }
    out += QStringView(sql).mid(from);
    return out;
}

bool Connection::runPlain(const QString& sql)
{
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        setErrorFrom(query.lastError());
        return false;
    }
    return true;
}

bool Connection::prepareAndRun(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    clearError();
    if (!isOpen()) {
        setError(-1, QStringLiteral("La conexión está cerrada."));
        return false;
    }
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else if (m_info.engine == Engine::MariaDB) {
        // The server-side prepared statements of the Qt driver hand the
        // client library partly uninitialised bind buffers, which garbles
        // date-time results on some installations; the values go into the
        // statement as literals escaped by the driver instead, never as
        // unescaped text.
        const std::optional<QString> statement = withValuesInline(sql, values);
        if (!statement)
            return false;
        ok = query.exec(*statement);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant& v : values)
                query.addBindValue(bindable(v));
            ok = query.exec();
        }
    }
    if (!ok) {
        setErrorFrom(query.lastError());
        return false;
    }
    return true;
}

bool Connection::Execute(const QString& sql, const QVariantList& values, qint64* affected)
{
    QSqlQuery query(database());
    m_recordsAffected = 0;
    if (!prepareAndRun(query, sql, values))
        return false;
    m_recordsAffected = query.numRowsAffected();
    const QVariant id = query.lastInsertId();
    if (id.isValid())
        m_lastInsertId = id.toLongLong();
    if (affected)
        *affected = m_recordsAffected;
    return true;
}

std::optional<Recordset> Connection::OpenRecordset(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(database());
    if (!prepareAndRun(query, sql, values))
        return std::nullopt;
    if (!query.isSelect()) {
        setError(-1, QStringLiteral("La instrucción no devuelve filas."));
        return std::nullopt;
    }
    Recordset rs = Recordset::fromQuery(query);
    if (query.lastError().isValid()) {
        setErrorFrom(query.lastError());
        return std::nullopt;
    }
    return rs;
}

std::optional<QVariant> Connection::scalar(const QString& sql, const QVariantList& values)
{
    auto rs = OpenRecordset(sql, values);
    if (!rs || !rs->hasRow() || rs->FieldCount() == 0)
        return std::nullopt;
    return rs->value(0);
}

int Connection::BeginTrans()
{
    clearError();
    if (!isOpen()) {
        setError(-1, QStringLiteral("La conexión está cerrada."));
        return 0;
    }
    QString sql;
    if (m_level == 0)
        sql = m_info.engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("START TRANSACTION");
    else
        sql = QStringLiteral("SAVEPOINT sp_level_%1").arg(m_level + 1);
    if (!runPlain(sql))
        return 0;
    return ++m_level;
}

bool Connection::CommitTrans()
{
    clearError();
    if (m_level <= 0) {
        setError(-1, QStringLiteral("No hay una transacción abierta."));
        return false;
    }
    const QString sql = m_level == 1 ? QStringLiteral("COMMIT")
                                     : QStringLiteral("RELEASE SAVEPOINT sp_level_%1").arg(m_level);
    if (!runPlain(sql))
        return false;
    --m_level;
    return true;
}

bool Connection::RollbackTrans()
{
    clearError();
    if (m_level <= 0) {
        setError(-1, QStringLiteral("No hay una transacción abierta."));
        return false;
    }
    if (m_level == 1) {
        // The outer transaction ends even when the engine reports a problem,
        // so the connection never stays half inside one.
        const bool ok = runPlain(QStringLiteral("ROLLBACK"));
        m_level = 0;
        return ok;
    }
    const QString name = QStringLiteral("sp_level_%1").arg(m_level);
    if (!runPlain(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name) || !runPlain(QStringLiteral("RELEASE SAVEPOINT ") + name))
        return false;
    --m_level;
    return true;
}

} // namespace db
