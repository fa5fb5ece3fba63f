/*
 * Runs the operation log against a test database and reads back what it stored and what it left in
 * LastError. The fixture joins a user manager and a log to one connection, switches the log on and
 * puts a known text into LastError, so an untouched error can be told from a cleared one. A second
 * fixture adds a supervisor's authorisation, and a parameterised one drops a table the log needs.
 * The last test needs no database and pins the enum numbers that stored rows rely on.
 */
#include "libs/auditrail/cMain.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/Script.h"
#include "framework/testing/TestDatabase.h"

#include <QMetaEnum>

#include <memory>

using auditrail::cMain;
using testing_support::DatabaseTest;

namespace {

// Put into LastError before a call. Finding it afterwards shows that the call reported nothing and
// did not clear the text either.
const QString Previous = QStringLiteral("error anterior");
const QString LogTable = QStringLiteral("ut_registro_transaccion");

// The expected text is spelt out here in full, so a change of wording in the log itself makes the
// tests fail.
QString logProcessError(int number, const QString& description)
{
    return QStringLiteral("Error %1 - %2, en la función 'LogProcess' en el módulo 'mdlMain' de la librería "
                          "'Auditrail.dll'.")
        .arg(number)
        .arg(description);
}

// Shared by the database tests. Its defaults are a log that is switched on, a user manager with
// nobody logged in, and both objects on the same connection.
class AuditrailDbTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // Seeded users log in without a full-cost password check.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        DatabaseTest::SetUp();
        users.SetConnection(&cnn());
        log.SetObjects(&cnn(), &users);
        // Set after SetObjects and before the switch row is written; neither of the two touches
        // LastError, so each test starts from this text.
        log.setLastError(Previous);
        setSwitch(QStringLiteral("True"));
    }

    void TearDown() override
    {
        // The hash cost is set through a free function and outlives the fixture, so it is put back
        // for tests that run later in the same process.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        DatabaseTest::TearDown();
    }

    // Writes the switch row; an invalid value removes it, a Null one stores NULL.
    void setSwitch(const QVariant& value)
    {
        // Deleting first keeps the switch to a single row, whatever an earlier call stored.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM GlobalVar WHERE VarName = ?"),
                                  {QStringLiteral("gvar_regauditrail")}));
        // An invalid QVariant stands for "no row", while a null QString is still valid and goes on
        // to be stored as NULL.
        if (!value.isValid())
            return;
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                                  {QStringLiteral("gvar_regauditrail"), value}))
            << cnn().lastErrorText().toStdString();
    }

    // Assertions in a void helper leave the helper, not the test that called it. The failure is
    // still recorded, but the test runs on.
    void logIn(const QString& userName, const QString& password)
    {
        ASSERT_TRUE(users.Login()->Login(userName, password)) << users.Login()->LastError().toStdString();
        ASSERT_NE(users.CurrentUser(), nullptr);
    }

    qint64 rows() { return count(LogTable); }

    // The newest row of the log.
    db::Recordset lastRow()
    {
        // The key grows with each insert, so the highest one belongs to the newest row.
        auto rs = cnn().OpenRecordset(QStringLiteral("SELECT * FROM ut_registro_transaccion ORDER BY Sys_PK DESC"));
        EXPECT_TRUE(rs && rs->hasRow()) << cnn().lastErrorText().toStdString();
        return rs ? *rs : db::Recordset();
    }

    // A call as the callers make it; only the user varies.
    void logSale(qint16 pkUser = 0)
    {
        // Without an argument PKUser is 0, and the log then insists on a logged-in user.
        log.LogProcess(501, QStringLiteral("T-501"), cMain::Ticket, cMain::Nuevo, QStringLiteral("venta"), pkUser);
    }

    QDateTime engineNow()
    {
        // Asks for the time with the same dialect expression the log inserts, so both come from
        // one clock and in one format.
        auto rs = cnn().OpenRecordset(QStringLiteral("SELECT ") + cnn().dialect().now());
        EXPECT_TRUE(rs && rs->hasRow()) << cnn().lastErrorText().toStdString();
        return rs ? rs->field(0).asDateTime() : QDateTime();
    }

    gatekeep::UserManager users;
    cMain log;
};

