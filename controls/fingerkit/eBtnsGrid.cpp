/*
 * Shows an item array one page at a time on a pool of touch buttons. A change of grid size or
 * button size runs layout(), which works out columns and rows from the template button, makes the
 * missing buttons, places them and ends in GoToPage. GoToPage blanks the buttons, asks
 * grid::Paging what each slot holds, lets the host dress the items through EachItem and dresses
 * the paging buttons itself. A touch comes back through touch(), where the button's tag decides
 * between turning the page and raising OnClick.
 */
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mdlCtr.h"
#include "framework/widgets/BgrColor.h"
#include "framework/widgets/TwipsPlace.h"

#include "framework/core/Vb.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace fingerkit {

namespace {

const QString kPrevious = QStringLiteral("@Previous");
const QString kNext = QStringLiteral("@Next");

int pixels(double twips)
{
    return vb::TwipsToPixels(static_cast<int>(std::lround(std::clamp(twips, -1e9, 1e9))));
}

// A white arrow on a green disc on white, pointing up (1), down (2), left
// (3) or right (4).
QPixmap arrowPicture(int direction)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1E, 0x9E, 0x3A));
    painter.drawEllipse(QRectF(1, 1, 30, 30));
    // With the origin at the centre of the picture, rotate() turns the arrow on the spot. Positive
    // angles run clockwise, so -90 turns the right-pointing arrow up.
    painter.translate(16, 16);
    painter.rotate(direction == 1 ? -90 : direction == 2 ? 90 : direction == 3 ? 180 : 0);
    QPainterPath arrow;  // pointing right
    arrow.moveTo(10, 0);
    arrow.lineTo(0, -9);
    arrow.lineTo(0, -4);
    arrow.lineTo(-9, -4);
    arrow.lineTo(-9, 4);
    arrow.lineTo(0, 4);
    arrow.lineTo(0, 9);
    arrow.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    return picture;
}

// The member of that name in any letter case, the most derived class first
// (so "Visible" is the grid button's, not the widget's "visible").
int propertyIndex(const QMetaObject* meta, const QString& name)
{
    // Qt numbers inherited properties before a class's own, so counting down meets GridButton's
    // redeclared BackColor first, the one that skips unchanged colours.
    for (int i = meta->propertyCount() - 1; i >= 0; --i)
        if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QColor colourFrom(const QVariant& value, const QColor& fallback)
{
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    bool ok = false;
    const qlonglong bgr = value.toLongLong(&ok);  // a stored colour: &HBBGGRR
    if (!ok || bgr < 0 || bgr > 0xFFFFFF)
        return fallback;
    return widgets::colorFromBgr(static_cast<quint32>(bgr));
}

} // namespace

// --- GridButton ------------------------------------------------------------

