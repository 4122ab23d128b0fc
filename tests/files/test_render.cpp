// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files/Render.h"
#include "tests/files/TempFolder.h"

TEST(ParseSeconds, Table) {
    struct Case {
        const char* text;
        std::optional<int> tenths;
    };
    const Case cases[] = {
        {"5", 50},
        {"0.3", 3},
        {"0,3", 3},
        {"0.1", 1},
        {"600", 6000},
        {"600.0", 6000},
        {"2.50", 25},
        {"007", 70},
        {"0", {}},
        {"0.0", {}},
        {"0.05", {}},
        {"600.1", {}},
        {"601", {}},
        {".5", {}},
        {"5.", {}},
        {"1e1", {}},
        {"-1", {}},
        {"+1", {}},
        {" 5", {}},
        {"5 ", {}},
        {"", {}},
        {"abc", {}},
        {"99999999999999999999", {}},
    };
    // The quoted text names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(ParseSeconds(c.text), c.tenths) << '"' << c.text << '"';
}

namespace {

// The exit status of one render, together with everything it wrote to its error stream.
struct RenderRun {
    int status;
    std::string errors;
};

// Runs RunRender against a string stream, so tests can compare the exact error text rather than a
// terminal's output.
RenderRun Render(const std::vector<std::string>& arguments) {
    std::ostringstream errors;
    const int status = RunRender(arguments, errors);
    return {status, errors.str()};
}

// The expected file size: a 44-byte header plus 4410 two-byte samples per tenth. For example, 3
// tenths give 44 + 3 × 4410 × 2 = 26504 bytes.
constexpr size_t WaveBytes(int tenths) {
    return 44 + static_cast<size_t>(tenths) * 4410 * 2;
}

}  // namespace

// With no option, the render lasts 5 seconds (50 tenths). "--seconds" works both as a separate
// word and with "=", and the setting file may come before the option.
TEST(Render, WritesTheRequestedLength) {
    TempFolder folder;
    const std::string setting = folder / "setting.palvos";
    WriteWhole(setting, R"({"format": "palvos", "version": 1, "frequency": 445,
        "sine": [0, 1, 0, 0, 0, 0, 0, 0], "cosine": [0, 0, 0, 0, 0, 0, 0, 0.5]})");
    struct Case {
        std::vector<std::string> extra;
        size_t bytes;
    };
    // The cases write the same out.wav in turn. The last one, 0.1 s after 600 s, only passes its
    // size check if the longer earlier file is fully replaced.
    const Case cases[] = {
        {{}, WaveBytes(50)},
        {{"--seconds", "0.3"}, WaveBytes(3)},
        {{"--seconds=600"}, WaveBytes(6000)},
        {{setting, "--seconds", "0.1"}, WaveBytes(1)},
    };
    for (const Case& c : cases) {
        const std::string out = folder / "out.wav";
        std::vector<std::string> arguments{out};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const RenderRun run = Render(arguments);
        EXPECT_EQ(run.status, RenderOk) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(ReadWhole(out).size(), c.bytes);
    }
}

