#include "support/bounded_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "support/errors.hpp"
#include "support/system_failure.hpp"

namespace support {

namespace {

// Closes the descriptor on every path out of read_at_most.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

BoundedRead read_at_most(const std::string& path, std::size_t limit) {
    // O_NONBLOCK only for the open itself: opening a FIFO that no one writes
    // to would otherwise wait for ever.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) throw support::Failure(system_failure("cannot open", path, errno));
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);

    BoundedRead result;
    std::string& bytes = result.bytes;
    // A regular file says how large it is: one buffer of that size (and the
    // byte that tells a grown file) is filled, without copies as it grows.
    struct stat status {};
    std::size_t chunk = 64 * 1024;
    if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode))
        chunk = std::max<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(status.st_size), limit) + 1, 1);
    bytes.reserve(std::min(chunk, limit + 1));
    for (;;) {
        // One byte beyond the limit tells a file of exactly `limit` bytes from a larger one.
        const std::size_t room = bytes.capacity() - bytes.size();
        const std::size_t wanted = std::min({chunk, limit + 1 - bytes.size(), room > 0 ? room : chunk});
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + wanted);
        const ssize_t got = ::read(file.get(), bytes.data() + old_size, wanted);
        if (got < 0) {
            if (errno == EINTR) {
                bytes.resize(old_size);
                continue;
            }
            throw support::Failure(system_failure("cannot read", path, errno));
        }
        bytes.resize(old_size + static_cast<std::size_t>(got));
        if (got == 0) break;
        if (bytes.size() > limit) {
            bytes.resize(limit);
            result.exceeded = true;
            break;
        }
    }
    return result;
}

}  // namespace support
