// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the libraries without Qt: arguments put in their places, and
// the program's translation used when it installs one.
#include <gtest/gtest.h>

#include "synth/Messages.h"
#include "synth/Warnings.h"

namespace {

struct FillCase {
    const char* pattern;
    std::vector<std::string> arguments;
    const char* expected;
};

class FillTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillTest, PutsEachArgumentInItsPlace) {
    const FillCase& c = GetParam();
    EXPECT_EQ(Fill(c.pattern, c.arguments), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FillTest,
    testing::Values(FillCase{"rien", {}, "rien"}, FillCase{"« %1 »", {"a.palvos"}, "« a.palvos »"},
                    // A translation may put the arguments in another order.
                    FillCase{"%2 puis %1", {"un", "deux"}, "deux puis un"},
                    FillCase{"%1%1", {"x"}, "xx"},
                    // An argument is put in as it is, even when it looks like a place.
                    FillCase{"%1 et %2", {"%2", "b"}, "%2 et b"},
                    // A place without an argument, and a lone %, stay as written.
                    FillCase{"%1 %3 100 %", {"a"}, "a %3 100 %"},
                    FillCase{"fin %", {"a"}, "fin %"}));

// A translation that tells where each text came from.
std::string Tagged(const char* context, const char* text) {
    return std::string(context) + "|" + text;
}

// The hook is process-wide: put back for the other tests however this one ends.
struct TranslationGuard {
    explicit TranslationGuard(MessageTranslation translation) {
        SetMessageTranslation(translation);
    }
    ~TranslationGuard() { SetMessageTranslation(nullptr); }
};

TEST(Messages, TakeTheInstalledTranslation) {
    EXPECT_EQ(Message("Render", "Fichier de sortie manquant."), "Fichier de sortie manquant.");
    {
        const TranslationGuard guard(Tagged);
        EXPECT_EQ(Message("Render", "Fichier de sortie manquant."),
                  "Render|Fichier de sortie manquant.");
        // The library's own texts go through it, and so do their arguments' places.
        EXPECT_EQ(LoopExplanation(445).rfind("Warnings|445 Hz", 0), 0u);
    }
    EXPECT_EQ(Message("Render", "Fichier de sortie manquant."), "Fichier de sortie manquant.");
}

}  // namespace
