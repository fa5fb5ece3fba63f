/*
 * Writes the fixed rows of a new database in order: the GlobalVar names, the marketing catalogue,
 * the certificate row and the credit-note series. The first failure ends the work and is reported
 * with the connection's error text; rows already written are not undone here.
 */
#include "setup/shared/InstallerRows.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/schema/Upgrade.h"

namespace setup {

bool addInstallerRows(db::Connection& cnn, QString* error)
{
    // Puts the failed statement before the server's error, so the message tells which row was
    // refused.
    const auto run = [&](const QString& sql, const QVariantList& values) {
        if (cnn.Execute(sql, values))
            return true;
        if (error)
            *error = sql + QStringLiteral(": ") + cnn.lastErrorText();
        return false;
    };
    // Plain inserts with an empty value: the set-up programs that update these rows later need
    // them to exist.
    for (const char* name : {"QJCA076", "CFDImp001", "QJCA303x", "CFDImp002", "CFDImp006", "CFDImp007", "CFDImp008",
                             "CFDImp010", "CFDImp011"}) {
        if (!run(QStringLiteral("INSERT INTO GlobalVar (Sys_GUID, VarName, VarValue) VALUES (?, ?, ?)"),
                 {vb::NewGuidText(), QString::fromLatin1(name), QString()}))
            return false;
    }
    // What marketing's leads are written with, as an upgraded database
    // holds it.
    if (!schema::addMarketingCatalogue(cnn)) {
        if (error)
            *error = QStringLiteral("Catálogos de mercadotecnia: ") + cnn.lastErrorText();
        return false;
    }
    // The && keeps the order and skips the series when the certificate row fails, so the error
    // text stays that of the first failure.
    return run(QStringLiteral("INSERT INTO ut_CFDInfo (Sys_GUID, uf_noCertificado) VALUES (?, ?)"),
               {vb::NewGuidText(), QStringLiteral("10001200000000022517")})
           && run(QStringLiteral("INSERT INTO BlockDocumentos (Sys_PK, Serie, Descripcion, Documento, Activo, "
                                 "fiscal) VALUES (?, ?, ?, ?, ?, ?)"),
                  {kReturnSeries, QStringLiteral("NC"), QStringLiteral("Notas de crédito"), 5, 1, 0});
}

} // namespace setup
