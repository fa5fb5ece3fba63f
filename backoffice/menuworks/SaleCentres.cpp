/*
 * Reads the enabled consumption centres in one query, sorts them into those that offer a product
 * and the reasons others do not, and turns that result into a sentence for the editor.
 */
#include "backoffice/menuworks/SaleCentres.h"

#include "framework/db/Connection.h"

namespace menuworks::product {

std::optional<SaleCentres> saleCentres(db::Connection& cnn, qint64 line, const QList<qint64>& groups)
{
    auto rs = cnn.OpenRecordset(
        QStringLiteral("SELECT c.Sys_PK, c.Descripcion, c.uf_grupoprod, g.Nombre, "
                       "(SELECT COUNT(*) FROM ut_cc_linea l WHERE l.uf_icc = c.Sys_PK AND l.uf_ilinea = ?) AS Linea "
                       "FROM CConsumo c LEFT JOIN GrupoProductos g ON g.Sys_PK = c.uf_grupoprod "
                       "WHERE c.uf_inhabilitado = 0 ORDER BY c.Descripcion, c.Sys_PK"),
        {line});
    if (!rs)
        return std::nullopt;
    SaleCentres where;
    for (; !rs->eof(); rs->MoveNext()) {
        const QString name = rs->field(1).asString();
        // A centre without a group sells everything, so neither the product's groups nor its line
        // matter.
        if (rs->field(2).isNull()) {
            where.centres << name;
            continue;
        }
        // For a product in group 3, a centre of group 3 offers it if its line count is above 0,
        // and otherwise joins lineNotOffered. A centre of group 5 makes 5 the missing group, and
        // later groups do not replace it.
        const qint64 group = rs->field(2).asLong();
        const bool inGroup = groups.contains(group);
        const bool lineOffered = rs->field(4).asLong() > 0;
        if (inGroup && lineOffered)
            where.centres << name;
        else if (inGroup)
            where.lineNotOffered << name;
        else if (where.missingGroup == 0) {
            where.missingGroup = group;
            where.missingGroupName = rs->field(3).asString();
        }
    }
    return where;
}

QString saleCentresText(const SaleCentres& where)
{
    // One offering centre is enough to hide the reasons; after that a missing group is reported
    // ahead of a line not offered.
    if (!where.centres.isEmpty())
        return QStringLiteral("Se vende en: ") + where.centres.join(QStringLiteral(", ")) + QLatin1Char('.');
    QString text = QStringLiteral("No se vende en ningún centro de consumo");
    if (where.missingGroup > 0)
        text += QStringLiteral(": agréguela al grupo «%1».").arg(where.missingGroupName);
    else if (!where.lineNotOffered.isEmpty())
        text += QStringLiteral(": su línea no se ofrece en ") + where.lineNotOffered.join(QStringLiteral(", "))
                + QLatin1Char('.');
    else
        text += QLatin1Char('.');
    return text;
}

} // namespace menuworks::product