TEST_F(AuditrailDbTest, TheSwitchRowDecidesWhetherARowIsWritten)
{
    const struct
    {
        QVariant value;  // invalid: no row
        bool written;
        QString error;   // empty: LastError keeps its previous text
    } cases[] = {
        {QVariant(), false, {}},
        {QStringLiteral("0"), false, {}},
        {QStringLiteral("False"), false, {}},
        {QStringLiteral(" false "), false, {}},
        {QStringLiteral("True"), true, {}},
        {QStringLiteral("true"), true, {}},
        {QStringLiteral("TRUE"), true, {}},
        {QStringLiteral("1"), true, {}},
        {QStringLiteral("-1"), true, {}},
        {QStringLiteral("2.5"), true, {}},
        {QStringLiteral("abc"), false, logProcessError(13, QStringLiteral("No coinciden los tipos"))},
        {QStringLiteral(""), false, logProcessError(13, QStringLiteral("No coinciden los tipos"))},
        {QVariant(QMetaType::fromType<QString>()), false, logProcessError(94, QStringLiteral("Uso no válido de Null"))},
    };
    // One log-in serves all cases, so the switch is the only thing that differs between them.
    logIn(QStringLiteral("cajero"), QStringLiteral("cajero"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.isValid() ? "'" + c.value.toString().toStdString() + "'" : std::string("no row"));
        setSwitch(c.value);
        // Rows and error text are reset for each case, so the count can only be 0 or 1 and a text
        // cannot come from the case before.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_registro_transaccion")));
        log.setLastError(Previous);

        logSale();

        EXPECT_EQ(rows(), c.written ? 1 : 0);
        EXPECT_EQ(log.LastError(), c.error.isEmpty() ? Previous : c.error);
    }
}

TEST_F(AuditrailDbTest, TheSwitchIsReadAgainAtEveryCall)
{
    logIn(QStringLiteral("cajero"), QStringLiteral("cajero"));
    logSale();
    setSwitch(QStringLiteral("0"));
    logSale();
    setSwitch(QStringLiteral("1"));
    logSale();
    // On, off, on: the first and third sales are written. A switch remembered from the first call
    // would give 3.
    EXPECT_EQ(rows(), 2);
}

// Crosses the objects the log was given with the log-in and PKUser. The last three cases also fix
// the order of the checks: without a connection its message comes first, whatever else is missing.
TEST_F(AuditrailDbTest, TheWrittenUserIsTheLoggedInOneElsePKUser)
{
    const struct
    {
        const char* name;
        bool connection;
        bool userManager;
        bool loggedIn;   // as the seed's user with Sys_PK 3
        qint16 pkUser;
        qint64 written;  // IUsuario of the row; 0: no row
        QString error;   // empty: LastError keeps its previous text
    } cases[] = {
        {"logged in, PKUser given", true, true, true, 5, 3, {}},
        {"logged in, no PKUser", true, true, true, 0, 3, {}},
        {"nobody logged in, PKUser given", true, true, false, 5, 5, {}},
        {"nobody logged in, no PKUser", true, true, false, 0, 0, QStringLiteral("El objeto CurrentUser es nulo.")},
        {"no user manager, PKUser given", true, false, false, 5, 5, {}},
        {"no user manager, no PKUser", true, false, false, 0, 0, QStringLiteral("El objeto UserManagement es núlo.")},
        {"no connection, PKUser given", false, true, true, 5, 0, QStringLiteral("La conexión es nula.")},
        {"no connection, no PKUser", false, true, true, 0, 0, QStringLiteral("La conexión es nula.")},
        {"nothing at all", false, false, false, 0, 0, QStringLiteral("La conexión es nula.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_registro_transaccion")));
        // The user manager is shared by all cases, so a log-in left by the previous one has to be
        // ended first.
        users.LogOut();
        if (c.loggedIn) {
            logIn(QStringLiteral("gerente"), QStringLiteral("gerente"));
            ASSERT_EQ(users.CurrentUser()->Sys_PK(), 3);
        }
        // This replaces what the log holds, while the test keeps counting rows on its own
        // connection even when the log has none.
        log.SetObjects(c.connection ? &cnn() : nullptr, c.userManager ? &users : nullptr);
        log.setLastError(Previous);

        logSale(c.pkUser);

        EXPECT_EQ(log.LastError(), c.error.isEmpty() ? Previous : c.error);
        // Asserted, because reading the last row makes sense only once it exists.
        ASSERT_EQ(rows(), c.written ? 1 : 0);
        if (c.written) {
            EXPECT_EQ(lastRow().field(QStringLiteral("IUsuario")).asLong(), c.written);
        }
    }
}

