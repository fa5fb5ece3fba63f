/*
 * Builds and runs the SELECT statements behind a look-up list and keeps the row last found. open()
 * checks the table and column names, which go into the SQL as text, and tries the query; until it
 * has succeeded, page() and findBy() return nothing. The query, the open flag and the cached texts
 * sit in one Shared block that clones hold too, so reopening one of them acts on all; the current
 * row belongs to each object alone.
 */
#include "framework/widgets/LookupSource.h"

#include "framework/db/Connection.h"

#include <QRegularExpression>

namespace widgets {

bool plainName(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

namespace {

// A column of the list: a plain name, or "name AS alias".
bool plainColumn(const QString& column)
{
    // "Nombre AS n" splits into three parts and passes when both names are plain; "Nombre n" has
    // two parts and is refused.
    const QStringList parts = column.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 3 && parts[1].compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
        return plainName(parts[0]) && plainName(parts[2]);
    return parts.size() == 1 && plainName(parts[0]);
}

} // namespace

LookupSource::LookupSource(db::Connection* connection, Query query) : m_shared(std::make_shared<Shared>())
{
    m_shared->connection = connection;
    m_shared->query = std::move(query);
}

QString LookupSource::selectText() const
{
    return QStringLiteral("SELECT %1 FROM %2").arg(m_shared->query.columns.join(QLatin1Char(',')),
                                                   m_shared->query.from);
}

QString LookupSource::whereText(const QString& extra) const
{
    QStringList parts;
    // The parentheses hold an OR of the condition together: "a = 1 OR b = 2" with the extra "c =
    // ?" becomes "(a = 1 OR b = 2) AND c = ?".
    if (!m_shared->query.where.trimmed().isEmpty())
        parts << QLatin1Char('(') + m_shared->query.where + QLatin1Char(')');
    if (!extra.isEmpty())
        parts << extra;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

bool LookupSource::open()
{
    Shared& s = *m_shared;
    // Closed and emptied before the checks, so that a failure on any path below leaves the list
    // closed, with no text or row of the earlier query.
    s.open = false;
    s.display.clear();
    m_current = {};
    bool names = plainName(s.query.from) && !s.query.columns.isEmpty();
    for (const QString& c : s.query.columns)
        names = names && plainColumn(c);
    for (const QString& c : s.query.orderBy)
        names = names && plainName(c);
    if (!names || !s.connection)
        return false;
    // One row read tells the query works; the rows themselves are read as
    // they are needed, never counted.
    QString sql = selectText() + whereText({}) + s.connection->dialect().limitOne();
    if (!s.connection->OpenRecordset(sql, s.query.values))
        return false;
    s.open = true;
    return true;
}

bool LookupSource::Requery()
{
    return open();
}

bool LookupSource::Requery(const QVariantList& values)
{
    m_shared->query.values = values;
    return open();
}

std::shared_ptr<LookupSource> LookupSource::Clone() const
{
    auto copy = std::make_shared<LookupSource>(*this);
    // The copied pointer still leads to the same Shared block, so only the current row has to be
    // reset.
    copy->m_current = {};
    return copy;
}

db::Recordset LookupSource::page(int offset, int limit) const
{
    const Shared& s = *m_shared;
    if (!s.open || !s.connection || limit <= 0)
        return {};
    QString sql = selectText() + whereText({});
    if (!s.query.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + s.query.orderBy.join(QLatin1Char(','));
    sql += QStringLiteral(" LIMIT ? OFFSET ?");
    QVariantList values = s.query.values;
    // Bound values follow the order of the "?" marks, and these two stand after the condition's:
    // with the value 7, offset 100 and limit 50 the list is 7, 50, 100.
    values << limit << std::max(0, offset);
    return s.connection->OpenRecordset(sql, values).value_or(db::Recordset());
}

std::optional<db::Recordset> LookupSource::findBy(const QString& field, const QVariant& value) const
{
    const Shared& s = *m_shared;
    if (!s.open || !s.connection || !plainName(field))
        return std::nullopt;
    QVariantList values = s.query.values;
    // Appended last because whereText() puts the extra comparison behind the list's own condition.
    values << value;
    auto rs = s.connection->OpenRecordset(selectText() + whereText(field + QStringLiteral(" = ?"))
                                              + s.connection->dialect().limitOne(),
                                          values);
    if (!rs || !rs->hasRow())
        return std::nullopt;
    return rs;
}

bool LookupSource::moveToKey(const QString& keyField, const QVariant& key)
{
    // Cleared first, so a key that is empty or not found leaves no row of an earlier search
    // behind.
    m_current = {};
    if (!key.isValid() || key.isNull() || key.toString().trimmed().isEmpty())
        return false;
    if (auto rs = findBy(keyField, key))
        m_current = *rs;
    return hasCurrent();
}

bool LookupSource::resolve(const QString& code, const QString& codeField, const QStringList& furtherFields)
{
    m_current = {};
    const QString typed = code.trimmed();
    if (typed.isEmpty())
        return false;
    // One query per field, the code field first; the first field that gives a row ends the search,
    // even if a later one would match too.
    for (const QString& field : QStringList{codeField} + furtherFields) {
        if (field.trimmed().isEmpty())
            continue;
        if (auto rs = findBy(field.trimmed(), typed)) {
            m_current = *rs;
            return true;
        }
    }
    return false;
}

QString LookupSource::display(const QString& keyField, const QString& displayField, const QVariant& key) const
{
    if (!key.isValid() || key.isNull())
        return {};
    const QString cacheKey = displayField + QLatin1Char('|') + key.toString();
    auto found = m_shared->display.constFind(cacheKey);
    if (found != m_shared->display.constEnd())
        return *found;
    QString text;
    if (auto rs = findBy(keyField, key))
        text = rs->field(displayField).asString();
    // A miss is stored as well, as an empty text, so an unknown key is not queried again until
    // open() clears the cache.
    m_shared->display.insert(cacheKey, text);
    return text;
}

} // namespace widgets
