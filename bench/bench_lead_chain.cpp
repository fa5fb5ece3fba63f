// A sales lead turned into its rows by the marketing service (a person, her
// company's customer with its address, the company, the relation between
// them, a project and its first call, all in one transaction) against the
// bare inserts of the same rows. The chain should cost at most 2 times the
// bare inserts, and about the same (at most 1.5 times) among 100,000
// persons as among 10,000. Both engines in one run (MariaDB when
// SUITE_MARIADB_HOST names a server); SUITE_BENCH_SCALE shrinks the counts.
// Prints the times and the ratios; fails only when a step fails.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "crm/campaigner/Campaigner.h"
#include "framework/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using bench::check;
using bench::ms;

// The chain as the lead intake runs it; the number of the lead makes each
// customer code its own.
void chain(campaigner::Campaigner& c, int lead)
{
    check(c.BeginTrans() == 1, QStringLiteral("begin"));
    const qint32 persona = c.AltaPersona(QStringLiteral("Eva"), QStringLiteral("Sol"), QStringLiteral("Mar"), 1,
                                         QStringLiteral("33 1"), QString(), QStringLiteral("eva@sol.mx"), QString(), 1);
    // The same code goes to the customer and to the company, and it is what ties the two together:
    // bareChain() writes it in Codigo of one and Sys_GUID_Cliente of the other.
    const QString code = QStringLiteral("CPL-%1").arg(lead);
    const qint32 cliente = c.AltaCliente(code, QStringLiteral("Hotel Sol"), 1);
    const qint32 org = c.AltaOrg(QStringLiteral("Hotel Sol"), QStringLiteral("33 2"), QString(), QString(), code, 0, 1,
                                 1, 10, true, false);
    const qint32 relation = c.Relacionar(persona, org, QStringLiteral("Gerente"));
    const qint32 project = c.AltaProy(1, 4, QStringLiteral("Cocina"), QStringLiteral("Notas"), persona, org, 3, 0,
                                      persona, QString(), 1000, 5);
    const qint32 call = c.AltaLlamada(project, QDateTime::currentDateTime(), QStringLiteral("Discutir propuesta"), 1);
    // A key of 0 from any step counts as a failure. All six are tested together, after later steps
    // have already used them, but ahead of the commit, so a chain with a missing row does not get
    // that far.
    check(persona && cliente && org && relation && project && call, QStringLiteral("la cadena falló"));
    check(c.CommitTrans(), QStringLiteral("commit"));
}

