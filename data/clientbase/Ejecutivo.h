#pragma once

#include "framework/datacore/DataObject.h"

namespace clientbase {

// A sales executive: the agent row itself (table "Agente", same Sys_PK),
// seen from the CRM. FKUsuario is kept in column UF_IUser and
// Sys_GUID_Agente, the identity of the agent it stands for, in column
// Sys_Info. Sys_GUID_Agente is the first descriptor of that column, so
// "Sys_Info" by any name, the Sys_Info property included, reaches it; the
// system block's own Sys_Info descriptor is never filled nor written.
class Ejecutivo : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(QString Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(qint64 FKUsuario READ FKUsuario WRITE setFKUsuario)
    Q_PROPERTY(QString Nombre READ Nombre WRITE setNombre)
    Q_PROPERTY(QString Sys_GUID_Agente READ Sys_GUID_Agente WRITE setSys_GUID_Agente)
public:
    Q_INVOKABLE explicit Ejecutivo(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    QString Codigo() { return textField(QStringLiteral("Codigo")); }
    void setCodigo(const QString& v) { setFieldbyName(QStringLiteral("Codigo"), v); }
    qint64 FKUsuario() { return longField(QStringLiteral("FKUsuario")); }
    void setFKUsuario(qint64 v) { setFieldbyName(QStringLiteral("FKUsuario"), v); }
    QString Nombre() { return textField(QStringLiteral("Nombre")); }
    void setNombre(const QString& v) { setFieldbyName(QStringLiteral("Nombre"), v); }
    QString Sys_GUID_Agente() { return textField(QStringLiteral("Sys_GUID_Agente")); }
    void setSys_GUID_Agente(const QString& v) { setFieldbyName(QStringLiteral("Sys_GUID_Agente"), v); }

    Q_INVOKABLE bool LoadFromADOCByCodigo(const QString& vCodigo, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), vCodigo, Cnn, NivelCarga);
    }
    Q_INVOKABLE bool LoadFromADOCByNombre(const QString& vNombre, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return loadByKeyColumn(QStringLiteral("Nombre"), vNombre, Cnn, NivelCarga);
    }
};

} // namespace clientbase
