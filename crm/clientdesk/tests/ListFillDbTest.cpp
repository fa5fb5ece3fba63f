/*
 * Checks how query results become list entries, from opening a recordset to the text and key each
 * entry ends up with. The tests share a small temporary table whose Nulls fall in different
 * columns, so that joined texts show how an empty part is treated. One group fills an option field
 * straight from SQL; the others open a recordset first and hand it to a combo box or list widget.
 * Failing queries, absent connections and closed recordsets are expected to end quietly, without
 * an exception or a crash.
 */
#include "crm/clientdesk/mdlGeneral.h"

#include "framework/db/RecordsetObject.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/FieldControls.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using clientdesk::FillList;
using clientdesk::FillOptionList;
using clientdesk::OpenRecordset;

// Persons with surnames and a name, some of them Null, in a table of the
// test's own.
class ListFillDbTest : public testing_support::DatabaseTest
{
protected:
    // The table is created on the connection the base class opens, so the base set-up has to come
    // first.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(cnn().Execute(QStringLiteral(
            "CREATE TEMPORARY TABLE xt_gente (Sys_PK INTEGER PRIMARY KEY, Paterno VARCHAR(40) NULL, "
            "Materno VARCHAR(40) NULL, Nombre VARCHAR(40) NULL)")))
            << cnn().lastErrorText().toStdString();
        // Row 1 lacks the second surname, row 2 is complete, and row 3 has the second surname
        // alone.
        ASSERT_TRUE(cnn().InsertRows(QStringLiteral("xt_gente"), {"Sys_PK", "Paterno", "Materno", "Nombre"},
                                     {{1, QStringLiteral("López"), QVariant(), QStringLiteral("Ana")},
                                      {2, QStringLiteral("García"), QStringLiteral("Ruiz"), QStringLiteral("Luis")},
                                      {3, QVariant(), QStringLiteral("Peña"), QVariant()}}));
    }
    void TearDown() override
    {
        // A temporary table lasts as long as its connection. Dropping it explicitly, while the
        // connection is still there, lets the next test create it again.
        cnn().Execute(QStringLiteral("DROP TABLE xt_gente"));
        DatabaseTest::TearDown();
    }

    // Writes each option as text=key, for example "Ana=1", so one comparison covers order, text
    // and key.
    static QStringList optionsOf(const widgets::eOptionLstField& field)
    {
        QStringList shown;
        for (int row = 0; row < field.List()->count(); ++row)
            shown << QStringLiteral("%1=%2").arg(field.List()->itemText(row)).arg(field.model()->keyAt(row));
        return shown;
    }

    // The ORDER BY makes the row order certain, which the exact list comparisons rely on.
    const QString persons = QStringLiteral("SELECT Sys_PK, Paterno, Materno, Nombre FROM xt_gente ORDER BY Sys_PK");
    const QString failing = QStringLiteral("SELECT Sys_PK FROM xt_no_hay_tal_tabla");
};

TEST_F(ListFillDbTest, APersonReadsSurnamesThenNameWithNullsAsEmpty)
{
    widgets::eOptionLstField field;
    FillOptionList(&cnn(), &field, persons, QStringLiteral("Paterno"), QStringLiteral("Sys_PK"),
                   QStringLiteral("Materno"), QStringLiteral("Nombre"), false);
    // The three parts are always joined with a blank between them, even when one is Null: "López"
    // + "" + "Ana" has two blanks inside, and "" + "Peña" + "" has one on either side.
    EXPECT_EQ(optionsOf(field), QStringList({"López  Ana=1", "García Ruiz Luis=2", " Peña =3"}));
    // Filling selects nothing; key 0 stands for no selection.
    EXPECT_EQ(field.SelectedKey(), 0);
    field.setSelectedKey(2);
    EXPECT_EQ(field.List()->currentText(), "García Ruiz Luis");

    // Without extra columns the text column alone.
    FillOptionList(&cnn(), &field, persons, QStringLiteral("Nombre"), QStringLiteral("Sys_PK"), {}, {}, false);
    // A Null text still makes an option, blank but with its key 3, so the row can be chosen.
    EXPECT_EQ(optionsOf(field), QStringList({"Ana=1", "Luis=2", "=3"}));
}

