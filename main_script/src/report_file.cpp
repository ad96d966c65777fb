#include "main_script/report_file.hpp"

#include <cerrno>

#include "support/errors.hpp"
#include "support/system_failure.hpp"

namespace main_script {

ReportFile::ReportFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "w")) {
    if (!file_) throw support::Failure(support::system_failure("cannot create", path_, errno));
}

void ReportFile::write(const std::string& text) {
    if (!file_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) {
        throw support::Failure(support::system_failure("cannot write", path_, errno));
    }
}

void ReportFile::close() {
    std::FILE* file = file_.release();
    if (file == nullptr) return;
    const bool failed = std::ferror(file) != 0;
    errno = 0;
    if (std::fclose(file) != 0 || failed) {
        throw support::Failure(support::system_failure("cannot write", path_, errno != 0 ? errno : EIO));
    }
}

}  // namespace main_script
