// What the cashier's screens read when they open, with a year of sales
// behind them: one database with 10,000 past sales and one with 1,000,000
// (past tickets of closed cuts of the same register, each with its two lines,
// its production order and its cash movement), both holding the same day in progress (an open cut
// with 200 charged tickets and 5 open counter sales, and yesterday's cut).
// Read in turn, the median of each side:
//   - the ticket search (the cancellation of a processed ticket) for a
//     ticket of today and for one of the first day, by its whole reference,
//     and by the folio number alone;
//   - the cash count of the open cut, every section on, through the shipped
//     script on a printer that keeps nothing;
//   - the register's balance and the checks of the cut (what the cut, the
//     cash drop and the cash documents read);
//   - the counter screen's list of open sales;
//   - the reprint lists: the cuts closed yesterday, and ten tickets of
//     today by their folio range;
//   - opening a table at the waiter terminal: the table's availability, the
//     new sale and its folio, in one transaction (a new table each round).
// Goal: the database with 1,000,000 past sales within 1.2 times the one with
// 10,000 (1.5 times for opening a table), each reading, both engines (MariaDB when SUITE_MARIADB_HOST names
// a server). A ratio above the goal is reported, not failed; the program
// exits non-zero only when a step fails or a reading finds the wrong rows.
//
// Environment:
//   SUITE_BENCH_SCALE     factor applied to the counts of past sales and to
//                         the rounds (default 1)

#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/settings/AppVars.h"
#include "framework/settings/NodeVars.h"
#include "pos/shared/script/ScriptData.h"
#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/sale/TicketCancellation.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/printing/cPrinter.h"
#include "pos/shared/printing/mdlOutPut.h"
#include "pos/floorpad/FloorSaleLogic.h"
#include "libs/rulecore/cActions.h"
#include "pos/tillfront/config/ConfigLogic.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::check;
using bench::Failure;

constexpr int SalesPerCut = 250;
constexpr int Today = 200;     // charged tickets of the open cut
constexpr int OpenSales = 5;   // open counter sales of the open cut
constexpr double Goal = 1.2;

// A printer that draws nothing: the cash count is composed in full and
// thrown away, so only the reading and the layout are measured.
class NullPrinter : public pos::PrinterSurface
{
public:
    void printLine(const QString&) override { ++lines; }
    void drawLine(QPoint, QPoint) override {}
    void drawBox(QPoint, QPoint, bool) override {}
    void drawEllipse(QPoint, double, double) override {}
    void setTextCursor(QPoint) override {}
    int textHeight(const QString&) override { return 200; }
    void setForeColor(int) override {}
    void setFillColor(int) override {}
    void setPenWidth(int) override {}
    void setPenStyle(int) override {}
    void setFillStyle(int) override {}
    bool setFontName(const QString&) override { return true; }
    bool setFontSize(double) override { return true; }
    void setBold(bool) override {}
    void setItalic(bool) override {}
    void setUnderline(bool) override {}
    void setCopies(int) override {}
    void setOrientation(int) override {}
    void newPage() override {}
    void endDocument() override { ++documents; }
    void cancelDocument() override {}
    QStringList printers() const override { return {}; }
    QString currentPrinter() const override { return {}; }
    bool selectPrinter(const QString&) override { return true; }
    void selectFolder(const QString&) override {}

    qint64 lines = 0;
    qint64 documents = 0;
};

QString shippedScript()
{
    QFile file(QStringLiteral(SUITE_DEFAULT_POS_JS));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("sin pos.js: ") + file.fileName());
    return QString::fromUtf8(file.readAll());
}

// The last key of `table` (0 when empty).
qint64 lastKey(db::Connection& cnn, const char* table)
{
    const std::optional<QVariant> max =
        cnn.scalar(QStringLiteral("SELECT COALESCE(MAX(Sys_PK), 0) FROM %1").arg(QLatin1String(table)));
    check(bool(max), cnn, "last key");
    return max->toLongLong();
}

