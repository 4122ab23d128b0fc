// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Outside text (a file name, a key read from a file, an argument) made safe
// to show in a message, on screen or on a terminal: valid UTF-8 is kept,
// control characters (C0, DEL, C1) and the bidirectional controls become
// escapes ("\n", "\x1b", "\u202e"), a byte that is not UTF-8 becomes "\xHH",
// and a text longer than MaxQuotedChars characters keeps its start and its
// end around "…". The result is UTF-8 and holds no control character.
constexpr int MaxQuotedChars = 120;
std::string EscapedText(const std::string& bytes);

// EscapedText between the quotes of the language shown: "« name »" in French.
std::string Quoted(const std::string& bytes);
