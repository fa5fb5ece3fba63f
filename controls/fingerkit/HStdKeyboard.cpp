/*
 * Builds a touch keyboard out of button grids and two single buttons, and passes each key on as a
 * text. A click brings the key's text to press(), which tells the signal's listeners, then the
 * script proxy, then types into the target; the third key of m_keys4 turns the letter page
 * instead. Each resize picks one of two layouts, which place the children one after another in
 * twips, later ones measured from the rectangles recorded for earlier ones. Those rectangles are
 * stored under object names, so every child needs a name of its own.
 */
#include "controls/fingerkit/HStdKeyboard.h"

#include "controls/fingerkit/KeySender.h"
#include "controls/fingerkit/mdlCtr.h"
#include "framework/core/Vb.h"
#include "framework/settings/NodeVars.h"
#include "framework/widgets/ButtonGrid.h"

#include <cmath>

namespace fingerkit {

namespace {

// Rounds to the nearest whole number, halves to even.
int roundEven(double value)
{
    // nearbyint() follows the current rounding mode, which by default sends halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

widgets::ButtonGrid* makeGrid(QWidget* parent, const char* name, int rows, int columns,
                              std::initializer_list<std::pair<const char*, const char*>> keys)
{
    auto* grid = new widgets::ButtonGrid(rows, columns, parent);
    grid->setObjectName(QString::fromUtf8(name));
    grid->setButtonTextSize(12);
    int k = 0;
    for (const auto& [caption, text] : keys) {
        // Keys fill the grid row by row, counted from 1: with 3 columns, k = 4 lands in row 2,
        // column 2. The caption is what shows, the tag what a click sends.
        grid->setCaption(k / columns + 1, k % columns + 1, QString::fromUtf8(caption));
        grid->setTag(k / columns + 1, k % columns + 1, QString::fromUtf8(text));
        ++k;
    }
    return grid;
}

} // namespace

HStdKeyboard::HStdKeyboard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HStdKeyboard"));
    const QString qwerty = settings::NodeVars().Get(QString::fromUtf8(settings::kSuiteApplication),
                                                    QStringLiteral("NodeVars"), QStringLiteral("QwertyMode"),
                                                    QStringLiteral("0"));
    m_order = letterOrderFromSetting(qwerty);
    m_table = keyTable(m_order);

    m_numbers = makeGrid(this, "Numbers", 4, 3,
                         {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"},
                          {"7", "7"}, {"8", "8"}, {"9", "9"}, {"0", "0"}, {".", "."}, {"#", "#"}});
    m_keys1 = makeGrid(this, "Keys1", 1, 5,
                       {{"Arriba", "{Up}"}, {"Abajo", "{Down}"}, {"Izquierda", "{Left}"},
                        {"Derecha", "{Right}"}, {"Borrar", "{Backspace}"}});
    m_keys2 = makeGrid(this, "Keys2", 1, 4, {{"+", "{+}"}, {"-", "-"}, {"*", "*"}, {"/", "/"}});
    m_keys4 = makeGrid(this, "Keys4", 1, 3, {{"Tab", "{Tab}"}, {"Esc", "{Esc}"}, {"", ""}});
    // No keys yet: fillLetterKeys() supplies them at the end of the constructor and again at each
    // layout.
    m_alfa = makeGrid(this, "Alfa", 3, 9, {});
    m_alfa->setButtonTextSize(14);
    m_enter = new widgets::TouchButton(QStringLiteral("Enter"), this);
    m_enter->setObjectName(QStringLiteral("Enter"));
    m_space = new widgets::TouchButton(QStringLiteral("Espacio"), this);
    m_space->setObjectName(QStringLiteral("Space"));
    for (widgets::TouchButton* b : {m_enter, m_space}) {
        // setGeometry() does not go below a widget's minimum size, so a zero minimum lets place()
        // make these buttons as small as the layout asks.
        b->setMinimumSize(0, 0);
        b->setTextSize(12);
    }
    m_enter->setBackColor(QColor(0xC8, 0xE6, 0xC9));

    for (widgets::ButtonGrid* grid : {m_numbers, m_keys1, m_keys2, m_alfa})
        connect(grid, &widgets::ButtonGrid::ButtonClick, this, [this](int, const QString& tag) { press(tag); });
    connect(m_keys4, &widgets::ButtonGrid::ButtonClick, this, [this](int index, const QString& tag) {
        // The third key has an empty tag and types nothing; it only moves to the next letter page.
        if (index == 3) {
            m_page = nextPage(m_page);
            fillLetterKeys();
            return;
        }
        press(tag);
    });
    connect(m_enter, &QPushButton::clicked, this, [this] { press(QStringLiteral("{Enter}")); });
    connect(m_space, &QPushButton::clicked, this, [this] { press(QStringLiteral(" ")); });

    m_page = 1;
    fillLetterKeys();
}

void HStdKeyboard::setOrientation(eCtrOrientations orientation)
{
    m_orientation = orientation;
    emit PropertyChanged(QStringLiteral("Orientation"));
}

void HStdKeyboard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int W = vb::PixelsToTwips(width());
    const int H = vb::PixelsToTwips(height());
    if (m_orientation != Horizontal)
        layoutVertical(W, H);
    else
        layoutHorizontal(W, H);
}

