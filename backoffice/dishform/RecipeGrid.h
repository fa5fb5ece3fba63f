#pragma once

#include "framework/widgets/LookupSource.h"
#include "framework/widgets/Tablestrip.h"

#include <QPointer>
#include <QTableView>
#include <QWidget>

#include <memory>

namespace datacore { class DataRoot; }

namespace dishform {

// What both recipe grids share: the grid toolbar above a grid of its own
// rows (dxGrid), emptying the grid to blank rows, refreshing the first
// look-up list and opening a look-up list through the data-object root.
class RecipeGrid : public QWidget
{
    Q_OBJECT
public:
    // Empties the grid and leaves 16 blank rows, the first one current.
    virtual void Clear();
    // Reads the first look-up list again (products or groups added since).
    void UpdateList();

    widgets::Tablestrip* toolbar() const { return m_strip; }
    QTableView* grid() const { return m_grid; }
    widgets::GridRowSet* rows() const { return m_strip->rows(); }

protected:
    explicit RecipeGrid(QWidget* parent);

    // The look-up list of a query on the root's connection; nothing when it
    // cannot be read.
    static std::shared_ptr<widgets::LookupSource> openLookup(datacore::DataRoot* root,
                                                             widgets::LookupSource::Query query);
    // Rows appended and posted until the grid holds at least 16, one more
    // appended and dropped again, the first row current.
    void topUpAndRewind(int shown);

    widgets::Tablestrip* m_strip;
    QTableView* m_grid;
};

} // namespace dishform
