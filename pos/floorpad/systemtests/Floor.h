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

    // The log-in form filled in by touch (the user name, then the password,
    // each typed into its box) and accepted.
    void logIn(const QString& user, const QString& password);
};

} // namespace system_tests
