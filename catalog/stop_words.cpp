// Stop words. See stop_words.h.
#include "catalog/stop_words.h"

#include <string>

// Decides whether a word is too common to index, by looking it up in a fixed table of lower-case
// ASCII words. IsStopWord lower-cases the word once, then walks the table from the front until an
// entry equals it or the closing null entry is reached. That null is what ends the walk, so it
// must stay last, and STOP_WORD_COUNT must rise with each added word or the array has too many
// initializers. The order is only roughly alphabetical ("seen" stands before "seem", "lets" before
// "let's"), so a binary search would miss words unless the table were sorted first.
const char* const StopWordList[STOP_WORD_COUNT + 1] = {
    "about",      "above",        "according",   "across",     "actually",   "adj",
    "after",      "afterwards",   "again",       "against",    "all",        "almost",
    "alone",      "along",        "already",     "alright",    "allright",   "also",
    "although",   "always",       "among",       "amongst",    "and",        "another",
    "any",        "anyhow",       "anyone",      "anything",   "anyway",     "anywhere",
    "are",        "aren",         "aren't",      "around",     "bad",        "became",
    "because",    "become",       "becomes",     "becoming",   "been",       "before",
    "beforehand", "began",        "begin",       "beginning",  "begins",     "behind",
    "being",      "below",        "beside",      "besides",    "best",       "better",
    "between",    "beyond",       "billion",     "billions",   "both",       "but",
    "came",       "can",          "can't",       "cannot",     "caption",    "captions",
    "come",       "comes",        "coming",      "could",      "couldn",     "couldn't",
    "did",        "didn",         "didn't",      "does",       "doesn",      "doesn't",
    "don",        "don't",        "down",        "during",     "each",       "eight",
    "eighteen",   "eighty",       "either",      "else",       "elsewhere",  "end",
    "ended",      "ending",       "ends",        "enough",     "etc",        "even",
    "ever",       "every",        "everyone",    "everything", "everywhere", "except",
    "far",        "farther",      "few",         "fewer",      "fifteen",    "fifty",
    "first",      "firstly",      "five",        "for",        "former",     "formerly",
    "forty",      "found",        "four",        "fourteen",   "fourty",     "from",
    "further",    "good",         "great",       "greater",    "greatest",   "had",
    "half",       "has",          "hasn",        "hasn't",     "have",       "haven",
    "haven't",    "having",       "hence",       "her",        "here",       "hereafter",
    "hereby",     "herein",       "hereupon",    "hers",       "herself",    "him",
    "himself",    "his",          "how",         "however",    "hundred",    "hundreds",
    "i",          "i.e.",         "inc",         "indeed",     "instead",    "into",
    "isn",        "isn't",        "it",          "its",        "itself",     "just",
    "last",       "later",        "latter",      "least",      "less",       "lesser",
    "let",        "lets",         "let's",       "letting",    "like",       "liked",
    "likes",      "likely",       "likewise",    "ltd",        "made",       "make",
    "makes",      "making",       "many",        "may",        "maybe",      "meantime",
    "meanwhile",  "might",        "million",     "millions",   "miss",       "more",
    "moreover",   "most",         "mostly",      "mr",         "mrs",        "much",
    "must",       "mustn't",      "my",          "myself",     "namely",     "neither",
    "never",      "nevertheless", "next",        "nine",       "nineteen",   "ninety",
    "nobody",     "none",         "nonetheless", "noone",      "nor",        "not",
    "nothing",    "now",          "nowhere",     "of",         "off",        "often",
    "once",       "one",          "only",        "onto",       "other",      "others",
    "otherwise",  "our",          "ours",        "ourselves",  "out",        "over",
    "overall",    "own",          "per",         "perhaps",    "rather",     "really",
    "recent",     "recently",     "same",        "saw",        "second",     "seconds",
    "see",        "seen",         "seem",        "seemed",     "seeming",    "seems",
    "seven",      "seventeen",    "seventy",     "several",    "shall",      "she",
    "should",     "shouldn",      "shouldn't",   "since",      "six",        "sixteen",
    "sixty",      "some",         "somehow",     "someone",    "something",  "sometime",
    "sometimes",  "somewhere",    "still",       "stop",       "such",       "take",
    "taken",      "taking",       "ten",         "tens",       "than",       "that",
    "the",        "their",        "them",        "themselves", "then",       "thence",
    "there",      "thereafter",   "thereby",     "therefore",  "therein",    "thereupon",
    "these",      "they",         "third",       "thirteen",   "thirty",     "this",
    "thorough",   "those",        "though",      "thousand",   "thousands",  "three",
    "through",    "throughout",   "thru",        "thus",       "thusly",     "together",
    "too",        "took",         "toward",      "towards",    "trillion",   "trillions",
    "twelve",     "twenty",       "two",         "under",      "unless",     "unlike",
    "unlikely",   "until",        "upon",        "us",         "use",        "used",
    "uses",       "using",        "usual",       "usually",    "varied",     "various",
    "vary",       "very",         "via",         "want",       "was",        "wasn",
    "wasn't",     "way",          "well",        "were",       "weren",      "weren't",
    "what",       "whatever",     "when",        "whence",     "whenever",   "where",
    "whereafter", "whereas",      "whereby",     "wherein",    "whereupon",  "wherever",
    "whether",    "which",        "while",       "whither",    "who",        "whoever",
    "whole",      "whom",         "whomever",    "whose",      "why",        "will",
    "with",       "within",       "without",     "won",        "won't",      "worse",
    "would",      "wouldn",       "wouldn't",    "yes",        "yet",        "you",
    "you'll",     "your",         "you're",      "yours",      "yourself",   "yourselves",
    "zero",       nullptr,
};

// Matches exact forms, with no stemming: "want" is listed and "wanted" is not, so the first gives
// true and the second false. For the same reason "begin", "begins" and "began" each have their own
// entry, and "couldn" matches only because it is listed beside "couldn't". The method reads just
// its argument and the constant table and keeps nothing between calls, so the answer for a word
// doesn't depend on earlier calls.
bool StopWordFilter::IsStopWord(const wxString& word) const {
    // Answers before the copy and the scan are made. No entry is empty, so the scan would also end
    // in false; the test keeps that answer whatever the table holds.
    if (word.empty()) return false;
    // The list is lower case, so one lower-cased copy of the word compares with each
    // entry byte by byte. A linear scan: the list is short.
    const std::string lower = word.Lower().utf8_string();
    // The null test has to come before the comparison, since comparing a std::string with a null
    // pointer is undefined. Equality covers the full length of both sides: "The" becomes "the" and
    // matches, while "theme" merely starts with an entry and runs on to the end. The apostrophes
    // in the table are the ASCII character, so "Don't" matches when typed with that one, but not
    // with a typographic apostrophe, which is three different bytes in UTF-8.
    for (const char* const* entry = StopWordList; *entry != nullptr; ++entry)
        if (lower == *entry) return true;
    // Reached only after a comparison with each of the 391 words, so a word that is kept costs the
    // most, and a longer table slows exactly these calls.
    return false;
}
