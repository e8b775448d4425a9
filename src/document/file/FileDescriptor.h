// A POSIX file descriptor that closes itself.
#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace tarnel {

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Hands the descriptor over, no longer to be closed here.
    int release() { return std::exchange(m_fd, -1); }
    // Closes now, so that the caller sees the error; 0 or an errno value.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        // On Linux the descriptor is gone even when close is interrupted.
        return result == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int m_fd;
};

} // namespace tarnel
