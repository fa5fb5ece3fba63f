/*
 * Measures a laid-out Qt window for texts that are cut, controls too small for a finger and parts
 * that cannot be reached, and tells faults as lines of text. screenFaults walks the window's
 * children, drops the inner parts of Qt controls, hands each remaining widget to the check for its
 * type and then compares neighbours. It and shortLists ask only whether a widget would show within
 * its window, while touchFault and reachFaults share placeFault, which works in global coordinates
 * and needs the window really visible. unregisteredScreens reads source headers instead of
 * widgets, and writeScreenPicture keeps pictures with an index page.
 */
#include "framework/testing/ScreenCheck.h"

#include "framework/widgets/CellText.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TouchStyle.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace testing_support {
namespace {

constexpr int kTouch = widgets::kTouchSize;
// Bounds the work on a long model: checkItems looks at no row past the first 60, even when the
// list is scrolled further down.
constexpr int kMostRowsMeasured = 60;

// Whether a person picks rows in the list: it selects them, or it takes the
// focus and marks its current cell itself (the order's lines).
bool pickedIn(const QAbstractItemView* view)
{
    return view->selectionMode() != QAbstractItemView::NoSelection || view->focusPolicy() != Qt::NoFocus;
}

// Builds a path from the object names between the window and the widget, leaving out unnamed
// widgets and Qt's own "qt_" ones. A button "ok" in an unnamed frame in "pane" of "dlgPay" becomes
// "dlgPay/pane/ok". The class name stands in only when the whole path is empty, so an unnamed
// widget inside "pane" is told as "dlgPay/pane".
QString nameOf(const QWidget* window, const QWidget* w)
{
    QStringList path;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            path.prepend(p->objectName());
    const QString name = path.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : path.join(QLatin1Char('/'));
    return window->objectName() + QLatin1Char('/') + name;
}

// Captions as drawn: "&" marks a mnemonic and takes no room, "&&" is one "&".
QString shownText(QString text)
{
    // The double "&&" is parked as a control character before single ones are removed, or both its
    // halves would vanish. "Fish && &Chips" thus becomes "Fish & Chips".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The lines are measured one by one, because horizontalAdvance takes no account of line breaks. An
// empty list gives 0.
int widest(const QFontMetrics& fm, const QStringList& lines)
{
    int most = 0;
    for (const QString& line : lines)
        most = std::max(most, fm.horizontalAdvance(line));
    return most;
}

QString size(const QRect& r) { return QStringLiteral("%1x%2").arg(r.width()).arg(r.height()); }

// Tests only the widgets strictly between the two: neither `w` itself nor the window is asked, so
// a caller that cares about `w` must test it separately, as isQtInternal does.
bool hasAncestor(const QWidget* w, const QWidget* window, const std::function<bool(const QWidget*)>& test)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (test(p))
            return true;
    return false;
}

// Parts of Qt's own composite controls (the line edit of a combo box, the
// scroll bars of a list, the corner button of a table): measured with
// their control, never alone.
bool isQtInternal(const QWidget* w, const QWidget* window)
{
    const auto internalPart = [](const QWidget* p) {
        const QString name = p->objectName();
        return name == QLatin1String("qt_scrollarea_hcontainer") || name == QLatin1String("qt_scrollarea_vcontainer");
    };
    if (internalPart(w) || w->objectName() == QLatin1String("qt_scrollarea_viewport"))
        return true;
    if (QLatin1String(w->metaObject()->className()) == QLatin1String("QTableCornerButton"))
        return true;
    // A header is a child of its table or tree but has a check of its own, so the item view rule
    // lets it through. A header is itself an item view, so its own children still count as
    // internal, as does a widget placed in a list's cell.
    return hasAncestor(w, window, [&](const QWidget* p) {
        return internalPart(p) || qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
               || qobject_cast<const QLineEdit*>(p) || qobject_cast<const QTabBar*>(p)
               || (qobject_cast<const QAbstractItemView*>(p) && !qobject_cast<const QHeaderView*>(w));
    });
}

// Inside the contents of a scrolled area: placed by scrolling, measured
// where it stands.
bool isScrolled(const QWidget* w, const QWidget* window)
{
    return hasAncestor(w, window,
                       [](const QWidget* p) { return p->objectName() == QLatin1String("qt_scrollarea_viewport"); });
}

// Lists and tab bars are not counted here: their rows and tabs are what a finger meets, and
// checkItems and checkTabs measure those. A scroll bar that belongs to a list never gets this far
// in the callers, which drop it through isQtInternal.
bool isTarget(const QWidget* w)
{
    if (qobject_cast<const QScrollBar*>(w))
        return true;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// What a button next to it must not cover.
bool takesRoom(const QWidget* w)
{
    if (isTarget(w) || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QGroupBox*>(w))
        return true;
    // A label without words hides nothing when a button lies over it, so it does not count as
    // taking room.
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && !label->text().trimmed().isEmpty();
}

// Takes one of three ways: a TouchButton is asked for the lines and font of its caption, a check
// box or radio button is judged by its size hint, and other buttons are estimated from their text,
// icon and font.
void checkButton(const QWidget* window, const QAbstractButton* b, QStringList& faults)
{
    const QString where = nameOf(window, b);
    if (const auto* touch = qobject_cast<const widgets::TouchButton*>(b)) {
        QFont drawn;
        const QStringList lines = touch->captionLines(&drawn);
        const QFontMetrics fm(drawn);
        // A 100 px button with a 24 px icon leaves 100 - 8 - 24 = 68 px for its longest line.
        const int room = b->width() - 8 - (b->icon().isNull() ? 0 : b->iconSize().width());
        if (!lines.isEmpty() && widest(fm, lines) > room)
            faults << QStringLiteral("%1: caption \"%2\" is wider than its %3 button").arg(where, lines.join(QLatin1Char(' ')), size(b->rect()));
        // Line spacing includes the leading, which the last line does not need below it, so it is
        // added back to the room. With a spacing of 20 and a leading of 2, two lines fit a 42 px
        // button (40 against 42 - 4 + 2) but not one of 41.
        if (lines.size() * fm.lineSpacing() > b->height() - 4 + fm.leading())
            faults << QStringLiteral("%1: caption \"%2\" (%3 lines) is higher than its %4 button")
                          .arg(where, lines.join(QLatin1Char(' '))).arg(lines.size()).arg(size(b->rect()));
        return;
    }
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        // The hint covers the indicator and its gap as well as the text, which measuring the
        // caption alone would miss.
        const QSize hint = b->sizeHint();
        if (hint.width() > b->width() || hint.height() > b->height())
            faults << QStringLiteral("%1: \"%2\" needs %3x%4, has %5")
                          .arg(where, shownText(b->text())).arg(hint.width()).arg(hint.height()).arg(size(b->rect()));
        return;
    }
    const QString text = shownText(b->text());
    if (text.isEmpty())
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QFontMetrics fm(b->font());
    // The 4 px come on top of the icon only if there is one: a 60 px caption beside a 16 px icon
    // asks for 60 + 20 + 8 = 88 px of width.
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    if (widest(fm, lines) + icon + 8 > b->width() || lines.size() * fm.lineSpacing() > b->height() - 4 + fm.leading())
        faults << QStringLiteral("%1: caption \"%2\" does not fit its %3 button").arg(where, text, size(b->rect()));
}

// A wrapping label can trade width for height, so only its height at the present width is judged.
// One that does not wrap must have both sides of its minimum size hint. Empty labels and those
// showing a picture are passed over.
void checkLabel(const QWidget* window, const QLabel* label, QStringList& faults)
{
    if (label->text().trimmed().isEmpty() || !label->pixmap().isNull())
        return;
    const QRect room = label->contentsRect();
    const QString where = nameOf(window, label);
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            faults << QStringLiteral("%1: \"%2\" needs %3 px of height, has %4")
                          .arg(where, label->text().left(60)).arg(needed).arg(label->height());
        return;
    }
    const QSize hint = label->minimumSizeHint();
    if (hint.width() > label->width() || hint.height() > label->height())
        faults << QStringLiteral("%1: \"%2\" needs %3x%4, has %5")
                      .arg(where, label->text().left(60)).arg(hint.width()).arg(hint.height()).arg(size(room));
}

