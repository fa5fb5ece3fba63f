/*
 * Implements light references, which hold a row's key columns instead of the whole entity and can
 * create the full entity on request. A query load picks a connection, checks the names that go
 * into the SQL text, runs the query and lets one shared routine replace the held keys. A load from
 * an open recordset skips the query and positions on the row instead. The table description of
 * each class supplies the columns to keep and the function that creates the entity.
 */
#include "data/seatbase/References.h"

#include "framework/datacore/DataObject.h"
#include "framework/datacore/SqlCommandBuilder.h"
#include "framework/datacore/YBOSupport.h"
#include "data/seatbase/Entities.h"
#include "framework/core/Vb.h"

#include <cmath>
#include <limits>
#include <optional>

namespace seatbase {

namespace {

const QString kSysPK = QStringLiteral("Sys_PK");
const QString kSysGUID = QStringLiteral("Sys_GUID");

// A value as a 32-bit whole number the way a Long conversion reads it:
// numbers rounded half to even, texts that are a number (blanks around
// allowed); nothing for anything else or a value out of range.
std::optional<qint64> toLong(const QVariant& value)
{
    double number = 0;
    bool ok = false;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        number = static_cast<double>(value.toLongLong(&ok));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble(&ok);
        break;
    case QMetaType::QString:
        number = value.toString().trimmed().toDouble(&ok);
        break;
    default:
        return std::nullopt;
    }
    // Texts such as "inf" and "nan" convert successfully, so they must be stopped before the
    // rounding.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    const qint64 whole = vb::CLng(number);
    // The range is tested after rounding: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.5 becomes 2147483648 and gives nothing.
    if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return whole;
}

} // namespace

SeatReference::SeatReference(const ReferenceTable& table, QObject* parent) : QObject(parent), m_table(table)
{
    tbName = m_table.tableName;
    Clear();
}

// Resets the key data but keeps the connection, the parent and IsDirty, so a load can clear first
// and still find its connection. The time stamp becomes the current time, not an invalid date.
void SeatReference::Clear()
{
    m_loadstate = 0;
    m_ids.clear();
    m_foreignKeys.clear();
    m_pk = 0;
    m_timeStamp = QDateTime::currentDateTime();
    m_guid.clear();
}

// Changes the key alone: the GUID, the ids and the load state keep what they held before.
void SeatReference::SetPrimaryKey(qint64 PK)
{
    IsDirty = true;
    m_pk = PK;
}

// Serves just these three names; any other, including the ID and the foreign keys, gives an
// invalid variant.
QVariant SeatReference::FieldByName(const QString& NameField) const
{
    const QString name = NameField.trimmed().toLower();
    if (name == QLatin1String("sys_pk"))
        return m_pk;
    if (name == QLatin1String("sys_guid"))
        return m_guid;
    if (name == QLatin1String("sys_timestamp"))
        return m_timeStamp;
    return {};
}

// Returns false only when a key value does not convert, and the old key then stays. Other names
// are ignored and report true.
bool SeatReference::setFieldByName(const QString& NameField, const QVariant& value)
{
    if (NameField.trimmed().toLower() != QLatin1String("sys_pk"))
        return true;
    const std::optional<qint64> key = toLong(value);
    if (!key)
        return false;
    SetPrimaryKey(*key);
    return true;
}

// The new entity gets this reference's connection and parent before the load, which is called
// without a connection of its own. It is returned whether or not the row is found; a key of 0 or
// below skips the load.
datacore::DataObject* SeatReference::GetStrongObject(bool Init) const
{
    datacore::DataObject* entity = m_table.createEntity();
    entity->setADOCnn(m_cnn.data());
    entity->SetParent(m_parent.data());
    if (Init && m_pk > 0)
        entity->LoadFromADOConnection(m_pk);
    return entity;
}

db::Connection* SeatReference::parentConnection() const
{
    QObject* parent = m_parent.data();
    if (!parent)
        return nullptr;
    // An entity is asked directly, its own connection before those of its parents. Other parents
    // are asked by name through the meta-object system, and the result stays null if they offer
    // neither the property nor the method.
    if (auto* entity = qobject_cast<datacore::DataObject*>(parent))
        return entity->ADOCnn() ? entity->ADOCnn() : entity->SearchParentCnn();
    if (auto* own = qobject_cast<db::Connection*>(qvariant_cast<QObject*>(parent->property("ADOCnn"))))
        return own;
    db::Connection* found = nullptr;
    QMetaObject::invokeMethod(parent, "SearchParentCnn", Q_RETURN_ARG(db::Connection*, found));
    return found;
}

// A given connection wins and is remembered; otherwise the remembered one is used, and the parent
// is asked last. A closed connection is opened here, and a failure to open gives nullptr although
// the connection stays remembered.
db::Connection* SeatReference::chooseConnection(db::Connection* given)
{
    if (given)
        m_cnn = given;
    else if (!m_cnn)
        m_cnn = parentConnection();
    db::Connection* cnn = m_cnn.data();
    if (cnn && cnn->State() == 0 && !cnn->Open())
        return nullptr;
    return cnn;
}

