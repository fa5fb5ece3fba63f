// The waiter terminal's sale logic on the sample restaurant: orders into
// table accounts, tickets without a cash session, the courtesy charged to an
// open cut of the terminal's consumption centre, and the terminal's two
// documents (the "Ticket" script function and the invoice report).
#include "pos/floorpad/FloorSaleLogic.h"

#include "pos/shared/printing/qt/ReportViewer.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/printing/cPrinter.h"
#include "pos/shared/printing/mdlOutPut.h"
#include "pos/shared/tests/RecordingPrinter.h"
#include "pos/shared/tests/SaleTestSupport.h"
#include "pos/shared/tests/TrustedScripts.h"

#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/AppVars.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "libs/rulecore/cActions.h"

#include <QDir>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sale_tests;

namespace {

// The table-service screen as the sale logic calls it by name.
class TableScreen : public QObject
{
    Q_OBJECT
public:
    TableScreen() { setObjectName(QString::fromLatin1(pos::sale::screens::TableService)); }
    Q_INVOKABLE void show() { calls << QStringLiteral("show"); }
    Q_INVOKABLE void raise() { calls << QStringLiteral("raise"); }
    Q_INVOKABLE void activateWindow() {}
    Q_INVOKABLE void hide() { calls << QStringLiteral("hide"); }
    Q_INVOKABLE void ActualizarTodo() { calls << QStringLiteral("ActualizarTodo"); }
    Q_INVOKABLE void MostrarInformacionCuenta(qint64 sale)
    {
        calls << QStringLiteral("MostrarInformacionCuenta %1").arg(sale);
    }
    Q_INVOKABLE void btnCloseTService_Click() { calls << QStringLiteral("btnCloseTService_Click"); }
    QStringList calls;
};

// The script's documents record their calls with their arguments as JSON
// (texts quoted, numbers bare).
const char* kDocuments = R"(var calls = [];
function rec(name, args) { calls.push(name + JSON.stringify(Array.prototype.slice.call(args))); }
function Ticket() { rec("Ticket", arguments); }
function TicketDom() { rec("TicketDom", arguments); }
function Factura() { rec("Factura", arguments); }
function ImprimirOrden() { rec("ImprimirOrden", arguments); }
)";

// The sample invoice report: the invoice's folio and its total.
const char* kInvoiceReport = R"(<report title="Factura">
  <parameter name="pPrimaryKey">0</parameter>
  <connection name="datos">Provider=Tolvena</connection>
  <dataset name="f" connection="datos" parameters="pPrimaryKey">SELECT Referencia, Subtotal FROM Venta WHERE Sys_PK = ?</dataset>
  <band><![CDATA[<h1>Factura {f.Referencia}</h1><p>Subtotal {f.Subtotal}</p>]]></band>
