// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "files/SystemError.h"
#include "synth/MessageText.h"
#include "synth/Messages.h"

namespace {

constexpr int MaxLinkHops = 40;  // as the kernel's own limit for a path
constexpr const char* TemporaryMark = ".palvos-tmp.";
constexpr size_t UniqueChars = 6;
constexpr const char* AccessList = "system.posix_acl_access";

void (*stepHook)(TSafeFile::TStep) = nullptr;

void Step(TSafeFile::TStep step) {
    if (stepHook != nullptr) stepHook(step);
}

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

// Follows `path` through symbolic links to the file a write should replace.
// A path that names nothing (yet) is returned as it is. 0, or the error.
int ResolveLinks(std::string& path) {
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode)) return 0;
        std::vector<char> target(static_cast<size_t>(PATH_MAX) + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return errno;
        if (static_cast<size_t>(length) >= target.size()) return ENAMETOOLONG;
        const std::string link(target.data(), static_cast<size_t>(length));
        if (link.front() == '/') {
            path = link;
        } else {
            std::string resolved = Folder(path);
            resolved += '/';
            resolved += link;
            path = std::move(resolved);
        }
    }
    return ELOOP;
}

std::string UniqueText() {
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[UniqueChars];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // Without the system's randomness a clock still makes clashes rare;
        // a clash only costs another try.
        static uint64_t counter = 0;
        uint64_t seed = (static_cast<uint64_t>(::getpid()) << 32) ^
                        static_cast<uint64_t>(std::time(nullptr)) ^ ++counter;
        for (unsigned char& r : random) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            r = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string text;
    for (const unsigned char r : random) text += Letters[r % (sizeof Letters - 1)];
    return text;
}

// Whether `name` is one of this program's temporary files for `base`.
bool IsTemporaryFor(const std::string& name, const std::string& base) {
    const std::string prefix = TemporaryName(base, "");
    return name.size() == prefix.size() + UniqueChars &&
           name.compare(0, prefix.size(), prefix) == 0;
}

// Removes the temporary files a killed earlier write to `base` left in
// `folder`. A writer holds a lock on its temporary file until it is renamed,
// so a file that can be locked belongs to no living writer.
void RemoveStale(const std::string& folder, const std::string& base) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryFor(name, base)) continue;
        const int fd =
            ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == me &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace

std::string TemporaryName(const std::string& base, const std::string& unique) {
    // "." + stem + mark + unique stays within NAME_MAX; a longer base keeps
    // its start and a hash of the whole, so two long names do not share.
    const size_t room = NAME_MAX - 1 - std::char_traits<char>::length(TemporaryMark) - UniqueChars;
    std::string stem = base;
    if (stem.size() > room) {
        uint32_t hash = 2166136261u;  // FNV-1a
        for (const char c : base) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", hash);
        stem = base.substr(0, room - 9) + "~" + hex;
    }
    return "." + stem + TemporaryMark + unique;
}

void TSafeFile::SetStepHook(void (*hook)(TStep step)) {
    stepHook = hook;
}

TSafeFile::TSafeFile(std::string path) : path_(std::move(path)) {}

TSafeFile::~TSafeFile() {
    Discard();
}

bool TSafeFile::Fail(int error) {
    return Refuse(SystemErrorText(error));
}

bool TSafeFile::Refuse(const std::string& reason) {
    if (!failed_)
        error_ = Fill(Message("SafeFile", "Impossible d'écrire %1 : %2."), {Quoted(path_), reason});
    failed_ = true;
    Discard();
    return false;
}