TEST_F(AuditrailDbTest, AConnectionDestroyedAfterSetObjectsCountsAsNone)
{
    auto other = database().openAnother();
    ASSERT_TRUE(other);
    log.SetObjects(other.get(), &users);
    // The log still holds the pointer it was given; destroying the object has to turn it into
    // null.
    other.reset();

    // With a PKUser given, no log-in is required, so the missing connection is the only possible
    // cause of the error.
    logSale(5);

    EXPECT_EQ(log.LastError(), QStringLiteral("La conexión es nula."));
    EXPECT_EQ(rows(), 0);
}

TEST_F(AuditrailDbTest, TheRowHoldsTheCallersValuesButNotTheCode)
{
    logIn(QStringLiteral("gerente"), QStringLiteral("gerente"));
    // The digits 7781 occur in no other argument, so finding them in a column would mean the code
    // had been stored.
    const QString code = QStringLiteral("COD-ÚNICO-7781");

    // PKUser 9 differs from the logged-in user 3, so the row also shows which of the two was
    // taken.
    log.LogProcess(4321, code, cMain::Trasnformacion, cMain::Cancelado, QStringLiteral("nota"), 9);

    ASSERT_EQ(rows(), 1);
    const db::Recordset row = lastRow();
    EXPECT_EQ(row.field(QStringLiteral("IUsuario")).asLong(), 3);
    EXPECT_EQ(row.field(QStringLiteral("Tipo")).asLong(), 4);
    EXPECT_EQ(row.field(QStringLiteral("Clave")).asLong(), 4321);
    // Trasnformacion is the 62nd entity, counted from 1.
    EXPECT_EQ(row.field(QStringLiteral("Entidad")).asLong(), 62);
    EXPECT_EQ(row.field(QStringLiteral("Notas")).asString(), QStringLiteral("nota"));
    EXPECT_TRUE(row.field(QStringLiteral("PKUserAuthorized")).isNull());
    // Every column is searched, including those the insert does not name, since the code must not
    // turn up anywhere.
    for (int i = 0; i < row.FieldCount(); ++i)
        EXPECT_FALSE(row.value(i).toString().contains(QStringLiteral("7781"))) << row.FieldName(i).toStdString();
    EXPECT_EQ(log.LastError(), Previous);
}

TEST_F(AuditrailDbTest, NotesAreStoredExactly)
{
    // Texts that would be altered or would break the statement if they were pasted into the SQL:
    // quotes, backslashes, line ends, a closing bracket with a second statement, and the marks
    // used by bound values and by QString::arg.
    const QStringList notes = {
        QStringLiteral("O'Higgins y D'Artagnan"),
        QStringLiteral("dijo \"cancelar\" y `ya`"),
        QStringLiteral("C:\\tickets\\nuevo\\0 \\' \\\\"),
        QStringLiteral("línea uno\r\nlínea dos\nlínea tres\ttab"),
        QStringLiteral("'); DELETE FROM ut_registro_transaccion; --"),
        QStringLiteral("100% _descuento_ %1 ?"),
        QStringLiteral(""),
        QString(),  // stored as an empty text too, never as NULL
    };
    logIn(QStringLiteral("cajero"), QStringLiteral("cajero"));
    for (const QString& text : notes) {
        SCOPED_TRACE(text.toStdString());
        // Rows pile up over the loop, so each note is checked by an increase of one. This would
        // also expose a note that deleted the table's rows.
        const qint64 before = rows();
        log.LogProcess(7, QString(), cMain::Venta, cMain::Modificado, text);
        ASSERT_EQ(rows(), before + 1) << log.LastError().toStdString();
        const QVariant stored = lastRow().value(QStringLiteral("Notas"));
        // Checked separately because Qt treats a null and an empty string as equal, so the
        // comparison of texts would not notice a NULL.
        EXPECT_FALSE(stored.isNull());
        EXPECT_EQ(stored.toString(), text);
    }
}

