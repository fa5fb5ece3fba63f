// The order-entry control's product bar as a waiter sees it: the sample
// restaurant with 5,000 more dishes in the consumption centre's product
// group; each run asks for the products of every line (the group filter
// on), loads them into the bar and shows its first page of 40 buttons,
// each priced through the sales rules with its taxes. A second benchmark
// prices the page alone; a third adds the 200th line to an order. Runs on SQLite always and on MariaDB when
// SUITE_MARIADB_HOST (with _PORT, _USER, _PASSWORD) names a server;
// SUITE_BENCH_SCALE scales the product count. A failed step is an error
// and makes the program end with 1.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/entities/SampleRestaurant.h"
#include "framework/salesrules/SalesRules.h"
#include "framework/schema/Schema.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

bool g_failed = false;

void fail(benchmark::State& state, const QString& why)
{
    g_failed = true;
    state.SkipWithError(why.toStdString().c_str());
}

// The schema, the sample restaurant and `extra` dishes of the "Menú"
// group prepared in the kitchen. "" when all is in place.
QString openMenu(bench::ScratchDatabase& database, db::Engine engine, int extra)
{
    if (const QString error = database.open(engine, QStringLiteral("bmenu")); !error.isEmpty())
        return error;
    db::Connection& cnn = database.cnn();
    if (!entities::loadSampleRestaurant(cnn))
        return cnn.lastErrorText();
    QList<QVariantList> products;
    QList<QVariantList> links;
    for (int i = 0; i < extra; ++i) {
        const int key = 1000 + i;
        products << QVariantList{key, QStringLiteral("PLATO-%1").arg(i), QStringLiteral("Platillo número %1").arg(i),
                                 2, 1, 2, 1, 1, 50 + i % 200, (i % 7) * 0x101010};
        links << QVariantList{1, key};
    }
    const bool ok = cnn.InsertRows(QStringLiteral("Producto"),
                                   {QStringLiteral("Sys_PK"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                                    QStringLiteral("IClase"), QStringLiteral("ITipo"), QStringLiteral("ILinea"),
                                    QStringLiteral("IDivisa"), QStringLiteral("Impuestos"), QStringLiteral("Precio1"),
                                    QStringLiteral("Color")},
                                   products)
                    && cnn.InsertRows(QStringLiteral("GrupoProductos_Producto_"),
                                      {QStringLiteral("IGrupos"), QStringLiteral("IProductos")}, links)
                    && cnn.InsertRows(QStringLiteral("CProduccion_Producto_"),
                                      {QStringLiteral("ICentrosProduccion"), QStringLiteral("IProductos")}, links);
    return ok ? QString() : cnn.lastErrorText();
}

// A control whose product bar holds 8 × 5 buttons.
struct Screen
{
    salesrules::SalesRules rules;
    fingerkit::ctrComanda control;
    fingerkit::eBtnsGrid* products = nullptr;

    QString setUp(db::Connection& cnn)
    {
        rules.SetConnection(&cnn);
        control.setLVentas(&rules);
        control.setPrecioCConsumo(1);
        control.setDecimalesDinero(2);
        control.resize(vb::TwipsToPixels(4710 + 8 * 1230 + 20), vb::TwipsToPixels(990 + 5 * 1410 + 20));
        control.show();
        control.InitInterface(&cnn, nullptr, 1);
        products = control.findChild<fingerkit::eBtnsGrid*>(QStringLiteral("gbProductos"));
        if (!products || products->slotsPerPage() != 40)
            return QStringLiteral("the product bar holds %1 buttons, not 40 (%2 × %3)")
                .arg(products ? products->slotsPerPage() : 0)
                .arg(products ? products->ItemsByCol() : 0)
                .arg(products ? products->ItemsByRow() : 0);
        return {};
    }

    // A menu of `extra` more dishes on `engine`, shown: "" when all is in
    // place.
    QString open(bench::ScratchDatabase& database, db::Engine engine, int extra)
    {
        if (const QString error = openMenu(database, engine, extra); !error.isEmpty())
            return error;
        return setUp(database.cnn());
    }

    // The first product button of the page shows a price.
    bool priced() const
    {
        for (int i = 1; i < products->buttonCount(); ++i) {
            const fingerkit::GridButton* b = products->button(i);
            if (!b->tagText().startsWith(QLatin1Char('@')))
                return b->Caption().contains(QStringLiteral("\r$ "));
        }
        return false;
    }
};

void ShowProductPage(benchmark::State& state, db::Engine engine)
{
    const int extra = static_cast<int>(bench::scaled(5000));
    bench::ScratchDatabase database;
    Screen screen;
    if (const QString error = screen.open(database, engine, extra); !error.isEmpty())
        return fail(state, error);
    for (auto _ : state) {
        screen.control.MostrarProductos(0, 0);
        if (screen.products->Rows() != extra + 7 || !screen.priced())
            return fail(state, QStringLiteral("the page was not filled and priced"));
    }
    state.SetItemsProcessed(state.iterations() * 40);
}

void PriceProductPage(benchmark::State& state)
{
    bench::ScratchDatabase database;
    Screen screen;
    if (const QString error = screen.open(database, db::Engine::SQLite, 100); !error.isEmpty())
        return fail(state, error);
    for (auto _ : state) {
        screen.products->GoToPage(2);
        if (!screen.priced())
            return fail(state, QStringLiteral("the page was not priced"));
    }
    state.SetItemsProcessed(state.iterations() * 38);
}

// An order of 199 lines gets its 200th from a product button: the line is
// priced, every grid row is written again and the total worked out.
void AddTheTwoHundredthLine(benchmark::State& state)
{
    bench::ScratchDatabase database;
    Screen screen;
    if (const QString error = screen.open(database, db::Engine::SQLite, 100); !error.isEmpty())
        return fail(state, error);
    // The products of the first page are the ones a touch can add; the 199
    // lines already on the order are of other products, so it adds a line.
    if (!screen.control.SelectBySys_PK(1000))
        return fail(state, QStringLiteral("no product button to copy"));
    const auto lines = screen.control.ComandaCol();
    const std::shared_ptr<fingerkit::cItemAB> model = lines->Item(1);
    lines->Clear();
    for (int i = 0; i < 199; ++i) {
        auto line = std::make_shared<fingerkit::cItemAB>();
        line->PKProducto = 5000000 + i;
        line->Descripcion = model->Descripcion;
        line->setImporteBase(model->ImporteBase());
        lines->Add(line);
    }
    screen.control.RefrescarLineas();
    for (auto _ : state) {
        if (!screen.control.SelectBySys_PK(1000) || lines->Count() != 200)
            return fail(state, QStringLiteral("the 200th line was not added"));
        state.PauseTiming();
        lines->Remove(200);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QList<std::pair<const char*, db::Engine>> engines{{"SQLite", db::Engine::SQLite}};
    if (!qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
        engines.append({"MariaDB", db::Engine::MariaDB});
    for (const auto& [name, engine] : engines)
        benchmark::RegisterBenchmark((std::string("ShowProductPage/") + name).c_str(), ShowProductPage, engine)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PriceProductPage", PriceProductPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AddTheTwoHundredthLine", AddTheTwoHundredthLine)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
