/*
 * Builds and drives the modal editors for a person and an organisation. The shared base makes the
 * tabs, buttons and script engine; derived constructors add fields and tie them to the record
 * through bindings, pairs of functions that put a value on the screen and get it back. SetObjects
 * prepares lists and defaults, takes the record and shows it; OkButton runs Save, which validates,
 * writes the bindings into the record and stores it. A derived constructor must create the city,
 * category and executive fields, since the base uses them directly. An optional definition and
 * script add controls and hooks along that path.
 */
#include "crm/clientdesk/PartyEditor.h"

#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/RelationDialogs.h"
#include "crm/clientdesk/dlgBuscar.h"
#include "crm/clientdesk/mdlGeneral.h"
#include "data/clientbase/Parties.h"
#include "framework/db/Connection.h"
#include "framework/datacore/SqlCommandBuilder.h"
#include "framework/datacore/clsTypeInfo.h"
#include "framework/formhost/FormControls.h"
#include "framework/formhost/FormDefinition.h"
#include "framework/formhost/FormLayout.h"
#include "framework/scriptsrc/RunawayGuard.h"
#include "framework/scriptsrc/ScriptSource.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CityPicker.h"
#include "framework/widgets/FieldControls.h"
#include "framework/widgets/TouchButton.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJSEngine>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace clientdesk {

namespace {

// Width of each page's grid in cells; place() turns a running cell number into a row and a column
// with it.
constexpr int kColumns = 4;
// Written as the meta-object lists signatures, without const, reference or spaces. It has to
// follow the facade's method: if the arguments change there and not here, the lookup in
// InitInterface fails and the relations button is hidden.
constexpr const char* kEditRelaciones = "EditRelaciones(int,int,QString)";

// Answers nullptr when the member's value is not a data object; keyOf then reads it as key 0 and
// reload does nothing, so callers need no check of their own.
datacore::DataObject* referenceOf(clientbase::PartyEntity& obj, const QString& member)
{
    return qobject_cast<datacore::DataObject*>(obj.FieldbyName(member).value<QObject*>());
}

qint32 keyOf(datacore::DataObject* ref)
{
    return ref ? static_cast<qint32>(ref->Sys_PK()) : 0;
}

// Reloads the reference by the key on its parent's connection; a key of 0,
// or one that loads nothing, leaves it with no row (Sys_PK 0).
void reload(datacore::DataObject* ref, qint32 key)
{
    if (ref)
        ref->LoadFromADOConnection(key, QString(), nullptr, 1);
}

} // namespace

// Makes the parts both editors share. No record, list or setting is touched here: the derived
// constructor still has to add its fields, and SetObjects does the rest once the virtual methods
// of the derived class can be reached.
PartyEditor::PartyEditor(const QString& name, QWidget* parent)
    : QDialog(parent), m_jse(new QJSEngine(this)), m_guard(std::make_unique<scriptsrc::RunawayGuard>()),
      m_tabs(new QTabWidget(this))
{
    // The name is more than a label: LoadExtension builds the extension's file names from it, so
    // "dlgPersona" leads to "dlgPersona.xml" and "dlgPersona.js".
    setObjectName(name);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    m_jse->setObjectName(QStringLiteral("JSE"));
    m_tabs->setObjectName(QStringLiteral("sTb"));
    // Tabs a finger can hit.
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 140px; min-height: 48px; padding: 0 12px; }"));
    // These two pages get the indexes 0 and 1, which the derived constructors pass as page
    // numbers, so their order matters. Pages of an extension follow from index 2.
    addPage(QStringLiteral("General"));
    addPage(QStringLiteral("sp1"));

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("picBottom"));
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_relaciones = new widgets::TouchButton(QStringLiteral("Relaciones"), bottom);
    m_relaciones->setObjectName(QStringLiteral("cmdRelaciones"));
    auto* ok = new widgets::TouchButton(QStringLiteral("&Aceptar"), bottom);
    ok->setObjectName(QStringLiteral("cmdOk"));
    auto* cancel = new widgets::TouchButton(QStringLiteral("&Cancelar"), bottom);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_relaciones);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(m_relaciones, &widgets::TouchButton::clicked, this, &PartyEditor::relations);
    connect(ok, &widgets::TouchButton::clicked, this, &PartyEditor::OkButton);
    connect(cancel, &widgets::TouchButton::clicked, this, &PartyEditor::CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(bottom);
}

// Defaulted in this file, where RunawayGuard is a complete type, as the unique_ptr that holds it
// needs for its deletion.
PartyEditor::~PartyEditor() = default;

// Answers the new tab's index. The grid and the cell counter are appended together with the tab,
// so one index serves the tab, m_grids and m_cells; a tab added or removed by another way would
// break that match. The object name counts from 1: the first page is "sTbPagina1".
int PartyEditor::addPage(const QString& caption)
{
    auto* widget = new QWidget(m_tabs);
    widget->setObjectName(QStringLiteral("sTbPagina%1").arg(m_tabs->count() + 1));
    auto* grid = new QGridLayout(widget);
    grid->setAlignment(Qt::AlignTop);
    m_grids.append(grid);
    m_cells.append(0);
    return m_tabs->addTab(widget, caption);
}

// Null until the extension's definition has been loaded, and for an editor that has none.
QObject* PartyEditor::ThisEForm() const
{
    return m_eform.data();
}

// The one way script runs in this editor, for the extension itself and for its hooks. The guard is
// armed around the call with a time limit, so a script that loops forever cannot hold the dialog.
// Errors come back as an error value and are not thrown.
QJSValue PartyEditor::evaluate(const QString& code)
{
    m_guard->arm(m_jse, kScriptTimeLimit);
    QJSValue value = m_jse->evaluate(code);
    // An interrupted engine stays interrupted and would refuse whatever is evaluated next, so the
    // flag is cleared for the later hooks to run.
    if (m_guard->disarm())
        m_jse->setInterrupted(false);
    return value;
}

