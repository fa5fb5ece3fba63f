// The CRM's sales projects against the bare statements that store and read
// the same rows. A project saved with a team of 20 members (its row and 20
// team rows in one transaction) and read back at level 3 (its four
// references and its team) should cost at most 3 times the bare inserts and
// the bare reads; new activities should cost about the same (at most 1.5
// times) in a table of 100,000 as in one of 10,000. Both engines in one run
// (MariaDB when SUITE_MARIADB_HOST names a server); SUITE_BENCH_SCALE
// shrinks the counts. Prints the times and the ratios; fails only when a
// step fails.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "data/clientbase/Projects.h"
#include "framework/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using bench::check;
using bench::ms;
using namespace clientbase;

// Keys of the rows that seed stores once per database. Both sides hang every project on these same
// rows, so the data object and the bare statements store and read the same references.
struct Keys
{
    qint64 agente = 0;
    qint64 persona = 0;
    qint64 organizacion = 0;
    qint64 meta = 0;
    qint64 rol = 0;
    qint64 tipo = 0;
};

// Inserts one row and returns its key. `columns` must name the values in their order and leave out
// Sys_GUID, which is added in front of both lists: "Codigo, Nombre" with two values becomes
// (Sys_GUID, Codigo, Nombre) VALUES (?,?,?). Table and column names go into the SQL text as they
// are; only the values are bound.
qint64 insertRow(db::Connection& cnn, const QString& table, const QString& columns, QVariantList values)
{
    QStringList marks{QStringLiteral("?")};
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    values.prepend(bench::guid());
    check(cnn.Execute(QStringLiteral("INSERT INTO %1 (Sys_GUID, %2) VALUES (%3)")
                          .arg(table, columns, marks.join(QLatin1Char(','))),
                      values),
          cnn.lastErrorText());
    return cnn.lastInsertId();
}

// The two category rows go in before the person and the organisation, whose ICategoria takes their
// keys.
Keys seed(db::Connection& cnn)
{
    Keys k;
    k.agente = insertRow(cnn, QStringLiteral("Agente"), QStringLiteral("Codigo, Nombre"), {"E01", "Ana"});
    const qint64 ctp = insertRow(cnn, QStringLiteral("CtPersona"), QStringLiteral("Descripcion"), {"Clientes"});
    k.persona = insertRow(cnn, QStringLiteral("Persona"), QStringLiteral("Apellido1, Nombre, AutoID, ICategoria"),
                          {"Sol", "Eva", "SOL EVA", ctp});
    const qint64 cto = insertRow(cnn, QStringLiteral("CtOrganizacion"), QStringLiteral("Descripcion"), {"Hoteles"});
    k.organizacion =
        insertRow(cnn, QStringLiteral("Organizacion"), QStringLiteral("Nombre, ICategoria"), {"Hotel Sol", cto});
    k.meta = insertRow(cnn, QStringLiteral("Meta"), QStringLiteral("Descripcion"), {"Cerrar"});
    k.rol = insertRow(cnn, QStringLiteral("MDRolProyecto"), QStringLiteral("Nombre"), {"Gerente"});
    k.tipo = insertRow(cnn, QStringLiteral("MDTpActividad"), QStringLiteral("Nombre"), {"Llamada"});
    return k;
}

// The data-object side: a project with `members` team members, saved.
qint64 saveProject(db::Connection& cnn, const Keys& k, int members)
{
    Proyecto p;
    p.setADOCnn(&cnn);
    p.AddNew();
    p.setDescripcion(QStringLiteral("Proyecto"));
    // These four loads and the role's below run for each project inside the timed stretch, so the
    // measured save covers five level-1 reads that bareProject does not make.
    check(p.IContacto()->LoadFromADOConnection(k.persona, {}, &cnn, 1), QStringLiteral("contacto"));
    check(p.IEjecutivo()->LoadFromADOConnection(k.agente, {}, &cnn, 1), QStringLiteral("ejecutivo"));
    check(p.IMeta()->LoadFromADOConnection(k.meta, {}, &cnn, 1), QStringLiteral("meta"));
    check(p.IOrganizacion()->LoadFromADOConnection(k.organizacion, {}, &cnn, 1), QStringLiteral("organización"));
    // One role object serves all the members, so the role is read once per project and not once
    // per member.
    MDRolProyecto rol;
    check(rol.LoadFromADOConnection(k.rol, {}, &cnn, 1), QStringLiteral("rol"));
    for (int i = 0; i < members; ++i)
        p.EquipoTrabajo()->NewElement()->setIRol(&rol);
    check(p.Update(), p.lastErrDescrip);
    return p.Sys_PK();
}