void SeatReference::readKeyColumns(const db::Recordset& row)
{
    // Clearing first ensures that a column missing from the row leaves an empty value and not one
    // from the previous row.
    Clear();
    if (row.hasRow()) {
        // Finds a column without regard to case and treats a null like a missing column, so the
        // callers below need a single test.
        const auto column = [&row](const QString& name) -> std::optional<db::Field> {
            for (int i = 0; i < row.FieldCount(); ++i) {
                const db::Field f = row.field(i);
                if (f.Name().compare(name, Qt::CaseInsensitive) == 0)
                    return f.isNull() ? std::nullopt : std::optional<db::Field>(f);
            }
            return std::nullopt;
        };
        for (const QString& name : m_table.idColumns)
            if (const auto f = column(name))
                m_ids.insert(name, f->asString());
        for (const QString& name : m_table.foreignKeys)
            if (const auto f = column(name))
                m_foreignKeys.insert(name, f->asLong());
        if (const auto f = column(kSysPK))
            m_pk = f->asLong();
        // Without a valid date the current time set by Clear remains.
        if (const auto f = column(QStringLiteral("Sys_TimeStamp")); f && f->asDateTime().isValid())
            m_timeStamp = f->asDateTime();
        if (const auto f = column(kSysGUID))
            m_guid = f->asString();
    }
    // Must come after Clear, which sets the state to 0. It is reached even without a row.
    m_loadstate = 1;
}

bool SeatReference::LoadFromADOConnection(qint64 PK, const QString& GUID, db::Connection* Cnn, int NivelCarga)
{
    Q_UNUSED(NivelCarga)
    if (PK == 0 && GUID.isEmpty())
        return false;
    db::Connection* cnn = chooseConnection(Cnn);
    if (!cnn || !datacore::SqlCommandBuilder::isIdentifier(tbName))
        return false;
    // The key takes precedence when both are given.
    const QString column = PK != 0 ? kSysPK : kSysGUID;
    const QVariant value = PK != 0 ? QVariant(PK) : QVariant(GUID);
    // Table and column names cannot be bound as parameters, hence the identifier check above; the
    // value itself is bound.
    auto rs = cnn->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tbName, column), {value});
    if (!rs)
        return false;
    // No row with that key still counts as read: the key fields are empty.
    readKeyColumns(*rs);
    return true;
}

bool SeatReference::LoadFromADOCByID(const QString& vID, db::Connection* Cnn, int NivelCarga)
{
    Q_UNUSED(NivelCarga)
    return loadByColumn(QStringLiteral("ID"), vID.trimmed(), Cnn);
}

bool SeatReference::loadByColumn(const QString& column, const QString& value, db::Connection* Cnn)
{
    // Unlike the load by key, this clears before it looks and treats a missing row as failure,
    // leaving an empty reference with load state 0.
    Clear();
    db::Connection* cnn = chooseConnection(Cnn);
    if (!cnn || !datacore::SqlCommandBuilder::isIdentifier(tbName)
        || !datacore::SqlCommandBuilder::isIdentifier(column))
        return false;
    auto rs = cnn->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tbName, column), {value});
    if (!rs || !rs->hasRow())
        return false;
    readKeyColumns(*rs);
    return true;
}

bool SeatReference::LoadFromADORecorset(qint64 PK, db::Recordset& obj, const QString& GUID, db::Connection* source)
{
    // The connection is just kept for later use, since the row comes from the recordset.
    m_cnn = datacore::support::ChooseConnection(m_cnn.data(), source);
    if (PK != 0) {
        // Positioning moves the caller's recordset. If the row is not found, the keys held so far
        // stay as they were.
        if (!datacore::support::PositionOn(obj, kSysPK, PK))
            return false;
    } else if (!GUID.isEmpty()) {
        if (!datacore::support::PositionOn(obj, kSysGUID, GUID))
            return false;
    } else if (!obj.hasRow()) {
        // A recordset past its end holds no row to take.
        return false;
    }
    readKeyColumns(obj);
    return true;
}

// Drops the links but keeps the key values. A later query load then needs a connection passed in,
// because there is no parent left to ask.
void SeatReference::Dispose()
{
    m_cnn = nullptr;
    m_parent = nullptr;
}

const ReferenceTable& M_tlvnZona::table()
{
    static const ReferenceTable t{QStringLiteral("tlvnZona"), {QStringLiteral("ID")}, {},
                                  [] { return new tlvnZona; }};
    return t;
}

const ReferenceTable& M_tlvnMesa::table()
{
    // IZona is listed as a foreign key, so its number is kept beside the ID; the zone's own table
    // lists none.
    static const ReferenceTable t{QStringLiteral("tlvnMesa"), {QStringLiteral("ID")}, {QStringLiteral("IZona")},
                                  [] { return new tlvnMesa; }};
    return t;
}

M_tlvnZona::M_tlvnZona(QObject* parent) : SeatReference(table(), parent) {}
M_tlvnMesa::M_tlvnMesa(QObject* parent) : SeatReference(table(), parent) {}

} // namespace seatbase
