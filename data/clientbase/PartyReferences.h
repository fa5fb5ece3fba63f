#pragma once

#include "data/seatbase/References.h"

namespace clientbase {

class GpPerGpPersona_MCol;
class GpOrgGpOrganizaMCol;

// What the person and the organisation references share: the name and the
// keys of the category, city, executive and nationality.
class PartyReference : public seatbase::SeatReference
{
    Q_OBJECT
    Q_PROPERTY(QString Nombre READ Nombre)
    Q_PROPERTY(qint64 FK_ICategoria READ FK_ICategoria)
    Q_PROPERTY(qint64 FK_ICiudad READ FK_ICiudad)
    Q_PROPERTY(qint64 FK_IEjecutivo READ FK_IEjecutivo)
    Q_PROPERTY(qint64 FK_Nacionalidad READ FK_Nacionalidad)
public:
    QString Nombre() const { return idText(QStringLiteral("Nombre")); }
    qint64 FK_ICategoria() const { return foreignKey(QStringLiteral("ICategoria")); }
    qint64 FK_ICiudad() const { return foreignKey(QStringLiteral("ICiudad")); }
    qint64 FK_IEjecutivo() const { return foreignKey(QStringLiteral("IEjecutivo")); }
    qint64 FK_Nacionalidad() const { return foreignKey(QStringLiteral("Nacionalidad")); }

protected:
    using SeatReference::SeatReference;
    // The reference table of a party table, with `idColumns` beyond Nombre.
    static seatbase::ReferenceTable partyTable(const QString& table, QStringList idColumns,
                                               std::function<datacore::DataObject*()> createEntity);
};

// A person seen through its key columns. Table "Persona".
class M_Persona : public PartyReference
{
    Q_OBJECT
    Q_PROPERTY(QString Apellido1 READ Apellido1)
    Q_PROPERTY(QString AutoID READ AutoID)
public:
    Q_INVOKABLE explicit M_Persona(QObject* parent = nullptr);
    static const seatbase::ReferenceTable& table();

    QString Apellido1() const { return idText(QStringLiteral("Apellido1")); }
    QString AutoID() const { return idText(QStringLiteral("AutoID")); }

    Q_INVOKABLE bool LoadFromADOCByAutoID(const QString& vAutoID, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        Q_UNUSED(NivelCarga)
        return loadByColumn(QStringLiteral("AutoID"), vAutoID, Cnn);
    }
    // A new, unloaded collection of this person's groups; the caller owns it.
    Q_INVOKABLE GpPerGpPersona_MCol* Get_IGrupos();
};

// An organisation seen through its key columns. Table "Organizacion".
class M_Organizacion : public PartyReference
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit M_Organizacion(QObject* parent = nullptr);
    static const seatbase::ReferenceTable& table();

    Q_INVOKABLE bool LoadFromADOCByNombre(const QString& vNombre, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        Q_UNUSED(NivelCarga)
        return loadByColumn(QStringLiteral("Nombre"), vNombre, Cnn);
    }
    // A new, unloaded collection of this organisation's groups; the caller owns it.
    Q_INVOKABLE GpOrgGpOrganizaMCol* Get_IGrupos();
};

} // namespace clientbase
