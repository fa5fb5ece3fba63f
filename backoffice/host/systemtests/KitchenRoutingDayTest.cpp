// The back office and the till on one workstation: how kitchen orders are
// routed is set in the back office, and the till prints by it.
#include "backoffice/host/BackofficeStart.h"
#include "backoffice/host/systemtests/Backoffice.h"
#include "pos/tillfront/TillfrontStart.h"
#include "pos/tillfront/systemtests/Till.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>

#include "framework/settings/NodeVars.h"

namespace {

class KitchenRoutingDayTest : public system_tests::TillSystemTest
{
protected:
    void prepareProgram() override
    {
        if (m_backoffice)
            backoffice::prepareProgram();
        else
            TillSystemTest::prepareProgram();
    }
    void runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out) override
    {
        if (m_backoffice)
            backoffice::start(app, QStringList{commandLine}, out);
        else
            TillSystemTest::runProgram(app, commandLine, out);
    }

    // The back office started on this workstation, the administrator logged
    // in by touch: its main window.
    QWidget* openBackoffice()
    {
        m_backoffice = true;
        prepareProgram();
        startProgram(QStringLiteral("Ejemplo/"));
        QWidget* login = find("frmLogIn");
        if (!login)
            return nullptr;
        type("Text1", QStringLiteral("admin"), login);
        type("Text2", QStringLiteral("admin"), login);
        tap("cmdAceptar", login);
        return find("frmBackoffice");
    }
    // The back office closed; the till is the program started next.
    void closeBackoffice()
    {
        killProgram();
        m_backoffice = false;
        prepareProgram();
    }

    QStringList ordersOf(const QString& centre) const
    {
        QStringList found;
        for (const QString& document : printed())
            if (document.contains(QStringLiteral("Centro: ") + centre + QLatin1Char('\n')))
                found << document;
        return found;
    }

    bool m_backoffice = false;
};

// The kitchen set to receive no orders: an order of a drink and a dish at a
// table prints the bar's order only.
TEST_F(KitchenRoutingDayTest, AKitchenSetInTheBackOfficeToReceiveNoOrdersGetsNoneFromTheTill)
{
    QWidget* window = openBackoffice();
    ASSERT_TRUE(window);
    dialogs.expectDialog(QStringLiteral("dlgEnvioComandas"), [this](QDialog& d) {
        auto* centres = find<QListWidget>("lst", &d);
        const int kitchen = rowOf(centres, QStringLiteral("Cocina"));
        EXPECT_GE(kitchen, 0);
        if (kitchen >= 0) {
            QListWidgetItem* item = centres->item(kitchen);
            const QRect r = centres->visualItemRect(item);
            QTest::mouseClick(centres->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            settle();
        }
        tap("Option1", &d);
        snap(QStringLiteral("envio-comandas"));
        tap("btnCerrar", &d);
        return d.result();
    });
    tap("mnuEnvioComandas", window);
    closeBackoffice();

    openCashSession();
    ASSERT_TRUE(openTableNamed(QStringLiteral("S2")));
    QWidget* order = find("dlgComanda");
    ASSERT_TRUE(order);
    for (const QString& product : {QStringLiteral("Cerveza"), QStringLiteral("Tacos de res")})
        tapCaption(product, find("gbProductos", order));
    tap("cmdAceptar", order);

    const qint64 sale = count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = 'S2'"));
    ASSERT_GT(sale, 0);
    // The dish is still the kitchen's order; only its printing is off.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND ICProduccion = 1"), {sale}), 1);
    EXPECT_EQ(ordersOf(QStringLiteral("Barra")).size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    EXPECT_TRUE(ordersOf(QStringLiteral("Cocina")).isEmpty()) << printed().join(QStringLiteral("----\n")).toStdString();
}

} // namespace

namespace {

// A recipe renamed in the back office's recipe editor is sold under its new
// name at the till.
TEST_F(KitchenRoutingDayTest, ARecipeRenamedInTheBackOfficeIsSoldUnderItsNewNameAtTheTill)
{
    QWidget* window = openBackoffice();
    ASSERT_TRUE(window);
    tap("mnuRecetasPorLinea", window);
    auto* lines = find<QListWidget>("lstGrupos", window);
    ASSERT_TRUE(lines);
    const int kitchen = rowOf(lines, QStringLiteral("Cocina"));
    ASSERT_GE(kitchen, 0);
    tapRow(lines, kitchen);
    auto* browser = find<QWidget>("cQueryBrw", window);
    ASSERT_TRUE(browser);
    auto* grid = browser->findChild<QAbstractItemView*>();
    ASSERT_TRUE(grid);
    int tacos = -1;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            if (grid->model()->index(row, column).data().toString() == QLatin1String("Tacos de res"))
                tacos = row;
    ASSERT_GE(tacos, 0);
    tapRow(grid, tacos);

    dialogs.expectDialog(QStringLiteral("dlgReceta"), [this](QDialog& d) {
        auto* description = find<QLineEdit>("ctrlDescripcion", &d);
        EXPECT_EQ(description->text(), QStringLiteral("Tacos de res"));
        description->selectAll();
        type(description, QStringLiteral("Tacos de res norteños"));
        snap(QStringLiteral("receta"));
        tap("toolBtn8", &d); // opened from the product browser: "Guardar y cerrar (F8)"
        return d.result();
    });
    tap("cmdEditar", window);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Sys_PK = 11 AND Descripcion = ?"),
                    {QStringLiteral("Tacos de res norteños")}),
              1);
    closeBackoffice();

    openCashSession();
    ASSERT_TRUE(openTableNamed(QStringLiteral("S2")));
    QWidget* order = find("dlgComanda");
    ASSERT_TRUE(order);
    tapCaption(QStringLiteral("Tacos de res norteños"), find("gbProductos", order));
    tap("cmdAceptar", order);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta d JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
                                   "WHERE v.tlvnMesa = 'S2' AND d.IProducto = 11 AND d.Precio = 85")),
              1);
}

} // namespace