// The bare side: the project's row and its team rows in one transaction.
qint64 bareProject(db::Connection& cnn, const Keys& k, int members)
{
    // Holds the project and its team together: with 20 members, 21 inserts share one commit.
    // Committing each insert alone would make the bare side slower and the ratio look better than
    // it is.
    db::Transaction tx(cnn);
    const qint64 key = insertRow(
        cnn, QStringLiteral("Proyecto"),
        QStringLiteral("Sys_TimeStamp, Descripcion, FInicio, FTPrevista, FTReal, IContacto, IEjecutivo, IMeta, "
                       "IOrganizacion, IResponsabilidad"),
        {QDateTime::currentDateTime(), "Proyecto", QDateTime::currentDateTime(), QDateTime::currentDateTime(),
         QDateTime::currentDateTime(), k.persona, k.agente, k.meta, k.organizacion, 0});
    // The project goes in first because each team row carries its key in
    // FK_Proyecto_EquipoTrabajo.
    for (int i = 0; i < members; ++i)
        insertRow(cnn, QStringLiteral("RolEnProyecto"),
                  QStringLiteral("Sys_TimeStamp, IRol, FK_Proyecto_EquipoTrabajo"),
                  {QDateTime::currentDateTime(), k.rol, key});
    check(tx.commit(), cnn.lastErrorText());
    return key;
}

// The bare reads of what a level-3 load reads: the row, its four
// references and its team.
int bareRead(db::Connection& cnn, const Keys& k, qint64 project)
{
    // Counts the fields that are not null, which makes the loop look at every column of every row
    // and gives run a total to test.
    int values = 0;
    const auto read = [&](const QString& sql, const QVariant& key) {
        auto rs = cnn.OpenRecordset(sql, {key});
        check(rs.has_value(), cnn.lastErrorText());
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
            for (int i = 0; i < rs->FieldCount(); ++i)
                values += rs->field(i).isNull() ? 0 : 1;
    };
    read(QStringLiteral("SELECT * FROM Proyecto WHERE Sys_PK = ?"), project);
    read(QStringLiteral("SELECT * FROM Persona WHERE Sys_PK = ?"), k.persona);
    read(QStringLiteral("SELECT * FROM Agente WHERE Sys_PK = ?"), k.agente);
    read(QStringLiteral("SELECT * FROM Meta WHERE Sys_PK = ?"), k.meta);
    read(QStringLiteral("SELECT * FROM Organizacion WHERE Sys_PK = ?"), k.organizacion);
    read(QStringLiteral("SELECT * FROM RolEnProyecto WHERE FK_Proyecto_EquipoTrabajo = ? ORDER BY Sys_PK"), project);
    return values;
}

// Prints one row of the table. The ratio is measured / bare, and a ratio equal to the goal still
// passes: 30 ms against 12 ms with a goal of 3 prints 2.50 and "sí". Missing the goal only prints
// "NO"; it does not fail the program.
void line(const char* engine, const QString& what, double measured, double bare, double goal)
{
    std::printf("%-8s %-50s %12.3f %12.3f %8.2f %s\n", engine, qPrintable(what), measured, bare, measured / bare,
                measured / bare <= goal ? "sí" : "NO");
}

