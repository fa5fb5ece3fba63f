#pragma once

#include "framework/datacore/DataRoot.h"
#include "framework/db/RecordsetObject.h"

#include <QList>
#include <QObject>
#include <QString>

namespace entities {

// The framework's data-access root as the catalogue reaches it
// (`Dataobjects`): the connection its users hand to the entities, the
// recordset helpers, the row sources of the reference fields and the list of
// valuation methods. Row sources are opened on ADOCnn when asked for; the
// caller owns each recordset it gets (nullptr when it cannot be opened).
class Datakernel : public datacore::DataRoot
{
    Q_OBJECT
public:
    explicit Datakernel(QObject* parent = nullptr);

    // Key, code and description of currencies, brands and departments.
    Q_INVOKABLE db::RecordsetObject* V_Divisas() { return rowSource(QStringLiteral("V_Divisas")); }
    Q_INVOKABLE db::RecordsetObject* V_Marcas() { return rowSource(QStringLiteral("V_Marcas")); }
    Q_INVOKABLE db::RecordsetObject* V_Departamentos() { return rowSource(QStringLiteral("V_Departamentos")); }
    // Key and name of the tax configurations.
    Q_INVOKABLE db::RecordsetObject* V_CfgImpuestos() { return rowSource(QStringLiteral("V_CfgImpuestos")); }
    // Key, code and name of the suppliers.
    Q_INVOKABLE db::RecordsetObject* V_Proveedores() { return rowSource(QStringLiteral("V_Proveedores")); }
    // The waiters, keyed by Sys_PK.
    Q_INVOKABLE db::RecordsetObject* V_Agentes() { return rowSource(QStringLiteral("V_Agentes")); }

    // The valuation methods a stocked product may have, and 99 for a
    // product that is not stocked.
    static QList<datacore::ItemConst> ctcMetodosValuacionArray();

    // A new recordset, not yet opened; the caller owns it.
    Q_INVOKABLE db::RecordsetObject* CreateRecordset() { return new db::RecordsetObject; }
    using DataRoot::OpenRecordset;
    // Opens `Rst` (its Source) on `Cnn`, ADOCnn when none is given; true
    // when it is open afterwards.
    Q_INVOKABLE bool OpenRecordset(db::RecordsetObject* Rst, db::Connection* Cnn = nullptr, int CursorSide = 3);

private:
    db::RecordsetObject* rowSource(const QString& view);
};

} // namespace entities
