/*
 * Checks and saves a waiter with his address, keeps his password and identification text, and runs
 * the form script's fingerprint method. WaiterStore saves both rows in one transaction and leaves
 * the reason for a failure in refusal and refusedByRule. The credential functions share a
 * Credentials value: loadCredentials fills it, and the store functions use its row key to choose
 * between insert and update, then refresh it after a successful write. Values are transformed with
 * the installation's key before they are compared or written.
 */
#include "backoffice/menuworks/WaiterRecord.h"

#include "backoffice/menuworks/FormScript.h"
#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/WaiterPassword.h"
#include "framework/scriptsrc/RunawayGuard.h"

#include <QJSEngine>
#include <QJSValue>
#include <QRegularExpression>

namespace menuworks::waiter {

// Reports only the first blank field, code before name, together with the control to focus. Text
// made of spaces counts as blank.
std::optional<Refusal> checkFields(const QString& code, const QString& name)
{
    if (code.trimmed().isEmpty())
        return Refusal{QString::fromUtf8("Proporcione código de agente"), QStringLiteral("ctrlCodigo")};
    if (name.trimmed().isEmpty())
        return Refusal{QStringLiteral("Proporcione nombre de agente"), QStringLiteral("ctrlNombre")};
    return std::nullopt;
}

// QString::replace changes the string in place, so it works on a copy. Each occurrence of
// kAutoCode is replaced and the text around it stays; the case-sensitive match agrees with the
// contains test in WaiterStore::store.
QString withAutoCode(const QString& typed, const QString& next)
{
    QString code = typed;
    return code.replace(kAutoCode, next, Qt::CaseSensitive);
}

// ------------------------------------------------------------------ store

bool WaiterStore::fail(const QString& text, bool rule, const QString& focus)
{
    // Always returns false, so a caller can record the reason and leave in one statement.
    refusal = {text, focus};
    refusedByRule = rule;
    return false;
}

bool WaiterStore::store(entities::Agente& waiter, entities::Domicilio& address, const QString& typedCode,
                        bool checkCode)
{
    // Clears what an earlier attempt left, so that a refusal seen afterwards belongs to this call.
    refusal = {};
    refusedByRule = false;
    waiter.lastErr = 0;
    waiter.lastErrDescrip.clear();
    const QString typed = typedCode.trimmed();
    const bool automatic = typed.contains(kAutoCode);
    // The automatic code takes two steps with the same arguments: Prepare before the transaction
    // opens, and NewCode once it is open.
    fingerkit::mesa::AutoCodigo codes;
    codes.setConnection(&m_cnn);
    // The counter is made outside the saving transaction (see AutoCodigo).
    if (automatic && !codes.Prepare(kAutoCodeEntity, QString(), kCodeLength))
        return fail(QStringLiteral("No se pudo obtener el código automático: ") + codes.lastError);

    // Noted before either Update, because a saved row has a key and no longer looks new. The undo
    // step needs to know which rows started without one.
    const bool newWaiter = waiter.keyValue() < 1;
    const bool newAddress = address.keyValue() < 1;
    db::Transaction tx(m_cnn);
    if (!tx.ok())
        return fail(m_cnn.lastErrorText());
    // A failure below rolls both rows back; rows that believed they were
    // stored become new ones again.
    const auto undo = [&](const QString& text, bool rule = false, const QString& focus = {}) {
        tx.rollback();
        if (newAddress && address.keyValue() > 0)
            address.AddNew();
        if (newWaiter && waiter.keyValue() > 0)
            waiter.AddNew();
        return fail(text, rule, focus);
    };

    QString code = typed;
    if (automatic) {
        const QString next = codes.NewCode(kAutoCodeEntity, QString(), kCodeLength);
        if (next.isEmpty())
            return undo(QStringLiteral("No se pudo obtener el código automático: ") + codes.lastError);
        code = withAutoCode(typed, next);
    }
    // A generated code is checked even when the caller did not ask for it, since it may be joined
    // to typed text and the result can already be in use.
    if (checkCode || automatic) {
        // Codes that differ only in case count as equal. The waiter's own row is excluded, so
        // saving him again under his present code is no duplicate.
        const std::optional<QVariant> taken = m_cnn.scalar(
            QStringLiteral("SELECT COUNT(*) FROM Agente WHERE UPPER(Codigo) = UPPER(?) AND Sys_PK <> ?"),
            {code, waiter.keyValue()});
        if (!taken)
            return undo(m_cnn.lastErrorText());
        if (taken->toLongLong() > 0)
            return undo(QStringLiteral("Ya existe un Agente con el código indicado"), true, QStringLiteral("ctrlCodigo"));
    }
    waiter.set(QStringLiteral("Codigo"), code);

    address.setADOCnn(&m_cnn);
    // The address goes first because the waiter's row refers to it by key, and a new address has
    // no key until it is saved.
    if (!address.Update())
        return undo(QStringLiteral("Error al guardar domicilio (") + address.lastErrDescrip + QLatin1Char(')'));
    waiter.setReferenceKey(QStringLiteral("IDomicilio"), address.keyValue());
    waiter.setADOCnn(&m_cnn);
    if (!waiter.Update()) {
        // Text and number are copied before undo, which may call AddNew on the waiter, and are put
        // back afterwards so the caller can read the cause from the entity. A number that is not
        // above 0 becomes 1, so lastErr still signals a failure.
        const QString text = waiter.lastErrDescrip.isEmpty() ? m_cnn.lastErrorText() : waiter.lastErrDescrip;
        const int number = waiter.lastErr;
        undo(text);
        waiter.lastErr = number > 0 ? number : 1;
        waiter.lastErrDescrip = text;
        return false;
    }
    if (!tx.commit())
        return undo(m_cnn.lastErrorText());
    return true;
}

// ---------------------------------------------------------- credentials

QString shownName(const QString& name)
{
    // A name of 30 characters is shown whole, while one of 31 is cut to its first 29.
    return name.size() > 30 ? name.left(29) : name;
}

// Having no row is not an error: the caller then gets Credentials as constructed, and storeColumn
// will insert. nullopt means only that the query failed. If a waiter has several rows, the one
// with the lowest key is used.
std::optional<Credentials> loadCredentials(db::Connection& connection, qint64 waiter, QString* error)
{
    std::optional<db::Recordset> rs = connection.OpenRecordset(
        QStringLiteral("SELECT Sys_PK, FKAgente, PWD, Cadena FROM tlvnPWDAgente WHERE FKAgente = ? ORDER BY Sys_PK"),
        {waiter});
    if (!rs) {
        if (error)
            *error = connection.lastErrorText();
        return std::nullopt;
    }
    Credentials c;
    if (!rs->eof()) {
        c.rowKey = rs->field(0).asLong();
        c.password = rs->field(2).asString();
        c.text = rs->field(3).asString();
    }
    return c;
}

namespace {

std::optional<gatekeep::WaiterKey> installationKey(db::Connection& connection, CredentialOutcome& outcome)
{
    QString why;
    // On failure the reason goes into the caller's outcome, which the caller can then return
    // unchanged.
    std::optional<gatekeep::WaiterKey> key = gatekeep::WaiterKey::read(connection, &why);
    if (!key)
        outcome = {CredentialOutcome::Failed, why, {}};
    return key;
}

// Adds the waiter's row with the one column, or changes that column of the
// row found.
bool storeColumn(db::Connection& connection, qint64 waiter, Credentials& current, const QString& column,
                 const QString& value)
{
    // A column name cannot be bound as a parameter, so it is placed into the SQL text and must be
    // a fixed name; the callers here pass PWD or Cadena. The value itself is bound.
    if (current.rowKey < 1) {
        if (!connection.Execute(QStringLiteral("INSERT INTO tlvnPWDAgente (FKAgente, %1) VALUES (?, ?)").arg(column),
                                {waiter, value}))
            return false;
        // Takes the lowest key, the same row loadCredentials would choose. Keeping it in current
        // makes the next store an update instead of a second insert.
        const std::optional<QVariant> made = connection.scalar(
            QStringLiteral("SELECT MIN(Sys_PK) FROM tlvnPWDAgente WHERE FKAgente = ?"), {waiter});
        current.rowKey = made ? made->toLongLong() : 0;
        return true;
    }
    return connection.Execute(QStringLiteral("UPDATE tlvnPWDAgente SET %1 = ? WHERE Sys_PK = ?").arg(column),
                              {value, current.rowKey});
}

} // namespace

CredentialOutcome storePassword(db::Connection& connection, qint64 waiter, Credentials& current,
                                const QString& oldPassword, const QString& newPassword, const QString& confirmation)
{
    CredentialOutcome outcome;
    const std::optional<gatekeep::WaiterKey> key = installationKey(connection, outcome);
    if (!key)
        return outcome;
    // The old password is asked for only when one is stored. It is transformed first, because
    // current holds the stored form and not what was typed.
    if (!current.password.isEmpty() && !gatekeep::sameWaiterValue(key->transform(oldPassword), current.password))
        return {CredentialOutcome::Refused, QStringLiteral("La contraseña anterior es incorrecta."),
                QStringLiteral("txtAnterior")};
    if (confirmation != newPassword)
        return {CredentialOutcome::Refused, QString::fromUtf8("La contraseña de confirmación no coincide."),
                QStringLiteral("txtNueva")};
    // An empty password typed twice is a password too: the waiter then
    // identifies by his number alone.
    const QString stored = key->transform(newPassword);
    if (!storeColumn(connection, waiter, current, QStringLiteral("PWD"), stored))
        return {CredentialOutcome::Failed, connection.lastErrorText(), {}};
    // Changed only after the write succeeded, so current keeps matching the row, and the next
    // change checks against the new password.
    current.password = stored;
    return {CredentialOutcome::Stored, {}, {}};
}

CredentialOutcome storeIdentificationText(db::Connection& connection, qint64 waiter, Credentials& current,
                                          const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {CredentialOutcome::Refused,
                QString::fromUtf8("Aún no ha capturado el texto de identificación del mesero."),
                QStringLiteral("txtCadena")};
    CredentialOutcome outcome;
    const std::optional<gatekeep::WaiterKey> key = installationKey(connection, outcome);
    if (!key)
        return outcome;
    // Transformed before the duplicate check because Cadena holds transformed values; the same
    // string is then compared and written.
    const QString stored = key->transform(trimmed);
    // The terminal would open the first waiter's tables for the second one.
    const std::optional<QVariant> others = connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM tlvnPWDAgente WHERE Cadena = ? AND FKAgente <> ?"), {stored, waiter});
    if (!others)
        return {CredentialOutcome::Failed, connection.lastErrorText(), {}};
    if (others->toLongLong() > 0)
        return {CredentialOutcome::Refused,
                QString::fromUtf8("Ya existe un mesero con el texto de identificación indicado."),
                QStringLiteral("txtCadena")};
    // The waiter's own row was left out of the count, so storing his present text again is
    // accepted.
    if (!storeColumn(connection, waiter, current, QStringLiteral("Cadena"), stored))
        return {CredentialOutcome::Failed, connection.lastErrorText(), {}};
    current.text = stored;
    return {CredentialOutcome::Stored, {}, {}};
}

// ---------------------------------------------------------- fingerprint

EnrolOutcome enrolFingerprint(FormScript& script, const QString& method, qint64 waiter)
{
    const QString name = method.trimmed();
    if (name.isEmpty())
        return {EnrolOutcome::NoMethod, QString::fromUtf8("No se ha indicado un método para registro de huellas "
                                                          "digitales.\nFingerPrintMethod está vacío.")};
    // Only a plain identifier passes, as the name is looked up as a property of the global object
    // and not evaluated as script. "enrol" is accepted, while "enrol()" and "a.enrol" give
    // NotAName.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    if (!identifier.match(name).hasMatch())
        return {EnrolOutcome::NotAName,
                QString::fromUtf8("El método para registro de huellas digitales no es un nombre válido: ") + name};
    QJSEngine& engine = script.engine();
    QJSValue function = engine.globalObject().property(name);
    // A name the script never defined yields undefined, which is not callable, so it ends here
    // together with globals that are not functions.
    if (!function.isCallable())
        return {EnrolOutcome::NotDefined,
                QString::fromUtf8("El script del formulario no define el método para registro de huellas "
                                  "digitales: ")
                    + name};
    // Armed just before the call and disarmed right after it, so the time limit covers the
    // script's method alone.
    scriptsrc::RunawayGuard guard;
    guard.arm(&engine, FormScript::kTimeLimit);
    const QJSValue result = function.call({QJSValue(double(waiter))});
    // The guard's answer is taken before the flag is cleared. An engine left interrupted would
    // refuse later scripts, and this one belongs to the form's script and outlives the call.
    const bool interrupted = guard.disarm();
    engine.setInterrupted(false);
    if (interrupted || result.isError()) {
        // Takes any pending error out of the engine so that it does not surface in a later call;
        // the message below comes from result, which is held separately.
        if (engine.hasError())
            (void)engine.catchError();
        return {EnrolOutcome::Failed,
                QString::fromUtf8("El registro de la huella digital falló: ") + result.toString()};
    }
    return {EnrolOutcome::Called, {}};
}

} // namespace menuworks::waiter
