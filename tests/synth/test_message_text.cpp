// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "synth/MessageText.h"

TEST(MessageText, EscapesControlsAndBadBytesKeepsTheRest) {
    const struct {
        // A std::string, so the row built with length 8 keeps the bytes after its embedded NUL.
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain.palvos", "plain.palvos"},
        {"été ♪ 音.palvos", "été ♪ 音.palvos"},
        {"<h1 style=\"color:red\">x</h1>", "<h1 style=\"color:red\">x</h1>"},
        {"two\nlines", "two\\nlines"},
        {"tab\there\r", "tab\\there\\r"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"\xe9t\xe9.palvos", "\\xe9t\\xe9.palvos"},
        {"\xff.wav", "\\xff.wav"},
        {"\xc2\x85next-line", "\\u0085next-line"},  // C1 control NEL
        {"\xe2\x80\xae"
         "evil",
         "\\u202eevil"},  // right-to-left override
        {"\xe2\x81\xa6"
         "isolate",
         "\\u2066isolate"},                            // left-to-right isolate
        {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xe2\x82", "\\xe2\\x82"},                    // cut short
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
    };
    // The raw bytes are streamed to label a failing row; Quoted wraps the escaped text in « » with
    // a space on each side.
    for (const auto& c : cases) EXPECT_EQ(EscapedText(c.bytes), c.shown) << c.bytes;
    EXPECT_EQ(Quoted("a\nb"), "« a\\nb »");
}

TEST(MessageText, LongTextKeepsItsStartAndEnd) {
    // 59 characters are kept on each side of the ellipsis, whole.
    const std::string start(59, 's');
    const std::string end(59, 'e');
    // 120 characters come back whole, while 59 + 6 + 59 = 124 is over the limit, so the middle is
    // replaced by one ellipsis.
    EXPECT_EQ(EscapedText(std::string(120, 'x')), std::string(120, 'x'));
    EXPECT_EQ(EscapedText(start + "middle" + end), start + "…" + end);
    std::string wide;
    for (int i = 0; i < 200; ++i) wide += "é";
    std::string half;
    for (int i = 0; i < 59; ++i) half += "é";
    // Each é is two bytes, so 200 of them are 400 bytes, yet 59 whole é stay on each side: the
    // limit counts characters, not bytes.
    EXPECT_EQ(EscapedText(wide), half + "…" + half);
    // Escapes count as one character each and are never cut.
    std::string controls(200, '\n');
    std::string escapes;
    for (int i = 0; i < 59; ++i) escapes += "\\n";
    // The 200 newlines would escape to 400 bytes; what is kept is 59 two-byte escapes, the
    // ellipsis, then 59 more.
    EXPECT_EQ(EscapedText(controls), escapes + "…" + escapes);
}
