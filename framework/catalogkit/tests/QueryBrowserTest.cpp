/*
 * Checks the query browser's cursor over a result long enough to be read in pages: moving row by
 * row, jumping to a key, refreshing, and reading fields as a script would. The fixture adds rows
 * to the sample products and opens the browser on all of them; some tests then replace that query
 * or open a second browser. Position is checked in two ways, by the row number counted from 1 and
 * by the key of the current row.
 */
#include "framework/catalogkit/Catalogkit.h"
#include "framework/catalogkit/QueryBrowser.h"

#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <QUuid>

namespace {

// 250 articles beside the sample's 21 products: three pages of a hundred.
class QueryBrowserDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        QList<QVariantList> rows;
        // The codes run from ART000 to ART249, padded to three digits.
        for (int i = 0; i < 250; ++i)
            rows << QVariantList{QUuid::createUuid().toString(QUuid::Id128), QStringLiteral("ART%1").arg(i, 3, 10, QLatin1Char('0')),
                                 QStringLiteral("Artículo %1").arg(i), 4};
        ASSERT_TRUE(cnn().InsertRows(QStringLiteral("Producto"),
                                     {QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                                      QStringLiteral("IClase")},
                                     rows))
            << cnn().lastErrorText().toStdString();
        // Read back instead of computed, because the keys the server gives need not be
        // consecutive.
        last = scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM Producto")).toLongLong();
        ASSERT_TRUE(browser.setQuery(&cnn(), QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Producto")));
    }

    // The query spells the column Sys_PK, so each use of this helper also relies on field names
    // being found without regard to case.
    qint64 key() { return browser.GetFieldValue(QStringLiteral("sys_pk")).toLongLong(); }

    catalogkit::cQueryBrw browser;
    qint64 last = 0;
};

TEST_F(QueryBrowserDbTest, ItMovesThroughTheRowsAndTellsWhereItIs)
{
    // 21 sample products and the 250 added ones.
    EXPECT_EQ(browser.RecordCount(), 271);
    EXPECT_EQ(browser.RecNo(), 1);
    EXPECT_EQ(key(), 1);
    browser.MoveNext();
    browser.MoveNext();
    EXPECT_EQ(browser.RecNo(), 3);
    EXPECT_EQ(key(), 3);
    browser.MovePrev();
    EXPECT_EQ(key(), 2);
    browser.MoveLast();
    EXPECT_EQ(browser.RecNo(), 271);
    EXPECT_EQ(key(), last);
    browser.MoveNext(); // stays on the last row
    EXPECT_EQ(browser.RecNo(), 271);
    browser.MoveFirst();
    EXPECT_EQ(key(), 1);
    // Moving back from the first row stays on it.
    browser.MovePrev();
    EXPECT_EQ(browser.RecNo(), 1);
    // As scripts read it.
    QObject* dataset = browser.dxGrid()->property("Dataset").value<QObject*>();
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(dataset->property("RecNo").toInt(), 1);
    EXPECT_EQ(dataset->property("RecordCount").toInt(), 271);
    EXPECT_EQ(browser.GetFieldValue(QStringLiteral("Codigo")).toString(),
              scalar(QStringLiteral("SELECT Codigo FROM Producto WHERE Sys_PK = 1")).toString());
}

TEST_F(QueryBrowserDbTest, GoToKeyReachesAProductOnTheLastPageReadingOnlyThatPage)
{
    // The sixth product from the end, whatever steps the server's keys take.
    const qint64 sixthLast =
        scalar(QStringLiteral("SELECT Sys_PK FROM Producto ORDER BY Sys_PK DESC LIMIT 1 OFFSET 5")).toLongLong();
    // Makes sure the row is one of those added by the fixture, beyond the sample's keys.
    ASSERT_GT(sixthLast, 21);
    // Pages read so far are counted first, so that only those read by the jump are measured.
    const int before = browser.model()->pagesRead();
    ASSERT_TRUE(browser.GoToKey(sixthLast));
    // Five rows follow it, so it is row 271 - 5 = 266.
    EXPECT_EQ(browser.RecNo(), 266);
    EXPECT_EQ(key(), sixthLast);
    EXPECT_LE(browser.model()->pagesRead(), before + 1);
    // A key that is not found leaves the cursor where it was.
    EXPECT_FALSE(browser.GoToKey(999999));
    EXPECT_EQ(browser.RecNo(), 266);
}

TEST_F(QueryBrowserDbTest, GoToKeyFindsARowOfAQueryWithBoundValues)
{
    // The products of one line, as the back office's browser shows them.
    ASSERT_TRUE(browser.setQuery(&cnn(), QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Producto WHERE ILinea = ?"),
                                 {2}));
    // Product 11 is the first row of the line, so 13 is row 3 and 16 is row 6. Product 20 exists
    // but is outside the line, and 999999 is not there at all. Both must leave the cursor on row
    // 1, where the MoveFirst() of the case before put it.
    const struct
    {
        qint64 key;
        bool found;
        int recNo;
    } cases[] = {{13, true, 3}, {16, true, 6}, {11, true, 1}, {20, false, 1}, {999999, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(browser.GoToKey(c.key), c.found);
        EXPECT_EQ(browser.RecNo(), c.recNo);
        if (c.found) {
            EXPECT_EQ(key(), c.key);
        }
        browser.MoveFirst();
    }
}

TEST_F(QueryBrowserDbTest, ARefreshShowsNewRowsAndKeepsTheCurrentOne)
{
    ASSERT_TRUE(browser.GoToKey(20));
    // The row is inserted through the connection, behind the browser's back, so the refresh has to
    // pick it up: 271 + 1 = 272.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Producto (Codigo, Descripcion, IClase) VALUES ('NUEVO', 'Nuevo', 4)")));
    browser.RefreshRst();
    EXPECT_EQ(browser.RecordCount(), 272);
    EXPECT_EQ(key(), 20);
    catalogkit::OwnerForm owner;
    auto* shown = new catalogkit::cQueryBrw;
    owner.showBrowser(shown);
    EXPECT_EQ(owner.ActiveForm(), shown);
    catalogkit::Catalogkit kit;
    // Both links are read as properties by name, the way a script follows them from the browser to
    // its owner and on to the active form.
    kit.Browser()->setProperty("OwnerForm", QVariant::fromValue<QObject*>(&owner));
    EXPECT_EQ(kit.Browser()->property("OwnerForm").value<QObject*>()->property("ActiveForm").value<QObject*>(), shown);
}

TEST_F(QueryBrowserDbTest, AYesOrNoFieldReadsInSpanishOnTheGridAndAsAValueToScripts)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Agente SET uf_Capitan = 1 WHERE Sys_PK = 1")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Agente SET uf_Capitan = 0 WHERE Sys_PK = 2")));
    catalogkit::cQueryBrw waiters;
    ASSERT_TRUE(waiters.setQuery(&cnn(), QStringLiteral("SELECT Sys_PK, Nombre, uf_Capitan FROM Agente WHERE Sys_PK IN (1, 2)")));
    catalogkit::PagedQueryModel* model = waiters.model();
    // The model's data() gives the text for the grid, while value() and GetFieldValue() give the
    // boolean itself.
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), QStringLiteral("Sí"));
    EXPECT_EQ(model->data(model->index(1, 2)).toString(), QStringLiteral("No"));
    EXPECT_EQ(model->value(0, QStringLiteral("uf_Capitan")), QVariant(true));
    EXPECT_EQ(waiters.GetFieldValue(QStringLiteral("uf_capitan")), QVariant(true));
    // The key of this row is also 1, yet it must read as a number: only the yes-or-no column is
    // turned into words.
    EXPECT_EQ(model->data(model->index(0, 0)).toLongLong(), 1);
}

} // namespace