TEST_F(AuditrailDbTest, TheRowsTimeIsTheEnginesCurrentTime)
{
    logIn(QStringLiteral("cajero"), QStringLiteral("cajero"));
    const QDateTime before = engineNow();
    logSale();
    const QDateTime after = engineNow();

    ASSERT_EQ(rows(), 1) << log.LastError().toStdString();
    const QDateTime created = lastRow().field(QStringLiteral("Sys_DTCreated")).asDateTime();
    ASSERT_TRUE(created.isValid());
    // Equality is allowed at both ends, as the three times may fall within the same tick of the
    // engine's clock.
    EXPECT_LE(before, created);
    EXPECT_LE(created, after);
}

TEST_F(AuditrailDbTest, TheRowBelongsToTheCallersTransaction)
{
    logIn(QStringLiteral("cajero"), QStringLiteral("cajero"));
    // The rollback comes first and the commit last, so one committed row is left for the second
    // connection to find.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_registro_transaccion")));
        ASSERT_EQ(cnn().BeginTrans(), 1);
        logSale();
        // The row is visible on the same connection before the transaction ends; only the count
        // after it tells the two cases apart.
        EXPECT_EQ(rows(), 1);
        ASSERT_TRUE(commit ? cnn().CommitTrans() : cnn().RollbackTrans());
        EXPECT_EQ(rows(), commit ? 1 : 0);
    }
    // Seen from another workstation as well.
    auto other = database().openAnother();
    ASSERT_TRUE(other);
    // A failed query gives -1, which cannot be mistaken for an empty table.
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion")).value_or(-1).toInt(), 1);
}

// Logged on the caller's connection, the row is part of the caller's
// transaction even when the log was given another connection, which it
// keeps for its next plain call.
TEST_F(AuditrailDbTest, ARowLoggedOnTheCallersConnectionGoesWithItsTransaction)
{
    logIn(QStringLiteral("cajero"), QStringLiteral("cajero"));
    auto own = database().openAnother();
    ASSERT_TRUE(own);
    // The log gets a connection other than the one holding the transaction, so a row written there
    // would not follow the rollback.
    log.SetObjects(own.get(), &users);
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_registro_transaccion")));
        ASSERT_EQ(cnn().BeginTrans(), 1);
        log.LogProcessOn(cnn(), 77, cMain::Receta, cMain::Modificado, QStringLiteral("receta"));
        // No error may appear although the log's regular connection is not the one being used.
        EXPECT_EQ(log.LastError(), Previous);
        EXPECT_EQ(rows(), 1);
        ASSERT_TRUE(commit ? cnn().CommitTrans() : cnn().RollbackTrans());
        EXPECT_EQ(rows(), commit ? 1 : 0);
    }
    EXPECT_EQ(lastRow().value(QStringLiteral("Notas")).toString(), QStringLiteral("receta"));
    EXPECT_EQ(lastRow().value(QStringLiteral("Entidad")).toInt(), int(cMain::Receta));
    // The log's own connection is its own again.
    const qint64 before = own->tally().writes;
    // A plain call has to go through the log's regular connection again, which the rise of one in
    // its write tally shows.
    logSale();
    EXPECT_EQ(own->tally().writes, before + 1);
    // The row from the committed round plus this sale.
    EXPECT_EQ(rows(), 2);
}

