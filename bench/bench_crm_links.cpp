// The CRM's group memberships against the bare statements that store and
// read the same rows. A person saved with 200 groups (its row and 200 link
// rows) and a group of 10,000 members saved and read back at level 3 (its
// members with it) should cost at most 3 times the bare inserts and the bare
// read; 1,000 new persons should cost about the same (at most 1.5 times)
// into a table of 100,000 as into one of 10,000, each save finding its row
// again by its indexed GUID. Both engines in one run (MariaDB when
// SUITE_MARIADB_HOST names a server); SUITE_BENCH_SCALE shrinks the counts.
// Prints the times and the ratios; fails only when a step fails.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "data/clientbase/Categories.h"
#include "data/clientbase/GroupLinks.h"
#include "data/clientbase/Groups.h"
#include "data/clientbase/Parties.h"
#include "framework/db/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using bench::check;
using bench::ms;
using namespace clientbase;

// The two ways of storing a membership: savePerson goes through the data objects, bareLinks
// through plain statements. The connection is held by reference and must outlive this object. The
// category has to be filled in before any person is written.
struct Crm
{
    explicit Crm(db::Connection& connection) : cnn(connection) {}

    db::Connection& cnn;
    // The same category row in two forms: its key for the bare inserts, and the loaded object
    // below for savePerson.
    qint64 category = 0;
    CtPersona categoryObject;

    // Rows written straight, `count` at a time, each with its GUID.
    QList<qint64> insertRows(const QString& table, const QString& column, int count)
    {
        QList<qint64> keys;
        db::Transaction tx(cnn);
        for (int i = 0; i < count; ++i) {
            // Here `column` is just the text that starts each name, as in "Grupo 0", "Grupo 1"; it
            // never reaches the SQL as a column.
            const QString name = QStringLiteral("%1 %2").arg(column).arg(i);
            const bool isPerson = table == QLatin1String("Persona");
            // Persona takes its names and the category; any other table passed in must have a
            // Descripcion column.
            check(cnn.Execute(isPerson ? QStringLiteral("INSERT INTO Persona (Sys_GUID, Apellido1, Nombre, AutoID, "
                                                        "ICategoria) VALUES (?, ?, ?, ?, ?)")
                                       : QStringLiteral("INSERT INTO %1 (Sys_GUID, Descripcion) VALUES (?, ?)").arg(table),
                              isPerson ? QVariantList{bench::guid(), name, name, name, category}
                                       : QVariantList{bench::guid(), name}),
                  cnn.lastErrorText());
            keys << cnn.lastInsertId();
        }
        check(tx.commit(), cnn.lastErrorText());
        return keys;
    }

    // The bare side: the owner's row and its link rows in one transaction.
    void bareLinks(const QString& ownerTable, const QString& ownerColumn, const QString& elementColumn,
                   const QList<qint64>& elements)
    {
        // If a check throws before the commit, neither the owner nor its links are committed.
        db::Transaction tx(cnn);
        // The GUID also serves as the owner's name, so repeated calls don't produce owners of the
        // same name.
        const QString name = bench::guid();
        if (ownerTable == QLatin1String("Persona"))
            check(cnn.Execute(QStringLiteral("INSERT INTO Persona (Sys_GUID, Apellido1, Nombre, AutoID, ICategoria) "
                                             "VALUES (?, ?, ?, ?, ?)"),
                              {name, name, name, name, category}),
                  cnn.lastErrorText());
        else
            check(cnn.Execute(QStringLiteral("INSERT INTO GpPersona (Sys_GUID, Descripcion) VALUES (?, ?)"),
                              {name, name.left(50)}),
                  cnn.lastErrorText());
        // Read straight after the owner's insert, before the link inserts can change the
        // connection's last key.
        const qint64 owner = cnn.lastInsertId();
        const QDateTime stamp = QDateTime::currentDateTime();
        // One table serves both directions, so the column names must follow the values: element
        // first, owner second. For a person the elements go to IGrupos and the owner to IPersonas;
        // for a group it is the other way round.
        for (qint64 e : elements)
            check(cnn.Execute(QStringLiteral("INSERT INTO GpPersona_Persona_ (Sys_TimeStamp, %1, %2) VALUES (?, ?, ?)")
                                  .arg(elementColumn, ownerColumn),
                              {stamp, e, owner}),
                  cnn.lastErrorText());
        check(tx.commit(), cnn.lastErrorText());
    }

    // The groups are added to the new person before Update, so that one call stores the row
    // together with its links. The names are cut to 50 characters, while AutoID keeps the whole
    // text.
    qint64 savePerson(const QString& autoId, const QList<qint64>& groups)
    {
        Persona p;
        p.setADOCnn(&cnn);
        p.AddNew();
        p.setApellido1(autoId.left(50));
        p.setNombre(autoId.left(50));
        p.setAutoID(autoId);
        p.setICategoria(&categoryObject);
        for (qint64 g : groups)
            p.IGrupos()->NewElement(g);
        check(p.Update(), p.lastErrDescrip);
        return p.Sys_PK();
    }
};

// The ratio is measured / bare and equality meets the goal: 6 ms against 2 ms with a goal of 3
// prints 3.00 and "sí".
void line(const char* engine, const char* what, double measured, double bare, double goal)
{
    std::printf("%-8s %-44s %12.3f %12.3f %8.2f %s\n", engine, what, measured, bare, measured / bare,
                measured / bare <= goal ? "sí" : "NO");
}

