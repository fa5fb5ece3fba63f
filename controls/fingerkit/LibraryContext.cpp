#include "controls/fingerkit/LibraryContext.h"

#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/vqlbn/vqLBN.h"

#include <QCoreApplication>

namespace fingerkit {

namespace {

// Objects the library makes for itself live as long as the application, so
// they go with it (and never outlive the Qt they belong to).
QObject* owner()
{
    return QCoreApplication::instance();
}

} // namespace

LibraryContext& LibraryContext::instance()
{
    static LibraryContext context;
    return context;
}

gatekeep::UserManager* LibraryContext::userManager() const
{
    return qobject_cast<gatekeep::UserManager*>(m_userManager.data());
}

void LibraryContext::setUserManager(gatekeep::UserManager* manager)
{
    m_userManager = manager;
}

settings::NodeVars& LibraryContext::settings()
{
    if (!m_settings)
        m_settings = new settings::NodeVars(owner());
    return *m_settings;
}

vqlbn::vqLBN& LibraryContext::sharedFunctions()
{
    if (m_functions)
        return *m_functions;
    if (!m_ownFunctions)
        m_ownFunctions = new vqlbn::vqLBN(owner());
    return *m_ownFunctions;
}

void LibraryContext::setSharedFunctions(vqlbn::vqLBN* functions)
{
    m_functions = functions;
}

void LibraryContext::reset()
{
    m_moneyDecimals = 0;
    m_percentageMethod = 0;
    m_userManager = nullptr;
    m_functions = nullptr;
}

} // namespace fingerkit
