/*
 * Runs the ticket browser, and the query call of cFunctions that it shares a connection with,
 * against a test database. The fixture fills in sales picked so that a search has a reason to take
 * or leave each of them. The helpers below find widgets by object name, set the filters and tap
 * the search button, then turn the grid and the line list into strings that a test can compare.
 * Modal dialogs and message boxes are answered by scripts, which have to be set up before the step
 * that opens them.
 */
#include "libs/backtools/cFunctions.h"
#include "libs/backtools/dlgBrwTicket.h"

#include "DialogHelpers.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/DataGrid.h"
#include "framework/widgets/DateField.h"

#include <QComboBox>

#include <functional>
#include <QTableView>
#include <QTreeWidget>

using backtools::cFunctions;
using backtools::dlgBrwTicket;

namespace {

// Money is bound as Currency parsed from decimal text, so it does not pass through a double on its
// way to the query. Text that cannot be parsed becomes a default Currency and does not fail the
// test.
QVariant amount(const char* text)
{
    return QVariant::fromValue(Currency::parse(QString::fromUtf8(text)).value_or(Currency()));
}

// Sales of the suite's schema, with the columns the ticket browser reads.
class TicketBrowserDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here before any row is inserted.
        ASSERT_FALSE(HasFatalFailure());
        exec("INSERT INTO Agente (Sys_PK, Codigo, Nombre) VALUES (?, ?, ?)", {1, "M01", "Ana"});
        exec("INSERT INTO Agente (Sys_PK, Codigo, Nombre) VALUES (?, ?, ?)", {2, "M02", "Beto"});
        exec("INSERT INTO Cliente (Sys_PK, Codigo, Nombre) VALUES (?, ?, ?)", {1, "PG", "Público en general"});
        exec("INSERT INTO Producto (Sys_PK, Codigo, Descripcion) VALUES (?, ?, ?)", {1, "P1", "Tacos al pastor"});
        exec("INSERT INTO Producto (Sys_PK, Codigo, Descripcion) VALUES (?, ?, ?)", {2, "P2", "Agua de jamaica"});

        // key, document, when, customer, waiter, subtotal, discount1, tax1, payment
        sale(10, 6, {{2026, 3, 1}, {13, 5}}, 1, 1, "100", "10", "16", 1);
        // Sales 11 and 12 stand one second apart across midnight: a search for 1 March must take
        // the first and leave the second.
        sale(11, 6, {{2026, 3, 1}, {23, 59, 59}}, 1, 2, "50", "0", "0", 2);
        sale(12, 6, {{2026, 3, 2}, {0, 0}}, 1, 1, "20", "0", "0", 0);
        sale(13, 6, {{2026, 3, 1}, {10, 0}}, 1, 1, "5", "0", "0", 1);   // no lines
        sale(14, 4, {{2026, 3, 1}, {11, 0}}, 1, 1, "5", "0", "0", 1);   // an invoice
        // This is the last second of February, so a search that starts on 1 March leaves it out
        // and one that starts on 28 February finds it.
        sale(15, 6, {{2026, 2, 28}, {23, 59, 59}}, 1, 1, "5", "0", "0", 1);
        sale(16, 6, {{2026, 3, 1}, {12, 0}}, QVariant(), 1, "5", "0", "0", 1);  // no customer
        line(100, 10, 1, 2, "12.5", "1", "3.84");
        // With these the first sale has five lines, so a search that joined sales to lines without
        // grouping them would list it five times.
        for (int k = 101; k <= 104; ++k)
            line(k, 10, 2, 1, "15", "0", "0");
        line(105, 11, 2, 3, "10", "0", "0");
        line(106, 12, 1, 1, "20", "0", "0");
        // Sales 14 and 16 get a line too, so that what keeps them out is document 4 in one and the
        // empty customer in the other, not a lack of lines.
        line(107, 14, 1, 1, "5", "0", "0");
        line(108, 15, 1, 1, "5", "0", "0");
        line(109, 16, 1, 1, "5", "0", "0");
        // The functions object works on the fixture's own connection, so a test can close it or
        // change the tables under an open browser.
        functions.SetDataObjects(&cnn());
    }

    void exec(const char* sql, const QVariantList& values)
    {
        // A failed statement ends this helper but not its caller, which runs on with the failure
        // recorded.
        ASSERT_TRUE(cnn().Execute(QString::fromUtf8(sql), values)) << cnn().lastErrorText().toStdString();
    }

    // The reference is made from the key, so sale 10 appears in the grid as T-10 and a test can
    // tell by it which sales were found.
    void sale(int key, int document, const QDateTime& when, const QVariant& customer, int waiter, const char* subtotal,
              const char* discount, const char* tax, int payment)
    {
        exec("INSERT INTO Venta (Sys_PK, Documento, Fecha, Referencia, ICliente, IAgente, tlvnMesa, Subtotal, "
             "Descuento1, Impuesto1, FormaPago) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {key, document, when, QStringLiteral("T-%1").arg(key), customer, waiter, QStringLiteral("Mesa 5"),
              amount(subtotal), amount(discount),
              amount(tax), payment});
    }

    void line(int key, int saleKey, int product, double quantity, const char* price, const char* discount,
              const char* tax)
    {
        exec("INSERT INTO DVenta (Sys_PK, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Impuesto1) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {key, saleKey, product, quantity, amount(price),
              amount(discount), amount(tax)});
    }

    cFunctions functions;
};