// The fractions mirror the layout methods and must change with them; 0.49 is twice the 0.245 of
// the height that layoutVertical() takes as one part.
QSize HStdKeyboard::minimumSizeHint() const
{
    // A grid of n keys a side needs n fingers and the gaps between them.
    const auto keys = [](int n) { return n * widgets::kTouchSize + (n - 1) * widgets::ButtonGrid::kSpacing + 4; };
    if (m_orientation == Horizontal) {
        // The letters take 58 % of the height in three rows and 75 % of the
        // width in nine columns.
        return QSize(int(std::ceil(keys(9) / 0.75)) + 4, int(std::ceil(keys(3) / 0.58)) + 4);
    }
    // Standing, the letters take two of the four parts of the height in nine
    // rows and the whole width in three columns.
    return QSize(keys(3) + 4, int(std::ceil(keys(9) / 0.49)) + 4);
}

void HStdKeyboard::place(QWidget* control, int left, int top, int width, int height)
{
    // A refused child also keeps its old recorded rectangle, so children placed after it are
    // measured from that one, or from an empty one if it never had a place.
    if (width < 0 || height < 0)
        return;
    m_placed.insert(control->objectName(), QRect(left, top, width, height));
    // Edges are rounded, not sizes, so that keys laid side by side never
    // pass the keyboard's edge by the pixel two roundings add up to.
    const int x = vb::TwipsToPixels(left);
    const int y = vb::TwipsToPixels(top);
    control->setGeometry(x, y, vb::TwipsToPixels(left + width) - x, vb::TwipsToPixels(top + height) - y);
}

// With W = 12000 and H = 6000 the numbers get 2970 by 5970 at the left, the letters start at 3000
// and get 8985 by 3450, and Enter starts below them at 3480. The order of calls matters, since
// each placed() reads what an earlier place() stored.
void HStdKeyboard::layoutHorizontal(int W, int H)
{
    m_alfa->setShape(3, 9);
    fillLetterKeys();
    place(m_numbers, 15, 15, roundEven(W * 0.25) - 30, H - 30);
    const QRect numbers = placed(m_numbers);
    place(m_alfa, numbers.left() + numbers.width() + 15, numbers.top(), roundEven(W * 0.75) - 15,
          roundEven(H * 0.58) - 30);
    const QRect alfa = placed(m_alfa);
    const int enterTop = alfa.top() + alfa.height() + 15;
    place(m_enter, alfa.left(), enterTop, roundEven(W * 0.12) - 30, numbers.height() - enterTop);
    const QRect enter = placed(m_enter);
    const int spaceLeft = enter.left() + enter.width() + 30;
    place(m_space, spaceLeft, enter.top(), roundEven((W - spaceLeft) / 2.0) - 30, roundEven(enter.height() * 0.5) - 30);
    const QRect space = placed(m_space);
    place(m_keys1, space.left(), space.top() + space.height() + 30, space.width(),
          enter.height() - space.height() - 15);
    const QRect keys1 = placed(m_keys1);
    const int keys2Left = keys1.left() + keys1.width() + 30;
    place(m_keys2, keys2Left, keys1.top(), W - keys2Left - 30, keys1.height());
    const QRect keys2 = placed(m_keys2);
    place(m_keys4, keys2.left(), space.top(), keys2.width(), space.height());
}

void HStdKeyboard::layoutVertical(int W, int H)
{
    m_alfa->setShape(9, 3);
    fillLetterKeys();
    const int h = roundEven(H * 0.245);
    const int width = W - 30;
    // top() + height() is the edge itself; QRect::bottom() would give one less.
    auto bottom = [this](QWidget* w) { const QRect r = placed(w); return r.top() + r.height(); };
    place(m_numbers, 15, 15, width, h - 30);
    place(m_enter, 15, bottom(m_numbers) + 30, width, roundEven(h / 5.0) - 15);
    const int rowHeight = placed(m_enter).height();
    place(m_alfa, 15, bottom(m_enter) + 30, width, 2 * h - 30);
    place(m_space, 15, bottom(m_alfa) + 30, width, rowHeight);
    place(m_keys1, 15, bottom(m_space) + 30, width, rowHeight);
    place(m_keys4, 15, bottom(m_keys1) + 30, width, rowHeight);
    const int keys2Top = bottom(m_keys4) + 30;
    // The last row takes what is left, which absorbs the rounding above: with H = 8000 it starts
    // at 7523 and gets 462, ending 15 short of the edge.
    place(m_keys2, 15, keys2Top, width, H - keys2Top - 15);
}

void HStdKeyboard::fillLetterKeys()
{
    // m_page must lie in 1 to 3, which nextPage() ensures. value() below gives an empty text for a
    // cell beyond the page's last key.
    const QStringList& keys = m_table[m_page - 1];
    int k = 0;
    for (int r = 1; r <= m_alfa->rows(); ++r)
        for (int c = 1; c <= m_alfa->columns(); ++c, ++k)
            m_alfa->setKey(r, c, keys.value(k));
    m_keys4->setCaption(1, 3, pageKeyCaption(m_page));
}

void HStdKeyboard::press(const QString& keys)
{
    emit VKeyPress(keys);
    raiseThrough(m_proxy, QStringLiteral("VKeyPress"), keys);
    // Tested only after the listeners have run, so a target they replaced or destroyed is noticed:
    // m_target turns null when its widget dies.
    if (m_target)
        sendKeys(m_target, keys);
}

} // namespace fingerkit
