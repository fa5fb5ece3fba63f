#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace datacore { class DataObject; }
namespace db { class Connection; }
namespace formhost { class FormDefinition; class TabStrip; struct Element; }
namespace scriptsrc { class ScriptSource; }

namespace menuworks {

// What the engine reads of a form it extends. Every editor form
// (EditorForm) offers it; a widget that does not is left as it is.
class ExtensibleForm
{
public:
    virtual ~ExtensibleForm() = default;
    // The extended form built for it (none before BuildExtendedForm).
    virtual QObject* ThisEForm() const = 0;
    // The tab strip the extension's tabs go into.
    virtual formhost::TabStrip* sTb() const = 0;
    // The data object whose user fields the extended controls bind.
    virtual datacore::DataObject* ThisObj() const = 0;
    // The fields the form's own controls edit, which no extended control
    // may bind.
    virtual QStringList ownFields() const = 0;
    // The connection of the catalogue's data-access object, and the one the
    // form was handed; the script gets the first, else the second.
    virtual db::Connection* ADOCnn() const = 0;
    virtual db::Connection* connection() const = 0;
};

// The form-extension engine. An installation extends an editor form by
// putting a definition file named after the form (its object name + ".xml")
// into the extended-form folder (cTolvenaCat::SetXMLPath): the form then
// shows extra tabs and controls bound to user fields of its data object. A
// script file of the same name (".js") adds behaviour through hooks.
//
// Every editor calls these at fixed points of its life, handing over the
// form itself (an ExtensibleForm): the extended form is built when the editor
// loads, its interface set up with the editor's, its data moved with the
// object's, it is cleared, locked and unlocked with the editor's controls,
// asked before a save, and disposed when the editor unloads. A form without
// a definition gets nothing built, and validation lets every save go on.
//
// Nothing here reaches the person but one refusal: a step that fails is
// skipped and the next one runs. Only the known control classes are made, a
// field binds only when its name is a plain column name (and no system
// field), and files load only from inside the extended-form folder. An
// extended control that binds a field the editor's own controls edit
// (EditorForm::ownFields) is refused that binding when the definition loads,
// with a message naming the field; the rest of the definition loads.
QObject* BuildExtendedForm(QWidget* form);
void InitExtendedInterface(QWidget* form);
void PutExtendedData(QWidget* form);
void GetExtendedData(QWidget* form);
void ClearExtendedForm(QWidget* form);
void LockExtendedForm(QWidget* form);
void UnlockExtendedForm(QWidget* form);
void DisposeExtendedForm(QWidget* form);
// Binds the user fields of the extended controls to the form's data object:
// a field it lacks gets a new descriptor; one it knows keeps its value.
void BindUserFields(QWidget* form);
// Styles a made or found control from its definition's properties.
void CreateExtendedControl(QWidget* control, const formhost::Element& definition);
// The first control of the form with that name (without regard to case).
QWidget* FindFormControl(const QString& name, QWidget* form);
// A field type code (0-6) as the data layer's type name and as the column
// type number.
QString FieldTypeToVBType(int typeCode);
QString FieldTypeToADOType(int typeCode);

// The definition cache: on when the workstation setting Catalogkit / Config
// / Cache is a number that rounds to anything but 0 (it is "1" unless set).
// The cache exists only after the first ClearFormCache and no routine ever
// stores a definition in it, so every build reads its files.
bool IsFormCacheEnabled();
formhost::FormDefinition* FindCachedFormDef(const QString& formName);
void ClearFormCache();

// --- scripts ----------------------------------------------------------------
// Loads the form's script (its object name + ".js", beside the definition)
// into its script control, once the definition was read: only a file inside
// the extended-form folder whose contents the script-source administrator
// trusts, and only when it is not blank. The script gets "eBasic",
// "ThisForm" (the definition's dialog object, bound to the form) and
// "ADOCnn" (the form's connection).
void LoadFormScript(QWidget* form, formhost::FormDefinition* definition);
// Evaluates a hook call in the form's script control; its result and any
// failure (also a run-away call, interrupted) are ignored.
void EvalFormHook(QWidget* form, const QString& hook);
// "validate()": true when the script answers true, or when it has no such
// function or fails; false for false, nothing or any text that is no
// Boolean. The engine shows nothing: a script that refuses tells why.
bool ValidateExtendedForm(QWidget* form);

// The administrator that tells which script files may run; the host hands
// its own. Without one no extension script runs.
void SetExtensionScriptSource(scriptsrc::ScriptSource* source);

} // namespace menuworks
