/*
 * Drives the recipe's group grid through simulated typing and picking, and checks the shown costs,
 * the corrections and what reaches the database. The fixture fills a small database and loads one
 * recipe; a control is then bound to that recipe's own row collection. Edits pass through the grid
 * helper, the control recosts the row and signals its direct cost, GetData gathers the rows into
 * the collection, and only the recipe's Update writes them. Expected messages have to be scripted
 * before the action that raises them.
 */
#include "backoffice/dishform/CtrRecetaVariable.h"
#include "backoffice/dishform/tests/GridTesting.h"

#include "framework/datacore/DataRoot.h"
#include "framework/entities/Entities.h"
#include "framework/widgets/Tablestrip.h"


#include <memory>

namespace {

using dishform::CtrRecetaVariable;
using dishform_testing::GridHand;

class VariableGridDbTest : public testing_support::DatabaseTest
{
protected:
    // The expected costs below come from these rows, so changing a number here changes them.
    // Guarniciones averages 20 direct, 2 labour, 5 indirect and 10 last cost; Salsas has one
    // product costing 7.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        root.setADOCnn(&cnn());
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Producto (Sys_PK, Codigo, Descripcion, IClase) "
                                                 "VALUES (1, 'COMBO', 'Combo del día', 2)")));
        // Bebidas and Postres get no products further down. The tests use them as groups that
        // exist but cannot be costed.
        for (const auto& [key, name] : {std::pair{1, "Guarniciones"}, std::pair{2, "Bebidas"},
                                        std::pair{3, "Salsas"}, std::pair{4, "Postres"}})
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GrupoProductos (Sys_PK, Nombre) VALUES (?,?)"),
                                      {key, QLatin1String(name)}));
        // Guarniciones: direct costs 10, 20, 30; labour 1, 2, 3; indirect
        // 4, 5, 6; last costs 8, 9, 13. Salsas: one product.
        const struct
        {
            // The three costs in group 1 differ from each other and have whole averages, so a
            // result tells which column was averaged: 60 / 3 = 20, 6 / 3 = 2, 15 / 3 = 5, 30 / 3 =
            // 10.
            int key, group;
            double direct, labour, indirect, last;
        } products[] = {{10, 1, 10, 1, 4, 8}, {11, 1, 20, 2, 5, 9}, {12, 1, 30, 3, 6, 13}, {13, 3, 7, 0.5, 0.25, 6}};
        for (const auto& p : products) {
            ASSERT_TRUE(cnn().Execute(
                QStringLiteral("INSERT INTO Producto (Sys_PK, Codigo, Descripcion, IClase, CDirecto, CManoObra, "
                               "CIndirecto, CostoUltimo) VALUES (?,?,?,4,?,?,?,?)"),
                {p.key, QStringLiteral("P%1").arg(p.key), QStringLiteral("Producto %1").arg(p.key), p.direct,
                 p.labour, p.indirect, p.last}))
                << cnn().lastErrorText().toStdString();
            ASSERT_TRUE(cnn().Execute(
                QStringLiteral("INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (?,?)"),
                {p.group, p.key}));
        }
        recipe = std::make_unique<entities::Producto>();
        ASSERT_TRUE(recipe->LoadFromADOConnection(1, QString(), &cnn(), 1));
    }

    // Stores a row directly under recipe 1, past the control. Labour and indirect are fixed at 1
    // and 2, which differ from any average in the fixture, so a test can see that stored costs are
    // shown as they are.
    void addRow(const QString& description, int group, double factor, double minimum, double maximum, int rule,
                double direct)
    {
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO IVariable (FK_Producto_IVariables, Descripcion, Grupo, Factor, Minimo, Maximo, "
                           "PAdicional, CDirectoProm, CManoObraProm, CIndirectoProm) VALUES (1,?,?,?,?,?,?,?,1,2)"),
            {description, group, factor, minimum, maximum, rule, direct}))
            << cnn().lastErrorText().toStdString();
    }

    // Binds the control to the recipe's own collection, so what GetData gathers is what
    // recipe->Update() later saves. The object is set before InitInterface, and rows are loaded
    // before ShowData. With existing false the stored rows are not loaded and the grid starts
    // blank.
    std::unique_ptr<CtrRecetaVariable> open(bool existing = true)
    {
        auto ctr = std::make_unique<CtrRecetaVariable>();
        ctr->resize(1000, 600);
        ctr->setDecPreMontos(2);
        ctr->setFormatoMontos(QStringLiteral("#,##0.00"));
        ctr->SetObject(recipe->IVariables(), &root);
        ctr->InitInterface();
        ctr->show();
        if (existing) {
            recipe->IVariables()->load();
            ctr->ShowData();
        } else {
            ctr->Clear();
        }
        return ctr;
    }

    // Passes the raw column value through a Field to read it as currency, so the comparison does
    // not depend on how the database returns money.
    double money(const char* sql)
    {
        return db::Field(QString(), db::adVariant, scalar(QString::fromUtf8(sql))).asCurrency().toDouble();
    }

    // How many times the control told its direct cost.
    struct Told
    {
        // The lambda keeps this object's address, so a Told must stay where it was built and
        // outlive any signal it is to count.
        explicit Told(CtrRecetaVariable& ctr)
        {
            QObject::connect(&ctr, &CtrRecetaVariable::OnCDirectoChange, &ctr, [this](Currency&) { ++n; });
        }
        int count() const { return n; }
        void clear() { n = 0; }
        int n = 0;
    };

    // A cell as an editor leaves it, without the grid's rules.
    static void write(CtrRecetaVariable& ctr, int row, const char* field, const QVariant& value)
    {
        GridHand grid(ctr.grid());
        grid.rows()->setData(grid.rows()->index(row, grid.column(QLatin1String(field))), value, Qt::EditRole);
    }

    testing_support::TemporaryFolders folders;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    // The control is given this object's address, so it must live as long as any control opened on
    // it.
    datacore::DataRoot root;
    std::unique_ptr<entities::Producto> recipe;
};

