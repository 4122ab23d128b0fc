// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <cstdint>
#include <ctime>
#include <string>

#include "files/SessionFile.h"
#include "files/SettingFile.h"
#include "tests/files/NumberedSession.h"
#include "tests/files/TempFolder.h"

namespace {

// Nanoseconds per second. Change times in these tests are signed 64-bit nanosecond counts since
// the epoch, the same unit that SessionChangeTime is compared against.
constexpr int64_t Second = 1000000000;  // nanoseconds

// Reads CLOCK_REALTIME, the clock that file timestamps follow, as a single nanosecond count, so
// its values compare directly with the change times set and read below.
int64_t Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // tv_sec is widened before the multiplication so that the product by a billion cannot overflow
    // a narrower time_t.
    return int64_t(now.tv_sec) * Second + now.tv_nsec;
}

// Sets only the modification time of path to `at` nanoseconds and leaves the access time alone.
// This lets a test make an existing file look older or newer than a coming write.
void SetChangeTime(const std::string& path, int64_t at) {
    // The first entry is the access time, skipped with UTIME_OMIT. The second splits `at` into
    // whole seconds and a nanosecond remainder; for example, 65.25 s becomes {65, 250000000}.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(at / Second), long(at % Second)}};
    // Flags of 0 follow symbolic links. On failure the ASSERT records a fatal failure and returns
    // from this helper only, not from the calling test.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A file holds together only if it equals, field by field, the NumberedSession built from its own
// frequency. A file that carries one write's frequency with another write's amplitudes fails this
// check.
bool HoldsTogether(const TSettingFile& file) {
    return file == NumberedSession(file.Current.Frequency);
}

// An earlier run's session, written by hand in a layout of its own.
const std::string EarlierSession =
    "{\"format\":\"palvos\",\"version\":1,\"frequency\":660,"
    "\"sine\":[2,0,0.6,0,0.44,0,0.42,0],\"cosine\":[0,0,0,0,0,0,0,0.2]}\n";

}  // namespace

// One row of the aside-name table: the session path, the later version found in the file (0 when
// it was simply unreadable), the attempt number, and the name expected.
struct AsideCase {
    const char* path;
    long long version;
    int attempt;
    const char* aside;
};

class AsideName : public testing::TestWithParam<AsideCase> {};

// The reason tag goes before the file's last extension, so the moved file keeps its extension.
TEST_P(AsideName, SaysWhyBeforeTheExtension) {
    const AsideCase& c = GetParam();
    EXPECT_EQ(AsidePath(c.path, c.version, c.attempt), c.aside);
}

// Attempt 1 adds no counter and later attempts add "-N". Version 7 at attempt 2 therefore gives
// "version-7-2". The last row has a dot only in a folder name, so the tag is appended at the very
// end.
INSTANTIATE_TEST_SUITE_P(Names, AsideName,
                         testing::Values(AsideCase{"/s/palvos/derniere-seance.palvos", 0, 1,
                                                   "/s/palvos/derniere-seance.illisible.palvos"},
                                         AsideCase{"/s/palvos/derniere-seance.palvos", 2, 1,
                                                   "/s/palvos/derniere-seance.version-2.palvos"},
                                         AsideCase{"/s/palvos/derniere-seance.palvos", 0, 3,
                                                   "/s/palvos/derniere-seance.illisible-3.palvos"},
                                         AsideCase{"/s/palvos/derniere-seance.palvos", 7, 2,
                                                   "/s/palvos/derniere-seance.version-7-2.palvos"},
                                         AsideCase{"/s/a.b/session", 0, 1,
                                                   "/s/a.b/session.illisible"}));

// A write over no file at all should succeed, store exactly the given session, and carry exactly
// the given change time rather than the moment of writing.
TEST(SessionFile, WritesTheSessionWithTheTimeOfItsChange) {
    TempFolder folder;
    const std::string path = folder / "derniere-seance.palvos";
    // Five seconds back keeps the given stamp well apart from the real time of the write, so a
    // match proves the stamp came from the argument.
    const int64_t at = Now() - 5 * Second;
    const TSessionWrite result = WriteSessionFile(path, NumberedSession(440), at, true);
    EXPECT_EQ(result.Outcome, TSessionWrite::swWritten) << result.Error;
    TSettingFile read;
    std::string error;
    ASSERT_TRUE(ReadSettingFile(path, read, error)) << error;
    EXPECT_TRUE(read == NumberedSession(440));
    EXPECT_EQ(SessionChangeTime(path), at);
    // Nothing to keep: no backup of a file that was not there.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"derniere-seance.palvos"});
}

