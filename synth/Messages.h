// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The texts the libraries without Qt write for the user (file faults,
// warnings, render errors) are French in the source and pass through one
// translation the program installs, so that they come out in its language.
// Each text is written as Fill(Message("Context", "texte %1"), {argument}),
// the literals inside Message() alone, so the translation tools find them.

// Marks a text kept in a table or constant for the translation tools; it is
// translated where it is shown, with the same context.
#define PALVOS_TEXT(context, text) text

// Gives the translation of `text` (UTF-8) in `context`, or `text` itself.
using MessageTranslation = std::string (*)(const char* context, const char* text);

// Installs `translation` for every later Message(); nullptr leaves the
// French texts. Call before any thread that writes messages starts.
void SetMessageTranslation(MessageTranslation translation);

// `text` translated.
std::string Message(const char* context, const char* text);

// `pattern` with %1 .. %9 replaced by `arguments` in order.
std::string Fill(const std::string& pattern, const std::vector<std::string>& arguments);
