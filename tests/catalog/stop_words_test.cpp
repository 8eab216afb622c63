// Tests of catalog/stop_words.h: the list and the stop-word test.
#include "catalog/stop_words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(StopWordList, HoldsDistinctLowerCaseWordsUpToTheNullEntry) {
    std::set<std::string> words;
    int count = 0;
    // The counter steps with the pointer and stops at the null entry, so it excludes the null
    // itself; STOP_WORD_COUNT must therefore give the number of words, and the last word stands at
    // STOP_WORD_COUNT - 1.
    for (const char* const* entry = StopWordList; *entry != nullptr; ++entry, ++count) {
        const std::string word = *entry;
        EXPECT_TRUE(words.insert(word).second) << word << " twice";
        // Just ASCII capitals are refused here; apostrophes and full stops inside a word pass.
        for (char c : word) EXPECT_FALSE(c >= 'A' && c <= 'Z') << word;
    }
    EXPECT_EQ(count, STOP_WORD_COUNT);
    EXPECT_EQ(count, 391);
    EXPECT_STREQ(StopWordList[0], "about");
    EXPECT_STREQ(StopWordList[STOP_WORD_COUNT - 1], "zero");
}

TEST(StopWordFilter, ComparesWholeWordsWithoutCase) {
    const StopWordFilter filter;
    // The calls go through the base type, the way code that knows just a WordFilter makes them.
    const WordFilter& asFilter = filter;
    struct Case {
        const char* word;
        bool stop;
    } cases[] = {
        {"The", true},   {"THE", true},   {"them", true},      {"thematic", false},
        {"can't", true}, {"cant", false}, {"cannot", true},    {"can", true},
        {"i.e.", true},  {"ie", false},   {"seventeen", true}, {"17", false},
        {"", false},     {"i", true},     {"mr", true},        {"zero", true},
        {"about", true}, {"abou", false}, {" the", false},     {"harbour", false},
    };
    // The word is taken as given: " the" with its leading space is no stop word, and neither is
    // the empty string.
    for (const Case& c : cases) EXPECT_EQ(asFilter.IsStopWord(c.word), c.stop) << c.word;
}

}  // namespace
