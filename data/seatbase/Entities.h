#pragma once

#include "framework/datacore/DataObject.h"
#include "data/seatbase/References.h"

namespace seatbase {

// What the zone and table entities share: this library's spelling of the
// field accessor and the dirty flag (FieldByName, IsDirty), the ID with its
// finder, the waiter and the notes.
//
// An ID is stored without the blanks around it, however it is written; the
// finder looks for the ID without them too.
class SeatEntity : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString Mesero READ Mesero WRITE setMesero)
    Q_PROPERTY(QString Notas READ Notas WRITE setNotas)
public:
    bool IsDirty() const { return isDirty; }
    void setIsDirty(bool dirty) { isDirty = dirty; }

    Q_INVOKABLE QVariant FieldByName(const QString& NameField) { return FieldbyName(NameField); }
    Q_INVOKABLE void setFieldByName(const QString& NameField, const QVariant& value);

    QString ID() { return textField(QStringLiteral("ID")); }
    void setID(const QString& v) { setFieldByName(QStringLiteral("ID"), v); }
    QString Mesero() { return textField(QStringLiteral("Mesero")); }
    void setMesero(const QString& v) { setFieldbyName(QStringLiteral("Mesero"), v); }
    QString Notas() { return textField(QStringLiteral("Notas")); }
    void setNotas(const QString& v) { setFieldbyName(QStringLiteral("Notas"), v); }

    Q_INVOKABLE bool LoadFromADOCByID(const QString& vID, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("ID"), vID.trimmed(), Cnn, NivelCarga);
    }

protected:
    using DataObject::DataObject;
    int intField(const QString& name) { return static_cast<int>(longField(name)); }
};

// A zone: one page of the floor plan, with its background picture.
class tlvnZona : public SeatEntity
{
    Q_OBJECT
    Q_PROPERTY(QString Archivo READ Archivo WRITE setArchivo)
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_PROPERTY(bool Fumar READ Fumar WRITE setFumar)
public:
    Q_INVOKABLE explicit tlvnZona(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    QString Archivo() { return textField(QStringLiteral("Archivo")); }
    void setArchivo(const QString& v) { setFieldbyName(QStringLiteral("Archivo"), v); }
    int Color() { return intField(QStringLiteral("Color")); }
    void setColor(int v) { setFieldbyName(QStringLiteral("Color"), v); }
    bool Fumar() { return boolField(QStringLiteral("Fumar")); }
    void setFumar(bool v) { setFieldbyName(QStringLiteral("Fumar"), v); }
};

// A table button placed on a zone. X and Y are its left and top edge in
// whole percent of the floor picture, W and H its size in units of 8 % of
// it; IZona points at the zone row.
class tlvnMesa : public SeatEntity
{
    Q_OBJECT
    Q_PROPERTY(int Bandera READ Bandera WRITE setBandera)
    Q_PROPERTY(int H READ H WRITE setH)
    Q_PROPERTY(seatbase::M_tlvnZona* IZona READ IZona WRITE setIZona)
    Q_PROPERTY(int Personas READ Personas WRITE setPersonas)
    Q_PROPERTY(int W READ W WRITE setW)
    Q_PROPERTY(int X READ X WRITE setX)
    Q_PROPERTY(int Y READ Y WRITE setY)
public:
    Q_INVOKABLE explicit tlvnMesa(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    int Bandera() { return intField(QStringLiteral("Bandera")); }
    void setBandera(int v) { setFieldbyName(QStringLiteral("Bandera"), v); }
    int H() { return intField(QStringLiteral("H")); }
    void setH(int v) { setFieldbyName(QStringLiteral("H"), v); }
    M_tlvnZona* IZona() { return entityField<M_tlvnZona>(QStringLiteral("IZona")); }
    void setIZona(M_tlvnZona* v) { setObjectField(QStringLiteral("IZona"), v); }
    int Personas() { return intField(QStringLiteral("Personas")); }
    void setPersonas(int v) { setFieldbyName(QStringLiteral("Personas"), v); }
    int W() { return intField(QStringLiteral("W")); }
    void setW(int v) { setFieldbyName(QStringLiteral("W"), v); }
    int X() { return intField(QStringLiteral("X")); }
    void setX(int v) { setFieldbyName(QStringLiteral("X"), v); }
    int Y() { return intField(QStringLiteral("Y")); }
    void setY(int v) { setFieldbyName(QStringLiteral("Y"), v); }
};

} // namespace seatbase