GridButton::GridButton(QWidget* parent) : widgets::TouchButton(parent)
{
    // The grid sizes its buttons; the touch minimum would break its layout.
    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GridButton::setLeft(double twips)
{
    m_left = twips;
    place();
}

void GridButton::setTop(double twips)
{
    m_top = twips;
    place();
}

void GridButton::setWidth(double twips)
{
    m_width = twips;
    place();
}

void GridButton::setHeight(double twips)
{
    m_height = twips;
    place();
}

void GridButton::place()
{
    // All four values are converted again from the stored twips, so rounding does not add up over
    // several changes. A negative size becomes 0.
    setGeometry(pixels(m_left), pixels(m_top), std::max(0, pixels(m_width)), std::max(0, pixels(m_height)));
}

void GridButton::setBackColorIfNew(const QColor& color)
{
    if (color != BackColor())
        setBackColor(color);
}

// --- eBtnsGrid ---------------------------------------------------------------

eBtnsGrid::eBtnsGrid(QWidget* parent) : QWidget(parent)
{
    for (int i = 0; i < 4; ++i)
        m_pictures[i] = arrowPicture(i + 1);
    // The first button made is the template: its size drives the slot counts, and later buttons
    // copy it. Layout places buttons from index 1 on, so this one stays hidden.
    GridButton* model = makeButton();
    model->setObjectName(QStringLiteral("btn0"));
    model->setLeft(105);
    model->setTop(105);
    model->setWidth(945);
    model->setHeight(645);
    model->setButtonType(3);
}

void eBtnsGrid::setGeometryTwips(int left, int top, int width, int height)
{
    setGeometry(widgets::twipsRect(left, top, width, height));
    // A grid on screen was laid out by its resize already; a hidden one
    // gets no resize event until it is shown.
    if (size() != m_laidOut)
        layout();
}

GridButton* eBtnsGrid::makeButton()
{
    auto* created = new GridButton(this);
    // The template is made while the list is empty and has nothing to copy. For the others, the
    // list size before the append is their own index.
    if (!m_buttons.isEmpty()) {
        const GridButton* model = m_buttons.first();
        created->setObjectName(QStringLiteral("btn%1").arg(m_buttons.size()));
        created->setWidth(model->Width());
        created->setHeight(model->Height());
        created->setBackColor(model->BackColor());
        created->setForeColor(model->ForeColor());
        created->setButtonType(model->ButtonType());
        created->setCheckBoxBehaviour(model->CheckBoxBehaviour());
    }
    created->setCaption(QString());
    created->setTag(QString());
    created->setVisibleSetting(false);
    connect(created, &QAbstractButton::clicked, this, [this, created] { touch(created); });
    m_buttons.append(created);
    return created;
}

GridButton* eBtnsGrid::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

int eBtnsGrid::ItemsByCol() const
{
    // Each column takes a button and the gap before it: 7530 twips with buttons 1200 wide give
    // 7530 / 1230 = 6.1, so 6 columns. A grid narrower than that still counts one column.
    const double across = m_buttons.first()->Width() + kGap;
    if (!(across > 0))  // no size at all, or not a number
        return 1;
    return static_cast<int>(std::clamp(std::floor(vb::PixelsToTwips(width()) / across), 1.0, 1e6));
}

int eBtnsGrid::ItemsByRow() const
{
    const double down = m_buttons.first()->Height() + kGap;
    if (!(down > 0))  // no size at all, or not a number
        return 1;
    return static_cast<int>(std::clamp(std::floor(vb::PixelsToTwips(height()) / down), 1.0, 1e6));
}

int eBtnsGrid::slotsPerPage() const
{
    // Both counts can reach a million, so the product needs 64 bits. The last term below leaves
    // out the template and holds the page to the buttons made so far.
    const qint64 fit = static_cast<qint64>(ItemsByCol()) * ItemsByRow();
    return static_cast<int>(std::min<qint64>({fit, grid::kMaxSlots, m_buttons.size() - 1}));
}

grid::Paging eBtnsGrid::paging() const
{
    return grid::Paging(slotsPerPage(), m_items.rows(), static_cast<grid::ScrollStyle>(m_scrollStyle));
}

int eBtnsGrid::Pages() const
{
    return paging().pages();
}

void eBtnsGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Skips the layout when setGeometryTwips already did it for this size while the grid was
    // hidden.
    if (event->size() != m_laidOut)
        layout();
}

void eBtnsGrid::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_backColor);
}

void eBtnsGrid::layout()
{
    m_laidOut = size();
    const int across = ItemsByCol();
    const int down = ItemsByRow();
    const int count = static_cast<int>(std::min<qint64>(static_cast<qint64>(across) * down, grid::kMaxSlots));
    for (GridButton* b : std::as_const(m_buttons))
        b->setVisibleSetting(false);
    while (m_buttons.size() - 1 < count)
        makeButton();
    const double w = m_buttons.first()->Width();
    const double h = m_buttons.first()->Height();
    for (int k = 1; k <= count; ++k) {
        // With 6 columns, slot 8 is row 2, column 2; a button of 1200 by 1380 then goes to left
        // 1200 + 60 = 1260 and top 1380 + 60 = 1440.
        const int i = (k - 1) / across + 1;
        const int j = (k - 1) % across + 1;
        GridButton* b = m_buttons.at(k);
        b->setLeft(w * (j - 1) + kGap * j);
        b->setTop(h * (i - 1) + kGap * i);
        if (!b->tagText().trimmed().isEmpty())
            b->setVisibleSetting(true);
    }
    // The page number is kept, not its rows: with a different number of slots the same page can
    // start at another row.
    GoToPage(m_currentPage < 1 ? 1 : m_currentPage);
}

void eBtnsGrid::LetProperty(const QString& sName, const QVariant& NewVal, bool Excluir, const QVariant& ValueX)
{
    const int index = propertyIndex(&GridButton::staticMetaObject, sName);
    if (index < 0)
        return;
    const QMetaProperty member = GridButton::staticMetaObject.property(index);
    // The template is written too, so buttons made later copy the sizes, colours, type and
    // check-box behaviour set here. A paging button is known by its present tag, so Excluir spares
    // nothing once the tags are cleared.
    for (GridButton* b : std::as_const(m_buttons)) {
        if (Excluir && isPagingTag(b->Tag())) {
            if (ValueX.isValid())
                member.write(b, ValueX);
            continue;
        }
        member.write(b, NewVal);
    }
}

