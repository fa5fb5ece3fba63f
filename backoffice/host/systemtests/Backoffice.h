#pragma once

#include "pos/shared/tests/ProgramSystemTest.h"

namespace system_tests {

// The back-office program as a workstation runs it, from its entry routine
// on, on a workstation of its own with the sample restaurant (see
// ProgramSystemTest).
class BackofficeSystemTest : public ProgramSystemTest
{
protected:
    void prepareProgram() override;

    // Starts the program with that command line.
    void startProgram(const QString& commandLine);
    // Started on the sample with the log-in form first, the administrator
    // logged in there by touch: the main window with its menu (nullptr,
    // with a failure, when it did not show).
    QWidget* logIn();
};

} // namespace system_tests