// Loads the definition first, builds its controls, and then runs the script, so that code at the
// script's top level already finds the controls in place. Without a facade, a source or a folder
// the editor keeps its built-in form.
void PartyEditor::LoadExtension()
{
    if (m_extensionTried)
        return;
    // Set before anything can fail: SetObjects may be called again on the same editor, and a
    // second pass would add the pages and bindings twice. An editor first opened without a source
    // therefore stays without its extension.
    m_extensionTried = true;
    const Clientdesk* facade = currentFacade();
    const scriptsrc::ScriptSource* source = facade ? facade->extensionSource() : nullptr;
    const QString folder = facade ? facade->GetXMLPath().trimmed() : QString();
    if (!source || folder.isEmpty())
        return;
    // The file names are the form's own; the source reads each file once
    // and answers exactly the text it checked, or "" when it refuses it.
    const QString base = source->ResolvePath(folder) + QLatin1Char('/') + objectName();
    const QString definition = source->Verify(base + QStringLiteral(".xml"));
    if (definition.isEmpty())
        return;
    auto* eform = new formhost::FormDefinition(this);
    if (!eform->Load(definition)) {
        delete eform;
        return;
    }
    m_eform = eform;
    if (!eform->Caption().isEmpty())
        setWindowTitle(eform->Caption());
    buildExtension(*eform);
    // A script that is refused or blank does not undo the definition: its caption, pages and
    // controls are already in place and stay.
    const QString script = source->Verify(base + QStringLiteral(".js"));
    if (script.trimmed().isEmpty())
        return;
    formhost::DlgForm* form = eform->dlgForm();
    form->Bind(this);
    // Must come before newQObject, which would otherwise let the engine's garbage collector delete
    // a form that has no parent.
    QJSEngine::setObjectOwnership(form, QJSEngine::CppOwnership);
    m_jse->globalObject().setProperty(QStringLiteral("ThisForm"), m_jse->newQObject(form));
    evaluate(script);
}

// Walks the definition's elements in order. An element that is no control opens a new page, and
// the controls after it go there; those before the first such element land on page 0, "General".
// Each control element leads to one Register call, with nullptr when there is no control to give.
void PartyEditor::buildExtension(formhost::FormDefinition& eform)
{
    formhost::DlgForm* form = eform.dlgForm();
    QHash<QString, QWidget*> controls = formhost::controlsByName(this);
    QStringList refused;
    int page = 0;
    for (const formhost::Element& e : eform.eControls()) {
        if (!e.isControl()) {
            page = addPage(e.caption);
            continue;
        }
        // Names are compared without regard to case, so "ctrlemail" finds the editor's own
        // "ctrlEMail".
        QWidget* control = controls.value(e.name.toCaseFolded());
        if (!e.extended || control) {
            // A control the editor has stays where it is; a name it has is
            // never made a second time.
            form->Register(e.extended ? nullptr : control);
            continue;
        }
        control = formhost::createControl(e.classId, e.name, m_tabs->widget(page), this);
        form->Register(control);
        if (!control)
            continue;
        // Added to the table at once, so that a later element with the same name is treated as
        // already present.
        controls.insert(e.name.toCaseFolded(), control);
        // The date is set before the definition's properties are applied, so a value given there
        // wins over today.
        if (e.classId.compare(QLatin1String(formhost::kDateFieldId), Qt::CaseInsensitive) == 0)
            control->setProperty("Value", QDate::currentDate());
        // Each named property goes to the control's property of that name,
        // or to its inner object's (a field control's styling), when it has
        // one; no property is ever made.
        for (const formhost::PropertyItem& item : e.properties) {
            const QByteArray name = item.name.toLatin1();
            QObject* target = control->metaObject()->indexOfProperty(name.constData()) >= 0
                                  ? static_cast<QObject*>(control)
                                  : formhost::innerObject(control);
            if (target && target->metaObject()->indexOfProperty(name.constData()) >= 0)
                target->setProperty(name.constData(), item.value);
        }
        place(page, control);
        // An empty answer leaves the control on the page without a binding: it can be used by the
        // script, but nothing of it is read from or written to the record.
        const QString field = extensionField(e, refused);
        if (!field.isEmpty())
            bindExtended(control, e, field);
    }
    // The refused bindings are gathered during the walk and told in one message, not one box per
    // control.
    if (!refused.isEmpty())
        ui::msgBox(this,
                   QStringLiteral("La ampliación de %1 liga controles a campos que este formulario ya edita: %2. Esos "
                                  "controles se muestran sin ligar.")
                       .arg(objectName(), refused.join(QStringLiteral(", "))),
                   ui::Icon::Warning);
}

// Answers the column the control may be bound to, or an empty text. An empty name, type code 6, a
// name that is no identifier or a system field such as "sys_pk" is passed over without a word; a
// field the party's own table describes is also added to refused, because two controls writing the
// same field would overwrite each other.
QString PartyEditor::extensionField(const formhost::Element& e, QStringList& refused) const
{
    const QString field = e.fieldName.trimmed();
    // Only a plain column name that is no system field, and that the
    // object's class does not describe, is a user field.
    if (field.isEmpty() || e.typeCode == 6 || !datacore::SqlCommandBuilder::isIdentifier(field)
        || field.startsWith(QLatin1String("Sys_"), Qt::CaseInsensitive))
        return {};
    for (const datacore::FieldSpec& spec : partyTable().fields)
        if (spec.name.compare(field, Qt::CaseInsensitive) == 0 || spec.column.compare(field, Qt::CaseInsensitive) == 0) {
            // One entry reads like «EMail» (txtCorreo): the field, then the control that asked for
            // it.
            refused << QStringLiteral("«%1» (%2)").arg(field, e.name);
            return {};
        }
    return field;
}