void eBtnsGrid::HidePics()
{
    for (GridButton* b : std::as_const(m_buttons))
        if (!b->PictureNormal().isNull())
            b->setPictureNormal(QPixmap());
}

void eBtnsGrid::resetPage()
{
    // Buttons beyond the current slots are blanked too. Once the tags are gone, no button counts
    // as a paging button until GoToPage dresses it again.
    LetProperty(QStringLiteral("Visible"), false);
    LetProperty(QStringLiteral("Caption"), QString());
    LetProperty(QStringLiteral("Tag"), QString());
    LetProperty(QStringLiteral("BackColor"), m_backColorButtons);
    HidePics();
}

void eBtnsGrid::applyCheckBoxBehaviour()
{
    LetProperty(QStringLiteral("CheckBoxBehaviour"), m_behaviourStyle != cNormal, true, false);
}

bool eBtnsGrid::isPagingTag(const QVariant& tag)
{
    // An item whose own tag is one of these two words, in any letter case, is treated as a paging
    // button too, so a host must not use them as item tags.
    const QString text = tag.toString().toLower();
    return text == QLatin1String("@previous") || text == QLatin1String("@next");
}

QPixmap eBtnsGrid::pagingPicture(int index) const
{
    return index >= 1 && index <= 4 ? m_pictures[index - 1] : QPixmap();
}

void eBtnsGrid::dressPagingButton(GridButton* b, bool next)
{
    const bool sideways = m_scrollStyle == cHorizontal;
    if (b->ForeColor() != QColor(Qt::white))
        b->setForeColor(Qt::white);
    b->setPictureNormal(pagingPicture(next ? (sideways ? 4 : 2) : (sideways ? 3 : 1)));
    b->setVisibleSetting(true);
    b->setTag(next ? kNext : kPrevious);
    b->setCheckBoxBehaviour(false);
}

void eBtnsGrid::GoToPage(int P)
{
    resetPage();
    const grid::Paging pages = paging();
    const auto range = pages.range(P);
    if (!range) {
        // A page that does not exist leaves the grid blank, with page 0 and no PageChanged. The
        // next layout() then starts from page 1.
        m_currentPage = m_startRow = m_endRow = 0;
        return;
    }
    // The row limits are set before EachItem is raised, so a handler can read StartRow and EndRow
    // of the new page. CurrentPage still gives the old page until the loop has ended.
    m_startRow = range->start;
    m_endRow = range->end;
    const QList<grid::Slot> shownSlots = pages.layout(P);
    const QPointer<eBtnsGrid> alive(this);
    for (int k = 1; k <= shownSlots.size(); ++k) {
        const QPointer<GridButton> b = button(k);
        if (!b)
            break;
        switch (shownSlots.at(k - 1).kind) {
        case grid::Slot::Item:
            emit EachItem(b, shownSlots.at(k - 1).row);
            // The handler may have destroyed the grid, after which no member may be used, or just
            // this button, which the next test covers.
            if (!alive)
                return;
            if (b) {
                b->setCheckBoxBehaviour(m_behaviourStyle != cNormal);
                b->setVisibleSetting(true);
            }
            break;
        case grid::Slot::Previous: dressPagingButton(b, false); break;
        case grid::Slot::Next: dressPagingButton(b, true); break;
        case grid::Slot::Empty: break;
        }
    }
    m_currentPage = P;
    emit PageChanged();
}

int eBtnsGrid::PageOfRow(const QVariant& R) const
{
    // Empty counts as row 0, and a value that is no number gives page 0, meaning no page. CLng
    // rounds halves to even, so 2.5 is row 2.
    bool ok = vb::IsEmpty(R);
    const double row = ok ? 0 : R.toDouble(&ok);
    if (!ok)
        return 0;
    return paging().pageOfRow(vb::CLng(row));
}

void eBtnsGrid::SetDataSource(db::Recordset& ADORs)
{
    m_items.load(ADORs);
    GoToPage(1);
}

int eBtnsGrid::FindInRows(int Col, const QString& S, bool likemode) const
{
    return m_items.findInRows(Col, S, likemode);
}

