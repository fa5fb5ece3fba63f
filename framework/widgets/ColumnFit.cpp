#include "framework/widgets/ColumnFit.h"

#include <QAbstractItemView>
#include <QList>
#include <QVariant>
#include <QEvent>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTimer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

// A long list's words are read from its first rows.
constexpr int kMostRowsRead = 200;

QHeaderView* columnsOf(QAbstractItemView* view)
{
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    return nullptr;
}

// The widths the screen gave its columns, kept on the header: fitting
// always starts again from them, so a list that grows gets them back.
QList<int> askedWidths(QHeaderView* header)
{
    QList<int> widths = header->property("askedWidths").value<QList<int>>();
    while (widths.size() < header->count())
        widths << header->sectionSize(int(widths.size()));
    return widths;
}

bool wrapsTexts(const QAbstractItemView* view)
{
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->wordWrap();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->wordWrap();
    return false;
}

// The width the longest word of a column's texts needs on a line of its
// own: a list that wraps its texts breaks them between words only.
int longestWord(const QAbstractItemView* view, int column, int margin)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QAbstractItemModel* model = view->model();
    if (!model)
        return 0;
    const QFontMetrics fm(view->font());
    int most = 0;
    const int rows = std::min(model->rowCount(view->rootIndex()), kMostRowsRead);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, column, view->rootIndex());
        const QVariant font = index.data(Qt::FontRole);
        const QFontMetrics cell = font.isValid() ? QFontMetrics(font.value<QFont>()) : fm;
        for (const QString& word : index.data(Qt::DisplayRole).toString().split(space, Qt::SkipEmptyParts))
            most = std::max(most, cell.horizontalAdvance(word) + margin);
    }
    return most;
}

void fitNow(QAbstractItemView* view, QHeaderView* header, int flexible)
{
    QList<int> widths = askedWidths(header);
    int room = view->viewport()->width();
    if (room <= 0)
        return;
    int total = 0;
    for (int i = 0; i < header->count(); ++i)
        if (!header->isSectionHidden(i))
            total += widths[i];
    // What each column's header needs to be read whole.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    QList<int> least;
    for (int i = 0; i < header->count(); ++i) {
        const QString caption = header->model() ? header->model()->headerData(i, Qt::Horizontal).toString() : QString();
        least << std::min(widths[i], header->fontMetrics().horizontalAdvance(caption) + margin);
    }
    int excess = total - room;
    // The flexible column gives first, down to its header; in a list that
    // wraps its texts, never below its longest word, which would be cut.
    if (flexible >= 0 && flexible < header->count() && wrapsTexts(view))
        least[flexible] = std::min(widths[flexible], std::max(least[flexible], longestWord(view, flexible, margin)));
    if (excess > 0 && flexible >= 0 && flexible < header->count() && !header->isSectionHidden(flexible)) {
        const int give = std::min(excess, std::max(0, widths[flexible] - least[flexible]));
        widths[flexible] -= give;
        excess -= give;
    }
    // Then every column above its header gives in proportion to what it
    // has beyond it; a list too narrow even for the headers shrinks all.
    int spare = 0;
    for (int i = 0; i < header->count(); ++i)
        if (!header->isSectionHidden(i))
            spare += widths[i] - least[i];
    if (excess > 0 && spare > 0) {
        const int taken = std::min(excess, spare);
        int given = 0;
        int last = -1;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i) || widths[i] <= least[i])
                continue;
            const int give = int(std::floor(double(widths[i] - least[i]) * taken / spare));
            widths[i] -= give;
            given += give;
            last = i;
        }
        if (last >= 0) {
            const int rest = std::min(taken - given, widths[last] - least[last]);
            widths[last] -= rest;
            given += rest;
        }
        // What the rounding left is taken below from every column.
        excess -= given;
    }
    if (excess > 0) {
        int sum = 0;
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
                sum += widths[i];
        const double scale = double(room) / std::max(sum, 1);
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
                widths[i] = int(std::floor(widths[i] * scale));
    }
    for (int i = 0; i < header->count(); ++i)
        if (!header->isSectionHidden(i) && header->sectionSize(i) != widths[i])
            header->resizeSection(i, widths[i]);
}

void fit(QAbstractItemView* view, int flexible)
{
    QHeaderView* header = columnsOf(view);
    // Its own resizing of the columns does not start it again.
    if (!header || header->count() == 0 || header->property("fitting").toBool())
        return;
    header->setProperty("fitting", true);
    fitNow(view, header, flexible);
    header->setProperty("fitting", false);
}

// A column the screen sized itself: its width is the one asked for.
void asked(QHeaderView* header, int column, int width)
{
    if (header->property("fitting").toBool())
        return;
    QList<int> widths = askedWidths(header);
    if (column >= 0 && column < widths.size())
        widths[column] = width;
    header->setProperty("askedWidths", QVariant::fromValue(widths));
}

class ColumnFitter : public QObject
{
public:
    ColumnFitter(QAbstractItemView* view, int flexible) : QObject(view), m_view(view), m_flexible(flexible) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            fit(m_view, m_flexible);
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* m_view;
    int m_flexible;
};

} // namespace

void keepColumnsInView(QAbstractItemView* view, int flexibleColumn)
{
    if (!view)
        return;
    if (QHeaderView* header = columnsOf(view); header && !header->property("askedWidths").isValid()) {
        // The widths the columns have now are the ones asked for; later
        // ones come as the screen sizes its columns.
        QList<int> widths;
        for (int i = 0; i < header->count(); ++i)
            widths << header->sectionSize(i);
        header->setProperty("askedWidths", QVariant::fromValue(widths));
    }
    if (!view->property("columnsKeptInView").toBool()) {
        view->setProperty("columnsKeptInView", true);
        auto* fitter = new ColumnFitter(view, flexibleColumn);
        view->viewport()->installEventFilter(fitter);
        if (QHeaderView* header = columnsOf(view))
            // Columns the screen sizes again are what it asks for now.
            QObject::connect(header, &QHeaderView::sectionResized, fitter,
                             [view, flexibleColumn, header](int column, int, int width) {
                                 if (header->property("fitting").toBool())
                                     return;
                                 asked(header, column, width);
                                 fit(view, flexibleColumn);
                             });
        // New texts may hold a longer word: the columns are fitted again
        // once the list is filled.
        if (QAbstractItemModel* model = view->model(); model && wrapsTexts(view)) {
            const auto refit = [view, fitter, flexibleColumn] {
                if (view->property("refitQueued").toBool())
                    return;
                view->setProperty("refitQueued", true);
                QTimer::singleShot(0, fitter, [view, flexibleColumn] {
                    view->setProperty("refitQueued", false);
                    fit(view, flexibleColumn);
                });
            };
            QObject::connect(model, &QAbstractItemModel::dataChanged, fitter, refit);
            QObject::connect(model, &QAbstractItemModel::rowsInserted, fitter, refit);
            QObject::connect(model, &QAbstractItemModel::modelReset, fitter, refit);
        }
    }
    fit(view, flexibleColumn);
}

} // namespace widgets