// Ties one control to a user field through the property the definition names, or "Value" when it
// names none. A control without that property is left unbound. The functions take their data by
// value, because they run long after the definition's element has gone out of scope.
void PartyEditor::bindExtended(QWidget* control, const formhost::Element& e, const QString& field)
{
    const QString named = e.valueProperty.trimmed();
    const QByteArray property = (named.isEmpty() ? QStringLiteral("Value") : named).toLatin1();
    if (control->metaObject()->indexOfProperty(property.constData()) < 0)
        return;
    const int type = e.typeCode;
    const QString fallback = e.defaultText;
    // A new object, or one whose row has no such column loaded, gets the
    // field with the definition's default.
    const auto ensure = [field, type, fallback](clientbase::PartyEntity& obj) {
        if (obj.FindField(field))
            return;
        auto* info = new datacore::clsTypeInfo;
        info->setClassField(field);
        info->setTableField(field);
        // These codes are matched again in the switch that stores the value; a code added to one
        // place needs the other as well. Whatever has no case, code 1 included, is treated as
        // text.
        info->setClassType(type == 0   ? QStringLiteral("Boolean")
                           : type == 2 ? QStringLiteral("Double")
                           : type == 3 ? QStringLiteral("Long")
                           : type == 4 || type == 5 ? QStringLiteral("Date")
                                                    : QStringLiteral("String"));
        info->setDefaultVal(fallback);
        info->setValue(fallback);
        // The marks are set after the value, so a field that holds just its default starts out as
        // empty and unmodified.
        info->setIsEmpty(true);
        info->setIsModified(false);
        info->setIsRequired(false);
        info->setLoaded(false);
        obj.appendField(info);
    };
    // The control is watched and not held by a plain pointer, so the binding can outlive it.
    QPointer<QWidget> shown(control);
    bind({control,
          [shown, property, field, fallback, ensure](clientbase::PartyEntity& obj) {
              ensure(obj);
              QVariant value = obj.FieldbyName(field);
              // The test is on the text: a stored number 0 reads as "0" and is shown, while a null
              // or an empty text gives way to the definition's default.
              if (!value.isValid() || value.isNull() || value.toString().isEmpty())
                  value = fallback;
              // A date field with nothing to show keeps the day it shows.
              if (!shown || (value.toString().isEmpty() && shown->property(property.constData()).typeId() == QMetaType::QDate))
                  return;
              shown->setProperty(property.constData(), value);
          },
          [shown, property, field, type, ensure](clientbase::PartyEntity& obj) {
              // A control that is gone has nothing to store, and answering true lets the rest of
              // the save go on.
              if (!shown)
                  return true;
              ensure(obj);
              const QVariant value = shown->property(property.constData());
              switch (type) {
              // A numeric test, so a property that answers 2 is stored as True just as 1 is, and 0
              // as False.
              case 0: obj.setFieldbyName(field, value.toInt() != 0); break;
              case 2: obj.setFieldbyName(field, value.toDouble()); break;
              case 3: obj.setFieldbyName(field, value.toLongLong()); break;
              case 4:
              // A property that answers a plain date becomes that day at midnight.
              case 5: obj.setFieldbyName(field, value.toDateTime()); break;
              default: obj.setFieldbyName(field, value.toString()); break;
              }
              return true;
          }});
}

// Null before a record was taken, and again once that record has been destroyed.
QObject* PartyEditor::thisObject() const
{
    return m_obj.data();
}

// Puts the control in the page's next free cells, left to right and then down. A span that does
// not fit in what is left of the row starts a new one: with the counter at 3 and a span of 2, 3 +
// 2 exceeds 4, so the counter moves to 4, the control gets row 1, columns 0 and 1, and the counter
// ends at 6. Spans have to lie between 1 and 4. The order of the calls is therefore the layout.
void PartyEditor::place(int page, QWidget* control, int columnSpan)
{
    int& cell = m_cells[page];
    if (cell % kColumns + columnSpan > kColumns)
        cell += kColumns - cell % kColumns;
    m_grids[page]->addWidget(control, cell / kColumns, cell % kColumns, 1, columnSpan);
    cell += columnSpan;
}

// Makes a text field and binds it to the member of the same name. The object is called "ctrl" plus
// that name, and the rules, captions and scripts look it up by it. With trimmed, outer spaces are
// dropped when the value is stored, while the box keeps what was typed.
widgets::eTextField* PartyEditor::textField(int page, const QString& name, const QString& caption, bool trimmed)
{
    auto* field = new widgets::eTextField(caption, m_tabs->widget(page));
    field->setObjectName(QStringLiteral("ctrl") + name);
    place(page, field);
    // The binding holds the field by plain pointer, so a field made here must live as long as the
    // editor; being a child of the page, it does unless someone deletes it.
    bind({field, [field, name](clientbase::PartyEntity& obj) { field->setValue(obj.FieldbyName(name).toString()); },
          [field, name, trimmed](clientbase::PartyEntity& obj) {
              obj.setFieldbyName(name, trimmed ? field->Value().trimmed() : field->Value());
              return true;
          }});
    return field;
}

