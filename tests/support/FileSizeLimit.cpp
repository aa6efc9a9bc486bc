#include "tests/support/FileSizeLimit.h"

namespace kvtest {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::sigaction(SIGXFSZ, &ignore, &previousAction_) != 0)
        return;
    // Only the soft limit moves, so the previous one can be restored without privileges.
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!active_)
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

FileSizeLimit::~FileSizeLimit()
{
    if (!active_)
        return;
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

} // namespace kvtest