</report>
)";

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class FloorSaleLogicDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(host.addCode(QString::fromLatin1(kDocuments), QStringLiteral("pos.js")).ok);
        ASSERT_NO_FATAL_FAILURE(trusted.open(cnn()));
        printer.scriptSource = [this] { return trusted.source.get(); };
        printer.reportConnection = [this] { return &cnn(); };
        viewer.outputFile = QDir(pdfFolder.path()).filePath(QStringLiteral("factura.pdf"));
        printer.reportViewer = [this](reportview::ReportDocument& document, QString* error) {
            return viewer.Print(document, QString(), nullptr, 0, 0, error);
        };
        appVars.SetConnection(&cnn());
        users.SetConnection(&cnn());
        logIn(QStringLiteral("admin"));

        rules().SetObjects(&cnn(), nullptr, QStringLiteral("meseros1"));
        rules().DecPreMontos = 2;
        rules().Reloj = [] { return QDateTime(QDate(2026, 12, 18), QTime(13, 30)); };
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &cnn();
        objects.AppVars = &appVars;
        objects.NodeVars = &nodeVars;
        objects.gUM = &users;
        logic.SetObjects(objects);
        logic.Settings.gTicketSeries = QStringLiteral("T");
        logic.Settings.gDefaultCurrency = Pesos;
        logic.Settings.gPaymentCategory = 1;
        logic.Settings.gMoneyDecimals = 2;
        pos::cAppLogic::SaleSetup s;
        s.defaultCustomer = PublicoGeneral;
        s.centre = Salon;
        s.warehouse = 1;
        s.printOrder = [this](qint64 key) { printedOrders << QStringLiteral("%1@%2").arg(key).arg(cnn().transactionLevel()); };
        logic.setSaleSetup(s);
        // What the program's windows do after a charge, written down.
        pos::cAppLogic::PaymentOutput p;
        p.displayMensaje = [this](const QString&) { after << QStringLiteral("mensaje"); };
        p.displayDespedida = [this] { after << QStringLiteral("despedida"); };
        p.displayBienvenida = [this] { after << QStringLiteral("bienvenida"); };
        p.abrirCajon = [this] { after << QStringLiteral("cajon"); };
        p.alProcesarVenta = [this](qint64 key) {
            after << QStringLiteral("evAlProcesarVenta %1@%2").arg(key).arg(cnn().transactionLevel());
        };
        p.printTicket = [this](qint64, const QString&, const std::array<Currency, 7>&) {
            after << QStringLiteral("ticket del cajero");
        };
        p.printInvoice = [this](qint64) { after << QStringLiteral("Factura del cajero"); };
        logic.setPaymentOutput(p);
        logic.registerScreen(&tables);
        control = new RecordingControl(&form);
        logic.setCurrentForm(&form);
    }

    rulecore::cActions& rules() { return *logic.TlvnBLogic(); }
    void logIn(const QString& user)
    {
        ASSERT_TRUE(users.Login()->Login(user, user)) << users.Login()->LastError().toStdString();
    }
    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v && !v->isNull() ? v->toLongLong() : -1;
    }
    QString text(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toString() : QStringLiteral("<error>");
    }
    QStringList scriptCalls() const
    {
        return host.Engine()->globalObject().property(QStringLiteral("calls")).toVariant().toStringList();
    }
    // An open cut on a register (the sample's register 1 serves centre 1).
    qint64 openCut(qint64 cashRegister)
    {
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Corte (Sys_GUID, FApertura, Cerrado, ICajero, ICaja) "
                                                 "VALUES (?, ?, 0, 1, ?)"),
                                  {QStringLiteral("CORTE-%1").arg(cashRegister),
                                   QDateTime(QDate(2026, 12, 18), QTime(8, 0)), cashRegister}));
        return number(QStringLiteral("SELECT MAX(Sys_PK) FROM Corte WHERE ICaja = ?"), {cashRegister});
    }
    qint64 openTable(const QString& name)
    {
        qint64 customer = 0;
        return logic.AbrirMesa(name, Mesero, customer, 2, QString());
    }
    // A kitchen line and a bar line for the sale, as the order dialog holds them.
    void order(qint64 sale, qint64 product = Tacos)
    {
        control->Venta_SysPK = qint32(sale);
        control->Mesero_SysPK = qint32(Mesero);
        control->NotasGenerales = QStringLiteral("sin cebolla");
        control->ComandaCol = std::make_shared<fingerkit::cItemABCol>();
        control->ComandaCol->Add(item(product, Cocina, 2, 85));
        control->ComandaCol->Add(item(Refresco, Barra, 1, 25));
    }
    bool confirmByName()
    {
        bool result = false;
        const bool ran = QMetaObject::invokeMethod(&logic, "SMActualizarCuentaMesa", Qt::DirectConnection,
                                                   Q_RETURN_ARG(bool, result));
        return ran && result;
    }
    // A table account with its order confirmed and its discounts leaving
    // 0.09 to pay.
    qint64 accountOfNineCents(const QString& table)
    {
        const qint64 sale = openTable(table);
        EXPECT_GT(sale, 0) << logic.LastErrDescrip.toStdString();
        order(sale);
        EXPECT_TRUE(confirmByName()) << logic.LastErrDescrip.toStdString();
        EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Subtotal = 195, Descuento1 = 150, Descuento2 = 44.91, "
                                                 "Impuesto1 = 0, Impuesto2 = 0, Impuesto3 = 0, Impuesto4 = 0, "
                                                 "ImporteAdicional = 0 WHERE Sys_PK = ?"),
                                  {sale}));
        tables.calls.clear();
        printedOrders.clear();
        return sale;
    }
    // The courtesy as the table screen runs it: inside its own transaction,
    // committed when the charge was recorded.
    bool courtesy(qint64 sale, bool invoice = false, QObject* folio = nullptr)
    {
        const Currency total = logic.GetSaleTotal(sale);
        db::Transaction tx(cnn());
        const bool paid = logic.PaySale(sale, total, true, QString::fromUtf8("Descuentos por cortesía"),
                                        QStringLiteral("M-18"), QDateTime(QDate(2026, 12, 18), QTime(14, 0)),
                                        Currency(), Currency(), nullptr, true, invoice, folio, false);
        EXPECT_TRUE(after.isEmpty() && scriptCalls().isEmpty()) << "nothing runs before the commit";
        if (paid)
            EXPECT_TRUE(tx.commit());
        else
            tx.rollback();
        return paid;
    }
    qint64 movements() { return number(QStringLiteral("SELECT COUNT(*) FROM MovCaja")); }

    testing_support::TemporaryFolders folders;
    settings::NodeVars nodeVars;
    settings::AppVars appVars;
    gatekeep::UserManager users;
    pos::ScriptHost host;
    pos::mdlOutPut output{host, nodeVars, [] { return true; }};
    QStringList printerLog;
    pos::cPrinter printer{std::make_unique<pos_test::RecordingPrinter>(&printerLog)};
    pos_test::TrustedScripts trusted;
    QTemporaryDir pdfFolder;
    pos::ReportViewer viewer;
    floorpad::FloorSaleLogic logic{floorpad::FloorPrinting::Devices{
        [this] { return &output; }, [this] { return &printer; }, [this] { return &appVars; }}};
    QObject form;
    RecordingControl* control = nullptr;
    TableScreen tables;
    QStringList printedOrders;
    QStringList after;
};

