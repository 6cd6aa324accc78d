#pragma once

#include <csignal>

#include <sys/resource.h>

namespace tralm::test {

// A limit on the size of the files this process writes, for as long as it lives: a write that
// reaches it is cut short and the next one fails ("File too large"), as on a disk that fills
// up part way through a save, with no file system of its own to mount. The signal the limit
// raises is ignored meanwhile, so that the write fails rather than the process ending.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
};

} // namespace tralm::test