namespace {

// A new recipe made by touch in the back office, with one ingredient and
// the kitchen ticked as its production centre, is stored as the till reads
// it: prepared by the kitchen for the dining room.
TEST_F(KitchenRoutingDayTest, ANewRecipeMadeInTheBackOfficeWithTheKitchenTickedIsPreparedByTheKitchen)
{
    QWidget* window = openBackoffice();
    ASSERT_TRUE(window);
    tap("mnuRecetasPorLinea", window);
    auto* lines = find<QListWidget>("lstGrupos", window);
    ASSERT_TRUE(lines);
    const int kitchen = rowOf(lines, QStringLiteral("Cocina"));
    ASSERT_GE(kitchen, 0);
    tapRow(lines, kitchen);

    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) -> int {
        // Each box's text is replaced: selected whole, then typed over.
        const auto retype = [this](QLineEdit* box, const QString& text) {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            type(box, text);
        };
        retype(find<QLineEdit>("ctrlCodigo", &d), QStringLiteral("POZ-1"));
        type(find<QLineEdit>("ctrlDescripcion", &d), QStringLiteral("Pozole rojo"));
        pickEntry(d, "ctrlILinea", QStringLiteral("Cocina"));
        pickEntry(d, "ctrlIDivisa", QString());
        pickEntry(d, "ctrlImpuestos", QStringLiteral("IVA"));
        showTab(d, QStringLiteral("Receta"));
        auto* grid = find<QWidget>("CtrRecetaConstante", &d)->findChild<QTableView*>();
        EXPECT_TRUE(grid);
        if (!grid)
            return d.result();
        typeInCell(grid, 0, QStringLiteral("Código"), QStringLiteral("MP-POLLO"));
        typeInCell(grid, 0, QStringLiteral("Cantidad"), QStringLiteral("2"));
        // The chicken costs nothing yet: the last cost is typed over the analysis.
        showTab(d, QStringLiteral("Costos y precios"));
        retype(find<QWidget>("ctrlCostoUltimo", &d)->findChild<QLineEdit*>(), QStringLiteral("10"));
        retype(find<QLineEdit>("txtPrecio1", &d), QStringLiteral("70"));
        showTab(d, QStringLiteral("General"));
        auto* centres = find<QListWidget>("lvwCProduccion", &d);
        const int cocina = rowOf(centres, QStringLiteral("Cocina"));
        EXPECT_GE(cocina, 0);
        if (cocina >= 0)
            QTest::mouseClick(centres->viewport(), Qt::LeftButton, {}, centres->visualItemRect(centres->item(cocina)).center());
        settle();
        snap(QStringLiteral("receta-nueva"));
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Desea agregar una nueva receta?"));
        tap("toolBtn8", &d);
        return d.result();
    });
    tap("cmdAgregar", window);
    const qint64 key = count(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Codigo = 'POZ-1' AND IClase = 2"));
    ASSERT_GT(key, 0) << messages.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IEnsamble WHERE FK_Producto_Elementos = ? AND Elemento = 3 "
                                   "AND Cantidad = 2"),
                    {key}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CProduccion_Producto_ WHERE IProductos = ? "
                                   "AND ICentrosProduccion = 1"),
                    {key}),
              1);

    // The till finds the kitchen as the centre that prepares it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qProdTlvnXCProd WHERE Sys_PK = ? AND ICentrosProduccion = 1"),
                    {key}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qProdCPCC WHERE IConsumo = 1 AND IProductos = ?"), {key}), 1);
}

} // namespace

