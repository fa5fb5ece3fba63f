// The foreign-key selector over rows read by page: the row of a key, the
// pick list a page at a time, a person's choice by touch or by code, and
// the refusals.
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/FKSelector.h"
#include "framework/widgets/TouchButton.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using widgets::eFKSelector;
using widgets::SelectorRows;
using widgets::SelectorRowsModel;

// Ends in a semicolon, which tests that add a WHERE must chop off first. It has no ORDER BY, so
// the order seen in the pick list comes from the selector.
const char* const kPersons = "SELECT Sys_PK, IFNULL(Codigo, '') AS Codigo, CONCAT(IFNULL(Nombre, ''), ' ', "
                             "IFNULL(Apellido1, '')) AS Nombre FROM Persona;";

// Starts every test from exactly three persons with keys 1 to 3, so row counts and sort positions
// can be stated as plain numbers.
class FKSelectorDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, as the statements below need its connection.
        DatabaseTest::SetUp();
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Persona")));
        for (const auto& [key, code, name, surname] :
             {std::tuple{1, "P01", "Luis", "Zamora"}, std::tuple{2, "P02", "Ana", "Ruiz"},
              std::tuple{3, "P03", "Beto", "Cruz"}})
            addPerson(key, QLatin1String(code), QLatin1String(name), QLatin1String(surname));
    }
    // The code also fills AutoID. A failed insert ends only this helper, not the test that called
    // it, but the failure is still recorded with the engine's error text.
    void addPerson(qint64 key, const QString& code, const QString& name, const QString& surname)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Persona (Sys_PK, Codigo, Nombre, Apellido1, AutoID) VALUES "
                                                 "(?,?,?,?,?)"),
                                  {key, code, name, surname, code}))
            << cnn().lastErrorText().toStdString();
    }
    std::shared_ptr<SelectorRows> persons(const QString& sql = QLatin1String(kPersons), QVariantList values = {})
    {
        return std::make_shared<SelectorRows>(&cnn(), sql, values);
    }
    // Key, code and name as the field shows them, so one comparison catches a part that was not
    // updated with the others.
    static QStringList shown(const eFKSelector& field)
    {
        return {QString::number(field.Value()), field.codeBox()->text(), field.nameButton()->text()};
    }
};

// A key the rows do not hold leaves the field at 0 with empty texts, not at the key that was asked
// for. The cases run on one field, so each also checks that nothing of the previous row stays
// behind.
TEST_F(FKSelectorDbTest, ShowsTheRowOfAKeyAndNoneForAKeyItsRowsDoNotHold)
{
    eFKSelector field(QStringLiteral("Contacto:"));
    field.setRows(persons());
    const struct
    {
        qint64 key;
        QStringList expected;
    } cases[] = {
        {2, {"2", "P02", "Ana Ruiz"}},
        {999, {"0", "", ""}},
        {3, {"3", "P03", "Beto Cruz"}},
        {0, {"0", "", ""}},
    };
    for (const auto& c : cases) {
        field.setValue(c.key);
        EXPECT_EQ(shown(field), c.expected) << c.key;
    }
    // New rows that still hold the key keep it; rows without it show none.
    field.setValue(2);
    // The value is bound to the placeholder. Key 2 passes "< 3" and stays chosen, while "> 2" in
    // the next call leaves it out and empties the field.
    field.setRows(persons(QLatin1String(kPersons).chopped(1) + QStringLiteral(" WHERE Sys_PK < ?"), {3}));
    EXPECT_EQ(shown(field), (QStringList{"2", "P02", "Ana Ruiz"}));
    field.setRows(persons(QLatin1String(kPersons).chopped(1) + QStringLiteral(" WHERE Sys_PK > ?"), {2}));
    EXPECT_EQ(shown(field), (QStringList{"0", "", ""}));
    // The defaults of a field nobody has configured; the name's caption comes before the code's.
    EXPECT_EQ(field.CodeWidth(), 30);
    EXPECT_EQ(field.ListCaptions(), "Nombre;Código");
}

TEST_F(FKSelectorDbTest, ThePickListReadsAPageAtATimeByNameAndFiltersTheTextAsTyped)
{
    // 117 rows here, the two below and the three from SetUp make 122, enough for two full pages
    // and a part of a third.
    for (int i = 0; i < 117; ++i)
        addPerson(100 + i, QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Mario"),
                  QStringLiteral("Nava %1").arg(i, 3, 10, QLatin1Char('0')));
    // A pair that tells a literal "50%" from a wildcard, which would match "500" as well.
    addPerson(300, QStringLiteral("D1"), QStringLiteral("Descuento"), QStringLiteral("50%"));
    addPerson(301, QStringLiteral("D2"), QStringLiteral("Descuento"), QStringLiteral("500"));

    SelectorRowsModel model(persons(), {QStringLiteral("Nombre"), QStringLiteral("Código")});
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Nombre");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Código");
    // Only the first page of 50 is read at the start. The first row is key 2 because the list is
    // sorted by name, not by key.
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_EQ(model.index(0, 0).data().toString(), "Ana Ruiz");
    EXPECT_EQ(model.index(0, 1).data().toString(), "P02");
    EXPECT_EQ(model.keyAt(0), 2);
    // The second page brings the count to 100 and the last one adds the remaining 22, after which
    // there is nothing more to fetch.
    for (int expected : {100, 122}) {
        ASSERT_TRUE(model.canFetchMore({}));
        model.fetchMore({});
        EXPECT_EQ(model.rowCount(), expected);
    }
    EXPECT_FALSE(model.canFetchMore({}));
    // Five names sort before the 117 added in the loop, so the last of those sits at row 5 + 116 =
    // 121.
    EXPECT_EQ(model.index(121, 0).data().toString(), "Mario Nava 116");

    // The filter ignores case, looks in the code as well as the name ("P0" is found only in
    // codes), and takes "%" and "_" literally: as a wildcard "_" would match every row, here it
    // matches none.
    const struct
    {
        const char* filter;
        QStringList names;
    } filters[] = {
        {"50%", {"Descuento 50%"}},
        {"cruz", {"Beto Cruz"}},
        {"P0", {"Ana Ruiz", "Beto Cruz", "Luis Zamora"}},
        {"_", {}},
    };
    for (const auto& f : filters) {
        // Each filter replaces the one before it, and the rows are read afresh from the first
        // page.
        model.setFilter(QString::fromUtf8(f.filter));
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, 0).data().toString();
        EXPECT_EQ(names, f.names) << f.filter;
    }
}

