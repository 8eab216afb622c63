// Stop words: the common words that the storages leave out of an entry's keywords.
//
// Both storages draw keywords from an entry's custom values (runs of letters, digits
// and apostrophes, lower-cased) and ask the catalog's word filter about each word;
// a word the filter names is not indexed. The application owns one StopWordFilter
// and hands its address to every catalog it creates; a catalog without a filter
// drops no word.
//
// Thread: GUI thread; the filter has no state and any number of catalogs share it.
//
// Invariants:
//  (1) StopWordList holds 391 distinct lower-case words, then a null entry.
//  (2) IsStopWord compares whole words without regard to letter case; the empty word
//      is never a stop word.
#ifndef CATALOG_STOP_WORDS_H
#define CATALOG_STOP_WORDS_H

#include <wx/string.h>

// The test that decides whether a word is left out of the keywords.
class WordFilter {
public:
    virtual ~WordFilter() = default;
    virtual bool IsStopWord(const wxString& word) const = 0;
};

constexpr int STOP_WORD_COUNT = 391;
extern const char* const StopWordList[STOP_WORD_COUNT + 1];

// The program's fixed list of common English words.
class StopWordFilter : public WordFilter {
public:
    // True when `word` equals one of StopWordList's words without regard to case.
    bool IsStopWord(const wxString& word) const override;
};

#endif  // CATALOG_STOP_WORDS_H
