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
        // The first code of this prefix: the counter row is made here. Another
        // terminal making it at the same moment wins by the unique index, and
        // this one counts on its row.
        if (cnn.Execute(QStringLiteral("INSERT INTO AutoCodigo (Sys_GUID, Entidad, Prefijo, Siguiente) VALUES (?, ?, ?, 2)"),
                        {QUuid::createUuid().toString(QUuid::Id128), entity, prefix})) {
            *number = 1;
            return true;
        }
        if (cnn.lastErrorKind() != db::ErrorKind::DuplicateKey)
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
    QString head = prefix.trimmed();
    if (head.isEmpty())
        head = QStringLiteral("C");
    head = head.left(qMax(1, maxLength - 5));
    // A code typed by hand may already hold the next number: skip it, as
    // many times as there are such codes (bounded, so a broken table cannot
    // loop for ever).
    for (int tries = 0; tries < 1000; ++tries) {
        qint64 number = 0;
        if (!takeNumber(entity, head, &number)) {
            lastError = m_cnn->lastErrorText();
            return {};
        }
        const QString code = head + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
        if (code.size() > maxLength) {
            lastError = QStringLiteral("Se agotaron los códigos automáticos de '%1'.").arg(head);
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
