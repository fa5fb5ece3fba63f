/*
 * Turns the texts and codes of a form definition into live Qt widgets. createControl picks a
 * widget class by its identifier and names the result; the field controls also get a FieldStyle
 * child, which innerObject later finds by its fixed object name. Colour texts for check boxes,
 * labels and fields all pass through applyColor and colorText, so an unreadable one leaves the
 * widget as it was. TabStrip builds its pages through addPage, numbers their areas by position,
 * and recomputes the page backgrounds from its stored flags in restyle.
 */
#include "framework/formhost/FormControls.h"

#include "framework/formhost/FormDefinition.h"

#include "framework/widgets/AddressBox.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace formhost {

namespace {

bool sameText(const QString& a, const char* b, Qt::CaseSensitivity cs)
{
    return a.compare(QLatin1String(b), cs) == 0;
}

// "-1" counts as true beside "1" and "true"; other text, blank included, is false.
bool boolPart(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1");
}

// Sets a colour role of a widget from a definition's text; an unreadable
// text changes nothing and is not kept.
bool applyColor(QWidget* widget, QPalette::ColorRole role, const QString& text, QString& kept)
{
    const std::optional<QColor> color = colorText(text);
    if (!color)
        return false;
    // The palette is edited as a copy and set back. Base follows Window and Text follows
    // WindowText because entry widgets paint with Base and Text, while labels and check boxes use
    // the other pair.
    QPalette palette = widget->palette();
    palette.setColor(role, *color);
    if (role == QPalette::Window)
        palette.setColor(QPalette::Base, *color);
    else
        palette.setColor(QPalette::Text, *color);
    widget->setPalette(palette);
    // A plain widget does not paint its Window colour unless it fills its own background.
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
    kept = text;
    return true;
}

// Codes other than 1 and 2 fall back to left.
Qt::Alignment alignmentOf(int code)
{
    switch (code) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Without a primary screen a size of 1024 by 768 stands in, so the limits computed from it stay
// usable.
QSize screenSize()
{
    const QScreen* screen = QApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

} // namespace

std::optional<QColor> colorText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('#'))) {
        const QColor c = QColor::fromString(t);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    }
    bool ok = false;
    qulonglong bgr = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString hex = t.mid(2);
        if (hex.endsWith(QLatin1Char('&')))
            hex.chop(1);
        bgr = hex.toULongLong(&ok, 16);
    } else {
        bgr = t.toULongLong(&ok, 10);
    }
    // A number that does not parse, or that needs more than 24 bits, is no colour.
    if (!ok || bgr > 0xFFFFFF)
        return std::nullopt;
    // Red sits in the lowest byte. "255" gives pure red, while "&HFF0000&" loses its prefix and
    // trailing "&", parses as 0xFF0000 and gives pure blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::optional<QFont> fontText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    // Empty parts still count, so "Arial;9,75;-1;0;0;0" has its six parts and becomes Arial at
    // 9.75 points, bold only.
    if (parts.size() != 6 || parts.at(0).trimmed().isEmpty())
        return std::nullopt;
    QString size = parts.at(1).trimmed();
    size.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double points = size.toDouble(&ok);
    if (!ok || points <= 0)
        return std::nullopt;
    QFont font(parts.at(0).trimmed());
    font.setPointSizeF(points);
    font.setBold(boolPart(parts.at(2)));
    font.setStrikeOut(boolPart(parts.at(3)));
    font.setUnderline(boolPart(parts.at(4)));
    font.setItalic(boolPart(parts.at(5)));
    return font;
}

