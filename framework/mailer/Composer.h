#pragma once

#include "framework/db/Connection.h"
#include "framework/mailer/MailStore.h"
#include "framework/mailer/MailTemplates.h"
#include "framework/mailer/MailTransport.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>


namespace mailer {

// What the composer windows work on: the connection the history is kept
// in, the template folder, the user who sends and the transport.
class Composer
{
public:
    explicit Composer(std::unique_ptr<MailTransport> transport);

    void setUp(db::Connection* cnn, const QString& templatePath, const QString& user);
    db::Connection* connection() const { return m_cnn.data(); }
    const QString& folder() const { return m_folder; }
    const QString& user() const { return m_user; }

    QStringList templates() const { return templateNames(m_folder); }
    std::optional<MailTemplate> templateNamed(const QString& name, QString* error) const
    {
        return loadTemplate(m_folder, name, error);
    }

    // Checks the message (at least one valid address, a subject; the copy
    // addresses valid), hands it to the transport and, once accepted,
    // keeps it for its recipient. True only when the transport accepted
    // it; `error` tells why not (or, after a message that went out, that
    // it could not be kept).
    bool send(const QString& recipient, const QString& to, const QString& copyTo, const QString& subject,
              const QString& body, QString* error);

    QList<SentMail> history(const QString& recipient) const;

private:
    std::unique_ptr<MailTransport> m_transport;
    QPointer<db::Connection> m_cnn;
    QString m_folder;
    QString m_user;
};

} // namespace mailer
