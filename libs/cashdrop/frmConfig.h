#pragma once

#include "libs/cashdrop/LocalVars.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace cashdrop {

class cMainRecoleccion;

// The dialog of the three amounts: "Monto de retiro", "Monto de alarma" and
// "Monto mínimo en caja". The boxes take digits and the point only; a
// double click opens the touch keypad on a box. "Aceptar" refuses a box that
// holds no amount (the dialog stays open with the box selected), writes
// the amounts only when one of them changed and closes; "Cancelar" closes
// without writing.
class frmConfig : public QDialog
{
    Q_OBJECT
public:
    explicit frmConfig(QWidget* parent = nullptr);

    // Loads the amounts stored under the collection's application name.
    void SetObjects(cMainRecoleccion* collection);

    QLineEdit* box(int index) const { return m_boxes[index]; }
    const LocalVars& working() const { return m_working; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadData();
    void accept() override;
    void openKeypad(QLineEdit* box);
    QString title() const;

    QPointer<cMainRecoleccion> m_collection;
    QLineEdit* m_boxes[3] = {};
    LocalVars m_working;
    LocalVars m_backup;
};

} // namespace cashdrop
