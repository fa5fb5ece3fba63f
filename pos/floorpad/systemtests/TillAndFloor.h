#pragma once

#include "pos/floorpad/systemtests/Floor.h"

namespace system_tests {

// The waiter terminal and the till on one workstation's database, either
// started by startProgram (see FloorSystemTest): a test that needs both
// runs the second in a process of its own (OtherProcess).
class TillAndFloorSystemTest : public FloorSystemTest
{
protected:
    // Which program startProgram starts: the waiter terminal, or the till.
    bool till = false;

    void runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out) override;

    // The till started as a workstation starts it, with the administrator
    // and the first register opened for the sample cashier: its home screen
    // (nullptr, with a failure, when it did not show).
    QWidget* startTill();
};

} // namespace system_tests
