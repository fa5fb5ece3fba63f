/*
 * Builds parameterised INSERT, UPDATE and DELETE statements from an entity's field descriptors.
 * For inserts and updates, columns() picks what to write and has columnValue() turn each field
 * into the value to bind; the generator then joins names, placeholders and values in that same
 * order. The table name goes into the SQL text itself, so isIdentifier checks it first. An empty
 * optional means that the build was refused; the reason is in m_status, which the next build
 * clears, so it has to be read before then.
 */
#include "framework/datacore/SqlCommandBuilder.h"

#include "framework/datacore/DataObject.h"
#include "framework/datacore/clsTypeInfo.h"
#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/schema/Schema.h"

#include <QDateTime>
#include <QHash>

#include <cmath>
#include <limits>

namespace datacore {

namespace {

const QString kSysPK = QStringLiteral("Sys_PK");
const QString kSysGUID = QStringLiteral("Sys_GUID");
const QString kSysTimeStamp = QStringLiteral("Sys_TimeStamp");

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isType(const Descriptor& f, const char* type)
{
    return f.ClassType().compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

bool isBlank(const QVariant& v)
{
    return vb::IsNull(v) || vb::IsEmpty(v);
}

// The key of the object a reference holds: a data object's Sys_PK, or the
// Sys_PK property of a light reference object.
qint64 heldKey(QObject* object)
{
    if (!object)
        return 0;
    if (auto* entity = qobject_cast<DataObject*>(object))
        return entity->keyValue();
    // A property that is missing or not a number converts to 0, which the callers take as no
    // reference.
    return object->property("Sys_PK").toLongLong();
}

// The key a reference field holds; a default object not made yet is not
// made for it.
qint64 heldKey(const Descriptor& f)
{
    return f.valueIsPendingDefault() ? f.pendingDefaultKey() : heldKey(f.object());
}

// False only when the suite's schema knows the table and not the column.
bool tableHasColumn(const QString& table, const QString& column)
{
    const schema::Table* t = schema::Schema::suite().findTable(table);
    // A table the schema does not know counts as having the column, so its undeclared columns are
    // still written.
    return !t || t->findColumn(column) != nullptr;
}

// True when the suite's schema declares the column as holding the key of
// a row of another table.
bool isReferenceColumn(const QString& table, const QString& column)
{
    const schema::Table* t = schema::Schema::suite().findTable(table);
    const schema::Column* c = t ? t->findColumn(column) : nullptr;
    // An unknown table or column answers false here, so a 0 in it is stored as 0 and not as NULL.
    return c && c->references.has_value();
}

// Characters as the engines count them: a pair of UTF-16 surrogates is one.
qsizetype characters(const QString& text)
{
    qsizetype n = 0;
    // A character outside the basic plane, such as U+1F600, takes two QChars but adds 1, because
    // its low surrogate is passed over.
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

QDateTime now()
{
    // The milliseconds are dropped before the value is bound, so the time written and the one
    // asStored() reports are the same.
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

// A written date and time as a read of the row gives it back: the engines
// keep the local date and time to the second.
QDateTime asStored(const QVariant& value)
{
    QDateTime t = value.toDateTime();
    if (!t.isValid())
        return {};
    // The value is moved to local time before its date and time are taken apart, because the
    // rebuilt QDateTime is a local one: 23:30 UTC in a zone two hours ahead becomes 01:30 of the
    // next day.
    if (t.timeSpec() != Qt::LocalTime)
        t = t.toLocalTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

} // namespace

bool SqlCommand::Execute(qint64* recordsAffected) const
{
    // Zeroed first, so a call without a connection leaves 0 and not the count of an earlier
    // statement.
    if (recordsAffected)
        *recordsAffected = 0;
    if (!m_connection)
        return false;
    return m_connection->Execute(m_text, m_parameters, recordsAffected);
}

void SqlStatus::clear()
{
    m_status = false;
    m_error = 0;
    m_description.clear();
}

void SqlStatus::fail(int number, const QString& description)
{
    m_status = true;
    m_error = number;
    m_description = description;
}

SqlCommandBuilder::SqlCommandBuilder(QObject* parent) : QObject(parent), m_status(new SqlStatus(this)) {}

bool SqlCommandBuilder::isIdentifier(const QString& name)
{
    // A letter or an underscore, then up to 63 letters, digits and
    // underscores: nothing else, not even a line break at the end. Every
    // load checks its table and column, so this is a plain loop.
    const qsizetype size = name.size();
    if (size < 1 || size > 64)
        return false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = name.at(i).unicode();
        // Only ASCII letters pass; QChar::isLetter would also let in letters such as ñ.
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        // A digit is refused in the first place only: T1 passes and 1T does not. Spaces, dots and
        // quotes fail anywhere.
        if (!letter && (i == 0 || c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

bool SqlCommandBuilder::failed(int number, const QString& description)
{
    m_status->fail(number, description);
    return false;
}

// Turns one field into the value to bind. The order of the checks matters: references come first,
// then missing values, then the conversion by declared type, which can therefore take v as neither
// Null nor Empty. An empty optional means refused, with the reason already recorded; a NULL for
// the database is a filled optional holding vb::Null().
std::optional<QVariant> SqlCommandBuilder::columnValue(const Descriptor& f, const QString& table)
{
    const QString column = f.TableField();
    const QString label = f.ClassField().isEmpty() ? column : f.ClassField();

    if (isType(f, "Object")) {
        // A value that is not an object is taken as the key itself; a text that is no number gives
        // 0 and so counts as no reference.
        const qint64 key = f.valueIsObject() ? heldKey(f) : f.Value().toLongLong();
        if (key == 0) {
            if (f.IsRequired()) {
                failed(ErrRequired, QStringLiteral("El campo requerido '%1' de la tabla '%2' no hace referencia a "
                                                   "ningún registro.").arg(label, table));
                return std::nullopt;
            }
            return vb::Null();
        }
        return QVariant(key);
    }

    const QVariant v = f.Value();
    // A plain key column that names no row (Null, as a row without one
    // reads, or 0 below) is NULL whether or not the field is required.
    const bool keyColumn = (isType(f, "Long") || isType(f, "Integer")) && isReferenceColumn(table, column);
    // This must come before the required check, which would otherwise refuse a blank key in a
    // required field.
    if (keyColumn && isBlank(v))
        return vb::Null();
    // System columns are let off the required check: columns() fills a blank GUID beforehand and
    // deals with Sys_PK and Sys_TimeStamp itself.
    const bool system = sameName(column, kSysPK) || sameName(column, kSysGUID) || sameName(column, kSysTimeStamp);
    const bool blankText = v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty();
    if (f.IsRequired() && !system && (isBlank(v) || (isType(f, "String") && blankText))) {
        failed(ErrRequired, QStringLiteral("Falta el valor del campo requerido '%1' de la tabla '%2'.").arg(label, table));
        return std::nullopt;
    }
    if (isBlank(v))
        return vb::Null();

    const auto badValue = [&] {
        failed(ErrBadValue, QStringLiteral("El valor '%1' no es válido para el campo '%2' (%3) de la tabla '%4'.")
                                .arg(valueText(v), label, f.ClassType(), table));
        return std::optional<QVariant>();
    };

    if (isType(f, "Long") || isType(f, "Integer")) {
        qint64 n = 0;
        bool ok = false;
        // True is stored as 1, not as the -1 that Visual Basic gives it.
        if (v.metaType().id() == QMetaType::Bool) {
            n = v.toBool() ? 1 : 0;
            ok = true;
        } else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
            const double d = v.toDouble();
            // 9.2e18 lies just below the largest qint64, about 9.223e18, so a double that passes
            // still fits; the field's own range is checked further down.
            ok = std::isfinite(d) && std::fabs(d) < 9.2e18;
            n = ok ? vb::CLng(d) : 0;
        } else if (v.metaType() == QMetaType::fromType<Currency>()) {
            n = vb::CLng(v.value<Currency>().toDouble());
            ok = true;
        } else {
            // toLongLong takes whole numbers only, so the text "12.5" is refused, while the double
            // 12.5 goes through CLng above.
            const QString text = v.toString().trimmed();
            n = text.toLongLong(&ok);
        }
        // The negative side reaches one further than the positive: an Integer takes -32768 to
        // 32767, a Long -2147483648 to 2147483647.
        const qint64 limit = isType(f, "Integer") ? 32767 : std::numeric_limits<qint32>::max();
        if (!ok || n > limit || n < -limit - 1)
            return badValue();
        // A key of 0 names no row: a column that references another
        // table's rows stores it as NULL, which reads back as 0.
        if (n == 0 && keyColumn)
            return vb::Null();
        return QVariant(n);
    }
    if (isType(f, "Double")) {
        bool ok = false;
        const double d = v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toDouble()
                                                                           : v.toDouble(&ok);
        // The Currency branch above does not touch ok, which is still false, so it is set here;
        // otherwise every Currency would be refused.
        if (v.metaType() == QMetaType::fromType<Currency>())
            ok = true;
        if (!ok || !std::isfinite(d))
            return badValue();
        return QVariant(d);
    }
    if (isType(f, "Currency"))
        return QVariant::fromValue(Currency::fromVariant(v));
    if (isType(f, "Boolean")) {
        const std::optional<bool> b = vb::ToBoolean(v);
        if (!b)
            return badValue();
        return QVariant(*b);
    }
    if (isType(f, "Date")) {
        // A temporary Field is made just for its date reading, so a date held as text is read by
        // the same rules as a column's.
        const QDateTime t = db::Field(column, db::adVariant, v).asDateTime();
        if (!t.isValid())
            return badValue();
        return QVariant(t);
    }

    // Texts (declared or not) must fit their column.
    if (v.metaType().id() == QMetaType::QString || isType(f, "String")) {
        const QString text = isType(f, "String") ? valueText(v) : v.toString();
        int size = f.Size() > 0 ? f.Size() : 0;
        // The smaller known size wins: 50 in the descriptor and 40 in the schema give 40, and 0 in
        // the descriptor with 40 in the schema gives 40 too. When neither is known, size stays 0
        // and a text of any length passes.
        const int schemaSize = schema::textSize(table, column);
        if (schemaSize > 0 && (size == 0 || schemaSize < size))
            size = schemaSize;
        const qsizetype length = characters(text);
        if (size > 0 && length > size) {
            failed(ErrTooLong, QStringLiteral("El campo '%1' de la tabla '%2' admite %3 caracteres y el valor tiene %4.")
                                   .arg(label, table)
                                   .arg(size)
                                   .arg(length));
            return std::nullopt;
        }
        return QVariant(text);
    }
    // Reached when the type is none of those above and the value is not a text; it is bound just
    // as it came.
    return v;
}

// Chooses the columns of one row, in descriptor order, and converts their values; the first field
// refused ends the build. A blank Sys_GUID is filled in the descriptor itself before the other
// fields are looked at, so the entity keeps its new GUID even when the build then fails.
std::optional<QList<SqlCommandBuilder::Column>> SqlCommandBuilder::columns(const QList<Descriptor*>& descriptors,
                                                                          const QString& table, bool insert)
{
    m_status->clear();
    if (!isIdentifier(table)) {
        failed(ErrInvalidName, QStringLiteral("El nombre de tabla '%1' no es válido.").arg(table));
        return std::nullopt;
    }

    // A row always carries a GUID, so that it can be found again.
    Descriptor* guid = nullptr;
    for (Descriptor* f : descriptors)
        if (f && sameName(f->TableField(), kSysGUID)) {
            guid = f;
            break;
        }
    if (guid && guid->Value().toString().trimmed().isEmpty()) {
        guid->setValue(vb::NewGuidText());
        guid->setIsModified(true);
    }

    QList<Column> out;
    QHash<QString, bool> seen;
    for (Descriptor* f : descriptors) {
        if (!f || isType(*f, "Collection") || f->TableField().isEmpty())
            continue;
        const QString column = f->TableField();
        // Folded, so that Name and NAME count as one column and the statement does not name it
        // twice.
        const QString key = column.toCaseFolded();
        if (seen.contains(key))
            continue;
        if (sameName(column, kSysPK)) {
            seen.insert(key, true);
            continue;
        }
        // The time the entity holds is not used. Without a descriptor for this column no time
        // stamp is written, and the generators then report an invalid one.
        if (sameName(column, kSysTimeStamp)) {
            seen.insert(key, true);
            out << Column{column, now()};
            continue;
        }
        if (f->ClassType().isEmpty() && !tableHasColumn(table, column))
            continue; // a column of the recordset that is not the table's (a join, an alias)
        // The test f == guid below makes an update write the GUID even when it was neither loaded
        // nor changed, so a row that had none receives the one made above.
        if (!insert) {
            // An update leaves alone what the entity neither read nor changed.
            bool write = f->Loaded() || f->IsModified() || f == guid;
            // The key of a held object lives in the object and not in the descriptor's flags, so a
            // key other than 0 is written even when the descriptor is unmarked. With a key of 0
            // the row's column is left alone.
            if (!write && isType(*f, "Object") && f->valueIsObject())
                write = heldKey(*f) != 0;
            if (!write)
                continue;
        }
        if (!isIdentifier(column)) {
            failed(ErrInvalidName, QStringLiteral("El nombre de columna '%1' no es válido.").arg(column));
            return std::nullopt;
        }
        // Marked only now: a descriptor skipped by the tests just above does not use up its
        // column, so a later one for the same column can still be written.
        seen.insert(key, true);
        const std::optional<QVariant> value = columnValue(*f, table);
        if (!value)
            return std::nullopt;
        out << Column{column, *value};
    }
    // Descriptors that yield nothing but Sys_PK leave the list empty, and an INSERT or UPDATE
    // without columns is not valid SQL.
    if (out.isEmpty()) {
        failed(ErrNoColumns, QStringLiteral("No hay columnas que escribir en la tabla '%1'.").arg(table));
        return std::nullopt;
    }
    return out;
}

namespace {

QList<Descriptor*> descriptorsOf(const QList<clsTypeInfo*>& objects)
{
    QList<Descriptor*> out;
    out.reserve(objects.size());
    // A null entry is passed on as null; columns() and the key search in genUpdateCmd both step
    // over it.
    for (clsTypeInfo* o : objects)
        out << (o ? &o->descriptor() : nullptr);
    return out;
}

} // namespace

std::optional<SqlCommand> SqlCommandBuilder::genInserCmd(QList<clsTypeInfo*>& descriptors, const QString& table,
                                                         const QString& provider)
{
    return genInserCmd(descriptorsOf(descriptors), table, provider);
}

std::optional<SqlCommand> SqlCommandBuilder::genUpdateCmd(QList<clsTypeInfo*>& descriptors, const QString& table,
                                                          const QString& provider)
{
    return genUpdateCmd(descriptorsOf(descriptors), table, provider);
}

std::optional<SqlCommand> SqlCommandBuilder::genInserCmd(const QList<Descriptor*>& descriptors, const QString& table,
                                                         const QString& provider)
{
    Q_UNUSED(provider)
    const auto cols = columns(descriptors, table, true);
    if (!cols)
        return std::nullopt;
    QStringList names;
    QStringList marks;
    QVariantList values;
    QDateTime stamp;
    // The three lists grow together, so the nth placeholder belongs to the nth name: columns Name
    // and Sys_GUID give "(Name, Sys_GUID) VALUES (?, ?)" and two values in that order.
    for (const Column& c : *cols) {
        names << c.name;
        marks << QStringLiteral("?");
        values << c.value;
        if (sameName(c.name, kSysTimeStamp))
            stamp = asStored(c.value);
    }
    SqlCommand command(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       values);
    // The row's number is not known until the engine has inserted it, hence the key of 0.
    command.setWrittenRow(stamp, 0);
    return command;
}

// Stops short of the SQL text, so that a caller can put several rows into one statement. The
// columns depend on the descriptors given, so rows may share a statement only if their column
// lists agree.
std::optional<SqlCommandBuilder::InsertRow> SqlCommandBuilder::insertRow(const QList<Descriptor*>& descriptors,
                                                                         const QString& table)
{
    const auto cols = columns(descriptors, table, true);
    if (!cols)
        return std::nullopt;
    InsertRow row;
    for (const Column& c : *cols) {
        row.columns << c.name;
        row.values << c.value;
        if (sameName(c.name, kSysTimeStamp))
            row.timeStamp = asStored(c.value);
    }
    return row;
}

std::optional<SqlCommand> SqlCommandBuilder::genUpdateCmd(const QList<Descriptor*>& descriptors, const QString& table,
                                                          const QString& provider)
{
    Q_UNUSED(provider)
    qint64 key = 0;
    // The key is read here because columns() leaves Sys_PK out. Without a usable one it stays 0
    // and the command is still built, so recordsAffected is what tells whether a row was matched.
    for (Descriptor* f : descriptors)
        if (f && sameName(f->TableField(), kSysPK)) {
            key = f->Value().toLongLong();
            break;
        }
    const auto cols = columns(descriptors, table, false);
    if (!cols)
        return std::nullopt;
    QStringList sets;
    QVariantList values;
    QDateTime stamp;
    for (const Column& c : *cols) {
        sets << c.name + QStringLiteral(" = ?");
        values << c.value;
        if (sameName(c.name, kSysTimeStamp))
            stamp = asStored(c.value);
    }
    // The key goes last because its placeholder, in the WHERE, follows all those of the SET: two
    // columns and key 7 bind as value, value, 7.
    values << key;
    SqlCommand command(QStringLiteral("UPDATE %1 SET %2 WHERE Sys_PK = ?").arg(table, sets.join(QStringLiteral(", "))),
                       values);
    command.setWrittenRow(stamp, key);
    return command;
}

std::optional<SqlCommand> SqlCommandBuilder::genDeleteCmd(qint64 key, const QVariant& timeStamp, const QString& table,
                                                          const QString& provider)
{
    Q_UNUSED(timeStamp)
    Q_UNUSED(provider)
    m_status->clear();
    // A delete does not go through columns(), so the status is cleared and the table name checked
    // here.
    if (!isIdentifier(table)) {
        failed(ErrInvalidName, QStringLiteral("El nombre de tabla '%1' no es válido.").arg(table));
        return std::nullopt;
    }
    // The row is picked by its key alone; the time stamp passed in takes no part.
    return SqlCommand(QStringLiteral("DELETE FROM %1 WHERE Sys_PK = ?").arg(table), {key});
}

} // namespace datacore
