/*
 * Turns a form's XML definition into live tabs and controls, then moves their values to and from
 * the form's data object. BuildExtendedForm comes first, and the editor must then offer its result
 * through ThisEForm, because the later steps find their controls again through extendedControls,
 * which reads the definition from there. Values reach the widgets through writeProperty, which
 * refuses what does not fit, and field names reach the data object only through boundField. The
 * data, clear and lock steps end by calling a script hook. One static Engine is shared by all
 * forms.
 */
#include "backoffice/menuworks/FormExtensions.h"

#include "backoffice/menuworks/FormScript.h"
#include "backoffice/menuworks/Library.h"
#include "framework/datacore/DataObject.h"
#include "framework/datacore/SqlCommandBuilder.h"
#include "framework/datacore/clsTypeInfo.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/formhost/FormControls.h"
#include "framework/formhost/FormDefinition.h"
#include "framework/formhost/FormLayout.h"
#include "framework/scriptsrc/ScriptSource.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/eBasic.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMetaProperty>
#include <QScreen>

#include <cmath>
#include <optional>

namespace menuworks {

namespace {

// What the engine keeps for every form: the layout object, the path
// resolution object, the definition cache and the script-source
// administrator the host handed.
struct Engine
{
    formhost::FormLayout layout;
    formhost::PathResolver resolver;
    // Unset until ClearFormCache first runs. An entry turns null when its definition is destroyed
    // elsewhere, so a reader tests each one before use.
    std::optional<QList<QPointer<formhost::FormDefinition>>> cache;
    // Not owned here. It turns null when the host destroys the administrator, and from then on
    // LoadFormScript runs nothing.
    QPointer<scriptsrc::ScriptSource> source;
    // What form scripts are handed of the runtime object: the suite's one
    // file rule, confined to the extended-form folder.
    std::unique_ptr<vqruntime::eBasic> scriptFiles;
};

// The one Engine of the process, made on the first call and shared by every form, so a change made
// for one form is seen by the next.
Engine& engineState()
{
    static Engine engine;
    return engine;
}

// The runtime utility object the entry class was handed, else one made here
// on first use and kept.
vqruntime::eBasic* runtime()
{
    // The cast gives null both for no object and for one of another type, and either case leads to
    // the object made here.
    Library& lib = library();
    if (auto* given = qobject_cast<vqruntime::eBasic*>(lib.eBasic.data()))
        return given;
    if (!lib.ownEBasic)
        lib.ownEBasic = std::make_unique<vqruntime::eBasic>();
    // Storing the own object back in the library lets the next call return by the first branch,
    // and other readers of lib.eBasic see the same object.
    lib.eBasic = lib.ownEBasic.get();
    return lib.ownEBasic.get();
}

// The runtime object as form scripts see it: its file functions reach
// only the extended-form folder (the forms' definitions and their data),
// never the program's protected files nor a script.
vqruntime::eBasic* scriptRuntime()
{
    Engine& engine = engineState();
    vqruntime::eBasic* base = runtime();
    if (!engine.scriptFiles)
        engine.scriptFiles = std::make_unique<vqruntime::eBasic>();
    // One object serves the scripts of all forms, so the name, the help file and the folder are
    // set again at each call. A folder changed since the last form would otherwise not take
    // effect.
    engine.scriptFiles->setAppName(base->AppName());
    engine.scriptFiles->setHelpFile(base->HelpFile());
    engine.scriptFiles->confineTo(library().xmlPath, base);
    return engine.scriptFiles.get();
}

// The file of the form with that extension, resolved inside the
// extended-form folder; "" when there is none there.
QString formFile(QWidget* form, const char* extension)
{
    const QString folder = library().xmlPath;
    // Without a folder there is nothing to confine the path to, so the form counts as having no
    // file.
    if (folder.trimmed().isEmpty())
        return {};
    Engine& engine = engineState();
    // The folder is handed over before each lookup because the library's path may have changed
    // since the last one. A form named "frmItem" asked for ".xml" looks for "frmItem.xml" in it.
    engine.resolver.setFolder(folder);
    const QString path = runtime()->AddSlashPath(folder) + form->objectName() + QLatin1String(extension);
    return engine.resolver.resolve(path);
}

// Null when the widget does not implement ExtensibleForm, which the callers take as "leave this
// form alone". The cast is dynamic because the interface is not a QObject.
ExtensibleForm* editorOf(QWidget* form)
{
    return dynamic_cast<ExtensibleForm*>(form);
}

// Null until the editor offers the object BuildExtendedForm returned, so data, clear and lock
// steps called before that touch no control.
formhost::FormDefinition* definitionOf(QWidget* form)
{
    ExtensibleForm* editor = editorOf(form);
    return editor ? qobject_cast<formhost::FormDefinition*>(editor->ThisEForm()) : nullptr;
}

// Pairs a definition with its widget for one pass. The element pointer refers into the
// definition's own list and the widget belongs to the form, so a pair must not be kept beyond the
// call that asked for it.
struct ExtendedControl
{
    const formhost::Element* element;
    QWidget* control;
};

// The control definitions with the extended flag, each with the form's
// control of its name; a definition whose control the form lacks is passed
// over.
QList<ExtendedControl> extendedControls(QWidget* form)
{
    QList<ExtendedControl> out;
    const formhost::FormDefinition* def = definitionOf(form);
    if (!def)
        return out;
    // Looked up anew on every call, so controls destroyed since the last step are not met again.
    // Keys are case-folded names, hence the folding of e.name below.
    const QHash<QString, QWidget*> controls = formhost::controlsByName(form);
    for (const formhost::Element& e : def->eControls()) {
        if (!e.isControl() || !e.extended)
            continue;
        if (QWidget* control = controls.value(e.name.toCaseFolded()))
            out << ExtendedControl{&e, control};
    }
    return out;
}

// A field name binds when it is a plain column name; the system fields (the
// key, the GUID, the stamps) are the data layer's own and never bind.
QString boundField(const formhost::Element& e)
{
    const QString name = e.fieldName.trimmed();
    // An empty result means "not bound" to every caller. "Color" binds, while "sys_guid" does not,
    // since the prefix is compared without regard to case.
    if (name.isEmpty() || !datacore::SqlCommandBuilder::isIdentifier(name)
        || name.startsWith(QLatin1String("Sys_"), Qt::CaseInsensitive))
        return {};
    return name;
}

// An extended control may not bind a field the editor's own controls edit:
// its value would overwrite what the person typed there. Each such binding
// is dropped (the control still shows) and one message names the fields;
// the rest of the definition loads. A definition whose control was never
// made binds nothing and is passed over.
void refuseOwnFieldBindings(QWidget* form, const ExtensibleForm& editor, formhost::FormDefinition& def,
                            const QHash<QString, QWidget*>& controls)
{
    const QStringList own = editor.ownFields();
    QStringList refused;
    const QList<formhost::Element>& elements = def.eControls();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const formhost::Element& e = elements[i];
        // The map also holds the controls just made, so an extended element missing from it has no
        // control to lose a binding.
        if (!e.isControl() || !e.extended || !controls.contains(e.name.toCaseFolded()))
            continue;
        const QString field = boundField(e);
        if (field.isEmpty() || !own.contains(field, Qt::CaseInsensitive))
            continue;
        // The text is put together before unbind changes the element it is read from.
        refused << QStringLiteral("«%1» (control %2)").arg(field, e.name);
        def.unbind(i);
    }
    if (refused.isEmpty())
        return;
    ui::msgBox(form,
               QStringLiteral("La definición del formulario %1 liga a sus controles extendidos campos que edita el "
                              "propio formulario: %2. Esos controles se muestran sin ligar; el resto de la definición "
                              "se cargó.")
                   .arg(form->objectName(), refused.join(QStringLiteral(", "))),
               ui::Icon::Warning);
}

// Reads a number from a variant the way the data and the definitions write it: a Boolean true
// gives -1, and a decimal comma counts as a point. "12,5" gives 12.5; "1.234,5" becomes "1.234.5"
// and gives nothing, so thousands separators are not accepted. Null, empty and other text give
// nullopt rather than 0, which lets callers tell "no number" from zero.
std::optional<double> numberOf(const QVariant& value)
{
    if (vb::IsNull(value) || vb::IsEmpty(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    QString text = value.toString().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = text.toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}

// The whole number of the "FieldSize" property; nullopt without one.
std::optional<int> fieldSize(const formhost::Element& e)
{
    // A missing property and one that is no number both give nullopt, so callers need one test
    // only. A size of "20,6" is rounded to 21.
    const formhost::PropertyItem* p = e.GetProperty(QStringLiteral("FieldSize"));
    if (!p)
        return std::nullopt;
    const std::optional<double> n = numberOf(p->value);
    if (!n)
        return std::nullopt;
    return static_cast<int>(std::lround(*n));
}

// Writes a value into a declared property of the object, converted to the
// property's type. False, with the property unchanged, when the object has
// no such property or the value does not fit it (a Null into a check box,
// a text into a number or a date).
bool writeProperty(QObject* target, const QString& name, const QVariant& value)
{
    if (!target)
        return false;
    const QMetaObject* meta = target->metaObject();
    QMetaProperty property;
    // Names are compared without regard to case because definitions may spell them differently
    // from the class. Only declared properties are searched, so a misspelt name never creates a
    // dynamic property on the object. The first match wins.
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0) {
            property = meta->property(i);
            break;
        }
    if (!property.isValid() || !property.isWritable())
        return false;
    const QMetaType type = property.metaType();
    QVariant v = value;
    // Only a text property has a value for "nothing", the empty string. For any other type the
    // write is refused before a conversion could turn nothing into 0 or false.
    if (vb::IsNull(v) || vb::IsEmpty(v)) {
        if (type.id() != QMetaType::QString)
            return false;
        v = QString();
    }
    switch (type.id()) {
    case QMetaType::Bool: {
        const std::optional<bool> b = vb::ToBoolean(v);
        if (!b)
            return false;
        v = *b;
        break;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        // Numbers go through numberOf first, so a text with a decimal comma is accepted for these
        // types too, where Qt's own conversion would reject it.
        const std::optional<double> n = numberOf(v);
        if (!n)
            return false;
        v = *n;
        if (!v.convert(type))
            return false;
        break;
    }
    case QMetaType::QColor: {
        // Colours come as text in the definition's own notation, so they are parsed by the form
        // host instead of by Qt's conversion.
        const std::optional<QColor> c = formhost::colorText(v.toString());
        if (!c)
            return false;
        v = *c;
        break;
    }
    default:
        // Dates, texts and other types rely on Qt's conversion. The target is written only after
        // it succeeds, so a failed one changes nothing but the local copy.
        if (!v.convert(type))
            return false;
    }
    return property.write(target, v);
}

// A property the definition does not give is left as the control has it. The result of the write
// is dropped on purpose of the engine's rule that a failing step is skipped.
void setFromProperty(QObject* target, const formhost::Element& e, const char* name)
{
    if (const formhost::PropertyItem* p = e.GetProperty(QLatin1String(name)))
        writeProperty(target, QLatin1String(name), p->value);
}

// A widget takes the font through setFont; an object that is no widget takes it through its "Font"
// property. A missing or unreadable "cFont" keeps the present font.
void setFont(QObject* target, const formhost::Element& e)
{
    const formhost::PropertyItem* p = e.GetProperty(QStringLiteral("cFont"));
    const std::optional<QFont> font = p ? formhost::fontText(p->value) : std::nullopt;
    if (!font)
        return;
    if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setFont(*font);
    else
        target->setProperty("Font", *font);
}

bool isCheckBox(const formhost::Element& e, Qt::CaseSensitivity cs)
{
    return e.classId.compare(QLatin1String(formhost::kCheckBoxId), cs) == 0;
}

// Shows the extended control, gives it the next place in the tab order,
// its caption and its style.
void present(QWidget* control, const formhost::Element& e, QWidget*& previous)
{
    control->setVisible(true);
    // previous is the caller's variable and carries the chain from one call to the next, so the
    // tab order follows the order of the definition. The first control has nothing to come after
    // and only starts the chain.
    if (previous)
        QWidget::setTabOrder(previous, control);
    previous = control;
    setFromProperty(control, e, "Caption");
    CreateExtendedControl(control, e);
}

// The area left free by task bars and docks. The fixed size stands in when no screen is reported,
// so that the form can still be sized.
QSize screenSize()
{
    const QScreen* screen = QApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

} // namespace

void SetExtensionScriptSource(scriptsrc::ScriptSource* source)
{
    engineState().source = source;
}

// Codes 4 and 5 share one type name here but get different column types in FieldTypeToADOType ("7"
// and "135"). Code 1 and any unknown code fall to the default, text, in both functions, so the two
// switches must be changed together.
QString FieldTypeToVBType(int typeCode)
{
    switch (typeCode) {
    case 0:
        return QStringLiteral("Boolean");
    case 2:
        return QStringLiteral("Double");
    case 3:
        return QStringLiteral("Long");
    case 4:
    case 5:
        return QStringLiteral("Date");
    case 6:
        return QStringLiteral("Object");
    default:
        return QStringLiteral("String");
    }
}

QString FieldTypeToADOType(int typeCode)
{
    switch (typeCode) {
    case 0:
        return QStringLiteral("11");
    case 2:
        return QStringLiteral("5");
    case 3:
        return QStringLiteral("3");
    case 4:
        return QStringLiteral("7");
    case 5:
        return QStringLiteral("135");
    case 6:
        return QStringLiteral("12");
    default:
        return QStringLiteral("200");
    }
}

QWidget* FindFormControl(const QString& name, QWidget* form)
{
    if (!form || name.isEmpty())
        return nullptr;
    // Searches the whole widget tree below the form, not only its direct children. The form itself
    // is not among the results.
    const QList<QWidget*> all = form->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

bool IsFormCacheEnabled()
{
    const QString value = library().settings().Get(QStringLiteral("Catalogkit"), QStringLiteral("Config"),
                                                   QStringLiteral("Cache"), QStringLiteral("1"));
    // A text that is no number turns the cache off, as does a number that rounds to 0: "0,4" is
    // off, "0,6" is on.
    const std::optional<double> n = numberOf(value);
    return n && std::lround(*n) != 0;
}

formhost::FormDefinition* FindCachedFormDef(const QString& formName)
{
    const Engine& engine = engineState();
    if (!engine.cache)
        return nullptr;
    // Trimmed and lower-cased on both sides, so " FrmItem" and "frmitem" name the same form.
    const QString wanted = formName.trimmed().toLower();
    for (const QPointer<formhost::FormDefinition>& def : *engine.cache)
        if (def && def->FormName().trimmed().toLower() == wanted)
            return def.data();
    return nullptr;
}

void ClearFormCache()
{
    Engine& engine = engineState();
    // Deletes the definitions still alive, so no form may go on using one of them after this.
    // Entries already destroyed are null, and deleting null does nothing. The fresh empty list
    // marks the cache as existing.
    if (engine.cache)
        for (const QPointer<formhost::FormDefinition>& def : *engine.cache)
            delete def.data();
    engine.cache.emplace();
}

void CreateExtendedControl(QWidget* control, const formhost::Element& e)
{
    if (!control)
        return;
    if (e.classId == QLatin1String(formhost::kAddressId)) {
        // The address control and the field controls handled last take their options on an inner
        // object, while check boxes and labels take them on the control itself. Writing to the
        // wrong one would find no such property and change nothing.
        QObject* inner = formhost::innerObject(control);
        for (const char* name : {"CanAddCity", "CanAddCountry", "CanAddState", "HidePhone", "HideNotes", "HideColony"})
            setFromProperty(inner, e, name);
        return;
    }
    if (e.classId == QLatin1String(formhost::kCheckBoxId) || e.classId == QLatin1String(formhost::kLabelId)) {
        for (const char* name : {"BackColor", "ForeColor", "Alignment"})
            setFromProperty(control, e, name);
        setFont(control, e);
        return;
    }
    QObject* inner = formhost::innerObject(control);
    for (const char* name : {"TitleWidthP", "TitleStyle", "TitleAligment", "BackColor", "ForeColor"})
        setFromProperty(inner, e, name);
    setFont(inner, e);
}

QObject* BuildExtendedForm(QWidget* form)
{
    ExtensibleForm* editor = editorOf(form);
    if (!editor)
        return nullptr;
    formhost::TabStrip* strip = editor->sTb();
    // A definition found in the cache skips both the reading of the file and LoadFormScript below.
    formhost::FormDefinition* def = IsFormCacheEnabled() ? FindCachedFormDef(form->objectName()) : nullptr;
    if (!def) {
        const QString path = formFile(form, ".xml");
        if (path.isEmpty())
            return nullptr;
        // Held by the smart pointer until it has loaded, so a definition that cannot be read is
        // destroyed on the early return. After release it lives on and is handed back to the
        // editor.
        auto made = std::make_unique<formhost::FormDefinition>(form);
        if (!made->Load(runtime()->LoadFileToStr(path)))
            return nullptr;
        def = made.release();
        // The script's top-level code runs here, before the loop below makes any extended control.
        // Code that needs those controls belongs in a hook.
        LoadFormScript(form, def);
    }
    if (def->ObjectTypeName().trimmed().isEmpty() && editor->ThisObj()) {
        // Only the part after the last "::" is kept, so a class reported as "catalog::Item" gives
        // "Item".
        const QString className = QString::fromLatin1(editor->ThisObj()->metaObject()->className());
        def->setObjectTypeName(className.section(QLatin1String("::"), -1));
    }

    // Counts the tab that is always there, the one that holds what comes before the first tab
    // element. With two tab elements the count ends at 3, and their captions go to indexes 1 and
    // 2.
    int tabs = 1;
    bool sawTab = false;
    QWidget* previous = nullptr;
    QHash<QString, QWidget*> controls = formhost::controlsByName(form);
    for (const formhost::Element& e : def->eControls()) {
        if (!e.isControl()) {
            sawTab = true;
            ++tabs;
            // The strip may have enough tabs already, and then only the caption is set.
            if (tabs > strip->Tabs())
                strip->InsertTab();
            strip->setTabCaption(tabs - 1, e.caption);
            continue;
        }
        // Stays null when the name is already taken, when the class is not one that can be made,
        // or when the form lacks a control it should supply.
        QWidget* control = nullptr;
        if (e.extended) {
            // A name the form already has is never made a second time.
            if (!controls.contains(e.name.toCaseFolded()))
                control = formhost::createControl(e.classId, e.name, strip->area(0), nullptr);
            if (control) {
                // Entered at once, so that a later element of the same name is not made again and
                // the binding check after the loop sees this control.
                controls.insert(e.name.toCaseFolded(), control);
                present(control, e, previous);
                // A new date field starts at today. InitExtendedInterface and the data steps run
                // later and may replace it.
                if (e.classId.compare(QLatin1String(formhost::kDateFieldId), Qt::CaseInsensitive) == 0)
                    writeProperty(control, QStringLiteral("Value"), QDate::currentDate());
            }
        } else {
            control = controls.value(e.name.toCaseFolded());
            if (control)
                present(control, e, previous);
        }
        def->dlgForm()->Register(control);
    }
    // Waits until the loop is over because it needs the full map of controls, and comes before any
    // step that binds fields.
    refuseOwnFieldBindings(form, *editor, *def, controls);

    // Sizes in twips, as the definition gives them; the form never grows past
    // the screen.
    const QSize screen = screenSize();
    form->resize(std::min(formhost::toPixels(def->Width()), screen.width()),
                 std::min(formhost::toPixels(def->Height()), screen.height()));
    strip->setTop(0);
    strip->setLeft(0);
    // Leaves the reserved space and a margin free: a width of 9000 with 200 reserved gives 8700.
    strip->setWidth(static_cast<int>(def->Width() - def->ReservedWidth() - 100));
    strip->setHeight(static_cast<int>(def->Height() - def->ReservedHeight() - 500));
    if (!def->Caption().isEmpty())
        form->setWindowTitle(def->Caption());
    strip->setPlainTab(true);

    Engine& engine = engineState();
    // Both arrangements take the same arguments and run after the strip has its size and tabs. The
    // definition's flag alone chooses between them.
    if (def->LayoutFlag())
        engine.layout.arrangeAlternative(form, strip, def->eControls(), 1.0, 0, 300.0, 300.0, 90.0, 0);
    else
        engine.layout.arrange(form, strip, def->eControls(), 1.0, 0, 300.0, 300.0, 90.0, 0);

    // Only a definition with tab elements needs a caption for the first tab. Without them the
    // strip is styled in white, as a single plain area.
    if (sawTab) {
        strip->setTabCaption(0, QStringLiteral("General"));
        strip->setAppearance(1);
        strip->setColor(1);
        strip->setNoteOneColors(false);
    } else {
        strip->setAppearance(6);
        strip->setColor(3);
        strip->setNoteOneColors(true);
        strip->setBackColor(QColor(255, 255, 255));
    }
    return def;
}

void InitExtendedInterface(QWidget* form)
{
    // Properties are written in the order of the definition, so a later one wins over an earlier
    // one of the same name. Names the control does not declare are refused by writeProperty and
    // passed over. The hook comes last and can change what was set.
    for (const ExtendedControl& x : extendedControls(form))
        for (const formhost::PropertyItem& p : x.element->properties)
            writeProperty(x.control, p.name, p.value);
    EvalFormHook(form, QStringLiteral("initInterface()"));
}

void BindUserFields(QWidget* form)
{
    ExtensibleForm* editor = editorOf(form);
    datacore::DataObject* obj = editor ? editor->ThisObj() : nullptr;
    if (!obj)
        return;
    for (const ExtendedControl& x : extendedControls(form)) {
        const formhost::Element& e = *x.element;
        const QString field = boundField(e);
        if (field.isEmpty())
            continue;
        const std::optional<int> size = fieldSize(e);
        // A descriptor the object has already keeps its value and flags; its type, names and
        // default are still set from the definition below.
        datacore::clsTypeInfo* info = obj->FindField(field);
        const bool known = info != nullptr;
        if (!known) {
            info = new datacore::clsTypeInfo;
            info->setValue(e.defaultText);
            // The flags follow the value, so a new field starts as unmodified, empty and not
            // loaded although it already carries the default.
            info->setIsModified(false);
            info->setIsEmpty(true);
            info->setIsRequired(false);
            info->setLoaded(false);
            if (size)
                info->setSize(*size);
        } else if (info->Size() == 0 && size) {
            // A size the data object knows already takes precedence; the definition only fills in
            // a missing one.
            info->setSize(*size);
        }
        info->setClassType(FieldTypeToVBType(e.typeCode));
        info->setClassField(field);
        info->setDefaultVal(e.defaultText);
        info->setTableField(field);
        info->setTableType(FieldTypeToADOType(e.typeCode));
        // Added only when FindField gave none, and only after it is filled in. This routine runs
        // at each put and clear, so a known field must not be added again.
        if (!known)
            obj->appendField(info);
    }
}

void PutExtendedData(QWidget* form)
{
    // Comes first so that each bound field has a descriptor before FieldbyName asks for it.
    BindUserFields(form);
    ExtensibleForm* editor = editorOf(form);
    datacore::DataObject* obj = editor ? editor->ThisObj() : nullptr;
    if (obj) {
        for (const ExtendedControl& x : extendedControls(form)) {
            const QString field = boundField(*x.element);
            if (field.isEmpty())
                continue;
            QVariant value = obj->FieldbyName(field);
            // A field that holds nothing shows its default, never what the
            // control showed of another record.
            if (vb::IsNull(value) || vb::IsEmpty(value))
                value = x.element->defaultText;
            if (isCheckBox(*x.element, Qt::CaseInsensitive)) {
                const std::optional<double> n = numberOf(value);
                if (!n)
                    continue;
                // True may be held as -1, while the check box works with 1, so the sign is
                // dropped: -1 shows as 1 and 0 stays 0.
                value = std::fabs(*n);
            }
            writeProperty(x.control, x.element->valueProperty, value);
        }
    }
    EvalFormHook(form, QStringLiteral("OnPutData()"));
}

void GetExtendedData(QWidget* form)
{
    ExtensibleForm* editor = editorOf(form);
    datacore::DataObject* obj = editor ? editor->ThisObj() : nullptr;
    if (obj) {
        for (const ExtendedControl& x : extendedControls(form)) {
            const formhost::Element& e = *x.element;
            const QString field = boundField(e);
            const QByteArray property = e.valueProperty.toLatin1();
            // A control that declares no such property is passed over; reading it would give an
            // invalid value and overwrite the field with it.
            if (field.isEmpty() || x.control->metaObject()->indexOfProperty(property.constData()) < 0)
                continue;
            QVariant value = x.control->property(property.constData());
            switch (e.typeCode) {
            case 0:
            case 2:
            case 3: {
                // A Boolean, number or whole-number field takes a number or
                // nothing (a check box writes 1 or 0).
                const std::optional<double> n = numberOf(value);
                if (!n)
                    continue;
                // Code 2 keeps its fraction, while codes 0 and 3 are stored as whole numbers:
                // "2,6" is stored as 2.6 for the first and as 3 for the others.
                value = e.typeCode == 2 ? QVariant(*n) : QVariant(qint64(std::llround(*n)));
                break;
            }
            case 4:
            case 5:
                // A bare date is widened to a date and time at the start of that day, so date
                // fields hold one kind of value.
                if (value.typeId() == QMetaType::QDate)
                    value = value.toDate().startOfDay();
                break;
            default:
                break;
            }
            obj->setFieldbyName(field, value);
            const std::optional<int> size = fieldSize(e);
            if (e.typeCode == 1 && size && *size > 0) {
                // The text is read back because the limit applies to what the data object holds,
                // not to what the control gave. With a size of 5, "ABCDEFG" ends as "ABCDE".
                const QString text = obj->FieldbyName(field).toString();
                if (text.size() > *size)
                    obj->setFieldbyName(field, text.left(*size));
            }
        }
    }
    EvalFormHook(form, QStringLiteral("OnGetData()"));
}

void ClearExtendedForm(QWidget* form)
{
    // A cleared form may be filled in as a new record without a put before it, so the fields are
    // bound here as well.
    BindUserFields(form);
    for (const ExtendedControl& x : extendedControls(form))
        writeProperty(x.control, x.element->valueProperty, x.element->defaultText);
    EvalFormHook(form, QStringLiteral("OnClear()"));
}

void LockExtendedForm(QWidget* form)
{
    // Only the extended controls are disabled here; the form's own are left to the editor.
    // UnlockExtendedForm is the exact reverse.
    for (const ExtendedControl& x : extendedControls(form))
        x.control->setEnabled(false);
    EvalFormHook(form, QStringLiteral("OnLock()"));
}

void UnlockExtendedForm(QWidget* form)
{
    for (const ExtendedControl& x : extendedControls(form))
        x.control->setEnabled(true);
    EvalFormHook(form, QStringLiteral("OnUnlock()"));
}

void DisposeExtendedForm(QWidget* form)
{
    if (formhost::FormDefinition* def = definitionOf(form))
        def->dlgForm()->Dispose();
    EvalFormHook(form, QStringLiteral("OnDispose()"));
}

// ------------------------------------------------------------------ scripts

void LoadFormScript(QWidget* form, formhost::FormDefinition* definition)
{
    ExtensibleForm* editor = editorOf(form);
    if (!editor || !definition)
        return;
    const QString path = formFile(form, ".js");
    if (path.isEmpty())
        return;
    auto* jse = form->findChild<FormScript*>(QStringLiteral("JSE"));
    if (!jse)
        return;
    const scriptsrc::ScriptSource* source = engineState().source.data();
    // Only what the administrator trusts runs, exactly as it checked it.
    const QString text = source ? source->Verify(path) : QString();
    // Empty when there is no administrator, when it refuses the file or when the file is blank. In
    // each case the script control is left as it was.
    if (text.trimmed().isEmpty())
        return;
    formhost::DlgForm* dlg = definition->dlgForm();
    // The dialog object is bound to the form before any script code runs, because top-level code
    // may use "ThisForm" at once.
    dlg->Bind(form);
    jse->addObject(QStringLiteral("eBasic"), scriptRuntime());
    jse->addObject(QStringLiteral("ThisForm"), dlg);
    db::Connection* cnn = editor->ADOCnn() ? editor->ADOCnn() : editor->connection();
    // The script control keeps a single view as its direct child. A later load reuses it and
    // points it to the present connection instead of adding another.
    auto* view = jse->findChild<ScriptConnection*>(QString(), Qt::FindDirectChildrenOnly);
    if (!view)
        view = new ScriptConnection(cnn, jse);
    view->setConnection(cnn);
    jse->addObject(QStringLiteral("ADOCnn"), view);
    // The callback stays in the script control and may outlive the definition, so it holds the
    // dialog object weakly and does nothing once that is gone.
    const QPointer<formhost::DlgForm> guarded(dlg);
    jse->setAfterEvaluation([guarded](bool stopped) {
        if (!guarded)
            return;
        if (stopped)
            guarded->dropMessages(); // a run-away's output is never shown
        else
            guarded->showMessages();
    });
    // Last of all, so that the code finds the three objects in place and the messages of its first
    // run are handled by the callback as well.
    jse->AddCode(text);
}

void EvalFormHook(QWidget* form, const QString& hook)
{
    // Does nothing for a null form or one without a script control, so callers need not check
    // first.
    if (auto* jse = form ? form->findChild<FormScript*>(QStringLiteral("JSE")) : nullptr)
        jse->evaluate(hook);
}

bool ValidateExtendedForm(QWidget* form)
{
    // Stands for "no answer". It remains when there is no script control or when evaluate returns
    // nullopt, and the save then goes on. A script that ends without returning a value does
    // replace it, and that counts as a refusal.
    const QString placeholder = QStringLiteral("@");
    QVariant result = placeholder;
    if (auto* jse = form ? form->findChild<FormScript*>(QStringLiteral("JSE")) : nullptr)
        if (const std::optional<QVariant> value = jse->evaluate(QStringLiteral("validate()")))
            result = *value;
    if (result.typeId() == QMetaType::QString && result.toString() == placeholder)
        return true;
    return vb::ToBoolean(result).value_or(false);
}

} // namespace menuworks