// Runs once with backups requested and once without, each time in a fresh folder over the same
// earlier file.
TEST(SessionFile, KeepsTheFileReplacedAsItsBackupWhenAsked) {
    for (const bool keep : {true, false}) {
        TempFolder folder;
        const std::string path = folder / "derniere-seance.palvos";
        WriteWhole(path, EarlierSession);
        // The existing file is dated a minute ago, so the new write stamped Now() is the later
        // change and replaces it.
        SetChangeTime(path, Now() - 60 * Second);
        const TSessionWrite result = WriteSessionFile(path, NumberedSession(440), Now(), keep);
        EXPECT_EQ(result.Outcome, TSessionWrite::swWritten) << result.Error;
        // The backup exists exactly when keep is true. When it exists, it is the path with "~"
        // appended and holds the replaced bytes unchanged.
        EXPECT_EQ(::access(BackupPath(path).c_str(), F_OK) == 0, keep);
        if (keep) {
            EXPECT_EQ(ReadWhole(path + "~"), EarlierSession);
        }
        TSettingFile read;
        std::string error;
        ASSERT_TRUE(ReadSettingFile(path, read, error)) << error;
        EXPECT_TRUE(read == NumberedSession(440));
    }
}

TEST(SessionFile, LeavesAFileHoldingALaterChange) {
    TempFolder folder;
    const std::string path = folder / "derniere-seance.palvos";
    const int64_t now = Now();
    WriteWhole(path, EarlierSession);
    // The file claims a change one second ago, and the write below is stamped two seconds ago.
    // Because the write is older, it must be refused with swNewer, with no bytes changed and no
    // backup or aside file created.
    SetChangeTime(path, now - Second);
    const TSessionWrite older =
        WriteSessionFile(path, NumberedSession(440), now - 2 * Second, true);
    EXPECT_EQ(older.Outcome, TSessionWrite::swNewer);
    EXPECT_EQ(ReadWhole(path), EarlierSession);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"derniere-seance.palvos"});
    // A time ahead of the clock is no one's later change.
    SetChangeTime(path, now + 3600 * Second);
    // The stored stamp is an hour past now, beyond the clock, so it does not count as later. The
    // write at now proceeds and its stamp replaces the future one.
    const TSessionWrite ahead = WriteSessionFile(path, NumberedSession(440), now, false);
    EXPECT_EQ(ahead.Outcome, TSessionWrite::swWritten) << ahead.Error;
    EXPECT_EQ(SessionChangeTime(path), now);
}

// One kind of unreadable session: its text, the version it claims (0 when none is readable), and
// the first aside name, which the test occupies in advance.
struct UnreadableCase {
    const char* name;
    std::string text;  // empty: a folder stands there
    long long version;
    const char* aside;
};

class UnreadableSession : public testing::TestWithParam<UnreadableCase> {};

// Whatever stands at the path must be moved aside and the new session written in its place: a
// truncated file, a later version, non-JSON bytes, or a folder.
TEST_P(UnreadableSession, IsMovedAsideNotReplaced) {
    const UnreadableCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder / "derniere-seance.palvos";
    if (c.text.empty())
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    else
        WriteWhole(path, c.text);
    // Dated well in the past so that the outcome depends only on the file being unreadable, not on
    // which change is later.
    SetChangeTime(path, Now() - 60 * Second);
    // A name already taken by an earlier move stays as it is.
    WriteWhole(folder / c.aside, "earlier");
    const TSessionWrite result = WriteSessionFile(path, NumberedSession(440), Now(), true);
    EXPECT_EQ(result.Outcome, TSessionWrite::swWritten) << result.Error;
    // The attempt-1 name is already taken, so the move is expected to land on attempt 2 of the
    // same reason tag.
    const std::string second = AsidePath(path, c.version, 2);
    EXPECT_EQ(result.MovedTo, second);
    EXPECT_EQ(result.LaterVersion, c.version);
    // The result carries a non-empty description of why the old file could not be read.
    EXPECT_FALSE(result.Fault.empty());
    EXPECT_EQ(ReadWhole(folder / c.aside), "earlier");
    if (!c.text.empty()) {
        // Only a moved file has text to compare. A moved folder is checked only through MovedTo.
        EXPECT_EQ(ReadWhole(second), c.text);
    }
    TSettingFile read;
    std::string error;
    ASSERT_TRUE(ReadSettingFile(path, read, error)) << error;
    EXPECT_TRUE(read == NumberedSession(440));
    EXPECT_NE(::access(BackupPath(path).c_str(), F_OK), 0);  // no backup of what cannot be read
}

