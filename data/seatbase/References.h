#pragma once

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace datacore { class DataObject; }

namespace seatbase {

// Which columns a reference class keeps of the row it points at.
struct ReferenceTable
{
    QString tableName;                         // the referenced table
    QStringList idColumns;                     // identifying columns, kept as text
    QStringList foreignKeys;                   // reference columns, kept as "FK_" + column
    std::function<datacore::DataObject*()> createEntity; // the full entity
};

// A light object that stands for a row of another table: it carries the
// row's identifying columns, its reference columns and its system keys, and
// builds the full entity only when asked (GetStrongObject). An entity holds
// one for each of its reference columns and hands it the column's key
// through SetPrimaryKey.
//
// CurrentAction is always 0; Loadstate is 1 once the key columns were read
// from a row and 0 after Clear. lastErr and lastErrDescrip are never
// written; IsDirty is set by SetPrimaryKey and never cleared.
class SeatReference : public QObject
{
    Q_OBJECT
    Q_PROPERTY(db::Connection* ADOCnn READ ADOCnn WRITE setADOCnn)
    Q_PROPERTY(QString tbName MEMBER tbName)
    Q_PROPERTY(QObject* Parent READ Parent WRITE SetParent)
    Q_PROPERTY(int lastErr MEMBER lastErr)
    Q_PROPERTY(QString lastErrDescrip MEMBER lastErrDescrip)
    Q_PROPERTY(bool IsDirty MEMBER IsDirty)
    Q_PROPERTY(int CurrentAction READ CurrentAction)
    Q_PROPERTY(int Loadstate READ Loadstate)
    Q_PROPERTY(QString ID READ ID)
    Q_PROPERTY(qint64 Sys_PK READ Sys_PK)
    Q_PROPERTY(QDateTime Sys_TimeStamp READ Sys_TimeStamp)
    Q_PROPERTY(QString Sys_GUID READ Sys_GUID)
public:
    QString tbName;
    int lastErr = 0;
    QString lastErrDescrip;
    bool IsDirty = false;

    db::Connection* ADOCnn() const { return m_cnn.data(); }
    void setADOCnn(db::Connection* connection) { m_cnn = connection; }
    QObject* Parent() const { return m_parent.data(); }
    void SetParent(QObject* parent) { m_parent = parent; }

    int CurrentAction() const { return 0; }
    int Loadstate() const { return m_loadstate; }
    QString ID() const { return m_ids.value(QStringLiteral("ID")); }
    qint64 Sys_PK() const { return m_pk; }
    QDateTime Sys_TimeStamp() const { return m_timeStamp; }
    QString Sys_GUID() const { return m_guid; }

    // Loadstate 0, every key field empty (0, ""), the time stamp now.
    Q_INVOKABLE void Clear();
    // A new full entity of the referenced class on this object's connection
    // and Parent; with Init and a key above 0 it reads that row (a failed
    // read is not reported). The caller owns it.
    Q_INVOKABLE datacore::DataObject* GetStrongObject(bool Init = true) const;
    // By name, trimmed and ignoring case: "Sys_PK", "Sys_GUID" and
    // "Sys_TimeStamp" read the key fields; any other name reads Empty.
    Q_INVOKABLE QVariant FieldByName(const QString& NameField) const;
    // Only "Sys_PK" can be written, and only with a value that is a whole
    // number or reads as one (it goes to SetPrimaryKey); False, with nothing
    // changed, for a value that does not convert. Other names are ignored.
    Q_INVOKABLE bool setFieldByName(const QString& NameField, const QVariant& value);
    // Points the reference at another row: Sys_PK := PK and IsDirty; the
    // other key fields keep what the last read gave them.
    Q_INVOKABLE void SetPrimaryKey(qint64 PK);
    // Takes the key columns of a row of a recordset the caller holds: the
    // row whose Sys_PK is PK (searched forward, then backward), else the row
    // whose Sys_GUID is GUID, else the current row. `source` is the
    // connection the recordset came from.
    bool LoadFromADORecorset(qint64 PK, db::Recordset& obj, const QString& GUID = {},
                             db::Connection* source = nullptr);
    // Reads the key columns of the row with key PK (or, with PK 0, GUID).
    // True whenever the query ran, also when no row has that key: the key
    // fields are then empty and Loadstate is 1. NivelCarga is not used.
    Q_INVOKABLE bool LoadFromADOConnection(qint64 PK, const QString& GUID = {}, db::Connection* Cnn = nullptr,
                                           int NivelCarga = 1);
    // Reads the key columns of the row whose ID is vID (blanks around it
    // are not part of an ID); False, with the key fields cleared, when none.
    Q_INVOKABLE bool LoadFromADOCByID(const QString& vID, db::Connection* Cnn = nullptr, int NivelCarga = 1);
    // Releases the connection and the Parent.
    Q_INVOKABLE void Dispose();

protected:
    SeatReference(const ReferenceTable& table, QObject* parent);
    // The key held for a reference column of the referenced row.
    qint64 foreignKey(const QString& column) const { return m_foreignKeys.value(column); }
    // The text held for an identifying column of the referenced row.
    QString idText(const QString& column) const { return m_ids.value(column); }
    // The finders: clears, then reads the key columns of the first row whose
    // `column` equals `value`; False, cleared, when none.
    bool loadByColumn(const QString& column, const QString& value, db::Connection* Cnn);

private:
    db::Connection* parentConnection() const;
    db::Connection* chooseConnection(db::Connection* given);
    void readKeyColumns(const db::Recordset& row);

    const ReferenceTable& m_table;
    QPointer<db::Connection> m_cnn;
    QPointer<QObject> m_parent;
    int m_loadstate = 0;
    QHash<QString, QString> m_ids;
    QHash<QString, qint64> m_foreignKeys;
    qint64 m_pk = 0;
    QDateTime m_timeStamp;
    QString m_guid;
};

// A reference to a zone row (table "tlvnZona").
class M_tlvnZona : public SeatReference
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit M_tlvnZona(QObject* parent = nullptr);
    static const ReferenceTable& table();
};

// A reference to a table row (table "tlvnMesa"); FK_IZona is its zone's key.
class M_tlvnMesa : public SeatReference
{
    Q_OBJECT
    Q_PROPERTY(qint64 FK_IZona READ FK_IZona)
public:
    Q_INVOKABLE explicit M_tlvnMesa(QObject* parent = nullptr);
    static const ReferenceTable& table();

    qint64 FK_IZona() const { return foreignKey(QStringLiteral("IZona")); }
};

} // namespace seatbase
