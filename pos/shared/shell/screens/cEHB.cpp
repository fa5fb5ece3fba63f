/*
 * Creates one control on request of the script and turns its events into script calls. CreateAX
 * makes a fresh event proxy, refuses a blank or taken name, builds the control and wires the two
 * together. From then on forward runs for every event of the proxy: it offers the data to the
 * program and, if that declines, passes it to the script.
 */
#include "pos/shared/shell/screens/cEHB.h"

#include "framework/core/ObjectFactory.h"
#include "framework/eventbridge/cManejador.h"

namespace pos {

cEHB::cEHB(QWidget* container, const core::ObjectFactory& controls, ScriptCall callScript, QObject* parent)
    : QObject(parent), m_container(container), m_controls(controls), m_callScript(std::move(callScript))
{
}

cEHB::~cEHB() = default;

QObject* cEHB::Manejador() const
{
    return m_proxy;
}

bool cEHB::CreateAX(const QString& clsID, const QString& sName, const QString& vPrefijo, const QString& vPosfijo)
{
    delete m_proxy;
    m_proxy = new eventbridge::cManejador(this);
    if (!m_container || sName.trimmed().isEmpty())
        return false;
    // A name is the control's identity in the main window, in any case.
    const QWidget* window = m_container->window();
    const QList<QObject*> named = window->findChildren<QObject*>();
    for (const QObject* object : named) {
        if (object->objectName().compare(sName, Qt::CaseInsensitive) == 0)
            return false;
    }
    // findChildren leaves out the window itself, so its own name is compared separately.
    if (window->objectName().compare(sName, Qt::CaseInsensitive) == 0)
        return false;

    QObject* created = m_controls.create(clsID);
    auto* control = qobject_cast<QWidget*>(created);
    if (!control) {
        // Reached when the factory gave nothing or an object that is not a widget; deleting null
        // does nothing.
        delete created;
        return false;
    }
    control->setObjectName(sName);
    control->setParent(m_container);
    control->hide();
    m_control = control;

    ConectarEventos();
    Prefijo = vPrefijo;
    Posfijo = vPosfijo;
    Name = sName;
    return true;
}

void cEHB::ConectarEventos()
{
    connect(m_proxy, &eventbridge::cManejador::CustomEvent, this, &cEHB::forward);
    // The inner object first, then the control; either may lack the method.
    QObject* inner = m_control->property("Object").value<QObject*>();
    for (QObject* target : {inner, static_cast<QObject*>(m_control.data())}) {
        if (target && target->metaObject()->indexOfMethod("SetProxyEvents(QObject*)") >= 0)
            QMetaObject::invokeMethod(target, "SetProxyEvents", Q_ARG(QObject*, m_proxy));
    }
}

void cEHB::forward(const QString& eventName)
{
    if (programInput && programInput(m_proxy->Data(), Prefijo, Posfijo))
        return;
    // With Prefijo "<", data "12" and Posfijo ">" the third argument is "<12>".
    if (m_callScript)
        m_callScript(QStringLiteral("evAXInput"), {Name, eventName, Prefijo + m_proxy->Data() + Posfijo});
}

} // namespace pos
