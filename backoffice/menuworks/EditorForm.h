#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>


#include "backoffice/menuworks/FormExtensions.h"
#include "framework/datacore/DataObject.h"
#include "framework/db/Connection.h"

namespace formhost { class TabStrip; }
namespace widgets { class TouchButton; }

namespace menuworks {

class FormScript;

// The contract every record editor of the catalogue follows, so that the
// entry class, other editors and the host drive any of them alike: set it up
// with a connection, an object and an action (1 add, 2 edit, 3 nothing to
// save), show it modally, then read btnOK. btnOK is True only after the
// person confirmed and the record was stored; cancelling, or closing the
// window by its close box, leaves it False (the close box runs no hook).
//
// An editor derives from this form, puts its controls into body() and fills
// in the hooks below; the form holds the "&Aceptar" (cmdAceptar) and
// "&Cancelar" (cmdCancelar) buttons, the script control JSE, the tab strip
// sTb whose first page holds body() (its tabs show only once an extended
// form adds a second one) and the calls to the form-extension engine at
// their fixed points.
class EditorForm : public QDialog, public ExtensibleForm
{
    Q_OBJECT
    Q_PROPERTY(bool btnOK READ btnOK WRITE setBtnOK)
    Q_PROPERTY(QObject* ThisEForm READ ThisEForm)
    Q_PROPERTY(QObject* ThisObj READ thisObjObject)
    Q_PROPERTY(int CurrentAction READ CurrentAction)
    Q_PROPERTY(QObject* JSE READ jseObject)
    Q_PROPERTY(QObject* sTb READ stripObject)
public:
    explicit EditorForm(QWidget* parent = nullptr);
    ~EditorForm() override;

    bool btnOK() const { return m_btnOK; }
    void setBtnOK(bool on) { m_btnOK = on; }
    QObject* ThisEForm() const override { return m_eform.data(); }
    datacore::DataObject* ThisObj() const override { return m_obj.data(); }
    int CurrentAction() const { return m_action; }
    FormScript* JSE() const { return m_jse; }
    formhost::TabStrip* sTb() const override { return m_strip; }

    // The action becomes 1: the object and its sub-records are made new
    // rows, shown, and the controls made editable.
    Q_INVOKABLE void AddNew();
    // The action becomes 2: sub-records without an action are made new
    // rows and the controls editable; the object is not shown again.
    Q_INVOKABLE void Edit();
    // Shows the object (a given one becomes ThisObj); editability stays.
    Q_INVOKABLE void ShowObject(QObject* obj = nullptr);
    // Prepares the controls and the extension's interface.
    Q_INVOKABLE void InitInterface();
    // The set-up call: keeps the connection and the action, prepares the
    // interface, takes the object (on the connection; a new row for action
    // 1) and shows it. Without an object the one held is shown again and
    // the extension's controls are cleared.
    Q_INVOKABLE void SetObjects(db::Connection* Cnn, QObject* obj = nullptr, int Action = 0);
    // Validates, collects and stores the record; False when nothing was
    // stored (always for action 3). After a store, "Saved(action,key)" is
    // evaluated in JSE.
    Q_INVOKABLE bool Save();
    // The connection of the catalogue object's data-access object.
    Q_INVOKABLE db::Connection* ADOCnn() const override;
    // The editor's own checks, then the extension's; False stops a save.
    Q_INVOKABLE bool Validate();
    // Confirm: stores and closes, or tells why not and stays open.
    Q_INVOKABLE void OkButton();
    // Cancel: "OnDiscard()" in JSE, btnOK False, closes. The button asks
    // first when the controls were changed (mayDiscardChanges); a call
    // from code does not.
    Q_INVOKABLE void CancelButton();
    // Unload: the extended form is disposed (its clean-up hook runs).
    Q_INVOKABLE void Unload();

    // The connection handed to SetObjects.
    db::Connection* connection() const override { return m_cnn.data(); }
    // Why the last save failed when the object holds no error of its own.
    const QString& lastRuntimeError() const { return runtimeError; }

    // The fields of ThisObj that the editor's own controls edit. A form
    // definition's extended control may not bind one of them: the binding
    // is refused when the definition loads (see BuildExtendedForm).
    QStringList ownFields() const override { return {}; }

    // What the controls show now counts as what is stored (after the form
    // is shown, a record loaded or stored).
    void markUnchanged();
    // The controls show something else than what counts as stored.
    bool hasChanges() const;
    // True when nothing was changed since, or the person agreed to drop
    // the changes ("¿Desea cerrar sin guardar los cambios?", No by default).
    bool mayDiscardChanges();

protected:
    // The area under the caption where an editor puts its controls.
    QWidget* body() const { return m_body; }
    widgets::TouchButton* okButton() const { return m_ok; }
    widgets::TouchButton* cancelButton() const { return m_cancel; }

    // Runs once, the first time the form is used: builds the extended form
    // and then calls formLoaded.
    void ensureLoaded();

    // Editor-specific parts of the protocol.
    virtual void formLoaded() {}
    virtual void initControls() {}
    virtual void showData() {}
    // Controls into the object; False stops the save.
    virtual bool getData() { return true; }
    virtual bool validateData() { return true; }
    // Sub-records the editor owns (a waiter's address): stored before the
    // object; their results are not looked at.
    virtual QList<datacore::DataObject*> subRecords() const { return {}; }
    virtual void applyDefaults() {}
    virtual void setControlsEnabled(bool) {}
    // UnlockForm / LockForm: the data controls, then the extension's.
    void UnlockForm();
    void LockForm();

    // The text of the last run-time failure of a save, shown by OkButton
    // when the object holds no error of its own.
    QString runtimeError;

    void showEvent(QShowEvent* event) override;
    // Esc and the window's close box: changes are not dropped without a
    // question, as "&Cancelar" (or "&Cerrar") does not drop them either.
    void reject() override;

private:
    // What every data control shows, as one text.
    QString controlsState() const;
    std::optional<QString> m_unchanged;

    QObject* thisObjObject() const;
    QObject* jseObject() const;
    QObject* stripObject() const;

    bool m_btnOK = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    int m_action = 0;
    QPointer<QObject> m_eform;
    QPointer<datacore::DataObject> m_obj;
    QPointer<db::Connection> m_cnn;
    FormScript* m_jse;
    QWidget* m_body;
    formhost::TabStrip* m_strip;
    widgets::TouchButton* m_ok;
    widgets::TouchButton* m_cancel;
};

} // namespace menuworks
