// The back office and the till on one workstation: how kitchen orders are
// routed is set in the back office, and the till prints by it.
#include "backoffice/host/BackofficeStart.h"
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
