/*
 * Tests how a cashier's session opens on a register and how it ends with a cash cut, against the
 * sample database. CashSessionDbTest adds registers, centres and a cashier with a cut already
 * open, and passes its shared cash, centre and price objects to AbrirSesion through objects().
 * CashCutDbTest builds on it with a session open on register 1 and runs RealizarCorte through
 * cut(), with a script host and a list in place of the printer. The tests compare the returned
 * outcome with the rows in Corte and with the current cut held in memory.
 */
#include "pos/tillfront/CashSession.h"

#include "pos/shared/script/ScriptHost.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/AppVars.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "libs/cashdrop/cMainRecoleccion.h"

#include <QJSEngine>
#include <QMutex>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

const QString Password = QStringLiteral("1234");
const QString Password4 = QStringLiteral("cuatro");

// The sample restaurant plus: "Caja 2" (centre 1) held by cashier 4's open
// cut, "Caja barra" of a centre in warehouse 2 (the schema never holds a NULL flag),
// and "Caja cerrada" of a disabled centre.
class CashSessionDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        // The cost is set by a free function and outlives the fixture, so TearDown has to put
        // Interactive back for the tests that follow.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        RestaurantDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function. Without this check the
        // inserts below would run on a database that may not be there.
        if (HasFatalFailure())
            return;
        // The ASSERT returns from the lambda only: a failed statement marks the test as failed,
        // but SetUp goes on with the next one.
        const auto run = [this](const QString& sql, const QVariantList& values = {}) {
            ASSERT_TRUE(cnn().Execute(sql, values)) << sql.toStdString() << cnn().lastErrorText().toStdString();
        };
        run(QStringLiteral("INSERT INTO Almacen (Sys_PK, Codigo, Descripcion) VALUES (2, 'BAR', 'Barra')"));
        // Centre 2 has Precio 3, the value a session on register 3 must later leave in priceLevel.
        // Centre 3 shares warehouse 1 with the main centre, so only its disabled flag can keep
        // register 4 out of the lists.
        run(QStringLiteral("INSERT INTO CConsumo (Sys_PK, Descripcion, IAlmacen, Precio, uf_inhabilitado) "
                           "VALUES (2, 'Barra', 2, 3, 0), (3, 'Terraza', 1, 1, 1)"));
        run(QStringLiteral("INSERT INTO Caja (Sys_PK, Descripcion, CentroConsumo) "
                           "VALUES (2, 'Caja 2', 1), (3, 'Caja barra', 2), (4, 'Caja cerrada', 3)"));
        run(QStringLiteral("UPDATE Cajero SET ClaveHash = ? WHERE Sys_PK = 1"),
            {gatekeep::hashPassword(Password, gatekeep::HashCost::Minimum)});
        run(QStringLiteral("INSERT INTO Cajero (Sys_PK, Codigo, Nombre, ClaveHash) VALUES (4, 'C04', 'Cajero cuatro', ?)"),
            {gatekeep::hashPassword(Password4, gatekeep::HashCost::Minimum)});
        // The partial collection's category and currency.
        settings::AppVars app;
        app.SetConnection(&cnn());
        ASSERT_TRUE(app.Set(QStringLiteral("gvar_CategoriaCashdrop"), 1));
        ASSERT_TRUE(app.Set(QStringLiteral("gvar_DivisaCashdrop"), 1));
        users.SetConnection(&cnn());
        cash.SetObjects(&cnn(), &users);
        // All times are fixed, so no result depends on the real clock: the cut on register 2 opens
        // at 8:00, sessions open at 9:30 through objects(), and the cash object's own clock reads
        // 22:00, later than both.
        cash.setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(22, 0)); });
        ASSERT_TRUE(cash.AbrirCorte(QDate(2026, 3, 14), QTime(8, 0), 2, 4, Password4)) << cash.LastErrDescrip.toStdString();
    }
    void TearDown() override
    {
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        RestaurantDatabaseTest::TearDown();
    }

    // Each call makes a new bundle of pointers to the same members, so what one AbrirSesion leaves
    // in them is seen by the test and by the next call.
    tillfront::SessionObjects objects()
    {
        return {&cnn(), &cash, &collection, &centre, &priceLevel,
                [] { return QDateTime(QDate(2026, 3, 14), QTime(9, 30)); }};
    }
    qint64 openCuts(qint64 registerKey)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Corte WHERE ICaja = ? AND Cerrado = 0"), {registerKey})
            .toLongLong();
    }
    // The user name serves as the password too, so this works only for sample users whose password
    // equals their name.
    void logIn(const QString& user)
    {
        ASSERT_TRUE(users.Login()->Login(user, user)) << user.toStdString();
    }

    testing_support::TemporaryFolders folders;
    // Declaration order matters: cash is given a pointer to users, and collection one to cash.
    // Members are destroyed in reverse, so each goes before the object it points to.
    gatekeep::UserManager users;
    cashrules::LBEfectivo cash;
    cashdrop::cMainRecoleccion collection;
    entities::CConsumo centre;
    // Starts at -1 so that a test can tell a loaded level from one that was not written.
    qint64 priceLevel = -1;
};

