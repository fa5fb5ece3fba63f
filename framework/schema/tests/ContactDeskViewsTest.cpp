// The sales desk's today views on both engines: which prospects and
// projects of an executive are due today (qhoy) and which were left from
// earlier days (qatascados), on the edges of the day, with one row per kind
// and key; and the history lines' defaults.
#include "framework/schema/tables/ContactDeskDue.h"
#include "framework/testing/TestDatabase.h"

#include <QDateTime>

namespace {

using testing_support::DatabaseTest;

// Fixture that seeds two executives, two activity types, one person and one company, so that a
// test adds just the prospects, projects and activities it is about. The helpers insert through
// cnn() and assert inside void functions, which ends the helper and not the test; a test therefore
// checks HasFatalFailure() after a block of them. due() then reads a view back as "Tipo|Sys_PK"
// strings to compare with a list.
class ContactDeskViewsDbTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the inserts below need its connection. A fatal failure
        // there returns here normally, hence the check that follows.
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        const QDate today = QDate::currentDate();
        startOfToday = today.startOfDay();
        for (const char* row :
             {"INSERT INTO Agente (Sys_PK, Sys_GUID, Codigo, Nombre) VALUES (901, 'GA901', 'E901', 'Eva')",
              "INSERT INTO Agente (Sys_PK, Sys_GUID, Codigo, Nombre) VALUES (902, 'GA902', 'E902', 'Otto')",
              "INSERT INTO MDTpActividad (Sys_PK, Sys_GUID, Nombre) VALUES (1, 'GT1', 'Llamada')",
              "INSERT INTO MDTpActividad (Sys_PK, Sys_GUID, Nombre) VALUES (2, 'GT2', 'Visita')",
              "INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, Apellido2, AutoID, Tel_Movil, EMail) "
              "VALUES (901, 'GP901', 'Ana', 'Sol', NULL, 'SOL ANA', '33 1111', 'ana@sol.mx')",
              "INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre, Tel1, EMail) "
              "VALUES (901, 'GO901', 'Hotel Sol', NULL, 'hotel@sol.mx')"})
            ASSERT_TRUE(cnn().Execute(QString::fromUtf8(row))) << row << cnn().lastErrorText().toStdString();
    }

    // Takes the next contact as a QVariant so that a test can pass NULL for a prospect with
    // nothing scheduled. Company, telephone and e-mail are fixed, as the column check at the end
    // of the first test expects.
    void prospect(int key, int executive, int status, const QVariant& next)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO ut_icontact (Sys_PK, Sys_GUID, uf_Nombre, uf_Empresa, "
                                                 "uf_Telefono, uf_EMail, uf_IEjecutivo, uf_Status, uf_proxcontac) "
                                                 "VALUES (?, ?, ?, 'Acme', '33 2222', 'p@acme.mx', ?, ?, ?)"),
                                  {key, QStringLiteral("GC%1").arg(key), QStringLiteral("Prospecto %1").arg(key),
                                   executive, status, next}))
            << cnn().lastErrorText().toStdString();
    }

    void project(int key, int executive)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IContacto, "
                                                 "IOrganizacion, IEjecutivo) VALUES (?, ?, 'Hotel', 901, 901, ?)"),
                                  {key, QStringLiteral("GY%1").arg(key), executive}))
            << cnn().lastErrorText().toStdString();
    }

    // Leaves Sys_PK to the engine and takes the GUID from a counter, so a project can have several
    // activities of the same type and start.
    void activity(int project, int type, bool done, const QDateTime& start)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Actividad (Sys_GUID, Asunto, IProyecto, ITpActividad, "
                                                 "Hecho, FInicio) VALUES (?, 'Llamar', ?, ?, ?, ?)"),
                                  {QStringLiteral("GV%1").arg(++activities), project, type, done ? 1 : 0, start}))
            << cnn().lastErrorText().toStdString();
    }

    // The appointment orders the rows; type and key break ties, which keeps the expected lists
    // exact when two rows share a time. The view's name goes into the text because a name cannot
    // be bound as a parameter.
    QStringList due(const char* view, int executive)
    {
        return testing_support::queryRows(
            cnn(), QStringLiteral("select Tipo, Sys_PK from %1 where ejecutivo=? order by cita, tipo, sys_pk")
                       .arg(QLatin1String(view)),
            {executive});
    }

    QDateTime startOfToday;
    // Raised before use, so the first activity of a test is GV1.
    int activities = 0;
};