bool eBtnsGrid::FindFirst(const QString& sText, int Col)
{
    const int row = m_items.findFirst(Col, sText);
    if (row < 0)
        return false;
    BlinkRow(row);
    return true;
}

void eBtnsGrid::BlinkRow(int Row)
{
    const grid::Paging pages = paging();
    const int page = pages.pageOfRow(Row);
    if (page < 1)
        return;
    GoToPage(page);
    // A handler of EachItem or PageChanged may have moved to another page, where the slot worked
    // out below would be wrong.
    if (m_currentPage != page)
        return;
    // On a later page of these two styles slot 1 holds the previous button. With m_startRow 5, row
    // 6 is the second item, 6 - 5 + 1 = 2, and so sits in slot 3.
    int slot = Row - m_startRow + 1;
    if ((pages.style() == grid::ScrollStyle::Horizontal || pages.style() == grid::ScrollStyle::Vertical) && page >= 2)
        ++slot;
    const QPointer<GridButton> b = button(slot);
    if (!b)
        return;
    const QColor kept = b->BackColor();
    // The colour runs from cyan (0, 255, 255) to red (255, 0, 0). processEvents lets each step be
    // painted, but it also lets touches and timers run, which may destroy the button; hence the
    // test of b on each pass.
    for (int i = 0; i < 256 && b; ++i) {
        b->setBackColor(QColor(i, 255 - i, 255 - i));
        QCoreApplication::processEvents();
    }
    if (b)
        b->setBackColor(kept);
    QCoreApplication::processEvents();
}

void eBtnsGrid::touch(GridButton* touched)
{
    // Among options a touch clears the others. This comes before the tag is read, so a touch on a
    // paging button clears the choice too.
    if (m_behaviourStyle == cOptions)
        for (GridButton* b : std::as_const(m_buttons))
            if (b != touched && b->CheckBoxBehaviour())
                b->setValue(false);
    const QString tag = touched->tagText().toLower();
    if (tag == QLatin1String("@previous"))
        GoToPage(m_currentPage - 1);
    else if (tag == QLatin1String("@next"))
        GoToPage(m_currentPage + 1);
    else {
        // The buttons are children of the grid, so a button that outlives the handler means the
        // grid does too, and m_proxy can still be read.
        QPointer<GridButton> alive = touched;
        emit OnClick(touched);
        if (alive)
            raiseThrough(m_proxy, QStringLiteral("OnClick"),
                         alive->tagText().isEmpty() ? alive->Caption() : alive->tagText());
    }
}

bool eBtnsGrid::ClickByTag(const QString& sTag)
{
    const QString wanted = sTag.trimmed().toLower();
    if (wanted.isEmpty())
        return false;
    // Only the page on show can match, since resetPage clears the tags of the page before. Index
    // 0, the template, is skipped.
    for (int k = 1; k < m_buttons.size(); ++k) {
        GridButton* b = m_buttons.at(k);
        if (b->tagText().trimmed().toLower() != wanted)
            continue;
        // Paging buttons never act as check boxes, so they are never left
        // checked for GetChecked to find.
        if (m_behaviourStyle != cNormal && !isPagingTag(b->Tag()))
            b->setValue(true);
        touch(b);
        return true;
    }
    return false;
}

GridButton* eBtnsGrid::GetChecked() const
{
    for (int k = 1; k < m_buttons.size(); ++k) {
        GridButton* b = m_buttons.at(k);
        // A slot checked on an earlier page may be a paging button now: it
        // stands for no item.
        if (b->Value() && !b->tagText().trimmed().isEmpty() && !isPagingTag(b->Tag()))
            return b;
    }
    return nullptr;
}

GridButton* eBtnsGrid::GetButton(int Row) const
{
    // Row is a place on the page, not a row of the item array: 0 is slot 1, which may hold the
    // previous button.
    return Row < 0 ? nullptr : button(Row + 1);
}

int eBtnsGrid::ItemsCount() const
{
    // Counts the buttons that carry a tag, paging buttons included, so the result describes the
    // page on show and not the array.
    return static_cast<int>(std::count_if(m_buttons.cbegin(), m_buttons.cend(),
                                          [](const GridButton* b) { return !b->tagText().isEmpty(); }));
}

void eBtnsGrid::ClearAll()
{
    // Only the buttons are cleared; the items stay, so the next GoToPage has the host dress the
    // buttons again.
    for (GridButton* b : std::as_const(m_buttons)) {
        b->setTag(QString());
        b->setCaption(QString());
        b->setHelpContextID(0);
    }
}

