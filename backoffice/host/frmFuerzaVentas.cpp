/*
 * Finds the agent a user works as, and puts the contact desk in a window of its own for that user.
 * The constructor works in a fixed order: the layout, the user with agent and rights, the form
 * folder and the mail windows, and last RefreshData, so that the first view is read with all of
 * this in place.
 */
#include "backoffice/host/frmFuerzaVentas.h"

#include "crm/contactdeck/ctrDnContacts.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/mailer/screens/ScreenComposer.h"
#include "framework/widgets/TouchButton.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/forms/WindowModel.h"

#include <QVBoxLayout>

namespace backoffice {

qint32 agentOfUser(db::Connection* cnn, qint64 user)
{
    if (!cnn || user < 1)
        return 0;
    // MIN makes one row of any number of matches: with agents 7 and 12 on the same user the answer
    // is 7, and with none it is NULL, which becomes 0.
    const std::optional<QVariant> agent =
        cnn->scalar(QStringLiteral("SELECT MIN(Sys_PK) FROM Agente WHERE UF_IUser = ?"), {user});
    return agent && !agent->isNull() ? qint32(agent->toLongLong()) : 0;
}

frmFuerzaVentas::frmFuerzaVentas(pos::PosApplication& app, QObject* lands, QWidget* parent)
    : QWidget(parent), m_desk(new contactdeck::ctrDnContacts(this))
{
    setObjectName(QStringLiteral("frmFuerzaVentas"));
    setWindowTitle(QStringLiteral("Fuerza de ventas"));
    setWindowFlags(pos::kScreenWindow);

    // "Cerrar" at the top right, so the lists keep the window's height.
    auto* close = new widgets::TouchButton(QStringLiteral("Cerrar"));
    close->setObjectName(QStringLiteral("cmdCerrar"));
    close->setMinimumSize(120, widgets::kTouchSize);
    m_desk->setCornerWidget(close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_desk, 1);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    gatekeep::UserManager* users = app.gUM();
    // Without a user manager the desk still opens, as agent 0, without the administrator mode and
    // with an empty name.
    const gatekeep::User* user = users ? users->CurrentUser() : nullptr;
    const bool admin = users && users->CheckItem(QLatin1String(kAdminRight));
    m_desk->SetObjects(app.DataAccess(), agentOfUser(app.DataAccess(), user ? user->Sys_PK() : 0), admin,
                       user ? user->UserName() : QString());
    m_desk->InitClientdesk(app.gXMLFormsPath(), lands);
    // Mail through the composer's windows over this workstation's transport.
    m_desk->setMailComposerFactory(mailer::ScreenComposer::factory(this));
    m_desk->RefreshData();
}

} // namespace backoffice