TEST_F(FloorSaleLogicDbTest, AConfirmedOrderWritesOneOrderPerCentreAndPrintsThemAfterTheCommit)
{
    const qint64 sale = openTable(QStringLiteral("5"));
    ASSERT_GT(sale, 0) << logic.LastErrDescrip.toStdString();
    order(sale);
    ASSERT_TRUE(confirmByName()) << logic.LastErrDescrip.toStdString();

    std::optional<db::Recordset> orders = cnn().OpenRecordset(
        QStringLiteral("SELECT Sys_PK, ICProduccion FROM Orden WHERE IVenta = ? ORDER BY Sys_PK"), {sale});
    ASSERT_TRUE(orders);
    QStringList written;
    QStringList centres;
    for (; !orders->eof(); orders->MoveNext()) {
        written << QStringLiteral("%1@0").arg(orders->field(0).asLong());
        centres << QString::number(orders->field(1).asLong());
    }
    EXPECT_EQ(centres, (QStringList{QString::number(Cocina), QString::number(Barra)}));
    EXPECT_EQ(printedOrders, written) << "each kitchen order printed once, after the commit";
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND ICConsumo = ?"), {sale, Salon}), 2);
    EXPECT_EQ(tables.calls, (QStringList{QStringLiteral("MostrarInformacionCuenta %1").arg(sale),
                                         QStringLiteral("show"), QStringLiteral("raise")}));
}

TEST_F(FloorSaleLogicDbTest, AFailingProductionOrderWritesAndPrintsNothingAndKeepsTheRulesText)
{
    const qint64 sale = openTable(QStringLiteral("7"));
    ASSERT_GT(sale, 0);
    order(sale, 9999);  // a product the catalogue does not hold
    EXPECT_FALSE(confirmByName());
    EXPECT_FALSE(logic.LastErrDescrip.isEmpty());
    EXPECT_EQ(logic.LastErrDescrip, rules().LastErrDescrip);
    EXPECT_EQ(logic.property("LastErrorDescription").toString(), rules().LastErrDescrip);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DOrden")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta")), 0);
    EXPECT_TRUE(printedOrders.isEmpty());
    EXPECT_TRUE(tables.calls.isEmpty());
    EXPECT_EQ(cnn().transactionLevel(), 0);
}