// Vertical headers are left alone, and so is a header without a model, which has no captions to
// ask for.
void checkHeader(const QWidget* window, const QHeaderView* header, QStringList& faults)
{
    if (!header->model() || header->orientation() != Qt::Horizontal)
        return;
    const QFontMetrics fm(header->font());
    // The style's margin counts on both sides. With a margin of 4 this makes 12 px, so a 90 px
    // caption needs a section of 102 px.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    for (int visual = 0; visual < header->count(); ++visual) {
        // Columns can be moved, so the place on screen is turned into the model's column first:
        // hidden state, section size and caption all go by the logical index.
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0)
            continue;
        const QString text = header->model()->headerData(logical, Qt::Horizontal).toString();
        const QStringList lines = text.split(QLatin1Char('\n'));
        if (widest(fm, lines) + margin > header->sectionSize(logical))
            faults << QStringLiteral("%1: column \"%2\" is %3 px wide, its header needs %4")
                          .arg(nameOf(window, header), text).arg(header->sectionSize(logical)).arg(widest(fm, lines) + margin);
        if (lines.size() * fm.lineSpacing() > header->height())
            faults << QStringLiteral("%1: header \"%2\" is higher than its %3 px").arg(nameOf(window, header), text).arg(header->height());
    }
}

// A list view shows a single column of its model, so every other column counts as hidden there. A
// view of another kind is taken to hide none.
bool columnHidden(const QAbstractItemView* view, int column)
{
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->isColumnHidden(column);
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->isColumnHidden(column);
    return qobject_cast<const QListView*>(view) && column != qobject_cast<const QListView*>(view)->modelColumn();
}