widgets::DataGrid* grid(QDialog& d)
{
    return child<widgets::DataGrid>(d, QStringLiteral("dxGrid"));
}

// Reads a whole grid column as shown text. The column is looked up by name, so the checks do not
// depend on the order of the columns.
QStringList column(QDialog& d, const char* name)
{
    QStringList values;
    widgets::DataGrid* g = grid(d);
    const int c = g->model()->column(QString::fromUtf8(name));
    for (int r = 0; r < g->rowCount(); ++r)
        values << g->model()->text(r, c);
    return values;
}

// Gives a row of the line list as "key|quantity|product|total". The key is not a visible column:
// it sits in the first column's user data, with a "k" in front.
QStringList lines(QDialog& d)
{
    QStringList rows;
    auto* list = child<QTreeWidget>(d, QStringLiteral("lvw"));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(item->data(0, Qt::UserRole).toString(), item->text(0), item->text(1), item->text(2));
    }
    return rows;
}

void search(QDialog& d, const QDate& from, const QDate& to, int waiterIndex = 0)
{
    child<widgets::DateField>(d, QStringLiteral("ctrFI"))->setValue(from);
    child<widgets::DateField>(d, QStringLiteral("ctrFF"))->setValue(to);
    child<QComboBox>(d, QStringLiteral("cmbMesero"))->setCurrentIndex(waiterIndex);
    tap(d, QStringLiteral("cmdBuscar"));
}

