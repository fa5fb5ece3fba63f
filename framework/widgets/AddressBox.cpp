/*
 * Lays out captioned line edits and a city list in a two-column grid, then reads and writes the
 * address straight in those editors, with no second copy. The city list begins with a blank row of
 * key 0, and selecting, refilling and clearing all rely on it being first. The optional fields are
 * hidden together with their captions.
 */
#include "framework/widgets/AddressBox.h"

#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace widgets {

eDir::eDir(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_street = addLine(QStringLiteral("txtDireccion"), QStringLiteral("Dirección:"), 0, 0);
    // Adding the editor again moves it, so the street spans both columns instead of the single one
    // addLine gave it.
    grid->addWidget(m_street, 1, 0, 1, 2);
    m_colony = addLine(QStringLiteral("txtColonia"), QStringLiteral("Colonia:"), 2, 0, &m_colonyLabel);
    m_postal = addLine(QStringLiteral("txtCodPos"), QStringLiteral("Código postal:"), 2, 1);

    auto* cityLabel = new QLabel(QStringLiteral("Ciudad:"), this);
    grid->addWidget(cityLabel, 4, 0, 1, 2);
    auto* cityRow = new QHBoxLayout;
    m_city = new QComboBox(this);
    m_city->setObjectName(QStringLiteral("cboCiudad"));
    m_city->setMinimumHeight(kTouchSize);
    // Stands for "no city" and must stay at index 0.
    m_city->addItem(QString(), 0);
    m_addCity = new TouchButton(QStringLiteral("+"), this);
    m_addCity->setObjectName(QStringLiteral("cmdAgregarCiudad"));
    m_addCity->setFixedSize(kTouchSize, kTouchSize);
    // Matches m_canAddCity, which starts false.
    m_addCity->hide();
    cityRow->addWidget(m_city, 1);
    cityRow->addWidget(m_addCity);
    grid->addLayout(cityRow, 5, 0, 1, 2);
    connect(m_addCity, &QPushButton::clicked, this, &eDir::AddCityRequest);

    m_phones = addLine(QStringLiteral("txtTelefonos"), QStringLiteral("Teléfonos:"), 6, 0, &m_phonesLabel);
    m_notes = addLine(QStringLiteral("txtNotas"), QStringLiteral("Notas:"), 6, 1, &m_notesLabel);
}

QLineEdit* eDir::addLine(const QString& name, const QString& caption, int row, int column, QLabel** label)
{
    // The cast holds because the constructor installs the grid before its first call here. Caption
    // and editor take two rows, so callers advance the row by two.
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* l = new QLabel(caption, this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumHeight(kTouchSize);
    grid->addWidget(l, row, column);
    grid->addWidget(edit, row + 1, column);
    // Only fields that can be hidden ask for their caption back.
    if (label)
        *label = l;
    return edit;
}

QString eDir::Colonia() const { return m_colony->text(); }
void eDir::setColonia(const QString& text) { m_colony->setText(text); }
QString eDir::Direccion() const { return m_street->text(); }
void eDir::setDireccion(const QString& text) { m_street->setText(text); }
QString eDir::Notas() const { return m_notes->text(); }
void eDir::setNotas(const QString& text) { m_notes->setText(text); }
QString eDir::CodPos() const { return m_postal->text(); }
void eDir::setCodPos(const QString& text) { m_postal->setText(text); }
QString eDir::Telefonos() const { return m_phones->text(); }
void eDir::setTelefonos(const QString& text) { m_phones->setText(text); }

qint64 eDir::Ciudad() const
{
    return m_city->currentData().toLongLong();
}

void eDir::setCiudad(qint64 key)
{
    // findData gives -1 for an unknown key, which falls back to the blank row, so Ciudad then
    // answers 0.
    const int at = m_city->findData(key);
    m_city->setCurrentIndex(at < 0 ? 0 : at);
}

void eDir::setCities(const QList<QPair<qint64, QString>>& cities)
{
    // Taken before clear drops the selection. If 7 was chosen and the new list still has 7, it is
    // chosen again; otherwise the blank row is.
    const qint64 chosen = Ciudad();
    m_city->clear();
    m_city->addItem(QString(), 0);
    for (const auto& [key, name] : cities)
        m_city->addItem(name, key);
    setCiudad(chosen);
}

void eDir::setCanAddCity(bool on)
{
    m_canAddCity = on;
    m_addCity->setVisible(on);
}

void eDir::setHidePhone(bool on)
{
    m_hidePhone = on;
    // Hiding keeps the text, so Telefonos still returns it.
    m_phones->setVisible(!on);
    m_phonesLabel->setVisible(!on);
}

void eDir::setHideNotes(bool on)
{
    m_hideNotes = on;
    m_notes->setVisible(!on);
    m_notesLabel->setVisible(!on);
}

void eDir::setHideColony(bool on)
{
    m_hideColony = on;
    m_colony->setVisible(!on);
    m_colonyLabel->setVisible(!on);
}

void eDir::Clear()
{
    // Hidden fields are emptied too; the list of cities stays.
    for (QLineEdit* e : {m_street, m_colony, m_postal, m_phones, m_notes})
        e->clear();
    m_city->setCurrentIndex(0);
}

} // namespace widgets