bool wraps(const QAbstractItemView* view)
{
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->wordWrap();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->wordWrap();
    if (const auto* list = qobject_cast<const QListView*>(view))
        return list->wordWrap();
    return false;
}

// The word of a text that needs the most room on a line of its own.
QString widestWord(const QFontMetrics& fm, const QString& text)
{
    // Static, so the pattern is compiled once and not again for each cell measured.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Starts empty, with a width of 0: a text of blanks alone returns an empty word, and among
    // equally wide words the first one stays.
    QString most;
    for (const QString& word : text.split(space, Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > fm.horizontalAdvance(most))
            most = word;
    return most;
}

// Judges three things: whether the list must be slid sideways, whether rows that people pick are a
// finger high, and whether each cell in view holds its text. It measures the cells as they are
// scrolled now.
void checkItems(const QWidget* window, const QAbstractItemView* view, bool elided, QStringList& faults)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const QString where = nameOf(window, view);
    const QRect shown = view->viewport()->rect();
    // A list read by sliding it sideways hides columns from the cashier.
    if (const QScrollBar* sideways = view->horizontalScrollBar();
        sideways && sideways->isVisibleTo(view) && sideways->maximum() > 0)
        faults << QStringLiteral("%1: its columns are wider than the list (%2 px more)").arg(where).arg(sideways->maximum());
    const int rows = std::min(model->rowCount(view->rootIndex()), kMostRowsMeasured);
    const int columns = model->columnCount(view->rootIndex());
    // These two keep one bad list from flooding the result: low rows are told once for the view,
    // and text faults stop after three cells.
    bool lowRowTold = false;
    int cellsTold = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (columnHidden(view, column))
                continue;
            const QModelIndex index = model->index(row, column, view->rootIndex());
            // The rectangle is in the viewport's coordinates, as `shown` is. A cell counts when a
            // part of it is in view, and is then measured at its full size, not at the part
            // showing.
            const QRect rect = view->visualRect(index);
            if (rect.isEmpty() || !shown.intersects(rect))
                continue;
            // Stands before the text is looked at, so a row of blank cells is held to the height
            // of a finger too.
            if (!lowRowTold && pickedIn(view) && rect.height() < kTouch) {
                faults << QStringLiteral("%1: rows are %2 px high, lower than a finger").arg(where).arg(rect.height());
                lowRowTold = true;
            }
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || elided || cellsTold >= 3)
                continue;
            // The model may give a cell its own font, a bold total for example; measuring with the
            // view's font would then give a wrong width.
            const QVariant fontData = index.data(Qt::FontRole);
            const QFontMetrics fm(fontData.isValid() ? fontData.value<QFont>() : view->font());
            // Qt draws a cell's text inside the cell less the style's margin.
            int room = rect.width() - widgets::cellTextPadding(view);
            // An icon takes its width and 4 px more, or 20 px if the view sets no icon size. A 120
            // px cell with 8 px of padding and a 16 px icon leaves 120 - 8 - 20 = 92 px.
            if (!index.data(Qt::DecorationRole).isNull())
                room -= view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
            if (index.data(Qt::CheckStateRole).isValid())
                room -= view->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
            // Line breaks in the text count even when the view does not wrap: the widest line sets
            // the width and the number of lines the height.
            const QStringList lines = text.split(QLatin1Char('\n'));
            int high = lines.size() * fm.lineSpacing();
            int wide = 0;
            for (const QString& line : lines)
                wide = std::max(wide, widgets::textWidth(fm, line));
            bool tooWide = wide > room;
            if (tooWide && wraps(view)) {
                // A wrapping list breaks a text only between its words: a
                // word wider than the cell is cut at its edge.
                const QString word = widestWord(fm, text);
                if (widgets::textWidth(fm, word) > room) {
                    faults << QStringLiteral("%1: row %2 \"%3\" is wider than its %4 cell, which leaves %5 px for it")
                                  .arg(where).arg(row).arg(word, size(rect)).arg(room);
                    ++cellsTold;
                    continue;
                }
                // The rectangle is made far taller than any cell so that only the width limits the
                // text, and the result is the height it wants when wrapped. Icon and padding can
                // use up a narrow cell, hence at least 1 px. From here on height alone decides, so
                // the width verdict is taken back.
                high = fm.boundingRect(QRect(0, 0, std::max(room, 1), 100000), Qt::TextWordWrap, text).height();
                tooWide = false;
            }
            // As with buttons, the leading below the last line is forgiven.
            if (tooWide || high > rect.height() + fm.leading()) {
                faults << QStringLiteral("%1: row %2 \"%3\" does not fit its %4 cell")
                              .arg(where).arg(row).arg(text.left(60), size(rect));
                ++cellsTold;
            }
        }
    }
}