// The first day of the history: `cuts` days before yesterday.
QDate firstDay(qint64 cuts)
{
    return QDate::currentDate().addDays(-1 - cuts);
}

// Integer division on both engines.
QString quotient(db::Connection& cnn, const QString& a, int b)
{
    return cnn.engine() == db::Engine::SQLite ? QStringLiteral("(%1) / %2").arg(a).arg(b)
                                              : QStringLiteral("(%1) DIV %2").arg(a).arg(b);
}

struct Database
{
    explicit Database(db::Engine engine) : restaurant(engine) {}

    // The history: `past` tickets in closed cuts of SalesPerCut, one cut a
    // day up to yesterday, each ticket with its folio, two lines, its order
    // and its cash movement. Then today: the open cut with its tickets.
    void fill(qint64 past)
    {
        QString error;
        // The restaurant's connection exists only once it opened: its own text says why not.
        check(restaurant.open(&error), QStringLiteral("restaurant: ") + error);
        db::Connection& cnn = restaurant.cnn();
        cuts = (past + SalesPerCut - 1) / SalesPerCut;
        this->past = past;
        {
            QList<QVariantList> rows;
            for (qint64 k = 1; k <= cuts; ++k) {
                const QDate day = firstDay(cuts).addDays(k);
                rows << QVariantList{k, QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(22, 0)), 1, 1 + k % 2, 1};
            }
            if (!rows.isEmpty())
                check(cnn.InsertRows(QStringLiteral("Corte"),
                                     {QStringLiteral("Sys_PK"), QStringLiteral("FApertura"), QStringLiteral("FCierre"),
                                      QStringLiteral("Cerrado"), QStringLiteral("ICajero"), QStringLiteral("ICaja")},
                                     rows),
                      cnn, "past cuts");
        }
        // Folios 1..past of series 1 ("T"), doubling.
        check(cnn.Execute(QStringLiteral("INSERT INTO FoliosDocumentos (Block, Folio) VALUES (1, 1)")), cnn, "folio");
        for (qint64 have = 1; have < past;) {
            const qint64 take = std::min(have, past - have);
            check(cnn.Execute(QStringLiteral("INSERT INTO FoliosDocumentos (Block, Folio) SELECT Block, Folio + ? "
                                             "FROM FoliosDocumentos WHERE Block = 1 AND Folio <= ?"),
                              {have, take}),
                  cnn, "folios");
            have += take;
        }
        constexpr qint64 Chunk = 50000;
        const QString reference = cnn.dialect().concat({QStringLiteral("'T-'"), QStringLiteral("f.Folio")});
        for (qint64 from = 1; from <= past; from += Chunk) {
            const QVariantList range{from, std::min(past, from + Chunk - 1)};
            check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Documento, Fecha, Referencia, IFolio, ICliente, ICaja, "
                                             "ICorte, ICConsumo, IDivisa, Subtotal, Impuesto1, StatusAdministrativo, "
                                             "StatusFinanciero, StatusFacturacion, StatusEntrega, FormaPago) "
                                             "SELECT 6, k.FCierre, %1, f.Sys_PK, 1, 1, k.Sys_PK, 1, 1, 100, 16, 3, 2, 1, "
                                             "3, 1 FROM FoliosDocumentos f INNER JOIN Corte k ON k.Sys_PK = %2 + 1 "
                                             "WHERE f.Block = 1 AND f.Folio BETWEEN ? AND ?")
                                  .arg(reference, quotient(cnn, QStringLiteral("f.Folio - 1"), SalesPerCut)),
                              range),
                  cnn, "past sales");
        }
        const qint64 lastPast = lastKey(cnn, "Venta");
        const std::optional<QVariant> seventh =
            cnn.scalar(QStringLiteral("SELECT Sys_PK FROM Venta WHERE Referencia = 'T-7'"));
        check(bool(seventh), cnn, "the first day's ticket");
        firstDayTicket = seventh->toLongLong();
        lines(1, lastPast);
        check(cnn.Execute(QStringLiteral("INSERT INTO MovCaja (TipoDocumento, Fecha, Referencia, IDivisa, ICorte, "
                                         "Efectivo, Ingreso, Cancelado, ICategoria) SELECT 6, Fecha, Referencia, 1, "
                                         "ICorte, 116, 1, 0, 1 FROM Venta WHERE Sys_PK <= ?"),
                          {lastPast}),
              cnn, "past cash movements");
        // Each past sale's production order, made and charged.
        check(cnn.Execute(QStringLiteral("INSERT INTO Orden (IVenta, ICProduccion, ICConsumo, IDivisa, Status, "
                                         "FechaPedido) SELECT Sys_PK, 1, 1, 1, 3, Fecha FROM Venta WHERE Sys_PK <= ?"),
                          {lastPast}),
              cnn, "past orders");
        today();
        // A year of sales is written a few at a time, and the server keeps
        // its statistics of each table up to date as it grows; a history
        // written in a few statements gets them recalculated here, as a
        // day of sales would leave them. SQLite keeps none.
        if (cnn.engine() == db::Engine::MariaDB) {
            for (const char* table : {"Venta", "DVenta", "MovCaja", "Orden", "Corte", "FoliosDocumentos"})
                check(bool(cnn.OpenRecordset(QStringLiteral("ANALYZE TABLE %1").arg(QLatin1String(table)))), cnn,
                      "statistics");
        } else {
            check(bool(cnn.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))), cnn, "checkpoint");
        }
    }

    // Two lines for each sale with a key in [from, to]: a dish and a drink.
    void lines(qint64 from, qint64 to)
    {
        db::Connection& cnn = restaurant.cnn();
        for (const char* line : {"11, 2, 30, 9.6", "19, 1, 40, 6.4"})
            check(cnn.Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio, "
                                             "Impuesto1, Status, XSalir, XFacturar, IAlmacen) SELECT Sys_PK, %1, 2, 0, "
                                             "1, 1 FROM Venta WHERE Sys_PK BETWEEN ? AND ?")
                                  .arg(QLatin1String(line)),
                              {from, to}),
                  cnn, "sale lines");
    }

    // The open cut of register 1 with the day's tickets (every hour from 8
    // on), their lines and cash movements, a cash-out, and the open counter
    // sales.
    void today()
    {
        db::Connection& cnn = restaurant.cnn();
        cut = cuts + 1;
        const QDate day = QDate::currentDate();
        check(cnn.Execute(QStringLiteral("INSERT INTO Corte (Sys_PK, FApertura, Cerrado, ICajero, ICaja) "
                                         "VALUES (?, ?, 0, 1, 1)"),
                          {cut, QDateTime(day, QTime(8, 0))}),
              cnn, "open cut");
        QList<QVariantList> folios;
        for (int i = 1; i <= Today + OpenSales; ++i)
            folios << QVariantList{1, past + i};
        check(cnn.InsertRows(QStringLiteral("FoliosDocumentos"), {QStringLiteral("Block"), QStringLiteral("Folio")}, folios),
              cnn, "today's folios");
        // The series' counter stands at the last folio taken, as the year of
        // sales left it.
        check(cnn.Execute(QStringLiteral("UPDATE BlockDocumentos SET FolioActual = ? WHERE Sys_PK = 1"),
                          {past + Today + OpenSales}),
              cnn, "folio counter");
        const std::optional<QVariant> first =
            cnn.scalar(QStringLiteral("SELECT MIN(Sys_PK) FROM FoliosDocumentos WHERE Block = 1 AND Folio > ?"), {past});
        check(bool(first), cnn, "today's first folio");
        const qint64 firstFolio = first->toLongLong();
        QList<QVariantList> sales;
        for (int i = 0; i < Today + OpenSales; ++i) {
            const bool open = i >= Today;
            sales << QVariantList{6,
                                  QDateTime(day, QTime(8 + i * 12 / (Today + OpenSales), i % 60)),
                                  QStringLiteral("T-%1").arg(past + 1 + i),
                                  firstFolio + i,
                                  1,
                                  1,
                                  cut,
                                  1,
                                  1,
                                  100,
                                  16,
                                  open ? 1 : 3,
                                  open ? 0 : 2,
                                  1,
                                  open ? 0 : 3,
                                  1,
                                  QString()};
        }
        check(cnn.InsertRows(QStringLiteral("Venta"),
                             QString::fromLatin1("Documento,Fecha,Referencia,IFolio,ICliente,ICaja,ICorte,ICConsumo,"
                                                 "IDivisa,Subtotal,Impuesto1,StatusAdministrativo,StatusFinanciero,"
                                                 "StatusFacturacion,StatusEntrega,FormaPago,tlvnMesa")
                                 .split(QLatin1Char(',')),
                             sales),
              cnn, "today's sales");
        const std::optional<QVariant> firstSale =
            cnn.scalar(QStringLiteral("SELECT MIN(Sys_PK) FROM Venta WHERE ICorte = ?"), {cut});
        check(bool(firstSale), cnn, "today's first sale");
        firstToday = firstSale->toLongLong();
        lines(firstToday, firstToday + Today + OpenSales - 1);
        check(cnn.Execute(QStringLiteral("INSERT INTO Orden (IVenta, ICProduccion, ICConsumo, IDivisa, Status, "
                                         "FechaPedido) SELECT Sys_PK, 1, 1, 1, CASE WHEN StatusAdministrativo = 1 "
                                         "THEN 0 ELSE 3 END, Fecha FROM Venta WHERE ICorte = ?"),
                          {cut}),
              cnn, "today's orders");
        check(cnn.Execute(QStringLiteral("INSERT INTO MovCaja (TipoDocumento, Fecha, Referencia, IDivisa, ICorte, "
                                         "Efectivo, Ingreso, Cancelado, ICategoria) SELECT 6, Fecha, Referencia, 1, "
                                         "ICorte, 116, 1, 0, 1 FROM Venta WHERE Sys_PK BETWEEN ? AND ?"),
                          {firstToday, firstToday + Today - 1}),
              cnn, "today's cash movements");
        check(cnn.Execute(QStringLiteral("INSERT INTO MovCaja (TipoDocumento, Fecha, Referencia, IDivisa, ICorte, "
                                         "Efectivo, Ingreso, Cancelado, ICategoria) VALUES (2, ?, 'R-1', 1, ?, 500, 0, 0, 2)"),
                          {QDateTime(day, QTime(15, 0)), cut}),
              cnn, "cash-out");
    }

    // The program's objects over this database.
    void wire(const QString& script)
    {
        db::Connection& cnn = restaurant.cnn();
        cash.SetObjects(&cnn, nullptr);
        cash.setCorteActual(cash.CorteAbierto(1));
        check(cash.currentCutKey() == cut, cnn, "open cut");
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &cnn;
        objects.LBEfectivo = &cash;
        logic.SetObjects(objects);
        search = std::make_unique<pos::TicketCancellation>(logic);
        reprint = std::make_unique<tillfront::TicketReprint>(
            &cnn, [this](int, const QString&, const std::array<Currency, 7>&) { ++reprinted; });
        auto surface = std::make_unique<NullPrinter>();
        paper = surface.get();
        printer = std::make_unique<pos::cPrinter>(std::move(surface));
        printer->amountDecimals = [] { return 2; };
        printer->moneyMask = [] { return QStringLiteral("$ #,##0.00"); };
        scriptDb = std::make_unique<pos::cDB>(&cnn);
        appVars.SetConnection(&cnn);
        for (const char* key : {"cPrintTitle", "DetailsCZ", "LineSales", "DepSales", "cPrintSeller", "cAvSales",
                                "cNoSales", "cDesgIVA", "cVentaXHora"})
            check(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QLatin1String(key),
                               QStringLiteral("1")),
                  cnn, "count section");
        host.addObject(QStringLiteral("Impresora"), printer.get());
        host.addObject(QStringLiteral("ThisCnn"), scriptDb.get());
        host.addObject(QStringLiteral("NodeVars"), &nodeVars);
        host.addObject(QStringLiteral("AppVars"), &appVars);
        const pos::ScriptResult loaded = host.addCode(script, QStringLiteral("pos.js"));
        if (!loaded.ok)
            throw Failure(QStringLiteral("pos.js: ") + loaded.error);
        output = std::make_unique<pos::mdlOutPut>(host, nodeVars, [] { return true; });
        // The waiter terminal's sale logic on the same database.
        waiterLogic.TlvnBLogic()->SetObjects(&cnn, nullptr, QStringLiteral("meseros1"));
        pos::cAppLogic::Objects waiterObjects;
        waiterObjects.DataAccess = &cnn;
        waiterLogic.SetObjects(waiterObjects);
        waiterLogic.Settings.gTicketSeries = QStringLiteral("T");
        waiterLogic.Settings.gDefaultCurrency = 1;
        waiterLogic.Settings.gMoneyDecimals = 2;
        pos::cAppLogic::SaleSetup setup;
        setup.defaultCustomer = 1;
        setup.centre = 1;
        setup.warehouse = 1;
        waiterLogic.setSaleSetup(setup);
    }

    bench::Restaurant restaurant;
    qint64 past = 0;
    qint64 cuts = 0;
    qint64 cut = 0;
    qint64 firstToday = 0;
    qint64 firstDayTicket = 0;
    cashrules::LBEfectivo cash;
    pos::cAppLogic logic;
    floorpad::FloorSaleLogic waiterLogic;
    int tablesOpened = 0;
    std::unique_ptr<pos::TicketCancellation> search;
    std::unique_ptr<tillfront::TicketReprint> reprint;
    int reprinted = 0;
    NullPrinter* paper = nullptr;
    std::unique_ptr<pos::cPrinter> printer;
    std::unique_ptr<pos::cDB> scriptDb;
    settings::NodeVars nodeVars;
    settings::AppVars appVars;
    pos::ScriptHost host;
    std::unique_ptr<pos::mdlOutPut> output;
};