// Adds a pending authorisation to the fixture: one user is logged in and another has approved an
// action, which the next written row should record.
class AuthorisationDbTest : public AuditrailDbTest
{
protected:
    // The cashier (2) is refused the price-change right; the supervisor (3)
    // holds it and authorises it.
    void authoriseBySupervisor()
    {
        logIn(QStringLiteral("cajero"), QStringLiteral("cajero"));
        // Counts the prompts. Exactly one shows that the right was really missing and that the
        // approval came from the supervisor's credentials.
        int asked = 0;
        users.setSupervisorPrompt([&asked](const QString&, const QString&) {
            ++asked;
            return std::optional<gatekeep::Credentials>(
                gatekeep::Credentials{QStringLiteral("gerente"), QStringLiteral("gerente")});
        });
        ASSERT_TRUE(users.CheckItem(QStringLiteral("QJ1-20-10-003"), true, true, QString()));
        ASSERT_EQ(asked, 1) << "the cashier must not hold the right himself";
        ASSERT_NE(users.AuthorizedUser(), nullptr);
        // Read while the authorisation is still pending, as the log clears it and the tests need
        // the key for comparison afterwards.
        supervisor = users.AuthorizedUser()->Sys_PK();
        ASSERT_EQ(supervisor, 3) << "the supervisor of the seed";
    }

    // Stays 0 until authoriseBySupervisor has run.
    qint64 supervisor = 0;
};

