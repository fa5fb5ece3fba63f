/*
 * Offers the cities of a database, with state and country, in an editable list searched by typing.
 * SetLands pulls the choices from a Lands object into the item model, which then gives the key of
 * a row to Ciudad and the row of a key to setCiudad. The list's current row holds the choice;
 * showChosen rewrites the typed text from it.
 */
#include "framework/widgets/CityPicker.h"

#include "framework/db/Connection.h"
#include "framework/widgets/FieldControls.h"

#include <QCompleter>
#include <QLineEdit>

namespace widgets {

Lands::Lands(db::Connection* cnn, QObject* parent) : QObject(parent), m_cnn(cnn) {}

QList<CityChoice> Lands::cities() const
{
    QList<CityChoice> out;
    if (!m_cnn)
        return out;
    // The outer joins keep a city that has no state or country; those columns are then null.
    const bool read = m_cnn->ReadRows(
        QStringLiteral("SELECT c.Sys_PK, c.Nombre, e.Nombre, p.Nombre FROM Ciudad c "
                       "LEFT JOIN EdoProv e ON e.Sys_PK = c.Estado LEFT JOIN Pais p ON p.Sys_PK = e.IPais "
                       "ORDER BY c.Nombre, e.Nombre, p.Nombre, c.Sys_PK"),
        {}, [&out](const db::Row& row) {
            QStringList parts;
            for (int column = 1; column <= 3; ++column) {
                // A null or blank name is skipped, so "Lima", "", "Perú" reads "Lima, Perú" with
                // no stray comma.
                const QString part = row.value(column).toString().trimmed();
                if (!part.isEmpty())
                    parts << part;
            }
            out.append({row.value(0).toInt(), parts.join(QStringLiteral(", "))});
            return true;
        });
    // Rows gathered before a failure are dropped, so a caller never takes part of the list for the
    // whole.
    if (!read)
        out.clear();
    return out;
}

eCtrCiudad::eCtrCiudad(const QString& caption, QWidget* parent)
    : CaptionedField(caption, parent), m_model(new OptionItemModel(this)), m_list(new eOptionList(this))
{
    m_list->setObjectName(QStringLiteral("lstCiudades"));
    m_list->setModel(m_model);
    m_list->setEditable(true);
    m_list->setInsertPolicy(QComboBox::NoInsert);
    m_list->lineEdit()->setPlaceholderText(QStringLiteral("Escriba para buscar la ciudad"));
    auto* completer = new QCompleter(m_model, m_list);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    m_list->setCompleter(completer);
    setEditor(m_list);
    // activated comes from the person's choice, not from setCurrentIndex, so setCiudad and
    // SetLands emit no Change.
    connect(m_list, &QComboBox::activated, this, &eCtrCiudad::Change);
    // A text typed but not chosen gives way to the chosen city's name.
    connect(m_list->lineEdit(), &QLineEdit::editingFinished, this, &eCtrCiudad::showChosen);
    m_list->setCurrentIndex(-1);
}

void eCtrCiudad::SetLands(QObject* lands)
{
    // Read before the model is cleared, since the key is found through the current row.
    const qint32 chosen = Ciudad();
    QList<OptionItem> items;
    if (const auto* l = qobject_cast<const Lands*>(lands))
        for (const CityChoice& city : l->cities())
            items.append({city.text, city.key});
    m_model->clear();
    m_model->append(std::move(items));
    setCiudad(chosen);
}

qint32 eCtrCiudad::Ciudad() const
{
    return m_model->keyAt(m_list->currentIndex());
}

void eCtrCiudad::setCiudad(qint32 key)
{
    m_list->setCurrentIndex(key == 0 ? -1 : m_model->rowOfKey(key));
    showChosen();
}

void eCtrCiudad::showChosen()
{
    const int row = m_list->currentIndex();
    m_list->lineEdit()->setText(row >= 0 ? m_model->data(m_model->index(row)).toString() : QString());
}

} // namespace widgets
