// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "files/SettingFile.h"
#include "synth/MessageText.h"
#include "tests/files/TempFolder.h"

namespace {

// Every bit of every double and frequency, so that -0.0 differs from 0.0 and
// a last-digit change is seen.
std::vector<uint64_t> Bits(const TSettingFile& f) {
    // The first entry is HasMemories as 0 or 1. Each setting then adds the raw bits of every
    // amplitude, in the order values() yields them, followed by its frequency.
    std::vector<uint64_t> bits{f.HasMemories};
    auto add = [&bits](const TWaveSetting& s) {
        for (double v : s.Amplitudes.values()) {
            uint64_t b;
            std::memcpy(&b, &v, sizeof b);
            bits.push_back(b);
        }
        // Going through uint32_t avoids sign extension, so INT32_MIN is recorded as its 32-bit
        // pattern.
        bits.push_back(static_cast<uint32_t>(s.Frequency));
    };
    add(f.Current);
    for (const auto& m : f.Memories) {
        // A presence flag for each memory keeps an empty slot distinct from a filled one whose
        // values happen to match.
        bits.push_back(m.has_value());
        if (m) add(*m);
    }
    return bits;
}

// Fills all 16 tags by rotating the table with seed: tag t takes values[(t+seed)%16], so seed 0
// puts values[1] on tag 1 and values[0] on tag 16. Every value lies within 0..2, and -0.0 compares
// equal to 0.
TWaveSetting Awkward(int seed) {
    // Doubles whose shortest decimal form is long or unusual.
    const double values[] = {0.1 + 0.2,
                             std::nextafter(2.0, 0.0),
                             5e-324,
                             -0.0,
                             1.0 / 3,
                             DBL_MIN,
                             2.0,
                             0.0,
                             0.44,
                             1e-300,
                             std::nextafter(0.6, 1.0),
                             1.9999999999999998,
                             0.42,
                             1.5,
                             0.02,
                             1.0};
    TWaveSetting s;
    for (int tag = 1; tag <= 16; ++tag) s.Amplitudes[tag] = values[(tag + seed) % 16];
    // For example, seed 3 gives frequency 3005.
    s.Frequency = seed * 1000 + 5;
    return s;
}

// Combines every edge case: the current frequency is INT32_MIN, and memories 0, 2, 4, 6 and 8 are
// filled from seeds 1, 3, 5, 7 and 9 while the odd slots stay empty.
TSettingFile Full() {
    TSettingFile f;
    f.Current = Awkward(0);
    f.Current.Frequency = INT32_MIN;
    f.HasMemories = true;
    for (int m = 0; m < 10; m += 2) f.Memories[m] = Awkward(m + 1);
    // Memory 4 is changed to the top 32-bit value, and memory 6 from 7005 to 5.
    f.Memories[4]->Frequency = INT32_MAX;
    f.Memories[6]->Frequency = 5;
    return f;
}

// A setting that differs from every file of the table below in every field.
TSettingFile Sentinel() {
    // Every amplitude is 1.25, the frequency is 777, and only memory 9 is filled. Used as a
    // starting value, it shows that a failed read leaves every field untouched and that a
    // successful read replaces every field.
    TSettingFile f;
    for (int tag = 1; tag <= 16; ++tag) f.Current.Amplitudes[tag] = 1.25;
    f.Current.Frequency = 777;
    f.HasMemories = true;
    f.Memories[9] = f.Current;
    return f;
}

}  // namespace

// Bits are compared instead of using ==, so a sign change on zero or a change in the last digit of
// a double is detected. Only the target file may remain in the folder afterwards.
TEST(SettingFile, RoundTripKeepsEveryBit) {
    TempFolder folder;
    const std::string path = folder / "lesson.palvos";
    const TSettingFile saved = Full();
    std::string error;
    ASSERT_TRUE(WriteSettingFile(path, saved, error)) << error;

    TSettingFile opened = Sentinel();
    ASSERT_TRUE(ReadSettingFile(path, opened, error)) << error;
    EXPECT_EQ(Bits(opened), Bits(saved));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"lesson.palvos"});
}