// The common ground of referenceField and valueField, which differ just in how they read and store
// the key. Unlike textField it takes the full object name, "ctrl" included.
widgets::eOptionLstField* PartyEditor::optionField(int page, const QString& name, const QString& caption,
                                                   std::function<qint32(clientbase::PartyEntity&)> shown,
                                                   std::function<void(clientbase::PartyEntity&, qint32)> store)
{
    auto* field = new widgets::eOptionLstField(caption, m_tabs->widget(page));
    field->setObjectName(name);
    place(page, field);
    bind({field, [field, shown](clientbase::PartyEntity& obj) { field->setSelectedKey(shown(obj)); },
          [field, store](clientbase::PartyEntity& obj) {
              store(obj, field->SelectedKey());
              return true;
          }});
    return field;
}

// For members that are objects: the list shows the key of the referenced row, and storing loads
// the reference anew by the chosen key, so the record then holds the whole row and not just its
// number.
widgets::eOptionLstField* PartyEditor::referenceField(int page, const QString& name, const QString& caption,
                                                      const QString& member)
{
    return optionField(
        page, name, caption, [member](clientbase::PartyEntity& obj) { return keyOf(referenceOf(obj, member)); },
        [member](clientbase::PartyEntity& obj, qint32 key) { reload(referenceOf(obj, member), key); });
}

// For members that are plain numbers: the chosen key itself is the value, with nothing loaded.
widgets::eOptionLstField* PartyEditor::valueField(int page, const QString& name, const QString& caption,
                                                  const QString& member)
{
    return optionField(
        page, name, caption, [member](clientbase::PartyEntity& obj) { return obj.FieldbyName(member).toInt(); },
        [member](clientbase::PartyEntity& obj, qint32 key) { obj.setFieldbyName(member, key); });
}

// Also sets m_ciudad, which InitInterface and lastRules use without a test, so each editor has to
// call this in its constructor.
widgets::eCtrCiudad* PartyEditor::cityField(int page)
{
    m_ciudad = new widgets::eCtrCiudad(QStringLiteral("Ciudad"), m_tabs->widget(page));
    m_ciudad->setObjectName(QStringLiteral("ctrlICiudad"));
    place(page, m_ciudad);
    auto* field = m_ciudad;
    bind({field, [field](clientbase::PartyEntity& obj) { field->setCiudad(keyOf(obj.ICiudad())); },
          [field](clientbase::PartyEntity& obj) {
              reload(obj.ICiudad(), field->Ciudad());
              return true;
          }});
    return field;
}

QString PartyEditor::textOf(const widgets::eTextField* field)
{
    return field ? field->Value() : QString();
}

// Spaces alone count as blank, and so does a missing field, since textOf answers an empty text for
// nullptr. A rule whose field is not found by its name would thus refuse each save.
bool PartyEditor::blank(const widgets::eTextField* field)
{
    return textOf(field).trimmed().isEmpty();
}

// Calls a function of the extension by its text and drops the answer. A function the script does
// not define gives an error value that nobody reads, so an extension can define just the hooks it
// wants.
void PartyEditor::evalHook(const QString& call)
{
    evaluate(call);
}

// The connection of the current root, used to fill the lists. It is not the one given to
// SetObjects, which goes to the record; without a root it is null.
db::Connection* PartyEditor::ADOCnn() const
{
    clientbase::Clientbase* root = currentRoot();
    return root ? root->ADOCnn() : nullptr;
}

// Settings are read by property name, and an unknown name reads as 0 without any error, so
// renaming a property of the facade has to be followed here.
void PartyEditor::selectDefaults()
{
    if (const Clientdesk* facade = currentFacade()) {
        m_ejecutivo->setSelectedKey(facade->property("PK_DefaultEjecutivo").toInt());
        m_categoria->setSelectedKey(categoryDefault(*facade));
    }
}

// The checks both editors end with, in this order: category, executive when required, city. Each
// condition reads its control when it is run, while the settings are copied when the list is made.
QList<PartyEditor::Rule> PartyEditor::lastRules(const Clientdesk& facade, bool requireExecutive)
{
    // The city control's key is compared with this one value. With the setting at its initial 0, a
    // control that answers 0 is refused.
    const qint32 invalidCity = facade.property("InvalidCity").toInt();
    return {
        {[this] { return m_categoria->SelectedKey() <= 0; }, QStringLiteral("Debe seleccionar una categoría."),
         m_categoria},
        {[this, requireExecutive] { return requireExecutive && m_ejecutivo->SelectedKey() <= 0; },
         QStringLiteral("Debe seleccionar un ejecutivo"), m_ejecutivo},
        {[this, invalidCity] { return m_ciudad->Ciudad() == invalidCity; },
         QStringLiteral("Ciudad incorrecta.\r\n\r\n") + facade.property("MessageInvalidCity").toString(), m_ciudad},
    };
}

// Gets the form ready before any record is shown, in an order that counts: the extension first, so
// that its controls and its initInterface function exist; then the lists, since a default can be
// chosen only from a filled list; then the defaults and their locks; the hook last, so that it
// sees the finished form and may change it.
void PartyEditor::InitInterface()
{
    LoadExtension();
    const Clientdesk* facade = currentFacade();
    if (facade)
        m_ciudad->SetLands(facade->UILands());
    // The relations are offered only where the facade can show them.
    m_relaciones->setVisible(facade && facade->metaObject()->indexOfMethod(kEditRelaciones) >= 0);
    fillLists();
    selectDefaults();
    lockDefaults();
    evalHook(QStringLiteral("initInterface()"));
}

// The entry the facade calls by name. The interface is prepared even when the object is null or of
// the other kind; in that case the editor stops after ClearData and takes no record.
void PartyEditor::SetObjects(db::Connection* Cnn, QObject* obj, int Action)
{
    m_cnn = Cnn;
    m_action = Action;
    InitInterface();
    clientbase::PartyEntity* entity = takeObject(obj);
    if (!entity) {
        ClearData();
        return;
    }
    m_obj = entity;
    // The connection has to be in place before AddNew and PutData, because references are reloaded
    // through their parent's connection.
    if (Cnn)
        entity->setADOCnn(Cnn);
    if (Action == clientdesk::AddNew)
        entity->AddNew();
    PutData();
}

