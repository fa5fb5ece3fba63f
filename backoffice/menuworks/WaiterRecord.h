#pragma once

#include <QString>

#include <optional>

namespace db { class Connection; }
namespace entities {
class Agente;
class Domicilio;
}

namespace menuworks {

class FormScript;

// What the waiter editor and its log-in dialogs decide, without a widget.
namespace waiter {

// The placeholder a code holds to ask for the next automatic code, and the
// table whose codes the automatic codes of waiters count in.
inline const QString kAutoCode = QStringLiteral("<A>");
inline const QString kAutoCodeEntity = QStringLiteral("Agente");
inline constexpr int kCodeLength = 10;
// The editor's help topic.
inline constexpr int kHelpTopic = 10056;
// The right that lets a person set up how a waiter logs in at the terminal.
inline const QString kLoginSetupRight = QStringLiteral("QJ1-10-10-005");

// A refusal: the text shown and the object name of the control that gets
// the focus (empty: none).
struct Refusal
{
    QString text;
    QString focus;
};

// The checks of the typed fields, first failure only: a code of blanks is
// no code, then a name of blanks is no name.
std::optional<Refusal> checkFields(const QString& code, const QString& name);

// The code with every "<A>" (exact letters) replaced by `next`.
QString withAutoCode(const QString& typed, const QString& next);

// Stores a waiter and his address in one transaction: the automatic code is
// taken inside it when the code asks for one, the final code is refused when
// another waiter holds it in any letter case (checked only when `checkCode`),
// then the address, then the waiter that points at it. On any failure
// nothing stays stored and the rows that were new are new again, so that the
// next attempt inserts them.
class WaiterStore
{
public:
    explicit WaiterStore(db::Connection& connection) : m_cnn(connection) {}

    // The record's other fields are already collected; `typedCode` is the
    // code field's text.
    bool store(entities::Agente& waiter, entities::Domicilio& address, const QString& typedCode, bool checkCode);

    // After a failed store: what to tell (empty: the data layer's text is in
    // the record's lastErrDescrip) and where the focus goes.
    Refusal refusal;
    // True when the refusal is a rule of the catalogue (information icon)
    // rather than a failure (exclamation icon).
    bool refusedByRule = false;

private:
    bool fail(const QString& text, bool rule = false, const QString& focus = {});

    db::Connection& m_cnn;
};

// --- the log-in data of a waiter (tlvnPWDAgente) -----------------------

// The waiter's name as the log-in dialogs show it: a name longer than 30
// characters shows its first 29.
QString shownName(const QString& name);

// The first credential row of a waiter: its key (0 when there is none) and
// both stored values (empty when NULL).
struct Credentials
{
    qint64 rowKey = 0;
    QString password;
    QString text;
};

// Reads the row; nothing, with the engine's text, when the query fails.
std::optional<Credentials> loadCredentials(db::Connection& connection, qint64 waiter, QString* error);

// What a store ends in.
struct CredentialOutcome
{
    enum Kind { Stored, Refused, Failed } kind = Failed;
    QString text;  // the refusal or the failure
    QString focus; // the control that gets the focus after a refusal
};

// The password dialog's store: the old password (when one is stored) must
// transform to the stored value; the confirmation must equal the new one
// exactly; an empty new password is refused (the terminal never accepts an
// empty password, so it would lock the waiter out). Only PWD changes; a
// waiter without a row gets one holding FKAgente and PWD.
CredentialOutcome storePassword(db::Connection& connection, qint64 waiter, Credentials& current,
                                const QString& oldPassword, const QString& newPassword, const QString& confirmation);

// The identification-text dialog's store: blanks only are refused; the text
// without its outer blanks is stored transformed; a text another waiter
// already has is refused. Only Cadena changes.
CredentialOutcome storeIdentificationText(db::Connection& connection, qint64 waiter, Credentials& current,
                                          const QString& text);

// --- the fingerprint enrolment -----------------------------------------

struct EnrolOutcome
{
    enum Kind { NoMethod, NotAName, NotDefined, Called, Failed } kind = NoMethod;
    QString text; // what to tell the person; empty when nothing
};

// Calls the function `method` (a plain identifier, without its outer
// blanks) of the form's script with the waiter's key as its one argument.
// The method's name is never evaluated as script text.
EnrolOutcome enrolFingerprint(FormScript& script, const QString& method, qint64 waiter);

} // namespace waiter
} // namespace menuworks
