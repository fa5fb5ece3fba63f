#pragma once

#include "data/clientbase/Categories.h"
#include "data/clientbase/Clientbase.h"
#include "data/clientbase/Ejecutivo.h"
#include "data/clientbase/Metadata.h"
#include "data/clientbase/Parties.h"
#include "framework/datacore/DataCollection.h"
#include "framework/datacore/DataObject.h"

namespace clientbase {

// The goal a sales project pursues (table "Meta"): a description, found by
// it, and an optional status value and validation rule. The finder loads
// the references at level 2 only, as every finder of the library does.
class Meta : public DescribedEntity
{
    Q_OBJECT
    Q_PROPERTY(clientbase::MDStatus* IStatus READ IStatus WRITE setIStatus)
    Q_PROPERTY(clientbase::MDValidacion* IValidacion READ IValidacion WRITE setIValidacion)
public:
    Q_INVOKABLE explicit Meta(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    MDStatus* IStatus() { return entityField<MDStatus>(QStringLiteral("IStatus")); }
    void setIStatus(MDStatus* v) { setObjectField(QStringLiteral("IStatus"), v); }
    MDValidacion* IValidacion() { return entityField<MDValidacion>(QStringLiteral("IValidacion")); }
    void setIValidacion(MDValidacion* v) { setObjectField(QStringLiteral("IValidacion"), v); }

    using DescribedEntity::LoadFromADOCByDescripcion;
    // The same, handing back through `*Cnn` the connection found through
    // the parent chain when the caller passed an empty variable and the
    // goal had none.
    bool LoadFromADOCByDescripcion(const QString& vDescripcion, db::Connection** Cnn, int NivelCarga = 1);
};

// One member of a project's work team (table "RolEnProyecto"): the role
// played (IRol, required), by an executive, a contact person, both or
// neither, with notes and responsibilities. FK_Proyecto_EquipoTrabajo, the
// project's key, is a plain number that stands after the system fields; the
// team collection writes it when the project is saved.
class RolEnProyecto : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(clientbase::Ejecutivo* IEjecutivo READ IEjecutivo WRITE setIEjecutivo)
    Q_PROPERTY(clientbase::Persona* IPersona READ IPersona WRITE setIPersona)
    Q_PROPERTY(clientbase::MDRolProyecto* IRol READ IRol WRITE setIRol)
    Q_PROPERTY(QString Notas READ Notas WRITE setNotas)
    Q_PROPERTY(QString Responsabilidades READ Responsabilidades WRITE setResponsabilidades)
    Q_PROPERTY(qint32 FK_Proyecto_EquipoTrabajo READ FK_Proyecto_EquipoTrabajo WRITE setFK_Proyecto_EquipoTrabajo)
public:
    Q_INVOKABLE explicit RolEnProyecto(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    Ejecutivo* IEjecutivo() { return entityField<Ejecutivo>(QStringLiteral("IEjecutivo")); }
    void setIEjecutivo(Ejecutivo* v) { setObjectField(QStringLiteral("IEjecutivo"), v); }
    Persona* IPersona() { return entityField<Persona>(QStringLiteral("IPersona")); }
    void setIPersona(Persona* v) { setObjectField(QStringLiteral("IPersona"), v); }
    MDRolProyecto* IRol() { return entityField<MDRolProyecto>(QStringLiteral("IRol")); }
    void setIRol(MDRolProyecto* v) { setObjectField(QStringLiteral("IRol"), v); }
    QString Notas() { return textField(QStringLiteral("Notas")); }
    void setNotas(const QString& v) { setFieldbyName(QStringLiteral("Notas"), v); }
    QString Responsabilidades() { return textField(QStringLiteral("Responsabilidades")); }
    void setResponsabilidades(const QString& v) { setFieldbyName(QStringLiteral("Responsabilidades"), v); }
    qint32 FK_Proyecto_EquipoTrabajo() { return static_cast<qint32>(longField(QStringLiteral("FK_Proyecto_EquipoTrabajo"))); }
    void setFK_Proyecto_EquipoTrabajo(qint32 v) { setFieldbyName(QStringLiteral("FK_Proyecto_EquipoTrabajo"), v); }
};

// A project's work team: the members whose ForeignKey column holds the
// owner's (Parent's) key. A new collection holds an empty list; `load`
// appends, `UpdateElements` writes the owner's key into every member and
// saves each, `DeleteAll` removes the owner's team rows in one statement.
// The ForeignKey must be a plain identifier: any other name reads, saves
// and deletes nothing.
class RolEnProyecto_Col : public datacore::DataCollection
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit RolEnProyecto_Col(QObject* parent = nullptr);