qint64 insertRow(db::Connection& cnn, const QString& table, const QString& columns, QVariantList values)
{
    // Three marks for the system columns, then one per value: the 11 values of Persona give 14
    // marks.
    QStringList marks{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    const QDateTime now = QDateTime::currentDateTime();
    // The order must match the statement: GUID, time stamp and creation date come first, then the
    // caller's values in the order of `columns`.
    values = QVariantList{bench::guid(), now, now} + values;
    check(cnn.Execute(QStringLiteral("INSERT INTO %1 (Sys_GUID, Sys_TimeStamp, Sys_DTCreated, %2) VALUES (%3)")
                          .arg(table, columns, marks.join(QLatin1Char(','))),
                      values),
          cnn.lastErrorText());
    return cnn.lastInsertId();
}

// The same rows with one plain insert each (and the call's update).
void bareChain(db::Connection& cnn, int lead)
{
    db::Transaction tx(cnn);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime today(now.date(), QTime(0, 0));
    const qint64 persona = insertRow(
        cnn, QStringLiteral("Persona"),
        QStringLiteral("Nombre, Apellido1, Apellido2, AutoID, eMail, EMail2, Tel_Movil, Tel_Trabajo, ICategoria, "
                       "ICiudad, IEjecutivo"),
        {"Eva", "Sol", "Mar", "0olmareva", "eva@sol.mx", "", "", "33 1", 1, 1, 1});
    // The address goes in before the customer, which stores its key in Domicilio1.
    const qint64 domicilio = insertRow(cnn, QStringLiteral("Domicilio"), QStringLiteral("Direccion, Colonia, CodPos, ICiudad"),
                                       {"CONOCIDO", "CONOCIDA", "00000", 1});
    const QString code = QStringLiteral("CPL-%1").arg(lead);
    // The new key is not kept, because the company below refers to the customer by its code.
    insertRow(cnn, QStringLiteral("Cliente"),
              QStringLiteral("Codigo, Nombre, Domicilio1, IDivisa, Tipo, Clasificacion, Estatus"),
              {code, "Hotel Sol", domicilio, 1, 6, 6, 1});
    const qint64 org = insertRow(
        cnn, QStringLiteral("Organizacion"),
        QStringLiteral("Nombre, NomComercial, Tel1, Tel2, eMail, Sys_GUID_Cliente, ICiudad, IEjecutivo, uf_grande, "
                       "uf_moral, uf_empleados"),
        {"Hotel Sol", "Hotel Sol", "33 2", "", "", code, 1, 1, false, true, 10});
    insertRow(cnn, QStringLiteral("R_P2O"),
              QStringLiteral("Caduca, Vigente, Notas, IPersona, IOrganizacion, ITipo, RolPersona, RolOrganizacion"),
              {false, true, "Gerente", persona, org, 1, 1, 2});
    const qint64 project = insertRow(
        cnn, QStringLiteral("Proyecto"),
        QStringLiteral("Descripcion, IResponsabilidad, Notas, IContacto, IEjecutivo, IMeta, IOrganizacion, UF_Status1, "
                       "UF_Color, UF_ISource, UF_Requerimientos, UF_monto, UF_Usuarios, FInicio, FTPrevista, FTReal"),
        {"Cocina", 0, "Notas", persona, 1, 4, org, 3, 0, persona, "", 1000.0, 5, today, today, today});
    // Has to stay ahead of the insert of the call. Run after it, the update would mark as done the
    // very call that is written with Hecho false.
    check(cnn.Execute(QStringLiteral("UPDATE Actividad SET hecho=1 WHERE IProyecto=") + QString::number(project)),
          cnn.lastErrorText());
    insertRow(cnn, QStringLiteral("Actividad"),
              QStringLiteral("FInicio, FTPrevista, FTReal, Hecho, Asunto, IProyecto, ITpActividad, IEjecutivo"),
              {now, now, now, false, "Discutir propuesta", project, 1, 1});
    check(tx.commit(), cnn.lastErrorText());
}

// The ratio is measured / bare, but `bare` is simply the base: the second use in run() passes the
// service's own time with fewer persons. 450 ms over 300 ms gives 1.50, still within a goal of
// 1.5.
void line(const char* engine, const QString& what, double measured, double bare, double goal)
{
    std::printf("%-8s %-50s %12.3f %12.3f %8.2f %s\n", engine, qPrintable(what), measured, bare, measured / bare,
                measured / bare <= goal ? "sí" : "NO");
}

void run(const char* name, db::Engine engine)
{
    bench::ScratchDatabase database;
    db::Connection& cnn = database.openRestaurant(engine, QStringLiteral("bench_lead"));
    campaigner::Campaigner c;
    // The service works on the same connection as the bare inserts, so both sides share one
    // database and its settings.
    c.Ini(&cnn, nullptr, nullptr, QString(), QStringLiteral("bench"));
    const int leads = int(std::max<qint64>(10, bench::scaled(300)));
    // One counter for both sides, so that no customer code repeats. With 300 leads the two untimed
    // calls take 1 and 2, and the timed runs 3 to 302, 303 to 602 and 603 to 902.
    int lead = 0;
    // Returns the time of all the leads together, commits included. Totals can be compared
    // directly because each timed run does the same number of leads.
    const auto timeChains = [&] {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < leads; ++i)
            chain(c, ++lead);
        return t.nsecsElapsed();
    };
    const auto timeBare = [&] {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < leads; ++i)
            bareChain(cnn, ++lead);
        return t.nsecsElapsed();
    };
    // Persona is the only table grown in bulk, so the second ratio shows what the number of
    // persons costs. On SQLite the checkpoint then empties the write-ahead log, which keeps the
    // bulk load from weighing on the next timing.
    const auto growTo = [&](qint64 wanted) {
        bench::growByCopies(cnn, QStringLiteral("Persona"), QStringLiteral("Nombre, Apellido1, AutoID, ICategoria"),
                            wanted);
        if (engine == db::Engine::SQLite)
            check(cnn.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value(), cnn.lastErrorText());
    };

    chain(c, ++lead); // the first person, and warm both sides' statements
    growTo(bench::scaled(10000));
    bareChain(cnn, ++lead);
    const qint64 smallNs = timeChains();
    // Timed before the second growth, so that the service and the bare inserts face a Persona
    // table of about the same size.
    const qint64 bareNs = timeBare();
    line(name, QStringLiteral("%1 prospectos: servicio frente a inserciones").arg(leads), ms(smallNs), ms(bareNs), 2);
    growTo(bench::scaled(100000));
    const qint64 largeNs = timeChains();
    line(name, QStringLiteral("%1 prospectos: 100.000 personas frente a 10.000").arg(leads), ms(largeNs), ms(smallNs),
         1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Prospectos de mercadotecnia: la cadena del servicio frente a las inserciones directas (ms; meta: "
                "razón <= 2, <= 1,5 para el crecimiento).\n");
    // The column widths repeat those in line(); change both together or the headings no longer
    // stand over their figures.
    std::printf("%-8s %-50s %12s %12s %8s %s\n", "motor", "trabajo", "servicio", "directo", "razón", "meta");
    return bench::runOnEngines(run);
}
