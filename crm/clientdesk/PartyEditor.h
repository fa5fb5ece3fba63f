#pragma once

#include "data/clientbase/Parties.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QGridLayout;
class QJSEngine;
class QJSValue;
class QTabWidget;

namespace datacore { struct EntityTable; }
namespace db { class Connection; }
namespace formhost { class FormDefinition; struct Element; }
namespace scriptsrc { class RunawayGuard; }
namespace widgets {
class TouchButton;
class eCtrCiudad;
class eOptionLstField;
class eTextField;
} // namespace widgets

namespace clientdesk {

class Clientdesk;

// What the person and organisation editors share: a person or an
// organisation set up through SetObjects with a connection, the object and
// an action (1 add, 2 edit, 3 nothing to store), shown modally and read
// through BtnOk, which is True only once "&Aceptar" stored the record. The
// fields sit on the two pages of sTb; the bottom panel holds
// "Relaciones", "&Aceptar" and "&Cancelar". The script engine JSE runs the
// hooks "Saved(action,key)" after each store, "OnDiscard()" on
// "&Cancelar" and "validate()" before a store; the close box runs none.
// The switches and defaults come from the library's current facade.
class PartyEditor : public QDialog
{
    Q_OBJECT
public:
    // How long a hook or the extension script may run before it is stopped.
    static constexpr std::chrono::milliseconds kScriptTimeLimit{2000};

private:
    Q_PROPERTY(bool BtnOk MEMBER m_btnOk)
    Q_PROPERTY(QObject* ThisEForm READ ThisEForm)
    Q_PROPERTY(QObject* ThisOBJ READ thisObject)
    Q_PROPERTY(int CurrentAction READ CurrentAction)
public:
    ~PartyEditor() override;

    bool BtnOk() const { return m_btnOk; }
    // The form extension's definition ("<name>.xml" of the facade's
    // extension folder), read when the editor is first set up; nullptr
    // without one. Its script ("<name>.js") runs in JSE. Only files the
    // facade's extension source trusts load (see LoadExtension).
    QObject* ThisEForm() const;
    clientbase::PartyEntity* ThisOBJ() const { return m_obj.data(); }
    int CurrentAction() const { return m_action; }
    QJSEngine* JSE() const { return m_jse; }
    QTabWidget* sTb() const { return m_tabs; }

    Q_INVOKABLE void AddNew();
    Q_INVOKABLE void Edit();
    Q_INVOKABLE void ShowObject(QObject* obj);
    Q_INVOKABLE void InitInterface();
    Q_INVOKABLE void SetObjects(db::Connection* Cnn, QObject* obj, int Action);
    // The connection of the library's current root; nullptr without one.
    Q_INVOKABLE db::Connection* ADOCnn() const;
    Q_INVOKABLE bool Save();
    Q_INVOKABLE bool Validate();
    Q_INVOKABLE void CancelButton();
    Q_INVOKABLE void OkButton();
    Q_INVOKABLE void ClearData();
    Q_INVOKABLE void PutData();
    // Controls into ThisOBJ; False (with the cause kept for OkButton) stops
    // the save.
    Q_INVOKABLE bool GetData();
    Q_INVOKABLE void UnlockControls();

protected:
    explicit PartyEditor(const QString& name, QWidget* parent);

    // One field: what shows the object's value and what stores it back.
    struct Binding
    {
        QWidget* control;
        std::function<void(clientbase::PartyEntity&)> put;
        std::function<bool(clientbase::PartyEntity&)> get;
    };
    // One rule of Validate: it fails when `fails` answers true.
    struct Rule
    {
        std::function<bool()> fails;
        QString message;
        QWidget* focus;
    };

    // Field makers: each places its control on the page, in the next cell
    // of its grid, and adds its binding in the order of the calls.
    widgets::eTextField* textField(int page, const QString& name, const QString& caption, bool trimmed = false);
    widgets::eOptionLstField* referenceField(int page, const QString& name, const QString& caption,
                                             const QString& member);
    widgets::eOptionLstField* valueField(int page, const QString& name, const QString& caption,
                                         const QString& member);
    widgets::eCtrCiudad* cityField(int page);
    // An option list whose selected key is `shown` of the object and goes
    // back through `store`.
    widgets::eOptionLstField* optionField(int page, const QString& name, const QString& caption,
                                          std::function<qint32(clientbase::PartyEntity&)> shown,
                                          std::function<void(clientbase::PartyEntity&, qint32)> store);
    // A control that no binding copies (ctrlColonia), or one with its own.
    void place(int page, QWidget* control, int columnSpan = 1);
    void bind(Binding binding) { m_bindings.append(std::move(binding)); }

