/*
 * Reads tables, open accounts, waiters and customer names for the table-opening panel and decides
 * whether its entries may pass. Each reader runs one query and returns nothing when it fails, so
 * callers can tell a failure from an empty result. freePlanTables subtracts the open accounts from
 * the floor plan, and validateOpening uses the same isTaken test on a typed number. The code keeps
 * no state: validateOpening gets its database read and its permission question as functions, which
 * it calls only when it reaches them.
 */
#include "controls/fingerkit/mesa/TableOpening.h"

#include "controls/fingerkit/AccountNames.h"
#include "controls/fingerkit/mdlCtr.h"
#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"

#include <limits>

namespace fingerkit::mesa {

namespace {

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QStringList> openAccountTables(db::Connection* cnn)
{
    std::optional<db::Recordset> rs = AbrirRecordset(
        cnn, QStringLiteral("SELECT Sys_PK,tlvnMesa FROM Venta WHERE (StatusAdministrativo=1 OR StatusAdministrativo=2)"));
    if (!rs)
        return std::nullopt;
    QStringList tables;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        tables << ValorCampo(*rs, QStringLiteral("tlvnMesa")).toString();
    return tables;
}

// Stops at the first account that occupies the number. An empty list means that nothing is taken,
// so a caller has to deal with a failed read before calling this.
bool isTaken(const QString& number, const QStringList& openTables)
{
    for (const QString& account : openTables)
        if (AccountNames::occupies(account, number))
            return true;
    return false;
}

std::optional<QStringList> planTables(db::Connection* cnn)
{
    std::optional<db::Recordset> rs =
        AbrirRecordset(cnn, QStringLiteral("SELECT Sys_PK,ID,Personas,Mesero FROM tlvnMesa Order By ID"));
    if (!rs)
        return std::nullopt;
    QStringList ids;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        ids << ValorCampo(*rs, QStringLiteral("ID")).toString();
    return ids;
}

std::optional<QStringList> freePlanTables(db::Connection* cnn)
{
    std::optional<QStringList> plan = planTables(cnn);
    if (!plan)
        return std::nullopt;
    // One read of the open accounts serves every table of the plan.
    const std::optional<QStringList> open = openAccountTables(cnn);
    if (!open)
        return QStringList();
    QStringList free;
    for (const QString& id : *plan)
        if (!isTaken(id, *open))
            free << id;
    return free;
}

std::optional<QList<Waiter>> waiters(db::Connection* cnn)
{
    std::optional<db::Recordset> rs = AbrirRecordset(cnn, QStringLiteral("SELECT Sys_PK,Nombre FROM Agente Order By Nombre"));
    if (!rs)
        return std::nullopt;
    QList<Waiter> list;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        list << Waiter{ValorCampo(*rs, QStringLiteral("Sys_PK")).toLongLong(),
                       ValorCampo(*rs, QStringLiteral("Nombre")).toString()};
    return list;
}

std::optional<QString> customerName(db::Connection* cnn, qint64 key)
{
    std::optional<db::Recordset> rs =
        AbrirRecordset(cnn, QStringLiteral("SELECT Nombre FROM Cliente WHERE Sys_PK=?"), {key});
    // A failed query and a key without a row end alike here, so the caller cannot tell them apart.
    if (!rs || !rs->hasRow())
        return std::nullopt;
    return ValorCampo(*rs, QStringLiteral("Nombre")).toString();
}

// Reading stops at the first character that is no digit: " 12a" gives 12, "-3" gives 0 and ""
// gives 0.
qint64 personsValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        // Tested after every digit, while the 64-bit value still has ample room: "9999999999"
        // passes the limit at its tenth digit and gives 2147483647.
        if (value > std::numeric_limits<qint32>::max())
            return std::numeric_limits<qint32>::max();
    }
    return value;
}

// The first failing check decides the message. The order is number, form, occupied, waiter,
// persons and then the plan, so the permission question comes only after everything else has
// passed.
std::optional<Refusal> validateOpening(const OpeningEntries& e,
                                       const std::function<std::optional<QStringList>()>& openTables,
                                       const std::function<bool()>& mayOpenOutsidePlan)
{
    const QString table = e.tableText.trimmed();
    if (table.isEmpty())
        return Refusal{QStringLiteral("Seleccione o indique un número de mesa."), ui::Icon::Information, false};
    // An edited account with a disabled table box skips the form checks: the panel disables the
    // box for a composite such as "5+6", which the user cannot retype there.
    if (!(e.edit && !e.tableBoxEnabled)) {
        const QChar separator = AccountNames::forbiddenCharacter(table);
        if (!separator.isNull())
            return Refusal{QStringLiteral("Caracter inválido '") + separator + QStringLiteral("'."),
                           ui::Icon::Information, true};
        // The account keeps the number in its column: a longer one is
        // refused here, never by the database when the account is saved.
        if (!schema::textFits(QStringLiteral("Venta"), QStringLiteral("tlvnMesa"), table))
            return Refusal{QStringLiteral("El número de mesa no puede tener más de %1 caracteres.")
                               .arg(schema::textSize(QStringLiteral("Venta"), QStringLiteral("tlvnMesa"))),
                           ui::Icon::Information, true};
    }
    // When an account is edited, its own row is among the open ones and would make its unchanged
    // number look taken. The same flag skips the plan check below.
    const bool ownNumber = e.edit && same(table, e.presetTable);
    if (!ownNumber) {
        const std::optional<QStringList> open = openTables();
        if (!open)
            return Refusal{kOpenAccountsUnknown, ui::Icon::Warning, false};
        if (isTaken(table, *open))
            return Refusal{QStringLiteral("Ya existe una mesa aún sin procesar con el número de mesa indicado."),
                           ui::Icon::Information, false};
    }
    if (!e.waiterSelected)
        return Refusal{QStringLiteral("Seleccione un mesero."), ui::Icon::Information, false};
    const qint64 persons = personsValue(e.personsText);
    if (persons == 0)
        return Refusal{QStringLiteral("Indique un número de personas."), ui::Icon::Information, false};
    // 32000 still passes and 32001 does not; the capped value from personsValue ends here too.
    if (persons > 32000)
        return Refusal{QStringLiteral("El número de personas es muy grande"), ui::Icon::Information, false};
    if (ownNumber)
        return std::nullopt;
    // Compares with the list the panel holds, not with a new read of the plan. Case is ignored, so
    // "a1" matches "A1".
    for (const QString& free : e.freeTables)
        if (same(table, free))
            return std::nullopt;
    if (mayOpenOutsidePlan())
        return std::nullopt;
    return Refusal{QStringLiteral("Está intentando agregar una mesa no incluida en el plano original. Se requiere "
                                  "permiso para realizar esta acción."),
                   ui::Icon::Warning, false};
}

} // namespace fingerkit::mesa