TEST_F(AuthorisationDbTest, TheSupervisorIsWrittenIntoTheNextRowOnly)
{
    authoriseBySupervisor();
    const qint64 cashier = users.CurrentUser()->Sys_PK();

    logSale();
    // Checked between the two sales, so the clearing is tied to the first one.
    EXPECT_EQ(users.AuthorizedUser(), nullptr);
    logSale();

    // Ascending keys put the rows in the order they were written: the first with the supervisor,
    // the second without.
    const auto rs = cnn().OpenRecordset(
        QStringLiteral("SELECT IUsuario, PKUserAuthorized FROM ut_registro_transaccion ORDER BY Sys_PK"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 2);
    const QList<QVariantList> rowValues = rs->GetRows();
    EXPECT_EQ(rowValues[0][0].toLongLong(), cashier);
    EXPECT_EQ(rowValues[0][1].toLongLong(), supervisor);
    EXPECT_EQ(rowValues[1][0].toLongLong(), cashier);
    EXPECT_TRUE(rowValues[1][1].isNull());
    EXPECT_EQ(log.LastError(), Previous);
}

TEST_F(AuthorisationDbTest, SeveralNotesAtOnceAreRowsInTheirOrderWithTheSupervisorInTheFirstOnly)
{
    // More notes than one statement carries, an empty one among them.
    QStringList notes;
    // 205 notes need three statements at 100 rows each, so the order and the supervisor's place
    // are tested across the borders between them. Note 7 is a null string.
    for (int n = 0; n < 205; ++n)
        notes << (n == 7 ? QString() : QStringLiteral("producción %1").arg(n));
    // With the log off nothing is written, and the authorisation stays.
    authoriseBySupervisor();
    setSwitch(QStringLiteral("False"));
    // The same list is sent twice. This first round must leave the authorisation in place, or the
    // second would have no supervisor to record.
    log.LogProcesses(cMain::CProduccion, cMain::Nuevo, notes);
    EXPECT_EQ(rows(), 0);
    EXPECT_NE(users.AuthorizedUser(), nullptr);
    setSwitch(QStringLiteral("True"));
    const qint64 cashier = users.CurrentUser()->Sys_PK();

    log.LogProcesses(cMain::CProduccion, cMain::Nuevo, notes);
    EXPECT_EQ(users.AuthorizedUser(), nullptr);
    const auto rs = cnn().OpenRecordset(QStringLiteral(
        "SELECT IUsuario, PKUserAuthorized, Tipo, Clave, Entidad, Notas FROM ut_registro_transaccion ORDER BY Sys_PK"));
    ASSERT_TRUE(rs);
    const QList<QVariantList> written = rs->GetRows();
    // Asserted because the loop below uses one index for both lists.
    ASSERT_EQ(written.size(), notes.size());
    for (int n = 0; n < written.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(written[n][0].toLongLong(), cashier);
        // Only row 0 carries the supervisor. Rows 100 and 200, which begin the later statements,
        // have to be NULL like the others.
        EXPECT_EQ(written[n][1].isNull(), n != 0);
        EXPECT_EQ(written[n][2].toInt(), int(cMain::Nuevo));
        // A list of notes has no entity row of its own, so the key is 0.
        EXPECT_EQ(written[n][3].toLongLong(), 0);
        EXPECT_EQ(written[n][4].toInt(), int(cMain::CProduccion));
        EXPECT_EQ(written[n][5].toString(), n == 7 ? QString() : notes[n]);
        EXPECT_FALSE(written[n][5].isNull());
    }
    EXPECT_EQ(written[0][1].toLongLong(), supervisor);
    EXPECT_EQ(log.LastError(), Previous);
}

TEST_F(AuthorisationDbTest, ASwitchedOffLogKeepsTheAuthorisation)
{
    authoriseBySupervisor();
    setSwitch(QStringLiteral("False"));

    logSale();

    EXPECT_EQ(rows(), 0);
    // The authorisation must still be there and still name the same supervisor, ready for a row
    // that is really written.
    ASSERT_NE(users.AuthorizedUser(), nullptr);
    EXPECT_EQ(users.AuthorizedUser()->Sys_PK(), supervisor);
}

// The log forgets the authorisation before it inserts, so a failing insert uses it up as well and
// it cannot slip into a later, unrelated row.
TEST_F(AuthorisationDbTest, AFailedInsertHasAlreadyClearedTheAuthorisation)
{
    authoriseBySupervisor();
    // Dropped after the authorisation was given, so the insert is the first step of the log to
    // fail.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DROP TABLE ut_registro_transaccion")));

    logSale();

    EXPECT_EQ(users.AuthorizedUser(), nullptr);
    // Only the fixed ending is compared, since the number and text before it come from the engine.
    EXPECT_TRUE(log.LastError().endsWith(QStringLiteral(", en la función 'LogProcess' en el módulo 'mdlMain' de la "
                                                        "librería 'Auditrail.dll'.")))
        << log.LastError().toStdString();
}

// Differs from logProcessError in more than the function's name: the comma is missing and "Módulo"
// and "en" are written differently, so the two cannot share one template.
QString openRecordsetError(int number, const QString& description)
{
    return QStringLiteral("Error %1 - %2 en la función 'OpenRecordset' del Módulo 'mdlMain' en la librería "
                          "'Auditrail.dll'.")
        .arg(number)
        .arg(description);
}

// A table the log needs is gone: the engine's number and text reach LastError
// in the text of the function that met it; nothing is thrown or written.
struct MissingTable
{
    const char* table;
    // Names the step that meets the missing table; it serves as the name of the test case.
    const char* function;
    // Builds the expected message, so each case brings its own wording.
    QString (*errorText)(int number, const QString& description);
};

// GoogleTest finds this by argument-dependent lookup and shows the table's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const MissingTable& c, std::ostream* os)
{
    *os << c.table;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MissingTableDbTest : public AuditrailDbTest, public ::testing::WithParamInterface<MissingTable>
{
};

TEST_P(MissingTableDbTest, TheEnginesErrorReachesLastError)
{
    const QString table = QString::fromUtf8(GetParam().table);
    logIn(QStringLiteral("cajero"), QStringLiteral("cajero"));
    // The table goes after the log-in, so any trouble the log-in might have with it cannot be
    // confused with the log's own error.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DROP TABLE ") + table));

    logSale();

    ASSERT_NE(cnn().lastErrorNumber(), 0);
    // Read before any other statement runs on this connection, so its last error is still the one
    // the log met.
    EXPECT_EQ(log.LastError(), GetParam().errorText(cnn().lastErrorNumber(), cnn().lastErrorText()));
    EXPECT_TRUE(log.LastError().contains(table, Qt::CaseInsensitive)) << log.LastError().toStdString();
    // When the log table itself was dropped there is nothing left to count.
    if (table != LogTable) {
        EXPECT_EQ(rows(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, MissingTableDbTest,
                         ::testing::Values(MissingTable{"GlobalVar", "OpenRecordset", openRecordsetError},
                                           MissingTable{"ut_registro_transaccion", "LogProcess", logProcessError}),
                         [](const ::testing::TestParamInfo<MissingTable>& info) {
                             return std::string(info.param.function);
                         });

// LogProcess and LastError are reached through Qt's meta-object, so the script can use plain
// numbers for the enums: 54 is Ticket and 2 is Modificado.
TEST_F(AuditrailDbTest, ScriptsCallItByNameWithNumbers)
{
    testing_support::ScriptHost script;
    script.expose(QStringLiteral("Auditrail"), &log);

    // Nobody is logged in: the script's user is written.
    script.run(QStringLiteral("Auditrail.LogProcess(77, 'C-77', 54, 2, 'desde script', 5);"));
    // The script helper may record a failure of its own; the test stops here then instead of
    // reading a row that was not written.
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(rows(), 1) << log.LastError().toStdString();
    const db::Recordset row = lastRow();
    EXPECT_EQ(row.field(QStringLiteral("Clave")).asLong(), 77);
    EXPECT_EQ(row.field(QStringLiteral("Entidad")).asLong(), 54);
    EXPECT_EQ(row.field(QStringLiteral("Tipo")).asLong(), 2);
    EXPECT_EQ(row.field(QStringLiteral("IUsuario")).asLong(), 5);
    EXPECT_EQ(row.field(QStringLiteral("Notas")).asString(), QStringLiteral("desde script"));

    // Without the optional user the call needs a logged-in user; the script
    // reads the failure by name.
    EXPECT_EQ(script.text(QStringLiteral("Auditrail.LogProcess(78, '', 1, 1, ''); Auditrail.LastError;")),
              QStringLiteral("El objeto CurrentUser es nulo."));
    // The refused call added nothing; the one row is still that of the first script.
    EXPECT_EQ(rows(), 1);
    // Assigning to the property goes through setLastError, the way for a script to clear an old
    // text, since a successful call does not.
    script.run(QStringLiteral("Auditrail.LastError = '';"));
    EXPECT_EQ(log.LastError(), QString());
}

// Rows store these numbers, so a moved or inserted name would change the meaning of existing data.
TEST(AuditrailEnums, StoredNumbersFollowTheirOrder)
{
    const QMetaEnum entities = QMetaEnum::fromType<cMain::cEntidad>();
    ASSERT_EQ(entities.keyCount(), 71);
    // Index 0 has to be 1, index 70 has to be 71, with no gaps between.
    for (int i = 0; i < entities.keyCount(); ++i)
        EXPECT_EQ(entities.value(i), i + 1) << entities.key(i);
    // The loop above would still pass if two names were swapped. Fixed points catch that:
    // exchanging Ticket with its neighbour leaves the sequence whole but breaks number 54.
    const struct { int value; const char* key; } named[] = {
        {1, "Producto"}, {25, "ut_gasto"}, {42, "TUser"}, {54, "Ticket"},
        {62, "Trasnformacion"}, {65, "Autorizacion"}, {70, "Auditoria_De_Poliza"}, {71, "EsquemaBaseDatos"},
    };
    for (const auto& n : named)
        EXPECT_STREQ(entities.valueToKey(n.value), n.key);

    // The events are few enough to be checked name by name; an unknown name would give -1.
    const QMetaEnum events = QMetaEnum::fromType<cMain::cTipoEvento>();
    ASSERT_EQ(events.keyCount(), 5);
    EXPECT_EQ(events.keyToValue("Nuevo"), 1);
    EXPECT_EQ(events.keyToValue("Modificado"), 2);
    EXPECT_EQ(events.keyToValue("Eliminado"), 3);
    EXPECT_EQ(events.keyToValue("Cancelado"), 4);
    EXPECT_EQ(events.keyToValue("InicioRechazado"), 5);
}

} // namespace