namespace {

// The workstation of the routing tests: a ticket printer (the system's
// default) and a printer in the kitchen.
const pos_test::RecordingPrintSystem::Setup kKitchenPrinters{
    {QStringLiteral("Tickets"), QStringLiteral("Cocina Caliente")}, QStringLiteral("Tickets"), {}};

class KitchenRoutingPrintersDayTest : public system_tests::BackofficeSystemTest
{
protected:
    void SetUp() override
    {
        printers = kKitchenPrinters;
        BackofficeSystemTest::SetUp();
    }
    // The routing dialog from the back office's menu, `work` done in it,
    // closed with "&Cerrar"; then the till on the same workstation takes an
    // order of tacos (the kitchen's) and a beer (the bar's) at S2.
    void routeThenOrder(const std::function<void(QDialog&)>& work)
    {
        QWidget* window = logIn();
        ASSERT_TRUE(window);
        dialogs.expectDialog(QStringLiteral("dlgEnvioComandas"), [&](QDialog& d) {
            work(d);
            tap("btnCerrar", &d);
            return d.result();
        });
        tap("mnuEnvioComandas", window);
        EXPECT_TRUE(dialogs.allConsumed());
        closeForTheTill();

        openCashSession();
        ASSERT_TRUE(openTableNamed(QStringLiteral("S2")));
        QWidget* order = find("dlgComanda");
        ASSERT_TRUE(order);
        for (const QString& product : {QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")})
            tapCaption(product, find("gbProductos", order));
        tap("cmdAceptar", order);
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden o JOIN Venta v ON v.Sys_PK = o.IVenta "
                                       "WHERE v.tlvnMesa = 'S2'")),
                  2);
    }
    void showCentre(QDialog& d, const QString& centre) { tapItem(find<QListWidget>("lst", &d), centre); }
    QStringList jobsOn(const QString& printer) const
    {
        QStringList found;
        for (const auto& job : printJobs)
            if (job.printer == printer)
                found << job.printer;
        return found;
    }
    QString routing(qint64 centre) const
    {
        settings::NodeVars station;
        return station.Get(QStringLiteral("Tolvena"), QStringLiteral("Config"),
                           QStringLiteral("EnviarComandaA$") + QString::number(centre), QStringLiteral("(nada)"));
    }
};

// Centres never routed, only looked at in the dialog, show the ticket
// printer, which is where the till prints their orders; nothing is written
// for them.
TEST_F(KitchenRoutingPrintersDayTest, CentresOnlyLookedAtShowTheTicketPrinterWhereTheTillPrintsTheirOrders)
{
    routeThenOrder([this](QDialog& d) {
        for (const QString& centre : {QStringLiteral("Cocina"), QStringLiteral("Barra")}) {
            showCentre(d, centre);
            EXPECT_TRUE(find<QRadioButton>("Option2", &d)->isChecked()) << centre.toStdString();
            EXPECT_EQ(find<QComboBox>("cmbImpresora", &d)->currentText(), QStringLiteral("Impresora de tickets"));
            EXPECT_FALSE(find<QCheckBox>("chkDup", &d)->isChecked());
        }
        EXPECT_EQ(find<QComboBox>("cmbImpresora", &d)->count(), 3);
        snap(QStringLiteral("envio-comandas-sin-configurar"));
    });
    EXPECT_EQ(routing(1), QStringLiteral("(nada)"));
    EXPECT_EQ(routing(2), QStringLiteral("(nada)"));
    EXPECT_EQ(jobsOn(QStringLiteral("Tickets")).size(), 2);
    EXPECT_EQ(printJobs.size(), 2u);
}

// The kitchen routed to its own printer and the bar to a folder: the
// tacos' order prints in the kitchen, the beer's is a file in the bar's
// folder, and the ticket printer gets neither.
TEST_F(KitchenRoutingPrintersDayTest, ADishRoutedToThePrinterOfTheKitchenAndADrinkToAFolderGoThereFromTheTill)
{
    const QString folder = QDir(QDir::homePath()).filePath(QStringLiteral("comandas/barra"));
    routeThenOrder([&](QDialog& d) {
        showCentre(d, QStringLiteral("Cocina"));
        tap("Option2", &d);
        choose(find<QComboBox>("cmbImpresora", &d), QStringLiteral("Cocina Caliente"));
        showCentre(d, QStringLiteral("Barra"));
        tap("Option3", &d);
        type("txtArchivo", folder, &d);
    });
    EXPECT_EQ(routing(1), QStringLiteral("1@Cocina Caliente@"));
    EXPECT_EQ(routing(2), QStringLiteral("2@") + folder + QLatin1Char('@'));
    EXPECT_EQ(jobsOn(QStringLiteral("Cocina Caliente")).size(), 1);
    EXPECT_EQ(printJobs.size(), 1u);
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    const QString text = pdfText(QDir(folder).filePath(files.first()));
    EXPECT_TRUE(text.contains(QStringLiteral("Cerveza"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Centro: Barra"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tacos"))) << text.toStdString();
}

} // namespace