TEST_F(VariableGridDbTest, ARecipeShowsItsGroupRowsToppedUpToSixteen)
{
    // Three stored rows are filled up with blanks to 16, while 15 and 20 show exactly as many rows
    // as are stored.
    const struct
    {
        int stored;
        int rows;
    } cases[] = {{3, 16}, {15, 15}, {20, 20}};
    for (const auto& c : cases) {
        // The cases share one database, so rows of the previous case must go first or they would
        // be counted again.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM IVariable")));
        // Groups cycle through 1, 2, 3 and codes through 0 to 4, so the first three rows show a
        // different group and code each. Direct costs run 10, 11, 12 and on.
        for (int i = 0; i < c.stored; ++i)
            addRow(QStringLiteral("Elección %1").arg(i + 1), 1 + i % 3, 2, 1, 2, i % 5, 10 + i);
        // Built by hand instead of through open(), because the listener has to be connected before
        // ShowData announces the cost.
        auto ctr = std::make_unique<CtrRecetaVariable>();
        QList<double> told;
        QObject::connect(ctr.get(), &CtrRecetaVariable::OnCDirectoChange,
                         [&told](Currency& value) { told << value.toDouble(); });
        ctr->setDecPreMontos(2);
        ctr->SetObject(recipe->IVariables(), &root);
        ctr->InitInterface();
        recipe->IVariables()->load();
        ctr->ShowData();
        GridHand grid(ctr->grid());
        EXPECT_EQ(grid.rowCount(), c.rows) << c.stored;
        EXPECT_EQ(grid.text(0, "Grupo"), "Guarniciones");
        EXPECT_EQ(grid.text(1, "Grupo"), "Bebidas");
        EXPECT_EQ(grid.text(0, "Descripcion"), "Elección 1");
        EXPECT_EQ(grid.text(0, "Factor"), "2.00");
        EXPECT_EQ(grid.text(1, "ImpAdicional"), "Sumatoria");
        EXPECT_EQ(grid.text(2, "ImpAdicional"), "") << "code 2 has no text";
        EXPECT_EQ(grid.text(0, "CDirecto"), "10.00");
        // The stored 1 and 2 appear, not the group averages 2 and 5: showing a recipe does not
        // cost its rows again.
        EXPECT_EQ(grid.text(0, "CManoObra"), "1.00");
        EXPECT_EQ(grid.text(0, "CIndirecto"), "2.00");
        EXPECT_EQ(grid.text(c.stored, "Grupo"), "");
        // 10 + 11 + ... for the stored rows.
        const double total = c.stored * 10 + c.stored * (c.stored - 1) / 2.0;
        // The total is announced once for the whole load, not row by row. For 3 rows it is 30 + 3
        // = 33, for 15 it is 255, for 20 it is 390.
        EXPECT_EQ(told, QList<double>{total});
        EXPECT_DOUBLE_EQ(ctr->CostoDirecto(), total);

        // Clearing keeps the cost and says nothing; so does ReloadControls.
        told.clear();
        ctr->ReloadControls();
        EXPECT_EQ(grid.text(0, "Grupo"), "Guarniciones");
        EXPECT_EQ(grid.rowCount(), c.rows);
        ctr->Clear();
        // Clear goes back to 16 blank rows whatever the count was before, even from 15 or 20.
        EXPECT_EQ(grid.rowCount(), 16);
        EXPECT_EQ(grid.text(0, "Grupo"), "");
        EXPECT_DOUBLE_EQ(ctr->CostoDirecto(), total);
        EXPECT_TRUE(told.isEmpty());
        EXPECT_EQ(ctr->appName(), "Tolvena Ardel");
    }

    // A handler may change the value the control keeps.
    auto ctr = open(false);
    // The signal passes the amount by reference, and the control keeps what the handler leaves in
    // it: the pick costs 20, yet CostoDirecto() returns 99.
    QObject::connect(ctr.get(), &CtrRecetaVariable::OnCDirectoChange,
                     [](Currency& value) { value = Currency::fromUnits(99); });
    GridHand grid(ctr->grid());
    grid.pick(0, "Grupo", "Guarniciones");
    EXPECT_DOUBLE_EQ(ctr->CostoDirecto(), 99);
}

