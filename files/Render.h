// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Headless rendering: `Palvo --render OUT.wav [--seconds S] [--seamless] [FILE]`.
// Writes the sound export of the setting in FILE (the start setting without
// FILE) for S seconds (default 5; 0.1 .. 600 in steps of 0.1), with the same
// synthesis as the window and without any window, display or sound server;
// --seamless repeats the loop of whole periods, as "Boucle sans saut" plays it.

constexpr int RenderOk = 0;
constexpr int RenderFailed = 1;      // bad FILE, bad or missing S, OUT not writable
constexpr int RenderUsageError = 2;  // no OUT, unknown option, too many arguments

// How a render reports while it works.
struct TRenderOptions {
    // Whether `errors` is a terminal: only then a render that lasts longer
    // than `progressDelay` shows a progress line there, rewritten in place
    // and wiped at the end.
    bool terminal = false;
    std::chrono::milliseconds progressDelay{1000};
};

// Runs a render. `arguments` are those that follow "--render" on the command
// line, as the system gave them (file names are bytes, shown escaped).
// Prints one line on `errors` when it fails, nothing else but the progress
// line; on failure no OUT file is left behind (an OUT that existed stays as
// it was). Returns the program's exit status. Not thread-safe (synthesis
// tables).
int RunRender(const std::vector<std::string>& arguments, std::ostream& errors,
              const TRenderOptions& options = {});

// A duration such as "5", "0.3" or "0,3" in tenths of a second, if it is a
// multiple of 0.1 s within 0.1 .. 600 s.
std::optional<int> ParseSeconds(const std::string& text);
