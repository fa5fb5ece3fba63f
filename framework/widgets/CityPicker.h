#pragma once

#include "framework/widgets/CaptionedField.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace db { class Connection; }

namespace widgets {

class eOptionList;
class OptionItemModel;

// One city as the city pickers offer it: its key and "city, state,
// country" (a missing state or country is left out).
struct CityChoice
{
    qint32 key = 0;
    QString text;
};

// The locations object a program hands to its city pickers (the facade's
// UILands, the catalogue's QJLands, the marketing library's Lands): it
// reads the cities with their state and country from its connection.
class Lands : public QObject
{
    Q_OBJECT
public:
    explicit Lands(db::Connection* cnn = nullptr, QObject* parent = nullptr);

    db::Connection* connection() const { return m_cnn.data(); }
    void setConnection(db::Connection* cnn) { m_cnn = cnn; }
    // Every city, by name; none when there is no connection or the query
    // fails.
    QList<CityChoice> cities() const;

private:
    QPointer<db::Connection> m_cnn;
};

// The city picker: a choice among the cities of its locations object,
// filtered by what the person types (any part of the city, state or
// country). Ciudad is the chosen city's key, 0 with none; setting a key no
// city carries (0 among them) leaves no city chosen.
class eCtrCiudad : public CaptionedField
{
    Q_OBJECT
    Q_PROPERTY(qint32 Ciudad READ Ciudad WRITE setCiudad)
public:
    explicit eCtrCiudad(const QString& caption = QStringLiteral("Ciudad"), QWidget* parent = nullptr);

    // Takes the locations object and offers its cities; anything else than
    // a Lands offers none. The chosen city stays chosen when it is offered
    // again.
    Q_INVOKABLE void SetLands(QObject* lands);
    qint32 Ciudad() const;
    void setCiudad(qint32 key);
    eOptionList* list() const { return m_list; }

signals:
    // The person chose another city.
    void Change();

private:
    void showChosen();

    OptionItemModel* m_model;
    eOptionList* m_list;
};

} // namespace widgets
