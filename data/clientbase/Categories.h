#pragma once

#include "framework/datacore/DataObject.h"

namespace clientbase {

// An entity named by a description, found by it.
class DescribedEntity : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(QString Descripcion READ Descripcion WRITE setDescripcion)
public:
    QString Descripcion() { return textField(QStringLiteral("Descripcion")); }
    void setDescripcion(const QString& v) { setFieldbyName(QStringLiteral("Descripcion"), v); }

    Q_INVOKABLE bool LoadFromADOCByDescripcion(const QString& vDescripcion, db::Connection* Cnn = nullptr,
                                               int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Descripcion"), vDescripcion, Cnn, NivelCarga);
    }

protected:
    using DataObject::DataObject;
};

// What the person and the organisation categories share: a description
// with its finder and a parent category of the same kind (IPadre, nothing by
// default). A parent made by a load finds its connection through the
// category that holds it.
class CategoryEntity : public DescribedEntity
{
    Q_OBJECT
protected:
    CategoryEntity(const datacore::EntityTable& table, QObject* parent);
    // The table of a category class: its own name for class and table, and
    // IPadre referring to the class itself.
    static datacore::EntityTable categoryTable(const char* name);
};

// A category of persons. Table "CtPersona".
class CtPersona : public CategoryEntity
{
    Q_OBJECT
    Q_PROPERTY(clientbase::CtPersona* IPadre READ IPadre WRITE setIPadre)
public:
    Q_INVOKABLE explicit CtPersona(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    CtPersona* IPadre() { return entityField<CtPersona>(QStringLiteral("IPadre")); }
    void setIPadre(CtPersona* v) { setObjectField(QStringLiteral("IPadre"), v); }
};

// A category of organisations. Table "CtOrganizacion".
class CtOrganizacion : public CategoryEntity
{
    Q_OBJECT
    Q_PROPERTY(clientbase::CtOrganizacion* IPadre READ IPadre WRITE setIPadre)
public:
    Q_INVOKABLE explicit CtOrganizacion(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    CtOrganizacion* IPadre() { return entityField<CtOrganizacion>(QStringLiteral("IPadre")); }
    void setIPadre(CtOrganizacion* v) { setObjectField(QStringLiteral("IPadre"), v); }
};

} // namespace clientbase
