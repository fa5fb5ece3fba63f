#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace contactdeck {

class ctrDnContacts;

// "Corregir datos de contacto": a prospect's name, telephone, address,
// company and role, stored as typed. The caller reads the prospect into
// it (load), sets AdoCnn and ctr, shows it and reads OkButton.
class dlgCorregir : public QDialog
{
    Q_OBJECT
public:
    explicit dlgCorregir(QWidget* parent = nullptr);

    qint32 PK = 0;
    bool OkButton = false;
    QPointer<db::Connection> AdoCnn;
    ctrDnContacts* ctr = nullptr;

    // Reads the prospect of that key on AdoCnn into the boxes (NULL as an
    // empty text); false when it is not found.
    bool load(qint32 key);

private:
    void cmdOk_Click();

    QLineEdit* txtNombre;
    QLineEdit* txtTelefono;
    QLineEdit* txtEMail;
    QLineEdit* txtEmpresa;
    QLineEdit* txtPuesto;
    widgets::TouchButton* cmdOk;
    widgets::TouchButton* cmdCancel;
    widgets::TouchButton* cmdHistorial;
};

} // namespace contactdeck
