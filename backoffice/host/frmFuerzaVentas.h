#pragma once

#include <QWidget>

namespace db { class Connection; }
namespace pos { class PosApplication; }
namespace contactdeck { class ctrDnContacts; }

namespace backoffice {

// The agent the logged-in user works as, 0 when none names the user.
qint32 agentOfUser(db::Connection* cnn, qint64 user);

// "Fuerza de ventas": the contact desk on the program's database for the
// logged-in user, set up as the desk expects of its host: the agent whose
// user is the one logged in (none: 0), the administrator mode of a user
// holding FV-10-00-000, the user's name; then the workstation's form folder
// and the locations object; then the first view. "Cerrar" closes it.
class frmFuerzaVentas : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* kAdminRight = "FV-10-00-000";

    frmFuerzaVentas(pos::PosApplication& app, QObject* lands, QWidget* parent = nullptr);

    contactdeck::ctrDnContacts* desk() const { return m_desk; }

private:
    contactdeck::ctrDnContacts* m_desk;
};

} // namespace backoffice
