#pragma once

#include "crm/campaigner/LeadIntake.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextEdit;

namespace widgets {
class eCtrCiudad;
class eDateField;
class eMemoField;
class eOptionLstField;
class eTextField;
class TouchButton;
} // namespace widgets

namespace campaigner {

class Campaigner;

// "Nuevo proyecto": the questionnaire that turns a sales lead into the
// contact person, the company (a point-of-sale customer too when no NIC is
// given), their relation, a sales project and its first call, all in one
// transaction. The opener sets IEjecutivo (the executive every record is
// assigned to), IContacto (the prospect the lead comes from, below 1 for
// none) and ThisObj, shows it and reads Result: the new project's key, 0
// when none was saved. A failed check or save keeps everything typed.
class dlgAlta : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(qint32 IEjecutivo MEMBER IEjecutivo)
    Q_PROPERTY(qint32 IContacto MEMBER IContacto)
    Q_PROPERTY(QObject* ThisObj READ thisObj WRITE setThisObj)
    Q_PROPERTY(qint32 Result MEMBER Result)
public:
    explicit dlgAlta(QWidget* parent = nullptr);

    qint32 IEjecutivo = 0;
    qint32 IContacto = 0;
    QPointer<Campaigner> ThisObj;
    qint32 Result = 0;

    QObject* thisObj() const;
    void setThisObj(QObject* service);

    // What the controls hold, as the checks and the save read it.
    Lead lead() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void loadProspect();
    void needChosen();
    void lookUpNic();
    void cmdOk_Click();
    void cmdCancel_Click();
    // Whether the executive the records go to exists; tells the person what
    // to do when it does not.
    bool executiveKnown();

    bool m_loaded = false;

    widgets::eTextField* ctrNombre;
    widgets::eTextField* ctrApellido;
    widgets::eTextField* ctrApellido2;
    widgets::eTextField* ctrEmpresa;
    widgets::eOptionLstField* ctrRel;
    widgets::eTextField* ctrRol;
    QCheckBox* chkDecision;
    widgets::eTextField* ctrTel1;
    widgets::eTextField* ctrTel2;
    widgets::eTextField* ctrEmail1;
    widgets::eTextField* ctrEMail2;
    widgets::eTextField* ctrComoContactar;
    widgets::eCtrCiudad* CtrCiudad;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QList<QCheckBox*> m_solution;
    QList<QCheckBox*> m_service;
    QLabel* lblNIC;
    QLineEdit* txtNIC;
    QLabel* lblNombreCliente;
    widgets::eMemoField* ctrRequisitos;
    widgets::eOptionLstField* ctrActividad;
    widgets::eTextField* ctrOtraActividad;
    widgets::eOptionLstField* ctrPersonalidad;
    widgets::eOptionLstField* ctrEmpleados;
    widgets::eOptionLstField* ctrFacturacion;
    widgets::eOptionLstField* ctrCuando;
    widgets::eOptionLstField* ctrUsuarios;
    widgets::eOptionLstField* ctrComo;
    widgets::eDateField* ctrFechaProx;
    widgets::eOptionLstField* ctrHora;
    widgets::eOptionLstField* ctrAsunto;
    widgets::eMemoField* ctrNotas;
    widgets::TouchButton* cmdOk;
    widgets::TouchButton* cmdCancel;
    QTextEdit* txtContacto;
};

} // namespace campaigner
