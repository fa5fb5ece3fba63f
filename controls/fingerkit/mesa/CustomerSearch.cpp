/*
 * Searches the customers for a text and turns each row found into a key, a code and a one-line
 * description. findCustomers binds the text as a LIKE pattern, walks the result once and hands the
 * name and address columns to customerDescription. That function works on its arguments alone, so
 * it needs no connection and can be called for a customer obtained elsewhere.
 */
#include "controls/fingerkit/mesa/CustomerSearch.h"

#include "controls/fingerkit/mdlCtr.h"
#include "framework/db/Connection.h"
#include "framework/db/Dialect.h"

namespace fingerkit::mesa {

QString customerDescription(const QString& name, const QString& street, const QString& colonia,
                            const QString& postcode, const QString& city, const QString& state,
                            const QString& country)
{
    QString text = name + QStringLiteral(" Dir:");
    // The copy is needed because replace() changes its string in place: "Norte|12" joins the
    // description as "Norte 12" while the caller's street stays as it was.
    QString plainStreet = street;
    text += AgregarTexto(plainStreet.replace(QLatin1Char('|'), QLatin1Char(' ')).trimmed(), false, false, false,
                         false, true);
    text += AgregarTexto(colonia, true, true, false, false, true);
    text += AgregarTexto(postcode, true, false, true, false, true);
    for (const QString& place : {city, state, country})
        text += AgregarTexto(place, true, true, false, false, true);
    return text;
}

std::optional<QList<CustomerMatch>> findCustomers(db::Connection* cnn, const QString& text)
{
    // The outer "%" signs are added after escaping; the other way round they would be matched as
    // plain characters.
    const QString pattern = QStringLiteral("%") + db::escapeLike(text) + QStringLiteral("%");
    const QString like = QStringLiteral(" LIKE ?") + db::likeEscape();
    // The brackets around the OR terms keep the withdrawal test in force for all four columns.
    // LEFT JOIN keeps a customer whose address chain ends early.
    const QString sql =
        QStringLiteral("SELECT Cliente.Sys_PK AS Sys_PK, Cliente.Codigo AS ID, Cliente.Nombre AS Descripcion, "
                       "Domicilio.Direccion, Domicilio.Colonia, Domicilio.CodPos, Ciudad.Nombre AS NomCiudad, "
                       "EdoProv.Nombre AS NomEstado, Pais.Nombre AS NomPais "
                       "FROM Cliente "
                       "LEFT JOIN Domicilio ON Cliente.Domicilio1 = Domicilio.Sys_PK "
                       "LEFT JOIN Ciudad ON Domicilio.ICiudad = Ciudad.Sys_PK "
                       "LEFT JOIN EdoProv ON Ciudad.Estado = EdoProv.Sys_PK "
                       "LEFT JOIN Pais ON EdoProv.IPais = Pais.Sys_PK "
                       "WHERE Cliente.Uf_Sys_Baja IS NULL AND (Cliente.Codigo")
        + like + QStringLiteral(" OR Cliente.Nombre") + like + QStringLiteral(" OR Domicilio.Telefonos") + like
        + QStringLiteral(" OR Cliente.Telefonos") + like + QStringLiteral(")");
    // One pattern for each "?" above; a further searched column needs a further entry here.
    std::optional<db::Recordset> rs = AbrirRecordset(cnn, sql, {pattern, pattern, pattern, pattern});
    if (!rs)
        return std::nullopt;
    QList<CustomerMatch> found;
    const auto field = [&](const char* name) { return ValorCampo(*rs, QString::fromLatin1(name)).toString(); };
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        found << CustomerMatch{ValorCampo(*rs, QStringLiteral("Sys_PK")).toLongLong(), field("ID"),
                               customerDescription(field("Descripcion"), field("Direccion"), field("Colonia"),
                                                   field("CodPos"), field("NomCiudad"), field("NomEstado"),
                                                   field("NomPais"))};
    return found;
}

} // namespace fingerkit::mesa