// Measures one engine in a database of its own. The steps build on each other: the saved projects
// are the ones read back, and the first and last of them carry the activities of the growth test.
void run(const char* name, db::Engine engine)
{
    bench::ScratchDatabase database;
    db::Connection& cnn = database.openOrEnd(engine, QStringLiteral("bench_proy"));
    const Keys k = seed(cnn);
    QElapsedTimer timer;
    const int members = 20;
    // At least 5 projects however small the scale, so the times rest on more than one save and
    // saved.first() and saved.last() are different projects.
    const int projects = int(std::max<qint64>(5, bench::scaled(100)));

    // Warm both sides' statements, then measure each over many projects.
    saveProject(cnn, k, members);
    // The two warming projects stay in the database, but their keys are not kept, so the read
    // tests leave them out.
    bareProject(cnn, k, members);
    QList<qint64> saved;
    timer.start();
    for (int i = 0; i < projects; ++i)
        saved << saveProject(cnn, k, members);
    const qint64 saveNs = timer.nsecsElapsed();
    QList<qint64> bare;
    timer.start();
    for (int i = 0; i < projects; ++i)
        bare << bareProject(cnn, k, members);
    const qint64 bareSaveNs = timer.nsecsElapsed();
    line(name, QStringLiteral("%1 proyectos con 20 miembros: guardar").arg(projects), ms(saveNs), ms(bareSaveNs), 3);

    timer.start();
    for (qint64 key : saved) {
        Proyecto p;
        check(p.LoadFromADOConnection(key, {}, &cnn, 3), QStringLiteral("leer el proyecto"));
        // Without this test a load that stopped short of the team would pass for a fast one.
        check(p.EquipoTrabajo()->Count() == members, QStringLiteral("el proyecto no leyó a su equipo"));
    }
    const qint64 readNs = timer.nsecsElapsed();
    int values = 0;
    timer.start();
    for (qint64 key : bare)
        values += bareRead(cnn, k, key);
    const qint64 bareReadNs = timer.nsecsElapsed();
    check(values > 0, QStringLiteral("lectura directa vacía"));
    line(name, QStringLiteral("%1 proyectos: leer al nivel 3").arg(projects), ms(readNs), ms(bareReadNs), 3);

    // New activities into 10,000 and into 100,000.
    Proyecto project;
    // The activities' references are loaded once, outside addActivities, so its timer covers only
    // making and saving the activities.
    check(project.LoadFromADOConnection(saved.first(), {}, &cnn, 1), QStringLiteral("proyecto"));
    Ejecutivo ejecutivo;
    check(ejecutivo.LoadFromADOConnection(k.agente, {}, &cnn, 1), QStringLiteral("ejecutivo"));
    MDTpActividad tipo;
    check(tipo.LoadFromADOConnection(k.tipo, {}, &cnn, 1), QStringLiteral("tipo"));
    const int batch = int(std::max<qint64>(20, bench::scaled(1000)));
    const auto addActivities = [&] {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < batch; ++i) {
            Actividad a;
            a.setADOCnn(&cnn);
            a.AddNew();
            a.setAsunto(QStringLiteral("Llamada %1").arg(i));
            a.setIEjecutivo(&ejecutivo);
            a.setIProyecto(&project);
            a.setITpActividad(&tipo);
            check(a.Update(), a.lastErrDescrip);
        }
        return t.nsecsElapsed();
    };
    // No activity has been stored yet, so this row is what growByCopies has to copy. It belongs to
    // the last project, while the measured activities go to the first.
    insertRow(cnn, QStringLiteral("Actividad"), QStringLiteral("Asunto, IEjecutivo, ITpActividad, IProyecto"),
              {"Semilla", k.agente, k.tipo, saved.last()});
    const auto growTo = [&](qint64 wanted) {
        bench::growByCopies(cnn, QStringLiteral("Actividad"),
                            QStringLiteral("Asunto, IEjecutivo, ITpActividad, IProyecto, Hecho, FInicio"), wanted);
        // In WAL mode SQLite could carry the pages of the bulk growth in its log into the next
        // timed batch. TRUNCATE writes them to the database file and empties the log, so both
        // batches start alike.
        if (engine == db::Engine::SQLite)
            check(cnn.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value(), cnn.lastErrorText());
    };
    growTo(bench::scaled(10000));
    addActivities(); // warm
    const qint64 smallNs = addActivities();
    growTo(bench::scaled(100000));
    const qint64 largeNs = addActivities();
    // In this row the two columns mean something else: the time in the large table stands under
    // "objeto" and that in the small one under "directo", so the ratio is the growth.
    line(name, QStringLiteral("%1 actividades nuevas: 100.000 frente a 10.000").arg(batch), ms(largeNs), ms(smallNs),
         1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Proyectos del CRM: el objeto de datos frente a las sentencias directas (ms; meta: razón <= 3, "
                "<= 1,5 para el crecimiento).\n");
    // The widths match those in line, so the headings stand over their columns.
    std::printf("%-8s %-50s %12s %12s %8s %s\n", "motor", "trabajo", "objeto", "directo", "razón", "meta");
    return bench::runOnEngines(run);
}
