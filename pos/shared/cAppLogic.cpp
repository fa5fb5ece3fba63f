/*
 * Creates the rules object, gives it the object name TlvnBLogic, and routes its AlCrearOrden
 * signal to this class's own handler.
 */
#include "pos/shared/cAppLogic.h"

#include "libs/rulecore/cActions.h"

namespace pos {

cAppLogic::cAppLogic(QObject* parent) : QObject(parent), m_rules(new rulecore::cActions(this))
{
    m_rules->setObjectName(QStringLiteral("TlvnBLogic"));
    connect(m_rules, &rulecore::cActions::AlCrearOrden, this, &cAppLogic::AlCrearOrden);
}

cAppLogic::~cAppLogic() = default;

QObject* cAppLogic::tlvnBLogicObject() const
{
    return m_rules;
}

} // namespace pos
