#pragma once

#include "framework/gatekeep/UserManager.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gatekeep {

// Asks for a supervisor's user name and password when the person at the
// workstation lacks a right. Accepting needs a user name; the password may
// be anything (the manager checks it).
class dlgAutorizacion : public QDialog
{
    Q_OBJECT
public:
    explicit dlgAutorizacion(QWidget* parent = nullptr);

    void setMessage(const QString& text);
    QString message() const;

    // What was typed; the user name without blanks around it.
    Credentials credentials() const;

    // Runs the dialog through the dialog runner (ui::runDialog); nullopt
    // when cancelled.
    static std::optional<Credentials> ask(QWidget* parent, const QString& text);

public slots:
    // Keeps the dialog open, with a message, while the user name is blank.
    void accept() override;

private:
    QLabel* m_message;
    QLineEdit* m_user;
    QLineEdit* m_password;
};

// Installs the supervisor prompt that asks with this dialog, owned by the
// active window, for every user manager of the program
// (installSupervisorPrompt). Programs call it at start-up, after
// ui::installQtServices.
void installAuthorizationDialog();

} // namespace gatekeep