void eBtnsGrid::setBackColor(const QColor& color)
{
    m_backColor = color;
    update();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void eBtnsGrid::setBackColorButtons(const QColor& color)
{
    m_backColorButtons = color;
    LetProperty(QStringLiteral("BackColor"), color);
    emit PropertyChanged(QStringLiteral("BackColorButtons"));
}

void eBtnsGrid::setHeightButtons(float twips)
{
    m_heightButtons = twips;
    // The template needs its new height before layout() counts rows from it: in 4500 twips, a
    // height of 1380 gives 4500 / 1410, so 3 rows, and 690 gives 4500 / 720, so 6.
    LetProperty(QStringLiteral("Height"), static_cast<double>(twips));
    layout();
    emit PropertyChanged(QStringLiteral("HeightButtons"));
}

void eBtnsGrid::setWidthButtons(float twips)
{
    m_widthButtons = twips;
    LetProperty(QStringLiteral("Width"), static_cast<double>(twips));
    layout();
    emit PropertyChanged(QStringLiteral("WidthButtons"));
}

void eBtnsGrid::setScrollStyle(enumScrollStyles style)
{
    if (style < cNinguno || style > cPagina)
        return;
    // The page on show is not redrawn; the new style takes effect at the next GoToPage or
    // layout().
    m_scrollStyle = style;
    emit PropertyChanged(QStringLiteral("ScrollStyle"));
}

void eBtnsGrid::setBehaviourStyle(enumBehaviourStyles style)
{
    if (style < cNormal || style > cOptions)
        return;
    m_behaviourStyle = style;
    applyCheckBoxBehaviour();
    emit PropertyChanged(QStringLiteral("BehaviourStyle"));
}

void eBtnsGrid::setButtonTypes(int type)
{
    m_buttonTypes = type;
    LetProperty(QStringLiteral("ButtonType"), type);
    emit PropertyChanged(QStringLiteral("ButtonTypes"));
}

QVariantMap eBtnsGrid::WriteProperties() const
{
    return {{QStringLiteral("BackColor"), m_backColor},
            {QStringLiteral("HeightButtons"), m_heightButtons},
            {QStringLiteral("WidthButtons"), m_widthButtons},
            {QStringLiteral("ButtonTypes"), m_buttonTypes},
            {QStringLiteral("ScrollStyle"), static_cast<int>(m_scrollStyle)},
            {QStringLiteral("BehaviourStyle"), static_cast<int>(m_behaviourStyle)},
            {QStringLiteral("BackColorButtons"), m_backColorButtons}};
}

void eBtnsGrid::ReadProperties(const QVariantMap& bag)
{
    const auto number = [&bag](const char* name, double fallback) {
        bool ok = false;
        const double value = bag.value(QString::fromLatin1(name)).toDouble(&ok);
        return ok && std::isfinite(value) ? value : fallback;
    };
    const auto choice = [&](const char* name, int last) {
        const double value = number(name, 0);
        // Only whole numbers from 0 to last are taken: 1.5, 7 or -1 become 0, that is cNinguno or
        // cNormal.
        return value >= 0 && value <= last && value == std::floor(value) ? static_cast<int>(value) : 0;
    };
    // The members are set directly and not through the setters, so no PropertyChanged is raised
    // and the grid is laid out once, at the end, when the template has its new size.
    m_backColor = colourFrom(bag.value(QStringLiteral("BackColor")), QColor(0xC0, 0xC0, 0xC0));
    m_heightButtons = static_cast<float>(number("HeightButtons", 1380));
    m_widthButtons = static_cast<float>(number("WidthButtons", 1200));
    m_buttonTypes = static_cast<int>(std::clamp(number("ButtonTypes", 3), -1e6, 1e6));
    m_scrollStyle = static_cast<enumScrollStyles>(choice("ScrollStyle", cPagina));
    m_behaviourStyle = static_cast<enumBehaviourStyles>(choice("BehaviourStyle", cOptions));
    m_backColorButtons = colourFrom(bag.value(QStringLiteral("BackColorButtons")), QColor(Qt::white));

    LetProperty(QStringLiteral("BackColor"), m_backColorButtons);
    LetProperty(QStringLiteral("Height"), static_cast<double>(m_heightButtons));
    LetProperty(QStringLiteral("Width"), static_cast<double>(m_widthButtons));
    applyCheckBoxBehaviour();
    LetProperty(QStringLiteral("ButtonType"), m_buttonTypes);
    update();
    layout();
}

} // namespace fingerkit
