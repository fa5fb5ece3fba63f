/*
 * Inserts single rows into a table of the suite's schema from fields declared at run time. Fields
 * are declared with AddField, filled with SetValue and written by Save, which checks them against
 * the schema and adds the system columns itself. NewRecord returns the values to their defaults
 * between rows; without it, a second Save inserts the same values again. Failures return false and
 * leave their text in m_lastError.
 */
#include "framework/entities/TableRecordWriter.h"

#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"

#include <QDateTime>

namespace entities {

namespace {

// Rebuilds the time without its milliseconds: 10:15:30.482 becomes 10:15:30.
QDateTime nowToTheSecond()
{
    const QDateTime t = QDateTime::currentDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

// Counts a character outside the basic plane once, where QString::size() would count its two
// surrogates.
qsizetype codePoints(const QString& text) { return text.toUcs4().size(); }

} // namespace

TableRecordWriter::TableRecordWriter(QObject* parent) : QObject(parent) {}

TableRecordWriter::TableRecordWriter(const QString& table, db::Connection* connection, QObject* parent)
    : QObject(parent), m_table(table), m_cnn(connection)
{
}

// The pointer leads into m_fields, so it must not be kept across an AddField, which may move the
// elements.
TableRecordWriter::Field* TableRecordWriter::find(const QString& name)
{
    for (Field& f : m_fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool TableRecordWriter::fail(const QString& text)
{
    m_lastError = text;
    return false;
}

bool TableRecordWriter::AddField(const QString& name, int kind, const QVariant& defaultValue, int width)
{
    // The range test relies on Boolean being the lowest kind and DateTime the highest.
    if (kind < Boolean || kind > DateTime)
        return fail(QStringLiteral("El tipo %1 del campo '%2' no es válido.").arg(kind).arg(name));
    if (find(name))
        return fail(QStringLiteral("El campo '%1' ya está declarado.").arg(name));
    // A negative width is stored as 0, which makes Save use the column's own size. The value
    // starts as the default, so NewRecord isn't needed before the first row.
    m_fields << Field{name, kind, defaultValue, qMax(0, width), defaultValue};
    return true;
}

void TableRecordWriter::NewRecord()
{
    for (Field& f : m_fields)
        f.value = f.defaultValue;
    m_newKey = 0;
    m_lastError.clear();
}

bool TableRecordWriter::SetValue(const QString& name, const QVariant& value)
{
    Field* f = find(name);
    if (!f)
        return fail(QStringLiteral("El campo '%1' no está declarado.").arg(name));
    // Any value is accepted here; conversion to the field's kind and the length check wait until
    // Save.
    f->value = value;
    return true;
}

bool TableRecordWriter::Save()
{
    // Cleared first, so a failed save never leaves the key of an earlier row behind.
    m_newKey = 0;
    m_lastError.clear();
    if (!m_cnn || !m_cnn->isOpen())
        return fail(QStringLiteral("No hay una conexión abierta a la base de datos."));
    const schema::Table* table = schema::Schema::suite().findTable(m_table.trimmed());
    if (!table)
        return fail(QStringLiteral("La tabla '%1' no existe.").arg(m_table));

    const QDateTime now = nowToTheSecond();
    QStringList names;
    QVariantList values;
    // Names and values grow together, which keeps each value at the position of its column's mark
    // in the INSERT.
    const auto add = [&](const QString& column, const QVariant& value) {
        names << column;
        values << value;
    };
    // Stamps are written only where the table has those columns, and both get the same instant.
    for (const char* stamp : {"Sys_TimeStamp", "Sys_DTCreated"})
        if (const schema::Column* c = table->findColumn(QLatin1String(stamp)))
            add(c->name, now);
    if (const schema::Column* c = table->findColumn(QStringLiteral("Sys_GUID")))
        add(c->name, vb::NewGuidText());

    for (const Field& f : m_fields) {
        const schema::Column* c = table->findColumn(f.name);
        if (!c)
            return fail(QStringLiteral("El campo '%1' no existe en la tabla '%2'.").arg(f.name, table->name()));
        // The names already gathered include the system columns, so declaring one of them is
        // refused, as is a key column.
        if (names.contains(c->name, Qt::CaseInsensitive) || c->type == schema::Type::Key)
            return fail(QStringLiteral("El campo '%1' de la tabla '%2' lo escribe el sistema.").arg(c->name, table->name()));
        QVariant v;
        switch (f.kind) {
        case Boolean:
            v = f.value.isValid() && !f.value.isNull() && f.value.toBool();
            break;
        case Text: {
            const QString text = f.value.isNull() ? QString() : f.value.toString();
            // The declared width wins over the column's size: width 10 on a column of 50 allows
            // 10. If neither is positive, the length isn't checked.
            const int limit = f.width > 0 ? f.width : c->size;
            if (limit > 0 && codePoints(text) > limit)
                return fail(QStringLiteral("El campo '%1' de la tabla '%2' admite %3 caracteres y el valor tiene %4.")
                                .arg(c->name, table->name())
                                .arg(limit)
                                .arg(codePoints(text)));
            v = text;
            break;
        }
        case Amount:
            v = QVariant::fromValue(Currency::fromDouble(f.value.toDouble()));
            break;
        case Long:
            // A reference to no row is no reference at all.
            v = f.value.toLongLong();
            // Text that isn't a number also converts to 0, so in a reference column it is stored
            // as null too.
            if (c->references && v.toLongLong() == 0)
                v = QVariant();
            break;
        case DateTime:
            // An unset date takes the same instant as the stamps.
            v = f.value.isValid() && !f.value.isNull() ? QVariant(f.value.toDateTime()) : QVariant(now);
            break;
        }
        add(c->name, v);
    }

    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    // Only names taken from the schema enter the SQL text; the values are bound to the marks.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table->name(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!m_cnn->Execute(sql, values))
        return fail(m_cnn->lastErrorText());
    m_newKey = m_cnn->lastInsertId();
    return true;
}

} // namespace entities