void TSafeFile::Discard() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    // Closed after the unlink: the lock marks the file as in use until then.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool TSafeFile::Check() {
    // What the user's name leads to, links followed: a device, a FIFO, a
    // socket or a folder is not replaced by a regular file.
    struct stat target {};
    if (::stat(path_.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) return Fail(EISDIR);
        if (!S_ISREG(target.st_mode))
            return Refuse(Message("SafeFile", "ce n'est pas un fichier ordinaire"));
    } else if (errno != ENOENT) {
        return Fail(errno);
    }
    real_ = path_;
    if (const int error = ResolveLinks(real_)) return Fail(error);
    folder_ = Folder(real_);
    struct stat info {};
    exists_ = ::lstat(real_.c_str(), &info) == 0;
    if (!exists_) return errno == ENOENT || Fail(errno);
    if (!S_ISREG(info.st_mode))
        return Refuse(Message("SafeFile", "ce n'est pas un fichier ordinaire"));
    if (info.st_nlink > 1) {
        return Refuse(Message("SafeFile",
                              "le fichier a plusieurs noms (liens physiques) et le remplacer les "
                              "séparerait ; choisissez un autre nom"));
    }
    // A file the user could not write in place is not replaced either, nor
    // one made read-only for everybody (which root could write).
    if (::faccessat(AT_FDCWD, real_.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno);
    if ((info.st_mode & 0222) == 0) return Fail(EACCES);
    return true;
}

bool TSafeFile::CreateTemporary() {
    // Mode 0666 at creation: the kernel takes the umask (or the folder's
    // default access list) off, without the process touching its umask.
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Fail(errno);
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        const std::string name = folder_ + "/" + TemporaryName(BaseName(real_), UniqueText());
        fd_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            temporary_ = name;
        else if (errno != EEXIST)
            return Fail(errno);
    }
    if (fd_ < 0) return Fail(EEXIST);
    if (::flock(fd_, LOCK_EX) != 0) return Fail(errno);
    return true;
}

bool TSafeFile::CopyAttributes() {
    if (!exists_) return true;
    struct stat old {};
    if (::stat(real_.c_str(), &old) != 0) return Fail(errno);
    // Owner and group where the process may give them (root, or a group of
    // its own); otherwise the new file is the writer's, as any new file.
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(fd_, old.st_mode & 07777) != 0) return Fail(errno);
    const ssize_t size = ::getxattr(real_.c_str(), AccessList, nullptr, 0);
    if (size > 0) {
        std::vector<char> list(static_cast<size_t>(size));
        const ssize_t got = ::getxattr(real_.c_str(), AccessList, list.data(), list.size());
        if (got > 0 &&
            ::fsetxattr(fd_, AccessList, list.data(), static_cast<size_t>(got), 0) != 0 &&
            errno != ENOTSUP) {
            return Fail(errno);
        }
    }
    return true;
}

bool TSafeFile::Open() {
    if (failed_ || fd_ >= 0) return !failed_;
    if (!Check()) return false;
    RemoveStale(folder_, BaseName(real_));
    if (!CreateTemporary() || !CopyAttributes()) return false;
    Step(TStep::stOpened);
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
    Step(TStep::stWritten);
    return true;
}

bool TSafeFile::GiveName() {
    if (!temporary_.empty()) return true;  // made with a name
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = folder_ + "/" + TemporaryName(BaseName(real_), UniqueText());
        int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) {
            // No /proc: the direct way, which needs more privileges.
            linked = ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        }
        if (linked == 0) {
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST) return Fail(errno);
    }
    return Fail(EEXIST);
}

bool TSafeFile::Commit() {
    if (failed_) return false;
    if (fd_ < 0) return Fail(EBADF);
    if (::fsync(fd_) != 0) return Fail(errno);
    Step(TStep::stFlushed);
    if (!GiveName()) return false;
    Step(TStep::stNamed);
    if (::rename(temporary_.c_str(), real_.c_str()) != 0) return Fail(errno);
    temporary_.clear();
    Step(TStep::stRenamed);
    // The data is on disk already; closing only lets the lock go.
    ::close(fd_);
    fd_ = -1;
    // Make the rename itself durable; a folder that cannot be synced still
    // holds the new file, so this is not a failure.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
