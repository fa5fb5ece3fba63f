/*
 * Puts controls that already exist into grids on the pages of a tab strip, and checks file paths
 * against one folder. Both arrange methods only settle the column count and hand over to place,
 * which indexes the form's controls by name once and then walks the elements with a current page
 * that tab definitions move on. PathResolver works apart from this, on canonical paths alone.
 */
#include "framework/formhost/FormLayout.h"

#include "framework/formhost/FormControls.h"
#include "framework/formhost/FormDefinition.h"
#include "framework/widgets/TouchButton.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QWidget>

#include <algorithm>

namespace formhost {

namespace {

// The distances count only when the page's grid is first made; later controls of that page get the
// same grid unchanged.
QGridLayout* gridOf(QWidget* area, int left, int top, int gap)
{
    auto* grid = qobject_cast<QGridLayout*>(area->layout());
    if (!grid) {
        grid = new QGridLayout(area);
        grid->setContentsMargins(left, top, left, top);
        grid->setHorizontalSpacing(std::max(gap, 12));
        grid->setVerticalSpacing(gap);
    }
    return grid;
}

} // namespace

QHash<QString, QWidget*> controlsByName(QWidget* form)
{
    QHash<QString, QWidget*> out;
    const QList<QWidget*> all = form->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // The key must be folded exactly as place folds an element's name, or the look-up fails.
        const QString key = w->objectName().toCaseFolded();
        if (!key.isEmpty() && !out.contains(key))
            out.insert(key, w);
    }
    return out;
}

void FormLayout::arrange(QWidget* form, TabStrip* strip, const QList<Element>& elements, double scale,
                         int firstPage, double leftMargin, double topMargin, double gap, int columns) const
{
    place(form, strip, elements, scale, firstPage, leftMargin, topMargin, gap, columns > 0 ? columns : 1);
}

void FormLayout::arrangeAlternative(QWidget* form, TabStrip* strip, const QList<Element>& elements, double scale,
                                    int firstPage, double leftMargin, double topMargin, double gap,
                                    int columns) const
{
    place(form, strip, elements, scale, firstPage, leftMargin, topMargin, gap, columns > 0 ? columns : 2);
}

void FormLayout::place(QWidget* form, TabStrip* strip, const QList<Element>& elements, double scale,
                       int firstPage, double leftMargin, double topMargin, double gap, int columns) const
{
    if (!form || !strip || strip->count() == 0)
        return;
    const int left = toPixels(leftMargin * scale);
    const int top = toPixels(topMargin * scale);
    const int space = toPixels(gap * scale);
    // The clamp needs at least one page, which the return above ensures.
    int page = std::clamp(firstPage, 0, strip->count() - 1);
    QList<int> placed(strip->count(), 0);
    const QHash<QString, QWidget*> controls = controlsByName(form);
    for (const Element& e : elements) {
        if (!e.isControl()) {
            // A tab definition beyond the last page leaves the following controls on the last
            // page.
            page = std::min(page + 1, strip->count() - 1);
            continue;
        }
        QWidget* control = controls.value(e.name.toCaseFolded());
        QWidget* area = strip->area(page);
        if (!control || !area)
            continue;
        QGridLayout* grid = gridOf(area, left, top, space);
        // Counted only once the control is found, so a missing one leaves no hole: with 2 columns,
        // n = 3 gives row 1, column 1.
        const int n = placed[page]++;
        control->setMinimumHeight(std::max(control->minimumHeight(), widgets::kTouchSize));
        grid->addWidget(control, n / columns, n % columns);
        for (int c = 0; c < columns; ++c)
            grid->setColumnStretch(c, 1);
    }
}

QString PathResolver::resolve(const QString& path) const
{
    const QString folder = QFileInfo(m_folder).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty() || real.isEmpty() || !QFileInfo(real).isFile())
        return {};
    // The closing slash keeps a sibling such as "/forms2" from passing as inside "/forms".
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return real.startsWith(prefix) ? real : QString();
}

} // namespace formhost
