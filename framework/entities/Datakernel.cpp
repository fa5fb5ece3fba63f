/*
 * Opens recordsets for the data-access root and supplies its constant list of valuation methods;
 * rowSource builds the query behind the V_ accessors and opens it through OpenRecordset.
 */
#include "framework/entities/Datakernel.h"

#include <memory>

namespace entities {

Datakernel::Datakernel(QObject* parent) : DataRoot(parent)
{
}

QList<datacore::ItemConst> Datakernel::ctcMetodosValuacionArray()
{
    const auto item = [](int id, const QString& text) {
        datacore::ItemConst c;
        c.ID = id;
        c.Value = text;
        return c;
    };
    return {
        item(1, QStringLiteral("Costo promedio")),
        item(2, QStringLiteral("Primeras entradas, primeras salidas")),
        item(3, QStringLiteral("Últimas entradas, primeras salidas")),
        item(4, QStringLiteral("Último costo")),
        item(99, QStringLiteral("No inventariable")),
    };
}

bool Datakernel::OpenRecordset(db::RecordsetObject* Rst, db::Connection* Cnn, int CursorSide)
{
    Q_UNUSED(CursorSide)
    if (!Rst)
        return false;
    // An already open recordset counts as success and stays as it is, so Cnn is ignored.
    if (Rst->State() == 1)
        return true;
    Rst->setActiveConnection(Cnn ? Cnn : ADOCnn());
    return Rst->Open() && Rst->State() == 1;
}

db::RecordsetObject* Datakernel::rowSource(const QString& view)
{
    // The unique_ptr deletes the recordset when opening fails; release hands it over only after
    // success.
    auto rs = std::make_unique<db::RecordsetObject>();
    rs->setSource(QStringLiteral("SELECT * FROM %1 ORDER BY Sys_PK").arg(view));
    if (!OpenRecordset(rs.get()))
        return nullptr;
    return rs.release();
}

} // namespace entities