TEST_F(CashSessionDbTest, RegistersOfEnabledCentresWithTheirState)
{
    struct Case
    {
        qint64 warehouse;
        QStringList listed; // name/state/cashier
    };
    // Warehouse 0 means no filter, and 9 matches no centre. "Caja cerrada" is missing even from
    // the unfiltered list because its centre is disabled. The last part is the key of the cashier
    // holding the register, 0 when it is free.
    const Case cases[] = {
        {0, {"Caja principal/Disponible/0", "Caja 2/En uso/4", "Caja barra/Disponible/0"}},
        {1, {"Caja principal/Disponible/0", "Caja 2/En uso/4"}},
        {2, {"Caja barra/Disponible/0"}},
        {9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warehouse);
        const auto rows = tillfront::CargarCajas(&cnn(), cash, c.warehouse);
        // A failed read and an empty list are different results: warehouse 9 must give a valid
        // list without rows.
        ASSERT_TRUE(rows);
        QStringList listed;
        for (const tillfront::RegisterRow& r : *rows)
            listed << QStringLiteral("%1/%2/%3").arg(r.name, r.state()).arg(r.cashier);
        EXPECT_EQ(listed, c.listed);
    }
}

// The steps build on one another in the same store. Nothing set gives 0, and 2 under the first
// name is used while the second is unset. Under the second name, "x" is not a number and falls
// back to 2, while "1" wins over the first name's 2. With -3 and 0 neither is a usable key, so the
// result is 0 again.
TEST_F(CashSessionDbTest, TheDefaultWarehouseIsReadUnderBothApplicationNames)
{
    settings::NodeVars node;
    const auto set = [&](const char* application, const char* value) {
        ASSERT_TRUE(node.Set(QString::fromLatin1(application), QStringLiteral("Config"),
                             QStringLiteral("AlmacenPredeterminado"), QString::fromLatin1(value)));
    };
    EXPECT_EQ(tillfront::defaultWarehouse(node), 0);
    set("Brandmart", "2");
    EXPECT_EQ(tillfront::defaultWarehouse(node), 2);
    set("Tolvena", "x");
    EXPECT_EQ(tillfront::defaultWarehouse(node), 2);
    set("Tolvena", "1");
    EXPECT_EQ(tillfront::defaultWarehouse(node), 1);
    set("Tolvena", "-3");
    set("Brandmart", "0");
    EXPECT_EQ(tillfront::defaultWarehouse(node), 0);
}

TEST_F(CashSessionDbTest, ARegisterInUseOffersOnlyItsCashier)
{
    const auto names = [this](qint64 key) {
        QStringList out;
        const auto rows = tillfront::CargarCajeros(&cnn(), key);
        // A marker row keeps a failed read from looking like a register without cashiers.
        if (!rows)
            return QStringList{QStringLiteral("<error>")};
        for (const auto& r : *rows)
            out << r.name;
        return out;
    };
    // The argument is a cashier key, as the register list reports it: 4 for "Caja 2", which is in
    // use, narrows the list to that cashier, and 0, a free register, offers all three.
    EXPECT_EQ(names(4), QStringList{QStringLiteral("Cajero cuatro")});
    EXPECT_EQ(names(0), (QStringList{QStringLiteral("Cajero de prueba"), QStringLiteral("Laura Méndez"),
                                     QStringLiteral("Cajero cuatro")}));
}

