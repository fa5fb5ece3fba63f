#pragma once

// Counting what an operation asks of the database: the statements a
// connection sends while the audit lasts, with how many were reads and a
// breakdown by kind for a failure message. An audit of behaviour (an
// operation's reads batched, its rows written together), not of time.

#include "framework/db/Connection.h"
#include "framework/db/StatementObserver.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace testing_support {

// The statements a connection sends while an audit is on, by their first
// words ("SELECT … FROM Orden", "UPDATE Existencias", …).
class StatementAudit
{
public:
    explicit StatementAudit(db::Connection& cnn) : m_cnn(cnn)
    {
        db::setStatementObserver(m_cnn, [this](const QString& sql) { note(sql); });
    }
    ~StatementAudit() { db::setStatementObserver(m_cnn, {}); }

    qint64 total() const { return m_total; }
    qint64 reads() const { return m_reads; }
    // The kinds seen, most sent first, one a line.
    QString breakdown() const
    {
        QList<std::pair<qint64, QString>> kinds;
        for (auto it = m_kinds.cbegin(); it != m_kinds.cend(); ++it)
            kinds << std::pair{it.value(), it.key()};
        std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList lines;
        for (const auto& [count, kind] : kinds)
            lines << QStringLiteral("%1 %2").arg(count, 5).arg(kind);
        return lines.join(QLatin1Char('\n'));
    }

private:
    void note(const QString& sql)
    {
        ++m_total;
        const QString simple = sql.simplified();
        if (simple.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            ++m_reads;
        // The statement's verb and the first table it names.
        static const QRegularExpression table(QStringLiteral("\\b(?:FROM|INTO|UPDATE|JOIN)\\s+([A-Za-z_0-9]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = table.match(simple);
        ++m_kinds[simple.section(QLatin1Char(' '), 0, 0).toUpper() + QLatin1Char(' ')
                  + (m.hasMatch() ? m.captured(1) : simple.left(40))];
    }

    db::Connection& m_cnn;
    qint64 m_total = 0;
    qint64 m_reads = 0;
    QMap<QString, qint64> m_kinds;
};

} // namespace testing_support
