/*
 * Finds out which consumption centres a workstation offers and which waiter a given text belongs
 * to. The centre part takes a centre from the command line and a warehouse from the settings, and
 * the warehouse then filters the query for the centres. The waiter part works either on rows
 * already loaded through openWaiterRows() or, for the number pad, straight on the database. Given
 * text is transformed with the WaiterKey before it is compared, except the fingerprint reader's,
 * which is compared as it comes with the transform of each row.
 */
#include "pos/floorpad/waiters/WaiterLookup.h"

#include "pos/floorpad/waiters/WaiterTerminalHooks.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/settings/NodeVars.h"

#include <cmath>

namespace floorpad {

namespace {

// A settings text as VB's CLng reads it: surrounding blanks ignored, the
// whole text a number, rounded halves to even.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return vb::CLng(value);
}

QString textOf(const QVariant& value)
{
    return vb::IsNull(value) || vb::IsEmpty(value) ? QString() : value.toString();
}

} // namespace

qint64 commandLineCentre(const QString& commandLine)
{
    QString rest = commandLine;
    // Only one leading slash is dropped. Empty parts keep their place, so "Meseros///7" still has
    // 7 as its fourth part and gives centre 7.
    if (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return 0;
    const QStringList parts = rest.split(QLatin1Char('/'));
    // The fourth part exists only on a line of two parts or more.
    if (parts.size() < 4)
        return 0;
    // A fourth part that gives 0 or less, such as "-2", counts as no centre.
    const qint64 centre = vb::CLng(vb::Val(parts.at(3)));
    return centre > 0 ? centre : 0;
}

std::optional<qint64> defaultCentreWarehouse(const settings::NodeVars& settings)
{
    const auto read = [&settings](const QString& application) {
        return wholeNumber(settings.Get(application, QStringLiteral("Config"), QStringLiteral("AlmacenPredeterminado"),
                                        QStringLiteral("0")));
    };
    const std::optional<qint64> own = read(QStringLiteral("Tolvena"));
    // Only a 0 leads on to the second application: an unwritten key reads as "0", and 0.5 rounds
    // to it. A text that is no number ends the search here with nothing, and a negative number is
    // returned as it is, which openCentres() treats as no filter.
    if (!own || *own != 0)
        return own;
    return read(QStringLiteral("Brandmart"));
}

std::optional<db::Recordset> openCentres(db::Connection& connection, qint64 warehouse)
{
    if (warehouse > 0)
        return connection.OpenRecordset(QStringLiteral("SELECT Sys_PK, Descripcion FROM CConsumo WHERE IAlmacen = ? "
                                                       "AND COALESCE(uf_inhabilitado, 0) <> 1 ORDER BY Sys_PK"),
                                        {warehouse});
    return connection.OpenRecordset(QStringLiteral("SELECT Sys_PK, Descripcion FROM CConsumo "
                                                   "WHERE COALESCE(uf_inhabilitado, 0) <> 1 ORDER BY Descripcion"));
}

std::optional<db::Recordset> openWaiterRows(db::Connection& connection)
{
    // The columns stand in the order of WaiterColumn, by which the searches below pick their
    // values, so the two must change together. The left join keeps waiters without an
    // identification row, with Null in the last three columns; the key settles the order of equal
    // names.
    return connection.OpenRecordset(
        QStringLiteral("SELECT Agente.Sys_PK, Agente.Codigo, Agente.Nombre, tlvnPWDAgente.Sys_PK AS PKPWD, "
                       "tlvnPWDAgente.PWD, tlvnPWDAgente.Cadena FROM Agente LEFT JOIN tlvnPWDAgente "
                       "ON tlvnPWDAgente.FKAgente = Agente.Sys_PK ORDER BY Agente.Nombre, Agente.Sys_PK"));
}

bool passwordMatches(const gatekeep::WaiterKey& key, const QVariant& storedPassword, const QString& typed)
{
    // This test has to come before the one for empty text, so that a waiter without a stored
    // password is accepted even when nothing was typed.
    if (vb::IsNull(storedPassword) || vb::IsEmpty(storedPassword))
        return true;
    return !typed.isEmpty() && gatekeep::sameWaiterValue(key.transform(typed), storedPassword.toString());
}

int findByFingerprint(const gatekeep::WaiterKey& key, const QList<QVariantList>& rows, const QString& text)
{
    if (text.isEmpty())
        return -1;
    // The transform of each row in turn (what a new transform object of
    // mode 3 gives, without making one per row).
    for (int row = 0; row < rows.size(); ++row) {
        const QVariantList& r = rows.at(row);
        // The stored password goes in as it is, already transformed. For a waiter without one, the
        // code alone is transformed.
        if (gatekeep::sameWaiterValue(text, key.transform(textOf(r.value(ColCode)) + textOf(r.value(ColPassword)))))
            return row;
    }
    return -1;
}

int findByIdentificationText(const gatekeep::WaiterKey& key, const QList<QVariantList>& rows, const QString& text)
{
    if (text.isEmpty())
        return -1;
    // The text is the same for all rows, so it is transformed once, before the loop.
    const QString wanted = key.transform(text);
    for (int row = 0; row < rows.size(); ++row)
        if (gatekeep::sameWaiterValue(wanted, textOf(rows.at(row).value(ColText))))
            return row;
    return -1;
}

NumberPadOutcome findByNumberPad(db::Connection& connection, const gatekeep::WaiterKey& key, const QString& text)
{
    // An empty text skips the query and can only end as NoWaiters, NotFound or Failed.
    if (!text.isEmpty()) {
        const QString wanted = key.transform(text);
        std::optional<db::Recordset> rs = connection.OpenRecordset(
            QStringLiteral("SELECT Agente.Sys_PK, tlvnPWDAgente.Cadena FROM tlvnPWDAgente INNER JOIN Agente "
                           "ON Agente.Sys_PK = tlvnPWDAgente.FKAgente WHERE tlvnPWDAgente.Cadena = ? "
                           "ORDER BY tlvnPWDAgente.Sys_PK"),
            {wanted});
        if (!rs)
            return {};
        // The engines compare texts without regard to case; the stored value
        // is compared again whole.
        for (; !rs->eof(); rs->MoveNext())
            if (gatekeep::sameWaiterValue(wanted, rs->field(1).asString()))
                return {NumberPadOutcome::Found, rs->field(0).asLong()};
    }
    // Nobody has that text: is there any waiter at all? (The key's index
    // answers without reading the rows.)
    const std::optional<QVariant> first = connection.scalar(QStringLiteral("SELECT MIN(Sys_PK) FROM Agente"));
    if (!first)
        return {};
    // MIN over an empty table still gives one row, holding Null, and that is how a missing waiter
    // table content is told from an unknown text.
    if (vb::IsNull(*first) || vb::IsEmpty(*first))
        return {NumberPadOutcome::NoWaiters, 0};
    return {NumberPadOutcome::NotFound, 0};
}

} // namespace floorpad