TEST_F(FloorSaleLogicDbTest, OnlyComandarYCerrarOfExactlyOneTakesTheWaiterBackToTheList)
{
    const struct
    {
        const char* value;
        bool closes;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"2", false}, {"1.5", false}};
    int table = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                 QStringLiteral("_TM_ComandarYCerrar"), QString::fromLatin1(c.value)));
        const qint64 sale = openTable(QString::number(++table));
        ASSERT_GT(sale, 0);
        order(sale);
        tables.calls.clear();
        ASSERT_TRUE(confirmByName()) << logic.LastErrDescrip.toStdString();
        const QString shown = QStringLiteral("MostrarInformacionCuenta %1").arg(sale);
        const QStringList expected = c.closes ? QStringList{shown, QStringLiteral("btnCloseTService_Click")}
                                              : QStringList{shown, QStringLiteral("show"), QStringLiteral("raise")};
        EXPECT_EQ(tables.calls, expected);
    }
}

TEST_F(FloorSaleLogicDbTest, ATableTicketHasNoCutUntilItIsPaidAndAFolioOfTheDefaultSeries)
{
    // There is no open cut anywhere: the waiter terminal opens tables anyway.
    ASSERT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Corte WHERE Cerrado = 0")), 0);
    const qint64 sale = openTable(QStringLiteral("9"));
    ASSERT_GT(sale, 0) << logic.LastErrDescrip.toStdString();
    std::optional<db::Recordset> row = cnn().OpenRecordset(
        QStringLiteral("SELECT v.Documento, v.ICorte, v.ICaja, v.Referencia, b.Serie, v.tlvnMesa FROM Venta v "
                       "JOIN FoliosDocumentos f ON f.Sys_PK = v.IFolio JOIN BlockDocumentos b ON b.Sys_PK = f.Block "
                       "WHERE v.Sys_PK = ?"),
        {sale});
    ASSERT_TRUE(row && row->hasRow());
    EXPECT_EQ(row->field(0).asLong(), 6);
    EXPECT_TRUE(row->field(1).isNull());
    EXPECT_TRUE(row->field(2).isNull());
    EXPECT_EQ(row->value(4).toString().trimmed(), QStringLiteral("T"));
    EXPECT_TRUE(row->value(3).toString().startsWith(QStringLiteral("T"))) << row->value(3).toString().toStdString();
    EXPECT_EQ(row->value(5).toString(), QStringLiteral("9"));
}

TEST_F(FloorSaleLogicDbTest, LoadVarsReadsTheTerminalsRefreshAndGridModeAndNoReturnSeries)
{
    const qint64 series = number(QStringLiteral("SELECT Sys_PK FROM BlockDocumentos WHERE Serie = 'T'"));
    ASSERT_GT(series, 0);
    ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT113"),
                             QString::number(series)));
    int seriesChecks = 0;
    pos::cAppLogic::Objects objects = logic.objects();
    objects.ValidarSerieTickets = [&seriesChecks] { ++seriesChecks; };
    logic.SetObjects(objects);

    const struct
    {
        const char* gridMode;  // nullptr: the key is missing
        const char* refresh;
        bool ordersView;
        qint64 seconds;
    } cases[] = {{nullptr, nullptr, false, 5}, {"-1", "12", true, 12}, {"abc", "", true, 0},
                 {"0", "7", false, 7},         {"True", "5 s", true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gridMode ? c.gridMode : "(sin clave)");
        if (c.gridMode) {
            ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("cDetalleOrden"),
                                     QString::fromLatin1(c.gridMode)));
        }
        if (c.refresh) {
            ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("ScrRefreshTime"),
                                     QString::fromLatin1(c.refresh)));
        }
        ScriptedMessages messages;  // no returns series: nothing is said about it
        EXPECT_TRUE(logic.LoadVars());
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(logic.gOrdersGridMode, c.ordersView);
        EXPECT_EQ(logic.Settings.gRefreshSeconds, c.seconds);
        EXPECT_EQ(logic.Settings.gTicketSeriesKey, series);
    }
    EXPECT_EQ(seriesChecks, 0);
    EXPECT_TRUE(logic.Settings.gReturnSeries.isEmpty());
}

