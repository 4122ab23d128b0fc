// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>

#include "synth/WaveSetting.h"

// Setting files (".palvos"): one JSON object holding the current setting and,
// optionally, the ten memories. Example:
//
//   {
//     "format": "palvos",
//     "version": 1,
//     "frequency": 440,
//     "sine": [2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0],
//     "cosine": [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0],
//     "memories": [null, {"frequency": 660, "sine": [...], "cosine": [...]}, ...]
//   }
//
// Rules, all checked on reading:
// - "format" is the string "palvos" and "version" the integer 1;
// - "frequency" is an integer within 32 bits (hertz; any value, not only the
//   box's 20..20000);
// - "sine" and "cosine" hold exactly eight numbers each, harmonics 1..8, each
//   finite and within 0..2;
// - "memories", if present, holds exactly ten entries, memory 0 first, each
//   null (empty) or an object with exactly "frequency", "sine" and "cosine";
// - no field is missing, none is unknown, none appears twice.
// Amplitudes are written in the shortest form that reads back as the very
// same double, so a save and an open keep every bit.

constexpr int FileMemoryCount = 10;

struct TSettingFile {
    TWaveSetting Current;
    // Memory 0..9; empty: an empty memory.
    std::array<std::optional<TWaveSetting>, FileMemoryCount> Memories;
    // False: the file carries no memories, and opening it leaves the
    // program's memories as they are.
    bool HasMemories = false;
};

bool operator==(const TSettingFile& a, const TSettingFile& b);

// The file's text (UTF-8, ending with a newline).
std::string SettingToText(const TSettingFile& file);

// Parses a file's text. On success fills `file` and returns true; otherwise
// returns false, leaves `file` untouched and sets `fault` to what is wrong
// (French, no file name, e.g. "il manque le champ « sine »").
bool SettingFromText(const std::string& text, TSettingFile& file, std::string& fault);

// Reads the file at `path`. On failure `file` is untouched and `error` is one
// French sentence naming the file and the fault. `read`, when given, gets
// the bytes read (also when they are not a setting).
bool ReadSettingFile(const std::string& path, TSettingFile& file, std::string& error,
                     std::string* read = nullptr);

// The "version" a setting file's text declares, when it is a JSON object
// whose "format" is "palvos" and whose "version" is an integer; 0 otherwise.
long long SettingFileVersion(const std::string& text);

// Writes the file at `path` safely (see TSafeFile): on failure the old file
// stays whole, no temporary is left, and `error` names the file and the fault.
bool WriteSettingFile(const std::string& path, const TSettingFile& file, std::string& error);
