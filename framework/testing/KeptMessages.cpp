/*
 * Swaps itself in as the message service while it lives, so nested instances must end in reverse
 * order; one mutex guards the list.
 */
#include "framework/testing/KeptMessages.h"

KeptMessages::KeptMessages() : m_previous(ui::setMessageService(this)) {}

KeptMessages::~KeptMessages()
{
    ui::setMessageService(m_previous);
}

ui::Answer KeptMessages::message(QWidget*, const ui::Message& message)
{
    QMutexLocker lock(&m_guard);
    m_texts << message.text;
    return ui::dismissAnswer(message.buttons);
}

std::optional<QString> KeptMessages::input(QWidget*, const QString& prompt, const QString&, const QString&)
{
    QMutexLocker lock(&m_guard);
    m_texts << prompt;
    return std::nullopt;
}

QStringList KeptMessages::texts() const
{
    // The copy is taken under the lock, so messages arriving later do not change it.
    QMutexLocker lock(&m_guard);
    return m_texts;
}
