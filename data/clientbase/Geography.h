/*
 * Declares three entities that form a chain: a city refers to its state and a state to its
 * country. Their values are not held in members of these classes; getters and setters reach them
 * through DataObject by field name. Each name written here must therefore match one in the table()
 * of the same class, and the compiler does not check it. The finders load into the object they are
 * called on, so one is built first.
 */
#pragma once

#include "data/core/DataObject.h"

namespace clientbase {

// A country. Table "Pais"; found by Codigo or Nombre.
class Pais : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(QString Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(QString CodigoTel READ CodigoTel WRITE setCodigoTel)
    Q_PROPERTY(QString Nombre READ Nombre WRITE setNombre)
public:
    // Not invokable, so the meta-object system cannot construct it; creation by name goes through
    // the object factory.
    explicit Pais(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    // Makes the inherited resetAction callable by name through the meta-object system.
    Q_INVOKABLE void ResetAction() { resetAction(); }

    QString Codigo() { return textField(QStringLiteral("Codigo")); }
    void setCodigo(const QString& v) { setFieldbyName(QStringLiteral("Codigo"), v); }
    // Kept as text, so a leading zero or a plus sign survives.
    QString CodigoTel() { return textField(QStringLiteral("CodigoTel")); }
    void setCodigoTel(const QString& v) { setFieldbyName(QStringLiteral("CodigoTel"), v); }
    QString Nombre() { return textField(QStringLiteral("Nombre")); }
    void setNombre(const QString& v) { setFieldbyName(QStringLiteral("Nombre"), v); }

    // Codigo is one of the two finders the table lists. The result is that of loadByKeyColumn, so
    // check it before reading the fields.
    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& vCodigo, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), vCodigo, Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadFromADOCByNombre(const QString& vNombre, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Nombre"), vNombre, Cnn, NivelCarga);
    }
};

// A state or province of a country. Table "EdoProv"; IPais names its country.
class EdoProv : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(QString Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(clientbase::Pais* IPais READ IPais WRITE setIPais)
    Q_PROPERTY(QString Nombre READ Nombre WRITE setNombre)
public:
    explicit EdoProv(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    Q_INVOKABLE void ResetAction() { resetAction(); }

    QString Codigo() { return textField(QStringLiteral("Codigo")); }
    void setCodigo(const QString& v) { setFieldbyName(QStringLiteral("Codigo"), v); }
    // A typed view of the reference: the table declares the field with class ID Clientbase.Pais,
    // and the type asked for here must stay in step with it.
    Pais* IPais() { return entityField<Pais>(QStringLiteral("IPais")); }
    void setIPais(Pais* v) { setObjectField(QStringLiteral("IPais"), v); }
    QString Nombre() { return textField(QStringLiteral("Nombre")); }
    void setNombre(const QString& v) { setFieldbyName(QStringLiteral("Nombre"), v); }

    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& vCodigo, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), vCodigo, Cnn, NivelCarga);
    }
    // Only the name is passed on, so a country set in IPais is not part of the search arguments.
    Q_INVOKABLE bool LoadFromADOCByNombre(const QString& vNombre, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Nombre"), vNombre, Cnn, NivelCarga);
    }
};

// A city of a state. Table "Ciudad"; Estado names its state.
class Ciudad : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(QString Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(QString CodigoTel READ CodigoTel WRITE setCodigoTel)
    Q_PROPERTY(clientbase::EdoProv* Estado READ Estado WRITE setEstado)
    Q_PROPERTY(QString Nombre READ Nombre WRITE setNombre)
public:
    explicit Ciudad(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    Q_INVOKABLE void ResetAction() { resetAction(); }

    QString Codigo() { return textField(QStringLiteral("Codigo")); }
    void setCodigo(const QString& v) { setFieldbyName(QStringLiteral("Codigo"), v); }
    QString CodigoTel() { return textField(QStringLiteral("CodigoTel")); }
    void setCodigoTel(const QString& v) { setFieldbyName(QStringLiteral("CodigoTel"), v); }
    // Reaches the state alone; the country is one step further, through the IPais of the state
    // returned.
    EdoProv* Estado() { return entityField<EdoProv>(QStringLiteral("Estado")); }
    void setEstado(EdoProv* v) { setObjectField(QStringLiteral("Estado"), v); }
    QString Nombre() { return textField(QStringLiteral("Nombre")); }
    void setNombre(const QString& v) { setFieldbyName(QStringLiteral("Nombre"), v); }

    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& vCodigo, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), vCodigo, Cnn, NivelCarga);
    }
    // The call passes the name and no state, so it has nothing to tell apart cities of the same
    // name in different states.
    Q_INVOKABLE bool LoadFromADOCByNombre(const QString& vNombre, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Nombre"), vNombre, Cnn, NivelCarga);
    }
};

} // namespace clientbase
