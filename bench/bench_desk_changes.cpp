// Three changes of the sales desk against the bare statements they stand
// for: an administrator's transfer of 5,000 ticked prospects to another
// agent ("Asignar", at most 2 times the same updates run bare in one
// transaction), "Descartar" of the same 5,000 ticked prospects (at most 3
// times their status and history line written bare, one transaction
// each), and "Herramientas" handing the warm projects not green of
// 100,000 to another agent (at most 1.2 times the bare UPDATE). Both
// engines in one run (MariaDB when SUITE_MARIADB_HOST names a server);
// SUITE_BENCH_SCALE shrinks the counts. Prints the times and the ratios;
// fails only when a step fails.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "crm/contactdeck/DeskList.h"
#include "crm/contactdeck/ctrDnContacts.h"
#include "framework/db/Transaction.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

using bench::check;

// The person at the screen: the agent picker answers the agent asked for,
// "Herramientas" gets its filters and one "&Cambiar", every question Yes.
class Person final : public ui::DialogRunner, public ui::MessageService
{
public:
    // Set before every click that opens a dialog: it answers the agent picker and also selects the
    // destination in "Herramientas".
    qint32 agent = 0;
    // Tells the dialogs apart by object name. Any dialog other than the picker is handled as
    // "Herramientas", so its child widgets must exist under the names looked up here.
    int run(QDialog& d) override
    {
        // The picker is never shown: the chosen key goes into its "Result" property before
        // Accepted is returned.
        if (d.objectName() == QLatin1String("dlgSelAgente")) {
            d.setProperty("Result", agent);
            return QDialog::Accepted;
        }
        d.show();
        // Selects by visible text. findText gives -1 for a text not in the list, which leaves the
        // box with no selection, so these texts must match the dialog's entries.
        const auto set = [&d](const char* list, const QString& text) {
            auto* box = d.findChild<QComboBox*>(QLatin1String(list));
            box->setCurrentIndex(box->findText(text));
        };
        set("cmdColor", QStringLiteral("Verde"));
        // Ticked along with "Verde" to ask for the projects that are not green, the counterpart of
        // UF_Color <> 2 in the bare UPDATE.
        d.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
        set("cmdEstado", QStringLiteral("Tibios"));
        // The destination is found by the agent key stored as item data, not by the name
        // displayed.
        d.findChild<QComboBox*>(QStringLiteral("cmdDestino"))->setCurrentIndex(d.findChild<QComboBox*>(QStringLiteral("cmdDestino"))->findData(agent));
        // Only the click is timed, so opening the dialog and setting its filters stay out of the
        // figure. click() returns after the directly connected slots have run.
        QElapsedTimer t;
        t.start();
        d.findChild<QPushButton*>(QStringLiteral("cmdCambiar"))->click();
        changeNs = t.nsecsElapsed();
        return QDialog::Rejected;
    }
    ui::Answer message(QWidget*, const ui::Message& m) override
    {
        return m.buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
    }
    // Answers with the reason for "Descartar" while motive is set, and with an empty optional
    // otherwise.
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return motive; }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    // Carries the time measured inside run() back to reassign, which cannot see the dialog itself.
    qint64 changeNs = 0;
    std::optional<QString> motive;
};

using bench::ms;

// The ratio is desk time over bare time: 30 ms against 20 ms prints 1.50, a "sí" for a goal of 2.
// A missed goal prints "NO" and does not stop the run.
void report(const char* engine, const QString& what, qint64 ns, qint64 bareNs, double goal)
{
    const double ratio = double(ns) / double(bareNs);
    std::printf("%-8s %-52s %10.3f %10.3f %7.2f %s\n", engine, qPrintable(what), ms(ns), ms(bareNs), ratio,
                ratio <= goal ? "sí" : "NO");
}

