#pragma once

class QAbstractItemView;

namespace widgets {

// Keeps the columns of a list or table inside its width, so no column is
// read by sliding the list sideways: whenever the columns add up to more
// than the list shows, the flexible column (a description, usually) gives
// up the excess down to its header's width, then every column shrinks in
// proportion. In a list that wraps its texts the flexible column keeps the
// width of its longest word, as the list is filled, too: a list wraps
// between words only and cuts a word wider than its cell. Columns that fit
// are left as they are. Works on a QTreeView or a QTableView; the list
// keeps doing it as it is resized.
void keepColumnsInView(QAbstractItemView* view, int flexibleColumn);

} // namespace widgets
