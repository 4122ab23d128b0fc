#pragma once

#include <cstddef>
#include <string>

// Writes a file so that a reader only ever sees the old file whole or the new
// one whole: the bytes go to a temporary file beside the target (same folder,
// so the rename cannot cross file systems), which is flushed to disk and then
// renamed over the target. An object that is destroyed before Commit, or whose
// Open, Write or Commit failed, removes its temporary file and leaves the
// target as it was. Errors are kept as one French sentence naming the file.
class TSafeFile final {
public:
    explicit TSafeFile(std::string path);
    ~TSafeFile();
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Creates the temporary file. False (with Error set) if it cannot be made.
    bool Open();
    // Appends bytes. False (with Error set) on the first failure; later calls
    // then do nothing.
    bool Write(const void* data, size_t size);
    // Flushes, closes and renames over the target. False (with Error set) if
    // any step, or any earlier Write, failed; the target is then untouched.
    bool Commit();

    const std::string& Error() const { return error_; }

private:
    bool Fail(int error);  // keeps the first error; always false
    void Discard();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    bool failed_ = false;
    std::string error_;
};

// Writes `bytes` to `path` through a TSafeFile. False with `error` set on failure.
bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& error);
