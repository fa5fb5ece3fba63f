// One sale of the sample restaurant as the cashier program writes and reads
// it: 50 sale lines and 10 production orders of 5 lines, each line with two
// extras (one with an extra of its own) and a changed ingredient, saved with
// its folio in one transaction, then read back whole. On SQLite always, and
// on MariaDB when SUITE_MARIADB_HOST (with _PORT, _USER, _PASSWORD) names a
// server. SUITE_BENCH_SCALE multiplies the lines and orders.

#include "bench/BenchDatabase.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/entities/SampleRestaurant.h"
#include "framework/folios/FolioService.h"
#include "framework/schema/Schema.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Multiplies a count by SUITE_BENCH_SCALE. When the variable is unset, not a number, zero or
// negative, the count comes back unchanged. The product is cut to a whole number and never falls
// below 1: with a scale of 0.25, 50 becomes 12; with 0.01 it becomes 1.
int scaled(int count)
{
    bool ok = false;
    const double scale = qEnvironmentVariable("SUITE_BENCH_SCALE").toDouble(&ok);
    return ok && scale > 0 ? qMax(1, static_cast<int>(count * scale)) : count;
}

using Restaurant = bench::RestaurantDatabase;

// Carries the keys from saveSale to the reload. They are filled in before the commit, so they
// count only when saveSale returned true.
struct SaleKeys
{
    qint64 sale = 0;
    QList<qint64> orders;
};

// Takes the base Entity so that sale lines, order lines and extras can share it; the entity passed
// must have the three fields named here.
void fillLine(entities::Entity& line, int product, double quantity)
{
    line.setReferenceKey(QStringLiteral("IProducto"), product);
    line.set(QStringLiteral("Cantidad"), quantity);
    line.setMoney(QStringLiteral("Precio"), Currency::fromDouble(85.5));
}

// Saves one sale and its orders with a new ticket folio, in one transaction.
bool saveSale(db::Connection& cnn, int lines, int orders, SaleKeys* keys, QString* error)
{
    // Opened before the folio is taken, so that the folio, the sale and its orders are committed
    // together. Every early return below leaves without reaching commit().
    db::Transaction tx(cnn);
    folios::FolioService folioService(cnn);
    const std::optional<folios::Folio> folio = folioService.take(folios::Ticket, QStringLiteral("T"));
    if (!tx.ok() || !folio) {
        *error = folioService.lastErrDescrip;
        return false;
    }
    entities::Venta sale;
    sale.setADOCnn(&cnn);
    sale.AddNew();
    sale.set(QStringLiteral("Documento"), folios::Ticket);
    sale.set(QStringLiteral("StatusAdministrativo"), 1);
    sale.set(QStringLiteral("Referencia"), folios::FolioService::text(*folio));
    sale.setReferenceKey(QStringLiteral("IFolio"), folio->key);
    for (const char* name : {"ICliente", "ICConsumo", "ICaja", "IDivisa", "IAgente"})
        sale.setReferenceKey(QLatin1String(name), 1);
    for (int i = 0; i < lines; ++i)
        fillLine(*qobject_cast<entities::Entity*>(sale.Detalle()->NewElement(0)), 11 + i % 11, 1 + i % 3);
    // The sale must be stored before the orders are built, because each order refers to it by the
    // key read just below.
    if (!sale.Update()) {
        *error = sale.lastErrDescrip;
        return false;
    }
    keys->sale = sale.Sys_PK();
    // The save benchmark passes the same keys object on every iteration; without this the list
    // would keep the orders of earlier sales.
    keys->orders.clear();
    for (int o = 0; o < orders; ++o) {
        entities::Orden order;
        order.setADOCnn(&cnn);
        order.AddNew();
        order.setReferenceKey(QStringLiteral("IVenta"), keys->sale);
        for (const char* name : {"ICProduccion", "ICConsumo", "IDivisa"})
            order.setReferenceKey(QLatin1String(name), 1);
        // Products 11 to 14, then 11 again. The reload expects exactly these 5 lines.
        for (int l = 0; l < 5; ++l) {
            auto* line = qobject_cast<entities::DOrden*>(order.Detalle()->NewElement(0));
            fillLine(*line, 11 + l % 4, 1);
            // Only extra 17 gets an extra of its own, so an order holds 5 lines, 10 extras, 5
            // nested extras and 5 changed ingredients.
            for (int extra : {17, 18}) {
                auto* a = qobject_cast<entities::DAdicionales*>(line->Adicionales()->NewElement(0));
                fillLine(*a, extra, 1);
                if (extra == 17)
                    fillLine(*qobject_cast<entities::Entity*>(a->IAdicionales()->NewElement(0)), 18, 1);
            }
            // Set field by field, not through fillLine, because no price is given to a changed
            // ingredient.
            auto* change = qobject_cast<entities::DCantidades*>(line->CantidadesVariadas()->NewElement(0));
            change->setReferenceKey(QStringLiteral("IProducto"), 5);
            change->set(QStringLiteral("Cantidad"), 99);
        }
        // One call, made after the whole tree of lines and extras is in memory.
        if (!order.Update()) {
            *error = order.lastErrDescrip;
            return false;
        }
        keys->orders << order.Sys_PK();
    }
    if (!tx.commit()) {
        *error = cnn.lastErrorText();
        return false;
    }
    return true;
}

