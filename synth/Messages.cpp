// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/Messages.h"

namespace {

// Holds no translation until SetMessageTranslation installs one, and Message then returns the text
// as written.
MessageTranslation Translation = nullptr;

}  // namespace

void SetMessageTranslation(MessageTranslation translation) {
    Translation = translation;
}

std::string Message(const char* context, const char* text) {
    return Translation != nullptr ? Translation(context, text) : std::string(text);
}

std::string Fill(const std::string& pattern, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(pattern.size());
    // One pass, so that an argument holding "%2" is never replaced itself.
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A '%' followed by a digit from 1 to 9 is a placeholder, and n is its zero-based index.
        // "%3" with two arguments, "%0" or a trailing '%' is copied as written.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
            if (n < arguments.size()) {
                out += arguments[n];
                // Skips the digit so that it is not copied after the argument.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
