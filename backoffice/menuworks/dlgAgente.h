#pragma once

#include "backoffice/menuworks/EditorForm.h"

#include <QPointer>

#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace core { class ObjectFactory; }
namespace entities {
class Agente;
class Domicilio;
}
namespace widgets {
class NumberField;
class TouchButton;
class eDir;
}

namespace menuworks {

// The waiter editor: one waiter (Agente) with his own address (Domicilio),
// on the editor protocol (EditorForm). The code may hold "<A>", which takes
// the next automatic code of the waiters; the code is unique without regard
// to case; the waiter and his address are stored in one transaction.
//
// "Configurar accesso a terminal de meseros" sets up how a saved waiter logs
// in at the waiter terminal, by the workstation's mode (ModoIngresoMesero,
// set by the opener): 1 his password (dlgPWDAgente), 3 his identification
// text (dlgCadenaAgente), 2 the fingerprint enrolment, which calls the
// function FingerPMethod of the form's script with the waiter's key. It is
// disabled on a workstation of mode 0 and needs the right QJ1-10-10-005.
class dlgAgente : public EditorForm
{
    Q_OBJECT
    Q_PROPERTY(int ModoIngresoMesero READ ModoIngresoMesero WRITE setModoIngresoMesero)
    Q_PROPERTY(QString FingerPMethod READ FingerPMethod WRITE setFingerPMethod)
public:
    explicit dlgAgente(QWidget* parent = nullptr);
    ~dlgAgente() override;

    int ModoIngresoMesero() const { return m_mode; }
    void setModoIngresoMesero(int mode);
    QString FingerPMethod() const { return m_fingerMethod; }
    void setFingerPMethod(const QString& method) { m_fingerMethod = method; }

    // Validates, collects and stores the waiter with his address; False
    // when nothing was stored. After a store, "Saved(action,key)" runs in JSE.
    Q_INVOKABLE bool Save();
    Q_INVOKABLE void OkButton();
    Q_INVOKABLE void UnlockForm() { EditorForm::UnlockForm(); }
    Q_INVOKABLE void LockForm() { EditorForm::LockForm(); }
    QStringList ownFields() const override;

protected:
    void formLoaded() override;
    void initControls() override;
    void showData() override;
    bool getData() override;
    bool validateData() override;
    QList<datacore::DataObject*> subRecords() const override;
    void applyDefaults() override;
    void setControlsEnabled(bool on) override;

private:
    entities::Agente* waiterRecord() const;
    entities::Domicilio* address() const;
    void EnableLoginSetup();
    void ClearForm();
    void setUpLogin();
    void help();

    int m_mode = 0;
    QString m_fingerMethod;
    bool m_citiesLoaded = false;
    QLineEdit* m_code;
    QLineEdit* m_name;
    widgets::NumberField* m_commission;
    QLineEdit* m_phone;
    QLineEdit* m_mail;
    QLineEdit* m_payroll;
    widgets::eDir* m_address;
    QPlainTextEdit* m_notes;
    widgets::TouchButton* m_help;
    widgets::TouchButton* m_login;
    // The address of a waiter who has none yet.
    mutable std::unique_ptr<entities::Domicilio> m_ownAddress;
};

// Makes the waiter editor known under the name the entry class opens it by
// ("Menuworks.dlgAgente"), with its log-in dialogs ("Menuworks.dlgPWDAgente",
// "Menuworks.dlgCadenaAgente"); true when all are known afterwards.
bool registerWaiterEditors(core::ObjectFactory& factory);

} // namespace menuworks