// Every failure writes exactly one line ending in a newline. It returns RenderUsageError for
// misplaced or unknown arguments and RenderFailed for bad values or unusable files. No output or
// leftover file appears beside the two prepared ones.
TEST(Render, ErrorsGiveOneLineAStatusAndNoFile) {
    TempFolder folder;
    const std::string out = folder / "out.wav";
    const std::string bad = folder / "bad.palvos";
    WriteWhole(bad, R"({"format": "palvos", "version": 1})");
    WriteWhole(folder / "plain", "x");
    const std::string usage =
        "Usage : Palvo --render SORTIE.wav [--seconds S] [--seamless] [RÉGLAGE.palvos]";
    const std::string badSeconds =
        " » : de 0.1 à 600 secondes, par pas de 0.1 (par exemple 5 ou 0.3).";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string line;
    };
    // "--seconds 5" alone counts as no output file. "--seconds=0.25" is refused because it is not
    // a whole number of tenths.
    const Case cases[] = {
        {{}, RenderUsageError, "Fichier de sortie manquant. " + usage},
        {{"--seconds", "5"}, RenderUsageError, "Fichier de sortie manquant. " + usage},
        {{out, "--loud"}, RenderUsageError, "Option inconnue « --loud ». " + usage},
        {{out, bad, "third"}, RenderUsageError, "Argument en trop « third ». " + usage},
        {{out, "--seconds"},
         RenderFailed,
         "--seconds attend une durée en secondes (par exemple 5 ou 0.3)."},
        {{out, "--seconds", "0"}, RenderFailed, "Durée invalide « 0" + badSeconds},
        {{out, "--seconds", "-1"}, RenderFailed, "Durée invalide « -1" + badSeconds},
        {{out, "--seconds", "600.1"}, RenderFailed, "Durée invalide « 600.1" + badSeconds},
        {{out, "--seconds=0.25"}, RenderFailed, "Durée invalide « 0.25" + badSeconds},
        {{out, bad},
         RenderFailed,
         "« " + bad + " » n'est pas un réglage lisible : il manque le champ « frequency »."},
        {{out, folder / "absent.palvos"},
         RenderFailed,
         "Impossible de lire « " + (folder / "absent.palvos") +
             " » : le fichier ou son dossier n'existe pas."},
        {{folder / "absent/out.wav"},
         RenderFailed,
         "Impossible d'écrire « " + (folder / "absent/out.wav") +
             " » : le fichier ou son dossier n'existe pas."},
        {{folder / "plain/out.wav"},
         RenderFailed,
         "Impossible d'écrire « " + (folder / "plain/out.wav") +
             " » : un élément du chemin n'est pas un dossier."},
        {{folder.Path()},
         RenderFailed,
         "Impossible d'écrire « " + folder.Path() + " » : c'est un dossier."},
    };
    // The names check shows that neither out.wav nor any temporary file was left behind, whatever
    // the failure.
    for (const Case& c : cases) {
        const RenderRun run = Render(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.line;
        EXPECT_EQ(run.errors, c.line + "\n");
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"bad.palvos", "plain"})) << c.line;
    }
}

// A default 5-second render needs 44 + 50 × 8820 = 441044 bytes, well over the 100000-byte limit,
// so the write fails with EFBIG. The limit ends with its scope, before the checks run.
TEST(Render, FullDiskLeavesNoPartialFile) {
    TempFolder folder;
    RenderRun run;
    {
        FileSizeLimit limit(100000);
        run = Render({folder / "out.wav"});
    }
    EXPECT_EQ(run.status, RenderFailed);
    EXPECT_EQ(run.errors, "Impossible d'écrire « " + (folder / "out.wav") +
                              " » : le fichier dépasse la taille permise.\n");
    EXPECT_TRUE(folder.Names().empty());
}

// The third argument says whether the stream is a terminal and how long to wait before progress
// shows.
TEST(Render, ProgressLineOnlyOnATerminal) {
    TempFolder folder;
    const std::string out = folder / "long.wav";
    std::ostringstream quiet;
    EXPECT_EQ(RunRender({out, "--seconds", "3"}, quiet, {false, std::chrono::milliseconds(0)}),
              RenderOk);
    EXPECT_EQ(quiet.str(), "");
    // Shown at once here, in place (carriage returns), and wiped at the end.
    std::ostringstream terminal;
    EXPECT_EQ(RunRender({out, "--seconds", "3"}, terminal, {true, std::chrono::milliseconds(0)}),
              RenderOk);
    const std::string line = "\rRendu de « " + out + " » : ";
    // With no delay, a 3-second render on a terminal reports 33 % and 66 %. Each report starts
    // with a carriage return so it overwrites the last, and "\r\x1b[K" erases the line at the end.
    EXPECT_EQ(terminal.str(), line + "33 %" + line + "66 %" + "\r\x1b[K");
    // A short render on a terminal, under the delay, shows nothing.
    std::ostringstream shortRender;
    EXPECT_EQ(RunRender({out, "--seconds", "3"}, shortRender, {true, std::chrono::hours(1)}),
              RenderOk);
    EXPECT_EQ(shortRender.str(), "");
    // The hidden progress still left a whole file: 44 + 30 × 8820 = 264644 bytes.
    EXPECT_EQ(ReadWhole(out).size(), WaveBytes(30));
}