TEST_F(TicketBrowserDbTest, ListsEachTicketOnceWithItsPaymentForm)
{
    ScriptedDialogs dialogs;
    // The handler runs while BuscarTicket has the dialog open, so the checks are made there.
    // allConsumed at the end shows that the dialog did appear.
    dialogs.expectDialog(QStringLiteral("dlgBrwTicket"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Buscar ticket"));
        EXPECT_TRUE(lines(d).isEmpty());
        search(d, QDate(2026, 3, 1), QDate(2026, 3, 1));
        EXPECT_EQ(column(d, "Referencia"), QStringList({"T-10", "T-11"}));
        // Payment 1 reads as CONTADO and 2 as CRÉDITO.
        EXPECT_EQ(column(d, "FormaPago"), QStringList({"CONTADO", "CRÉDITO"}));
        // The total is the sale's subtotal less discount plus tax: 100 - 10 + 16 = 106. It does
        // not come from the lines, which add up to 87.84.
        EXPECT_EQ(column(d, "Total"), QStringList({"106.00", "50.00"}));
        EXPECT_EQ(column(d, "Cliente"), QStringList({"Público en general", "Público en general"}));
        EXPECT_EQ(column(d, "Mesero"), QStringList({"Ana", "Beto"}));
        EXPECT_EQ(column(d, "Fecha"), QStringList({"01/03/2026", "01/03/2026"}));
        EXPECT_TRUE(grid(d)->view()->isColumnHidden(0));
        EXPECT_EQ(grid(d)->view()->columnWidth(grid(d)->model()->column(QStringLiteral("Cliente"))), 250);
        // The first ticket's five lines, in order.
        const QStringList first = lines(d);
        EXPECT_EQ(first.size(), 5);
        // No row has been clicked: the search itself loads the first ticket's lines. Discount and
        // tax count once for the line, not per unit: 2 x 12.5 - 1 + 3.84 = 27.84.
        EXPECT_EQ(first.value(0), QStringLiteral("k100|2|Tacos al pastor|27.84"));
        EXPECT_EQ(first.value(4), QStringLiteral("k104|1|Agua de jamaica|15.00"));
        return int(QDialog::Rejected);
    });
    functions.BuscarTicket();
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST_F(TicketBrowserDbTest, PictureOfTheBrowserWithTickets)
{
    dlgBrwTicket d(&functions);
    d.show();
    search(d, QDate(2026, 3, 1), QDate(2026, 3, 2));
    // Checked before the picture is taken, so that an empty grid is not saved as the sample.
    ASSERT_EQ(grid(d)->rowCount(), 3);
    saveScreen(d, "dlgBrwTicket");
}

TEST_F(TicketBrowserDbTest, AWaiterKeepsHisTicketsAndZeroPaymentIsCredit)
{
    dlgBrwTicket d(&functions);
    d.show();
    auto* waiters = child<QComboBox>(d, QStringLiteral("cmbMesero"));
    ASSERT_EQ(waiters->count(), 3);
    EXPECT_EQ(waiters->itemText(0), QStringLiteral("Todos"));
    EXPECT_EQ(waiters->itemText(1), QStringLiteral("M01 - Ana"));
    // An entry carries the waiter's key as its data; the third entry is Beto, key 2.
    EXPECT_EQ(waiters->itemData(2).toLongLong(), 2);
    EXPECT_EQ(waiters->currentIndex(), 0);

    search(d, QDate(2026, 2, 28), QDate(2026, 3, 2), 1);
    // T-11 is Beto's and drops out. The rows do not follow the date: T-15 is the earliest sale and
    // comes last.
    EXPECT_EQ(column(d, "Referencia"), QStringList({"T-10", "T-12", "T-15"}));
    EXPECT_EQ(column(d, "FormaPago"), QStringList({"CONTADO", "CRÉDITO", "CONTADO"}));
    search(d, QDate(2026, 3, 1), QDate(2026, 3, 2), 2);
    EXPECT_EQ(column(d, "Referencia"), QStringList({"T-11"}));
}

TEST_F(TicketBrowserDbTest, AStartAfterTheEndIsRefusedWithoutSearching)
{
    dlgBrwTicket d(&functions);
    d.show();
    // A valid search first puts two rows in the grid. If the reversed range below were searched as
    // well, no sale could match it and the grid would end up empty.
    search(d, QDate(2026, 3, 1), QDate(2026, 3, 1));
    ASSERT_EQ(grid(d)->rowCount(), 2);

    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("La fecha Inicial no puede ser mayor a la fecha final, verifique por favor "));
    search(d, QDate(2026, 3, 2), QDate(2026, 3, 1));
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen()[0].title, QStringLiteral("Buscar Tickets"));
    EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Information);
    // expectMessage is also used with mere fragments of a text, so the blank at the end is checked
    // on its own.
    EXPECT_TRUE(messages.messagesSeen()[0].text.endsWith(QLatin1Char(' ')));
    EXPECT_EQ(grid(d)->rowCount(), 2);  // nothing searched
}