    // A new member: 0 or nothing a blank one; an integer the row of that
    // key, a text the row of that GUID, read through the owner's connection
    // (blank when not found); any other value a blank one. Appended.
    Q_INVOKABLE clientbase::RolEnProyecto* NewElement(const QVariant& ID = 0);
    // Appends the owner's members that also meet `sWhere`, sorted by
    // `sOrderBy` (by key when empty). Both are SQL the program writes
    // itself, never text a user typed.
    Q_INVOKABLE void load(const QString& sWhere, const QString& sOrderBy);
    bool load() override;
    // Every member gets the owner as Parent and the owner's key, and is
    // saved; false at the first member that fails (its error copied).
    Q_INVOKABLE bool UpdateElements() override;
    // Deletes the owner's team rows; true when there were any. The list
    // keeps its members.
    Q_INVOKABLE bool DeleteAll() override;
    // Disposes every member and drops the list (GetXML then answers "");
    // Parent and ForeignKey stay.
    Q_INVOKABLE void Dispose() override;

    RolEnProyecto* member(int index) const { return qobject_cast<RolEnProyecto*>(Item(index)); }
    // True once the owner's rows were read into the list since it was last
    // given a new, empty one.
    bool wasRead() const { return m_read; }
    void ResetElements() override;

private:
    // The owner, its connection and the member table; false when one is
    // missing or the ForeignKey is not a plain identifier.
    bool reach(datacore::DataObject** o, db::Connection** cnn, QString* table) const;

    bool m_read = false;
};

// What a project and an activity share: the start, the planned and the
// actual end, the executive in charge, the organisation and the notes.
class PlannedEntity : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime FInicio READ FInicio WRITE setFInicio)
    Q_PROPERTY(QDateTime FTPrevista READ FTPrevista WRITE setFTPrevista)
    Q_PROPERTY(QDateTime FTReal READ FTReal WRITE setFTReal)
    Q_PROPERTY(clientbase::Ejecutivo* IEjecutivo READ IEjecutivo WRITE setIEjecutivo)
    Q_PROPERTY(clientbase::Organizacion* IOrganizacion READ IOrganizacion WRITE setIOrganizacion)
    Q_PROPERTY(QString Notas READ Notas WRITE setNotas)
public:
    QDateTime FInicio() { return dateField(QStringLiteral("FInicio")); }
    void setFInicio(const QDateTime& v) { setFieldbyName(QStringLiteral("FInicio"), v); }
    QDateTime FTPrevista() { return dateField(QStringLiteral("FTPrevista")); }
    void setFTPrevista(const QDateTime& v) { setFieldbyName(QStringLiteral("FTPrevista"), v); }
    QDateTime FTReal() { return dateField(QStringLiteral("FTReal")); }
    void setFTReal(const QDateTime& v) { setFieldbyName(QStringLiteral("FTReal"), v); }
    Ejecutivo* IEjecutivo() { return entityField<Ejecutivo>(QStringLiteral("IEjecutivo")); }
    void setIEjecutivo(Ejecutivo* v) { setObjectField(QStringLiteral("IEjecutivo"), v); }
    Organizacion* IOrganizacion() { return entityField<Organizacion>(QStringLiteral("IOrganizacion")); }
    void setIOrganizacion(Organizacion* v) { setObjectField(QStringLiteral("IOrganizacion"), v); }
    QString Notas() { return textField(QStringLiteral("Notas")); }
    void setNotas(const QString& v) { setFieldbyName(QStringLiteral("Notas"), v); }

protected:
    using DataObject::DataObject;
};