TEST(SettingFile, WithoutMemoriesTheFieldIsLeftOut) {
    TSettingFile f;
    // Tags 1 to 8 are the sine list and tags 9 to 16 the cosine list, which stays all zero here.
    for (int n = 1; n <= 8; ++n)
        f.Current.Amplitudes[n] = std::array{2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0}[n - 1];
    // Fixed field order, two-space indent, doubles always written with a decimal point, and the
    // memories field absent when HasMemories is false.
    const std::string expected =
        "{\n"
        "  \"format\": \"palvos\",\n"
        "  \"version\": 1,\n"
        "  \"frequency\": 440,\n"
        "  \"sine\": [2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0],\n"
        "  \"cosine\": [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]\n"
        "}\n";
    EXPECT_EQ(SettingToText(f), expected);

    // The issue's own example, compact and with integers for zero.
    TSettingFile read;
    std::string fault;
    // Compact input with integer zeros must also be accepted.
    ASSERT_TRUE(SettingFromText(
        R"({"format": "palvos", "version": 1, "frequency": 660, "sine": [2.0, 0, 0.6, 0, 0.44, 0, 0.42, 0], "cosine": [0, 0, 0, 0, 0, 0, 0, 1]})",
        read, fault))
        << fault;
    EXPECT_FALSE(read.HasMemories);
    EXPECT_EQ(read.Current.Frequency, 660);
    // The last cosine entry lands on tag 16.
    EXPECT_EQ(read.Current.Amplitudes[16], 1.0);
    EXPECT_EQ(read.Current.Amplitudes[5], 0.44);
}

namespace {

struct BadFile {
    const char* name;
    std::string text;
    std::string fault;
};

// Eight zeros form a valid amplitude list, and Memory is a complete valid memory entry.
const std::string Zeros = "[0, 0, 0, 0, 0, 0, 0, 0]";
const std::string Memory =
    R"({"frequency": 660, "sine": )" + Zeros + R"(, "cosine": )" + Zeros + "}";

// A whole file whose fields are given from "frequency" on.
std::string File(const std::string& rest) {
    return R"({"format": "palvos", "version": 1, )" + rest + "}";
}
std::string Setting(const std::string& sine, const std::string& cosine = Zeros) {
    return File(R"("frequency": 440, "sine": )" + sine + R"(, "cosine": )" + cosine);
}
std::string WithMemories(const std::string& memories) {
    return File(R"("frequency": 440, "sine": )" + Zeros + R"(, "cosine": )" + Zeros +
                R"(, "memories": )" + memories);
}
// Builds a list of count entries: null at even indexes and Memory at odd ones, with entry `bad`
// replaced by badEntry. For example, Memories(3) gives [null, Memory, null]. The default of -1
// replaces nothing.
std::string Memories(int count, int bad = -1, const std::string& badEntry = "") {
    std::string list = "[";
    for (int m = 0; m < count; ++m)
        list += (m ? ", " : "") + (m == bad ? badEntry : m % 2 ? Memory : "null");
    return list + "]";
}

// Makes gtest print only the row's name for a parameter, not the raw bytes of its text.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.name;
}

}  // namespace

class BadFiles : public ::testing::TestWithParam<BadFile> {};

// For every bad file, the read fails with exactly one message built from the path and the row's
// fault. The setting keeps the Sentinel's bits, and the file on disk is unchanged.
TEST_P(BadFiles, OneClearMessageAndNothingChanged) {
    const BadFile& bad = GetParam();
    TempFolder folder;
    const std::string path = folder / "bad.palvos";
    WriteWhole(path, bad.text);

    TSettingFile file = Sentinel();
    std::string error;
    EXPECT_FALSE(ReadSettingFile(path, file, error));
    EXPECT_EQ(error, "« " + path + " » n'est pas un réglage lisible : " + bad.fault + ".");
    EXPECT_EQ(Bits(file), Bits(Sentinel()));
    EXPECT_EQ(ReadWhole(path), bad.text);
}