    // The editor's own parts.
    virtual clientbase::PartyEntity* takeObject(QObject* obj) const = 0;
    virtual void fillLists() = 0;
    virtual qint32 categoryDefault(const Clientdesk& facade) const = 0;
    virtual QList<Rule> rules(const Clientdesk& facade) = 0;
    virtual void afterGetData(clientbase::PartyEntity&) {}
    virtual int partyKind() const = 0;
    virtual QString relationsCaption() const = 0;
    // The table of the editor's data object: the fields it describes are
    // the editor's own, which no extension binds.
    virtual const datacore::EntityTable& partyTable() const = 0;
    // The executive and category defaults of the current facade.
    void selectDefaults();
    // Run by InitInterface after the defaults are chosen.
    virtual void lockDefaults() {}
    // The category, executive and city rules both editors end with.
    QList<Rule> lastRules(const Clientdesk& facade, bool requireExecutive);

    widgets::eOptionLstField* categoria() const { return m_categoria; }
    widgets::eOptionLstField* ejecutivo() const { return m_ejecutivo; }
    widgets::eCtrCiudad* ciudad() const { return m_ciudad; }
    void setCategoria(widgets::eOptionLstField* f) { m_categoria = f; }
    void setEjecutivo(widgets::eOptionLstField* f) { m_ejecutivo = f; }
    // The texts of a text field, as it holds it and trimmed.
    static QString textOf(const widgets::eTextField* field);
    static bool blank(const widgets::eTextField* field);
    // Evaluates a hook; its result and any failure are ignored.
    void evalHook(const QString& call);

public:
    // Loads the form extension, once: the definition and then its script,
    // each only as the facade's extension source verified it (in a trusted
    // folder, signed by this installation and unchanged since); a file
    // missing, unsigned or changed loads nothing of itself, and a script
    // without its definition does not run. A script that runs too long is
    // stopped. Run by InitInterface.
    void LoadExtension();

private:
    QObject* thisObject() const;
    // Evaluates in JSE, stopped after kScriptTimeLimit.
    QJSValue evaluate(const QString& code);
    void relations();
    void reportFailedSave();
    // The definition's tabs as pages after the editor's own, each with the
    // controls that follow it (those before any tab on the first page); an
    // extended control is made and bound to its field, a control the
    // editor has is registered as it stands.
    void buildExtension(formhost::FormDefinition& eform);
    int addPage(const QString& caption);
    // The binding of an extended control to a user field of the object;
    // "" when it binds none: no field, no plain column name, a system field
    // or one of the editor's own (those are named in `refused`).
    QString extensionField(const formhost::Element& e, QStringList& refused) const;
    void bindExtended(QWidget* control, const formhost::Element& e, const QString& field);

    bool m_btnOk = false;
    int m_action = 0;
    QPointer<clientbase::PartyEntity> m_obj;
    QPointer<db::Connection> m_cnn;
    QString m_runtimeError;
    QJSEngine* m_jse;
    std::unique_ptr<scriptsrc::RunawayGuard> m_guard;
    QPointer<formhost::FormDefinition> m_eform;
    bool m_extensionTried = false;
    QTabWidget* m_tabs;
    QList<QGridLayout*> m_grids;
    QList<int> m_cells;
    QList<Binding> m_bindings;
    widgets::eOptionLstField* m_categoria = nullptr;
    widgets::eOptionLstField* m_ejecutivo = nullptr;
    widgets::eCtrCiudad* m_ciudad = nullptr;
    widgets::TouchButton* m_relaciones;
};

// The person editor ("dlgPersona"): surnames and name are stored trimmed
// and give the search key AutoID; a category is required, the rest as the
// current facade's switches say.
class dlgPersona : public PartyEditor
{
    Q_OBJECT
public:
    explicit dlgPersona(QWidget* parent = nullptr);

protected:
    clientbase::PartyEntity* takeObject(QObject* obj) const override;
    void fillLists() override;
    qint32 categoryDefault(const Clientdesk& facade) const override;
    QList<Rule> rules(const Clientdesk& facade) override;
    void afterGetData(clientbase::PartyEntity& obj) override;
    int partyKind() const override;
    QString relationsCaption() const override;
    const datacore::EntityTable& partyTable() const override;
};

// The organisation editor ("dlgOrganizacion"): every text stored as typed,
// no search key; the executive field is locked while the facade's
// PK_DefaultEjecutivo is above 0.
class dlgOrganizacion : public PartyEditor
{
    Q_OBJECT
public:
    explicit dlgOrganizacion(QWidget* parent = nullptr);

protected:
    clientbase::PartyEntity* takeObject(QObject* obj) const override;
    void fillLists() override;
    qint32 categoryDefault(const Clientdesk& facade) const override;
    QList<Rule> rules(const Clientdesk& facade) override;
    int partyKind() const override;
    QString relationsCaption() const override;
    const datacore::EntityTable& partyTable() const override;
    void lockDefaults() override;
};

// Puts the dialogs of the library in its dialog factory ("dlgPersona",
// "dlgOrganizacion", "dlgBuscar", "dlgRel", "dlgPRelacion", "dlgTR",
// "dlgPTR").
void registerDialogs();

} // namespace clientdesk
