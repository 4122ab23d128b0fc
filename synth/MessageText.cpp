// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/MessageText.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "synth/Messages.h"

namespace {

// Length of the UTF-8 sequence that starts at `at` and its code point, or 0
// when the bytes there are not a valid, shortest-form sequence.
size_t Sequence(const std::string& s, size_t at, uint32_t& code) {
    // Reads each byte as unsigned so that bytes 0x80 and above compare as 128..255, whatever the
    // sign of char.
    const auto byte = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 are left out because they can only begin an overlong two-byte form
    // of an ASCII code.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is invalid, so the caller escapes its lead byte
    // alone.
    if (at + length > s.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        // Each continuation byte must be 10xxxxxx and adds six bits. For E2 80 AE: the lead gives
        // 2, then (2 << 6) | 0 = 0x80, then (0x80 << 6) | 0x2E = 0x202E.
        if ((byte(at + i) & 0xC0u) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, which is below 0x800), code points above the
    // Unicode range, and UTF-16 surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Covers C0, DEL and C1, the bidirectional embeddings, overrides and isolates, the left-to-right
// and right-to-left marks, and the line and paragraph separators.
bool IsControl(uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F ||
           code == 0x2028 || code == 0x2029;
}

std::string Escape(uint32_t code) {
    switch (code) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
    }
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, code < 0x80 ? "\\x%02x" : "\\u%04x", code);
    return buffer;
}

}  // namespace

std::string EscapedText(const std::string& bytes) {
    // One piece per character shown, so that shortening never cuts an escape
    // or a multi-byte character in two.
    std::vector<std::string> pieces;
    for (size_t at = 0; at < bytes.size();) {
        uint32_t code = 0;
        const size_t length = Sequence(bytes, at, code);
        // Only the one bad byte is escaped, and scanning resumes at the next byte, so valid text
        // after it is still shown as it is.
        if (length == 0) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned char>(bytes[at]));
            pieces.emplace_back(buffer);
            ++at;
        } else {
            pieces.push_back(IsControl(code) ? Escape(code) : bytes.substr(at, length));
            at += length;
        }
    }
    std::string text;
    const size_t count = pieces.size();
    // With MaxQuotedChars at 120, keep is 59.
    const size_t keep = (MaxQuotedChars - 1) / 2;  // on each side of the ellipsis
    for (size_t i = 0; i < count; ++i) {
        // Only a text of more than 120 pieces is shortened. For 200 pieces, pieces 0..58 are kept,
        // then the ellipsis, then i jumps to 140 and the loop's ++i resumes at 141, keeping
        // 141..199. That gives 59 + 1 + 59 = 119 characters.
        if (count > MaxQuotedChars && i == keep) {
            text += "…";
            i = count - keep - 1;
            continue;
        }
        text += pieces[i];
    }
    return text;
}

std::string Quoted(const std::string& bytes) {
    // The pattern goes through Message so that each language picks its own quote marks. The text
    // is escaped before Fill inserts it.
    return Fill(Message("MessageText", "« %1 »"), {EscapedText(bytes)});
}