// Lines and columns count from 1. In TrailingText the space after the setting is at column size+1
// and the "x" at size+2, the column reported. In NulInsideAString the NUL byte follows 15
// characters, hence column 16. Above32Bits is one past INT32_MAX, and JustAboveTwo is the double
// right after 2. 1e3 is refused even though it is integral, and 3 is echoed as "3.0". Memory
// indexes start at 0 while harmonics start at 1. TooLarge pads a valid setting with a mebibyte of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadFile{"Empty", "", "ce n'est pas du JSON valide (ligne 1, colonne 1)"},
        BadFile{"NotJson", "{\n  \"format\": palvos\n}",
                "ce n'est pas du JSON valide (ligne 2, colonne 13)"},
        BadFile{"TrailingText", Setting(Zeros) + " x",
                "ce n'est pas du JSON valide (ligne 1, colonne " +
                    std::to_string(Setting(Zeros).size() + 2) + ")"},
        BadFile{"TrailingNulAndGarbage", Setting(Zeros) + "\n" + std::string(1, '\0') + "junk",
                "ce n'est pas du JSON valide (ligne 2, colonne 1)"},
        BadFile{"NulInsideAString",
                R"({"format": "pal)" + std::string(1, '\0') + R"(vos", "version": 1})",
                "ce n'est pas du JSON valide (ligne 1, colonne 16)"},
        // A key is outside text: shown escaped, never as markup or raw controls.
        BadFile{"KeyWithControls",
                File(R"("frequency": 440, "sine": )" + Zeros + R"(, "cosine": )" + Zeros +
                     R"(, "a\nb\u001b[31m": 1)"),
                "champ inconnu « a\\nb\\x1b[31m »"},
        BadFile{"NotAnObject", "[1, 2]", "le contenu n'est pas un objet JSON"},
        BadFile{"WrongFormat", R"({"format": "palvo", "version": 1})",
                "« format » ne vaut pas \"palvos\""},
        BadFile{"FormatNotAString", R"({"format": 1, "version": 1})",
                "« format » ne vaut pas \"palvos\""},
        BadFile{"NoFormat", R"({"version": 1})", "il manque le champ « format »"},
        BadFile{"WrongVersion", R"({"format": "palvos", "version": 2})",
                "version 2 inconnue (seule la version 1 est lue)"},
        BadFile{"VersionAsText", R"({"format": "palvos", "version": "1"})",
                "« version » doit être un entier"},
        BadFile{"NoFrequency", File(R"("sine": )" + Zeros + R"(, "cosine": )" + Zeros),
                "il manque le champ « frequency »"},
        BadFile{"NoCosine", File(R"("frequency": 440, "sine": )" + Zeros),
                "il manque le champ « cosine »"},
        BadFile{"ExtraField",
                File(R"("frequency": 440, "sine": )" + Zeros + R"(, "cosine": )" + Zeros +
                     R"(, "volume": 3)"),
                "champ inconnu « volume »"},
        BadFile{"TwiceTheSameField",
                File(R"("frequency": 440, "frequency": 880, "sine": )" + Zeros + R"(, "cosine": )" +
                     Zeros),
                "le champ « frequency » apparaît deux fois"},
        BadFile{"FrequencyAsFloat",
                File(R"("frequency": 440.0, "sine": )" + Zeros + R"(, "cosine": )" + Zeros),
                "« frequency » doit être un entier"},
        BadFile{"FrequencyAsText",
                File(R"("frequency": "440", "sine": )" + Zeros + R"(, "cosine": )" + Zeros),
                "« frequency » doit être un entier"},
        BadFile{"FrequencyAbove32Bits",
                File(R"("frequency": 2147483648, "sine": )" + Zeros + R"(, "cosine": )" + Zeros),
                "« frequency » vaut 2147483648, hors des entiers de 32 bits"},
        BadFile{"FrequencyBelow32Bits",
                File(R"("frequency": -2147483649, "sine": )" + Zeros + R"(, "cosine": )" + Zeros),
                "« frequency » vaut -2147483649, hors des entiers de 32 bits"},
        BadFile{"SevenAmplitudes", Setting("[0, 0, 0, 0, 0, 0, 0]"),
                "« sine » a 7 amplitudes au lieu de 8"},
        BadFile{"NineAmplitudes", Setting(Zeros, "[0, 0, 0, 0, 0, 0, 0, 0, 0]"),
                "« cosine » a 9 amplitudes au lieu de 8"},
        BadFile{"AmplitudesNotAList", Setting(R"({"1": 0})"),
                "« sine » doit être une liste de huit nombres"},
        BadFile{"AmplitudeAsText", Setting(R"([0, 0, "0.5", 0, 0, 0, 0, 0])"),
                "« sine », harmonique 3 : ce n'est pas un nombre"},
        BadFile{"AmplitudeNull", Setting(Zeros, "[0, 0, 0, 0, 0, 0, 0, null]"),
                "« cosine », harmonique 8 : ce n'est pas un nombre"},
        BadFile{"AmplitudeJustAboveTwo", Setting("[2.0000000000000004, 0, 0, 0, 0, 0, 0, 0]"),
                "« sine », harmonique 1 : 2.0000000000000004 est hors de 0..2"},
        BadFile{"AmplitudeNegative", Setting("[0, -0.02, 0, 0, 0, 0, 0, 0]"),
                "« sine », harmonique 2 : -0.02 est hors de 0..2"},
        BadFile{"AmplitudeInfinite", Setting("[0, 0, 0, 0, 1e999, 0, 0, 0]"),
                "un nombre dépasse ce qu'un double peut tenir"},
        BadFile{"NineMemories", WithMemories(Memories(9)),
                "« memories » a 9 entrées au lieu de 10"},
        BadFile{"ElevenMemories", WithMemories(Memories(11)),
                "« memories » a 11 entrées au lieu de 10"},
        BadFile{"MemoriesNull", WithMemories("null"),
                "« memories » doit être une liste de dix mémoires"},
        BadFile{"MemoryNumber", WithMemories(Memories(10, 3, "3")),
                "mémoire 3 : ce n'est ni null ni un objet"},
        BadFile{"MemoryWithoutCosine",
                WithMemories(Memories(10, 4, R"({"frequency": 660, "sine": )" + Zeros + "}")),
                "mémoire 4 : il manque le champ « cosine »"},
        BadFile{"MemoryExtraField",
                WithMemories(Memories(10, 0,
                                      R"({"frequency": 660, "sine": )" + Zeros + R"(, "cosine": )" +
                                          Zeros + R"(, "name": "la"})")),
                "mémoire 0 : champ inconnu « name »"},
        BadFile{"MemoryAmplitudeOutOfRange",
                WithMemories(Memories(10, 9,
                                      R"({"frequency": 660, "sine": )" + Zeros +
                                          R"(, "cosine": [0, 0, 0, 0, 0, 0, 3, 0]})")),
                "mémoire 9 : « cosine », harmonique 7 : 3.0 est hors de 0..2"},
        BadFile{"MemoryFrequencyFloat",
                WithMemories(Memories(10, 2,
                                      R"({"frequency": 1e3, "sine": )" + Zeros + R"(, "cosine": )" +
                                          Zeros + "}")),
                "mémoire 2 : « frequency » doit être un entier"},
        BadFile{"TooLarge", Setting(Zeros) + std::string(1 << 20, ' '),
                "le fichier dépasse 1 Mio, bien trop pour un réglage"}),
    [](const ::testing::TestParamInfo<BadFile>& row) { return std::string(row.param.name); });

