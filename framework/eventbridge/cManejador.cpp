/*
 * Stores the event's data before emitting, so handlers can read it.
 */
#include "framework/eventbridge/cManejador.h"

namespace eventbridge {

void cManejador::RaiseEvent(const QString& eventName, const QString& data)
{
    m_data = data;
    emit CustomEvent(eventName);
}

} // namespace eventbridge