// Sets rows on both sides of each limit, then checks the two views per executive, the selects of
// contactDeskDue() against the views, the columns shown and the absence of duplicates. Executive
// 903 has no rows and covers the empty answer.
TEST_F(ContactDeskViewsDbTest, AnExecutivesProspectsAndCallsAreDueTodayOrLeftFromEarlierDaysOnceEach)
{
    // The last whole second of the day, 23:59:59. With startOfToday it brackets today, while
    // endOfYesterday and tomorrow are the nearest seconds outside.
    const QDateTime endOfToday = startOfToday.addDays(1).addSecs(-1);
    const QDateTime endOfYesterday = startOfToday.addSecs(-1);
    const QDateTime tomorrow = startOfToday.addDays(1);
    // A null that still carries the date-time type, bound like the other values of that column.
    const QVariant none{QMetaType(QMetaType::QDateTime)};
    // key, executive, status, next contact
    prospect(1, 901, 0, startOfToday);
    prospect(2, 901, 0, endOfToday);
    prospect(3, 901, 0, none);                    // nothing scheduled: due now
    prospect(4, 901, 0, endOfYesterday);          // left from yesterday
    prospect(5, 901, 0, tomorrow);                // not yet
    prospect(6, 901, 1, startOfToday);            // discarded
    prospect(7, 901, 3, endOfYesterday);          // an opportunity already
    prospect(8, 902, 0, startOfToday);            // another executive's
    // A month back: being left from earlier days has no limit of one day.
    prospect(9, 901, 0, startOfToday.addDays(-30));
    ASSERT_FALSE(HasFatalFailure());

    // project, executive; then its activities: type, done, start
    project(11, 901);
    activity(11, 1, false, startOfToday.addSecs(3 * 3600));
    activity(11, 1, false, startOfToday.addSecs(9 * 3600));  // a second call today: still one row
    activity(11, 1, false, endOfYesterday);                  // and one left from yesterday
    project(12, 901);
    // Its single call is two days old, so project 12 belongs to qatascados and not to qhoy.
    activity(12, 1, false, startOfToday.addDays(-2));
    project(13, 901);
    // Project 13 has three activities and each fails a different condition: done, not a call, not
    // yet due. It must appear in neither view.
    activity(13, 1, true, startOfToday.addSecs(3600));       // done
    activity(13, 2, false, startOfToday.addSecs(3600));      // a visit, not a call
    activity(13, 1, false, tomorrow);
    project(14, 902);
    activity(14, 1, false, startOfToday.addSecs(3600));
    ASSERT_FALSE(HasFatalFailure());

    // By time: prospect 3 has no appointment and sorts first, prospect 1 is at midnight, project
    // 11 at its earlier call three hours later, prospect 2 at 23:59:59.
    EXPECT_EQ(due("qhoy", 901), (QStringList{"Contacto|3", "Contacto|1", "Proyecto|11", "Contacto|2"}));
    // Prospect 9 is thirty days old and project 12 two days. Prospect 4 and project 11 share
    // 23:59:59 of yesterday, so the type decides and Contacto precedes Proyecto. Project 11 is in
    // both views because it has open calls on both days.
    EXPECT_EQ(due("qatascados", 901), (QStringList{"Contacto|9", "Proyecto|12", "Contacto|4", "Proyecto|11"}));
    EXPECT_EQ(due("qhoy", 902), (QStringList{"Contacto|8", "Proyecto|14"}));
    EXPECT_EQ(due("qatascados", 902), QStringList{});
    // The desk reads each view's select with the executive inside both
    // branches: the same rows, in the same order, as the view gives.
    for (int executive : {901, 902, 903})
        for (const auto& [view, when] : {std::pair{"qhoy", schema::Due::Today}, std::pair{"qatascados", schema::Due::Earlier}})
            EXPECT_EQ(testing_support::queryRows(cnn(), QStringLiteral("select Tipo, Sys_PK from (")
                                                            + schema::contactDeskDue(when, true)
                                                            + QStringLiteral(") d order by cita, tipo, sys_pk"),
                                                 {executive, executive}),
                      due(view, executive))
                << view << " " << executive;

    // What the today list shows of each: the prospect's own columns; the
    // project's earliest call today, its contact, company and the first
    // telephone it has.
    const QString columns = QStringLiteral("SELECT Tipo, Sys_PK, Contacto, empresa, telefono, email, ejecutivo FROM ");
    EXPECT_EQ(testing_support::queryRows(cnn(), columns + QStringLiteral("qhoy WHERE Sys_PK = 11 AND Tipo = 'Proyecto'")),
              QStringList{QStringLiteral("Proyecto|11|Ana Sol|Hotel Sol|33 1111|ana@sol.mx|901")});
    // Of the calls three and nine hours into the day, the row carries the earlier one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT cita FROM qhoy WHERE Sys_PK = 11 AND Tipo = 'Proyecto'")).toDateTime(),
              startOfToday.addSecs(3 * 3600));
    EXPECT_EQ(testing_support::queryRows(cnn(), columns + QStringLiteral("qhoy WHERE Sys_PK = 3 AND Tipo = 'Contacto'")),
              QStringList{QStringLiteral("Contacto|3|Prospecto 3|Acme|33 2222|p@acme.mx|901")});
    EXPECT_TRUE(scalar(QStringLiteral("SELECT cita FROM qhoy WHERE Sys_PK = 3 AND Tipo = 'Contacto'")).isNull());

    // Looks across all executives at once: a join that multiplied rows, as project 11's two calls
    // today could, would show up here as a repeated type and key.
    for (const char* view : {"qhoy", "qatascados"})
        EXPECT_EQ(testing_support::queryRows(cnn(), QStringLiteral("SELECT Tipo, Sys_PK FROM %1 GROUP BY Tipo, Sys_PK "
                                                                   "HAVING COUNT(*) > 1")
                                                        .arg(QLatin1String(view))),
                  QStringList{})
            << view;
}

