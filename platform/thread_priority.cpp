#include "platform/thread_priority.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace rt {

namespace {
// Ten steps of niceness: about a tenth of the window thread's share where
// both want the same core.
constexpr int kNicer = 10;
} // namespace

void lowerThreadPriority()
{
#ifdef Q_OS_LINUX
    // On Linux niceness is each thread's own, named by its thread id.
    const auto tid = id_t(syscall(SYS_gettid));
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, tid);
    if (errno == 0)
        setpriority(PRIO_PROCESS, tid, now + kNicer);
#endif
}

} // namespace rt