void run(const char* name, db::Engine engine)
{
    bench::ScratchDatabase database;
    db::Connection& cnn = database.openOrEnd(engine, QStringLiteral("bench_crm"));
    Crm crm(cnn);
    // The category comes first because every person written below carries its key.
    check(cnn.Execute(QStringLiteral("INSERT INTO CtPersona (Sys_GUID, Descripcion) VALUES (?, 'Clientes')"),
                      {bench::guid()}),
          cnn.lastErrorText());
    crm.category = cnn.lastInsertId();
    check(crm.categoryObject.LoadFromADOConnection(crm.category, {}, &cnn), QStringLiteral("categoría"));
    QElapsedTimer timer;

    // A person with 200 groups.
    const int groupCount = int(bench::scaled(200));
    const QList<qint64> groups = crm.insertRows(QStringLiteral("GpPersona"), QStringLiteral("Grupo"), groupCount);
    // An untimed save first, so that costs paid only on first use stay out of the measured one.
    crm.savePerson(QStringLiteral("CALENTAR"), groups);
    timer.start();
    crm.savePerson(QStringLiteral("MEDIDA"), groups);
    const qint64 personNs = timer.nsecsElapsed();
    timer.start();
    crm.bareLinks(QStringLiteral("Persona"), QStringLiteral("IPersonas"), QStringLiteral("IGrupos"), groups);
    const qint64 barePersonNs = timer.nsecsElapsed();
    line(name, qPrintable(QStringLiteral("persona con %1 grupos").arg(groupCount)), ms(personNs), ms(barePersonNs), 3);

    // A group of 10,000 members: saved, then read back with its members.
    const int memberCount = int(bench::scaled(10000));
    const QList<qint64> members = crm.insertRows(QStringLiteral("Persona"), QStringLiteral("Miembro"), memberCount);
    GpPersona group;
    group.setADOCnn(&cnn);
    group.AddNew();
    group.setDescripcion(QStringLiteral("Todos"));
    // The members are added before the clock starts, so the time covers Update alone; for the
    // person above, building the object is timed too.
    for (qint64 m : members)
        group.IPersonas()->NewElement(m);
    timer.start();
    check(group.Update(), group.lastErrDescrip);
    const qint64 groupNs = timer.nsecsElapsed();
    timer.start();
    crm.bareLinks(QStringLiteral("GpPersona"), QStringLiteral("IGrupos"), QStringLiteral("IPersonas"), members);
    const qint64 bareGroupNs = timer.nsecsElapsed();
    line(name, qPrintable(QStringLiteral("grupo con %1 miembros: guardar").arg(memberCount)), ms(groupNs),
         ms(bareGroupNs), 3);

    // A new object, so the members must come from the database and not from the group just saved.
    GpPersona reread;
    timer.start();
    check(reread.LoadFromADOCByDescripcion(QStringLiteral("Todos"), &cnn, 3), QStringLiteral("leer el grupo"));
    const qint64 readNs = timer.nsecsElapsed();
    check(reread.IPersonas()->Count() == memberCount, QStringLiteral("el grupo no leyó a todos sus miembros"));
    timer.start();
    auto rs = cnn.OpenRecordset(QStringLiteral("SELECT Persona.* FROM GpPersona_Persona_, Persona WHERE "
                                               "GpPersona_Persona_.IGrupos = ? AND GpPersona_Persona_.IPersonas = "
                                               "Persona.Sys_PK"),
                                {group.Sys_PK()});
    check(rs.has_value(), cnn.lastErrorText());
    int rows = 0;
    // Looks at every field, so that the bare read also pays for fetching the values. The counter
    // adds up fields that are not null, not persons: 3 persons with 5 filled fields give 15. That
    // is why it is only checked to be above zero.
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        for (int i = 0; i < rs->FieldCount(); ++i)
            rows += rs->field(i).isNull() ? 0 : 1;
    const qint64 bareReadNs = timer.nsecsElapsed();
    check(rows > 0, QStringLiteral("lectura directa vacía"));
    line(name, "grupo: leer al nivel 3", ms(readNs), ms(bareReadNs), 3);

    // 1,000 new persons into 10,000 and into 100,000.
    const int batch = int(bench::scaled(1000));
    // Times a whole batch of persons without groups. The prefix keeps the AutoIDs of the two
    // batches apart, "PEQUENA 0" and "GRANDE 0".
    const auto addPersons = [&](const char* prefix) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < batch; ++i)
            crm.savePerson(QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i), {});
        return t.nsecsElapsed();
    };
    const auto growTo = [&](qint64 wanted) {
        bench::growByCopies(cnn, QStringLiteral("Persona"), QStringLiteral("Apellido1, Nombre, AutoID, ICategoria"),
                            wanted);
    };
    // The smaller size has to be measured first, since the table only grows from here.
    growTo(bench::scaled(10000));
    const qint64 smallNs = addPersons("PEQUENA");
    growTo(bench::scaled(100000));
    const qint64 largeNs = addPersons("GRANDE");
    // Here both times come from the data objects, and the smaller table stands in the bare column:
    // 1,200 ms against 1,000 ms gives 1.20, within 1.5.
    line(name, qPrintable(QStringLiteral("%1 personas nuevas: 100.000 frente a 10.000").arg(batch)), ms(largeNs),
         ms(smallNs), 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Grupos del CRM: el objeto de datos frente a las sentencias directas (ms; meta: razón <= 3, "
                "<= 1,5 para el crecimiento).\n");
    // The column widths repeat those in line(), so a change to one needs the other.
    std::printf("%-8s %-44s %12s %12s %8s %s\n", "motor", "trabajo", "objeto", "directo", "razón", "meta");
    return bench::runOnEngines(run);
}
