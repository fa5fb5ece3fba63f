// A manager's day in the back office, by touch, on the sample restaurant:
// a raw material received and counted, a dish made of it with its price
// and tax, a set menu of choices, a production centre with its routing, a
// waiter and a table; then the till on the same workstation sells what was
// made at its price and takes what it used out of stock.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/catalogkit/QueryBrowser.h"
#include "framework/settings/NodeVars.h"
#include "framework/widgets/DataGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

using system_tests::BackofficeSystemTest;

class ManagersDayTest : public BackofficeSystemTest
{
protected:
    QString joinedMessages() const { return messages.texts().join(QStringLiteral(" / ")); }
    double stockOf(const QString& code)
    {
        return scalar(QStringLiteral("SELECT e.Existencia FROM Existencias e JOIN Producto p "
                                     "ON p.Sys_PK = e.FK_Producto_IExistencias WHERE p.Codigo = ? AND e.IAlmacen = 1"),
                      {code})
            .toDouble();
    }
    // A stock document of the menu entry for the product of that code: the
    // quantity and, for a receipt, the cost, typed with decimal commas.
    void stockDocument(QWidget* window, const char* entry, const QString& code, const QString& quantity,
                       const QString& cost = {})
    {
        dialogs.expectDialog(QStringLiteral("dlgMovInventario"), [&](QDialog& d) {
            auto* product = find<QComboBox>("cboProducto1", &d);
            EXPECT_TRUE(product);
            if (!product)
                return d.result();
            product->setCurrentIndex(product->findText(code, Qt::MatchStartsWith));
            retype(d, "txtCantidad1", quantity);
            if (!cost.isEmpty())
                retype(d, "txtCosto1", cost);
            tap("cmdGuardar", &d);
            return d.result();
        });
        tap(entry, window);
        EXPECT_TRUE(dialogs.allConsumed()) << entry << ": " << joinedMessages().toStdString();
    }
};