void checkTabs(const QWidget* window, const QTabBar* tabs, QStringList& faults)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue; // a hidden tab is not there to be touched
        // The bar as a whole is no target in isTarget, so this is where its tabs are held to the
        // touch size, in both directions.
        const QRect r = tabs->tabRect(i);
        if (r.height() < kTouch || r.width() < kTouch)
            faults << QStringLiteral("%1: tab \"%2\" is %3, smaller than a finger").arg(nameOf(window, tabs), tabs->tabText(i), size(r));
    }
}

} // namespace

// Sizes and places are read as they stand, so the window must have been laid out before the call.
// `elided` holds object names of widgets whose text may be cut on purpose.
QStringList screenFaults(QWidget* window, const QStringList& elided)
{
    QStringList faults;
    // A missing window is a fault of its own, since an empty list would read as a screen in order.
    if (!window)
        return {QStringLiteral("no window")};
    // A window lies whole on its screen.
    if (window->isWindow() && window->screen()) {
        // The frame geometry includes the title bar and borders, so a window whose contents fit
        // can still fail here.
        const QRect screen = window->screen()->geometry();
        if (!screen.contains(window->frameGeometry()))
            faults << QStringLiteral("%1: the window (%2,%3 %4) does not lie whole on its %5 screen")
                          .arg(window->objectName())
                          .arg(window->frameGeometry().x())
                          .arg(window->frameGeometry().y())
                          .arg(size(window->frameGeometry()), size(screen));
    }
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    QList<QWidget*> placed;
    for (QWidget* w : all) {
        // Visibility is asked relative to the window, which therefore need not be shown itself.
        // Pages of a stack that are not on top are hidden and go unmeasured, and child dialogs are
        // windows to be checked by themselves.
        if (w->isWindow() || !w->isVisibleTo(window) || isQtInternal(w, window))
            continue;
        const QString where = nameOf(window, w);
        const bool onPurpose = elided.contains(w->objectName());
        // What scrolls may rightly lie outside its parent, so it is spared this test and the
        // comparison of neighbours, which reads `placed`. Its size and text are still checked.
        if (!isScrolled(w, window)) {
            placed << w;
            const QWidget* parent = w->parentWidget();
            if (parent && !parent->rect().contains(w->geometry()))
                faults << QStringLiteral("%1: %2 at (%3,%4) lies outside its %5 %6")
                              .arg(where, size(w->rect()))
                              .arg(w->x())
                              .arg(w->y())
                              .arg(parent == window ? QStringLiteral("window") : QStringLiteral("parent"), size(parent->rect()));
        }
        // Either side being too short is enough: a wide but flat button fails.
        if (isTarget(w) && (w->width() < kTouch || w->height() < kTouch))
            faults << QStringLiteral("%1: %2 is smaller than a finger").arg(where, size(w->rect()));
        // A widget named in `elided` has had its place and size checked by now. It is excused from
        // everything below, which for a list includes its row heights and for a tab bar its tabs.
        if (onPurpose)
            continue;
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            checkButton(window, b, faults);
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            checkLabel(window, label, faults);
        else if (const auto* header = qobject_cast<const QHeaderView*>(w))
            checkHeader(window, header, faults);
        else if (const auto* box = qobject_cast<const QComboBox*>(w)) {
            // Only the entry chosen at the moment is measured; a longer one in the drop-down list
            // shows up once it is selected.
            if (QFontMetrics(box->font()).horizontalAdvance(box->currentText()) + 32 > box->width())
                faults << QStringLiteral("%1: \"%2\" does not fit its %3 box").arg(where, box->currentText(), size(box->rect()));
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            if (edit->height() < QFontMetrics(edit->font()).height() + 4)
                faults << QStringLiteral("%1: a %2 box cuts its text").arg(where, size(edit->rect()));
            // A field for typing scrolls along with its text, so only a read-only one has to show
            // all of it.
            if (edit->isReadOnly() && QFontMetrics(edit->font()).horizontalAdvance(edit->text()) + 8 > edit->width())
                faults << QStringLiteral("%1: \"%2\" does not fit its %3 box").arg(where, edit->text(), size(edit->rect()));
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            if (QFontMetrics(group->font()).horizontalAdvance(shownText(group->title())) + 16 > group->width())
                faults << QStringLiteral("%1: title \"%2\" is wider than its frame").arg(where, group->title());
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(w))
            checkTabs(window, tabs, faults);
        // Not part of the chain above. A header is an item view as well, but checkHeader has dealt
        // with it, and its sections are not rows.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && !qobject_cast<const QHeaderView*>(w))
            checkItems(window, view, onPurpose, faults);
    }
    // A button under or over another control beside it.
    for (int i = 0; i < placed.size(); ++i) {
        // Starting after `i` meets each pair once and never a widget with itself.
        for (int j = i + 1; j < placed.size(); ++j) {
            QWidget* a = placed[i];
            QWidget* b = placed[j];
            // Geometry is relative to the parent, so only widgets with the same parent can be
            // compared. At least one must be a touch target; two lists or labels that overlap are
            // not told.
            if (a->parentWidget() != b->parentWidget() || !(isTarget(a) || isTarget(b)) || !takesRoom(a) || !takesRoom(b))
                continue;
            // Edges that meet are fine: a 100 px button at x 0 and a neighbour at x 100 share
            // nothing, while at x 98 they overlap by 2 px.
            const QRect overlap = a->geometry().intersected(b->geometry());
            if (overlap.width() > 0 && overlap.height() > 0)
                faults << QStringLiteral("%1 and %2 overlap by %3").arg(nameOf(window, a), nameOf(window, b), size(overlap));
        }
    }
    return faults;
}

