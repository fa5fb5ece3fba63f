#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

namespace floorlogic {

class cMesa;
class cZona;

// The in-memory floor plan: zones (dining areas), each with a floor picture
// and the tables placed on it. Everything here is plain data the caller
// owns; nothing reads or writes the database (FlpLogic does).
//
// Identifiers are accepted without the blanks around them: setting an ID
// trims it, so a table or zone never carries blanks that the viewer's exact
// lookups or the stored rows would disagree about.

// An ordered collection counted from 1, as its callers count. It owns what
// it holds: an item added is taken over (and leaves the collection that held
// it before), an item removed is destroyed, and an item destroyed elsewhere
// leaves the collection by itself.
class ModelCollection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
public:
    ~ModelCollection() override;

    int Count() const { return static_cast<int>(m_items.size()); }
    // Destroys the item at 1-based Index; an index without an item changes
    // nothing.
    Q_INVOKABLE void Remove(int Index);
    // Destroys every item.
    Q_INVOKABLE void Clear();

protected:
    explicit ModelCollection(QObject* parent) : QObject(parent) {}

    // The item at 1-based index, nullptr outside 1..Count.
    QObject* itemAt(int index) const;
    void append(QObject* item);

    // What the typed collections share: a new T when given none.
    template <typename T>
    T* add(T* item)
    {
        if (!item)
            item = new T;
        append(item);
        return item;
    }
    template <typename T>
    QList<T*> itemsAs() const
    {
        QList<T*> list;
        list.reserve(m_items.size());
        for (QObject* o : m_items)
            list.append(static_cast<T*>(o));
        return list;
    }

private:
    void forget(QObject* item);

    QList<QObject*> m_items;
};

// The tables of a zone, or any list of tables.
class cMesas : public ModelCollection
{
    Q_OBJECT
public:
    explicit cMesas(QObject* parent = nullptr) : ModelCollection(parent) {}

    Q_INVOKABLE floorlogic::cMesa* Item(int Index) const;
    // Appends the table (taking it over) and returns it; with none, a new
    // table.
    Q_INVOKABLE floorlogic::cMesa* Add(floorlogic::cMesa* item = nullptr);
    QList<cMesa*> items() const;
};

// A plan: the zones in the order they are shown.
class cZonas : public ModelCollection
{
    Q_OBJECT
public:
    explicit cZonas(QObject* parent = nullptr) : ModelCollection(parent) {}

    Q_INVOKABLE floorlogic::cZona* Item(int Index) const;
    Q_INVOKABLE floorlogic::cZona* Add(floorlogic::cZona* item = nullptr);
    QList<cZona*> items() const;
};

// A table. X and Y are the left and top edge of its button in whole percent
// of the floor picture (values outside 0..100 lie partly or wholly outside
// it); W and H its size in units of 8 % of the picture. Bandera picks the
// distinguishing colour (DistintivoRGB). Sys_PK is the key of the row it was
// loaded from; saving does not use it (rows get new keys on every save, and
// accounts name a table by its ID).
class cMesa : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(qint16 Personas MEMBER Personas)
    Q_PROPERTY(QString Notas MEMBER Notas)
    Q_PROPERTY(qint16 Bandera MEMBER Bandera)
    Q_PROPERTY(QString Mesero MEMBER Mesero)
    Q_PROPERTY(qint64 Sys_PK MEMBER Sys_PK)
    Q_PROPERTY(int X MEMBER X)
    Q_PROPERTY(int Y MEMBER Y)
    Q_PROPERTY(int H MEMBER H)
    Q_PROPERTY(int W MEMBER W)
public:
    Q_INVOKABLE explicit cMesa(QObject* parent = nullptr) : QObject(parent) {}

    QString ID() const { return m_id; }
    void setID(const QString& id) { m_id = id.trimmed(); }

    qint16 Personas = 0;
    QString Notas;
    qint16 Bandera = 0;
    QString Mesero;
    qint64 Sys_PK = 0;
    int X = 0;
    int Y = 0;
    int H = 0;
    int W = 0;

private:
    QString m_id;
};

// A zone: its floor picture (ArchivoImagen, drawn stretched over the floor;
// where there is none the floor shows Color, 0x00BBGGRR) and its tables.
// Mesas always exists: an empty collection from the start.
class cZona : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString Notas MEMBER Notas)
    Q_PROPERTY(int Color MEMBER Color)
    Q_PROPERTY(bool Fumar MEMBER Fumar)
    Q_PROPERTY(QString Mesero MEMBER Mesero)
    Q_PROPERTY(QString ArchivoImagen MEMBER ArchivoImagen)
    Q_PROPERTY(floorlogic::cMesas* Mesas READ Mesas WRITE setMesas)
    Q_PROPERTY(qint64 Sys_PK MEMBER Sys_PK)
public:
    Q_INVOKABLE explicit cZona(QObject* parent = nullptr);

    QString ID() const { return m_id; }
    void setID(const QString& id) { m_id = id.trimmed(); }

    cMesas* Mesas() const;
    // Replaces the tables as a whole: the zone takes the new collection over
    // and destroys the one it held, with its tables. None gives an empty one.
    void setMesas(cMesas* mesas);

    QString Notas;
    int Color = 0;
    bool Fumar = false;
    QString Mesero;
    QString ArchivoImagen;
    qint64 Sys_PK = 0;

private:
    QString m_id;
    // Recreated empty should anyone destroy it.
    mutable QPointer<cMesas> m_mesas;
};

// What a table search found: the table (none when nothing matched), the
// zone that holds it (none when the search ran over a list of tables) and
// its 1-based position in the collection that holds it. The pointers are
// into the caller's plan.
struct tpMesaDatos
{
    Q_GADGET
    Q_PROPERTY(floorlogic::cMesa* Mesa MEMBER Mesa)
    Q_PROPERTY(floorlogic::cZona* Zona MEMBER Zona)
    Q_PROPERTY(int Idx MEMBER Idx)
public:
    cMesa* Mesa = nullptr;
    cZona* Zona = nullptr;
    int Idx = 0;
};

} // namespace floorlogic
