#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace widgets {

// The application-information panel of the catalogue's forms: the name of
// the library the form belongs to, the folder it runs from and its version.
class AppInfoPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Nombre READ Nombre WRITE setNombre)
    Q_PROPERTY(QString Ubicacion READ Ubicacion WRITE setUbicacion)
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
public:
    explicit AppInfoPanel(QWidget* parent = nullptr);

    QString Nombre() const;
    void setNombre(const QString& text);
    QString Ubicacion() const;
    void setUbicacion(const QString& text);
    QString Version() const;
    void setVersion(const QString& text);

private:
    QLabel* m_name;
    QLabel* m_place;
    QLabel* m_version;
};

} // namespace widgets