TEST_F(FloorSaleLogicDbTest, PaymentsAndProcessedTicketsDoNothingAtTheTerminal)
{
    const qint64 sale = openTable(QStringLiteral("3"));
    ASSERT_GT(sale, 0);
    openCut(1);
    entities::Venta venta;
    ASSERT_TRUE(venta.LoadFromADOConnection(sale, QString(), &cnn(), 1));
    int searches = 0;
    logic.afterSaleSetup.ticketSearch = [&searches](QObject*, const QString&) { ++searches; };
    ScriptedMessages messages;
    for (int option : {0, 1, 3}) {
        EXPECT_FALSE(logic.PagarContado(venta, option, true, true));
        EXPECT_FALSE(logic.PagarCredito(venta, option != 0, true, 0));
    }
    logic.CancelarTicketProcesado(&tables, QStringLiteral("ActualizarTodo"));
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(movements(), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 0);
    EXPECT_TRUE(tables.calls.isEmpty());
}

TEST_F(FloorSaleLogicDbTest, EditingOrdersWithoutTheRightShowsTheTableScreenAgain)
{
    const qint64 sale = openTable(QStringLiteral("4"));
    ASSERT_GT(sale, 0);
    // Without a user manager every right is refused.
    pos::cAppLogic::Objects objects = logic.objects();
    objects.gUM = nullptr;
    logic.SetObjects(objects);
    EXPECT_FALSE(logic.CancelarTicket(sale, &tables, QStringLiteral("ActualizarTodo"), 1, QString(), true, true, true,
                                      QString(), QStringLiteral("QJ1-20-10-011")));
    EXPECT_EQ(tables.calls, (QStringList{QStringLiteral("show"), QStringLiteral("raise")}));
    EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 1);
}

TEST_F(FloorSaleLogicDbTest, ACourtesyIsChargedToTheOpenCutOfTheCentresRegisterAndPrintsItsTicketAfterTheCommit)
{
    // A second centre with a register of its own; each register has its cut.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CConsumo (Sys_PK, Sys_GUID, Descripcion, IAlmacen, Precio) "
                                             "VALUES (2, 'cc-terraza', 'Terraza', 1, 1)")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Caja (Sys_PK, Sys_GUID, Descripcion, CentroConsumo) "
                                             "VALUES (2, 'caja-terraza', 'Caja terraza', 2)")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CConsumo_CProduccion_ (IConsumo, ICProduccion) "
                                             "VALUES (2, 1), (2, 2)")));
    const qint64 salonCut = openCut(1);
    const qint64 terraceCut = openCut(2);
    ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("PoleEnabled"),
                             QStringLiteral("1")));
    logic.Settings.gPoleEnabled = true;

    const struct
    {
        qint64 centre;
        qint64 cashRegister;
        qint64 cut;
    } cases[] = {{Salon, 1, salonCut}, {2, 2, terraceCut}};
    int table = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centre);
        logic.sale.centre = c.centre;
        after.clear();
        host.Engine()->globalObject().setProperty(QStringLiteral("calls"), host.Engine()->newArray());
        const qint64 sale = accountOfNineCents(QString::number(++table));
        const QString reference = text(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {sale});
        ASSERT_TRUE(courtesy(sale));

        std::optional<db::Recordset> v = cnn().OpenRecordset(
            QStringLiteral("SELECT StatusAdministrativo, StatusFinanciero, FormaPago, ICorte, ICaja, IMovCaja "
                           "FROM Venta WHERE Sys_PK = ?"),
            {sale});
        ASSERT_TRUE(v && v->hasRow());
        EXPECT_EQ(v->field(0).asLong(), 3);
        EXPECT_EQ(v->field(1).asLong(), 2);
        EXPECT_EQ(v->field(2).asLong(), 1);
        EXPECT_EQ(v->field(3).asLong(), c.cut);
        EXPECT_EQ(v->field(4).asLong(), c.cashRegister);
        const qint64 movement = v->field(5).asLong();
        std::optional<db::Recordset> m = cnn().OpenRecordset(
            QStringLiteral("SELECT m.Referencia, m.Notas, m.Vales, m.Efectivo, m.ICorte, o.Texto1, o.Importe FROM "
                           "MovCaja m JOIN DetalleOtrasFormas o ON o.FK_MovCaja_OtrasFormas = m.Sys_PK WHERE m.Sys_PK = ?"),
            {movement});
        ASSERT_TRUE(m && m->hasRow());
        EXPECT_EQ(m->value(0).toString(), QStringLiteral("M-18_CORTESIA_"));
        EXPECT_EQ(m->value(1).toString(),
                  QString::fromUtf8("Descuentos por cortesía Cortesía de documento con referencia ") + reference);
        EXPECT_EQ(m->field(2).asCurrency(), Currency::fromDouble(0.09));
        EXPECT_EQ(m->field(3).asCurrency(), Currency());
        EXPECT_EQ(m->field(4).asLong(), c.cut);
        EXPECT_EQ(m->value(5).toString(), QStringLiteral("CORTESIA"));
        EXPECT_EQ(m->field(6).asCurrency(), Currency::fromDouble(0.09));
        // The recipes were produced and the articles left stock.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 3"), {sale}), 2);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Cardex WHERE IVenta = ?"), {sale}), 1);

        // After the commit: no display, no drawer; the main window's hook
        // and the "Ticket" of the script, once.
        EXPECT_EQ(after, QStringList{QStringLiteral("evAlProcesarVenta %1@0").arg(sale)});
        EXPECT_EQ(scriptCalls(),
                  QStringList{QStringLiteral("Ticket[%1,\"%2\",0,0,0,0,0.09,0,0]").arg(sale).arg(reference)});
    }
}