QWidget* createControl(const QString& classId, const QString& name, QWidget* container, QWidget* form)
{
    if (name.trimmed().isEmpty() || !container)
        return nullptr;
    // The search covers every descendant, including the inner objects and labels of controls
    // already made, not just the controls themselves. "Total" and "total" collide, which matters
    // because DlgForm looks controls up without regard to case. With no form the check is skipped.
    if (form) {
        const QList<QObject*> all = form->findChildren<QObject*>();
        for (const QObject* o : all)
            if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return nullptr;
    }
    QWidget* made = nullptr;
    if (sameText(classId, kCheckBoxId, Qt::CaseSensitive)) {
        made = new ExtCheckBox(container);
    } else if (sameText(classId, kLabelId, Qt::CaseSensitive)) {
        made = new ExtLabel(container);
    } else if (sameText(classId, kAddressId, Qt::CaseSensitive)) {
        made = new widgets::eDir(container);
    } else if (sameText(classId, kTextFieldId, Qt::CaseInsensitive)) {
        auto* field = new TextField(QString(), container);
        // No pointer is kept: the field owns the style as its child and deletes it, and
        // innerObject finds it again by name.
        new FieldStyle(field);
        made = field;
    } else if (sameText(classId, kNumberFieldId, Qt::CaseInsensitive)) {
        auto* field = new widgets::NumberField(QString(), container);
        new FieldStyle(field);
        made = field;
    } else if (sameText(classId, kDateFieldId, Qt::CaseInsensitive)) {
        auto* field = new widgets::DateField(QString(), container);
        new FieldStyle(field);
        made = field;
    }
    if (made)
        made->setObjectName(name);
    return made;
}

QObject* innerObject(QWidget* control)
{
    if (!control)
        return nullptr;
    // Only direct children are searched, so an object of that name deeper inside the control is
    // not mistaken for its style.
    if (auto* style = control->findChild<FieldStyle*>(QStringLiteral("object"), Qt::FindDirectChildrenOnly))
        return style;
    return control;
}

// --------------------------------------------------------------- check box

ExtCheckBox::ExtCheckBox(QWidget* parent) : QCheckBox(parent)
{
    setMinimumHeight(widgets::kTouchSize);
}

void ExtCheckBox::setBackColor(const QString& text)
{
    applyColor(this, QPalette::Window, text, m_back);
}

void ExtCheckBox::setForeColor(const QString& text)
{
    applyColor(this, QPalette::WindowText, text, m_fore);
}

void ExtCheckBox::setAlignment(int alignment)
{
    // Right-to-left layout puts the box after the text. Alignment() reads the direction back, so
    // no separate code is stored.
    setLayoutDirection(alignment == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

// -------------------------------------------------------------------- label

ExtLabel::ExtLabel(QWidget* parent) : QLabel(parent)
{
    setMinimumHeight(widgets::kTouchSize);
    setWordWrap(true);
}

void ExtLabel::setBackColor(const QString& text)
{
    applyColor(this, QPalette::Window, text, m_back);
}

void ExtLabel::setForeColor(const QString& text)
{
    applyColor(this, QPalette::WindowText, text, m_fore);
}

void ExtLabel::setAlignmentCode(int alignment)
{
    // The clamped code is what Alignment() reports: 7 is stored as 2 and shown centred.
    m_alignment = std::clamp(alignment, 0, 2);
    setAlignment(alignmentOf(m_alignment));
}

// -------------------------------------------------------------- field style

FieldStyle::FieldStyle(widgets::CaptionedField* field) : QObject(field), m_field(field)
{
    // innerObject searches for exactly this name; changing one without the other would make it
    // return the field itself.
    setObjectName(QStringLiteral("object"));
}

QLabel* FieldStyle::title() const
{
    // Looked up on each call and possibly null, so the setters store their code first and touch
    // the label only when it exists.
    return m_field->findChild<QLabel*>(QStringLiteral("lblCaption"), Qt::FindDirectChildrenOnly);
}

void FieldStyle::setTitleWidthP(double percent)
{
    // Kept for the definition's sake: on a touch screen the title stands
    // above its entry, which takes the field's whole width.
    m_titleWidth = std::clamp(percent, 0.0, 100.0);
}

void FieldStyle::setTitleStyle(int style)
{
    m_titleStyle = style;
    if (QLabel* t = title()) {
        QFont f = t->font();
        // Only style 1 is bold; another value removes bold again but is still stored as given.
        f.setBold(style == 1);
        t->setFont(f);
    }
}

void FieldStyle::setTitleAligment(int alignment)
{
    m_titleAlignment = std::clamp(alignment, 0, 2);
    if (QLabel* t = title())
        t->setAlignment(alignmentOf(m_titleAlignment));
}

void FieldStyle::setBackColor(const QString& text)
{
    applyColor(m_field, QPalette::Window, text, m_back);
}

void FieldStyle::setForeColor(const QString& text)
{
    applyColor(m_field, QPalette::WindowText, text, m_fore);
}

QFont FieldStyle::Font() const
{
    // The font lives on the field alone, so there is no second copy to keep in step.
    return m_field->font();
}

void FieldStyle::setFont(const QFont& font)
{
    m_field->setFont(font);
}

// ---------------------------------------------------------------- tab strip

TabStrip::TabStrip(QWidget* content, QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("sTb"));
    setDocumentMode(true);
    setTabBarAutoHide(true);
    addPage(content, QStringLiteral("General"));
}

QWidget* TabStrip::addPage(QWidget* content, const QString& caption)
{
    auto* page = new QWidget;
    // count() is read before addTab, so it equals the index the new page will get. The first page
    // holds "area0", the next "area1", and area() depends on that match.
    page->setObjectName(QStringLiteral("pagina%1").arg(count()));
    auto* column = new QVBoxLayout(page);
    if (content) {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content, 1);
    }
    auto* extra = new QWidget(page);
    extra->setObjectName(QStringLiteral("area%1").arg(count()));
    column->addWidget(extra);
    // With no content to take the spare height, the stretch does so and keeps the area at the top
    // of the page.
    if (!content)
        column->addStretch(1);
    // addTab reparents the page, which is why it is created without a parent.
    addTab(page, caption);
    return page;
}

