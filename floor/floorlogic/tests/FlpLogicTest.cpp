/*
 * Runs FlpLogic against a real test database: what a save stores, what a load gives back, and what
 * stays when a save is refused or fails. Plans are written as plain data, turned into objects by
 * makePlan, saved, loaded again and compared as lists of text lines from describe. The failure
 * tests take such a list before the attempt and expect the same one afterwards. The fixture joins
 * one root, one user manager and one FlpLogic, with admin logged in. Many tests also check that
 * the root has its own connection back, since load and save borrow it.
 */
#include "floor/floorlogic/FlpLogic.h"

#include "data/seatbase/Seatbase.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using floorlogic::cMesa;
using floorlogic::cZona;
using floorlogic::cZonas;
using floorlogic::FlpLogic;

namespace {

// Fields are filled by position in the brace lists below, so their order matters: width comes
// before height, and the two 16-bit numbers follow. There is no key, as the database gives it.
struct TableData
{
    QString id;
    int x, y, w, h;
    qint16 personas, bandera;
    QString mesero, notas;
};

struct ZoneData
{
    QString id;
    int color;
    bool fumar;
    QString notas, mesero, archivo;
    QList<TableData> tables;
};

// Builds the object tree in the order given, without sorting. Keys keep their initial 0, and the
// caller owns the plan and through it the zones and tables.
std::unique_ptr<cZonas> makePlan(const QList<ZoneData>& zones)
{
    auto plan = std::make_unique<cZonas>();
    for (const ZoneData& z : zones) {
        cZona* zona = plan->Add();
        zona->setID(z.id);
        zona->Color = z.color;
        zona->Fumar = z.fumar;
        zona->Notas = z.notas;
        zona->Mesero = z.mesero;
        zona->ArchivoImagen = z.archivo;
        for (const TableData& t : z.tables) {
            cMesa* mesa = zona->Mesas()->Add();
            mesa->setID(t.id);
            mesa->X = t.x;
            mesa->Y = t.y;
            mesa->W = t.w;
            mesa->H = t.h;
            mesa->Personas = t.personas;
            mesa->Bandera = t.bandera;
            mesa->Mesero = t.mesero;
            mesa->Notas = t.notas;
        }
    }
    return plan;
}

// The plan as text, zone by zone and table by table, every member but the
// keys: what a load gives back is compared with what was saved in one go.
QStringList describe(const cZonas& plan)
{
    QStringList lines;
    for (const cZona* z : plan.items()) {
        // The three texts go in through one arg call, so a percent sign with a digit inside a note
        // is not taken for the marker of the next text.
        lines << QStringLiteral("zona %1 color=%2 fumar=%3 notas=%4 mesero=%5 archivo=%6")
                     .arg(z->ID())
                     .arg(z->Color)
                     .arg(z->Fumar)
                     .arg(z->Notas, z->Mesero, z->ArchivoImagen);
        // Each zone line is followed by its table lines, so OldPlan gives five lines: two zones
        // and three tables. Order counts in the comparison.
        for (const cMesa* m : z->Mesas()->items())
            lines << QStringLiteral("  mesa %1 x=%2 y=%3 w=%4 h=%5 personas=%6 bandera=%7 mesero=%8 notas=%9")
                         .arg(m->ID())
                         .arg(m->X)
                         .arg(m->Y)
                         .arg(m->W)
                         .arg(m->H)
                         .arg(m->Personas)
                         .arg(m->Bandera)
                         .arg(m->Mesero, m->Notas);
    }
    return lines;
}

// TER stands before BAR here, but a load sorts by ID and gives BAR first. Tests therefore compare
// with what stored() returned earlier, not with a description of this list.
const QList<ZoneData> OldPlan = {
    {"TER", 0x00C0FFC0, true, "Al aire libre", "W01", "/planos/terraza.png",
     {{"T1", 10, 20, 1, 1, 4, 1, "", ""}, {"T2", 30, 20, 2, 1, 6, 2, "W02", "junto a la fuente"}}},
    {"BAR", 0x00FFFFFF, false, "", "", "", {{"B1", 5, 5, 1, 1, 2, 0, "", ""}}},
};

// With a single zone, sorting cannot change the order, so a load can be compared directly with
// describe of the plan saved.
const QList<ZoneData> NewPlan = {
    {"SAL", 0x00808080, false, "Salón", "", "", {{"S1", 0, 0, 1, 1, 4, 3, "", ""}}},
};

// The logic object is declared last and so destroyed first, before the user manager and the root
// it points to.
class FlpLogicDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The hash cost is a process-wide setting: it is lowered before the base set-up so that
        // hashing from here on is quick, and TearDown raises it again for the tests that follow.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        DatabaseTest::SetUp();
        // A fatal failure in the base set-up only returns from that function. Without this check
        // the lines below would go on to use a connection that may not exist.
        if (HasFatalFailure())
            return;
        users.SetConnection(&cnn());
        // Nobody stands by to authorise: a refusal is final.
        users.setSupervisorPrompt([](const QString&, const QString&) { return std::nullopt; });
        // Taken before the first load or save, this is the connection the root must hold again
        // after each of them.
        ownConnection = root.ADOCnn();
        ASSERT_TRUE(logic.SetObjects(&root));
        logic.SetUserManagment(&users);
        logIn("admin");
    }

    void TearDown() override
    {
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        DatabaseTest::TearDown();
    }

    void logIn(const char* user)
    {
        // The test accounts use their name as password, so one argument serves for both.
        const QString name = QString::fromUtf8(user);
        ASSERT_TRUE(users.Login()->Login(name, name)) << users.Login()->LastError().toStdString();
    }

    // Stores a plan as the starting point (the save itself is tested here,
    // so a failing one stops the test).
    void store(const QList<ZoneData>& zones)
    {
        auto plan = makePlan(zones);
        ASSERT_TRUE(logic.SaveToDB(plan.get(), &cnn())) << logic.LastErrorDescript.toStdString();
    }

    // Reads through LoadFromDB itself, on whichever connection is given. A failed load records a
    // failure and yields one marker line, so the comparison that follows does not dereference a
    // null plan.
    QStringList stored(db::Connection& connection)
    {
        auto plan = logic.LoadFromDB(&connection);
        EXPECT_NE(plan, nullptr);
        return plan ? describe(*plan) : QStringList{QStringLiteral("(nada)")};
    }
    QStringList stored() { return stored(cnn()); }

    seatbase::Seatbase root;
    QPointer<db::Connection> ownConnection;
    gatekeep::UserManager users;
    FlpLogic logic;
};

