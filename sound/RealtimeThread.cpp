// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/RealtimeThread.h"

#include <sched.h>

#include <cerrno>
#include <cstring>

std::string MakeThreadRealtime() {
    sched_param param{};
    param.sched_priority = RealtimePriority;
    // On Linux pid 0 is the calling thread alone, not its whole process.
    if (sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0) return {};
    return std::strerror(errno);
}