TEST_F(FloorSaleLogicDbTest, OnlyArticlesLeaveStockWithoutProducingRecipesWhenTheWorkstationSaysSo)
{
    openCut(1);
    ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                             QStringLiteral("rSalidaSoloArticulos"), QStringLiteral("1")));
    const qint64 sale = accountOfNineCents(QStringLiteral("12"));
    ASSERT_TRUE(courtesy(sale));
    EXPECT_EQ(number(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 3"), {sale}), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT Status FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                     {sale, Refresco}),
              2);
    EXPECT_EQ(number(QStringLiteral("SELECT Status FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                     {sale, Tacos}),
              1);
}

TEST_F(FloorSaleLogicDbTest, ARefusedCourtesyWritesAndPrintsNothing)
{
    const qint64 sale = accountOfNineCents(QStringLiteral("14"));
    const auto unpaid = [&] {
        EXPECT_EQ(number(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 0);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND ICorte IS NULL AND "
                                        "ICaja IS NULL AND IMovCaja IS NULL"),
                         {sale}),
                  1);
        EXPECT_EQ(movements(), 0);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Cardex WHERE IVenta = ?"), {sale}), 0);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 3"), {sale}), 0);
        EXPECT_TRUE(after.isEmpty());
        EXPECT_TRUE(scriptCalls().isEmpty());
    };
    {
        SCOPED_TRACE("sin corte abierto en la caja del centro");
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Caja (Sys_PK, Sys_GUID, Descripcion) "
                                                 "VALUES (3, 'caja-sin-centro', 'Caja sin centro')")));
        openCut(3);  // a register of no centre: not the terminal's
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cargar corte actual."));
        EXPECT_FALSE(courtesy(sale));
        unpaid();
    }
    openCut(1);
    {
        SCOPED_TRACE("sin el derecho de cortesía");
        logIn(QStringLiteral("cajero"));
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok);
        EXPECT_FALSE(courtesy(sale));
        unpaid();
        logIn(QStringLiteral("admin"));
    }
    {
        SCOPED_TRACE("ya cobrada");
        ASSERT_TRUE(courtesy(sale));
        const qint64 paidMovements = movements();
        after.clear();
        host.Engine()->globalObject().setProperty(QStringLiteral("calls"), host.Engine()->newArray());
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("ya fue cobrada"));
        EXPECT_FALSE(courtesy(sale));
        EXPECT_EQ(movements(), paidMovements);
        EXPECT_TRUE(after.isEmpty());
        EXPECT_TRUE(scriptCalls().isEmpty());
    }
}