namespace {

QString described(const QWidget* w)
{
    // A lookup by position can come back with no widget, and the message still needs a word for
    // it.
    if (!w)
        return QStringLiteral("nothing");
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    const QWidget* window = w->window();
    return window == w ? name : name + QStringLiteral(" of ") + window->objectName();
}

// The keyboard docked at the foot of a shown window, if any.
const QWidget* dockedKeyboard()
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const auto* pane = window->findChild<QWidget*>(QStringLiteral("gKeyboardPane"));
        if (pane && pane->isVisible())
            return pane;
    }
    return nullptr;
}

} // namespace

namespace {

// touchFault's rules but the last: where the part lies.
QString placeFault(QWidget* widget, const QRect& part, QPoint* middle)
{
    // Both refusals come before the middle is written, so the caller's point is left as it was for
    // a hidden or disabled widget.
    if (!widget->isVisible())
        return QStringLiteral("it is hidden");
    if (!widget->isEnabled())
        return QStringLiteral("it is disabled");
    // An empty part stands for the whole widget; otherwise it is in the widget's own coordinates.
    const QRect local = part.isEmpty() ? widget->rect() : part;
    // Global coordinates let the part be compared with its containers, the screen and a keyboard
    // that may belong to another window.
    const QRect rect(widget->mapToGlobal(local.topLeft()), local.size());
    *middle = rect.center();
    // What its containers let be seen of it (a scrolled area shows the part
    // scrolled into view; the rest of the part must be whole).
    QRect seen = rect;
    for (const QWidget* holder = widget->parentWidget(); holder && !widget->isWindow(); holder = holder->parentWidget()) {
        const QRect room(holder->mapToGlobal(QPoint(0, 0)), holder->size());
        if (!room.contains(seen))
            return QStringLiteral("%1 cuts it (it needs %2x%3 at (%4,%5), %1 shows %6x%7 at (%8,%9))")
                .arg(described(holder))
                .arg(seen.width())
                .arg(seen.height())
                .arg(seen.x())
                .arg(seen.y())
                .arg(room.width())
                .arg(room.height())
                .arg(room.x())
                .arg(room.y());
        // A window is not clipped by its parent, so a dialog's owner must not be asked: the walk
        // ends at the first window it meets.
        if (holder->isWindow())
            break;
    }
    const QScreen* screen = widget->screen();
    // The available area leaves out room the desktop keeps for itself, such as a task bar. Without
    // a screen the area is null and contains nothing, which ends in the fault below.
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (!area.contains(rect))
        return QStringLiteral("it lies at (%1,%2) %3x%4, not wholly on the %5x%6 screen")
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height())
            .arg(area.width())
            .arg(area.height());
    // The docked keyboard types into the screens, so they lie above it; a
    // modal dialog shuts the keyboard out while it is open and may cover it.
    const QWidget* pane = dockedKeyboard();
    // The keyboard's own keys lie inside the pane and would otherwise be told as lying under it.
    if (pane && !widget->window()->isModal() && !pane->isAncestorOf(widget)) {
        const int top = pane->mapToGlobal(QPoint(0, 0)).y();
        // bottom() is the last row of pixels inside the rectangle: a part at y 500 and 100 px high
        // ends at 599 and clears a keyboard from 600, but not one from 599.
        if (rect.bottom() >= top)
            return QStringLiteral("its foot (%1) lies under the docked keyboard (from %2)").arg(rect.bottom()).arg(top);
    }
    return {};
}

} // namespace

