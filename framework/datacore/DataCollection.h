#pragma once

#include "framework/db/Connection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace datacore {

class DataObject;

// A collection field's object: the member entities of one owner, read from
// the member table where the ForeignKey column holds the owner's Sys_PK.
// Members it creates or is given belong to it.
class DataCollection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ForeignKey READ ForeignKey WRITE setForeignKey)
    Q_PROPERTY(QObject* Parent READ Parent WRITE SetParent)
    Q_PROPERTY(db::Connection* ADOCnn READ ADOCnn WRITE setADOCnn)
    Q_PROPERTY(int Count READ Count)
public:
    using MemberFactory = std::function<DataObject*()>;

    explicit DataCollection(MemberFactory createMember, QObject* parent = nullptr);
    ~DataCollection() override;

    QString ForeignKey() const { return m_foreignKey; }
    void setForeignKey(const QString& column) { m_foreignKey = column; }
    QObject* Parent() const { return m_parent.data(); }
    void SetParent(QObject* parent) { m_parent = parent; }
    db::Connection* ADOCnn() const { return m_cnn.data(); }
    void setADOCnn(db::Connection* connection) { m_cnn = connection; }

    // False while the collection holds no element list at all (before the
    // owner's AddNew or a load).
    bool hasElements() const { return m_hasElements; }
    const QList<DataObject*>& Elements() const { return m_elements; }
    // A new, empty element list.
    virtual void ResetElements();
    // Takes every element out of the list for the caller, who owns them now
    // and may Add back those it keeps (a list rebuilt from a screen keeps
    // the stored members it still shows, so that they are not written again).
    QList<DataObject*> TakeElements();
    int Count() const { return m_elements.size(); }
    // 1-based, as the callers count; nullptr out of range.
    Q_INVOKABLE DataObject* Item(int index) const;
    // Takes the member (the collection owns it from now on).
    void Add(DataObject* member);

    // Reads the owner's members; false when there is no owner key, no
    // connection or the query fails.
    Q_INVOKABLE virtual bool load();
    // Points each member at the owner and saves the changed ones; false at
    // the first member that fails (its error is copied into lastErr/lastErrDescrip).
    Q_INVOKABLE virtual bool UpdateElements();
    // Deletes the owner's member rows.
    Q_INVOKABLE virtual bool DeleteAll();
    // The owner's member rows that are stored now and are no longer among
    // the elements (by key) are deleted by the next UpdateElements, in the
    // owner's save, before the members are written: the element list then
    // replaces them, and nothing changes until the owner is saved.
    Q_INVOKABLE void ReplaceStoredOnUpdate() { m_replaceStored = true; }
    bool replacesStored() const { return m_replaceStored; }
    // The owner's save that replaced them has succeeded.
    void storedReplaced() { m_replaceStored = false; }
    // Deletes the owner's member rows now, whatever DeleteAll does (the
    // owner's own deletion removes its members before itself).
    virtual bool deleteStoredRows();
    // Whether storing the collection changes stored rows even when it holds
    // no element (a collection emptied to replace its rows).
    virtual bool changesStoredRows() const { return m_replaceStored; }
    // Stores the collection inside its owner's save, after the owner's row:
    // false (with lastErr/lastErrDescrip) undoes the whole save.
    virtual bool saveWithOwner() { return UpdateElements(); }
    Q_INVOKABLE virtual QString GetXML();
    Q_INVOKABLE virtual void Dispose();
    Q_INVOKABLE db::Connection* SearchParentCnn() const;

    int lastErr = 0;
    QString lastErrDescrip;

protected:
    DataObject* owner() const;
    // Deletes every element and leaves the collection without a list.
    void releaseElements();
    // The member table (from a member made for the purpose) and the checked
    // foreign-key column; false when either is not a plain identifier.
    bool memberTable(QString* table) const;

private:
    // New members gathered for one multi-row insert, with their rows.
    struct NewRows
    {
        QStringList columns;
        QList<QVariantList> rows;
        QList<QDateTime> stamps;
        QList<DataObject*> members;
    };
    // Inserts the gathered rows and gives each member its key; empties the batch.
    bool insertNewRows(NewRows& batch);
    void clearElements();
    bool deleteDroppedRows();
    bool deleteRowsExcept(const QList<qint64>& kept);

    MemberFactory m_create;
    QString m_foreignKey;
    QPointer<QObject> m_parent;
    QPointer<db::Connection> m_cnn;
    QList<DataObject*> m_elements;
    bool m_hasElements = false;
    bool m_replaceStored = false;
};

} // namespace datacore
