#pragma once

#include "setup/shared/SetupRoutines.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTextStream;

namespace demoseed {

// Installer settings (application "Tolvena", section "Demoseed"): the
// password of the sample databases' connection record and the stamping test
// account's credential, with their shipped defaults; and the switch
// [Initial] X-SAMPLE, "1" once an installation is complete.
struct InstallerSettings
{
    static QString databasePassword(const settings::NodeVars& settings);
    static QString stampingCredential(const settings::NodeVars& settings);
    static bool installed(const settings::NodeVars& settings);
};

// The sample-data installer's only window: it shows the step under way and
// its progress while Doit unpacks the repository, prepares the two sample
// databases, registers them in the connection file and writes the stamping
// test settings; closing it ends the program at once.
class frmmain : public QWidget
{
    Q_OBJECT
public:
    // Each step's label is also printed to `out`.
    explicit frmmain(QTextStream& out, QWidget* parent = nullptr);
    ~frmmain() override;

    // The whole run; closes the window at its end.
    void Doit();
    bool ConfigConnectionAccess(QString& scnnName, bool addSampleEntry, bool setAsDefault, bool setPrefix)
    {
        return m_session.ConfigConnectionAccess(scnnName, addSampleEntry, setAsDefault, setPrefix);
    }

    // Where the run puts the repository (the trial folder's "Tolvena").
    static QString repositoryFolder();

signals:
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct SampleDatabase
    {
        QString file;
        QString connectionName;
        QString folder;
    };

    // The step label and progress, shown at once; false once the window
    // was closed.
    bool step(const QString& label, int progress);
    bool progress(int value);
    void WriteDbAccessInfo();
    bool ConfigureCfdiSamples(const QString& repository);
    void ConfigureStampingTest();
    // The administrator's password and the other secrets of this
    // installation, never shipped in the archive.
    void writeSecrets();

    QTextStream& m_out;
    setup::SetupSession m_session;
    QProgressBar* PB = nullptr;
    QLabel* lblcommand = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Labeld = nullptr;
    QList<SampleDatabase> m_databases;
    bool m_closed = false;
    bool m_running = false;
};

// The program's entry: shows the window and runs it; `done` is called when
// the run ended (the window closed).
frmmain* start(QTextStream& out);

} // namespace demoseed