TEST_F(FloorSaleLogicDbTest, AnInvoiceIsPrintedAsTheReportTheApplicationNames)
{
    openCut(1);
    trusted.write(QStringLiteral("factura.xpr"), QByteArray(kInvoiceReport));
    const struct
    {
        const char* report;  // nullptr: QJCA032 unset
        bool printed;
    } cases[] = {{nullptr, false}, {"no-existe.xpr", false}, {"factura.xpr", true}};
    int table = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report ? c.report : "(sin QJCA032)");
        if (c.report) {
            ASSERT_TRUE(appVars.Set(QStringLiteral("QJCA032"), QString::fromLatin1(c.report)));
        }
        QFile::remove(viewer.outputFile);
        after.clear();
        host.Engine()->globalObject().setProperty(QStringLiteral("calls"), host.Engine()->newArray());
        const qint64 sale = accountOfNineCents(QString::number(++table));
        entities::FoliosDocumentos folio;
        folio.setADOCnn(&cnn());
        folio.setReferenceKey(QStringLiteral("Block"), 3);
        folio.set(QStringLiteral("Folio"), 0);
        ScriptedMessages messages;
        if (!c.printed) {
            if (c.report)
                messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede abrir el archivo"));
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al imprimir factura."));
        }
        ASSERT_TRUE(courtesy(sale, true, &folio));
        const qint64 invoice = number(QStringLiteral("SELECT AplicadoA FROM Venta WHERE Sys_PK = ?"), {sale});
        ASSERT_GT(invoice, 0);
        EXPECT_EQ(number(QStringLiteral("SELECT Documento FROM Venta WHERE Sys_PK = ?"), {invoice}), 4);
        EXPECT_EQ(scriptCalls().size(), 1) << "the ticket only; never the script's invoice";
        EXPECT_FALSE(after.contains(QStringLiteral("Factura del cajero")));
        EXPECT_EQ(QFile::exists(viewer.outputFile), c.printed);
        if (c.printed) {
            const QString folioText = text(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {invoice});
            EXPECT_TRUE(folioText.startsWith(QStringLiteral("F-"))) << folioText.toStdString();
            const QString pdf = pdfText(viewer.outputFile);
            EXPECT_TRUE(pdf.contains(QStringLiteral("Factura ") + folioText)) << pdf.toStdString();
        }
        EXPECT_EQ(messages.messagesSeen().size(), c.printed ? 0 : (c.report ? 2 : 1));
    }
}

TEST_F(FloorSaleLogicDbTest, TheTicketGetsItsTextsAndAmountsAsValuesInAnyLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const QString reference = QStringLiteral("Mesa \"5\" \\ terraza\nsegunda línea");
    const Currency half = Currency::fromDouble(12.5);
    logic.printing.PrintTicket(77, reference, {half, Currency(), Currency(), Currency::fromDouble(0.125), Currency(),
                                               Currency(), Currency::fromUnits(3)});
    QLocale::setDefault(before);
    ASSERT_EQ(scriptCalls().size(), 1);
    const QJsonDocument call = QJsonDocument::fromJson(scriptCalls()[0].mid(6).toUtf8());
    ASSERT_TRUE(scriptCalls()[0].startsWith(QStringLiteral("Ticket["))) << "never TicketDom";
    const QJsonArray args = call.array();
    ASSERT_EQ(args.size(), 9);
    EXPECT_EQ(args[0].toInt(), 77);
    EXPECT_EQ(args[1].toString(), reference);
    EXPECT_EQ(args[2].toDouble(), 12.5);
    EXPECT_EQ(args[5].toDouble(), 0.125);
    EXPECT_EQ(args[8].toDouble(), 3.0);
}

