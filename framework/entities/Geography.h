#pragma once

#include "framework/datacore/DataObject.h"

// The geography entities over the framework's tables "Pais", "EdoProv" and
// "Ciudad". They keep the namespace and class names of the CRM library that
// creates them by name ("Clientbase.Ciudad", see clientbase::registerClasses);
// they live here because the framework's own addresses refer to a city.
namespace clientbase {

// What the three geography classes share: a short code and a name, each with
// its finder, and ResetAction (the next save inserts the values held).
class GeographyEntity : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(QString Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(QString Nombre READ Nombre WRITE setNombre)
public:
    Q_INVOKABLE void ResetAction() { resetAction(); }

    QString Codigo() { return textField(QStringLiteral("Codigo")); }
    void setCodigo(const QString& v) { setFieldbyName(QStringLiteral("Codigo"), v); }
    QString Nombre() { return textField(QStringLiteral("Nombre")); }
    void setNombre(const QString& v) { setFieldbyName(QStringLiteral("Nombre"), v); }

    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& vCodigo, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), vCodigo, Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadFromADOCByNombre(const QString& vNombre, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Nombre"), vNombre, Cnn, NivelCarga);
    }

protected:
    using DataObject::DataObject;
};

// A country. Table "Pais".
class Pais : public GeographyEntity
{
    Q_OBJECT
    Q_PROPERTY(QString CodigoTel READ CodigoTel WRITE setCodigoTel)
public:
    explicit Pais(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    QString CodigoTel() { return textField(QStringLiteral("CodigoTel")); }
    void setCodigoTel(const QString& v) { setFieldbyName(QStringLiteral("CodigoTel"), v); }
};

// A state or province of a country. Table "EdoProv"; IPais names its country.
class EdoProv : public GeographyEntity
{
    Q_OBJECT
    Q_PROPERTY(clientbase::Pais* IPais READ IPais WRITE setIPais)
public:
    explicit EdoProv(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    Pais* IPais() { return entityField<Pais>(QStringLiteral("IPais")); }
    void setIPais(Pais* v) { setObjectField(QStringLiteral("IPais"), v); }
};

// A city of a state. Table "Ciudad"; Estado names its state.
class Ciudad : public GeographyEntity
{
    Q_OBJECT
    Q_PROPERTY(QString CodigoTel READ CodigoTel WRITE setCodigoTel)
    Q_PROPERTY(clientbase::EdoProv* Estado READ Estado WRITE setEstado)
public:
    explicit Ciudad(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    QString CodigoTel() { return textField(QStringLiteral("CodigoTel")); }
    void setCodigoTel(const QString& v) { setFieldbyName(QStringLiteral("CodigoTel"), v); }
    EdoProv* Estado() { return entityField<EdoProv>(QStringLiteral("Estado")); }
    void setEstado(EdoProv* v) { setObjectField(QStringLiteral("Estado"), v); }
};

} // namespace clientbase
