#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QTabWidget>

#include <optional>

#include "framework/widgets/CaptionedField.h"
#include "framework/widgets/FieldControls.h"


namespace formhost {

// The class identifiers a definition may create, and nothing else: the
// toolkit's plain check box and label, the address box and the framework's
// field controls (text, number, date).
inline constexpr const char* kCheckBoxId = "QCheckBox";
inline constexpr const char* kLabelId = "QLabel";
inline constexpr const char* kAddressId = "Addressbox.eDir";
inline constexpr const char* kTextFieldId = "gqorvixCtrls.etextfield";
inline constexpr const char* kNumberFieldId = "gqorvixCtrls.enumberfield";
inline constexpr const char* kDateFieldId = "gqorvixCtrls.edatefield";

// Makes a control of a known class inside `container`, named `name`; the
// field controls' identifiers are compared without regard to case, the
// toolkit's and the address box's exactly. nullptr for any other class, a
// blank name, or a name another control of `form` already has (compared
// without regard to case).
QWidget* createControl(const QString& classId, const QString& name, QWidget* container, QWidget* form);

// The object the field controls keep their styling on (their "inner
// object", a child named "object"); the control itself for the others.
QObject* innerObject(QWidget* control);

// A colour as definitions write it: "#rrggbb", or a number holding
// 0x00BBGGRR (decimal, or hexadecimal as "&H…&"). nullopt when it is none.
std::optional<QColor> colorText(const QString& text);
// A font as "cFont" writes it: name;size;bold;strikethrough;underline;italic
// (the size with "," or "." as the separator). nullopt unless all six parts
// are there and the size is a positive number.
std::optional<QFont> fontText(const QString& text);

// The toolkit's check box as a definition makes it: Value 1 ticked, 0 clear
// (any non-zero number ticks), Caption its text, colours as text.
class ExtCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
public:
    explicit ExtCheckBox(QWidget* parent = nullptr);
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int value) { setChecked(value != 0); }
    QString BackColor() const { return m_back; }
    void setBackColor(const QString& text);
    QString ForeColor() const { return m_fore; }
    void setForeColor(const QString& text);
    // 0 box on the left, 1 box on the right.
    int Alignment() const { return layoutDirection() == Qt::RightToLeft ? 1 : 0; }
    void setAlignment(int alignment);

private:
    QString m_back;
    QString m_fore;
};

// The toolkit's label as a definition makes it: Caption (or Value) its text.
class ExtLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Value READ text WRITE setText)
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignmentCode)
public:
    explicit ExtLabel(QWidget* parent = nullptr);
    QString BackColor() const { return m_back; }
    void setBackColor(const QString& text);
    QString ForeColor() const { return m_fore; }
    void setForeColor(const QString& text);
    // 0 left, 1 right, 2 centre.
    int Alignment() const { return m_alignment; }
    void setAlignmentCode(int alignment);

private:
    QString m_back;
    QString m_fore;
    int m_alignment = 0;
};

// The framework's captioned text entry, as a form extension places it.
class TextField : public widgets::eTextField
{
    Q_OBJECT
public:
    using eTextField::eTextField;
};

// The styling of a field control, kept on its inner object: the share of
// the width its title takes beside the entry (TitleWidthP, percent; 0 puts
// the title above), the title's style (1 bold) and alignment (0 left,
// 1 right, 2 centre), the colours and the font.
class FieldStyle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double TitleWidthP READ TitleWidthP WRITE setTitleWidthP)
    Q_PROPERTY(int TitleStyle READ TitleStyle WRITE setTitleStyle)
    Q_PROPERTY(int TitleAligment READ TitleAligment WRITE setTitleAligment)
    Q_PROPERTY(QString BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
public:
    explicit FieldStyle(widgets::CaptionedField* field);
    double TitleWidthP() const { return m_titleWidth; }
    void setTitleWidthP(double percent);
    int TitleStyle() const { return m_titleStyle; }
    void setTitleStyle(int style);
    int TitleAligment() const { return m_titleAlignment; }
    void setTitleAligment(int alignment);
    QString BackColor() const { return m_back; }
    void setBackColor(const QString& text);
    QString ForeColor() const { return m_fore; }
    void setForeColor(const QString& text);
    QFont Font() const;
    void setFont(const QFont& font);

private:
    QLabel* title() const;

    widgets::CaptionedField* m_field;
    double m_titleWidth = 0;
    int m_titleStyle = 0;
    int m_titleAlignment = 0;
    QString m_back;
    QString m_fore;
};

// The tab strip of an editor form. Its pages hold, each, what the form put
// there and, under it, the area the extended controls are arranged in.
// Sizes are in twips. Appearance 6 with PlainTab shows one plain panel (no
// tabs) in BackColor; any other appearance shows the tabs, which are hidden
// anyway while there is only one.
class TabStrip : public QTabWidget
{
    Q_OBJECT
    Q_PROPERTY(int Tabs READ Tabs)
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(int Height READ Height WRITE setHeight)
    Q_PROPERTY(bool PlainTab READ PlainTab WRITE setPlainTab)
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_PROPERTY(bool NoteOneColors READ NoteOneColors WRITE setNoteOneColors)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
public:
    // `content` becomes the first page's own part ("General").
    explicit TabStrip(QWidget* content, QWidget* parent = nullptr);

    int Tabs() const { return count(); }
    // Adds a page at the end.
    Q_INVOKABLE void InsertTab();
    Q_INVOKABLE QString TabCaption(int index) const { return tabText(index); }
    Q_INVOKABLE void setTabCaption(int index, const QString& caption);
    // The area of a page that extended controls go in; nullptr for no page.
    QWidget* area(int index) const;

    int Top() const { return m_top; }
    void setTop(int twips) { m_top = twips; }
    int Left() const { return m_left; }
    void setLeft(int twips) { m_left = twips; }
    int Width() const { return m_width; }
    // The strip takes at least that width (and height), within the screen.
    void setWidth(int twips);
    int Height() const { return m_height; }
    void setHeight(int twips);
    bool PlainTab() const { return m_plain; }
    void setPlainTab(bool on);
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    int Color() const { return m_color; }
    void setColor(int color) { m_color = color; }
    bool NoteOneColors() const { return m_oneColor; }
    void setNoteOneColors(bool on);
    QColor BackColor() const { return m_back; }
    void setBackColor(const QColor& color);
    // True while the strip shows a plain panel without tabs.
    bool showsPlainPanel() const { return m_plain && m_appearance == 6; }

private:
    QWidget* addPage(QWidget* content, const QString& caption);
    void restyle();

    int m_top = 0;
    int m_left = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_plain = false;
    int m_appearance = 1;
    int m_color = 1;
    bool m_oneColor = false;
    QColor m_back;
};

} // namespace formhost
