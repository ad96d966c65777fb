/*
 * Owns an output stream, either standard output or a file, and turns every failed write into a
 * support::Failure naming it. Callers write, then call close, since errors that appear only on
 * closing are lost in the destructor.
 */
#include "command/output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "support/errors.hpp"
#include "support/text.hpp"

namespace command {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& name, int error) {
    throw support::Failure("cannot " + what + " " + name + ": " + std::strerror(error));
}

}  // namespace

void Output::Close::operator()(std::FILE* file) const {
    if (file != stdout) std::fclose(file);
}

Output::Output(std::unique_ptr<std::FILE, Close> file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {}

Output Output::standard_output() { return Output(std::unique_ptr<std::FILE, Close>(stdout), "standard output"); }

Output Output::file(const std::filesystem::path& path, std::uintmax_t keep) {
    const std::string name = support::text::quoted(path.string());
    // A positive keep cuts the file to that many bytes and appends after them; 0 starts the file
    // afresh.
    if (keep > 0) {
        std::error_code error;
        std::filesystem::resize_file(path, keep, error);
        if (error) fail("cut", name, error.value());
    }
    std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), keep > 0 ? "ab" : "wb"));
    if (!file) fail("write", name, errno);
    return Output(std::move(file), name);
}

void Output::write(std::string_view text) {
    // Cleared so that a failure which sets no errno is reported as EIO, not with a stale error.
    errno = 0;
    const std::size_t written = std::fwrite(text.data(), 1, text.size(), file_.get());
    if (written != text.size() || std::fflush(file_.get()) != 0) fail("write", name_, errno ? errno : EIO);
}

void Output::close(bool durable) {
    // Released first, so the deleter cannot close the file a second time.
    std::FILE* const file = file_.release();
    errno = 0;
    if (file == stdout) {
        if (std::fflush(file) != 0 || std::ferror(file)) fail("write", name_, errno ? errno : EIO);
        return;
    }
    // EINVAL means the target, such as a pipe, cannot be synced. The error is saved because fclose
    // may overwrite errno.
    const bool synced = std::fflush(file) == 0 && (!durable || ::fsync(::fileno(file)) == 0 || errno == EINVAL);
    const int sync_error = errno;
    if (std::fclose(file) != 0 || !synced) fail("write", name_, synced ? (errno ? errno : EIO) : sync_error);
}

}  // namespace command
