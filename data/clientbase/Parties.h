/*
 * Gives persons and organisations typed accessors over a generic field store: a getter asks the
 * DataObject base for a field by name, and a setter hands the value back under the same name, so
 * these classes keep no data members of their own. PartyEntity holds the accessors both kinds use;
 * Persona and Organizacion add theirs, a static table() and a finder on one text column. The names
 * in the accessors are the field names, so renaming one breaks the link to its field.
 */
#pragma once

#include "data/clientbase/Categories.h"
#include "data/clientbase/Clientbase.h"
#include "data/clientbase/Ejecutivo.h"
#include "framework/entities/Geography.h"
#include "framework/datacore/DataObject.h"

namespace clientbase {

// Only pointers to the group collections appear here, so a declaration is enough; code that uses
// what IGrupos returns needs the full types.
class GpPerGpPersona_MCol;
class GpOrgGpOrganizaMCol;

// What persons and organisations share: the postal address, a code, the
// notes, the category, city, responsible executive and nationality, and
// the groups they belong to (IGrupos).
class PartyEntity : public datacore::DataObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void ResetAction() { resetAction(); }

// Makes the getter and setter of one text field: CLIENTBASE_TEXT(Codigo) yields Codigo(), which
// reads "Codigo", and setCodigo(v), which writes it. The macro stays defined past this class
// because Persona and Organizacion use it too, and is dropped after its last use.
#define CLIENTBASE_TEXT(name)                                                                                          \
    QString name() { return textField(QStringLiteral(#name)); }                                                      \
    void set##name(const QString& v) { setFieldbyName(QStringLiteral(#name), v); }
    CLIENTBASE_TEXT(Codigo)
    CLIENTBASE_TEXT(CodPostal)
    CLIENTBASE_TEXT(Colonia)
    CLIENTBASE_TEXT(Domicilio)
    CLIENTBASE_TEXT(EMail)
    CLIENTBASE_TEXT(Nombre)
    CLIENTBASE_TEXT(Notas)

    Ciudad* ICiudad() { return entityField<Ciudad>(QStringLiteral("ICiudad")); }
    void setICiudad(Ciudad* v) { setObjectField(QStringLiteral("ICiudad"), v); }
    Ejecutivo* IEjecutivo() { return entityField<Ejecutivo>(QStringLiteral("IEjecutivo")); }
    void setIEjecutivo(Ejecutivo* v) { setObjectField(QStringLiteral("IEjecutivo"), v); }
    Pais* Nacionalidad() { return entityField<Pais>(QStringLiteral("Nacionalidad")); }
    void setNacionalidad(Pais* v) { setObjectField(QStringLiteral("Nacionalidad"), v); }

protected:
    using DataObject::DataObject;
};

// A contact person of the CRM. Table "Persona"; found by its search key
// AutoID, made of the surnames and the given name by the screens.
class Persona : public PartyEntity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Persona(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    CLIENTBASE_TEXT(Apellido1)
    CLIENTBASE_TEXT(Apellido2)
    CLIENTBASE_TEXT(AutoID)
    CLIENTBASE_TEXT(EMail2)
    CLIENTBASE_TEXT(MSN)
    CLIENTBASE_TEXT(Skype)
    CLIENTBASE_TEXT(Sys_GUID_Contacto)
    CLIENTBASE_TEXT(Tel_Casa)
    CLIENTBASE_TEXT(Tel_Movil)
    CLIENTBASE_TEXT(Tel_Trabajo)
    CLIENTBASE_TEXT(Tratamiento)

    int EdoCivil() { return static_cast<int>(longField(QStringLiteral("EdoCivil"))); }
    void setEdoCivil(int v) { setFieldbyName(QStringLiteral("EdoCivil"), v); }
    // Like EdoCivil, a numeric code cast to int; neither accessor checks its range.
    int Sexo() { return static_cast<int>(longField(QStringLiteral("Sexo"))); }
    void setSexo(int v) { setFieldbyName(QStringLiteral("Sexo"), v); }
    QDateTime FNacimiento() { return dateField(QStringLiteral("FNacimiento")); }
    void setFNacimiento(const QDateTime& v) { setFieldbyName(QStringLiteral("FNacimiento"), v); }
    // Declared in each class, not in PartyEntity, because the type differs: CtPersona here,
    // CtOrganizacion for an organisation, both under the field name "ICategoria".
    CtPersona* ICategoria() { return entityField<CtPersona>(QStringLiteral("ICategoria")); }
    void setICategoria(CtPersona* v) { setObjectField(QStringLiteral("ICategoria"), v); }
    GpPerGpPersona_MCol* IGrupos();

    // NivelCarga goes on to the loader here, whereas the finder of the same name in M_Persona
    // ignores it.
    Q_INVOKABLE bool LoadFromADOCByAutoID(const QString& vAutoID, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("AutoID"), vAutoID, Cnn, NivelCarga);
    }
};

// An organisation of the CRM. Table "Organizacion"; found by its name.
class Organizacion : public PartyEntity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Organizacion(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    CLIENTBASE_TEXT(Fax)
    CLIENTBASE_TEXT(NomComercial)
    CLIENTBASE_TEXT(Sys_GUID_Cliente)
    CLIENTBASE_TEXT(Sys_GUID_Otro)
    CLIENTBASE_TEXT(Sys_GUID_Proveedor)
    CLIENTBASE_TEXT(Tel1)
    CLIENTBASE_TEXT(Tel2)
    CLIENTBASE_TEXT(Tel3)
    CLIENTBASE_TEXT(WebSite)
#undef CLIENTBASE_TEXT

    CtOrganizacion* ICategoria() { return entityField<CtOrganizacion>(QStringLiteral("ICategoria")); }
    void setICategoria(CtOrganizacion* v) { setObjectField(QStringLiteral("ICategoria"), v); }
    GpOrgGpOrganizaMCol* IGrupos();

    // Searches on Nombre, whose accessors come from PartyEntity, where Persona searches on its own
    // AutoID.
    Q_INVOKABLE bool LoadFromADOCByNombre(const QString& vNombre, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Nombre"), vNombre, Cnn, NivelCarga);
    }
};

} // namespace clientbase
