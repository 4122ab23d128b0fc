// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/SafeFile.h"
#include "tests/files/TempFolder.h"

namespace {

// Uses lstat, so a symbolic link is described itself rather than its target. On failure it records
// a test failure naming the path and returns a zeroed struct.
struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Builds the exact one-line French message that WriteFileSafely is expected to put in its error
// argument.
std::string Error(const std::string& path, const std::string& reason) {
    return "Impossible d'écrire « " + path + " » : " + reason + ".";
}

// A POSIX access list as the kernel keeps it in "system.posix_acl_access":
// a little-endian version 2 header, then (tag, permissions, id) entries.
std::string AccessList(uint32_t extraUser) {
    // The returned blob is byte for byte what the list is expected to read back as after a
    // rewrite.
    std::string blob;
    // Appends the low byte first, so 2 becomes the bytes 02 00. put32 writes the low half, then
    // the high half.
    const auto put16 = [&blob](uint16_t v) { blob += char(v & 0xff), blob += char(v >> 8); };
    const auto put32 = [&](uint32_t v) { put16(uint16_t(v & 0xffff)), put16(uint16_t(v >> 16)); };
    put32(2);
    const uint32_t none = 0xffffffffu;
    const struct {
        uint16_t tag, permissions;
        uint32_t id;
    } entries[] = {
        {0x01, 6, none}, {0x02, 4, extraUser}, {0x04, 4, none}, {0x10, 4, none}, {0x20, 0, none}};
    // Each entry takes 2 + 2 + 4 = 8 bytes, so five entries and the 4-byte header make 44 bytes.
    // This fits the 64-byte buffer used to read the list back.
    for (const auto& e : entries) put16(e.tag), put16(e.permissions), put32(e.id);
    return blob;
}

}  // namespace

// Pipes, sockets, devices and links to them must be refused without being replaced. The folder
// itself gets its own reason.
TEST(SafeFile, RefusesWhatIsNotARegularFileAndWritesNothing) {
    TempFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = folder / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ASSERT_EQ(::symlink("/dev/null", (folder / "to-null").c_str()), 0);
    // Opening this link through /proc would reach the pipe's write end, not a file in the folder.
    ASSERT_EQ(::symlink(("/proc/self/fd/" + std::to_string(pipeEnds[1])).c_str(),
                        (folder / "to-pipe").c_str()),
              0);
    ASSERT_EQ(::symlink("fifo", (folder / "to-fifo").c_str()), 0);
    // Taken after every special file exists. Each refused write must leave exactly these names, so
    // no temporary file survives.
    const std::set<std::string> names = folder.Names();
    // The device number of /dev/null is kept so the test can check afterwards that the same
    // character device is still there.
    const struct stat null = StatOf("/dev/null");

    const char* const NotRegular = "ce n'est pas un fichier ordinaire";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {fifo, NotRegular},
        {socketPath, NotRegular},
        {folder / "to-null", NotRegular},
        {"/dev/null", NotRegular},
        {folder / "to-pipe", NotRegular},
        {folder / "to-fifo", NotRegular},
        {folder.Path(), "c'est un dossier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(WriteFileSafely(c.path, "RIFF", error));
        EXPECT_EQ(error, Error(c.path, c.reason));
        EXPECT_EQ(folder.Names(), names);
    }
    // The special files keep their types, showing that none was swapped for a regular file.
    EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
    EXPECT_TRUE(S_ISSOCK(StatOf(socketPath).st_mode));
    EXPECT_TRUE(S_ISCHR(StatOf("/dev/null").st_mode));
    EXPECT_EQ(StatOf("/dev/null").st_rdev, null.st_rdev);
    ::close(listener);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// A write through links replaces the file at the end of the chain and leaves every link a link.
TEST(SafeFile, ReplacesTheFileBehindSymbolicLinks) {
    TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "real").c_str(), 0700), 0);
    WriteWhole(folder / "real/file", "old");
    ASSERT_EQ(::symlink("real/file", (folder / "link").c_str()), 0);
    // chain points at link by an absolute path, and link points at real/file by a relative one, so
    // the write follows two hops.
    ASSERT_EQ(::symlink((folder / "link").c_str(), (folder / "chain").c_str()), 0);
    ASSERT_EQ(::symlink("real/new", (folder / "dangling").c_str()), 0);
    ASSERT_EQ(::symlink("loop", (folder / "loop").c_str()), 0);

    std::string error;
    ASSERT_TRUE(WriteFileSafely(folder / "chain", "new", error)) << error;
    EXPECT_TRUE(S_ISLNK(StatOf(folder / "link").st_mode));
    EXPECT_TRUE(S_ISLNK(StatOf(folder / "chain").st_mode));
    EXPECT_EQ(ReadWhole(folder / "real/file"), "new");

    // A link whose target does not exist yet creates that target, real/new.
    ASSERT_TRUE(WriteFileSafely(folder / "dangling", "made", error)) << error;
    EXPECT_TRUE(S_ISLNK(StatOf(folder / "dangling").st_mode));
    EXPECT_EQ(ReadWhole(folder / "real/new"), "made");

    // A link to itself fails with the system's ELOOP text, and the names check shows nothing was
    // added.
    EXPECT_FALSE(WriteFileSafely(folder / "loop", "x", error));
    EXPECT_EQ(error, Error(folder / "loop", std::strerror(ELOOP)));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"real", "link", "chain", "dangling", "loop"}));
}

