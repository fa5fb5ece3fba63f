/*
 * Carries out composer requests through windows that live for one call each and share one
 * Composer. SetUp must come before Send and ShowHistory, because the windows get their templates
 * and history from what it stores there.
 */
#include "framework/mailer/screens/ScreenComposer.h"

#include "framework/mailer/screens/dlgCorreo.h"
#include "framework/mailer/screens/dlgHistorialCorreo.h"
#include "framework/ui/DialogRunner.h"

namespace mailer {

ScreenComposer::ScreenComposer(QWidget* parent, std::unique_ptr<MailTransport> transport)
    : m_parent(parent), m_composer(std::move(transport))
{
}

void ScreenComposer::SetUp(db::Connection* cnn, const QString& templatePath, const QString& user)
{
    m_composer.setUp(cnn, templatePath, user);
}

bool ScreenComposer::Send(const QString& recipient, const QString& addresses, const QString& subject,
                          const QString& body, const QString& templateName, const QString& copyTo)
{
    // The history is looked up by this identifier, so without one no window opens.
    if (recipient.isEmpty())
        return false;
    dlgCorreo window(m_composer, recipient, m_parent);
    window.fill(addresses, copyTo, subject, body, templateName);
    ui::runDialog(window);
    return window.Sent();
}

void ScreenComposer::ShowHistory(const QString& recipient)
{
    dlgHistorialCorreo window(m_composer.history(recipient), m_parent);
    ui::runDialog(window);
}

MailComposerFactory ScreenComposer::factory(QWidget* parent)
{
    // The QPointer becomes null when the widget is destroyed, so a factory that outlives it makes
    // composers without a parent rather than with a dangling pointer.
    QPointer<QWidget> owner(parent);
    return [owner]() -> std::unique_ptr<MailComposer> { return std::make_unique<ScreenComposer>(owner.data()); };
}

} // namespace mailer