TEST_F(FlpLogicDbTest, ASavedPlanLoadsBackWholeWithZonesSortedByID)
{
    // The IDs are chosen to show the order: "b" before "A" sorts as A, b, C when case is ignored,
    // while a comparison by character code would put "b" last. The tables B2, B1, B10 are in no
    // sorted order, so any sorting of tables would show. A zone without tables, a negative
    // position and a zero size are included too.
    const QList<ZoneData> zones = {
        {"b", 0x00123456, true, "Notas de b", "W09", "C:\\planos\\b.bmp",
         {{"B2", 90, -5, 2, 3, 8, 4, "W01", "esquina"}, {"B1", 0, 100, 1, 1, 2, 0, "", ""}, {"B10", 50, 50, 0, 0, 0, 1, "", ""}}},
        {"A", 0, false, "", "", "", {}},
        {"C", 0x00FFFFFF, false, "", "", "", {{"C1", 1, 2, 1, 1, 4, 2, "", ""}}},
    };
    auto plan = makePlan(zones);
    ASSERT_TRUE(logic.SaveToDB(plan.get(), &cnn())) << logic.LastErrorDescript.toStdString();
    EXPECT_EQ(logic.LastErrorCode, 0);
    EXPECT_EQ(root.ADOCnn(), ownConnection) << "the root gets its connection back";
    // Three zones, with three, none and one table: four table rows in all.
    EXPECT_EQ(count("tlvnZona"), 3);
    EXPECT_EQ(count("tlvnMesa"), 4);
    for (const cZona* z : plan->items())
        EXPECT_EQ(z->Sys_PK, 0) << "saving does not write keys back";

    auto loaded = logic.LoadFromDB(&cnn());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(root.ADOCnn(), ownConnection);
    // Zones sorted by ID without regard to case; tables in the order saved.
    auto expected = makePlan({zones[1], zones[0], zones[2]});
    EXPECT_EQ(describe(*loaded), describe(*expected));
    for (const cZona* z : loaded->items()) {
        // describe leaves the keys out, so they are compared here with the row of the same ID.
        // That works because no ID occurs twice in this plan.
        EXPECT_EQ(z->Sys_PK, scalar("SELECT Sys_PK FROM tlvnZona WHERE ID = ?", {z->ID()}).toLongLong());
        for (const cMesa* m : z->Mesas()->items())
            EXPECT_EQ(m->Sys_PK, scalar("SELECT Sys_PK FROM tlvnMesa WHERE ID = ?", {m->ID()}).toLongLong());
    }
}