TEST_F(CashSessionDbTest, TheOpeningCheckRefusesWithItsMessage)
{
    struct Case
    {
        qint64 registerKey;
        bool registerChosen;
        qint64 cashier;
        bool cashierChosen;
        QString password;
        QString message;
        ui::Icon icon;
    };
    // The chosen flags tell "nothing selected" from "selected, but its key is 0": cashier 0 with
    // false asks for a choice, while cashier 0 with true reports that the key could not be
    // obtained. The last row has a correct password and is refused only because cashier 4 holds
    // register 2.
    const Case cases[] = {
        {0, false, 1, true, Password, QStringLiteral("Seleccione una caja."), ui::Icon::Information},
        {1, true, 0, false, Password, QStringLiteral("Seleccione un cajero."), ui::Icon::Information},
        {1, true, 0, true, Password, QStringLiteral("No es posible continuar, error al obtener clave del cajero."),
         ui::Icon::Information},
        {0, true, 1, true, Password, QStringLiteral("No es posible continuar, error al obtener clave de caja."),
         ui::Icon::Information},
        {1, true, 1, true, QStringLiteral("12345"), QStringLiteral("La contraseña del cajero es incorrecta."),
         ui::Icon::Critical},
        {1, true, 1, true, QString(), QStringLiteral("La contraseña del cajero es incorrecta."), ui::Icon::Critical},
        {2, true, 1, true, Password, QStringLiteral("La caja está en uso por otro cajero."), ui::Icon::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const tillfront::SessionOutcome out =
            tillfront::AbrirSesion(objects(), c.registerKey, c.registerChosen, c.cashier, c.cashierChosen, c.password);
        EXPECT_FALSE(out.opened);
        EXPECT_EQ(out.message, c.message);
        EXPECT_EQ(out.icon, c.icon);
        // The password box gets the focus back only for the refusals shown as Critical; a missing
        // choice or key leaves it alone.
        EXPECT_EQ(out.focusPassword, c.icon == ui::Icon::Critical);
        // The fixture opened cashier 4's cut through this same cash object, yet a refused session
        // must not leave any cut as the current one.
        EXPECT_EQ(cash.CorteActual(), nullptr);
    }
    EXPECT_EQ(openCuts(1), 0);
}

TEST_F(CashSessionDbTest, TheRightPasswordOpensTheCutAndLoadsTheCentre)
{
    // Register 3 belongs to centre 2, so the one call has to yield centre key 2 and price level 3,
    // besides a new cut for cashier 1.
    const tillfront::SessionOutcome out = tillfront::AbrirSesion(objects(), 3, true, 1, true, Password);
    ASSERT_TRUE(out.opened) << out.message.toStdString();
    ASSERT_NE(cash.CorteActual(), nullptr);
    EXPECT_EQ(cashrules::LBEfectivo::registerOf(*cash.CorteActual()), 3);
    EXPECT_EQ(cash.CorteActual()->referenceKey(QStringLiteral("ICajero")), 1);
    EXPECT_EQ(openCuts(3), 1);
    EXPECT_EQ(collection.cashLogic(), &cash);
    EXPECT_EQ(centre.keyValue(), 2);
    EXPECT_EQ(priceLevel, 3);

    // Cashier 4 resumes the cut open on "Caja 2".
    const tillfront::SessionOutcome resumed = tillfront::AbrirSesion(objects(), 2, true, 4, true, Password4);
    ASSERT_TRUE(resumed.opened) << resumed.message.toStdString();
    // Still one open cut: the session took up the cut from SetUp and did not insert a second one.
    EXPECT_EQ(openCuts(2), 1);
}

TEST_F(CashSessionDbTest, ARegisterWithoutItsCentreKeepsTheCutAndSaysWhy)
{
    // Without a centre the load fails after the cut has been opened. A caller therefore cannot
    // read opened == false as "no cut exists".
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Caja SET CentroConsumo = NULL WHERE Sys_PK = 1")));
    const tillfront::SessionOutcome out = tillfront::AbrirSesion(objects(), 1, true, 1, true, Password);
    EXPECT_FALSE(out.opened);
    // The text between the brackets depends on the underlying error, so only the fixed beginning
    // and the closing bracket are compared.
    EXPECT_TRUE(out.message.startsWith(
        QStringLiteral("No se pudo cargar el centro de consumo asignada a la caja seleccionada. Error(")));
    EXPECT_TRUE(out.message.endsWith(QLatin1Char(')')));
    EXPECT_EQ(out.icon, ui::Icon::None);
    EXPECT_NE(cash.CorteActual(), nullptr); // the cut stays the current one
}

TEST_F(CashSessionDbTest, TwoCashiersRacingForOneRegisterGetOneCut)
{
    // The terminals share the counter and the refusal list, so the lock guards both. The
    // connection, cash object, centre and level are separate for each terminal, as on real
    // workstations.
    QMutex lock;
    QStringList refusals;
    int opened = 0;
    const QStringList failures = database().raceTerminals(20, [&](db::Connection& c, int terminal) {
        cashrules::LBEfectivo own;
        own.SetObjects(&c, nullptr);
        entities::CConsumo ownCentre;
        qint64 level = 0;
        tillfront::SessionObjects o{&c, &own, nullptr, &ownCentre, &level, {}};
        // Odd terminals use cashier 4 and even ones cashier 1, which makes ten of each among the
        // twenty. Whichever cashier gets the cut first, the expected counts are the same.
        const bool second = terminal % 2 == 1;
        const tillfront::SessionOutcome out =
            tillfront::AbrirSesion(o, 1, true, second ? 4 : 1, true, second ? Password4 : Password);
        QMutexLocker l(&lock);
        if (out.opened)
            ++opened;
        else
            refusals << out.message;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(openCuts(1), 1);
    // One cashier's ten terminals all work in that cut; the other's are refused.
    EXPECT_EQ(opened, 10);
    EXPECT_EQ(refusals.size(), 10);
    for (const QString& r : refusals)
        EXPECT_EQ(r, QStringLiteral("La caja está en uso por otro cajero."));
}

class CashCutDbTest : public CashSessionDbTest
{
protected:
    void SetUp() override
    {
        CashSessionDbTest::SetUp();
        if (HasFatalFailure())
            return;
        const tillfront::SessionOutcome out = tillfront::AbrirSesion(objects(), 1, true, 1, true, Password);
        ASSERT_TRUE(out.opened) << out.message.toStdString();
        // Kept apart from cash because the current cut is null once it is closed, and closed()
        // still has to find its row.
        cutKey = cash.currentCutKey();
    }
    // The script hook and the printing are passed in as functions, so a test can see whether each
    // of them ran and with which key.
    tillfront::CutOutcome cut(QString* message = nullptr)
    {
        tillfront::CutSteps steps{&users, &cash, [this](qint64 key) { return host.evAlRealizarCorte(static_cast<int>(key)); },
                                  [this](qint64 key) { printed << key; }};
        return tillfront::RealizarCorte(steps, message);
    }
    // Reads the row itself and not the cash object, so it also shows what is stored when cash has
    // no current cut.
    bool closed() { return scalar(QStringLiteral("SELECT Cerrado FROM Corte WHERE Sys_PK = ?"), {cutKey}).toInt() == 1; }

    pos::ScriptHost host;
    QList<qint64> printed;
    qint64 cutKey = 0;
};

TEST_F(CashCutDbTest, AUserWithoutTheRightChangesNothing)
{
    logIn(QStringLiteral("mesero"));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok); // the right manager tells the refusal itself
    EXPECT_EQ(cut(), tillfront::CutOutcome::NoRight);
    EXPECT_FALSE(closed());
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(cash.currentCutKey(), cutKey);
}

TEST_F(CashCutDbTest, TheScriptVetoesWithMinusTwoAndOnlyThen)
{
    logIn(QStringLiteral("admin"));
    ScriptedMessages messages;
    // Two answers are needed because the question comes before the script hook: the vetoed run
    // uses up one Yes as well.
    messages.expectMessage(ui::Answer::Yes, tillfront::cutQuestion(0));
    messages.expectMessage(ui::Answer::Yes, tillfront::cutQuestion(0));
    ASSERT_TRUE(host.addCode(QStringLiteral("var seen = 0; function evAlRealizarCorte(k) { seen = k; return -2; }"),
                             QStringLiteral("pos.js")).ok);
    EXPECT_EQ(cut(), tillfront::CutOutcome::Vetoed);
    EXPECT_EQ(host.Engine()->globalObject().property(QStringLiteral("seen")).toInt(), cutKey);
    EXPECT_FALSE(closed());
    EXPECT_TRUE(printed.isEmpty());

    // Clears the vetoing function, so the second run meets only the script that returns 0.
    host.reset();
    ASSERT_TRUE(host.addCode(QStringLiteral("function evAlRealizarCorte(k) { return 0; }"), QStringLiteral("pos.js")).ok);
    EXPECT_EQ(cut(), tillfront::CutOutcome::Done);
    EXPECT_TRUE(closed());
    EXPECT_EQ(printed, QList<qint64>{cutKey});
    EXPECT_EQ(cash.CorteActual(), nullptr);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(CashCutDbTest, ACutClosedElsewhereIsRefusedWithTheCashLogicText)
{
    logIn(QStringLiteral("admin"));
    auto other = database().openAnother();
    // The row is closed through another connection while cash still holds the cut as current. The
    // refusal must therefore come from the stored state at closing time, after the cashier has
    // already said Yes.
    ASSERT_TRUE(other->Execute(QStringLiteral("UPDATE Corte SET Cerrado = 1 WHERE Sys_PK = ?"), {cutKey}));
    QString message;
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes);
    EXPECT_EQ(cut(&message), tillfront::CutOutcome::Refused);
    EXPECT_EQ(message, QStringLiteral("El corte no se realizó. El corte de caja ya está cerrado."));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(CashCutDbTest, TheCashierConfirmsTheCutAndNoLeavesEverythingAsItWas)
{
    logIn(QStringLiteral("admin"));
    ASSERT_TRUE(host.addCode(QStringLiteral("var asked = 0; function evAlRealizarCorte(k) { asked++; return 0; }"),
                             QStringLiteral("pos.js")).ok);
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::No, tillfront::cutQuestion(0));
    EXPECT_EQ(cut(), tillfront::CutOutcome::NotConfirmed);
    EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Question);
    EXPECT_EQ(messages.messagesSeen().value(0).buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages.messagesSeen().value(0).defaultButton, 2) << "No is the default";
    EXPECT_FALSE(closed());
    EXPECT_TRUE(printed.isEmpty());
    // The hook has not run: the script is called only once the cashier has confirmed.
    EXPECT_EQ(host.Engine()->globalObject().property(QStringLiteral("asked")).toInt(), 0);
    EXPECT_EQ(cash.currentCutKey(), cutKey);
    // The user stays logged in after No, which lets the second attempt below go ahead without a
    // new log-in.
    EXPECT_TRUE(users.CurrentUser());

    // Yes closes the cut, prints its count and ends the cashier's session.
    messages.expectMessage(ui::Answer::Yes, tillfront::cutQuestion(0));
    EXPECT_EQ(cut(), tillfront::CutOutcome::Done);
    EXPECT_TRUE(closed());
    EXPECT_EQ(printed, QList<qint64>{cutKey});
    EXPECT_EQ(users.CurrentUser(), nullptr);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(CashCutDbTest, TheQuestionNamesTheOpenAccountsWhichStayForTheNextCut)
{
    logIn(QStringLiteral("admin"));
    const auto sale = [this](int administrativo, int financiero) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, Fecha, StatusAdministrativo, "
                                                 "StatusFinanciero, ICaja, ICorte) VALUES (?, 6, ?, ?, ?, 1, ?)"),
                                  {QUuid::createUuid().toString(QUuid::Id128), QDateTime(QDate(2026, 3, 14), QTime(12, 0)),
                                   administrativo, financiero, cutKey}));
    };
    // Only the first two count as open, with administrative status 1 or 2 and financial status 0.
    // The paid one fails on both, the cancelled one on its administrative status, so four sales
    // give a question for 2 accounts.
    sale(1, 0);  // an open table
    sale(2, 0);  // its bill printed
    sale(3, 2);  // paid
    sale(99, 0); // cancelled
    // The wording is spelled out once here; the other checks compare against cutQuestion itself
    // and would not notice a changed text.
    EXPECT_EQ(tillfront::cutQuestion(2),
              QStringLiteral("¿Desea realizar el corte de caja? Una vez realizado no se puede deshacer.\n\nHay 2 cuentas "
                             "abiertas sin cobrar: no cuentan como ventas de este corte y quedan pendientes para el "
                             "siguiente."));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes, tillfront::cutQuestion(2));
    EXPECT_EQ(cut(), tillfront::CutOutcome::Done);
    EXPECT_EQ(messages.messagesSeen().value(0).text, tillfront::cutQuestion(2));
    EXPECT_TRUE(closed());
    // The open accounts stay open, unpaid, for the cut in which they are paid.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE StatusAdministrativo IN (1, 2) "
                                    "AND StatusFinanciero = 0")).toLongLong(), 2);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(CashCutDbTest, WithoutACutNothingIsAskedAndTheCashLogicSaysWhy)
{
    logIn(QStringLiteral("admin"));
    // Only the object in memory loses its cut; the row stays open, which closed() confirms below.
    // No answer is scripted, because the refusal must come before the question.
    cash.setCorteActual(nullptr);
    QString message;
    EXPECT_EQ(cut(&message), tillfront::CutOutcome::Refused);
    EXPECT_EQ(message, QStringLiteral("El corte no se realizó. No hay un corte de caja."));
    EXPECT_FALSE(closed());
    EXPECT_TRUE(users.CurrentUser());
}

} // namespace
