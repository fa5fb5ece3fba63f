#include "pos/tillfront/systemtests/Till.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

using system_tests::TillSystemTest;

class KitchenSystemTest : public TillSystemTest
{
protected:
    QWidget* tableScreen() { return find("frmTableService"); }
    QWidget* orderDialog() { return find("dlgComanda"); }

    // "Abrir mesa" with the table typed; its order dialog comes up by itself.
    void openTable(const QString& table) { openTableNamed(table); }
    void touchProduct(const QString& product) { tapCaption(product, find("gbProductos", orderDialog())); }

    // The kitchen orders printed so far for that centre.
    QStringList ordersOf(const QString& centre) const
    {
        QStringList found;
        for (const QString& document : printed())
            if (document.contains(QStringLiteral("Centro: ") + centre + QLatin1Char('\n')))
                found << document;
        return found;
    }
    // The table touched on the plan, then "Cancelar" and "Modificar orden":
    // the order editor of its account.
    QWidget* orderEditorOf(const QString& table)
    {
        tapCaption(table, find("Flp", tableScreen()));
        return openOrderEditor(tableScreen());
    }
    static int rowOf(QTreeWidget* list, int column, const QString& text)
    {
        for (int row = 0; list && row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(column) == text)
                return row;
        return -1;
    }
};

