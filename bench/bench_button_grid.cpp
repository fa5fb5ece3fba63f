/*
 * Measures how long a button grid takes to load a recordset and show its pages one after another,
 * once without scroll buttons and once with horizontal scrolling. The main function registers both
 * cases with Google Benchmark, which calls the same routine with a different style. Each run
 * builds one grid and reuses it for every iteration, and a run that stops short of the last item
 * is reported as an error instead of a time.
 */
#include "bench/BenchScale.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/db/Recordset.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using fingerkit::eBtnsGrid;
using fingerkit::GridButton;

// 5,000 items as a recordset: caption and key.
db::Recordset items(int count)
{
    QList<QVariantList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("Producto %1").arg(i), i + 1});
    return db::Recordset::fromRows({QStringLiteral("Descripcion"), QStringLiteral("Sys_PK")},
                                   {db::adVarWChar, db::adInteger}, rows);
}

// A grid of 40 slots (8 across, 5 down) on screen is filled from the items
// and paged through to the end with its own "next" button, the host
// dressing every button as the order-entry bars do.
void FillAndPageThrough(benchmark::State& state, eBtnsGrid::enumScrollStyles style)
{
    const int count = static_cast<int>(bench::scaled(state.range(0)));
    state.SetLabel("elementos=" + std::to_string(count));
    QWidget form;
    auto* grid = new eBtnsGrid(&form);
    grid->setScrollStyle(style);
    grid->setGeometryTwips(0, 0, 8 * 975 + 10, 5 * 675 + 10);
    // Connected before the first SetDataSource, so that the buttons of the first page are dressed
    // too.
    QObject::connect(grid, &eBtnsGrid::EachItem, [grid](GridButton* b, int row) {
        b->setCaption(grid->getItem(row, 0).toString());
        b->setTag(grid->getItem(row, 1));
        b->setHelpContextID(row);
    });
    form.show();
    if (grid->slotsPerPage() != 40) {
        state.SkipWithError("the grid does not hold 40 slots");
        return;
    }
    qint64 pagesShown = 0;
    for (auto _ : state) {
        // Built inside the timed loop, so making the rows counts towards the measured time.
        db::Recordset records = items(count);
        grid->SetDataSource(records);
        const int pages = grid->Pages();
        // Starts at 2 because loading already leaves the grid on page 1. At 40 items a page, 5,000
        // items would take 125 pages and so 124 moves.
        for (int page = 2; page <= pages; ++page) {
            if (style == eBtnsGrid::cNinguno)
                grid->GoToPage(page);
            else if (!grid->ClickByTag(QStringLiteral("@next")))
                break;
        }
        // Rows count from zero, so 5,000 items end at row 4999. A failed click that broke off the
        // loop above is caught here.
        if (grid->CurrentPage() != pages || grid->EndRow() != count - 1) {
            state.SkipWithError("paging did not reach the last item");
            return;
        }
        pagesShown += pages;
    }
    state.SetItemsProcessed(state.iterations() * count);
    // The sum over all iterations is divided by their number, giving pages per iteration.
    state.counters["paginas"] = benchmark::Counter(static_cast<double>(pagesShown), benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when QApplication is constructed, so this must come first. A value
    // already set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ButtonGridFillAndPage/Ninguno", FillAndPageThrough, eBtnsGrid::cNinguno)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ButtonGridFillAndPage/Horizontal", FillAndPageThrough, eBtnsGrid::cHorizontal)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