// Writes one line for a project and one for a prospect, each leaving out the other's column, to
// see what the defaults put there.
TEST_F(ContactDeskViewsDbTest, AHistoryLineIsStampedWithTheServersTimeAndAProjectsLineNamesNoProspect)
{
    // The accent, the quotes and the backslash travel as a bound value and must come back
    // unchanged from both engines.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO xt_biticontact (uf_Tiempo, uf_Mensaje, uf_Usuario, uf_IProy) "
                                             "VALUES (CURRENT_TIMESTAMP, ?, ?, 11)"),
                              {QStringLiteral("Llamó 'Ana' \\ dos"), QStringLiteral("admin")}))
        << cnn().lastErrorText().toStdString();
    // Omits uf_Tiempo and uf_IProy, so both take the column's default.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO xt_biticontact (uf_Mensaje, uf_Usuario, uf_Iicontact) "
                                             "VALUES ('Nota', 'admin', 4)")));
    // The defaults differ: a missing prospect reads 0, a missing project NULL.
    EXPECT_EQ(testing_support::queryRows(cnn(), QStringLiteral("SELECT uf_Mensaje, uf_Iicontact, uf_IProy FROM "
                                                               "xt_biticontact ORDER BY Sys_PK")),
              (QStringList{QStringLiteral("Llamó 'Ana' \\ dos|0|11"), QStringLiteral("Nota|4|<NULL>")}));
    const QDateTime stamped = scalar(QStringLiteral("SELECT MIN(uf_Tiempo) FROM xt_biticontact")).toDateTime();
    // Two minutes either way allow for the time between insert and check and for small clock
    // differences, yet a stamp in a time zone an hour off would fail.
    EXPECT_LE(qAbs(stamped.secsTo(QDateTime::currentDateTime())), 120);
}

} // namespace
