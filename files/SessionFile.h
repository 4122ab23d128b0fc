// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "files/SettingFile.h"

// The kept session's file, written by every window of the program, each
// from its own process:
// - a write is made under an exclusive lock on the file's folder, so that
//   two writers never interleave their checks and renames, and each file is
//   whole (through WriteSettingFile);
// - each file carries, as its modification time, the time of the change it
//   holds; a write whose change is older than the file's (another window
//   changed later) leaves the file as it is;
// - the first write of a run keeps the file it replaces as BackupPath(path),
//   through the same safe writer;
// - a file that is there and cannot be read as a setting (a later version,
//   a broken file, no regular file) is never replaced: it is renamed aside
//   first, under a name that says why (AsidePath), and the write goes on.
// No Qt; any thread, one write at a time per process.

// "derniere-seance.palvos~" for "derniere-seance.palvos".
std::string BackupPath(const std::string& path);

// The name an unreadable file at `path` is moved to: "stem.version-N.ext"
// for a file of a later version N, "stem.illisible.ext" otherwise, with
// "-2", "-3"… before the extension when that name is taken.
std::string AsidePath(const std::string& path, long long laterVersion, int attempt);

struct TSessionWrite {
    enum TOutcome {
        swWritten,  // the file holds the session now
        swNewer,    // left as it was: it holds a later change
        swFailed,   // nothing written; Error says why
    };
    TOutcome Outcome = swFailed;
    std::string Error;  // French, naming the file
    // When the file found there was moved aside: where to, and the later
    // version it declared (0: it was not a setting this program reads).
    std::string MovedTo;
    long long LaterVersion = 0;
    std::string Fault;  // why it could not be read
};

// Writes `file` to `path` as described above; `changedAt` is the time of
// the change it holds (nanoseconds since the epoch, CLOCK_REALTIME) and
// `keepBackup` asks for the backup of the file replaced. The folder must
// exist.
TSessionWrite WriteSessionFile(const std::string& path, const TSettingFile& file, int64_t changedAt,
                               bool keepBackup);

// The time of the change the file at `path` holds (see above), or -1 when
// there is no such file.
int64_t SessionChangeTime(const std::string& path);
