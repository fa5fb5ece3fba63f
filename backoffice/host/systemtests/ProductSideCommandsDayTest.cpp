// The side buttons of the raw-material editor as a manager uses them from
// the back office: a raw material's stock per warehouse and the product
// groups it belongs to.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/catalogkit/QueryBrowser.h"

#include <QDialog>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>

namespace {

using system_tests::BackofficeSystemTest;

// Taps the check box of the group of that name.
void tapCheck(QListWidget* list, const QString& name)
{
    // An exact match keeps a group whose name merely contains this one from being ticked.
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    // first() must not be called on an empty list. The ASSERT leaves only this helper, so the test
    // goes on with a recorded failure.
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    QStyleOptionViewItem option;
    // Takes over the list's font, palette and state, from which the style works out its sizes.
    option.initFrom(list);
    option.rect = list->visualItemRect(found.first());
    // Without the check indicator feature the style would not reserve room for a box, and the
    // rectangle asked for next would be of no use.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    // The style is asked where the box lies, because a click on the text selects the row without
    // changing its tick.
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // The rectangle comes from visualItemRect(), so it is already in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

// Names come in list order, so the expected lists must have Guarniciones before Menú, whatever the
// order of the taps.
QStringList checkedGroups(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            names << list->item(i)->text();
    return names;
}

// Groups chosen in the dialog are held by the editor until it is saved: the table has no rows for
// the tortillas before that and two after.
TEST_F(BackofficeSystemTest, ARawMaterialShowsItsStockPerWarehouseAndJoinsTheGroupsCheckedWhenSaved)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    tap("mnuMateriasPrimasPorLinea", window);
    auto* lines = find<QListWidget>("lstGrupos", window);
    ASSERT_TRUE(lines);
    tapRow(lines, rowOf(lines, QStringLiteral("Materias primas")));
    auto* products = find<catalogkit::cQueryBrw>("cQueryBrw", window);
    ASSERT_TRUE(products);
    // Key 1 is the tortillas, and the queries below look for their links by it.
    ASSERT_GE(tapRecord(products, 1), 0);

    // Kept in one variable because it is both the message expected and the only one that may have
    // appeared by the end.
    const QString hasStock = QStringLiteral("No es posible eliminar el producto ya que cuenta con existencias.");
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        dialogs.expectDialog(QStringLiteral("dlgExistencias"), [&](QDialog& stock) {
            auto* grid = find<QTableWidget>("dxGrid", &stock);
            EXPECT_EQ(grid->rowCount(), 1);
            // The cells are read only if the row is there, as item() gives null outside the table.
            if (grid->rowCount() == 1) {
                EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Almacén general"));
                EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("pza"));
                EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("500"));
            }
            snap(QStringLiteral("existencias"));
            tap("cmdClose", &stock);
            return stock.result();
        });
        tapCaption(QStringLiteral("Exitencias"), &d);

        dialogs.expectDialog(QStringLiteral("dlgOrgGpo"), [&](QDialog& groups) {
            auto* list = find<QListWidget>("lstGpo", &groups);
            // Starting with no groups makes the later counts of 0 and 2 meaningful.
            EXPECT_TRUE(checkedGroups(list).isEmpty());
            tapCheck(list, QStringLiteral("Menú"));
            tapCheck(list, QStringLiteral("Guarniciones"));
            snap(QStringLiteral("grupos"));
            tap("cmdOK", &groups);
            return groups.result();
        });
        tapCaption(QStringLiteral("Grupos"), &d);

        // The restaurant sells the menu from the warehouse that holds the
        // tortillas: they stay in that group.
        dialogs.expectDialog(QStringLiteral("dlgOrgGpo"), [&](QDialog& groups) {
            auto* list = find<QListWidget>("lstGpo", &groups);
            // Opened again before any save, the dialog already shows the two ticks, so they come
            // from the editor and not from the table.
            EXPECT_EQ(checkedGroups(list), QStringList({"Guarniciones", "Menú"}));
            // Queued before the tap, which is refused while the warehouse has stock.
            messages.expectMessage(ui::Answer::Ok, hasStock);
            tapCheck(list, QStringLiteral("Menú"));
            // The refused tap must leave the tick as it was.
            EXPECT_EQ(checkedGroups(list), QStringList({"Guarniciones", "Menú"}));
            tap("cmdOK", &groups);
            return groups.result();
        });
        tapCaption(QStringLiteral("Grupos"), &d);
        // OK has been tapped twice in the groups dialog, yet nothing is written before the editor
        // itself is saved.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GrupoProductos_Producto_ WHERE IProductos = 1")), 0);
        tap("toolBtn8", &d); // "Guardar y cerrar (F8)" of the editor opened from the browser
        return d.result();
    });
    tap("cmdEditar", window);
    EXPECT_TRUE(dialogs.allConsumed());
    // One message in the whole run: ticking the groups and saving must not bring up another.
    EXPECT_EQ(messages.texts(), QStringList({hasStock}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GrupoProductos_Producto_ WHERE IProductos = 1")), 2);
    // The total above rules out extra links, and this one shows that the two are groups 1 and 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GrupoProductos_Producto_ WHERE IProductos = 1 AND "
                                   "IGrupos IN (1, 2)")),
              2);
}

} // namespace
