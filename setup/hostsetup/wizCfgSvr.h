#pragma once

#include "setup/shared/SetupRoutines.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace widgets { class TouchButton; }

namespace hostsetup {

// The wait dialog of the server set-up wizard's main action: shown without
// an owner while the repository is copied.
class dlgMsg : public QDialog
{
    Q_OBJECT
public:
    explicit dlgMsg(QWidget* parent = nullptr);
};

// The server set-up wizard: the user picks a place and a folder name;
// "&Aceptar" creates the folder, unpacks the repository into its
// "Tolvena", shares the folder (read-only) when asked, writes the
// script-server access file and hands over to the chosen database engine's
// set-up program, then the wizard closes. Closing it ends the program.
class wizCfgSvr : public QDialog
{
    Q_OBJECT
public:
    explicit wizCfgSvr(QWidget* parent = nullptr);
    ~wizCfgSvr() override;

    // The start of the form for that command line ("onlyrep", "mono").
    void load(const QString& commandLine);

    bool onlyRepository() const { return m_onlyRepository; }
    // The drive list's current place: its mount point or folder.
    QString GetDriveRoot() const;
    bool IsLocalHardDisk() const;

    static const QString DefaultFolder;
    static const QString MySqlSetupProgram;
    static const QString SqlServerSetupProgram;
    static const QString ShareRemark;

signals:
    void closed();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetOnlyRepositoryMode();
    void SetMonoMode();
    void updatePath();
    void ShowWait();
    void HideWait();
    // Steps 4 to 15 of the main action once the checks passed.
    void mainAction();
    void leave();
    // The sharing step: the network path, "" when the folder was not shared.
    QString shareBase(const QString& base);
    // Writes the access file; a failure asks whether to go on.
    bool writeAccessFile(const QString& repository);
    // An unexpected failure: "Error <n> (<description>)", and on.
    void showFailure(int number, const QString& description);
    void stop();

    setup::SetupSession m_session;
    bool m_onlyRepository = false;
    QPointer<dlgMsg> m_wait;

    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* Drive1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* lblPath = nullptr;
    QCheckBox* Check1 = nullptr;
    QWidget* DatabaseBlock = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLabel* Label6 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLabel* Label7 = nullptr;
    QRadioButton* Option4 = nullptr;
    QWidget* Picture1 = nullptr;
    widgets::TouchButton* KewlButtons1 = nullptr;
    widgets::TouchButton* KewlButtons2 = nullptr;
};

// The program's entry: the wizard loaded with the program's arguments
// joined by one blank, shown; it deletes itself when closed.
wizCfgSvr* start(const QStringList& arguments);

} // namespace hostsetup
