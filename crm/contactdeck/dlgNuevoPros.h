#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace contactdeck {

struct NewProspect;

// "Nuevo prospecto": a prospect taken by telephone or in person. The caller
// sets Motor, PK_Ejecutivo (0: nobody), OkButton False and AdoCnn, shows it
// and reads OkButton: True after the prospect was stored. The look-up lists
// are read when the dialog first shows.
class dlgNuevoPros : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(qint16 Motor MEMBER Motor)
    Q_PROPERTY(qint32 PK_Ejecutivo MEMBER PK_Ejecutivo)
    Q_PROPERTY(bool OkButton MEMBER OkButton)
public:
    explicit dlgNuevoPros(QWidget* parent = nullptr);

    qint16 Motor = 0;
    qint32 PK_Ejecutivo = 0;
    bool OkButton = false;
    QPointer<db::Connection> AdoCnn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void countryChosen();
    NewProspect entries() const;
    void cmdOk_Click();
    void cmdCancel_Click();

    QLineEdit* txtNombre;
    QLineEdit* txtTelefono;
    QLineEdit* txtCorreo;
    QLineEdit* txtEmpresa;
    QLineEdit* txtPuesto;
    QComboBox* cPais;
    QComboBox* cEdo;
    QLineEdit* cCiudad;
    QComboBox* cInteres;
    QComboBox* cObtencion;
    QComboBox* cReferencia;
    QPlainTextEdit* cNotas;
    widgets::TouchButton* cmdOk;
    widgets::TouchButton* cmdCancel;
    bool m_loaded = false;
};

} // namespace contactdeck