// Does not empty the controls: it puts the held record's values back and then chooses the facade's
// default executive and category over them.
void PartyEditor::ClearData()
{
    if (m_obj)
        for (const Binding& b : std::as_const(m_bindings))
            b.put(*m_obj);
    selectDefaults();
    evalHook(QStringLiteral("OnClear()"));
}

// ClearData leaves the defaults chosen, so the bindings run once more to let the record win. With
// a default category of 3 and a record in category 7, the list stands at 3 after ClearData and at
// 7 after the second pass.
void PartyEditor::PutData()
{
    ClearData();
    if (m_obj)
        for (const Binding& b : std::as_const(m_bindings))
            b.put(*m_obj);
    evalHook(QStringLiteral("OnPutData()"));
}

// Writes the screen into the record in the order the bindings were made. A binding that answers
// false stops the pass, and what the earlier ones wrote stays in the record. Nothing is stored in
// the database here.
bool PartyEditor::GetData()
{
    if (!m_obj)
        return false;
    for (const Binding& b : std::as_const(m_bindings))
        if (!b.get(*m_obj))
            return false;
    // Runs after the bindings because it derives values from what they have just written.
    afterGetData(*m_obj);
    evalHook(QStringLiteral("OnGetData()"));
    return true;
}

// Runs the editor's rules in order and stops at the first that fails, so the person sees one
// message at a time and the focus goes to the field in question. The extension is asked last, once
// the built-in rules hold. The list is made anew for each call, so changed settings count at the
// next save.
bool PartyEditor::Validate()
{
    const Clientdesk* facade = currentFacade();
    if (!facade) {
        m_runtimeError = QStringLiteral("No hay una configuración de clientes activa.");
        return false;
    }
    for (const Rule& rule : rules(*facade))
        if (rule.fails()) {
            ui::msgBox(this, rule.message, ui::Icon::None, ui::Buttons::Ok, displayName());
            if (rule.focus)
                rule.focus->setFocus(Qt::OtherFocusReason);
            return false;
        }
    // The extension's say: a false, nothing or a text that is no Boolean
    // refuses; no such function (or one that fails) lets the save go on.
    const QJSValue answer = evaluate(QStringLiteral("typeof validate === 'function' ? validate() : true"));
    if (answer.isError())
        return true;
    // A number is refused as well: a validate function that answers 1 does not let the save pass.
    return answer.isBool() && answer.toBool();
}

// Validates, fills the record and stores it, without closing the dialog; relations() relies on
// that. Validate runs before the action is tested, so with cNothing its messages still appear
// although nothing is saved.
bool PartyEditor::Save()
{
    const int action = m_action;
    m_runtimeError.clear();
    if (!Validate() || action == clientdesk::cNothing || !m_obj)
        return false;
    if (!GetData())
        return false;
    // Cleared so that what is read after Update belongs to this attempt and not to an earlier one.
    m_obj->lastErr = 0;
    m_obj->lastErrDescrip.clear();
    if (!m_obj->Update()) {
        if (m_obj->lastErr <= 0 && m_obj->lastErrDescrip.isEmpty())
            m_runtimeError = QStringLiteral("No se pudo guardar el registro.");
        return false;
    }
    // The hook is told the action the save began with and the record's key: a new person stored
    // under key 57 gives "Saved(1,57)". It runs before the action turns to Edit.
    evalHook(QStringLiteral("Saved(%1,%2)").arg(action).arg(m_obj->Sys_PK()));
    // Stored once, the record is edited from now on.
    m_action = clientdesk::Edit;
    return true;
}

// Takes the record's own description when it reports an error number above 0, and otherwise the
// editor's text. An empty text shows no box.
void PartyEditor::reportFailedSave()
{
    QString text;
    if (m_obj && m_obj->lastErr > 0)
        text = m_obj->lastErrDescrip;
    else
        text = m_runtimeError;
    if (!text.isEmpty())
        ui::msgBox(this, text, ui::Icon::None, ui::Buttons::Ok, displayName());
}

// Closes the dialog only after a successful save. The flag is set before done(), because the
// facade reads it as BtnOk once the dialog has closed. After a failure the dialog stays open with
// what was typed.
void PartyEditor::OkButton()
{
    if (Save()) {
        m_btnOk = true;
        QDialog::done(QDialog::Accepted);
        return;
    }
    reportFailedSave();
}

// The hook runs while the dialog is still open, so the script can read the controls for the last
// time.
void PartyEditor::CancelButton()
{
    evalHook(QStringLiteral("OnDiscard()"));
    m_btnOk = false;
    QDialog::done(QDialog::Rejected);
}

// Starts a new record in the same dialog. The defaults are chosen again after PutData, whose last
// step put the empty record's values over them.
void PartyEditor::AddNew()
{
    m_action = clientdesk::AddNew;
    if (m_obj)
        m_obj->AddNew();
    PutData();
    selectDefaults();
    UnlockControls();
}

// Switches the action and enables the controls; the record is neither read again nor shown anew.
void PartyEditor::Edit()
{
    m_action = clientdesk::Edit;
    UnlockControls();
}

// An object of the other kind, or null, is ignored and the record already held is shown again.
void PartyEditor::ShowObject(QObject* obj)
{
    if (clientbase::PartyEntity* entity = takeObject(obj))
        m_obj = entity;
    PutData();
}

