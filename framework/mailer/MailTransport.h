#pragma once

#include "framework/mailer/MailStore.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace mailer {

// Where a message goes: the transport takes it whole or refuses it. It
// answers true only when the message was accepted for delivery; `error`
// then is empty, otherwise it tells why in words a person can read (never
// a password).
class MailTransport
{
public:
    virtual ~MailTransport() = default;
    virtual bool send(const MailMessage& message, QString* error) = 0;
};

// The message as it travels: headers (From, To, Cc, Subject, Date,
// MIME-Version, Content-Type) and the body as UTF-8 in base64, lines ended
// by CR LF. Non-ASCII subjects are encoded words.
QByteArray composeMessage(const MailMessage& message, const QString& from);

// The SMTP connection of this workstation (settings of section "Correo"):
// "Servidor", "Puerto" (587), "Usuario", "Clave" (the password sealed with
// the installation's encoder, see storePassword), "TLS" (on: port 465
// speaks TLS from the start, any other port asks STARTTLS and refuses to go
// on without it) and "Remitente" (the From address; the user when empty).
struct SmtpSettings
{
    QString server;
    int port = 587;
    QString user;
    QString password;
    bool tls = true;
    QString from;
};
SmtpSettings smtpSettings();
// Seals the password with the installation's encoder and stores it as the
// setting "Clave"; false when it could not be sealed or written.
bool storePassword(const QString& password);

// Sends through an SMTP server with libcurl.
class SmtpTransport final : public MailTransport
{
public:
    explicit SmtpTransport(SmtpSettings settings) : m_settings(std::move(settings)) {}
    bool send(const MailMessage& message, QString* error) override;

private:
    SmtpSettings m_settings;
};

// Files each message into a folder, one ".eml" file per message, instead
// of sending it: a workstation without a mail server, and the tests of the
// assembled programs.
class OutboxTransport final : public MailTransport
{
public:
    OutboxTransport(QString folder, QString from) : m_folder(std::move(folder)), m_from(std::move(from)) {}
    bool send(const MailMessage& message, QString* error) override;

private:
    QString m_folder;
    QString m_from;
};

// The transport this workstation is set to: setting "Correo"/"Transporte"
// "Bandeja" files messages into the folder of setting "Correo"/"Bandeja";
// any other value (the default "SMTP") sends through the SMTP settings.
std::unique_ptr<MailTransport> workstationTransport();

} // namespace mailer