TEST_F(VariableGridDbTest, ChoosingAGroupSetsTheRowAndCostsItFromTheGroupsProducts)
{
    auto ctr = open(false);
    GridHand grid(ctr->grid());
    Told told(*ctr);
    // Picking a group fills the blank row with defaults of 1 and then costs it. Three cost cells
    // change, but the direct cost is announced once.
    grid.pick(0, "Grupo", "Guarniciones");
    EXPECT_EQ(grid.text(0, "Minimo"), "1.00");
    EXPECT_EQ(grid.text(0, "Maximo"), "1.00");
    EXPECT_EQ(grid.text(0, "Factor"), "1.00");
    EXPECT_EQ(grid.text(0, "ImpAdicional"), "Ninguno");
    EXPECT_EQ(grid.text(0, "CDirecto"), "20.00");
    EXPECT_EQ(grid.text(0, "CManoObra"), "2.00");
    EXPECT_EQ(grid.text(0, "CIndirecto"), "5.00");
    EXPECT_EQ(told.count(), 1);
    EXPECT_DOUBLE_EQ(ctr->CostoDirecto(), 20);

    // Factor 2 and at most 1.5: the average 20 × 2 × 1.5.
    grid.type(0, "Factor", "2");
    grid.type(0, "Maximo", "1.5");
    EXPECT_EQ(grid.text(0, "CDirecto"), "60.00");
    // Labour and indirect scale by the same factor and maximum as the direct cost: 2 × 3 = 6 and 5
    // × 3 = 15.
    EXPECT_EQ(grid.text(0, "CManoObra"), "6.00");
    EXPECT_EQ(grid.text(0, "CIndirecto"), "15.00");
    dishform_testing::snapshot(*ctr, QStringLiteral("CtrRecetaVariable"));

    // A product without a direct cost: the average last cost 10 × 2 × 1.5.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CDirecto = 0 WHERE Sys_PK = 11")));
    // Typing the same maximum again is what makes the row read the changed product. One zero
    // direct cost moves the whole group to last costs, (8 + 9 + 13) / 3 = 10; replacing only that
    // product's cost would give 49 instead of 30. Labour has no such switch.
    grid.type(0, "Maximo", "1.5");
    EXPECT_EQ(grid.text(0, "CDirecto"), "30.00");
    EXPECT_EQ(grid.text(0, "CManoObra"), "6.00");

    // Below 1 the maximum costs as 1; the cell keeps what was typed.
    grid.type(0, "Minimo", "0");
    grid.type(0, "Maximo", "0.5");
    EXPECT_EQ(grid.text(0, "Maximo"), "0.50");
    EXPECT_EQ(grid.text(0, "CDirecto"), "20.00");

    // Another group starts the row's choices again.
    grid.type(0, "Maximo", "3");
    grid.type(0, "Minimo", "2");
    grid.pick(0, "Grupo", "Salsas");
    EXPECT_EQ(grid.text(0, "Minimo"), "1.00");
    EXPECT_EQ(grid.text(0, "Maximo"), "1.00");
    EXPECT_EQ(grid.text(0, "ImpAdicional"), "Ninguno");
    EXPECT_EQ(grid.text(0, "CDirecto"), "14.00");  // 7 × factor 2
    EXPECT_DOUBLE_EQ(ctr->CostoDirecto(), 14);
}

