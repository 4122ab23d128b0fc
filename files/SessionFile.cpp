// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SessionFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "files/SafeFile.h"
#include "files/SystemError.h"
#include "synth/MessageText.h"
#include "synth/Messages.h"

namespace {

constexpr int64_t NanosecondsPerSecond = 1000000000;

int64_t Nanoseconds(const timespec& t) {
    return int64_t(t.tv_sec) * NanosecondsPerSecond + t.tv_nsec;
}

int64_t Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder held locked while the object lives; an exclusive flock on the
// folder itself, so that no lock file is left beside the session.
class TFolderLock final {
public:
    explicit TFolderLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~TFolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    int fd_;
};

// Renames `from` to `to` unless `to` exists; errno is EEXIST then.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without RENAME_NOREPLACE: a second name, then the first
    // goes; link refuses a name that exists.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
}

// Moves the unreadable file at `path` aside; fills `result` with where.
bool MoveAside(const std::string& path, const std::string& text, TSessionWrite& result) {
    result.LaterVersion = SettingFileVersion(text);
    if (result.LaterVersion <= 1) result.LaterVersion = 0;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string aside = AsidePath(path, result.LaterVersion, attempt);
        if (RenameNoReplace(path, aside)) {
            result.MovedTo = aside;
            return true;
        }
        if (errno != EEXIST) break;
    }
    result.Error = Fill(Message("SessionFile", "%1 ne peut pas être mis de côté : %2."),
                        {Quoted(path), SystemErrorText(errno)});
    return false;
}

}  // namespace

std::string BackupPath(const std::string& path) {
    return path + "~";
}

std::string AsidePath(const std::string& path, long long laterVersion, int attempt) {
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= start) dot = path.size();
    std::string why = laterVersion > 1 ? "version-" + std::to_string(laterVersion) : "illisible";
    if (attempt > 1) why += "-" + std::to_string(attempt);
    return path.substr(0, dot) + "." + why + path.substr(dot);
}

int64_t SessionChangeTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return Nanoseconds(st.st_mtim);
}

TSessionWrite WriteSessionFile(const std::string& path, const TSettingFile& file, int64_t changedAt,
                               bool keepBackup) {
    TSessionWrite result;
    const TFolderLock lock(FolderOf(path));
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        // A time ahead of the clock is no later change of another window's.
        const int64_t held = SessionChangeTime(path);
        if (held > changedAt && held <= Now()) {
            result.Outcome = TSessionWrite::swNewer;
            return result;
        }
        TSettingFile kept;
        std::string text;
        std::string fault;
        if (!ReadSettingFile(path, kept, fault, &text)) {
            result.Fault = fault;
            if (!MoveAside(path, text, result)) return result;
        } else if (keepBackup && !WriteFileSafely(BackupPath(path), text, result.Error)) {
            return result;
        }
    }
    if (!WriteSettingFile(path, file, result.Error)) return result;
    // The file's time is that of its change, for the next writer to compare.
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {time_t(changedAt / NanosecondsPerSecond), long(changedAt % NanosecondsPerSecond)}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    result.Outcome = TSessionWrite::swWritten;
    return result;
}
