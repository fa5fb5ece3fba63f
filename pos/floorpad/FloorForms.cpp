/*
 * Keeps one shared widget for each FloorForm key, built on first use by the factory registered
 * under that key. Showing a form goes through instance(), which loads it, while visible(), call()
 * and answer() work only on what is already loaded. The pointers are QPointers, so a form
 * destroyed elsewhere, for example by its parent, reads as not loaded and the next instance()
 * builds it again.
 */
#include "pos/floorpad/FloorForms.h"

#include "pos/shared/forms/FormKit.h"

#include <QMetaObject>

namespace floorpad {

FloorForms::~FloorForms()
{
    // A form that its parent has already destroyed reads as null here, and deleting null does
    // nothing.
    for (const QPointer<QWidget>& form : std::as_const(m_instances))
        delete form.data();
}

void FloorForms::provide(FloorForm form, Factory factory)
{
    m_factories.insert(form, std::move(factory));
}

QWidget* FloorForms::loaded(FloorForm form) const
{
    return m_instances.value(form).data();
}

bool FloorForms::visible(FloorForm form) const
{
    const QWidget* instance = loaded(form);
    return instance && instance->isVisible();
}

QWidget* FloorForms::instance(FloorForm form)
{
    if (QWidget* existing = loaded(form))
        return existing;
    const auto factory = m_factories.constFind(form);
    if (factory == m_factories.constEnd())
        return nullptr;
    QWidget* made = (*factory)(m_parent);
    m_instances.insert(form, made);
    return made;
}

std::unique_ptr<QWidget> FloorForms::create(FloorForm form) const
{
    const auto factory = m_factories.constFind(form);
    if (factory == m_factories.constEnd())
        return nullptr;
    return std::unique_ptr<QWidget>((*factory)(m_parent));
}

bool FloorForms::show(FloorForm form)
{
    QWidget* shown = instance(form);
    if (!shown)
        return false;
    if (shown->isWindow())
        pos::showOnWholeScreen(shown);
    else
        shown->show();
    shown->raise();
    shown->activateWindow();
    return true;
}

void FloorForms::unload(FloorForm form)
{
    // take() drops the entry before the delayed deletion, so an instance() call made meanwhile
    // builds a new form instead of returning the one about to go.
    QWidget* instance = m_instances.take(form).data();
    if (!instance)
        return;
    instance->hide();
    instance->deleteLater();
}

void FloorForms::unloadAll()
{
    // The keys are copied first because unload() removes entries from the hash.
    const QList<FloorForm> forms = m_instances.keys();
    for (FloorForm form : forms)
        unload(form);
}

bool FloorForms::call(FloorForm form, const char* member)
{
    QWidget* instance = loaded(form);
    return instance && QMetaObject::invokeMethod(instance, member);
}

bool FloorForms::call(FloorForm form, const char* member, const QString& argument)
{
    QWidget* instance = loaded(form);
    return instance && QMetaObject::invokeMethod(instance, member, Q_ARG(QString, argument));
}

int FloorForms::answer(FloorForm form, const char* member, int fallback)
{
    QWidget* instance = loaded(form);
    int result = fallback;
    if (!instance || !QMetaObject::invokeMethod(instance, member, Q_RETURN_ARG(int, result)))
        return fallback;
    return result;
}

} // namespace floorpad