// A terminal of its own on its own connection, as the waiter terminal sets
// its sale logic up for tables.
std::unique_ptr<floorpad::FloorSaleLogic> terminalLogic(db::Connection& connection, int terminal)
{
    auto logic = std::make_unique<floorpad::FloorSaleLogic>();
    logic->TlvnBLogic()->SetObjects(&connection, nullptr, QStringLiteral("meseros%1").arg(terminal + 1));
    logic->TlvnBLogic()->DecPreMontos = 2;
    pos::cAppLogic::Objects objects;
    objects.DataAccess = &connection;
    logic->SetObjects(objects);
    logic->Settings.gTicketSeries = QStringLiteral("T");
    logic->Settings.gDefaultCurrency = Pesos;
    logic->Settings.gMoneyDecimals = 2;
    pos::cAppLogic::SaleSetup s;
    s.defaultCustomer = PublicoGeneral;
    s.centre = Salon;
    s.warehouse = 1;
    logic->setSaleSetup(s);
    return logic;
}

// Two waiters confirming the same free table at the same moment, fifty
// times over: each time exactly one sale (with one folio) is created; the
// other terminal gets no sale, writes nothing, and finds the table taken
// (what its screen then tells the waiter).
TEST_F(FloorSaleLogicDbTest, TwoTerminalsConfirmingTheSameFreeTableCreateExactlyOneSaleEachRound)
{
    constexpr int Rounds = 50;
    for (int round = 0; round < Rounds; ++round) {
        const QString table = QStringLiteral("R%1").arg(round);
        SCOPED_TRACE(table.toStdString());
        const qint64 salesBefore = number(QStringLiteral("SELECT COUNT(*) FROM Venta"));
        const qint64 foliosBefore = number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos"));
        QMutex guard;
        QList<qint64> opened;
        int losersSeeTaken = 0;
        int losers = 0;
        const QStringList failures = database().raceTerminals(2, [&](db::Connection& terminal, int t) {
            std::unique_ptr<floorpad::FloorSaleLogic> mine = terminalLogic(terminal, t);
            qint64 customer = 0;
            const qint64 key = mine->AbrirMesa(table, Mesero, customer, 2, QString());
            const bool free = key > 0 || mine->TlvnBLogic()->MesaDisponible(table);
            QMutexLocker lock(&guard);
            if (key > 0) {
                opened << key;
            } else {
                ++losers;
                if (!free)
                    ++losersSeeTaken;
            }
        });
        ASSERT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(losers, 1);
        EXPECT_EQ(losersSeeTaken, 1);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta")), salesBefore + 1);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos")), foliosBefore + 1);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = ? AND StatusAdministrativo IN (1, 2)"),
                         {table}),
                  1);
    }
}

// Two accounts moved onto the same free table at once: one of them gets it.
TEST_F(FloorSaleLogicDbTest, RenamingTwoAccountsOntoOneFreeTableAtOnceLetsOneWin)
{
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const qint64 first = openTable(QStringLiteral("A%1").arg(round));
        const qint64 second = openTable(QStringLiteral("B%1").arg(round));
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        const QString target = QStringLiteral("X%1").arg(round);
        QMutex guard;
        QList<qint64> moved;
        const QStringList failures = database().raceTerminals(2, [&](db::Connection& terminal, int t) {
            std::unique_ptr<floorpad::FloorSaleLogic> mine = terminalLogic(terminal, t);
            const qint64 sale = t == 0 ? first : second;
            const bool ok = mine->ActualizarTicket(sale, target, Mesero, PublicoGeneral, 2, QString());
            QMutexLocker lock(&guard);
            if (ok)
                moved << sale;
        });
        ASSERT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(moved.size(), 1);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = ?"), {target}), 1);
        const qint64 loser = moved.first() == first ? second : first;
        EXPECT_EQ(text(QStringLiteral("SELECT tlvnMesa FROM Venta WHERE Sys_PK = ?"), {loser}),
                  QStringLiteral("%1%2").arg(loser == first ? QLatin1Char('A') : QLatin1Char('B')).arg(round));
    }
}

} // namespace

#include "FloorSaleLogicTest.moc"