TEST_F(FlpLogicDbTest, StoredRowsLoadWithNullsAndOddValuesAsTheirInitialValues)
{
    // An invalid QVariant marks a column to be stored as Null. The last two fields are what the
    // load should make of it; Fumar is true for any value but zero, hence the -1.
    const struct
    {
        QVariant color, fumar;
        int loadedColor;
        bool loadedFumar;
    } zones[] = {
        {QVariant(), QVariant(), 0, false},   // Null colour is black, Null Fumar no smoking
        {0x00FF0000, 1, 0x00FF0000, true},
        {255, -1, 255, true},
        {0, 0, 0, false},
    };
    int n = 0;
    for (const auto& z : zones) {
        // Rows are written with plain SQL because a plan object cannot hold a Null colour. The
        // Null is bound with a type, and ++n numbers the zones Z1 to Z4, so sorting by ID keeps
        // them in array order.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO tlvnZona (ID, Color, Fumar, Notas) VALUES (?, ?, ?, ?)"),
                                  {QStringLiteral("Z%1").arg(++n), z.color.isValid() ? z.color : QVariant(QMetaType::fromType<int>()),
                                   z.fumar.isValid() ? z.fumar : QVariant(QMetaType::fromType<int>()),
                                   QVariant(QMetaType::fromType<QString>())}))
            << cnn().lastErrorText().toStdString();
    }
    // The database assigned this key on insert; the table row below needs it in IZona to belong to
    // Z1.
    const qint64 zone1 = scalar("SELECT Sys_PK FROM tlvnZona WHERE ID = ?", {"Z1"}).toLongLong();
    const QVariant null = QVariant(QMetaType::fromType<int>());
    // A stored ID with blanks around it, Null positions, a capacity beyond
    // 16 bits and Null texts.
    ASSERT_TRUE(cnn().Execute(
        QStringLiteral("INSERT INTO tlvnMesa (IZona, ID, X, Y, H, W, Personas, Bandera, Mesero, Notas) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {zone1, QStringLiteral("M1   "), null, 40, null, 2, 70000, -3, QVariant(QMetaType::fromType<QString>()),
         QVariant(QMetaType::fromType<QString>())}))
        << cnn().lastErrorText().toStdString();

    auto plan = logic.LoadFromDB(&cnn());
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const cZona* z = plan->Item(i + 1);
        EXPECT_EQ(z->ID(), QStringLiteral("Z%1").arg(i + 1));
        EXPECT_EQ(z->Color, zones[i].loadedColor) << i;
        EXPECT_EQ(z->Fumar, zones[i].loadedFumar) << i;
        EXPECT_EQ(z->Notas, QString()) << i;
    }
    EXPECT_EQ(describe(*plan).mid(1, 1),
              QStringList{"  mesa M1 x=0 y=40 w=2 h=0 personas=0 bandera=-3 mesero= notas="});

    // The Done-when search: " m1" finds the stored "M1" with its zone and place.
    const floorlogic::tpMesaDatos found = logic.BuscarMesa(QStringLiteral(" m1"), plan.get());
    ASSERT_NE(found.Mesa, nullptr);
    EXPECT_EQ(found.Mesa->ID(), "M1");
    EXPECT_EQ(found.Zona, plan->Item(1));
    EXPECT_EQ(found.Idx, 1);
}

