#include "framework/db/Dialect.h"

#include <QStringList>

namespace db {

QString Dialect::now() const
{
    // SQLite's NOW() is registered on the connection and answers local time
    // in the same text form as MariaDB's.
    return QStringLiteral("NOW()");
}

QString Dialect::today() const
{
    return QStringLiteral("CURDATE()");
}

QString Dialect::nowDefault() const
{
    if (m_engine == Engine::SQLite)
        return QStringLiteral("(datetime('now','localtime'))");
    return QStringLiteral("CURRENT_TIMESTAMP");
}

QString Dialect::ifNull(const QString& expr, const QString& fallback) const
{
    return QStringLiteral("IFNULL(%1, %2)").arg(expr, fallback);
}

QString Dialect::concat(const QStringList& parts) const
{
    return QStringLiteral("CONCAT(%1)").arg(parts.join(QStringLiteral(", ")));
}

QString Dialect::left(const QString& expr, int count) const
{
    return QStringLiteral("SUBSTR(%1, 1, %2)").arg(expr).arg(qMax(count, 0));
}

QString Dialect::right(const QString& expr, int count) const
{
    const int n = qMax(count, 0);
    // A negative start counts from the end on both engines, but past the
    // beginning MariaDB answers "" where SQLite keeps the whole text;
    // SQLite's form with a length keeps the whole text as RIGHT does.
    if (m_engine == Engine::SQLite)
        return QStringLiteral("SUBSTR(%1, %2, %3)").arg(expr).arg(-n).arg(n);
    return QStringLiteral("RIGHT(%1, %2)").arg(expr).arg(n);
}

QString Dialect::quoteIdentifier(const QString& name) const
{
    QString inner = name;
    if (m_engine == Engine::MariaDB)
        return QLatin1Char('`') + inner.replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`');
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

} // namespace db