TEST_F(TicketBrowserDbTest, MovingThroughTheGridReloadsTheLines)
{
    dlgBrwTicket d(&functions);
    d.resize(1000, 700);
    d.show();
    // The flag is down until the first search and up after it. While it is down, a change of row
    // loads no lines.
    EXPECT_FALSE(d.Buscando);
    search(d, QDate(2026, 3, 1), QDate(2026, 3, 2));
    ASSERT_EQ(grid(d)->rowCount(), 3);
    EXPECT_TRUE(d.Buscando);
    QTableView* view = grid(d)->view();
    // Column 0 is hidden and has no area to click, so the point is taken from column 1 of the
    // second row.
    const QRect second = view->visualRect(grid(d)->model()->index(1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(lines(d), QStringList({"k105|3|Agua de jamaica|30.00"}));
    // The row is changed by code this time, without the mouse, and the lines must follow just the
    // same.
    grid(d)->setCurrentRow(2);
    EXPECT_EQ(lines(d), QStringList({"k106|1|Tacos al pastor|20.00"}));
}

TEST_F(TicketBrowserDbTest, BeforeTheFirstSearchRowChangesLoadNothing)
{
    dlgBrwTicket d(&functions);
    std::optional<db::Recordset> rs = functions.OpenRecordSet(QStringLiteral("SELECT Sys_PK FROM Venta ORDER BY Sys_PK"));
    ASSERT_TRUE(rs);
    // The grid is filled directly, past the search button, so it has rows to move through while no
    // search has been made.
    grid(d)->setRecordset(*rs);
    grid(d)->setCurrentRow(1);
    EXPECT_TRUE(lines(d).isEmpty());
}

TEST_F(TicketBrowserDbTest, WithoutWaitersOnlyTodosIsOfferedAndTicketsWithoutAWaiterAreFound)
{
    // Counter and delivery tickets name no waiter: they are found all the
    // same, with an empty waiter.
    exec("UPDATE Venta SET IAgente = NULL", {});
    exec("DELETE FROM Agente", {});
    dlgBrwTicket d(&functions);
    d.show();
    auto* waiters = child<QComboBox>(d, QStringLiteral("cmbMesero"));
    ASSERT_EQ(waiters->count(), 1);
    EXPECT_EQ(waiters->currentText(), QStringLiteral("Todos"));
    search(d, QDate(2026, 3, 1), QDate(2026, 3, 1));
    // Both sales remain in the list, so an absent waiter must not drop a sale, although an absent
    // customer does.
    ASSERT_EQ(grid(d)->rowCount(), 2);
    EXPECT_EQ(column(d, "Mesero"), QStringList({QString(), QString()}));
}

TEST_F(TicketBrowserDbTest, AFailingQueryShowsTheErrorAndKeepsTheGrid)
{
    // A lost link, then (linked again) a missing table.
    const struct { const char* name; std::function<void(db::Connection&)> breakIt; const char* fragment; } cases[] = {
        {"link", [](db::Connection& c) { c.Close(); }, "Error -1 (No hay una conexión abierta"},
        {"table", [](db::Connection& c) { ASSERT_TRUE(c.Execute(QStringLiteral("ALTER TABLE DVenta RENAME TO DVenta_fuera"))); },
         "Error "}};
    // A case opens its own dialog and first makes a search that works, so that there are two rows
    // to lose when the next one fails.
    for (const auto& c : cases) {
        dlgBrwTicket d(&functions);
        d.show();
        search(d, QDate(2026, 3, 1), QDate(2026, 3, 1));
        ASSERT_EQ(grid(d)->rowCount(), 2) << c.name;
        c.breakIt(cnn());
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.fragment));
        // The range is one day longer and would give three rows if the query worked, so a count
        // that stays at two shows that the old rows were kept.
        search(d, QDate(2026, 3, 1), QDate(2026, 3, 2));
        ASSERT_EQ(messages.messagesSeen().size(), 1) << c.name;
        EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Warning);
        EXPECT_TRUE(messages.messagesSeen()[0].text.contains(QLatin1Char('('))) << c.name;
        EXPECT_EQ(grid(d)->rowCount(), 2) << c.name;
        EXPECT_TRUE(d.isVisible());  // still usable
        // The first case leaves the connection closed; it is opened again because the next case
        // needs it to rename a table.
        if (!cnn().isOpen()) {
            ASSERT_TRUE(cnn().Open());
        }
    }
}

TEST_F(TicketBrowserDbTest, OpenRecordSetGivesRowsOnlyForQueries)
{
    {
        // An INSERT runs, returns nothing and says nothing.
        std::optional<db::Recordset> rs = functions.OpenRecordSet(
            QStringLiteral("INSERT INTO Cliente (Sys_PK, Codigo, Nombre) VALUES (?, ?, ?)"),
            {7, QStringLiteral("C7"), QStringLiteral("O'Hara")});
        // No message script is set here, as an empty result is the normal answer for a statement
        // that gives no rows. The count below shows that the row went in, apostrophe included,
        // since the name is bound as a value.
        EXPECT_FALSE(rs);
        EXPECT_EQ(count(QStringLiteral("Cliente"), QStringLiteral("Nombre = ?"), {QStringLiteral("O'Hara")}), 1);
    }
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error "));
        EXPECT_FALSE(functions.OpenRecordSet(QStringLiteral("SELECT FROM WHERE")));
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Warning);
    }
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error "));
        // A failed statement also gives an empty result, the same as the INSERT that worked, so
        // the message is what tells the two apart.
        EXPECT_FALSE(functions.OpenRecordSet(QStringLiteral("UPDATE Nada SET x = 1")));
    }
    {
        // This object was given no connection, and the call must report that as an error message
        // instead of failing hard.
        cFunctions unconnected;
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error "));
        EXPECT_FALSE(unconnected.OpenRecordSet(QStringLiteral("SELECT 1")));
    }
    // The line break and blanks before SELECT must not keep the statement from being taken as a
    // query.
    std::optional<db::Recordset> rs =
        functions.OpenRecordSet(QStringLiteral("\n  SELECT Nombre FROM Cliente WHERE Nombre = ?"), {QStringLiteral("publico EN general ")});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 1);  // case, accents and trailing blanks ignored on both engines
}

} // namespace