TEST_F(FlpLogicDbTest, NoZonesIsAnEmptyPlanButAnUnreadableOneIsNothing)
{
    // Nothing has been stored yet, so the query succeeds with no rows. Callers rely on the
    // difference: an object with Count 0 means no zones, nullptr means the plan is unknown.
    auto empty = logic.LoadFromDB(&cnn());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Count(), 0);

    store(OldPlan);
    db::Connection closed;
    EXPECT_EQ(logic.LoadFromDB(&closed), nullptr) << "a connection never opened";
    EXPECT_EQ(logic.LoadFromDB(nullptr), nullptr);
    EXPECT_EQ(root.ADOCnn(), ownConnection) << "given back on every way out";

    FlpLogic withoutRoot;
    EXPECT_EQ(withoutRoot.LoadFromDB(&cnn()), nullptr);
}

TEST_F(FlpLogicDbTest, SavingWithoutTheRightChangesNothingAndReportsNoError)
{
    store(OldPlan);
    const QStringList before = stored();
    // Two users without the right, nobody logged in, and no manager at all. In the last case no
    // message is expected, because the manager is the one that tells a refusal.
    const struct
    {
        const char* user;  // nullptr: nobody logged in
        bool withManager;
        bool refusalShown;
    } cases[] = {{"mesero", true, true}, {"cajero", true, true}, {nullptr, true, true}, {"admin", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user ? c.user : "(nadie)");
        if (c.user)
            logIn(c.user);
        else
            users.LogOut();
        gatekeep::UserManager* manager = c.withManager ? &users : nullptr;
        logic.SetUserManagment(manager);
        // Leftovers from an earlier failure are planted so that the zeros checked below prove the
        // call cleared them.
        logic.LastErrorCode = 7;
        logic.LastErrorDescript = QStringLiteral("anterior");

        // The expected message is registered before the save, which would otherwise raise it with
        // no answer prepared.
        ScriptedMessages messages;
        if (c.refusalShown)
            messages.expectMessage(ui::Answer::Ok, floorlogic::FlpLogic::SaveRight);
        auto plan = makePlan(NewPlan);
        EXPECT_FALSE(logic.SaveToDB(plan.get(), &cnn()));
        EXPECT_EQ(logic.LastErrorCode, 0);
        EXPECT_EQ(logic.LastErrorDescript, QString());
        // Loading asks for no right: the plan can be read here even with nobody logged in or no
        // manager set.
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(root.ADOCnn(), ownConnection);
    }
}