TEST(SafeFile, KeepsModeOwnerGroupAndAccessList) {
    TempFolder folder;
    // Each mode, including execute bits and group or other bits set alone, must survive a rewrite.
    const mode_t modes[] = {0600, 0640, 0604, 0755};
    for (const mode_t mode : modes) {
        SCOPED_TRACE(mode);
        const std::string path = folder / ("m" + std::to_string(mode));
        WriteWhole(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        std::string error;
        ASSERT_TRUE(WriteFileSafely(path, "new", error)) << error;
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
    }

    // A new file: 0666 less the umask, and the umask left as it was.
    const mode_t old = ::umask(027);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(folder / "fresh", "new", error)) << error;
    // umask returns the mask in force. Seeing 027 shows the write left the process mask as the
    // test set it.
    EXPECT_EQ(::umask(old), 027u);
    EXPECT_EQ(StatOf(folder / "fresh").st_mode & 07777, 0640u);

    const std::string owned = folder / "owned";
    WriteWhole(owned, "old");
    // Only root may give a file to another owner. The ids 4321 and 8765 need not belong to any
    // real user or group.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(owned.c_str(), 4321, 8765), 0);
        ASSERT_TRUE(WriteFileSafely(owned, "new", error)) << error;
        EXPECT_EQ(StatOf(owned).st_uid, 4321u);
        EXPECT_EQ(StatOf(owned).st_gid, 8765u);
    }

    const std::string list = AccessList(1234);
    // File systems without access lists refuse the attribute. The test then skips, after the mode
    // and owner checks above have already run.
    if (::setxattr(owned.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
        GTEST_SKIP() << "no access lists on this file system";
    }
    ASSERT_TRUE(WriteFileSafely(owned, "newer", error)) << error;
    std::string kept(64, '\0');
    const ssize_t size =
        ::getxattr(owned.c_str(), "system.posix_acl_access", kept.data(), kept.size());
    ASSERT_GT(size, 0);
    kept.resize(static_cast<size_t>(size));
    // The list read back must match byte for byte, so the rewrite copied it onto the replacement.
    EXPECT_EQ(kept, list);
    EXPECT_EQ(ReadWhole(owned), "newer");
}

// A file with a second hard link is refused with its own message. A 0444 file is refused with
// "permission refusée".
TEST(SafeFile, RefusesHardLinkedAndReadOnlyTargets) {
    TempFolder folder;
    WriteWhole(folder / "a", "old");
    ASSERT_EQ(::link((folder / "a").c_str(), (folder / "b").c_str()), 0);
    WriteWhole(folder / "locked", "old");
    ASSERT_EQ(::chmod((folder / "locked").c_str(), 0444), 0);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder / "a",
         "le fichier a plusieurs noms (liens physiques) et le remplacer les séparerait ; "
         "choisissez un autre nom"},
        {folder / "locked", "permission refusée"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(WriteFileSafely(c.path, "new", error));
        EXPECT_EQ(error, Error(c.path, c.reason));
    }
    // b still holds the old text and still shares a's inode, so a was neither rewritten in place
    // nor replaced by a new file.
    EXPECT_EQ(ReadWhole(folder / "b"), "old");
    EXPECT_EQ(StatOf(folder / "a").st_ino, StatOf(folder / "b").st_ino);
    EXPECT_EQ(ReadWhole(folder / "locked"), "old");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a", "b", "locked"}));
}

// TemporaryName builds a hidden name of the form ".name.palvos-tmp.suffix". For a NAME_MAX-long
// name it still fits in NAME_MAX.
TEST(SafeFile, LongNamesAndByteNames) {
    TempFolder folder;
    const std::string longest(NAME_MAX, 'n');
    EXPECT_LE(TemporaryName(longest, "XXXXXX").size(), size_t{NAME_MAX});
    // Two long names that differ only in their last byte must still give different temporary
    // names.
    EXPECT_NE(TemporaryName(std::string(NAME_MAX - 1, 'n') + "a", "X"),
              TemporaryName(std::string(NAME_MAX - 1, 'n') + "b", "X"));
    EXPECT_EQ(TemporaryName("a.wav", "123456"), ".a.wav.palvos-tmp.123456");

    // Names with bytes outside ASCII must be written and read back unchanged.
    const std::string names[] = {longest, "\xe9t\xe9.palvos", "\xff.wav"};
    std::set<std::string> written;
    for (const std::string& name : names) {
        std::string error;
        EXPECT_TRUE(WriteFileSafely(folder / name, name, error)) << error;
        EXPECT_EQ(ReadWhole(folder / name), name);
        written.insert(name);
    }
    // Only the three targets remain, with no temporary file.
    EXPECT_EQ(folder.Names(), written);
}

