#pragma once

#include "data/clientbase/Metadata.h"
#include "data/clientbase/PartyReferences.h"
#include "framework/datacore/DataObject.h"

namespace clientbase {

// What the three relations between parties share: whether it expires
// (Caduca) and when (FCaducidad, today at 00:00 when the relation is made),
// whether it is in force (Vigente), notes, its type (ITipo) and, in the
// class of each kind, the two parties (light references) and the role of
// each. The classes check nothing beyond the required fields: not that the
// type or roles fit the parties, nor that the parties differ.
class RelationEntity : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(bool Caduca READ Caduca WRITE setCaduca)
    Q_PROPERTY(QDateTime FCaducidad READ FCaducidad WRITE setFCaducidad)
    Q_PROPERTY(clientbase::TpRelacion* ITipo READ ITipo WRITE setITipo)
    Q_PROPERTY(QString Notas READ Notas WRITE setNotas)
    Q_PROPERTY(bool Vigente READ Vigente WRITE setVigente)
public:
    bool Caduca() { return boolField(QStringLiteral("Caduca")); }
    void setCaduca(bool v) { setFieldbyName(QStringLiteral("Caduca"), v); }
    QDateTime FCaducidad() { return dateField(QStringLiteral("FCaducidad")); }
    void setFCaducidad(const QDateTime& v) { setFieldbyName(QStringLiteral("FCaducidad"), v); }
    TpRelacion* ITipo() { return entityField<TpRelacion>(QStringLiteral("ITipo")); }
    void setITipo(TpRelacion* v) { setObjectField(QStringLiteral("ITipo"), v); }
    QString Notas() { return textField(QStringLiteral("Notas")); }
    void setNotas(const QString& v) { setFieldbyName(QStringLiteral("Notas"), v); }
    bool Vigente() { return boolField(QStringLiteral("Vigente")); }
    void setVigente(bool v) { setFieldbyName(QStringLiteral("Vigente"), v); }

protected:
    RelationEntity(const datacore::EntityTable& table, QObject* parent);

    // The names of one kind of relation, in the order of its descriptors.
    struct Kind
    {
        const char* table;
        const char* party1;
        bool party1IsPerson;
        const char* party2;
        bool party2IsPerson;
        const char* role1; // the role of party1
        const char* role2; // the role of party2
        bool required;     // the parties and the type
    };
    static datacore::EntityTable relationTable(const Kind& kind);

    M_Persona* person(const char* field) { return qobject_cast<M_Persona*>(objectField(QLatin1String(field))); }
    M_Organizacion* organisation(const char* field)
    {
        return qobject_cast<M_Organizacion*>(objectField(QLatin1String(field)));
    }
    MDRol* role(const char* field) { return entityField<MDRol>(QLatin1String(field)); }
    void setHeld(const char* field, QObject* v) { setObjectField(QLatin1String(field), v); }
};

// A relation between two persons. Table "R_P2P".
class R_P2P : public RelationEntity
{
    Q_OBJECT
    Q_PROPERTY(clientbase::M_Persona* IPersona1 READ IPersona1 WRITE setIPersona1)
    Q_PROPERTY(clientbase::M_Persona* IPersona2 READ IPersona2 WRITE setIPersona2)
    Q_PROPERTY(clientbase::MDRol* RolPersona1 READ RolPersona1 WRITE setRolPersona1)
    Q_PROPERTY(clientbase::MDRol* RolPersona2 READ RolPersona2 WRITE setRolPersona2)
public:
    Q_INVOKABLE explicit R_P2P(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    M_Persona* IPersona1() { return person("IPersona1"); }
    void setIPersona1(M_Persona* v) { setHeld("IPersona1", v); }
    M_Persona* IPersona2() { return person("IPersona2"); }
    void setIPersona2(M_Persona* v) { setHeld("IPersona2", v); }
    MDRol* RolPersona1() { return role("RolPersona1"); }
    void setRolPersona1(MDRol* v) { setHeld("RolPersona1", v); }
    MDRol* RolPersona2() { return role("RolPersona2"); }
    void setRolPersona2(MDRol* v) { setHeld("RolPersona2", v); }
};

// A relation between a person and an organisation. Table "R_P2O"; the
// organisation's descriptor comes first, in the alphabetical order.
class R_P2O : public RelationEntity
{
    Q_OBJECT
    Q_PROPERTY(clientbase::M_Organizacion* IOrganizacion READ IOrganizacion WRITE setIOrganizacion)
    Q_PROPERTY(clientbase::M_Persona* IPersona READ IPersona WRITE setIPersona)
    Q_PROPERTY(clientbase::MDRol* RolOrganizacion READ RolOrganizacion WRITE setRolOrganizacion)
    Q_PROPERTY(clientbase::MDRol* RolPersona READ RolPersona WRITE setRolPersona)
public:
    Q_INVOKABLE explicit R_P2O(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    M_Organizacion* IOrganizacion() { return organisation("IOrganizacion"); }
    void setIOrganizacion(M_Organizacion* v) { setHeld("IOrganizacion", v); }
    M_Persona* IPersona() { return person("IPersona"); }
    void setIPersona(M_Persona* v) { setHeld("IPersona", v); }
    MDRol* RolOrganizacion() { return role("RolOrganizacion"); }
    void setRolOrganizacion(MDRol* v) { setHeld("RolOrganizacion", v); }
    MDRol* RolPersona() { return role("RolPersona"); }
    void setRolPersona(MDRol* v) { setHeld("RolPersona", v); }
};

// A relation between two organisations. Table "R_O2O"; none of its
// references is required.
class R_O2O : public RelationEntity
{
    Q_OBJECT
    Q_PROPERTY(clientbase::M_Organizacion* IOrganizacion1 READ IOrganizacion1 WRITE setIOrganizacion1)
    Q_PROPERTY(clientbase::M_Organizacion* IOrganizacion2 READ IOrganizacion2 WRITE setIOrganizacion2)
    Q_PROPERTY(clientbase::MDRol* RolOrganizacion1 READ RolOrganizacion1 WRITE setRolOrganizacion1)
    Q_PROPERTY(clientbase::MDRol* RolOrganizacion2 READ RolOrganizacion2 WRITE setRolOrganizacion2)
public:
    Q_INVOKABLE explicit R_O2O(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    M_Organizacion* IOrganizacion1() { return organisation("IOrganizacion1"); }
    void setIOrganizacion1(M_Organizacion* v) { setHeld("IOrganizacion1", v); }
    M_Organizacion* IOrganizacion2() { return organisation("IOrganizacion2"); }
    void setIOrganizacion2(M_Organizacion* v) { setHeld("IOrganizacion2", v); }
    MDRol* RolOrganizacion1() { return role("RolOrganizacion1"); }
    void setRolOrganizacion1(MDRol* v) { setHeld("RolOrganizacion1", v); }
    MDRol* RolOrganizacion2() { return role("RolOrganizacion2"); }
    void setRolOrganizacion2(MDRol* v) { setHeld("RolOrganizacion2", v); }
};

// Registers the relation classes by their names ("Clientbase.R_P2O", ...).
void registerRelationClasses(core::ObjectFactory& factory);

} // namespace clientbase
