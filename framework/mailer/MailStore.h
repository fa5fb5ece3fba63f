#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace mailer {

// One message as it goes out and as it is kept.
struct MailMessage
{
    QString recipient;   // the caller's identifier of whom it was sent to
    QStringList to;      // the addresses, each checked (see parseAddresses)
    QStringList copyTo;
    QString subject;     // one line
    QString body;
};

// A message kept for its recipient.
struct SentMail
{
    QDateTime time;
    QString addresses;   // "a@x.mx;b@x.mx"
    QString subject;
    QString body;
    QString user;
};

// The addresses of a text of them joined by ";" (blanks around each
// ignored, empty ones skipped). Every address must look like one: a name,
// "@", a domain with a dot, no blanks, quotes, angle brackets or line
// breaks. `error` names the first that does not ("La dirección de correo no
// es válida: " + the address); nothing is given back then.
QStringList parseAddresses(const QString& text, QString* error = nullptr);

// The subject as it may stand in a header: line breaks become blanks, so a
// subject can never add a header of its own.
QString headerLine(const QString& text);

// Keeps a sent message for its recipient under the user's name, stamped
// with the engine's current time; false when it could not be written.
bool recordSent(db::Connection& cnn, const MailMessage& message, const QString& user);

// What was sent to the recipient, newest first (ties: the later kept
// first).
QList<SentMail> sentTo(db::Connection& cnn, const QString& recipient);

} // namespace mailer
