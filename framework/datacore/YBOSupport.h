#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace db { class Connection; class Recordset; }

namespace datacore {

class DataObject;
class Descriptor;

// The routines every entity shares: the row copy, the choice of a
// connection, the action a copied row implies, the look-ups by GUID, and the
// XML writer with its text routines.
namespace support {

struct GuidRow
{
    qint64 key = 0;
    QDateTime timeStamp;
};

// Copies the recordset's current row into the entity's descriptors; columns
// the class does not declare become extra descriptors. False when a required
// field (other than Sys_PK and Sys_GUID) stayed empty, or the row has neither
// a key nor a GUID.
bool CopyFromRecordset(DataObject* entity, const db::Recordset& rs);
// The same, looking up a reference column's GUID on `connection`.
bool CopyFromRecordset(DataObject* entity, const db::Recordset& rs, db::Connection* connection);
// The object of a reference field that has no default object, made from the
// field's ClassID (nothing when no class is registered under it): it belongs
// to the descriptor and finds its connection through `owner`, its Parent.
QObject* MakeReferenceObject(Descriptor* field, DataObject* owner);
// a, unless a is nothing and b is set.
db::Connection* ChooseConnection(db::Connection* a, db::Connection* b);
// AddNew or Edit for a row copied from a recordset of `rsConnection`; a row
// of another database (or a detached one) is matched by its GUID.
int ResolveCurrentAction(DataObject* entity, db::Connection* own, db::Connection* rsConnection);
GuidRow LookupByGuid(db::Connection* connection, const QString& table, const QString& guid);
// A reference column's key: a 32-character text is a GUID looked up in the
// table; any other text gives 0; a number is the key; Null gives 0.
qint64 ResolveKey(const QVariant& value, const QString& table, db::Connection* connection);
// True when both name the same database.
bool SameDatabase(const db::Connection* a, const db::Connection* b);
// Moves the recordset onto the row whose `column` equals `wanted` (texts
// ignoring case): the current row, else a search forward and then backward,
// each skipping the current row. False when no such row is found.
bool PositionOn(db::Recordset& rs, const QString& column, const QVariant& wanted);

// A light reference object: a class named "M_" followed by an entity's class
// name, holding only the key columns of the referenced row. It is reached by
// name: the properties Sys_PK, Sys_GUID, tbName and Parent, and the methods
// SetPrimaryKey(qint64), LoadFromADOConnection(qint64) and Dispose().
bool IsLightReference(const QObject* object);
// Hands a light reference its key (SetPrimaryKey); a reference that stood
// for another row forgets what it had read of it first (Clear).
void PointLightReference(QObject* reference, qint64 key);
// Points a light reference at its key and, for a key other than 0, lets it
// read its key columns.
void LoadLightReference(QObject* reference, qint64 key);
// The GUID of the row a light reference's key names, looked up on
// `connection` (without one, the GUID the reference read); empty for key 0
// or a key without a row.
QString LightReferenceGuid(const QObject* reference, db::Connection* connection);

QString BuildXml(DataObject* entity, QList<QPointer<DataObject>>* objCol);
DataObject* FindByGuid(const QList<QPointer<DataObject>>& objects, const QString& guid);
QString QuoteText(const QString& s);
QString QuoteXmlText(const QString& s);
QString XmlText(const QString& s);
QString XmlEscape(const QString& s);
// True when the text is one well-formed XML document.
bool LoadXml(const QString& text, DataObject* entity);

} // namespace support
} // namespace datacore
