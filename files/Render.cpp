// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Render.h"

#include <cctype>

#include "files/SettingFile.h"
#include "files/WaveFile.h"
#include "synth/MessageText.h"
#include "synth/Messages.h"
#include "synth/Presets.h"

namespace {

std::string Usage() {
    return Message("Render",
                   "Usage : Palvo --render SORTIE.wav [--seconds S] [--seamless] [RÉGLAGE.palvos]");
}

// Writes the line with its newline and returns the status, so a caller can end with `return
// Fail(...)`.
int Fail(std::ostream& errors, const std::string& line, int status) {
    errors << line << '\n';
    return status;
}

}  // namespace

// The whole part is scaled by ExportStepsPerSecond, and the first decimal digit is added as is.
// "2.50" gives 2 × ExportStepsPerSecond + 5, while "2.55" is rejected.
std::optional<int> ParseSeconds(const std::string& text) {
    // Read as decimal digits, not as a double, so that "0.3" is exactly three
    // tenths.
    size_t i = 0;
    int64_t tenths = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // The clamp keeps a long run of digits from overflowing. A clamped value is then refused
        // by the MaxExportSteps check.
        tenths = std::min<int64_t>(tenths * 10 + (text[i] - '0'), INT32_MAX);
        ++i;
    }
    // A text with no leading digit, such as "", ".5" or "-1", is refused.
    if (i == 0) return std::nullopt;
    tenths *= ExportStepsPerSecond;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        // A separator with nothing after it, as in "5.", is refused.
        if (i == text.size()) return std::nullopt;
        for (size_t first = i; i < text.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
            if (i == first) {
                tenths += text[i] - '0';
            } else if (text[i] != '0') {
                return std::nullopt;  // finer than 0.1 s
            }
        }
    }
    // Trailing characters ("5s") fail here, and "0" or "0.0" fail the lower bound.
    if (i != text.size() || tenths < 1 || tenths > MaxExportSteps) return std::nullopt;
    return static_cast<int>(tenths);
}

int RunRender(const std::vector<std::string>& arguments, std::ostream& errors,
              const TRenderOptions& options) {
    std::vector<std::string> positional;
    std::optional<std::string> seconds;
    bool seamless = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // The word after --seconds is taken as the value even if it starts with '-'. A later
        // --seconds overrides an earlier one.
        if (a == "--seconds") {
            if (i + 1 == arguments.size()) {
                return Fail(
                    errors,
                    Message("Render",
                            "--seconds attend une durée en secondes (par exemple 5 ou 0.3)."),
                    RenderFailed);
            }
            seconds = arguments[++i];
        } else if (a.rfind("--seconds=", 0) == 0) {
            // Skips the ten characters of "--seconds=". An empty value then fails ParseSeconds.
            seconds = a.substr(10);
        } else if (a == "--seamless") {
            seamless = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return Fail(errors,
                        Fill(Message("Render", "Option inconnue %1. %2"), {Quoted(a), Usage()}),
                        RenderUsageError);
        } else {
            positional.push_back(a);
        }
    }
    // The first positional is the output file and the optional second is the setting file.
    if (positional.empty())
        return Fail(errors, Fill(Message("Render", "Fichier de sortie manquant. %1"), {Usage()}),
                    RenderUsageError);
    if (positional.size() > 2) {
        return Fail(
            errors,
            Fill(Message("Render", "Argument en trop %1. %2"), {Quoted(positional[2]), Usage()}),
            RenderUsageError);
    }

    int steps = DefaultExportSteps;
    if (seconds) {
        const std::optional<int> parsed = ParseSeconds(*seconds);
        // An unreadable duration is a failure (status 1), not a usage error.
        if (!parsed) {
            return Fail(errors,
                        Fill(Message("Render",
                                     "Durée invalide %1 : de 0.1 à 600 secondes, par pas de "
                                     "0.1 (par exemple 5 ou 0.3)."),
                             {Quoted(*seconds)}),
                        RenderFailed);
        }
        steps = *parsed;
    }

    TWaveSetting setting = StartSetting();
    if (positional.size() == 2) {
        TSettingFile file;
        std::string error;
        if (!ReadSettingFile(positional[1], file, error)) return Fail(errors, error, RenderFailed);
        setting = file.Current;
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    bool shown = false;
    const TWriteProgress progress = [&](int64_t done, int64_t total) {
        // Nothing is printed before the delay or when errors is not a terminal. The '\r' rewrites
        // the same line, and the percentage is integer, e.g. done 3, total 8 gives 37.
        if (options.terminal && Clock::now() - start >= options.progressDelay) {
            errors << '\r'
                   << Fill(Message("Render", "Rendu de %1 : %2 %"),
                           {Quoted(positional[0]), std::to_string(done * 100 / total)})
                   << std::flush;
            shown = true;
        }
        return true;
    };
    std::string error;
    const bool ok = ExportWave(positional[0], setting, steps, error, progress, seamless);
    // The progress line is wiped, so that an error reads as its one line.
    if (shown) errors << "\r\x1b[K" << std::flush;
    return ok ? RenderOk : Fail(errors, error, RenderFailed);
}