// The last argument of `FillOptionList` decides between appending and replacing. When replacing,
// the old options go even if the query then fails, so a stale list is never left on show.
TEST_F(ListFillDbTest, AFailingQueryEmptiesTheListUnlessAppending)
{
    widgets::eOptionLstField field;
    const QString agents = QStringLiteral("SELECT Sys_PK, Nombre FROM xt_gente WHERE Nombre IS NOT NULL ORDER BY Sys_PK");
    FillOptionList(&cnn(), &field, agents, QStringLiteral("Nombre"), QStringLiteral("Sys_PK"), {}, {}, false);
    ASSERT_EQ(field.List()->count(), 2);

    FillOptionList(&cnn(), &field, failing, QStringLiteral("Nombre"), QStringLiteral("Sys_PK"), {}, {}, true);
    EXPECT_EQ(optionsOf(field), QStringList({"Ana=1", "Luis=2"})) << "appending keeps the earlier options";

    FillOptionList(&cnn(), &field, agents, QStringLiteral("Nombre"), QStringLiteral("Sys_PK"), {}, {}, true);
    // Appending does not look for keys already present, so the same rows appear twice.
    EXPECT_EQ(optionsOf(field), QStringList({"Ana=1", "Luis=2", "Ana=1", "Luis=2"})) << "a second query goes after";

    FillOptionList(&cnn(), &field, failing, QStringLiteral("Nombre"), QStringLiteral("Sys_PK"), {}, {}, false);
    EXPECT_EQ(field.List()->count(), 0);
    EXPECT_EQ(field.SelectedKey(), 0);

    FillOptionList(nullptr, &field, agents, QStringLiteral("Nombre"), QStringLiteral("Sys_PK"), {}, {}, false);
    EXPECT_EQ(field.List()->count(), 0) << "no connection fills nothing";
    // There is nothing to compare for a null field; the check is that the call returns.
    FillOptionList(&cnn(), nullptr, agents, QStringLiteral("Nombre"), QStringLiteral("Sys_PK"), {}, {}, false);
}

// A caller gets null for no rows, an unknown table, bad syntax and no connection alike, so a
// recordset that is not null has a current row that can be read at once.
TEST_F(ListFillDbTest, OpenRecordsetGivesRowsOnTheFirstOrNone)
{
    EXPECT_EQ(OpenRecordset(&cnn(), QStringLiteral("SELECT Sys_PK FROM xt_gente WHERE Sys_PK > 99")), nullptr);
    EXPECT_EQ(OpenRecordset(&cnn(), failing), nullptr);
    EXPECT_EQ(OpenRecordset(&cnn(), QStringLiteral("SELEC mal escrito")), nullptr);
    EXPECT_EQ(OpenRecordset(nullptr, persons), nullptr);
    const auto rs = OpenRecordset(&cnn(), persons);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->State(), 1);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Value(QStringLiteral("Nombre")).toString(), "Ana");
}

TEST_F(ListFillDbTest, FillListAddsFromTheCurrentRowToTheEndWithKeysAsData)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("ya estaba"), 77);
    QListWidget list;
    auto rs = OpenRecordset(&cnn(), persons);
    ASSERT_NE(rs, nullptr);
    // Moves past Ana, so filling starts at García and adds two entries after the one already
    // there: 1 + 2 = 3.
    rs->MoveNext();
    FillList(&combo, rs.get(), QStringLiteral("Sys_PK"), QStringLiteral("Paterno"));
    EXPECT_TRUE(rs->eof()) << "the recordset is left at its end";
    ASSERT_EQ(combo.count(), 3) << "the list is not emptied first";
    EXPECT_EQ(combo.itemText(1), "García");
    EXPECT_EQ(combo.itemData(1).toInt(), 2);
    EXPECT_EQ(combo.itemText(2), "");
    EXPECT_EQ(combo.itemData(2).toInt(), 3);
    EXPECT_EQ(combo.itemData(0).toInt(), 77);

    FillList(&combo, rs.get(), QStringLiteral("Sys_PK"), QStringLiteral("Paterno"));
    EXPECT_EQ(combo.count(), 3) << "a recordset at its end adds nothing";

    // The fills before left the recordset at its end, so it must be moved back to give its rows
    // again.
    rs->MoveFirst();
    FillList(&list, rs.get(), QStringLiteral("Sys_PK"), QStringLiteral("Nombre"));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), "Ana");
    // The key is kept under `Qt::UserRole`, the same role `itemData` reads by default on the combo
    // box.
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toInt(), 2);

    rs->Close();
    FillList(&list, rs.get(), QStringLiteral("Sys_PK"), QStringLiteral("Nombre"));
    FillList(&list, nullptr, QStringLiteral("Sys_PK"), QStringLiteral("Nombre"));
    EXPECT_EQ(list.count(), 3) << "a closed recordset or none adds nothing";
}

} // namespace