// Enables the bound controls, including an executive field that lockDefaults had disabled. The
// hook comes last, so a script can lock again what it needs.
void PartyEditor::UnlockControls()
{
    for (const Binding& b : std::as_const(m_bindings))
        b.control->setEnabled(true);
    evalHook(QStringLiteral("OnUnlock()"));
}

// Relations are kept by key, so a record without one has to be stored first, and the person is
// asked before that happens. If the save fails or is declined, the relation screen does not open.
void PartyEditor::relations()
{
    if (!m_obj)
        return;
    if (m_obj->Sys_PK() <= 0) {
        if (ui::msgBox(this,
                       QStringLiteral("Debe guardarse el nuevo registro para poder indicar relaciones. "
                                      "\r\n\r\n¿Guardar ahora el registro?"),
                       ui::Icon::Question, ui::Buttons::YesNo, displayName())
            != ui::Answer::Yes)
            return;
        if (!Save()) {
            reportFailedSave();
            return;
        }
    }
    // Called by name, in line with the test that decides whether the button shows. The kind is 0
    // for a person and 1 for an organisation, the values the facade expects.
    if (Clientdesk* facade = currentFacade())
        QMetaObject::invokeMethod(facade, "EditRelaciones", Q_ARG(int, partyKind()),
                                  Q_ARG(qint32, static_cast<qint32>(m_obj->Sys_PK())),
                                  Q_ARG(QString, relationsCaption()));
}

// --- the person editor --------------------------------------------------------

dlgPersona::dlgPersona(QWidget* parent) : PartyEditor(QStringLiteral("dlgPersona"), parent)
{
    setWindowTitle(QStringLiteral("Persona"));
    textField(0, QStringLiteral("Apellido1"), QStringLiteral("Apellido1"), true);
    textField(0, QStringLiteral("Apellido2"), QStringLiteral("Apellido2"), true);
    textField(0, QStringLiteral("Nombre"), QStringLiteral("Nombre"), true);
    textField(0, QStringLiteral("Tratamiento"), QStringLiteral("Tratamiento"));
    cityField(0);
    textField(0, QStringLiteral("Tel_Trabajo"), QStringLiteral("Tel_Trabajo"));
    textField(0, QStringLiteral("Tel_Movil"), QStringLiteral("Tel_Movil"));
    textField(0, QStringLiteral("Tel_Casa"), QStringLiteral("Tel_Casa"));
    textField(0, QStringLiteral("EMail"), QStringLiteral("EMail"));
    textField(0, QStringLiteral("MSN"), QStringLiteral("MSN"));
    textField(0, QStringLiteral("Domicilio"), QStringLiteral("Domicilio"));
    textField(0, QStringLiteral("CodPostal"), QStringLiteral("CodPostal"));
    setCategoria(referenceField(0, QStringLiteral("ctrlICategoria"), QStringLiteral("ctrlICategoria"),
                                QStringLiteral("ICategoria")));
    setEjecutivo(referenceField(0, QStringLiteral("ctrlIEjecutivo"), QStringLiteral("Ejecutivo"),
                                QStringLiteral("IEjecutivo")));
    valueField(0, QStringLiteral("ctrlSexo"), QStringLiteral("Sexo"), QStringLiteral("Sexo"));
    valueField(0, QStringLiteral("ctrlEdoCivil"), QStringLiteral("Estado civil"), QStringLiteral("EdoCivil"));

    // Bound by hand because the date needs its own treatment of a missing value in both
    // directions.
    auto* birth = new widgets::eDateField(QStringLiteral("FNacimiento"), sTb()->widget(1));
    birth->setObjectName(QStringLiteral("ctrlFNacimiento"));
    place(1, birth);
    bind({birth,
          [birth](clientbase::PartyEntity& obj) {
              // A person never stored has no birth date yet (the record's
              // own default is the day it is made).
              const QDate date = obj.Sys_PK() > 0
                                     ? obj.FieldbyName(QStringLiteral("FNacimiento")).toDateTime().date()
                                     : QDate();
              if (date.isValid())
                  birth->setValue(date);
              else
                  birth->Clear();
          },
          [birth](clientbase::PartyEntity& obj) {
              // A cleared field is stored as a null value, and a valid date as that day at
              // midnight.
              const QDate date = birth->Value();
              obj.setFieldbyName(QStringLiteral("FNacimiento"),
                                 date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant());
              return true;
          }});
    textField(1, QStringLiteral("Codigo"), QStringLiteral("Codigo"));
    referenceField(1, QStringLiteral("ctrlNacionalidad"), QStringLiteral("ctrlNacionalidad"),
                   QStringLiteral("Nacionalidad"));

    auto* notes = new widgets::eMemoField(QStringLiteral("Notas"), sTb()->widget(0));
    notes->setObjectName(QStringLiteral("ctrlNotas"));
    bind({notes, [notes](clientbase::PartyEntity& obj) { notes->setValue(obj.Notas()); },
          [notes](clientbase::PartyEntity& obj) {
              obj.setNotas(notes->Value());
              return true;
          }});
    textField(1, QStringLiteral("Skype"), QStringLiteral("Skype"));
    textField(1, QStringLiteral("EMail2"), QStringLiteral("EMail2"));

    auto* colonia = new widgets::eTextField(QStringLiteral("eTextField "), sTb()->widget(0));
    colonia->setObjectName(QStringLiteral("ctrlColonia"));
    place(0, colonia);
    // The counter of page 0 stands at 17 here; 17 % 4 is 1 and 1 + 2 fits, so the memo takes
    // columns 1 and 2 of row 4. It was bound before it is placed, which is fine, as binding and
    // placing do not depend on each other.
    place(0, notes, 2);
}

// Anything but a Persona gives nullptr, which SetObjects treats as no object. The cast in
// afterGetData relies on this test.
clientbase::PartyEntity* dlgPersona::takeObject(QObject* obj) const
{
    return qobject_cast<clientbase::Persona*>(obj);
}