// Opening the database lies outside the timed loop. Each iteration adds another complete sale to
// the same database, so the tables grow during the run.
void SaveSaleWithOrders(benchmark::State& state, db::Engine engine)
{
    Restaurant restaurant(engine);
    QString error;
    if (!restaurant.open(&error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const int lines = scaled(50);
    const int orders = scaled(10);
    SaleKeys keys;
    for (auto _ : state)
        if (!saveSale(restaurant.cnn(), lines, orders, &keys, &error)) {
            // SkipWithError does not leave the function by itself, hence the return.
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    state.counters["lines"] = lines;
    state.counters["orders"] = orders;
}

// Saves one sale before the timed loop, then reads that same sale and its orders on every
// iteration.
void ReloadSaleWithOrders(benchmark::State& state, db::Engine engine)
{
    Restaurant restaurant(engine);
    QString error;
    SaleKeys keys;
    const int lines = scaled(50);
    const int orders = scaled(10);
    // The save runs only if the database opened; either failure leaves its text in error.
    if (!restaurant.open(&error) || !saveSale(restaurant.cnn(), lines, orders, &keys, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        entities::Venta sale;
        bool ok = sale.LoadFromADOConnection(keys.sale, QString(), &restaurant.cnn(), 3)
                  && sale.Detalle()->Count() == lines;
        for (qint64 key : keys.orders) {
            entities::Orden order;
            ok = ok && order.LoadFromADOConnection(key, QString(), &restaurant.cnn(), 3) && order.Detalle()->Count() == 5
                 && order.Detalle()->at<entities::DOrden>(5)->Adicionales()->Count() == 2;
        }
        if (!ok) {
            state.SkipWithError("the sale did not read back whole");
            return;
        }
    }
    state.counters["lines"] = lines;
    state.counters["orders"] = orders;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Removes the library's own flags from the arguments.
    benchmark::Initialize(&argc, argv);
    QList<std::pair<const char*, db::Engine>> engines{{"SQLite", db::Engine::SQLite}};
    if (!qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
        engines.append({"MariaDB", db::Engine::MariaDB});
    // Registered at run time because the list of engines depends on the environment. The engine is
    // passed on as the second argument of the benchmark function, and the name becomes for example
    // SaveSaleWithOrders/SQLite.
    for (const auto& [name, engine] : engines) {
        benchmark::RegisterBenchmark((std::string("SaveSaleWithOrders/") + name).c_str(), SaveSaleWithOrders, engine)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("ReloadSaleWithOrders/") + name).c_str(), ReloadSaleWithOrders, engine)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