// A sales project of the CRM (table "Proyecto"): code, description, three
// dates (today at 00:00 when it is made), notes, who bears the
// responsibility (an EnumcMDResonsabilidad value), the contact person, the
// executive in charge, the goal and the organisation (all four required),
// and its work team. The row and the team are saved in one transaction, a
// member that fails undoing both, and deleted in one transaction. Columns
// of the table the class does not declare (marketing's status, colour and
// amount, the call tracking) are read by name after a load.
class Proyecto : public PlannedEntity
{
    Q_OBJECT
    Q_PROPERTY(QString Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(QString Descripcion READ Descripcion WRITE setDescripcion)
    Q_PROPERTY(clientbase::RolEnProyecto_Col* EquipoTrabajo READ EquipoTrabajo WRITE setEquipoTrabajo)
    Q_PROPERTY(clientbase::Persona* IContacto READ IContacto WRITE setIContacto)
    Q_PROPERTY(clientbase::Meta* IMeta READ IMeta WRITE setIMeta)
    Q_PROPERTY(qint32 IResponsabilidad READ IResponsabilidad WRITE setIResponsabilidad)
public:
    Q_INVOKABLE explicit Proyecto(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    QString Codigo() { return textField(QStringLiteral("Codigo")); }
    void setCodigo(const QString& v) { setFieldbyName(QStringLiteral("Codigo"), v); }
    QString Descripcion() { return textField(QStringLiteral("Descripcion")); }
    void setDescripcion(const QString& v) { setFieldbyName(QStringLiteral("Descripcion"), v); }
    // The team; a project read without it (below level 3) reads it now,
    // once, keeping every other value as it is.
    RolEnProyecto_Col* EquipoTrabajo();
    void setEquipoTrabajo(RolEnProyecto_Col* v) { setObjectField(QStringLiteral("EquipoTrabajo"), v); }
    Persona* IContacto() { return entityField<Persona>(QStringLiteral("IContacto")); }
    void setIContacto(Persona* v) { setObjectField(QStringLiteral("IContacto"), v); }
    Meta* IMeta() { return entityField<Meta>(QStringLiteral("IMeta")); }
    void setIMeta(Meta* v) { setObjectField(QStringLiteral("IMeta"), v); }
    qint32 IResponsabilidad() { return static_cast<qint32>(longField(QStringLiteral("IResponsabilidad"))); }
    void setIResponsabilidad(qint32 v) { setFieldbyName(QStringLiteral("IResponsabilidad"), v); }
};

// An activity of the CRM (table "Actividad"): a subject, three dates (the
// moment it is made), a done flag, notes, a colour, a priority (an
// EnumcPrioridades value) and a responsibility kind (an
// EnumcMDResonsabilidad value), for a person, an organisation or a project,
// owned by an executive (required) and typed by an activity type
// (required); IResponsable is a person of its own, apart from IPersona.
class Actividad : public PlannedEntity
{
    Q_OBJECT
    Q_PROPERTY(QString Asunto READ Asunto WRITE setAsunto)
    Q_PROPERTY(qint32 Color READ Color WRITE setColor)
    Q_PROPERTY(bool Hecho READ Hecho WRITE setHecho)
    Q_PROPERTY(clientbase::Persona* IPersona READ IPersona WRITE setIPersona)
    Q_PROPERTY(clientbase::Proyecto* IProyecto READ IProyecto WRITE setIProyecto)
    Q_PROPERTY(clientbase::Persona* IResponsable READ IResponsable WRITE setIResponsable)
    Q_PROPERTY(clientbase::MDTpActividad* ITpActividad READ ITpActividad WRITE setITpActividad)
    Q_PROPERTY(qint32 Prioridad READ Prioridad WRITE setPrioridad)
    Q_PROPERTY(qint32 TResponsabilidad READ TResponsabilidad WRITE setTResponsabilidad)
public:
    Q_INVOKABLE explicit Actividad(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    QString Asunto() { return textField(QStringLiteral("Asunto")); }
    void setAsunto(const QString& v) { setFieldbyName(QStringLiteral("Asunto"), v); }
    qint32 Color() { return static_cast<qint32>(longField(QStringLiteral("Color"))); }
    void setColor(qint32 v) { setFieldbyName(QStringLiteral("Color"), v); }
    bool Hecho() { return boolField(QStringLiteral("Hecho")); }
    void setHecho(bool v) { setFieldbyName(QStringLiteral("Hecho"), v); }
    Persona* IPersona() { return entityField<Persona>(QStringLiteral("IPersona")); }
    void setIPersona(Persona* v) { setObjectField(QStringLiteral("IPersona"), v); }
    Proyecto* IProyecto() { return entityField<Proyecto>(QStringLiteral("IProyecto")); }
    void setIProyecto(Proyecto* v) { setObjectField(QStringLiteral("IProyecto"), v); }
    Persona* IResponsable() { return entityField<Persona>(QStringLiteral("IResponsable")); }
    void setIResponsable(Persona* v) { setObjectField(QStringLiteral("IResponsable"), v); }
    MDTpActividad* ITpActividad() { return entityField<MDTpActividad>(QStringLiteral("ITpActividad")); }
    void setITpActividad(MDTpActividad* v) { setObjectField(QStringLiteral("ITpActividad"), v); }
    qint32 Prioridad() { return static_cast<qint32>(longField(QStringLiteral("Prioridad"))); }
    void setPrioridad(qint32 v) { setFieldbyName(QStringLiteral("Prioridad"), v); }
    qint32 TResponsabilidad() { return static_cast<qint32>(longField(QStringLiteral("TResponsabilidad"))); }
    void setTResponsabilidad(qint32 v) { setFieldbyName(QStringLiteral("TResponsabilidad"), v); }
};

// Registers the project classes by their names ("Clientbase.Proyecto", ...).
void registerProjectClasses(core::ObjectFactory& factory);

} // namespace clientbase