// From the page every order dialog opens on (any production centre, all
// lines), the drinks go to the bar and the dishes to the kitchen, and the
// cook's order says how each dish is wanted: its indications, its
// ingredient changes, its course and the waiter's note for the order.
TEST_F(KitchenSystemTest, AnOrderFromTheDefaultPageReachesTheBarAndTheKitchenWithWhatTheCookNeeds)
{
    openCashSession();
    openTable(QStringLiteral("S2"));
    QWidget* dialog = orderDialog();
    ASSERT_TRUE(dialog);
    snap(QStringLiteral("comanda"));

    for (const QString& drink : {QStringLiteral("Cerveza"), QStringLiteral("Agua embotellada"), QStringLiteral("Refresco de cola")})
        touchProduct(drink);
    // The dish is for the second course.
    tap("cmdTiempo1", dialog);
    touchProduct(QStringLiteral("Tacos de res"));

    // Its indications: a choice of a bar and a note typed for the line,
    // then more beef and no onion.
    tap("KewlButtons1", dialog);
    QWidget* panel = find("ctrIndicaciones1", dialog);
    ASSERT_TRUE(panel);
    tapCaption(QStringLiteral("Bien cocido"), panel);
    type("txtNotas", QStringLiteral("Bien dorados"), panel);
    tap("BtnCanIngr", panel);
    auto* ingredients = find<QTreeWidget>("lvw", panel);
    ASSERT_TRUE(ingredients);
    for (const auto& [ingredient, change] : {std::pair{"Carne de res", "BtnMucho"}, std::pair{"Cebolla", "BtnOmitir"}}) {
        const int row = rowOf(ingredients, 0, QString::fromUtf8(ingredient));
        ASSERT_GE(row, 0) << ingredient;
        tapRow(ingredients, row);
        tap(change, panel);
    }
    snap(QStringLiteral("cantidades"));
    tap("btnOK", panel);

    tap("KewlButtons4", dialog);
    type("txtNotasGenerales", QStringLiteral("Cliente con prisa"), dialog);
    tap("BtnNotasOK", dialog);
    snap(QStringLiteral("lista"));
    tap("cmdAceptar", dialog);
    ASSERT_TRUE(tableScreen()) << "the screen is back after the order";

    const qint64 sale = count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = 'S2'"));
    ASSERT_GT(sale, 0);
    // Every line reached a centre: three drinks at the bar, the dish in the
    // kitchen.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DOrden d JOIN Orden o ON o.Sys_PK = d.FK_Orden_Detalle "
                                   "WHERE o.IVenta = ? AND o.ICProduccion = 2"),
                    {sale}),
              3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DOrden d JOIN Orden o ON o.Sys_PK = d.FK_Orden_Detalle "
                                   "WHERE o.IVenta = ? AND o.ICProduccion = 1 AND d.IProducto = 11 "
                                   "AND d.TiempoServicio = 2"),
                    {sale}),
              1);
    // The ingredient changes are kept with the dish's line: beef 2 (much),
    // onion 99 (left out).
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DCantidades c JOIN DOrden d "
                                   "ON d.Sys_PK = c.FK_DOrden_CantidadesVariadas JOIN Orden o "
                                   "ON o.Sys_PK = d.FK_Orden_Detalle WHERE o.IVenta = ? AND "
                                   "((c.IProducto = 2 AND c.Cantidad = 2) OR (c.IProducto = 5 AND c.Cantidad = 99))"),
                    {sale}),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Notas = 'Cliente con prisa'"),
                    {sale}),
              2);

    const QStringList bar = ordersOf(QStringLiteral("Barra"));
    ASSERT_EQ(bar.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    for (const char* drink : {"1 Cerveza", "1 Agua embotellada", "1 Refresco de cola"})
        EXPECT_TRUE(bar[0].contains(QString::fromUtf8(drink))) << drink << " in\n" << bar[0].toStdString();
    EXPECT_TRUE(bar[0].contains(QStringLiteral("Mesa: S2")));

    const QStringList kitchen = ordersOf(QStringLiteral("Cocina"));
    ASSERT_EQ(kitchen.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    const QString cook = kitchen[0];
    for (const char* part : {"1 Tacos de res", "Término: Bien cocido", "Bien dorados", "Mucho Carne de res",
                             "Sin Cebolla", "2do. Tiempo", "Notas: Cliente con prisa"})
        EXPECT_TRUE(cook.contains(QString::fromUtf8(part))) << part << " in\n" << cook.toStdString();
    EXPECT_FALSE(cook.contains(QStringLiteral("*@@*"))) << cook.toStdString();
    EXPECT_FALSE(cook.contains(QStringLiteral("Cerveza"))) << "the drinks are the bar's";

}

// The dish raised from 1 to 3 in the order editor: the kitchen is told the
// dish and its old and new quantity; a drink the bar got is listed once, as
// the line it is charged by.
TEST_F(KitchenSystemTest, ADishRaisedInTheOrderEditorTellsTheKitchenItsOldAndNewQuantity)
{
    openCashSession();
    openTable(QStringLiteral("S2"));
    ASSERT_TRUE(orderDialog());
    orderProducts({QStringLiteral("Cerveza"), QStringLiteral("Tacos de res")});
    ASSERT_TRUE(tableScreen());
    QWidget* editor = orderEditorOf(QStringLiteral("S2"));
    ASSERT_TRUE(editor);
    auto* lines = find<QTreeWidget>("lvw", editor);
    ASSERT_TRUE(lines);
    const int dish = rowOf(lines, 1, QStringLiteral("Tacos de res"));
    ASSERT_GE(dish, 0);
    ASSERT_EQ(lines->topLevelItemCount(), 2) << "each line is listed once";
    EXPECT_GE(rowOf(lines, 1, QStringLiteral("Cerveza")), 0);
    tapRow(lines, dish);
    tap("btnMas", editor);
    tap("btnMas", editor);
    snap(QStringLiteral("editar"));
    tap("btnOK", editor);

    const QStringList changes = printed().filter(QStringLiteral("MODIFICADO"));
    ASSERT_EQ(changes.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    EXPECT_TRUE(changes[0].contains(QStringLiteral("Centro: Cocina"))) << changes[0].toStdString();
    EXPECT_TRUE(changes[0].contains(QStringLiteral("Tacos de res: de 1 a 3"))) << changes[0].toStdString();
    EXPECT_FALSE(changes[0].contains(QStringLiteral("Cerveza"))) << changes[0].toStdString();
}

// Drinks removed or changed in the order editor: the bar, which received
// them, is told, each notice under the bar's order; the kitchen hears
// nothing of them.
TEST_F(KitchenSystemTest, ADrinkRemovedAndAnotherChangedInTheOrderEditorAreToldToTheBar)
{
    openCashSession();
    openTable(QStringLiteral("S2"));
    ASSERT_TRUE(orderDialog());
    orderProducts({QStringLiteral("Cerveza"), QStringLiteral("Refresco de cola"), QStringLiteral("Tacos de res")});
    ASSERT_TRUE(tableScreen());
    const int before = printed().size();
    QWidget* editor = orderEditorOf(QStringLiteral("S2"));
    ASSERT_TRUE(editor);
    auto* lines = find<QTreeWidget>("lvw", editor);
    ASSERT_TRUE(lines);
    const int cola = rowOf(lines, 1, QStringLiteral("Refresco de cola"));
    ASSERT_GE(cola, 0);
    tapRow(lines, cola);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea eliminar el elemento seleccionado?"));
    tap("btnQuitar", editor);
    const int beer = rowOf(lines, 1, QStringLiteral("Cerveza"));
    ASSERT_GE(beer, 0);
    tapRow(lines, beer);
    tap("btnMas", editor);
    tap("btnOK", editor);
    ASSERT_TRUE(tableScreen()) << "the screen is back after the edit";

    const QStringList notices = printed().mid(before);
    const QStringList cancelled = notices.filter(QStringLiteral("CANCELADO"));
    ASSERT_EQ(cancelled.size(), 1) << notices.join(QStringLiteral("----\n")).toStdString();
    EXPECT_TRUE(cancelled[0].contains(QStringLiteral("Centro: Barra\n"))) << cancelled[0].toStdString();
    EXPECT_TRUE(cancelled[0].contains(QStringLiteral("Refresco de cola"))) << cancelled[0].toStdString();
    const QStringList changed = notices.filter(QStringLiteral("MODIFICADO"));
    ASSERT_EQ(changed.size(), 1) << notices.join(QStringLiteral("----\n")).toStdString();
    EXPECT_TRUE(changed[0].contains(QStringLiteral("Centro: Barra\n"))) << changed[0].toStdString();
    EXPECT_TRUE(changed[0].contains(QStringLiteral("Cerveza: de 1 a 2"))) << changed[0].toStdString();
    for (const QString& notice : notices)
        EXPECT_FALSE(notice.contains(QStringLiteral("Centro: Cocina"))) << notice.toStdString();
}

// The sample restaurant's floor plan: a dining room of eight tables and a
// patio of four, each zone's tables on the table screen, none off it.
TEST_F(KitchenSystemTest, TheSampleFloorPlanShowsADozenTablesInTwoZones)
{
    openCashSession();
    tap("btnTableService");
    QWidget* screen = tableScreen();
    ASSERT_TRUE(screen);
    QWidget* plan = find("Flp", screen);
    ASSERT_TRUE(plan);
    const struct { const char* zone; QStringList tables; } zones[] = {
        {"Salón", {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"}},
        {"Patio", {"P1", "P2", "P3", "P4"}},
    };
    for (const auto& z : zones) {
        tapCaption(QString::fromUtf8(z.zone), screen);
        snap(QString::fromUtf8(z.zone));
        for (const QString& table : z.tables) {
            QAbstractButton* b = button(table, plan);
            ASSERT_TRUE(b) << table.toStdString();
            const QRect shownAt(b->mapTo(plan, QPoint(0, 0)), b->size());
            EXPECT_TRUE(plan->rect().contains(shownAt)) << table.toStdString() << " lies off the plan";
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlvnMesa")), 12);
}

// A table number longer than the account keeps is refused in the opening
// panel with the limit, and nothing is opened.
TEST_F(KitchenSystemTest, ATableNumberLongerThanItsColumnIsRefusedWhereItIsTyped)
{
    openCashSession();
    tap("btnTableService");
    tap("BtnAbrirMesa", tableScreen());
    QWidget* open = find("ctrAbrirMesa", tableScreen());
    ASSERT_TRUE(open);
    type("cmbMesa", QString(101, QLatin1Char('7')), open);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El número de mesa no puede tener más de 100 caracteres."));
    tap("btnOK", open);
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_FALSE(shown("dlgComanda")) << "no order for a table that was not opened";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta")), 0);
}

} // namespace
