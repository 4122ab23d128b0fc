#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "Messages.h"
#include "SystemError.h"

namespace {

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TSafeFile::TSafeFile(std::string path) : path_(std::move(path)) {}

TSafeFile::~TSafeFile() {
    Discard();
}

bool TSafeFile::Fail(int error) {
    if (!failed_)
        error_ = Fill(Message("SafeFile", "Impossible d'écrire « %1 » : %2."),
                      {path_, SystemErrorText(error)});
    failed_ = true;
    Discard();
    return false;
}

void TSafeFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool TSafeFile::Open() {
    if (failed_ || fd_ >= 0) return !failed_;
    struct stat target {};
    if (::stat(path_.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
        return Fail(EISDIR);
    }
    // A hidden name beside the target, made unique by mkstemp.
    std::string pattern = Folder(path_) + "/." + BaseName(path_) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) return Fail(errno);
    temporary_ = name.data();
    // mkstemp makes the file private; give it the mode a plain new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd_, 0666 & ~mask) != 0) return Fail(errno);
    return true;
}

bool TSafeFile::Write(const void* data, size_t size) {
    if (failed_) return false;
    if (fd_ < 0) return Fail(EBADF);
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, at, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        at += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool TSafeFile::Commit() {
    if (failed_) return false;
    if (fd_ < 0) return Fail(EBADF);
    if (::fsync(fd_) != 0) return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail(errno);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) return Fail(errno);
    temporary_.clear();
    // Make the rename itself durable; a folder that cannot be synced still
    // holds the new file, so this is not a failure.
    const int folder = ::open(Folder(path_).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& error) {
    TSafeFile file(path);
    const bool ok = file.Open() && file.Write(bytes.data(), bytes.size()) && file.Commit();
    if (!ok) error = file.Error();
    return ok;
}