// One reading: its name and what it does on a database (throws a Failure
// when it finds the wrong rows).
struct Reading
{
    const char* name;
    std::function<void(Database&)> run;
    // The largest ratio the reading may show.
    double goal = Goal;
};

void found(Database& d, const QString& text, qint64 key)
{
    const std::optional<QList<pos::TicketCancellation::Found>> list = d.search->search(text);
    check(bool(list), d.restaurant.cnn(), "ticket search");
    const bool has = std::any_of(list->begin(), list->end(), [key](const auto& f) { return f.key == key; });
    if (!has)
        throw Failure(QStringLiteral("la búsqueda de «%1» no encontró el ticket %2 (%3 encontrados)")
                          .arg(text)
                          .arg(key)
                          .arg(list->size()));
}

std::vector<Reading> readings()
{
    return {
        {"busqueda ticket de hoy",
         [](Database& d) { found(d, QStringLiteral("T-%1").arg(d.past + 100), d.firstToday + 99); }},
        {"busqueda ticket del primer dia", [](Database& d) { found(d, QStringLiteral("T-7"), d.firstDayTicket); }},
        {"busqueda por folio", [](Database& d) { found(d, QString::number(d.past + 150), d.firstToday + 149); }},
        {"arqueo del corte abierto",
         [](Database& d) {
             const qint64 before = d.paper->documents;
             d.output->PrintCashCount(int(d.cut));
             if (d.paper->documents != before + 1)
                 throw Failure(QStringLiteral("el arqueo no se imprimió"));
         }},
        {"saldo y revisiones del corte",
         [](Database& d) {
             const std::optional<Currency> balance = d.cash.SaldoCaja(1, 1, 0);
             const std::optional<Currency> out = d.cash.DeduccionCorte(d.cut, 1);
             const std::optional<Currency> cashIn = d.cash.EfectivoCorte(d.cut);
             const std::optional<qint64> open = d.cash.VentasAbiertas(d.cut);
             check(balance && out && cashIn && open, d.restaurant.cnn(), "balance");
             if (*balance != Currency::fromUnits(116 * Today) || *out != Currency::fromUnits(500)
                 || *cashIn != Currency::fromUnits(116 * Today - 500) || *open != OpenSales)
                 throw Failure(QStringLiteral("saldo %1, salidas %2, efectivo %3, abiertas %4")
                                   .arg(balance->toString(), out->toString(), cashIn->toString())
                                   .arg(*open));
         }},
        {"ventas abiertas del mostrador",
         [](Database& d) {
             const auto open = d.logic.VentasAbiertasMostrador();
             check(bool(open), d.restaurant.cnn(), "open counter sales");
             if (open->size() != OpenSales)
                 throw Failure(QStringLiteral("%1 ventas abiertas").arg(open->size()));
         }},
        {"cortes cerrados ayer",
         [](Database& d) {
             QList<tillfront::CutEntry> list;
             check(tillfront::cutsClosedOn(&d.restaurant.cnn(), tillfront::diaCorte(QDate::currentDate().addDays(-1)),
                                           &list),
                   d.restaurant.cnn(), "cuts of a day");
             if (list.size() != 1)
                 throw Failure(QStringLiteral("%1 cortes ayer").arg(list.size()));
         }},
        {"reimpresion de 10 folios de hoy",
         [](Database& d) {
             const int before = d.reprinted;
             d.reprint->ReimprimirRango(QStringLiteral("T"), d.past + 11, d.past + 20);
             if (d.reprinted != before + 10)
                 throw Failure(QStringLiteral("%1 tickets reimpresos").arg(d.reprinted - before));
         }},
        {"abrir una mesa (meseros)",
         [](Database& d) {
             const QString table = QStringLiteral("B%1").arg(++d.tablesOpened);
             qint64 customer = 0;
             const qint64 key = d.waiterLogic.AbrirMesa(table, 1, customer, 2, QString());
             if (key < 1)
                 throw Failure(QStringLiteral("la mesa %1 no se abrió: %2").arg(table, d.waiterLogic.LastErrDescrip));
             // The same table again: taken.
             customer = 0;
             if (d.waiterLogic.AbrirMesa(table, 1, customer, 2, QString()) > 0)
                 throw Failure(QStringLiteral("la mesa %1 se abrió dos veces").arg(table));
         },
         1.5},
    };
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void run(const char* name, db::Engine engine, const QString& script)
{
    const qint64 counts[2] = {bench::scaled(10000), bench::scaled(1000000)};
    std::unique_ptr<Database> databases[2];
    for (int d = 0; d < 2; ++d) {
        databases[d] = std::make_unique<Database>(engine);
        databases[d]->fill(counts[d]);
        databases[d]->wire(script);
    }
    const int rounds = int(std::max<qint64>(5, bench::scaled(21)));
    constexpr int WarmUp = 2;
    for (const Reading& reading : readings()) {
        std::vector<double> times[2];
        QElapsedTimer clock;
        for (int r = -WarmUp; r < rounds; ++r)
            for (int d = 0; d < 2; ++d) {
                clock.start();
                reading.run(*databases[d]);
                const double ms = double(clock.nsecsElapsed()) / 1e6;
                if (r >= 0)
                    times[d].push_back(ms);
            }
        const double small = median(times[0]);
        const double large = median(times[1]);
        const double ratio = small > 0 ? large / small : 0;
        std::printf("%-8s %-32s %9.3f ms %9.3f ms %6.2f %s\n", name, reading.name, small, large, ratio,
                    ratio <= reading.goal ? "sí" : "NO");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The workstation settings of the count's sections go to a folder of
    // this run.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    std::printf("Lo que leen las pantallas del cajero al abrir (ms, mediana): con %lld ventas pasadas, con %lld, y "
                "la razón (meta <= %.1f; al abrir una mesa, <= 1.5).\n",
                static_cast<long long>(bench::scaled(10000)), static_cast<long long>(bench::scaled(1000000)), Goal);
    QString script;
    try {
        script = shippedScript();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ERROR: %s\n", e.what());
        return 1;
    }
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, script); });
}