// Asks first whether the part is in place and then which widget is found at its middle. An empty
// result means a tap there would reach the widget or a child of it.
QString touchFault(QWidget* widget, const QRect& part, bool windowSystem, QPoint* middle)
{
    if (QString fault = placeFault(widget, part, middle); !fault.isEmpty())
        return fault;
    QWidget* there = nullptr;
    if (windowSystem) {
        // Asking the application sees other windows lying on top; the other way looks only inside
        // the widget's own window, so it does not notice them.
        there = QApplication::widgetAt(*middle);
    } else {
        QWidget* window = widget->window();
        there = window->childAt(window->mapFromGlobal(*middle));
        // childAt finds no child where the window's bare surface shows, so the window itself is
        // what a tap would meet.
        if (!there)
            there = window;
    }
    // A child at that point counts as the widget: in the middle of a list it is the viewport that
    // is found, not the list.
    if (there != widget && !widget->isAncestorOf(there))
        return QStringLiteral("%1 covers its middle").arg(described(there));
    return {};
}

// Gives a name such as "1024x768", or "0x0" when there is no primary screen.
QString screenSizeName()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->geometry() : QRect();
    return size(r);
}

QString writeScreenPicture(QWidget* window, const QString& folder, const QString& program, const QString& screen)
{
    const QString dir = QDir(folder).filePath(program);
    QDir().mkpath(dir);
    // The size is part of the file name, so a run at another size adds a picture beside the
    // earlier ones, while one at the same size replaces its own. The path is returned as the place
    // meant for the picture, not as a sign that it was saved.
    const QString file = QDir(dir).filePath(QStringLiteral("%1-%2.png").arg(screen, screenSizeName()));
    window->grab().save(file);
    // The index lists whatever pictures the folder holds, so runs at other
    // sizes, in other processes, all show.
    QStringList names = QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    QString html = QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>%1</title><h1>%1</h1>\n").arg(program);
    for (const QString& name : names)
        html += QStringLiteral("<figure><img src=\"%1\" style=\"max-width:100%;border:1px solid #888\"><figcaption>%1"
                               "</figcaption></figure>\n")
                    .arg(name.toHtmlEscaped());
    // QSaveFile writes aside and puts the page in place only on commit, so processes sharing the
    // folder do not read a half-written index.
    QSaveFile index(QDir(dir).filePath(QStringLiteral("index.html")));
    if (index.open(QIODevice::WriteOnly)) {
        index.write(html.toUtf8());
        index.commit();
    }
    return file;
}

