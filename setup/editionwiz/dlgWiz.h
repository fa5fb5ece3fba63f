#pragma once

#include "setup/shared/ProgramLauncher.h"
#include "setup/shared/SetupRoutines.h"

#include <QDialog>

class QLabel;
class QRadioButton;

namespace widgets { class TouchButton; }

namespace editionwiz {

// The set-up launcher's only window: marks the workstation initialised,
// takes the switch "-t" (which starts the sample-data installer, or the
// program it names, from the launcher's own folder and shows nothing),
// and otherwise asks which set-up step to start: the server set-up wizard,
// connecting to an existing server, or updating one. It starts the chosen
// program without waiting for it and closes; closing it ends the program.
class dlgWiz : public QDialog
{
    Q_OBJECT
public:
    explicit dlgWiz(QWidget* parent = nullptr);
    ~dlgWiz() override;

    // The whole load of the window for that command line: false when the
    // switch was handled (the window closed without showing).
    bool load(const QString& commandLine);
    // The persons sample's entry of the connection file; true when saved.
    bool ConfigConnectionTomexa();

    // The program files of the three choices and the switch's default.
    static const QString ServerSetupProgram;
    static const QString ConnectProgram;
    static const QString UpdateProgram;
    static const QString SampleProgram;

signals:
    // The window closed: the launcher ends.
    void closed();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MarkInitialized();
    bool HandleCommandLine(const QString& commandLine);
    void ResetSecStatus();
    bool RunServerSetup();
    bool RunConnect();
    bool RunUpdate();
    // Starts a program of the launcher's folder; a failure shows its number
    // and description.
    bool run(const QString& program, setup::ShowStyle style);
    void accepted();
    void cancelled();
    QString programFolder();
    bool m_switchFailed = false;

    setup::SetupSession m_session;
    QLabel* Label1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLabel* Label3 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLabel* Label10 = nullptr;
    widgets::TouchButton* Command2 = nullptr;
    widgets::TouchButton* Command3 = nullptr;
};

// The program's entry: the window loaded with the program's command line
// (its arguments joined by one blank) and shown; nullptr when the switch
// was handled and nothing is shown. The window deletes itself on close.
dlgWiz* start(const QStringList& arguments);

} // namespace editionwiz
