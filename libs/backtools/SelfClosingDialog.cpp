/*
 * Closes a dialog as cancelled when its TimeoutCounter expires and keeps the outcome for OkButton.
 * Showing or activating the dialog restarts the count; finishing or hiding stops it.
 */
#include "libs/backtools/SelfClosingDialog.h"

#include <QEvent>

namespace backtools {

SelfClosingDialog::SelfClosingDialog(QWidget* parent)
    : QDialog(parent), m_timeout(new TimeoutCounter(kTimeoutTicks, this))
{
    connect(m_timeout, &TimeoutCounter::expired, this, [this] { finish(false); });
}

void SelfClosingDialog::finish(bool accepted)
{
    // Set before accept() or reject(), because slots on their signals may read OkButton.
    m_ok = accepted;
    m_timeout->stop();
    if (accepted)
        accept();
    else
        reject();
}

void SelfClosingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_timeout->restart();
}

void SelfClosingDialog::hideEvent(QHideEvent* event)
{
    m_timeout->stop();
    QDialog::hideEvent(event);
}

bool SelfClosingDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible())
        m_timeout->restart();
    return QDialog::event(event);
}

} // namespace backtools
