#pragma once

#include "framework/mailer/MailTransport.h"

#include <QList>

// A transport that keeps what it is handed and accepts it or refuses it as
// the test says.
class RecordingTransport final : public mailer::MailTransport
{
public:
    struct Log
    {
        QList<mailer::MailMessage> messages;
        bool accept = true;
    };
    explicit RecordingTransport(Log* log) : m_log(log) {}
    bool send(const mailer::MailMessage& message, QString* error) override
    {
        m_log->messages << message;
        if (error)
            *error = m_log->accept ? QString() : QStringLiteral("No se pudo enviar el correo: rechazado");
        return m_log->accept;
    }

private:
    Log* m_log;
};
