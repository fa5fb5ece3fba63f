/*
 * Shows three captioned values in a form layout; the properties read and write the labels' text
 * directly, so the labels are the only store.
 */
#include "framework/widgets/AppInfoPanel.h"

#include <QFormLayout>
#include <QLabel>

namespace widgets {

AppInfoPanel::AppInfoPanel(QWidget* parent)
    : QWidget(parent), m_name(new QLabel(this)), m_place(new QLabel(this)), m_version(new QLabel(this))
{
    m_name->setObjectName(QStringLiteral("lblNombre"));
    m_place->setObjectName(QStringLiteral("lblUbicacion"));
    // Lets a long location continue on further lines instead of widening the panel.
    m_place->setWordWrap(true);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    // Constructed with the panel as parent, the form becomes its layout; the labels already belong
    // to the panel.
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Nombre:"), m_name);
    form->addRow(QStringLiteral("Ubicación:"), m_place);
    form->addRow(QStringLiteral("Versión:"), m_version);
}

QString AppInfoPanel::Nombre() const { return m_name->text(); }
void AppInfoPanel::setNombre(const QString& text) { m_name->setText(text); }
QString AppInfoPanel::Ubicacion() const { return m_place->text(); }
void AppInfoPanel::setUbicacion(const QString& text) { m_place->setText(text); }
QString AppInfoPanel::Version() const { return m_version->text(); }
void AppInfoPanel::setVersion(const QString& text) { m_version->setText(text); }

} // namespace widgets