TEST(SettingFile, UnreadablePaths) {
    TempFolder folder;
    struct Case {
        std::string path;
        std::string reason;
    };
    // Each path fails for a reason other than its content. The non-UTF-8 name does not exist here.
    const Case cases[] = {
        {folder / "missing.palvos", "le fichier ou son dossier n'existe pas"},
        {folder.Path(), "c'est un dossier"},
        {folder / "fifo", "ce n'est pas un fichier ordinaire"},
        {folder / "socket", "ce n'est pas un fichier ordinaire"},
        {"/dev/null", "ce n'est pas un fichier ordinaire"},
        {folder / "\xe9t\xe9.palvos", "le fichier ou son dossier n'existe pas"},
    };
    // Neither the FIFO (no writer) nor the socket may block the read.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // bind creates the socket's node at that path. The listener never listens or accepts.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zero-initialised and at most size−1 bytes are copied, so sun_path stays
    // terminated even if the path is cut.
    std::strncpy(address.sun_path, (folder / "socket").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TSettingFile file = Sentinel();
        std::string error;
        EXPECT_FALSE(ReadSettingFile(c.path, file, error));
        // The path is passed through EscapedText, which matters for the non-UTF-8 name.
        EXPECT_EQ(error, "Impossible de lire « " + EscapedText(c.path) + " » : " + c.reason + ".");
        EXPECT_EQ(Bits(file), Bits(Sentinel()));
    }
    ::close(listener);
}

