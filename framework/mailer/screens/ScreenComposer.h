#pragma once

#include "framework/mailer/Composer.h"
#include "framework/mailer/MailComposer.h"

#include <QPointer>
#include <QWidget>

namespace mailer {

// The composer of the programs: sends through its windows ("Enviar
// correo", "Historial de correos") over the workstation's transport, both
// opened over `parent`.
class ScreenComposer final : public MailComposer
{
public:
    explicit ScreenComposer(QWidget* parent, std::unique_ptr<MailTransport> transport = workstationTransport());

    void SetUp(db::Connection* cnn, const QString& templatePath, const QString& user) override;
    bool Send(const QString& recipient, const QString& addresses, const QString& subject, const QString& body,
              const QString& templateName, const QString& copyTo) override;
    void ShowHistory(const QString& recipient) override;

    // The factory a screen that writes mail is given.
    static MailComposerFactory factory(QWidget* parent);

private:
    QPointer<QWidget> m_parent;
    Composer m_composer;
};

} // namespace mailer