// Fills each list with the key the record stores: Sys_PK for rows that are loaded as references,
// ID for sex and marital status, which are kept as plain numbers. The fields are found by the
// object names given in the constructor, so a name changed there has to change here.
void dlgPersona::fillLists()
{
    db::Connection* cnn = ADOCnn();
    const QString key = QStringLiteral("Sys_PK");
    FillOptionList(cnn, categoria(), QStringLiteral("Select Sys_PK, Descripcion From CtPersona Order By Descripcion"),
                   QStringLiteral("Descripcion"), key, {}, {}, false);
    FillOptionList(cnn, findChild<widgets::eOptionLstField*>(QStringLiteral("ctrlSexo")),
                   QStringLiteral("Select ID, Const From cMDSexo Order by ID"), QStringLiteral("Const"),
                   QStringLiteral("ID"), {}, {}, false);
    FillOptionList(cnn, findChild<widgets::eOptionLstField*>(QStringLiteral("ctrlEdoCivil")),
                   QStringLiteral("Select ID, Const From cMDEdoCivil Order by ID"), QStringLiteral("Const"),
                   QStringLiteral("ID"), {}, {}, false);
    FillOptionList(cnn, findChild<widgets::eOptionLstField*>(QStringLiteral("ctrlNacionalidad")),
                   QStringLiteral("Select Sys_PK, Nombre From Pais Order by Nombre"), QStringLiteral("Nombre"), key,
                   {}, {}, false);
    FillOptionList(cnn, ejecutivo(), QStringLiteral("Select Sys_PK, Nombre From Agente Order by Nombre"),
                   QStringLiteral("Nombre"), key, {}, {}, false);
}

qint32 dlgPersona::categoryDefault(const Clientdesk& facade) const
{
    return facade.property("PK_PersonaCatDefault").toInt();
}

// The person's own checks come first, surname and name without condition, work telephone and mail
// when the facade requires them, and then the shared ones. The order is the order in which the
// person is told.
QList<PartyEditor::Rule> dlgPersona::rules(const Clientdesk& facade)
{
    auto* apellido = findChild<widgets::eTextField*>(QStringLiteral("ctrlApellido1"));
    auto* nombre = findChild<widgets::eTextField*>(QStringLiteral("ctrlNombre"));
    auto* telefono = findChild<widgets::eTextField*>(QStringLiteral("ctrlTel_Trabajo"));
    auto* email = findChild<widgets::eTextField*>(QStringLiteral("ctrlEMail"));
    const bool reqTel = facade.property("PersonaReqTelefono").toBool();
    const bool reqMail = facade.property("PersonaReqEMail").toBool();
    const bool reqEjecutivo = facade.property("PersonaReqEjecutivo").toBool();
    return QList<Rule>{
        {[apellido] { return blank(apellido); }, QStringLiteral("Indique el primer apellido"), apellido},
        {[nombre] { return blank(nombre); }, QStringLiteral("Indique el nombre"), nombre},
        {[reqTel, telefono] { return reqTel && blank(telefono); }, QStringLiteral("Indique el teléfono de trabajo"),
         telefono},
        {[reqMail, email] { return reqMail && blank(email); },
         QStringLiteral("Indique el correo electrónico principal"), email},
    } + lastRules(facade, reqEjecutivo);
}

// Rebuilds the AutoID on each save from the names just written: "López", "Ruiz" and "Ana" are
// handed to GenAutoID as "LópezRuizAna".
void dlgPersona::afterGetData(clientbase::PartyEntity& obj)
{
    auto& persona = static_cast<clientbase::Persona&>(obj);
    persona.setAutoID(GenAutoID(persona.Apellido1() + persona.Apellido2() + persona.Nombre()));
}

// The fields this table describes are those an extension may not bind a second time.
const datacore::EntityTable& dlgPersona::partyTable() const
{
    return clientbase::Persona::table();
}

int dlgPersona::partyKind() const
{
    return cPersona;
}

// Reads the boxes and not the record, so it shows the names as they stand on the screen. The three
// texts go in with one arg call, so a "%1" typed in a name is not replaced in its turn.
QString dlgPersona::relationsCaption() const
{
    return QStringLiteral("Relaciones de %1 %2 %3")
        .arg(textOf(findChild<widgets::eTextField*>(QStringLiteral("ctrlNombre"))),
             textOf(findChild<widgets::eTextField*>(QStringLiteral("ctrlApellido1"))),
             textOf(findChild<widgets::eTextField*>(QStringLiteral("ctrlApellido2"))));
}

// --- the organisation editor --------------------------------------------------

