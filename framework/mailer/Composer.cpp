/*
 * Checks a message, passes it to the transport and then writes it to the history, in that order,
 * so nothing is recorded that was not accepted. One text, `why`, carries the first failure through
 * the steps and ends up in the caller's `error`. Until setUp has stored a folder and a connection
 * there are no templates to offer and no history to read.
 */
#include "framework/mailer/Composer.h"

#include "framework/db/Connection.h"

namespace mailer {

Composer::Composer(std::unique_ptr<MailTransport> transport) : m_transport(std::move(transport)) {}

void Composer::setUp(db::Connection* cnn, const QString& templatePath, const QString& user)
{
    m_cnn = cnn;
    m_folder = templateFolder(templatePath);
    m_user = user;
}

bool Composer::send(const QString& recipient, const QString& to, const QString& copyTo, const QString& subject,
                    const QString& body, QString* error)
{
    QString why;
    MailMessage message;
    message.recipient = recipient;
    message.to = parseAddresses(to, &why);
    if (why.isEmpty() && message.to.isEmpty())
        why = QString::fromUtf8("Debe escribir al menos una dirección de correo");
    // Parsed only while `why` is empty, because parseAddresses clears the text on success and
    // would wipe out an earlier complaint.
    if (why.isEmpty())
        message.copyTo = parseAddresses(copyTo, &why);
    message.subject = headerLine(subject);
    if (why.isEmpty() && message.subject.isEmpty())
        why = QStringLiteral("Debe escribir el asunto del mensaje");
    if (why.isEmpty() && !m_transport)
        why = QStringLiteral("No hay un medio de envío de correo configurado");
    message.body = body;
    if (!why.isEmpty() || !m_transport->send(message, &why)) {
        if (error)
            *error = why;
        return false;
    }
    why.clear();
    // The message is already out here, so a failed record still answers true and the text is only
    // a warning.
    if (!m_cnn || !recordSent(*m_cnn, message, m_user))
        why = QString::fromUtf8("El mensaje se envió, pero no se pudo registrar en el historial: ")
              + (m_cnn ? m_cnn->lastErrorText() : QStringLiteral("sin conexión"));
    if (error)
        *error = why;
    return true;
}

QList<SentMail> Composer::history(const QString& recipient) const
{
    return m_cnn ? sentTo(*m_cnn, recipient) : QList<SentMail>{};
}

} // namespace mailer
