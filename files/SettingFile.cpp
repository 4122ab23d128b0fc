// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SettingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "files/SafeFile.h"
#include "files/SystemError.h"
#include "synth/MessageText.h"
#include "synth/Messages.h"

namespace {

using nlohmann::json;

// One byte more than this is read, so a file longer than the limit can be told apart from one of
// exactly 1048576 bytes, which is still accepted.
constexpr long MaxFileSize = 1 << 20;  // bytes; a real setting file holds about 3 KB

// A fault found while checking; carries its French text up to the reader.
struct TFault {
    std::string Text;
};

// Thrown rather than returned, so a check at any depth, even inside the parser callback, stops the
// whole read at its first fault; SettingFromText is where it is caught.
[[noreturn]] void Fault(const std::string& text) {
    throw TFault{text};
}

// Shortest text that reads back as the same double; always with a point or an
// exponent, so that -0.0 stays negative and every amplitude reads as a float.
// JSON has no NaN or infinity: those become null, which reading refuses.
std::string NumberText(double value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    // With no format given, to_chars writes the shortest text that reads back as the same double.
    // For 2.0 that is "2", which becomes "2.0"; for -0.0 it is "-0", which becomes "-0.0"; 1e+20
    // already has an exponent and is left as it is.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Harmonic n of the half that starts at `first` sits at a[first + n]. Sine harmonic 3 is at a[3]
// and cosine harmonic 3 at a[HarmonicCount + 3], the same indexing that ReadAmplitudes fills.
std::string AmplitudeList(const TAmplitudes& a, int first) {
    std::string text = "[";
    for (int n = 1; n <= HarmonicCount; ++n) {
        if (n > 1) text += ", ";
        text += NumberText(a[first + n]);
    }
    return text + "]";
}

// Writes frequency, sine and cosine in that order. `separator` follows each comma: a newline and
// indent at the top level, a single space inside a memory's one-line object.
std::string SettingFields(const TWaveSetting& s, const std::string& separator) {
    return "\"frequency\": " + std::to_string(s.Frequency) + "," + separator +
           "\"sine\": " + AmplitudeList(s.Amplitudes, 0) + "," + separator +
           "\"cosine\": " + AmplitudeList(s.Amplitudes, HarmonicCount);
}

// Object fields, checked once each: Take hands out a required field, Done
// refuses any that was not taken.
class TFields final {
public:
    // Keeps a reference to `object`, so that object must outlive the TFields; `where` is put
    // before each of its faults.
    TFields(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

    const json& Take(const char* name) {
        const auto it = object_.find(name);
        if (it == object_.end())
            Fault(where_ + Fill(Message("SettingFile", "il manque le champ %1"), {Quoted(name)}));
        // Only names that were found are recorded, so Done can compare every key of the object
        // against what the reader asked for.
        taken_.insert(name);
        return *it;
    }

    void Done() const {
        // Refuses the first key never passed to Take, in the object's iteration order. It must be
        // called after the last Take, or it refuses fields still to be read.
        for (const auto& item : object_.items()) {
            if (taken_.count(item.key()) == 0)
                Fault(where_ +
                      Fill(Message("SettingFile", "champ inconnu %1"), {Quoted(item.key())}));
        }
    }

private:
    const json& object_;
    std::string where_;
    std::set<std::string> taken_;
};

int32_t ReadFrequency(const json& value, const std::string& where) {
    // A float such as 440.0 is refused even though its value is whole; only JSON integers pass.
    if (!value.is_number_integer())
        Fault(where +
              Fill(Message("SettingFile", "%1 doit être un entier"), {Quoted("frequency")}));
    // nlohmann keeps a non-negative integer as unsigned, so that kind is bounded as uint64_t. For
    // example 3000000000 fails on this side, and -3000000000 fails on the signed side.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                          : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
    if (!fits) {
        Fault(where + Fill(Message("SettingFile", "%1 vaut %2, hors des entiers de 32 bits"),
                           {Quoted("frequency"), value.dump()}));
    }
    // Once the value fits in 32 bits, reading it as int64_t gives the same number for either kind.
    return static_cast<int32_t>(value.get<int64_t>());
}

void ReadAmplitudes(const json& value, const char* name, int first, TAmplitudes& a,
                    const std::string& where) {
    if (!value.is_array())
        Fault(where + Fill(Message("SettingFile", "%1 doit être une liste de huit nombres"),
                           {Quoted(name)}));
    // The count must be exact: a shorter or longer list is refused with its size, never padded or
    // cut.
    if (value.size() != HarmonicCount) {
        Fault(where + Fill(Message("SettingFile", "%1 a %2 amplitudes au lieu de 8"),
                           {Quoted(name), std::to_string(value.size())}));
    }
    for (int n = 1; n <= HarmonicCount; ++n) {
        const json& item = value[n - 1];
        const std::string at = where + Fill(Message("SettingFile", "%1, harmonique %2 : "),
                                            {Quoted(name), std::to_string(n)});
        // JSON integers count as numbers here, so an amplitude written as 2 is read as 2.0.
        if (!item.is_number()) Fault(at + Message("SettingFile", "ce n'est pas un nombre"));
        const double amplitude = item.get<double>();
        if (!std::isfinite(amplitude))
            Fault(at + Message("SettingFile", "ce n'est pas un nombre fini"));
        // Both bounds are included: 0 and 2.0 pass, 2.0000001 is refused.
        if (!(amplitude >= 0.0 && amplitude <= 2.0)) {
            Fault(at +
                  Fill(Message("SettingFile", "%1 est hors de 0..2"), {NumberText(amplitude)}));
        }
        // Each amplitude is stored as soon as it passes. A later fault throws, and the half-filled
        // setting is dropped with the exception.
        a[first + n] = amplitude;
    }
}

// `where` prefixes every fault ("mémoire 3 : ", or nothing for the top level).
TWaveSetting ReadSetting(TFields& fields, const std::string& where) {
    TWaveSetting s;
    // The fields are taken in this order, so a missing "frequency" is reported before a bad
    // "sine".
    s.Frequency = ReadFrequency(fields.Take("frequency"), where);
    ReadAmplitudes(fields.Take("sine"), "sine", 0, s.Amplitudes, where);
    ReadAmplitudes(fields.Take("cosine"), "cosine", HarmonicCount, s.Amplitudes, where);
    return s;
}

TSettingFile ReadRoot(const json& root) {
    if (!root.is_object()) Fault(Message("SettingFile", "le contenu n'est pas un objet JSON"));
    TFields fields(root, "");
    // "format" is checked before "version", so a JSON file of another kind is reported as a wrong
    // format rather than as a wrong version.
    const json& format = fields.Take("format");
    // Comparing the json value with a string also fails for a non-string value such as 1, so one
    // message covers both cases.
    if (format != "palvos")
        Fault(Fill(Message("SettingFile", "%1 ne vaut pas \"palvos\""), {Quoted("format")}));
    const json& version = fields.Take("version");
    // A version written as 1.0 is refused here as not an integer. Any other integer goes on to the
    // next check, which quotes its value in the fault.
    if (!version.is_number_integer())
        Fault(Fill(Message("SettingFile", "%1 doit être un entier"), {Quoted("version")}));
    if (version != 1)
        Fault(Fill(Message("SettingFile", "version %1 inconnue (seule la version 1 est lue)"),
                   {version.dump()}));

    TSettingFile file;
    // The root object and the current setting share one TFields, so "frequency", "sine" and
    // "cosine" are marked as taken at the root.
    file.Current = ReadSetting(fields, "");
    // The memories are optional: without the key, HasMemories stays false and the final Done has
    // nothing to refuse for it.
    if (root.contains("memories")) {
        const json& memories = fields.Take("memories");
        if (!memories.is_array())
            Fault(Fill(Message("SettingFile", "%1 doit être une liste de dix mémoires"),
                       {Quoted("memories")}));
        if (memories.size() != FileMemoryCount) {
            Fault(Fill(Message("SettingFile", "%1 a %2 entrées au lieu de 10"),
                       {Quoted("memories"), std::to_string(memories.size())}));
        }
        for (int m = 0; m < FileMemoryCount; ++m) {
            const json& memory = memories[m];
            const std::string where =
                Fill(Message("SettingFile", "mémoire %1 : "), {std::to_string(m)});
            // A null entry leaves Memories[m] empty. Memories are numbered from 0 in the message,
            // as in the file.
            if (memory.is_null()) continue;
            if (!memory.is_object())
                Fault(where + Message("SettingFile", "ce n'est ni null ni un objet"));
            TFields memoryFields(memory, where);
            file.Memories[m] = ReadSetting(memoryFields, where);
            // Each memory's unknown fields are refused right after that memory is read, before the
            // next one is looked at.
            memoryFields.Done();
        }
        // Set as soon as the key is present, even when all ten entries are null.
        file.HasMemories = true;
    }
    // Unknown top-level fields are reported only after every other check has passed.
    fields.Done();
    return file;
}

// "ligne L, colonne C" from the parser's own account of where it stopped.
std::string Position(const json::parse_error& e) {
    int line = 0;
    int column = 0;
    // nlohmann's parse errors carry "at line L, column C" in their text. When that is not found,
    // the parser's byte offset is given instead.
    const char* at = std::strstr(e.what(), "at line ");
    if (at != nullptr && std::sscanf(at, "at line %d, column %d", &line, &column) == 2) {
        return Fill(Message("SettingFile", "ligne %1, colonne %2"),
                    {std::to_string(line), std::to_string(column)});
    }
    return Fill(Message("SettingFile", "octet %1"), {std::to_string(e.byte)});
}

json Parse(const std::string& text) {
    // nlohmann keeps the last of two equal keys; a file that says two things
    // is refused instead.
    std::vector<std::set<std::string>> keys;
    const json::parser_callback_t noDuplicates = [&keys](int, json::parse_event_t event,
                                                         json& parsed) {
        // Keeps one set of keys per open object, so the same key in two different or nested
        // objects is allowed; only a repeat within one object is refused.
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        if (event == json::parse_event_t::object_end) keys.pop_back();
        if (event == json::parse_event_t::key &&
            !keys.back().insert(parsed.get<std::string>()).second) {
            // Throwing from the callback stops the parse. A TFault is neither of the json
            // exceptions caught below, so it reaches SettingFromText unchanged.
            Fault(Fill(Message("SettingFile", "le champ %1 apparaît deux fois"),
                       {Quoted(parsed.get<std::string>())}));
        }
        return true;
    };
    // The parser takes a NUL byte for the end of its input and would accept
    // whatever follows; a NUL is never valid JSON, so it is refused where it is.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        const size_t lineStart = text.rfind('\n', nul);
        const size_t line =
            1 + static_cast<size_t>(std::count(text.begin(), text.begin() + nul, '\n'));
        const size_t column = lineStart == std::string::npos ? nul + 1 : nul - lineStart;
        Fault(Fill(Message("SettingFile", "ce n'est pas du JSON valide (%1)"),
                   {Fill(Message("SettingFile", "ligne %1, colonne %2"),
                         {std::to_string(line), std::to_string(column)})}));
    }
    try {
        return json::parse(text, noDuplicates);
    } catch (const json::parse_error& e) {
        Fault(Fill(Message("SettingFile", "ce n'est pas du JSON valide (%1)"), {Position(e)}));
    } catch (const json::out_of_range&) {
        // A number too large for a double, such as 1e400, is reported by the parser as
        // out_of_range rather than as a parse_error.
        Fault(Message("SettingFile", "un nombre dépasse ce qu'un double peut tenir"));
    }
}

std::string NotRegular() {
    return Message("SettingFile", "ce n'est pas un fichier ordinaire");
}

// Up to `limit` bytes of the regular file at `path` into `text`. Empty, or
// why the file cannot be read.
std::string ReadAtMost(const std::string& path, size_t limit, std::string& text) {
    // Without O_NONBLOCK a FIFO would block the open until a writer came;
    // a socket refuses the open with ENXIO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // ENXIO comes from a socket here; any other failed open keeps its own system text.
    if (fd < 0) return errno == ENXIO ? NotRegular() : SystemErrorText(errno);
    struct stat info {};
    std::string error;
    // The type is checked on the open descriptor, so the file checked is the file read. A folder
    // gets the EISDIR text, and any other non-regular type gets the NotRegular text.
    if (::fstat(fd, &info) != 0) {
        error = SystemErrorText(errno);
    } else if (S_ISDIR(info.st_mode)) {
        error = SystemErrorText(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        error = NotRegular();
    }
    // The buffer is sized to `limit` up front and cut to the bytes actually read at the end. When
    // an error comes before any read, `text` ends up empty.
    text.assign(limit, '\0');
    size_t got = 0;
    while (error.empty() && got < limit) {
        const ssize_t n = ::read(fd, text.data() + got, limit - got);
        // A read cut short by a signal is retried. A return of 0 is the end of the file and ends
        // the loop with no error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = SystemErrorText(errno);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return error;
}

}  // namespace

bool operator==(const TSettingFile& a, const TSettingFile& b) {
    // HasMemories is part of equality, so a file with ten null memories differs from a file
    // without the key.
    return a.Current == b.Current && a.Memories == b.Memories && a.HasMemories == b.HasMemories;
}

std::string SettingToText(const TSettingFile& file) {
    std::string text =
        "{\n  \"format\": \"palvos\",\n  \"version\": 1,\n  " + SettingFields(file.Current, "\n  ");
    if (file.HasMemories) {
        text += ",\n  \"memories\": [";
        for (int m = 0; m < FileMemoryCount; ++m) {
            text += m > 0 ? ",\n    " : "\n    ";
            const auto& memory = file.Memories[m];
            // An empty memory is written as null, which ReadRoot reads back as an empty memory.
            text += memory ? "{" + SettingFields(*memory, " ") + "}" : "null";
        }
        text += "\n  ]";
    }
    return text + "\n}\n";
}

bool SettingFromText(const std::string& text, TSettingFile& file, std::string& fault) {
    try {
        file = ReadRoot(Parse(text));
        return true;
    } catch (const TFault& f) {
        fault = f.Text;
        return false;
    }
}

bool ReadSettingFile(const std::string& path, TSettingFile& file, std::string& error,
                     std::string* read) {
    std::string text;
    const std::string readError = ReadAtMost(path, MaxFileSize + 1, text);
    // `read` gets whatever bytes were read, even after a read error, up to one byte past the size
    // limit.
    if (read != nullptr) *read = text;
    if (!readError.empty()) {
        error =
            Fill(Message("SettingFile", "Impossible de lire %1 : %2."), {Quoted(path), readError});
        return false;
    }
    // `fault` starts as the size message. When the text is too long, the && skips parsing and that
    // message stands; otherwise SettingFromText replaces it, and only on failure. So a
    // 1048576-byte file is parsed, while one that reads 1048577 bytes is refused.
    std::string fault =
        Message("SettingFile", "le fichier dépasse 1 Mio, bien trop pour un réglage");
    if (text.size() <= MaxFileSize && SettingFromText(text, file, fault)) return true;
    error = Fill(Message("SettingFile", "%1 n'est pas un réglage lisible : %2."),
                 {Quoted(path), fault});
    return false;
}

long long SettingFileVersion(const std::string& text) {
    // Parsed without exceptions: bad text gives a discarded value, which is not an object, so it
    // yields 0. A missing field reads as null and also yields 0.
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object() || root.value("format", json()) != "palvos") return 0;
    const json version = root.value("version", json());
    // Any integer is returned as it stands, 1 and negative values included; MoveAside treats 1 and
    // anything below it as 0.
    return version.is_number_integer() ? version.get<long long>() : 0;
}

bool WriteSettingFile(const std::string& path, const TSettingFile& file, std::string& error) {
    const std::string text = SettingToText(file);
    // What is written must open again: a setting outside the rules (a NaN, an
    // amplitude above 2) is refused here rather than saved as a file that
    // cannot be read.
    TSettingFile check;
    std::string fault;
    // The text is parsed back under the reader's full rules. A NaN, written as null, or an
    // amplitude of 2.5 is refused here, and nothing is written.
    if (!SettingFromText(text, check, fault)) {
        error = Fill(Message("SettingFile", "Impossible d'enregistrer %1 : %2."),
                     {Quoted(path), fault});
        return false;
    }
    // Only text that passed the round trip reaches WriteFileSafely.
    return WriteFileSafely(path, text, error);
}