dlgOrganizacion::dlgOrganizacion(QWidget* parent) : PartyEditor(QStringLiteral("dlgOrganizacion"), parent)
{
    setWindowTitle(QStringLiteral("dlgOrganizacion"));
    setSizeGripEnabled(true);
    textField(0, QStringLiteral("Nombre"), QStringLiteral("Nombre"));
    textField(0, QStringLiteral("NomComercial"), QStringLiteral("NomComercial"));
    cityField(0);
    // One text serves as the caption, the record's member and, after "ctrl", the object's name, so
    // an entry here must be a member the record has.
    for (const char* name : {"Tel1", "Tel2", "Tel3", "Fax", "EMail", "WebSite", "Domicilio", "CodPostal"})
        textField(0, QLatin1String(name), QLatin1String(name));
    setCategoria(referenceField(0, QStringLiteral("ctrlICategoria"), QStringLiteral("Categoría"),
                                QStringLiteral("ICategoria")));
    setEjecutivo(referenceField(0, QStringLiteral("ctrlIEjecutivo"), QStringLiteral("Ejecutivo"),
                                QStringLiteral("IEjecutivo")));
    referenceField(1, QStringLiteral("ctrlNacionalidad"), QStringLiteral("ctrlNacionalidad"),
                   QStringLiteral("Nacionalidad"));
    auto* notes = new widgets::eMemoField(QStringLiteral("Notas"), sTb()->widget(1));
    notes->setObjectName(QStringLiteral("ctrlNotas"));
    bind({notes, [notes](clientbase::PartyEntity& obj) { notes->setValue(obj.Notas()); },
          [notes](clientbase::PartyEntity& obj) {
              obj.setNotas(notes->Value());
              return true;
          }});
    textField(1, QStringLiteral("Codigo"), QStringLiteral("Codigo"));
    // The counter of page 1 stands at 2 and 2 + 4 exceeds 4, so the memo starts a new row and
    // fills the whole of row 1.
    place(1, notes, 4);
    auto* colonia = new widgets::eTextField(QStringLiteral("eTextField "), sTb()->widget(0));
    colonia->setObjectName(QStringLiteral("ctrlColonia"));
    place(0, colonia);
}

// Anything but an Organizacion gives nullptr, which SetObjects treats as no object.
clientbase::PartyEntity* dlgOrganizacion::takeObject(QObject* obj) const
{
    return qobject_cast<clientbase::Organizacion*>(obj);
}

// The categories come from CtOrganizacion, the organisations' own table; their keys are not those
// of the persons' categories.
void dlgOrganizacion::fillLists()
{
    db::Connection* cnn = ADOCnn();
    const QString key = QStringLiteral("Sys_PK");
    FillOptionList(cnn, categoria(),
                   QStringLiteral("Select Sys_PK, Descripcion From CtOrganizacion Order By Descripcion"),
                   QStringLiteral("Descripcion"), key, {}, {}, false);
    FillOptionList(cnn, findChild<widgets::eOptionLstField*>(QStringLiteral("ctrlNacionalidad")),
                   QStringLiteral("Select Sys_PK, Nombre From Pais Order by Nombre"), QStringLiteral("Nombre"), key,
                   {}, {}, false);
    FillOptionList(cnn, ejecutivo(), QStringLiteral("Select Sys_PK, Nombre From Agente Order by Nombre"),
                   QStringLiteral("Nombre"), key, {}, {}, false);
}

qint32 dlgOrganizacion::categoryDefault(const Clientdesk& facade) const
{
    return facade.property("PK_OrgCatDefault").toInt();
}

// With a default executive above 0 the field is disabled, so the person cannot choose another.
// InitInterface calls this after the defaults are chosen; AddNew and Edit enable the field again
// through UnlockControls.
void dlgOrganizacion::lockDefaults()
{
    const Clientdesk* facade = currentFacade();
    if (facade && facade->property("PK_DefaultEjecutivo").toInt() > 0)
        ejecutivo()->setEnabled(false);
}

// The name is always required; the main telephone and the mail depend on the facade's settings for
// organisations. The shared checks follow.
QList<PartyEditor::Rule> dlgOrganizacion::rules(const Clientdesk& facade)
{
    auto* nombre = findChild<widgets::eTextField*>(QStringLiteral("ctrlNombre"));
    auto* telefono = findChild<widgets::eTextField*>(QStringLiteral("ctrlTel1"));
    auto* email = findChild<widgets::eTextField*>(QStringLiteral("ctrlEMail"));
    const bool reqTel = facade.property("OrgReqTelefono").toBool();
    const bool reqMail = facade.property("OrgReqEMail").toBool();
    const bool reqEjecutivo = facade.property("OrgReqEjecutivo").toBool();
    return QList<Rule>{
        {[nombre] { return blank(nombre); }, QStringLiteral("Indique el nombre de la organización"), nombre},
        {[reqTel, telefono] { return reqTel && blank(telefono); },
         QStringLiteral("Indique al menos el teléfono principal"), telefono},
        {[reqMail, email] { return reqMail && blank(email); },
         QStringLiteral("Indique el correo electrónico principal"), email},
    } + lastRules(facade, reqEjecutivo);
}

const datacore::EntityTable& dlgOrganizacion::partyTable() const
{
    return clientbase::Organizacion::table();
}

int dlgOrganizacion::partyKind() const
{
    return cOrganizacion;
}

// Takes the name from the box, so a change not yet saved already shows in the caption.
QString dlgOrganizacion::relationsCaption() const
{
    return QStringLiteral("Relaciones de ") + textOf(findChild<widgets::eTextField*>(QStringLiteral("ctrlNombre")));
}

// Has to run before a dialog is asked for by name. Since setDialogMaker replaces a maker of the
// same name, a test must put its own dialogs in after this call, or they are overwritten.
void registerDialogs()
{
    setDialogMaker(QStringLiteral("dlgPersona"), [](QWidget* parent) { return new dlgPersona(parent); });
    setDialogMaker(QStringLiteral("dlgOrganizacion"), [](QWidget* parent) { return new dlgOrganizacion(parent); });
    setDialogMaker(QStringLiteral("dlgBuscar"), [](QWidget* parent) { return new dlgBuscar(parent); });
    setDialogMaker(QStringLiteral("dlgRel"), [](QWidget* parent) { return new dlgRel(parent); });
    setDialogMaker(QStringLiteral("dlgPRelacion"), [](QWidget* parent) { return new dlgPRelacion(parent); });
    setDialogMaker(QStringLiteral("dlgTR"), [](QWidget* parent) { return new dlgTR(parent); });
    setDialogMaker(QStringLiteral("dlgPTR"), [](QWidget* parent) { return new dlgPTR(parent); });
}

} // namespace clientdesk
