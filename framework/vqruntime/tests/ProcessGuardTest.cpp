#include "framework/vqruntime/ProcessGuard.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Runs `body` in a child process, so the test program itself stays as it
// was; the child's exit code.
template <typename Body>
int inChild(Body body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessGuard, TheProcessIsNoLongerDumpable)
{
    const struct { const char* name; bool guard; int dumpable; } cases[] = {
        {"as started", false, 1},
        {"guarded", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inChild([&c] {
                      if (c.guard && !vqruntime::makeProcessNotDumpable())
                          return 10;
                      return ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
                  }),
                  c.dumpable);
    }
}

} // namespace