TEST_F(FlpLogicDbTest, ARowThatCannotBeStoredLeavesThePlanStoredBefore)
{
    // Each case spoils one row: an ID of 11 characters for a table, one of six for a zone, or a
    // blank one. In the first two cases S1 of the same zone is stored before its neighbour fails.
    // Cases with WithTrans false expect the same result, as the flag does not change the outcome.
    const struct
    {
        const char* fault;
        bool withTrans;
        ZoneData zone;
        const char* text;
    } cases[] = {
        {"table ID too long", true, {"SAL", 0, false, "", "", "", {{"S1", 0, 0, 1, 1, 4, 0, "", ""}, {"S123456789X", 0, 0, 1, 1, 4, 0, "", ""}}}, "No se pudo guardar una mesa"},
        {"table ID too long, WithTrans false", false, {"SAL", 0, false, "", "", "", {{"S1", 0, 0, 1, 1, 4, 0, "", ""}, {"S123456789X", 0, 0, 1, 1, 4, 0, "", ""}}}, "No se pudo guardar una mesa"},
        {"blank table ID", true, {"SAL", 0, false, "", "", "", {{"   ", 0, 0, 1, 1, 4, 0, "", ""}}}, "No se pudo guardar una mesa"},
        {"zone ID too long", true, {"SALON1", 0, false, "", "", "", {}}, "No se pudo guardar la zona"},
        {"blank zone ID, WithTrans false", false, {"", 0, false, "", "", "", {}}, "No se pudo guardar la zona"},
    };
    store(OldPlan);
    const QStringList before = stored();
    // Two zones and three tables. Checking the size first makes sure the comparison below is
    // against a real plan and not the marker line of a failed load.
    ASSERT_EQ(before.size(), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // A good zone goes first, so rows were written before the failure.
        auto plan = makePlan({NewPlan[0], c.zone});
        // The good zone is renamed from SAL, which the first cases also use for the spoiled zone,
        // so the intended fault is the only one in the plan.
        plan->Item(1)->setID(QStringLiteral("OK"));
        EXPECT_FALSE(logic.SaveToDB(plan.get(), &cnn(), c.withTrans));
        EXPECT_EQ(logic.LastErrorCode, -99);
        EXPECT_EQ(logic.LastErrorDescript, QString::fromUtf8(c.text));
        EXPECT_EQ(cnn().transactionLevel(), 0) << "nothing left open";
        EXPECT_EQ(root.ADOCnn(), ownConnection);
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(FlpLogicDbTest, InsideTheCallersTransactionTheSaveIsAllOrNothingAndTheCallerDecides)
{
    store(OldPlan);
    const QStringList before = stored();
    // BeginTrans returns the nesting level, so 1 means this is the outermost transaction and the
    // save below runs inside it.
    ASSERT_EQ(cnn().BeginTrans(), 1);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                              {QStringLiteral("planoPrueba"), QStringLiteral("1")}));

    // The second zone's table has an ID of 11 characters, so the save fails after the old rows
    // were deleted and new ones written. Undoing that must not reach back past the caller's insert
    // above.
    auto bad = makePlan({NewPlan[0], {"X", 0, false, "", "", "", {{"X123456789X", 0, 0, 1, 1, 4, 0, "", ""}}}});
    EXPECT_FALSE(logic.SaveToDB(bad.get(), &cnn(), false));
    EXPECT_EQ(cnn().transactionLevel(), 1) << "the caller's transaction stays open";
    EXPECT_EQ(stored(), before) << "the failed save is undone";
    EXPECT_EQ(count("GlobalVar", "VarName = ?", {"planoPrueba"}), 1) << "the caller's own work stays";

    auto good = makePlan(NewPlan);
    EXPECT_TRUE(logic.SaveToDB(good.get(), &cnn(), false)) << logic.LastErrorDescript.toStdString();
    // Read on the same connection, so the new plan is visible although nothing is committed yet.
    EXPECT_EQ(stored(), describe(*good));
    ASSERT_TRUE(cnn().RollbackTrans());
    EXPECT_EQ(stored(), before) << "the save belonged to the caller's transaction";
    EXPECT_EQ(count("GlobalVar", "VarName = ?", {"planoPrueba"}), 0);
}

TEST_F(FlpLogicDbTest, AnotherWorkstationSeesTheOldPlanUntilTheNewOneIsCommitted)
{
    store(OldPlan);
    const QStringList before = stored();
    std::unique_ptr<db::Connection> other = database().openAnother();
    ASSERT_TRUE(other && other->isOpen());

    ASSERT_EQ(cnn().BeginTrans(), 1);
    auto plan = makePlan(NewPlan);
    ASSERT_TRUE(logic.SaveToDB(plan.get(), &cnn(), false)) << logic.LastErrorDescript.toStdString();
    // The second connection reads while the first still has its changes open. Both run on this one
    // thread, so a read that waited for the commit would never return.
    EXPECT_EQ(stored(*other), before);
    ASSERT_TRUE(cnn().CommitTrans());
    EXPECT_EQ(stored(*other), describe(*plan));
}

TEST_F(FlpLogicDbTest, AnEmptyPlanDeletesEveryZoneAndTable)
{
    store(OldPlan);
    // A plan object with no zones is a valid order to store nothing: the old rows are deleted and
    // none inserted. A null plan, tested below, is an error instead.
    cZonas none;
    EXPECT_TRUE(logic.SaveToDB(&none, &cnn()));
    EXPECT_EQ(count("tlvnZona"), 0);
    EXPECT_EQ(count("tlvnMesa"), 0);
}