TEST(SafeFile, TemporaryFileIsClosedOnExec) {
    TempFolder folder;
    // The hook lambda captures nothing, so it reaches these through statics.
    static std::string where;
    static std::vector<unsigned long> flags;
    where = folder.Path() + "/";
    flags.clear();
    // When the write reaches stOpened, the hook scans descriptors 3 to 1023 for those open inside
    // the folder and records each one's flags.
    TSafeFile::SetStepHook([](TSafeFile::TStep step) {
        if (step != TSafeFile::TStep::stOpened) return;
        for (int fd = 3; fd < 1024; ++fd) {
            char target[PATH_MAX];
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            const ssize_t length = ::readlink(self.c_str(), target, sizeof target);
            // readlink does not end its text with a null, hence the length. The trailing slash in
            // where keeps a sibling folder whose name starts the same from matching.
            if (length <= 0 || std::string(target, length).rfind(where, 0) != 0) continue;
            std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
            std::string word;
            while (info >> word) {
                // The flags field in fdinfo is written in octal, hence base 8.
                if (word == "flags:" && info >> word) flags.push_back(std::stoul(word, nullptr, 8));
            }
        }
    });
    std::string error;
    EXPECT_TRUE(WriteFileSafely(folder / "x", "bytes", error)) << error;
    // The hook is cleared so later writes in this process do not run it.
    TSafeFile::SetStepHook(nullptr);
    ASSERT_EQ(flags.size(), 1u);  // the temporary file, and nothing else open in the folder
    EXPECT_NE(flags[0] & O_CLOEXEC, 0u) << std::oct << flags[0];
}

// A writer killed at each step of its write leaves the old file or the new
// one whole, and nothing that the next write does not clear.
TEST(SafeFile, KilledAtEachStepLeavesNothingBehind) {
    // The steps of one write in order. For each step, with and without an existing target, a child
    // is killed at that step and the parent checks what is left.
    const TSafeFile::TStep steps[] = {TSafeFile::TStep::stOpened, TSafeFile::TStep::stWritten,
                                      TSafeFile::TStep::stFlushed, TSafeFile::TStep::stNamed,
                                      TSafeFile::TStep::stRenamed};
    const std::string oldText = "old file";
    // A whole new file is 100000 bytes, so anything shorter left at the target fails the equality.
    const std::string newText(100000, 'n');
    for (const bool existed : {true, false}) {
        for (const TSafeFile::TStep step : steps) {
            SCOPED_TRACE(std::to_string(static_cast<int>(step)) + (existed ? " over a file" : ""));
            TempFolder folder;
            const std::string target = folder / "target.wav";
            if (existed) WriteWhole(target, oldText);
            // The kill happens in a forked child, so SIGKILL ends only that process and the test's
            // state survives.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Static for the same reason as above: the hook lambda captures nothing.
                static TSafeFile::TStep killAt;
                killAt = step;
                TSafeFile::SetStepHook([](TSafeFile::TStep now) {
                    if (now == killAt) ::raise(SIGKILL);
                });
                std::string error;
                WriteFileSafely(target, newText, error);
                ::_exit(3);  // not killed: the step was never reached
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // An exit status of 3 would mean the step was never reached, which also fails here.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

            const std::string left = ReadWhole(target);
            // Only after stRenamed does the target hold the new text. Before that it holds the old
            // text, or nothing at all if there was none.
            if (step == TSafeFile::TStep::stRenamed) {
                EXPECT_EQ(left, newText);
            } else if (existed) {
                EXPECT_EQ(left, oldText);
            } else {
                EXPECT_EQ(folder.Names().count("target.wav"), 0u);
            }
            std::string error;
            // The next write must clear the killed writer's temporary file. Its flock lock ended
            // with the child, so only the target's name may remain.
            ASSERT_TRUE(WriteFileSafely(target, "next", error)) << error;
            EXPECT_EQ(folder.Names(), (std::set<std::string>{"target.wav"}));
            EXPECT_EQ(ReadWhole(target), "next");
        }
    }
}

// Another writer's temporary file, still locked, is left alone.
TEST(SafeFile, LeavesALiveWritersTemporaryFile) {
    // A temporary file for t.wav is held locked as a running writer would. Beside it sit an
    // unlocked one for t.wav and one for u.wav.
    TempFolder folder;
    const std::string other = folder / TemporaryName("t.wav", "abcdef");
    const int fd = ::open(other.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // The flock lock lasts while fd stays open, which covers the write below.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    WriteWhole(folder / TemporaryName("t.wav", "ghijkl"), "stale");
    WriteWhole(folder / TemporaryName("u.wav", "ghijkl"), "another target's");
    std::string error;
    ASSERT_TRUE(WriteFileSafely(folder / "t.wav", "x", error)) << error;
    // The stale temporary file for t.wav is gone. The locked one and the one for the other target
    // are kept.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"t.wav", TemporaryName("t.wav", "abcdef"),
                                                     TemporaryName("u.wav", "ghijkl")}));
    ::close(fd);
}
