/*
 * Moves the recipe panels into their tabs and lays out what is in them, driven by two events. A
 * change of tab runs through tabChanged to place, which sizes the panel; that resize comes back
 * through eventFilter, which hands the two recipe panels to their resize functions for header,
 * grid and cost field. A resize of the current page also ends in place and so follows the same
 * path. Panels and their children are found by object name, so those names must match the ones
 * given where they are built.
 */
#include "backoffice/menuworks/ProductTabs.h"

#include "framework/core/Vb.h"
#include "framework/widgets/TouchButton.h"

#include <QEvent>
#include <QTabWidget>

#include <algorithm>

namespace menuworks {
namespace {

int tw(int twips)
{
    return vb::TwipsToPixels(twips);
}

// The row over a panel's grid that holds its caption and add buttons.
QWidget* header(QWidget* panel)
{
    return panel->findChild<QWidget*>(QStringLiteral("hdr") + panel->objectName(), Qt::FindDirectChildrenOnly);
}

// A panel no wider than 200 twips leaves the header where it was, since its width would be zero or
// negative.
void placeHeader(QWidget* panel)
{
    if (QWidget* row = header(panel); row && panel->width() - tw(200) > 0)
        row->setGeometry(tw(75), tw(60), panel->width() - tw(200), widgets::kTouchSize);
}

// Grid and cost field of a panel at the rows given; a negative size keeps
// the control's own.
void placeGrid(QWidget* grid, QWidget* cost, int top, int width, int height, int costGap)
{
    if (!grid || !cost)
        return;
    const QRect was = grid->geometry();
    grid->setGeometry(tw(75), top, width >= 0 ? width : was.width(), height >= 0 ? height : was.height());
    // Uses the height the grid really has, not the one asked for: a minimum height can make it
    // taller, and the cost field must still lie below it.
    cost->move(tw(75), top + grid->height() + costGap);
}

} // namespace

// The callback must not be empty, as every tab change calls it without a test. The first page
// added to an empty strip already counts as such a change.
ProductTabs::ProductTabs(QObject* owner, QTabWidget* strip, std::function<void()> applyLockState)
    : QObject(owner), m_applyLockState(std::move(applyLockState)), m_strip(strip)
{
    connect(m_strip, &QTabWidget::currentChanged, this, &ProductTabs::tabChanged);
}

const QString& ProductTabs::assemblyKey()
{
    static const QString key = QStringLiteral("Ensamble");
    return key;
}

void ProductTabs::addRecipePanels(const QList<QWidget*>& panels, const QStringList& captions)
{
    for (int i = 0; i < panels.size(); ++i) {
        QWidget* panel = panels[i];
        auto* page = new QWidget(m_strip);
        page->setObjectName(QStringLiteral("tab") + panel->objectName());
        // Both are watched: a page's resize refits its panel, and a panel's resize lays out the
        // controls inside it.
        page->installEventFilter(this);
        panel->installEventFilter(this);
        panel->hide();
        // A panel without a matching caption gets an empty one.
        m_strip->addTab(page, captions.value(i));
        m_panels << qMakePair(QPointer<QWidget>(panel), QPointer<QWidget>(page));
    }
}

void ProductTabs::prepareAssemblyTab()
{
    auto* page = new QWidget(m_strip);
    page->setObjectName(QStringLiteral("tabEnsamble"));
    // HideAssemblyTab finds the page by this property, not by its position or caption.
    page->setProperty("key", assemblyKey());
    m_strip->addTab(page, assemblyKey());
    HideAssemblyTab();
}

void ProductTabs::HideAssemblyTab()
{
    // A strip with a single tab is left as it is, even if that tab is the assembly one.
    if (m_strip->count() < 2)
        return;
    for (int i = 0; i < m_strip->count(); ++i)
        if (m_strip->widget(i)->property("key").toString() == assemblyKey())
            m_strip->setTabVisible(i, false);
}

// Takes the first panel added as the fixed recipe, so addRecipePanels must be given that one
// first.
bool ProductTabs::showsFixedRecipe() const
{
    return !m_panels.isEmpty() && m_panels.first().second && m_strip->currentWidget() == m_panels.first().second;
}

void ProductTabs::tabChanged(int index)
{
    if (m_strip->count() >= 2)
        place(index);
    // The controls of the tab just shown follow the form's state.
    m_applyLockState();
}

void ProductTabs::place(int index)
{
    QWidget* page = m_strip->widget(index);
    for (const auto& [panel, itsPage] : m_panels) {
        if (!panel || itsPage != page)
            continue;
        // setParent hides a widget, hence the show below; a panel already in its page is not moved
        // again.
        if (panel->parentWidget() != page)
            panel->setParent(page);
        // The strip less its border and tab row, never beyond the page.
        const int width = std::min(m_strip->width() - tw(50), page->width());
        // At 96 dpi, 380 twips are about 25 pixels, so a strip 600 high allows 575, or less when
        // the page is smaller. The result is held at 0 or more.
        const int height = std::min(m_strip->height() - tw(380), page->height());
        panel->setGeometry(0, 0, std::max(width, 0), std::max(height, 0));
        panel->show();
    }
}

bool ProductTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // The cast holds because the filter is installed on widgets only. The base call at the end
        // lets the event go on to the widget.
        auto* w = static_cast<QWidget*>(watched);
        if (w->objectName() == QLatin1String("PicRecetaConstante"))
            PicRecetaConstante_Resize(w);
        else if (w->objectName() == QLatin1String("PicRecetaVariable"))
            PicRecetaVariable_Resize(w);
        else if (w == m_strip->currentWidget())
            place(m_strip->currentIndex()); // the window was resized: the panel fills its tab again
    }
    return QObject::eventFilter(watched, event);
}

void ProductTabs::PicRecetaConstante_Resize(QWidget* panel)
{
    QWidget* grid = panel->findChild<QWidget*>(QStringLiteral("CtrRecetaConstante"));
    QWidget* cost = panel->findChild<QWidget*>(QStringLiteral("eNumCostoMateriaPrima"));
    if (!grid || !cost)
        return;
    // In twips, a panel 6000 high with a cost field of 450 gives the grid 6000 - 1300 - 550 =
    // 4150. It runs from 850 to 5000, and the cost field from 5080 to 5530.
    const int top = tw(850);
    placeHeader(panel);
    placeGrid(grid, cost, top, panel->width() - tw(200), panel->height() - tw(1300) - (cost->height() + tw(100)),
              tw(80));
}

void ProductTabs::PicRecetaVariable_Resize(QWidget* panel)
{
    QWidget* grid = panel->findChild<QWidget*>(QStringLiteral("CtrRecetaVariable"));
    QWidget* cost = panel->findChild<QWidget*>(QStringLiteral("eNumCostoPromedioMatPrima"));
    if (!grid || !cost)
        return;
    // Under the panel's add buttons (the group button's height).
    QWidget* group = panel->findChild<QWidget*>(QStringLiteral("btnAgregarGrupo"));
    // Without the group button, one touch height is reserved instead, so the grid still starts
    // below the header.
    const int buttons = group ? group->height() : widgets::kTouchSize;
    const int top = buttons + tw(500) + tw(100);
    placeHeader(panel);
    // The 200 twips set aside are the gap of 100 above the cost field and another 100 beneath it,
    // as long as the grid takes the height asked for.
    placeGrid(grid, cost, top, panel->width() - tw(200), panel->height() - top - (cost->height() + tw(200)),
              tw(100));
}

} // namespace menuworks