// One field goes through the whole sequence, so each step starts from the choice the step before
// left, and the count of Change signals runs on from step to step.
TEST_F(FKSelectorDbTest, APersonChoosesByTouchingARowOrTypingACodeAndALockedFieldRefusesBoth)
{
    eFKSelector field(QStringLiteral("Contacto:"));
    field.setRows(persons());
    field.resize(400, 100);
    field.show();
    QSignalSpy changes(&field, &eFKSelector::Change);

    ScriptedDialogs dialogs;
    // The script is registered before the click that opens the dialog. Inside it, the title is the
    // field's caption without its colon, and the typed text narrows the list to one row before
    // that row is touched.
    dialogs.expectDialog(QStringLiteral("dlgSeleccion"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Contacto");
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtBuscar")), QStringLiteral("zam"));
        auto* list = d.findChild<QTableView*>(QStringLiteral("lstFilas"));
        EXPECT_EQ(list->model()->rowCount(), 1);
        // One touch on a row is enough to choose it; no accept button is pressed.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        return d.result();
    });
    QTest::mouseClick(field.nameButton(), Qt::LeftButton);
    EXPECT_EQ(shown(field), (QStringList{"1", "P01", "Luis Zamora"}));
    EXPECT_EQ(changes.count(), 1);

    // Cancelled: nothing changes.
    dialogs.expectDialog(QStringLiteral("dlgSeleccion"), [](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(field.nameButton(), Qt::LeftButton);
    EXPECT_EQ(field.Value(), 1);

    QLineEdit* code = field.codeBox();
    // Selecting everything first makes the typed code replace the old one instead of being added
    // to it.
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("P03"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(shown(field), (QStringList{"3", "P03", "Beto Cruz"}));
    EXPECT_EQ(changes.count(), 2);

    ScriptedMessages messages;
    // An unknown code brings up this message, and the field goes back to the row it had, code box
    // included, without emitting Change.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existe el código \"ZZ\"."));
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("ZZ"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(shown(field), (QStringList{"3", "P03", "Beto Cruz"}));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(messages.allConsumed());

    // The lock stops both ways a person can choose. No dialog is scripted for the click on the
    // name, and the typed code leaves key 3 in place.
    field.setLocked(true);
    EXPECT_FALSE(field.nameButton()->isEnabled());
    QTest::mouseClick(field.nameButton(), Qt::LeftButton);
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("P02"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(field.Value(), 3);
    // The lock holds for the person only: the program can still set a key. Doing so does not emit
    // Change, so the count stays at 2, one for the touch and one for the typed code.
    field.setValue(2);
    EXPECT_EQ(shown(field), (QStringList{"2", "P02", "Ana Ruiz"}));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST_F(FKSelectorDbTest, AStatementOrFieldThatIsNotAPlainNameReadsNothing)
{
    // The first statement already ends in a semicolon, so the added text makes a second one.
    const SelectorRows twoStatements(&cnn(), QLatin1String(kPersons) + QStringLiteral(" DELETE FROM Persona;"));
    // Here the statement is good but the name field carries SQL of its own, with "--" to comment
    // out whatever follows.
    const SelectorRows badField(&cnn(), QLatin1String(kPersons), {}, QStringLiteral("Sys_PK"),
                                QStringLiteral("Codigo"), QStringLiteral("Nombre FROM Persona --"));
    // Refused rows behave as empty ones: a page has no records, and a lookup by key or code finds
    // nothing even though key 1 and its code exist.
    for (const SelectorRows* rows : {&twoStatements, &badField}) {
        EXPECT_FALSE(rows->isValid());
        EXPECT_EQ(rows->page(0, 10).RecordCount(), 0);
        EXPECT_FALSE(rows->byKey(1));
        EXPECT_FALSE(rows->byCode(QStringLiteral("P01")));
    }
    // All three persons are still there, so the added DELETE never ran.
    EXPECT_EQ(count(QStringLiteral("Persona")), 3);
    // The same statement alone is accepted, which shows that its closing semicolon is not what
    // gets refused.
    EXPECT_TRUE(SelectorRows(&cnn(), QLatin1String(kPersons)).isValid());
    // The check of a statement tells one the engine refuses.
    EXPECT_TRUE(SelectorRows(&cnn(), QLatin1String(kPersons)).probe());
    // Nothing in this text shows that the table is absent; that takes asking the engine, which is
    // what probe is for.
    EXPECT_FALSE(SelectorRows(&cnn(), QStringLiteral("SELECT Sys_PK, Codigo, Nombre FROM NoSuchTable")).probe());
}

} // namespace