TEST(SettingFile, NamesAreBytes) {
    TempFolder folder;
    // Not UTF-8: the very bytes are read and written, and shown escaped.
    const std::string name = folder / "\xe9t\xe9.palvos";
    std::string error;
    ASSERT_TRUE(WriteSettingFile(name, Full(), error)) << error;
    // Names returns the stored bytes, so this checks that the name was not re-encoded.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"\xe9t\xe9.palvos"}));
    TSettingFile file;
    ASSERT_TRUE(ReadSettingFile(name, file, error)) << error;
    EXPECT_EQ(Bits(file), Bits(Full()));
    // "{}" is valid JSON without a format field. The error shows the name's bytes escaped as \xe9.
    WriteWhole(name, "{}");
    EXPECT_FALSE(ReadSettingFile(name, file, error));
    EXPECT_EQ(error, "« " + folder.Path() +
                         "/\\xe9t\\xe9.palvos » n'est pas un réglage lisible : il manque le champ "
                         "« format ».");
}

TEST(SettingFile, FailedSavesLeaveTheOldFileWholeAndNoTemporary) {
    TempFolder folder;
    // A plain file named "plain" makes "plain/x.palvos" a path through something that is not a
    // folder.
    WriteWhole(folder / "plain", "not a folder");
    const std::string old = folder / "old.palvos";
    std::string error;
    // A known good file whose bytes each failed save must leave intact, including the one aimed at
    // it.
    ASSERT_TRUE(WriteSettingFile(old, Sentinel(), error));
    const std::string oldText = ReadWhole(old);

    struct Case {
        const char* name;
        std::string path;
        std::string reason;
        rlim_t sizeLimit;  // bytes a file may grow to; RLIM_INFINITY for none
    };
    const Case cases[] = {
        {"NoSuchFolder", folder / "absent/x.palvos", "le fichier ou son dossier n'existe pas",
         RLIM_INFINITY},
        {"FileInPlaceOfFolder", folder / "plain/x.palvos",
         "un élément du chemin n'est pas un dossier", RLIM_INFINITY},
        {"TargetIsAFolder", folder.Path(), "c'est un dossier", RLIM_INFINITY},
        {"DiskFullOverOldFile", old, "le fichier dépasse la taille permise", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool saved;
        {
            // The limit applies only during this save. In DiskFullOverOldFile, 100 bytes are too
            // few for Full's text, so writing over old fails.
            FileSizeLimit limit(c.sizeLimit);
            saved = WriteSettingFile(c.path, Full(), error);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(error, "Impossible d'écrire « " + c.path + " » : " + c.reason + ".");
        EXPECT_EQ(ReadWhole(old), oldText);
        // The folder keeps exactly its two entries, so no temporary file survives a failed save.
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"old.palvos", "plain"}));
    }
}

// A NaN amplitude at tag 3 is refused before any file is created, with the same wording the reader
// uses but under the enregistrer prefix.
TEST(SettingFile, RefusesToSaveWhatCouldNotBeOpened) {
    TempFolder folder;
    TSettingFile f;
    f.Current.Amplitudes[3] = std::nan("");
    std::string error;
    EXPECT_FALSE(WriteSettingFile(folder / "x.palvos", f, error));
    EXPECT_EQ(error, "Impossible d'enregistrer « " + (folder / "x.palvos") +
                         " » : « sine », harmonique 3 : ce n'est pas un nombre.");
    EXPECT_TRUE(folder.Names().empty());
}
