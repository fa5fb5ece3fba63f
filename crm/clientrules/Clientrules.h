#pragma once

#include "data/clientbase/Clientbase.h"

#include <QObject>
#include <QPointer>

namespace core { class ObjectFactory; }

namespace clientrules {

// The customer business rules, over the customer data-object root that
// DataObjects holds (a plain member: what is set is what is read). It has
// no rule of its own yet; Init succeeds and changes nothing.
class Clientrules : public QObject
{
    Q_OBJECT
    Q_PROPERTY(clientbase::Clientbase* DataObjects READ DataObjects WRITE setDataObjects)
public:
    explicit Clientrules(QObject* parent = nullptr) : QObject(parent) {}

    clientbase::Clientbase* DataObjects() const { return m_dataObjects.data(); }
    void setDataObjects(clientbase::Clientbase* root) { m_dataObjects = root; }
    Q_INVOKABLE void Init() {}

private:
    QPointer<clientbase::Clientbase> m_dataObjects;
};

// Registers "Clientrules.Clientrules". Registering again changes nothing.
void registerClasses(core::ObjectFactory& factory);

} // namespace clientrules
