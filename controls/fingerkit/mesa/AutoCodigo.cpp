#include "controls/fingerkit/mesa/AutoCodigo.h"

#include "framework/db/Connection.h"

#include <QRegularExpression>
#include <QUuid>

namespace fingerkit::mesa {

namespace {

// Codes are looked up in a table named by the caller's entity: only plain
// names are accepted.
bool plainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

AutoCodigo::AutoCodigo(QObject* parent) : QObject(parent) {}

QString AutoCodigo::head(const QString& prefix, int maxLength)
{
    const QString text = prefix.trimmed();
    return (text.isEmpty() ? QStringLiteral("C") : text).left(qMax(1, maxLength - 5));
}

// True when the row is there afterwards: made here, or by another terminal.
bool AutoCodigo::insertCounter(const QString& entity, const QString& prefix)
{
    if (m_cnn->Execute(QStringLiteral("INSERT INTO AutoCodigo (Sys_GUID, Entidad, Prefijo, Siguiente) VALUES (?, ?, ?, 1)"),
                       {QUuid::createUuid().toString(QUuid::Id128), entity, prefix}))
        return true;
    return m_cnn->lastErrorKind() == db::ErrorKind::DuplicateKey;
}

bool AutoCodigo::Prepare(const QString& entity, const QString& prefix, int maxLength)
{
    lastError.clear();
    if (!m_cnn || !m_cnn->isOpen()) {
        lastError = QStringLiteral("No hay conexión.");
        return false;
    }
    const QString counter = head(prefix, maxLength);
    const auto known = m_cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM AutoCodigo WHERE Entidad = ? AND Prefijo = ?"),
                                     {entity, counter});
    if (known && known->toLongLong() > 0)
        return true;
    if (insertCounter(entity, counter))
        return true;
    lastError = m_cnn->lastErrorText();
    return false;
}

bool AutoCodigo::takeNumber(const QString& entity, const QString& prefix, qint64* number)
{
    db::Connection& cnn = *m_cnn;
    const QString update =
        QStringLiteral("UPDATE AutoCodigo SET Siguiente = Siguiente + 1 WHERE Entidad = ? AND Prefijo = ?");
    for (int attempt = 0; attempt < 2; ++attempt) {
        qint64 affected = 0;
        if (!cnn.Execute(update, {entity, prefix}, &affected))
            return false;
        if (affected == 1) {
            const auto next = cnn.scalar(
                QStringLiteral("SELECT Siguiente FROM AutoCodigo WHERE Entidad = ? AND Prefijo = ?"), {entity, prefix});
            if (!next)
                return false;
            *number = next->toLongLong() - 1;
            return true;
        }
        // No counter yet (Prepare was not called): it is made here, and the
        // update counts on it.
        if (!insertCounter(entity, prefix))
            return false;
    }
    return false;
}

QString AutoCodigo::NewCode(const QString& entity, const QString& prefix, int maxLength)
{
    lastError.clear();
    if (!m_cnn || !m_cnn->isOpen()) {
        lastError = QStringLiteral("No hay conexión.");
        return {};
    }
    if (m_cnn->transactionLevel() < 1 || !plainName(entity)) {
        lastError = QStringLiteral("El código automático se toma dentro de una transacción.");
        return {};
    }
    const QString counter = head(prefix, maxLength);
    // A code typed by hand may already hold the next number: skip it, as
    // many times as there are such codes (bounded, so a broken table cannot
    // loop for ever).
    for (int tries = 0; tries < 1000; ++tries) {
        qint64 number = 0;
        if (!takeNumber(entity, counter, &number)) {
            lastError = m_cnn->lastErrorText();
            return {};
        }
        const QString code = counter + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
        if (code.size() > maxLength) {
            lastError = QStringLiteral("Se agotaron los códigos automáticos de '%1'.").arg(counter);
            return {};
        }
        const auto used =
            m_cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Codigo = ?").arg(entity), {code});
        if (!used) {
            lastError = m_cnn->lastErrorText();
            return {};
        }
        if (used->toLongLong() == 0)
            return code;
    }
    lastError = QStringLiteral("No se encontró un código automático libre.");
    return {};
}

} // namespace fingerkit::mesa
