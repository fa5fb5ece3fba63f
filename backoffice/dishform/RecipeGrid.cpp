/*
 * Lays out the toolbar and table that both recipe grids build on, and supplies blank rows and
 * look-up lists. The row set comes from the strip and may be null until a derived class has set
 * the strip up, so Clear and UpdateList check for it first.
 */
#include "backoffice/dishform/RecipeGrid.h"

#include "framework/datacore/DataRoot.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace dishform {

namespace {

constexpr int kBlankRows = 16;

} // namespace

RecipeGrid::RecipeGrid(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_strip = new widgets::Tablestrip(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("dxGrid"));
    m_grid->horizontalHeader()->setMinimumHeight(32);
    layout->addWidget(m_strip);
    layout->addWidget(m_grid, 1);
    m_strip->setBooleanSwitch(false);
}

void RecipeGrid::Clear()
{
    widgets::GridRowSet* r = rows();
    if (!r)
        return;
    r->setActive(false);
    r->setActive(true);
    for (int i = 0; i < kBlankRows; ++i) {
        r->append();
        r->post();
    }
    r->moveFirst();
}

void RecipeGrid::topUpAndRewind(int shown)
{
    widgets::GridRowSet* r = rows();
    // With 3 rows shown, 13 are added to make 16; 14 get two more, and 15 or more get none.
    if (shown < kBlankRows - 1)
        for (int i = shown; i < kBlankRows; ++i) {
            r->append();
            r->post();
        }
    // This row is not posted, so moving to the first row drops it.
    r->append();
    r->moveFirst();
}

void RecipeGrid::UpdateList()
{
    if (!m_strip->rows() || m_strip->definition().lookups.isEmpty())
        return;
    // Without a connection openLookup gave no list, and there is nothing to read again.
    if (const auto& list = m_strip->definition().lookups.first().recordset) {
        list->Requery();
        m_grid->viewport()->update();
    }
}

std::shared_ptr<widgets::LookupSource> RecipeGrid::openLookup(datacore::DataRoot* root,
                                                              widgets::LookupSource::Query query)
{
    if (!root || !root->ADOCnn())
        return nullptr;
    auto list = std::make_shared<widgets::LookupSource>(root->ADOCnn(), std::move(query));
    if (!list->open())
        return nullptr;
    return list->Clone();
}

} // namespace dishform
