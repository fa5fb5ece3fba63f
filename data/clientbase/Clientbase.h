#pragma once

#include "framework/datacore/DataObject.h"
#include "framework/datacore/DataRoot.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace core { class ObjectFactory; }

namespace clientbase {

Q_NAMESPACE

enum EnumcClsValidaciones { cDatoSimple = 0, cTablaComulmna = 1, cScript = 2 };
Q_ENUM_NS(EnumcClsValidaciones)
enum EnumcMDEdoCivil { cSoltero = 0, cCasado = 1, cDivorciado = 2, cViudo = 3, cUnionLibre = 4 };
Q_ENUM_NS(EnumcMDEdoCivil)
enum EnumcMDResonsabilidad { cIndeterminada = 0, cNosotros = 1, cOrganizacion = 2, cPersona = 3 };
Q_ENUM_NS(EnumcMDResonsabilidad)
enum EnumcMDSexo { cMasculino = 0, cFemenino = 1, cIndeterminado = 99 };
Q_ENUM_NS(EnumcMDSexo)
// cIndeterminado of EnumcMDSexo has the same value, 99.
enum EnumcMDTiempo { cSegundos = 0, cMinutos = 1, cDias = 2, cSemanas = 3, cMeses = 4, cAnios = 5 };
Q_ENUM_NS(EnumcMDTiempo)
enum EnumcMTRelacion { cPersonaPersona = 0, cPersonaOrganizacion = 1, cOrganizacionOrganizacion = 2, cCualquiera = 3 };
Q_ENUM_NS(EnumcMTRelacion)
enum EnumcPrioridades { cNinguna = 0, cBaja = 1, cMedia = 2, cAlta = 3, cCritica = 4 };
Q_ENUM_NS(EnumcPrioridades)

using ItemConst = datacore::ItemConst;

// The root of the CRM data objects: the connection, recordset and
// transaction helpers every library root has, and the library's constant
// lists.
class Clientbase : public datacore::DataRoot
{
    Q_OBJECT
public:
    explicit Clientbase(QObject* parent = nullptr);

    // Each list in index order; the Item members give the first entry with
    // the ID, or an empty record (ID 0, "").
    QList<ItemConst> ctcClsValidacionesArray() const { return m_clsValidaciones; }
    Q_INVOKABLE ItemConst ctcClsValidacionesItem(int ID) const { return find(m_clsValidaciones, ID); }
    QList<ItemConst> ctcMDEdoCivilArray() const { return m_edoCivil; }
    Q_INVOKABLE ItemConst ctcMDEdoCivilItem(int ID) const { return find(m_edoCivil, ID); }
    QList<ItemConst> ctcMDResonsabilidadArray() const { return m_responsabilidad; }
    Q_INVOKABLE ItemConst ctcMDResonsabilidadItem(int ID) const { return find(m_responsabilidad, ID); }
    QList<ItemConst> ctcMDSexoArray() const { return m_sexo; }
    Q_INVOKABLE ItemConst ctcMDSexoItem(int ID) const { return find(m_sexo, ID); }
    QList<ItemConst> ctcMDTiempoArray() const { return m_tiempo; }
    Q_INVOKABLE ItemConst ctcMDTiempoItem(int ID) const { return find(m_tiempo, ID); }
    QList<ItemConst> ctcMTRelacionArray() const { return m_relacion; }
    Q_INVOKABLE ItemConst ctcMTRelacionItem(int ID) const { return find(m_relacion, ID); }
    QList<ItemConst> ctcPrioridadesArray() const { return m_prioridades; }
    Q_INVOKABLE ItemConst ctcPrioridadesItem(int ID) const { return find(m_prioridades, ID); }

private:
    static ItemConst find(const QList<ItemConst>& list, int id);

    QList<ItemConst> m_clsValidaciones;
    QList<ItemConst> m_edoCivil;
    QList<ItemConst> m_responsabilidad;
    QList<ItemConst> m_sexo;
    QList<ItemConst> m_tiempo;
    QList<ItemConst> m_relacion;
    QList<ItemConst> m_prioridades;
};

// The clock the CRM entities read for the dates they start with (a
// project's three dates, a relation's expiry): the system clock unless a
// test sets another; nullptr puts the system clock back.
void setEntityClock(std::function<QDateTime()> clock);
// Today at 00:00 by that clock.
QDateTime entityToday();
// Gives the named date fields of a newly built entity today's date at 00:00
// as their default and value, left unmodified and empty as built; again
// whenever a delete builds its descriptors anew, as at creation.
void startOnToday(datacore::DataObject& entity, std::initializer_list<const char*> fields);

// Loads a new element of a collection by what identifies it, on `cnn`: an
// integer of any width (a key of this system is 64-bit) the row of that
// key, a text the row of that GUID. 0, an empty text or any other value
// (a floating-point number, nothing) loads nothing. False when no row was
// loaded.
bool LoadElementByID(datacore::DataObject& element, const QVariant& ID, db::Connection* cnn);

// Runs a finder on the connection `*Cnn` names (none when Cnn or *Cnn is
// nullptr) and, when the caller passed an empty variable and the entity
// held no connection, hands back through it the connection the finder found
// through the entity's parents.
bool FindHandingBackConnection(datacore::DataObject& entity, db::Connection** Cnn,
                               const std::function<bool(db::Connection*)>& find);

// Registers the entities created by name ("Clientbase.Pais", ...), and the
// core's classes. Registering again changes nothing.
void registerClasses(core::ObjectFactory& factory);

} // namespace clientbase
