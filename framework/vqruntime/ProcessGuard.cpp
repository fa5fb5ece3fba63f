/*
 * Clears the kernel's dumpable flag, then reads it back to confirm it.
 */
#include "framework/vqruntime/ProcessGuard.h"

#include <sys/prctl.h>

namespace vqruntime {

bool makeProcessNotDumpable()
{
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
}

} // namespace vqruntime