void run(const char* name, db::Engine engine)
{
    // Declared before the desk, which keeps working on its connection, so that it is destroyed
    // after it.
    bench::ScratchDatabase database;
    db::Connection& cnn = database.openRestaurant(engine, QStringLiteral("bench_desk_changes"));
    Person person;
    // Both setters hand back the previous object, kept so that it can be put back at the end.
    ui::DialogRunner* runner = ui::setDialogRunner(&person);
    ui::MessageService* service = ui::setMessageService(&person);

    // The transfer: the prospects of agent 2, every one ticked.
    const int prospects = int(bench::scaled(5000));
    QList<QVariantList> rows;
    for (int i = 0; i < prospects; ++i)
        rows << QVariantList{bench::guid(), QStringLiteral("Prospecto %1").arg(i), 2, 0};
    check(cnn.InsertRows(QStringLiteral("ut_icontact"), {"Sys_GUID", "uf_Nombre", "uf_IEjecutivo", "uf_Status"}, rows),
          cnn.lastErrorText());
    // The keys are assigned by the database, so they are read back. Both the ticked list and the
    // bare loops follow this order.
    QList<qint32> keys;
    for (auto rs = cnn.OpenRecordset(QStringLiteral("SELECT Sys_PK FROM ut_icontact ORDER BY Sys_PK")); rs && rs->hasRow();
         rs->MoveNext())
        keys << qint32(rs->field(0).asLong());
    contactdeck::ctrDnContacts desk;
    desk.SetObjects(&cnn, 2, true, QStringLiteral("bench"));
    desk.InitClientdesk(QString(), nullptr);
    desk.RefreshData();
    // The ticked rows as the prospect list shows them.
    contactdeck::DeskListModel* model = desk.list(contactdeck::ctrDnContacts::Prospectos)->rows();
    // Rebuilt before each pass, outside the timer, so every pass starts with all rows ticked
    // whatever the last click left. Key 17 becomes row "K17".
    const auto list = [&] {
        model->clear();
        for (qint32 key : keys) {
            contactdeck::DeskRow row;
            row.key = QStringLiteral("K%1").arg(key);
            row.text = QStringLiteral("Contacto");
            row.checked = true;
            model->addRow(row);
        }
    };
    auto* assign = desk.findChild<QPushButton*>(QStringLiteral("cmdAsignar"));
    // The click opens the picker, which person answers during the call, so the agent must be set
    // first.
    const auto transfer = [&](qint32 agent) {
        list();
        person.agent = agent;
        QElapsedTimer t;
        t.start();
        assign->click();
        return t.nsecsElapsed();
    };
    // The timer starts before the transaction and stops after the commit, so both ends of it are
    // counted.
    const auto bare = [&](qint32 agent) {
        QElapsedTimer t;
        t.start();
        db::Transaction tx(cnn);
        for (qint32 key : keys)
            check(cnn.Execute(QStringLiteral("UPDATE ut_icontact SET uf_IEjecutivo = ? WHERE Sys_PK = ?"), {agent, key}),
                  cnn.lastErrorText());
        check(tx.commit(), cnn.lastErrorText());
        return t.nsecsElapsed();
    };
    // An untimed first pass, with a check that every prospect moved: a click that did nothing
    // would otherwise look very fast.
    transfer(3);
    check(cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_icontact WHERE uf_IEjecutivo = 3"))->toInt() == prospects,
          QStringLiteral("no se transfirieron todos"));
    // Braced lists are evaluated left to right, so the agents alternate: the rows stand at 3, go
    // to 1, 3, 1, and the bare passes then go to 3, 1, 3. Every pass thus changes each row's
    // value, and the fastest of three is kept.
    qint64 deskNs = std::min({transfer(1), transfer(3), transfer(1)});
    qint64 bareNs = std::min({bare(3), bare(1), bare(3)});
    report(name, QStringLiteral("Asignar %1 prospectos marcados").arg(prospects), deskNs, bareNs, 2.0);

    // "Descartar" of the same ticked prospects, each back at "Recibido" first.
    auto* discard = desk.findChild<QPushButton*>(QStringLiteral("cmdDescartar"));
    // Runs before the timer starts in both variants. Emptying the history also lets the count
    // below see the lines of one pass only.
    const auto received = [&] {
        check(cnn.Execute(QStringLiteral("UPDATE ut_icontact SET uf_Status = 0")), cnn.lastErrorText());
        check(cnn.Execute(QStringLiteral("DELETE FROM xt_biticontact")), cnn.lastErrorText());
    };
    person.motive = QStringLiteral("No califica");
    const auto discardAll = [&] {
        received();
        list();
        QElapsedTimer t;
        t.start();
        discard->click();
        return t.nsecsElapsed();
    };
    // One transaction per prospect: 5,000 prospects cost 10,000 statements and 5,000 commits. The
    // && chain commits only when both writes succeeded.
    const auto bareDiscard = [&] {
        received();
        QElapsedTimer t;
        t.start();
        for (qint32 key : keys) {
            db::Transaction tx(cnn);
            check(cnn.Execute(QStringLiteral("UPDATE ut_icontact SET uf_Status = 1, uf_NotaStatus = ?, uf_FechaStatus = "
                                             "NOW() WHERE Sys_PK = ?"),
                              {*person.motive, key})
                      && cnn.Execute(QStringLiteral("INSERT INTO xt_biticontact (uf_Tiempo, uf_Mensaje, uf_Usuario, "
                                                    "uf_Iicontact) VALUES (NOW(), ?, ?, ?)"),
                                     {QStringLiteral(">> Descartado: No califica"), QStringLiteral("bench"), key})
                      && tx.commit(),
                  cnn.lastErrorText());
        }
        return t.nsecsElapsed();
    };
    discardAll();
    check(cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM xt_biticontact"))->toInt() == prospects,
          QStringLiteral("no se descartaron todos"));
    // Taken in turns, so that both meet the same state of the disk.
    deskNs = bareNs = std::numeric_limits<qint64>::max();
    // Both minimums start at the largest value, so the first round replaces them.
    for (int round = 0; round < 3; ++round) {
        bareNs = std::min(bareNs, bareDiscard());
        deskNs = std::min(deskNs, discardAll());
    }
    report(name, QStringLiteral("Descartar %1 prospectos marcados").arg(prospects), deskNs, bareNs, 3.0);
    person.motive.reset();

    // "Herramientas" over the projects.
    const int projects = int(bench::scaled(100000));
    rows.clear();
    // Status 3 falls on i % 6 == 2 and colour 2 on i % 5 == 2, so 4 rows in every 30 match the
    // filter (8, 14, 20 and 26): 13,333 of 100,000. The null colours land on status 6 only.
    for (int i = 0; i < projects; ++i) {
        rows << QVariantList{bench::guid(), QStringLiteral("Proyecto %1").arg(i),
                             i % 6 == 5 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(i % 5), i % 6 + 1, 1 + i % 3};
        // Written in blocks of 5,000 rows, and the second condition flushes a shorter last block:
        // 7,000 projects go as 5,000 and 2,000.
        if (rows.size() == 5000 || i + 1 == projects) {
            check(cnn.InsertRows(QStringLiteral("Proyecto"), {"Sys_GUID", "Descripcion", "UF_Color", "UF_Status1", "IEjecutivo"},
                                 rows),
                  cnn.lastErrorText());
            rows.clear();
        }
    }
    // Moves the write-ahead log into the database file and truncates it, so the timed updates do
    // not pay for the bulk insert.
    if (engine == db::Engine::SQLite)
        check(cnn.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value(), cnn.lastErrorText());
    auto* tools = desk.findChild<QPushButton*>(QStringLiteral("cmdHerramientas"));
    const auto reassign = [&](qint32 agent) {
        person.agent = agent;
        tools->click();
        return person.changeNs;
    };
    const auto bareReassign = [&](qint32 agent) {
        QElapsedTimer t;
        t.start();
        check(cnn.Execute(QStringLiteral("UPDATE Proyecto SET IEjecutivo = ? WHERE COALESCE(UF_Color, 0) <> 2 AND "
                                         "UF_Status1 = 3"),
                          {agent}),
              cnn.lastErrorText());
        return t.nsecsElapsed();
    };
    // One untimed pass of each leaves the matching projects with agent 1, so the alternating
    // passes below each assign a different agent from the one before.
    reassign(2);
    bareReassign(1);
    deskNs = std::min({reassign(2), reassign(1), reassign(2)});
    bareNs = std::min({bareReassign(1), bareReassign(2), bareReassign(1)});
    report(name, QStringLiteral("Herramientas sobre %1 proyectos").arg(projects), deskNs, bareNs, 1.2);
    // person is local to this function, so the previous objects must be back in place before it
    // goes out of scope.
    ui::setMessageService(service);
    ui::setDialogRunner(runner);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when QApplication is constructed, so this must come first. A value
    // already set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Fuerza de ventas: cambios de grupo frente a las sentencias solas (ms; metas: 2, 3 y 1,2).\n");
    std::printf("%-8s %-52s %10s %10s %7s %s\n", "motor", "trabajo", "mesa", "solas", "razón", "meta");
    return bench::runOnEngines(run);
}
