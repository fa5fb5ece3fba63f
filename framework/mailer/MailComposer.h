#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace db { class Connection; }

namespace mailer {

// The e-mail composer a screen makes for one request: set up with the
// connection, the template path and the user's name, then asked to send a
// message or to show a recipient's history. A recipient is named by an
// identifier of the caller's ("CT." or "PY." and a record's GUID for the
// contact desk); the history lists what was sent under that identifier.
class MailComposer
{
public:
    virtual ~MailComposer() = default;
    virtual void SetUp(db::Connection* cnn, const QString& templatePath, const QString& user) = 0;
    // Offers a message to the addresses ("a@x.mx;b@x.mx"): `subject` and
    // `body` fill the message when given, `templateName` chooses a template
    // of the template folder, `copyTo` adds addresses in copy. True only
    // when a message went out and was recorded for the recipient.
    virtual bool Send(const QString& recipient, const QString& addresses, const QString& subject,
                      const QString& body, const QString& templateName, const QString& copyTo) = 0;
    virtual void ShowHistory(const QString& recipient) = 0;
};
using MailComposerFactory = std::function<std::unique_ptr<MailComposer>()>;

} // namespace mailer