// Unlike screenFaults, this takes a missing or hidden window as nothing to tell. Disabled controls
// are passed over because nobody is meant to touch them, scrolled ones because scrolling can bring
// them into view.
QStringList reachFaults(QWidget* window)
{
    QStringList faults;
    if (!window || !window->isVisible())
        return faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisible() || !w->isEnabled() || isQtInternal(w, window) || isScrolled(w, window)
            || qobject_cast<const QScrollBar*>(w))
            continue;
        // Lists are no targets to isTarget but are touched all the same, so they are let in here;
        // headers are not.
        const bool list = qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QHeaderView*>(w);
        if (!isTarget(w) && !list)
            continue;
        // What covers it is a panel opened over it for a while (a payment
        // form, a shade): a tap refuses that, the layout is not at fault.
        QPoint middle;
        const QString fault = placeFault(w, {}, &middle);
        if (!fault.isEmpty())
            faults << QStringLiteral("%1: %2").arg(nameOf(window, w), fault);
    }
    return faults;
}

QStringList unregisteredScreens(const QString& sourceDir, const QStringList& folders, const QStringList& registered,
                                int fewest)
{
    // Matches the declaration text, so only a direct public base from this list is found. "class
    // dlgPay final : public QDialog" yields dlgPay and QDialog; a forward declaration has no base
    // and does not match.
    static const QRegularExpression screenClass(QStringLiteral(
        R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(QDialog|QMainWindow|CompositionDialog|SelfClosingDialog|QWidget)\b)"));
    QStringList faults;
    int seen = 0;
    for (const QString& folder : folders) {
        QDirIterator it(QDir(sourceDir).filePath(folder), {QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Test folders may declare windows of their own, which need no entry.
            if (file.contains(QLatin1String("/tests/")) || file.contains(QLatin1String("/systemtests/")))
                continue;
            QFile source(file);
            if (!source.open(QIODevice::ReadOnly)) {
                // A header that cannot be opened is told, as a screen in it would otherwise go
                // unnoticed.
                faults << QStringLiteral("%1 cannot be read").arg(file);
                continue;
            }
            const QString text = QString::fromUtf8(source.readAll());
            for (auto match = screenClass.globalMatch(text); match.hasNext();) {
                const auto hit = match.next();
                const QString name = hit.captured(1);
                const bool namedAsScreen = name.startsWith(QLatin1String("frm")) || name.startsWith(QLatin1String("dlg"));
                // Many plain widgets are mere parts of a screen, so a QWidget counts only when its
                // name begins with "frm" or "dlg". The other bases count under any name.
                if (hit.captured(2) == QLatin1String("QWidget") && !namedAsScreen)
                    continue;
                // Counts registered screens too, since the total is compared with `fewest` at the
                // end.
                ++seen;
                if (!registered.contains(name, Qt::CaseInsensitive))
                    faults << QStringLiteral("%1 (%2) is a screen without an entry in the registry")
                                  .arg(name, QDir(sourceDir).relativeFilePath(file));
            }
        }
    }
    // Guards the search itself: with a wrong folder or a pattern that no longer matches, nothing
    // would be found and the empty result would look like success.
    if (seen < fewest)
        faults << QStringLiteral("only %1 screen classes under %2, fewer than %3").arg(seen).arg(folders.join(u", ")).arg(fewest);
    return faults;
}

// Looks for lists, of those people pick from, that show fewer than `fewest` rows of finger height
// at once. The count comes from the height of the viewport, not from the rows the model holds, so
// an empty list is judged too.
QStringList shortLists(QWidget* window, int fewest)
{
    QStringList faults;
    // A drop-down list is as long as its entries.
    if (!window || window->windowType() == Qt::Popup)
        return faults;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(window) || qobject_cast<QHeaderView*>(view) || isQtInternal(view, window)
            || !pickedIn(view))
            continue;
        // Items side by side, in one row of touch targets, are no list of rows.
        if (const auto* list = qobject_cast<const QListView*>(view); list && list->flow() == QListView::LeftToRight)
            continue;
        // Whole rows only, each one pixel above the touch size: were that 48, a 300 px viewport
        // would show 300 / 49 = 6 rows.
        const int shown = view->viewport()->height() / (kTouch + 1);
        if (shown >= fewest)
            continue;
        // Arrows beside a short list bring every row into view, one at a
        // time at least.
        const QWidget* up = widgets::pageArrow(view, false);
        const QWidget* down = widgets::pageArrow(view, true);
        // Both arrows must exist and show; with just one, rows in the other direction could not be
        // paged to.
        const bool paged = up && down && up->isVisibleTo(window) && down->isVisibleTo(window);
        // Arrows excuse a short list only if one whole row fits. Below that it is told even with
        // arrows, and the message then leaves out the words about them.
        if (paged && shown >= 1)
            continue;
        faults << QStringLiteral("%1: shows %2 rows a finger high, fewer than %3%4")
                      .arg(nameOf(window, view))
                      .arg(shown)
                      .arg(fewest)
                      .arg(paged ? QString() : QStringLiteral(", and no arrows page it"));
    }
    return faults;
}

// A cell taller than the list could never lie whole inside it, as placeFault demands, so it is cut
// to what shows: one at y -50 and 400 px high in a 300 px viewport becomes 0 to 299. A cell that
// could fit is returned unchanged even when half scrolled away, so that the fault is still found.
// Both rectangles are in the viewport's coordinates.
QRect touchedPart(const QAbstractItemView* view, const QRect& cell)
{
    const QRect shown = view->viewport()->rect();
    return cell.height() > shown.height() ? cell.intersected(shown) : cell;
}

} // namespace testing_support
