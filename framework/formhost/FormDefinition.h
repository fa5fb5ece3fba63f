#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace formhost {

class FormDefinition;

// One named property of a control definition; its value is text.
struct PropertyItem
{
    QString name;
    QString value;
};

// One element of a definition, in the order the file gives them. An element
// whose class name (its XML element name), in lower case, is "ectr" is a
// control definition; any other element is a tab definition, of which only
// the caption counts.
struct Element
{
    QString className;
    // A tab definition.
    QString caption;
    // A control definition.
    QString name;
    QString classId;
    bool extended = false;
    QString valueProperty;
    QString fieldName;
    int typeCode = 1;
    QString defaultText;
    QList<PropertyItem> properties;

    bool isControl() const { return className.toLower() == QLatin1String("ectr"); }
    // The property of that name (compared without regard to case), or nullptr.
    const PropertyItem* GetProperty(const QString& propertyName) const;
};

// The dialog object of a definition: the form is bound to it, each control
// the definition placed is registered with it (nothing, when none was made)
// and it is disposed when the form unloads. A form's script reaches the
// form through it, as "ThisForm": the values of the registered controls by
// their names, their enabled state, the form's caption and a message box.
// After Dispose it answers nothing and changes nothing.
class DlgForm : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Disposed READ Disposed)
    Q_PROPERTY(QString Caption READ Caption)
public:
    explicit DlgForm(FormDefinition* definition);

    Q_INVOKABLE void Bind(QWidget* form);
    void Register(QWidget* control);
    Q_INVOKABLE void Dispose();

    bool Disposed() const { return m_disposed; }
    QWidget* form() const { return m_form.data(); }
    // What was registered, in order (nullptr stands for nothing).
    QList<QWidget*> registered() const;

    // --- what a script may do ---------------------------------------------
    QString Caption() const;
    // The names of the registered controls, in order.
    Q_INVOKABLE QStringList ControlNames() const;
    // The value of a registered control (its value property); Empty for a
    // name that is none of them.
    Q_INVOKABLE QVariant Value(const QString& controlName) const;
    // True when the control took the value.
    Q_INVOKABLE bool SetValue(const QString& controlName, const QVariant& value);
    Q_INVOKABLE bool SetEnabled(const QString& controlName, bool enabled);
    // Asks for the text to be shown to the person, with an OK button, over
    // the form: the program shows it as soon as the script's call returned
    // (showMessages), so the person's time to read it never counts as the
    // script's.
    Q_INVOKABLE void MsgBox(const QString& text);
    // Shows what the script asked to show, in order, and forgets it.
    void showMessages();
    // Forgets it unshown (a script stopped for running too long).
    void dropMessages() { m_messages.clear(); }

private:
    QWidget* control(const QString& controlName, const Element** element) const;

    FormDefinition* m_definition;
    QPointer<QWidget> m_form;
    QList<QPointer<QWidget>> m_controls;
    QStringList m_messages;
    bool m_disposed = false;
};

// A form definition: what a definition file says about an editor form.
// Sizes are in twips (15 to a pixel). The file format is described in this
// folder's README.md.
class FormDefinition : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FormName READ FormName)
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(int Width READ Width)
    Q_PROPERTY(int Height READ Height)
    Q_PROPERTY(QString ObjectTypeName READ ObjectTypeName WRITE setObjectTypeName)
public:
    explicit FormDefinition(QObject* parent = nullptr);
    ~FormDefinition() override;

    // Reads a definition from the file's whole text; false when the text is
    // not understood (then the definition holds nothing). A text carrying a
    // document type declaration (and so any entity of its own) is refused.
    bool Load(const QString& text);
    QString lastError() const { return m_error; }

    QString FormName() const { return m_formName; }
    QString Caption() const { return m_caption; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float ReservedWidth() const { return m_reservedWidth; }
    float ReservedHeight() const { return m_reservedHeight; }
    bool LayoutFlag() const { return m_layoutFlag; }
    QString ObjectTypeName() const { return m_objectType; }
    void setObjectTypeName(const QString& name) { m_objectType = name; }
    const QList<Element>& eControls() const { return m_elements; }
    // The first control definition of that name, compared without regard to
    // case; nullptr when none.
    const Element* controlElement(const QString& name) const;
    // Drops the field binding of the element at `index` of eControls (a
    // binding its form refuses); the control itself stays.
    void unbind(qsizetype index);

    DlgForm* dlgForm() const { return m_dlg; }

private:
    void clear();

    QString m_formName;
    QString m_caption;
    int m_width = 0;
    int m_height = 0;
    float m_reservedWidth = 0;
    float m_reservedHeight = 0;
    bool m_layoutFlag = false;
    QString m_objectType;
    QList<Element> m_elements;
    DlgForm* m_dlg;
    QString m_error;
};

// Twips of a definition to pixels of the screen, and back.
constexpr int kTwipsPerPixel = 15;
inline int toPixels(double twips)
{
    return static_cast<int>(twips / kTwipsPerPixel + (twips >= 0 ? 0.5 : -0.5));
}

} // namespace formhost