TEST_F(VariableGridDbTest, TheEditingRulesCorrectACellAndSayWhy)
{
    auto ctr = open(false);
    GridHand grid(ctr->grid());
    grid.pick(0, "Grupo", "Guarniciones");
    // Leaves room between minimum and maximum, so the minimum of 5 below is cut to 3 rather than
    // to the default 1.
    grid.type(0, "Maximo", "3");
    Told told(*ctr);
    const struct
    {
        const char* field;
        const char* typed;
        const char* message;
        const char* becomes;
        // How often the direct cost is announced: correcting a factor or maximum costs the row
        // again, correcting a minimum does not, as it plays no part in the cost.
        int recosted;
    } cases[] = {
        {"Factor", "0", "Factor incorrecto", "1.00", 1},
        {"Minimo", "-1", "El valor mínimo debe ser mayor o igual a cero", "0.00", 0},
        {"Minimo", "5", "El valor mínimo debe ser menor o igual que el máximo", "3.00", 0},
        {"Maximo", "", "El valor máximo debe ser mayor o igual al mínimo", "3.00", 1},
        {"Maximo", "2", "El valor máximo debe ser mayor o igual al mínimo", "3.00", 1},
    };
    // The cases work on the same row in order. The third leaves the minimum at 3, which is why an
    // empty maximum and a maximum of 2 both come back as 3 afterwards.
    for (const auto& c : cases) {
        told.clear();
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        grid.type(0, QLatin1String(c.field), QLatin1String(c.typed));
        EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Information);
        EXPECT_EQ(grid.text(0, QLatin1String(c.field)), c.becomes) << c.field << " " << c.typed;
        EXPECT_EQ(told.count(), c.recosted) << c.field << " " << c.typed;
    }
    // Costed with the maximum the cell took: 20 × 1 × 3.
    EXPECT_EQ(grid.text(0, "CDirecto"), "60.00");

    // Letters never reach a number cell; the description and the extra
    // amount have no rule.
    told.clear();
    grid.type(0, "Factor", "dos");
    EXPECT_EQ(grid.text(0, "Factor"), "1.00");
    grid.type(0, "Descripcion", "Guarnición a elegir");
    grid.type(0, "ImpAdicional", "El más caro");
    EXPECT_EQ(grid.text(0, "ImpAdicional"), "El más caro");
    EXPECT_EQ(told.count(), 1) << "only the factor was costed again";
}

TEST_F(VariableGridDbTest, AGroupWithoutProductsCostsNothingAndSaysSoForEachCost)
{
    auto ctr = open(false);
    GridHand grid(ctr->grid());
    // Each of the three costs fails on its own, so three messages must be scripted for a single
    // pick.
    for (const char* column : {"CDirecto", "CManoObra", "CIndirecto"})
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al obtener costo ") + QLatin1String(column));
    grid.pick(0, "Grupo", "Bebidas");
    for (const char* column : {"CDirecto", "CManoObra", "CIndirecto"})
        EXPECT_EQ(grid.text(0, QLatin1String(column)), "0.00") << column;
    EXPECT_DOUBLE_EQ(ctr->CostoDirecto(), 0);
}