// The fourth argument names each generated test after the row's name field.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSession,
    testing::Values(UnreadableCase{"CutShort", EarlierSession.substr(0, 40), 0,
                                   "derniere-seance.illisible.palvos"},
                    UnreadableCase{
                        "LaterVersion",
                        "{\"format\":\"palvos\",\"version\":2,\"frequency\":440,\"tone\":1}\n", 2,
                        "derniere-seance.version-2.palvos"},
                    UnreadableCase{"NotJson", "\x89PNG\r\n", 0, "derniere-seance.illisible.palvos"},
                    UnreadableCase{"Folder", "", 0, "derniere-seance.illisible.palvos"}),
    [](const testing::TestParamInfo<UnreadableCase>& param) { return param.param.name; });

// A write that fails partway must report swFailed with the path in its error and leave the
// previous file's bytes untouched.
TEST(SessionFile, AFailedWriteLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder / "derniere-seance.palvos";
    WriteWhole(path, EarlierSession);
    SetChangeTime(path, Now() - 60 * Second);
    TSessionWrite result;
    {
        // The size limit lasts only until the end of this block, so the reads that follow are not
        // limited.
        const FileSizeLimit full(64);  // bytes: less than any session
        result = WriteSessionFile(path, NumberedSession(440), Now(), false);
    }
    EXPECT_EQ(result.Outcome, TSessionWrite::swFailed);
    // The error message must name the path it failed on.
    EXPECT_NE(result.Error.find(path), std::string::npos) << result.Error;
    EXPECT_EQ(ReadWhole(path), EarlierSession);
}

// Two processes writing sessions in turns as fast as they can, each holding
// together, while this one reads the file after each change of it: every
// read is one whole write, and the last change wins.
TEST(SessionFile, TwoWritersNeverMixTheirFiles) {
    // The parent process only reads; the two forked children do all the writing.
    TempFolder folder;
    const std::string path = folder / "derniere-seance.palvos";
    // Each child performs this many writes.
    constexpr int Writes = 150;  // each
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // Child w writes frequencies 1000·(w+1)+i, so every file shows which writer made it and at
        // which step. Only each child's first write asks for a backup. _exit ends the child
        // without running the parent's exit handlers or flushing its copied stdio buffers.
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int i = 0; i < Writes; ++i)
                WriteSessionFile(path, NumberedSession(1000 * (w + 1) + i), Now(), i == 0);
            ::_exit(0);
        }
    }
    int reads = 0;
    int64_t seen = -1;
    int live = 2;
    // Loops until both children are reaped. Each pass collects finished writers without blocking,
    // then parses the file only when its change time differs from the last one seen.
    while (live > 0) {
        for (pid_t& writer : writers)
            if (writer > 0 && ::waitpid(writer, nullptr, WNOHANG) == writer) writer = 0, --live;
        const int64_t at = SessionChangeTime(path);
        // A negative time is skipped, as is an unchanged one. A file that did not change is not
        // parsed again.
        if (at == seen || at < 0) continue;
        seen = at;
        TSettingFile read;
        std::string error;
        ASSERT_TRUE(ReadSettingFile(path, read, error)) << error;
        // Every file read must be one whole write. On failure the frequency is printed, which
        // identifies the writer and the step.
        ASSERT_TRUE(HoldsTogether(read)) << read.Current.Frequency;
        ++reads;
    }
    // More than ten distinct changes must have been observed, which shows that the reads really
    // overlapped the writers.
    EXPECT_GT(reads, 10);
    TSettingFile last;
    std::string error;
    ASSERT_TRUE(ReadSettingFile(path, last, error)) << error;
    // The last write of one of them (a later change of the other is never
    // replaced by an earlier one).
    const int frequency = last.Current.Frequency;
    // With 150 writes each, the final file must hold 1149 or 2149.
    EXPECT_TRUE(frequency == 1000 + Writes - 1 || frequency == 2000 + Writes - 1) << frequency;
    // Nothing left beside it but the backup.
    for (const std::string& name : folder.Names())
        EXPECT_TRUE(name == "derniere-seance.palvos" || name == "derniere-seance.palvos~") << name;
}