TEST_F(FlpLogicDbTest, WithoutAConnectionOrAPlanNothingIsDeleted)
{
    store(OldPlan);
    const QStringList before = stored();
    auto plan = makePlan(NewPlan);

    // No connection: refused before anyone is asked, both fields cleared.
    EXPECT_FALSE(logic.SaveToDB(plan.get(), nullptr));
    EXPECT_EQ(logic.LastErrorCode, 0);
    EXPECT_EQ(logic.LastErrorDescript, QString());

    // A connection that is not open: the database layer's error.
    db::Connection closed;
    // Here a connection object exists, so the call gets as far as the database layer and its
    // number and text are reported, unlike the cleared fields of the null connection above.
    EXPECT_FALSE(logic.SaveToDB(plan.get(), &closed));
    EXPECT_NE(logic.LastErrorCode, 0);
    EXPECT_FALSE(logic.LastErrorDescript.isEmpty());

    // No plan at all is not an empty plan.
    EXPECT_FALSE(logic.SaveToDB(nullptr, &cnn()));
    EXPECT_EQ(logic.LastErrorCode, -99);
    EXPECT_FALSE(logic.LastErrorDescript.isEmpty());

    EXPECT_EQ(stored(), before);
    EXPECT_EQ(root.ADOCnn(), ownConnection);
}

TEST_F(FlpLogicDbTest, TheRootIsOnlyASeatbaseRootAndGoesWhenDisposedOrDestroyed)
{
    QObject notARoot;
    EXPECT_FALSE(logic.SetObjects(&notARoot));
    EXPECT_FALSE(logic.SetObjects(nullptr));
    EXPECT_EQ(logic.YBObj(), &root) << "a refused object leaves the root held before";
    EXPECT_EQ(logic.property("YBObj").value<QObject*>(), &root);

    logic.Dispose();
    EXPECT_EQ(logic.YBObj(), nullptr);
    // Dispose takes the connection away from the root as well, so whoever goes on using that root
    // has to give it one again.
    EXPECT_EQ(root.ADOCnn(), nullptr);
    EXPECT_EQ(logic.LoadFromDB(&cnn()), nullptr);
    auto plan = makePlan(NewPlan);
    EXPECT_FALSE(logic.SaveToDB(plan.get(), &cnn()));
    // Nothing was stored in this test before, so any zone row would come from the save just
    // refused.
    EXPECT_EQ(count("tlvnZona"), 0);

    {
        seatbase::Seatbase shortLived;
        ASSERT_TRUE(logic.SetObjects(&shortLived));
        // The tables are empty, so this is an empty plan and not nullptr: a new root can be set
        // after Dispose and works at once.
        EXPECT_NE(logic.LoadFromDB(&cnn()), nullptr);
    }
    // The root went out of scope without Dispose. The guarded pointer turned null by itself, so
    // the load below gives nothing instead of using a destroyed object.
    EXPECT_EQ(logic.YBObj(), nullptr);
    EXPECT_EQ(logic.LoadFromDB(&cnn()), nullptr);
}

TEST_F(FlpLogicDbTest, AUserManagerDestroyedAfterwardsCountsAsNone)
{
    store(OldPlan);
    const QStringList before = stored();
    {
        gatekeep::UserManager shortLived;
        shortLived.SetConnection(&cnn());
        // A login belongs to its manager, so this second one needs its own; the fixture's admin
        // login does not carry over.
        ASSERT_TRUE(shortLived.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
        logic.SetUserManagment(&shortLived);
        EXPECT_EQ(logic.lUM(), &shortLived);
    }
    EXPECT_EQ(logic.lUM(), nullptr);
    auto plan = makePlan(NewPlan);
    // The fixture's manager still has admin logged in, but SetUserManagment replaced it, and the
    // logic does not fall back to an earlier manager. The save is refused.
    EXPECT_FALSE(logic.SaveToDB(plan.get(), &cnn()));
    EXPECT_EQ(stored(), before);
}

} // namespace
