#include "crm/clientdesk/Clientdesk.h"

#include "framework/core/ObjectFactory.h"

#include <QDialog>
#include <QHash>

namespace clientdesk {

namespace {

// The library's shared state; the pointers clear themselves when their
// object goes.
struct SharedState
{
    QString xmlPath;
    QPointer<Clientdesk> facade;
    QPointer<clientbase::Clientbase> root;
    QHash<QString, DialogMaker> makers;
};

SharedState& shared()
{
    static SharedState state;
    return state;
}

} // namespace

QString displayName()
{
    return QStringLiteral("Clientes");
}

Clientdesk* currentFacade()
{
    return shared().facade.data();
}

clientbase::Clientbase* currentRoot()
{
    return shared().root.data();
}

void setDialogMaker(const QString& name, DialogMaker maker)
{
    if (maker)
        shared().makers.insert(name, std::move(maker));
    else
        shared().makers.remove(name);
}

QDialog* makeDialog(const QString& name, QWidget* parent)
{
    const DialogMaker maker = shared().makers.value(name);
    return maker ? maker(parent) : nullptr;
}

Clientdesk::Clientdesk(QObject* parent) : QObject(parent) {}

Clientdesk::~Clientdesk()
{
    if (m_bLogic)
        m_bLogic->setDataObjects(nullptr);
    m_dataObjects = nullptr;
    m_bLogic = nullptr;
    m_browser = nullptr;
}

QString Clientdesk::GetXMLPath() const
{
    return shared().xmlPath;
}

void Clientdesk::SetXMLPath(const QString& sPath)
{
    shared().xmlPath = sPath;
}

void Clientdesk::setDataObjects(clientbase::Clientbase* root)
{
    m_dataObjects = root;
    shared().root = root;
}

void Clientdesk::Init()
{
    shared().facade = this;
}

void registerClasses(core::ObjectFactory& factory)
{
    factory.registerFactory(QStringLiteral("Clientdesk.Clientdesk"), [] { return new Clientdesk; });
}

} // namespace clientdesk
