#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace widgets {

class TouchButton;

// The address box: street, neighbourhood, city (a key among the cities it
// was given), postal code, phones and notes. The neighbourhood, the phones
// and the notes can be hidden; the "+" button beside the city asks the form
// to add a city (AddCityRequest) when CanAddCity is on.
class eDir : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Colonia READ Colonia WRITE setColonia)
    Q_PROPERTY(QString Direccion READ Direccion WRITE setDireccion)
    Q_PROPERTY(qint64 Ciudad READ Ciudad WRITE setCiudad)
    Q_PROPERTY(QString Notas READ Notas WRITE setNotas)
    Q_PROPERTY(QString CodPos READ CodPos WRITE setCodPos)
    Q_PROPERTY(QString Telefonos READ Telefonos WRITE setTelefonos)
    Q_PROPERTY(bool CanAddCity READ CanAddCity WRITE setCanAddCity)
    Q_PROPERTY(bool CanAddCountry MEMBER m_canAddCountry)
    Q_PROPERTY(bool CanAddState MEMBER m_canAddState)
    Q_PROPERTY(bool HidePhone READ HidePhone WRITE setHidePhone)
    Q_PROPERTY(bool HideNotes READ HideNotes WRITE setHideNotes)
    Q_PROPERTY(bool HideColony READ HideColony WRITE setHideColony)
public:
    explicit eDir(QWidget* parent = nullptr);

    QString Colonia() const;
    void setColonia(const QString& text);
    QString Direccion() const;
    void setDireccion(const QString& text);
    // The chosen city's key; 0 when none. A key not among the cities chooses none.
    qint64 Ciudad() const;
    void setCiudad(qint64 key);
    QString Notas() const;
    void setNotas(const QString& text);
    QString CodPos() const;
    void setCodPos(const QString& text);
    QString Telefonos() const;
    void setTelefonos(const QString& text);

    // The cities to choose from: key and name.
    void setCities(const QList<QPair<qint64, QString>>& cities);

    bool CanAddCity() const { return m_canAddCity; }
    void setCanAddCity(bool on);
    bool HidePhone() const { return m_hidePhone; }
    void setHidePhone(bool on);
    bool HideNotes() const { return m_hideNotes; }
    void setHideNotes(bool on);
    bool HideColony() const { return m_hideColony; }
    void setHideColony(bool on);

    Q_INVOKABLE void Clear();

signals:
    void AddCityRequest();

private:
    QLineEdit* addLine(const QString& name, const QString& caption, int row, int column, QLabel** label = nullptr);

    QLineEdit* m_street;
    QLineEdit* m_colony;
    QComboBox* m_city;
    QLineEdit* m_postal;
    QLineEdit* m_phones;
    QLineEdit* m_notes;
    QLabel* m_colonyLabel = nullptr;
    QLabel* m_phonesLabel = nullptr;
    QLabel* m_notesLabel = nullptr;
    TouchButton* m_addCity;
    bool m_canAddCity = false;
    bool m_canAddCountry = false;
    bool m_canAddState = false;
    bool m_hidePhone = false;
    bool m_hideNotes = false;
    bool m_hideColony = false;
};

} // namespace widgets