TEST_F(ManagersDayTest, WhatTheManagerMakesInTheBackOfficeIsSoldAtItsPriceAndTakenOutOfStockAtTheTill)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    const QString newOne = QStringLiteral("¿Desea agregar una nueva");

    // A raw material: pumpkin, bought by the kilo at 18,50.
    ASSERT_TRUE(productsOfLine(window, "mnuMateriasPrimasPorLinea", QStringLiteral("Materias primas")));
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        retype(d, "ctrlCodigo", QStringLiteral("MP-CALAB"));
        retype(d, "ctrlDescripcion", QStringLiteral("Calabaza"));
        pickEntry(d, "ctrlILinea", QStringLiteral("Materias primas"));
        pickEntry(d, "ctrlImpuestos", QStringLiteral("Materia prima"));
        showTab(d, QStringLiteral("Unidades"));
        retype(d, "ctrlUnidad", QStringLiteral("kg"));
        retype(d, "ctrlUnidadB", QStringLiteral("kg"));
        showTab(d, QStringLiteral("Costos"));
        retype(d, "ctrlCostoUltimo", QStringLiteral("18,5"));
        messages.expectMessage(ui::Answer::No, newOne);
        tap("toolBtn8", &d);
        return d.result();
    });
    tap("cmdAgregar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Codigo = 'MP-CALAB' AND IClase = 1 "
                                   "AND Unidad = 'kg' AND CostoUltimo = 18.5")),
              1)
        << joinedMessages().toStdString();

    // Four and a half kilos received, four and a quarter counted.
    stockDocument(window, "mnuEntradaAlmacen", QStringLiteral("MP-CALAB"), QStringLiteral("4,5"),
                  QStringLiteral("18,5"));
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("MP-CALAB")), 4.5);
    stockDocument(window, "mnuInventarioFisico", QStringLiteral("MP-CALAB"), QStringLiteral("4,25"));
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("MP-CALAB")), 4.25);

    // A dish of it: a quarter kilo a plate, 68,50 with IVA, made in the
    // kitchen and put on sale in the group the restaurant sells.
    ASSERT_TRUE(productsOfLine(window, "mnuRecetasPorLinea", QStringLiteral("Cocina")));
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) -> int {
        fillNewRecipe(d, QStringLiteral("CREMA-1"), QStringLiteral("Crema de calabaza"));
        tap("cmdVenderEnGrupo", &d);
        showTab(d, QStringLiteral("Receta"));
        auto* grid = find<QWidget>("CtrRecetaConstante", &d)->findChild<QTableView*>();
        EXPECT_TRUE(grid);
        if (!grid)
            return d.result();
        typeInCell(grid, 0, QStringLiteral("Código"), QStringLiteral("MP-CALAB"));
        typeInCell(grid, 0, QStringLiteral("Cantidad"), QStringLiteral("0,25"));
        showTab(d, QStringLiteral("Costos y precios"));
        retype(d, "txtPrecio1", QStringLiteral("68,5"));
        messages.expectMessage(ui::Answer::No, newOne);
        tap("toolBtn8", &d);
        return d.result();
    });
    tap("cmdAgregar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    const qint64 cream = count(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Codigo = 'CREMA-1' AND IClase = 2 "
                                              "AND Precio1 = 68.5 AND Impuestos = 1"));
    ASSERT_GT(cream, 0) << joinedMessages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IEnsamble i JOIN Producto p ON p.Sys_PK = i.Elemento "
                                   "WHERE i.FK_Producto_Elementos = ? AND p.Codigo = 'MP-CALAB' AND i.Cantidad = 0.25"),
                    {cream}),
              1);

    // The set menu of the day: no ingredient of its own, a side dish of
    // the customer's choice, 99 with IVA.
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) -> int {
        fillNewRecipe(d, QStringLiteral("MENU-DIA"), QString::fromUtf8("Menú del día"));
        tap("cmdVenderEnGrupo", &d);
        showTab(d, QStringLiteral("Receta variable"));
        auto* grid = find<QWidget>("CtrRecetaVariable", &d)->findChild<QTableView*>();
        EXPECT_TRUE(grid);
        if (!grid)
            return d.result();
        typeInCell(grid, 0, QStringLiteral("Grupo"), QStringLiteral("Guarniciones"));
        typeInCell(grid, 0, QString::fromUtf8("Descripción"), QStringLiteral("Arroz o frijol"));
        showTab(d, QStringLiteral("Costos y precios"));
        retype(d, "txtPrecio1", QStringLiteral("99"));
        // What it costs depends on the choice: none is typed.
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("Aun no ha asignado el costo."));
        messages.expectMessage(ui::Answer::No, newOne);
        tap("toolBtn8", &d);
        return d.result();
    });
    tap("cmdAgregar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    const qint64 menu = count(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Codigo = 'MENU-DIA' AND Precio1 = 99"));
    ASSERT_GT(menu, 0) << joinedMessages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IVariable WHERE FK_Producto_IVariables = ? AND Grupo = 2"),
                    {menu}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IEnsamble WHERE FK_Producto_Elementos = ?"), {menu}), 0);

    // A grill as a production centre, its orders kept in a folder.
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& browser) {
        dialogs.expectDialog(QStringLiteral("dlgCProduccion"), [&](QDialog& d) {
            type("txtCodigo", QStringLiteral("PAR"), &d);
            type("txtDescripcion", QStringLiteral("Parrilla"), &d);
            for (const char* warehouse : {"txtAlmacenMP", "txtAlmacenPT"})
                choose(find<QWidget>(warehouse, &d)->findChild<QComboBox*>(QStringLiteral("cboLista")),
                       QString::fromUtf8("GRAL - Almacén general"));
            tap("cmdAceptar", &d);
            return d.result();
        });
        tap("cmdAgregar", &browser);
        tap("cmdCerrar", &browser);
        return browser.result();
    });
    tap("mnuCentros", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    const qint64 grill = count(QStringLiteral("SELECT Sys_PK FROM CProduccion WHERE Codigo = 'PAR' AND AlmacenMP = 1"));
    ASSERT_GT(grill, 0) << joinedMessages().toStdString();
    const QString folder = QDir(QDir::homePath()).filePath(QStringLiteral("comandas/parrilla"));
    dialogs.expectDialog(QStringLiteral("dlgEnvioComandas"), [&](QDialog& d) {
        tapItem(find<QListWidget>("lst", &d), QStringLiteral("Parrilla"));
        tap("Option3", &d);
        type("txtArchivo", folder, &d);
        tap("btnCerrar", &d);
        return d.result();
    });
    tap("mnuEnvioComandas", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    EXPECT_EQ(settings::NodeVars().Get(QStringLiteral("Tolvena"), QStringLiteral("Config"),
                                       QStringLiteral("EnviarComandaA$") + QString::number(grill), QString()),
              QStringLiteral("2@") + folder + QLatin1Char('@'));

    // A waiter and a table for him.
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& d) {
        tap("cmdAgregar", &d);
        tap("cmdCerrar", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgAgente"), [&](QDialog& d) {
        type("ctrlNombre", QString::fromUtf8("Lucía Gómez"), &d);
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("mnuMeseros", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Agente WHERE Nombre = ?"), {QString::fromUtf8("Lucía Gómez")}), 1);
    tap("mnuPlano", window);
    QWidget* plan = find("frmPlano");
    ASSERT_TRUE(plan);
    dialogs.expectDialog(QStringLiteral("dlgPropMesa"), [this](QDialog& d) {
        type("Text1", QStringLiteral("S9"), &d);
        tap("cmdAceptar", &d);
        return d.result();
    });
    tapCaption(QStringLiteral("Agregar mesa"), plan);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El plano de mesas se guardó."));
    tap("cmdGuardar", plan);
    tap("cmdCerrar", plan);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlvnMesa WHERE ID = 'S9'")), 1);
    EXPECT_TRUE(messages.allConsumed()) << joinedMessages().toStdString();
    // Every message and question of the day carried the back office's title.
    for (const ui::Message& m : messages.messagesSeen())
        EXPECT_EQ(m.title, QStringLiteral("Tolvena Velmor")) << m.text.toStdString();

    // The till: the new waiter opens the new table with a cream and the
    // set menu with rice; the customer pays in cash.
    closeForTheTill();
    openCashSession();
    tap("btnTableService");
    QWidget* tables = find("frmTableService");
    ASSERT_TRUE(tables);
    tap("BtnAbrirMesa", tables);
    QWidget* open = find("ctrAbrirMesa", tables);
    ASSERT_TRUE(open);
    type("cmbMesa", QStringLiteral("S9"), open);
    choose(find<QComboBox>("cmbMesero", open), QString::fromUtf8("Lucía Gómez"));
    tap("btnOK", open);
    QWidget* order = find("dlgComanda");
    ASSERT_TRUE(order);
    tapCaption(QStringLiteral("Crema de calabaza"), find("gbProductos", order));
    dialogs.expectDialog(QStringLiteral("cRVariable"), [this](QDialog& d) {
        tapCaption(QStringLiteral("Guarnición de arroz"), find("gbProductos", &d));
        tap("cmdAceptar", &d);
        return d.result();
    });
    tapCaption(QString::fromUtf8("Menú del día"), find("gbProductos", order));
    EXPECT_TRUE(dialogs.allConsumed());
    tap("cmdAceptar", order);

    const qint64 sale = count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = 'S9'"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta v JOIN Agente a ON a.Sys_PK = v.IAgente "
                                   "WHERE v.Sys_PK = ? AND a.Nombre = ?"),
                    {sale, QString::fromUtf8("Lucía Gómez")}),
              1);
    const QString soldAt = QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ? "
                                          "AND Precio = ? AND Cantidad = 1");
    EXPECT_EQ(count(soldAt, {sale, cream, 68.5}), 1);
    EXPECT_EQ(count(soldAt, {sale, menu, 99}), 1);

    tapCaption(QStringLiteral("S9"), find("Flp", tables));
    tap("BtnCobrar", tables);
    payCash(tables, "200");
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    // The cream took its quarter kilo; the set menu took what its rice is
    // made of, and no stock of itself.
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("MP-CALAB")), 4.0);
    EXPECT_LT(stockOf(QStringLiteral("MP-ARROZ")), 10.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Existencias WHERE FK_Producto_IExistencias = ? "
                                   "AND Existencia <> 0"),
                    {menu}),
              0);
}

} // namespace
