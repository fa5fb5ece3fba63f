#pragma once

#include "pos/shared/tests/ProgramSystemTest.h"

namespace floorpad { class WaiterTerminal; }

namespace system_tests {

// The waiter terminal as a workstation runs it (see ProgramSystemTest).
class FloorSystemTest : public ProgramSystemTest
{
protected:
    void prepareProgram() override;
    void runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out) override;

    // A setting of this workstation, as its configuration writes it.
    static void setting(const char* section, const char* key, const char* value);
    // The table touched on the plan of a table screen, its zone's button
    // touched first when another zone is shown (the sample's "S" tables are
    // in the dining room, the "P" ones on the patio).
    void touchTable(QWidget* tables, const QString& table);
    // "Abrir mesa" with the table typed, confirmed.
    void openTyped(QWidget* tables, const QString& table);
    // The log-in form filled in by touch (the user name, then the password,
    // each typed into its box) and accepted.
    void logIn(const QString& user, const QString& password);
    // Started on the sample restaurant, logged in as the administrator by
    // touch.
    void startAndLogIn();
    // The centre form's first centre chosen by touch and confirmed: the
    // waiter list on screen (nullptr when it is not).
    QWidget* chooseFirstCentre();
    // Types the digits on the waiter list's number pad, key by key.
    void typeOnPad(QWidget* list, const QString& digits);
    // The waiter's identification text typed on the pad and accepted: the
    // table screen on screen (nullptr when it is not).
    QWidget* identify(const QString& text);
    // From the start to the tables of the waiter with that text.
    QWidget* startAsWaiter(const QString& text);
    // Text typed on the keyboard window's command line and entered.
    void command(const QString& text);

    QString chosenCentre;
};

} // namespace system_tests