void TabStrip::InsertTab()
{
    addPage(nullptr, QString());
    // The new page has to pick up the panel colour that the existing pages may already show.
    restyle();
}

void TabStrip::setTabCaption(int index, const QString& caption)
{
    if (index >= 0 && index < count())
        setTabText(index, caption);
}

QWidget* TabStrip::area(int index) const
{
    // widget() returns null for an index out of range, which covers negative ones too.
    QWidget* page = widget(index);
    return page ? page->findChild<QWidget*>(QStringLiteral("area%1").arg(index), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void TabStrip::setWidth(int twips)
{
    m_width = twips;
    // The twips are stored unclamped, so Width() returns what was set; only the pixel minimum is
    // limited. On a 1024 pixel wide screen it stops at 984.
    setMinimumWidth(std::clamp(toPixels(twips), 0, screenSize().width() - 40));
}

void TabStrip::setHeight(int twips)
{
    m_height = twips;
    setMinimumHeight(std::clamp(toPixels(twips), 0, screenSize().height() - 160));
}

void TabStrip::setPlainTab(bool on)
{
    m_plain = on;
    restyle();
}

void TabStrip::setAppearance(int appearance)
{
    m_appearance = appearance;
    restyle();
}

void TabStrip::setNoteOneColors(bool on)
{
    m_oneColor = on;
    restyle();
}

void TabStrip::setBackColor(const QColor& color)
{
    m_back = color;
    restyle();
}

void TabStrip::restyle()
{
    const bool plain = showsPlainPanel();
    tabBar()->setVisible(!plain && count() > 1);
    setTabBarAutoHide(!plain);
    for (int i = 0; i < count(); ++i) {
        QWidget* page = widget(i);
        // The colour shows only when the strip is a plain panel, NoteOneColors is on and a valid
        // colour was set. Until then setBackColor merely stores it.
        if (plain && m_oneColor && m_back.isValid()) {
            QPalette p = page->palette();
            p.setColor(QPalette::Window, m_back);
            page->setPalette(p);
            page->setAutoFillBackground(true);
        } else {
            // Undoes an earlier colouring; otherwise pages would keep the panel colour after one
            // of the conditions is switched off.
            page->setAutoFillBackground(false);
            page->setPalette(QPalette());
        }
    }
}

} // namespace formhost
