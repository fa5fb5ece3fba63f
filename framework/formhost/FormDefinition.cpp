/*
 * Reads a form definition from XML and gives access by name to the live controls built from it.
 * FormDefinition::Load fills the header values and the element list in one pass, and on failure
 * leaves them empty with an error text. DlgForm holds the bound form and the registered widgets; a
 * lookup joins a widget with its element by name, and the element says which property carries the
 * value. Bind and Register therefore come before value access, and Dispose ends it. Messages are
 * queued by MsgBox and appear when showMessages runs.
 */
#include "framework/formhost/FormDefinition.h"

#include "framework/ui/MessageService.h"

#include <QWidget>
#include <QStringList>

#include <utility>
#include <QXmlStreamReader>

namespace formhost {

namespace {

// A missing attribute arrives as empty text and so reads as false.
bool boolText(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1")
           || t == QLatin1String("yes") || t == QLatin1String("si") || t == QLatin1String("sí");
}

// A decimal number with "," or "." as the separator; 0 when it is none.
double numberText(const QString& text, bool* ok = nullptr)
{
    QString t = text.trimmed();
    // "12,5" reads as 12.5. Thousands separators are not understood: "1.234,5" becomes "1.234.5",
    // fails to parse and yields 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double value = t.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? value : 0.0;
}

// The first attribute whose name matches without regard to case wins. Missing and empty both give
// an empty string; hasAttribute tells them apart.
QString attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return a.value().toString();
    return {};
}

bool hasAttribute(const QXmlStreamAttributes& attributes, const char* name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// The pointer leads into this element's own list, so it must not outlive a change to that list. Of
// duplicate names the first is found.
const PropertyItem* Element::GetProperty(const QString& propertyName) const
{
    for (const PropertyItem& p : properties)
        if (p.name.compare(propertyName, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// ------------------------------------------------------------------ DlgForm

DlgForm::DlgForm(FormDefinition* definition) : QObject(definition), m_definition(definition) {}

void DlgForm::Bind(QWidget* form)
{
    if (!m_disposed)
        m_form = form;
}

void DlgForm::Register(QWidget* control)
{
    if (m_disposed)
        return;
    m_controls << control;
}

void DlgForm::Dispose()
{
    // From here on Bind, Register and MsgBox do nothing. Messages already queued stay, and
    // showMessages can still show them, without a parent window or caption.
    m_disposed = true;
    m_controls.clear();
    m_form = nullptr;
}

// Entries of widgets deleted meanwhile come back as null, so callers must check each one.
// ControlNames leaves them out.
QList<QWidget*> DlgForm::registered() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& c : m_controls)
        out << c.data();
    return out;
}

QString DlgForm::Caption() const
{
    return m_form ? m_form->windowTitle() : QString();
}

QStringList DlgForm::ControlNames() const
{
    QStringList names;
    for (const QPointer<QWidget>& c : m_controls)
        if (c)
            names << c->objectName();
    return names;
}

// A widget is returned only together with its element, so a non-null result means *element is set.
// When no widget matches, *element is left untouched, so callers start it at nullptr.
QWidget* DlgForm::control(const QString& controlName, const Element** element) const
{
    for (const QPointer<QWidget>& c : m_controls) {
        if (!c || c->objectName().compare(controlName, Qt::CaseInsensitive) != 0)
            continue;
        *element = m_definition->controlElement(c->objectName());
        return *element ? c.data() : nullptr;
    }
    return nullptr;
}

QVariant DlgForm::Value(const QString& controlName) const
{
    const Element* element = nullptr;
    QWidget* c = control(controlName, &element);
    // Only properties the widget's class declares are read; a missing one gives an invalid
    // QVariant.
    if (!c || c->metaObject()->indexOfProperty(element->valueProperty.toLatin1().constData()) < 0)
        return {};
    return c->property(element->valueProperty.toLatin1().constData());
}

bool DlgForm::SetValue(const QString& controlName, const QVariant& value)
{
    const Element* element = nullptr;
    QWidget* c = control(controlName, &element);
    const QByteArray property = element ? element->valueProperty.toLatin1() : QByteArray();
    // setProperty would silently add a dynamic property for an undeclared name, so the name is
    // checked first. The final result is also false when the value cannot be converted to the
    // property's type.
    if (!c || c->metaObject()->indexOfProperty(property.constData()) < 0)
        return false;
    return c->setProperty(property.constData(), value);
}

bool DlgForm::SetEnabled(const QString& controlName, bool enabled)
{
    const Element* element = nullptr;
    QWidget* c = control(controlName, &element);
    if (!c)
        return false;
    c->setEnabled(enabled);
    return true;
}

void DlgForm::MsgBox(const QString& text)
{
    if (!m_disposed)
        m_messages << text;
}

void DlgForm::showMessages()
{
    // The queue is emptied before the first box opens, so a message added while the boxes are
    // showing waits for the next call instead of changing the list being walked.
    const QStringList messages = std::exchange(m_messages, {});
    for (const QString& text : messages)
        ui::msgBox(m_form.data(), text, ui::Icon::None, ui::Buttons::Ok, Caption());
}

// ----------------------------------------------------------- FormDefinition

FormDefinition::FormDefinition(QObject* parent) : QObject(parent), m_dlg(new DlgForm(this)) {}

FormDefinition::~FormDefinition() = default;

// Leaves m_error alone, which lets Load set the error and then clear. Element pointers handed out
// earlier are invalid afterwards.
void FormDefinition::clear()
{
    m_formName.clear();
    m_caption.clear();
    m_width = m_height = 0;
    m_reservedWidth = m_reservedHeight = 0;
    m_layoutFlag = false;
    m_objectType.clear();
    m_elements.clear();
}

void FormDefinition::unbind(qsizetype index)
{
    // The element stays in place with an empty field name, so the other indexes do not shift.
    if (index >= 0 && index < m_elements.size())
        m_elements[index].fieldName.clear();
}

// Elements that are not controls are skipped, and the first of several equal names wins. The
// pointer lasts until the element list changes.
const Element* FormDefinition::controlElement(const QString& name) const
{
    for (const Element& e : m_elements)
        if (e.isControl() && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

bool FormDefinition::Load(const QString& text)
{
    clear();
    m_error.clear();
    QXmlStreamReader xml(text);
    bool inForm = false;
    bool sawForm = false;
    Element* current = nullptr;
    // Counts open elements: the form is 1, its elements are 2, and their fields and properties are
    // 3. Anything deeper is counted but ignored.
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD) {
            // No declaration of its own: no entity, internal or external,
            // ever reaches the reader.
            m_error = QStringLiteral("La definición trae una declaración de tipo de documento.");
            clear();
            return false;
        }
        if (token == QXmlStreamReader::EntityReference) {
            m_error = QStringLiteral("La definición usa una entidad.");
            clear();
            return false;
        }
        if (token == QXmlStreamReader::EndElement) {
            // Lowered before the tests, so depth is now the parent's. 1 means an element of the
            // form has just closed, and 0 means the form itself has.
            --depth;
            if (depth == 1)
                current = nullptr;
            if (depth == 0)
                inForm = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QXmlStreamAttributes a = xml.attributes();
        const QString element = xml.name().toString();
        if (depth == 1) {
            if (element.compare(QLatin1String("form"), Qt::CaseInsensitive) != 0 || sawForm) {
                m_error = QStringLiteral("La definición no empieza con <form>.");
                clear();
                return false;
            }
            sawForm = inForm = true;
            m_formName = attribute(a, "name");
            m_caption = attribute(a, "caption");
            // Fractions are cut off, so "300,7" gives 300; a missing or unreadable size gives 0.
            m_width = static_cast<int>(numberText(attribute(a, "width")));
            m_height = static_cast<int>(numberText(attribute(a, "height")));
            m_reservedWidth = static_cast<float>(numberText(attribute(a, "reservedWidth")));
            m_reservedHeight = static_cast<float>(numberText(attribute(a, "reservedHeight")));
            m_layoutFlag = boolText(attribute(a, "alternativeLayout"));
            m_objectType = attribute(a, "objectType");
            continue;
        }
        if (!inForm)
            continue;
        if (depth == 2) {
            Element e;
            // The class name has to be set first, since isControl() is asked right after it.
            e.className = element;
            if (e.isControl()) {
                e.name = attribute(a, "name");
                e.classId = attribute(a, "classId");
                e.extended = boolText(attribute(a, "extended"));
                e.valueProperty = attribute(a, "valueProperty");
            } else {
                e.caption = attribute(a, "caption");
            }
            m_elements << e;
            // Taken after the append, because growing the list can move its elements and leave an
            // older pointer dangling.
            current = &m_elements.last();
            continue;
        }
        if (depth == 3 && current && current->isControl()) {
            if (element.compare(QLatin1String("field"), Qt::CaseInsensitive) == 0) {
                // Each further field element overwrites the one before, so the last one counts.
                current->fieldName = attribute(a, "name");
                bool ok = false;
                const int code = attribute(a, "type").trimmed().toInt(&ok);
                // A missing or unreadable type becomes 1, while "8" is kept as 8.
                current->typeCode = ok ? code : 1;
                current->defaultText = attribute(a, "default");
            } else if (element.compare(QLatin1String("property"), Qt::CaseInsensitive) == 0
                       && hasAttribute(a, "name")) {
                // Properties keep their document order. One without a name attribute is dropped,
                // but one without a value is kept with empty text.
                current->properties << PropertyItem{attribute(a, "name"), attribute(a, "value")};
            }
        }
    }
    // Malformed XML may surface only after elements have been stored, so the partial result is
    // thrown away here.
    if (xml.hasError() || !sawForm) {
        m_error = xml.hasError() ? xml.errorString() : QStringLiteral("La definición no tiene <form>.");
        clear();
        return false;
    }
    return true;
}

} // namespace formhost
