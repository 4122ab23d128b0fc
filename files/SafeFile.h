// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// Writes a file so that a reader only ever sees the old file whole or the new
// one whole. The target is first resolved through symbolic links, so the
// real file is replaced and the links stay. A target that exists must be a
// regular file with a single name that this process may write; anything else
// (a device, a FIFO, a folder, a hard-linked or read-only file) is refused
// and nothing is written. The bytes go to an unnamed temporary file in the
// real file's folder (a hidden named one where the file system has no
// unnamed files), which gets the old file's mode, owner, group and access
// list where the process may set them (a new file: 0666 less the umask), is
// flushed to disk, given a hidden name and renamed over the target. Hidden
// files left by a killed earlier write to the same target are removed first.
// An object that is destroyed before Commit, or whose Open, Write or Commit
// failed, removes its temporary file and leaves the target as it was. Errors
// are kept as one French sentence naming the file.
class TSafeFile final {
public:
    explicit TSafeFile(std::string path);
    ~TSafeFile();
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Creates the temporary file. False (with Error set) if it cannot be made
    // or the target may not be replaced.
    bool Open();
    // Appends bytes. False (with Error set) on the first failure; later calls
    // then do nothing.
    bool Write(const void* data, size_t size);
    // Flushes, names and renames over the target. False (with Error set) if
    // any step, or any earlier Write, failed; the target is then untouched.
    bool Commit();

    const std::string& Error() const { return error_; }

    // The steps of a write, for tests that stop a process at each of them.
    enum class TStep { stOpened, stWritten, stFlushed, stNamed, stRenamed };
    // Called after each step with the step; nullptr (the default) for none.
    static void SetStepHook(void (*hook)(TStep step));

private:
    bool Fail(int error);  // keeps the first error; always false
    bool Refuse(const std::string& reason);
    bool Check();
    bool CreateTemporary();
    bool CopyAttributes();
    bool GiveName();
    void Discard();

    std::string path_;       // as the user named it, for the messages
    std::string real_;       // the file a write replaces, symbolic links followed
    std::string folder_;     // real_'s folder
    std::string temporary_;  // the temporary file's name once it has one
    int fd_ = -1;
    bool exists_ = false;  // real_ is there to be replaced
    bool failed_ = false;
    std::string error_;
};

// Writes `bytes` to `path` through a TSafeFile. False with `error` set on failure.
bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& error);

// The hidden name a temporary file for a target named `base` (no folder) gets,
// with `unique` as its last six characters; within NAME_MAX for any base of
// up to NAME_MAX bytes.
std::string TemporaryName(const std::string& base, const std::string& unique);
