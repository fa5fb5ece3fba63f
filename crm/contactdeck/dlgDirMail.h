#pragma once

#include <QDialog>
#include <QString>

class QListWidget;

namespace widgets { class TouchButton; }

namespace contactdeck {

// "Seleccionar destinatarios": the addresses of a project, each with a
// check mark. "&Aceptar" gives the marked ones in list order joined by ";"
// in Direcciones ("Debe marcar al menos una dirección" when none is marked,
// and the picker stays open); "Cancelar" gives an empty text.
class dlgDirMail : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Direcciones MEMBER Direcciones)
public:
    explicit dlgDirMail(QWidget* parent = nullptr);

    QString Direcciones;

    // Adds the address trimmed and in lower case, once: an address already
    // listed is left out. An empty text is listed like any other.
    void AddItem(const QString& address);
    int count() const;
    QString address(int index) const;
    // Marks or unmarks the entry at that place.
    void setMarked(int index, bool marked);
    void clear();

protected:
    // Lies whole above a docked keyboard.
    void showEvent(QShowEvent* event) override;

private:
    void cmdOk_Click();
    void cmdCancel_Click();

    QListWidget* lstDir;
    widgets::TouchButton* cmdOk;
    widgets::TouchButton* cmdCancel;
};

} // namespace contactdeck