TEST_F(VariableGridDbTest, CollectingTheRowsRefusesAnIncompleteRowAndStoresNothingUntilSaved)
{
    // This stored row is loaded into row 0 and then typed over, so its later disappearance from
    // the table shows that saving replaced it.
    addRow(QStringLiteral("Antes"), 3, 1, 1, 1, 0, 7);
    auto ctr = open(true);
    GridHand grid(ctr->grid());
    grid.pick(0, "Grupo", "Guarniciones");
    grid.type(0, "Descripcion", "Guarnición");
    // Capitals still match the known text: this is stored as code 3. A text that matches none,
    // like "Doble" below, is stored as 0.
    grid.type(0, "ImpAdicional", "EL MÁS CARO");
    grid.pick(1, "Grupo", "Salsas");
    grid.type(1, "Descripcion", "Salsa");
    grid.type(1, "ImpAdicional", "Doble");
    // What typing cannot leave empty (the rules fill it), a row may still
    // lack.
    const struct
    {
        const char* field;
        const char* message;
    } missing[] = {{"Factor", "Aun no ha indicado el valor del campo factor para el grupo Guarniciones"},
                   {"Minimo", "Aun no ha indicado el valor del campo mínimo para el grupo Guarniciones"},
                   {"Maximo", "Aun no ha indicado el valor del campo máximo para el grupo Guarniciones"},
                   {"ImpAdicional", "Aun no ha indicado el valor del campo Importe adicional para el grupo Guarniciones"},
                   {"Descripcion", "Aun no ha indicado el valor del campo descripción para el grupo Guarniciones"}};
    for (const auto& m : missing) {
        // Picking the group and typing the description again refills the row, so only the field
        // blanked in this pass is missing.
        grid.pick(2, "Grupo", "Guarniciones");
        grid.type(2, "Descripcion", "Otra");
        write(*ctr, 2, m.field, QVariant());
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(m.message));
        EXPECT_FALSE(ctr->GetData()) << m.field;
        // The count stays 2 through all five passes, so each collection starts afresh instead of
        // adding to the last one, and it stops at the incomplete row.
        EXPECT_EQ(recipe->IVariables()->Count(), 2) << "the rows above are collected";
    }
    // A row with a description but no group is refused too, and the message names it by its
    // description.
    write(*ctr, 2, "Grupo", QVariant());
    grid.type(2, "Descripcion", "Sin grupo");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Aun no ha indicado el grupo para el elemento Sin grupo"));
    EXPECT_FALSE(ctr->GetData());

    // A group gone since it was chosen.
    grid.type(2, "Descripcion", "");
    for (const char* column : {"CDirecto", "CManoObra", "CIndirecto"})  // the group has no products
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al obtener costo ") + QLatin1String(column));
    grid.pick(2, "Grupo", "Postres");
    grid.type(2, "Descripcion", "Postre");
    // The grid still shows Postres, but collecting looks the group up again, so a group deleted
    // meanwhile is noticed there.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM GrupoProductos WHERE Sys_PK = 4")));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cargar grupo "));
    EXPECT_FALSE(ctr->GetData());
    EXPECT_EQ(count("IVariable", "Descripcion = 'Antes'"), 1) << "a refused collection leaves the stored rows";

    // Complete rows are stored as typed when the recipe is saved.
    write(*ctr, 2, "Grupo", QVariant());
    grid.type(2, "Descripcion", "");
    ASSERT_TRUE(ctr->GetData());
    // Only this call reaches the table. It stores the two collected rows and removes the earlier
    // one.
    ASSERT_TRUE(recipe->Update()) << recipe->lastErrDescrip.toStdString();
    EXPECT_EQ(count("IVariable"), 2);
    EXPECT_EQ(count("IVariable", "Descripcion = 'Antes'"), 0);
    EXPECT_EQ(scalar("SELECT PAdicional FROM IVariable WHERE Descripcion = 'Guarnición'").toInt(), 3);
    EXPECT_EQ(scalar("SELECT PAdicional FROM IVariable WHERE Descripcion = 'Salsa'").toInt(), 0);
    // The group is stored by its key, 3, not by the name shown in the cell.
    EXPECT_EQ(scalar("SELECT Grupo FROM IVariable WHERE Descripcion = 'Salsa'").toInt(), 3);
    // Both rows kept factor and maximum at 1, so the stored costs equal the plain group averages
    // 20, 5 and 2.
    EXPECT_DOUBLE_EQ(money("SELECT CDirectoProm FROM IVariable WHERE Descripcion = 'Guarnición'"), 20);
    EXPECT_DOUBLE_EQ(money("SELECT CIndirectoProm FROM IVariable WHERE Descripcion = 'Guarnición'"), 5);
    EXPECT_DOUBLE_EQ(money("SELECT CManoObraProm FROM IVariable WHERE Descripcion = 'Guarnición'"), 2);
    EXPECT_DOUBLE_EQ(scalar("SELECT Maximo FROM IVariable WHERE Descripcion = 'Salsa'").toDouble(), 1);
}

} // namespace
