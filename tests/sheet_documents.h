// The awkward texts an organiser may type, for the sheet fuzzer's event documents.
#ifndef RALLYPLAN_TESTS_SHEET_DOCUMENTS_H_
#define RALLYPLAN_TESTS_SHEET_DOCUMENTS_H_

#include <string>
#include <vector>

// Numbers as typed: decimals, blanks, signs, letters, overflow, nothing.
extern const std::vector<std::string> kAwkwardNumbers;
// Times of day as typed, or as an old document holds them.
extern const std::vector<std::string> kAwkwardTimes;
// Fuel positions: the two words in any case, misspelt, blank.
extern const std::vector<std::string> kAwkwardPositions;
// Labels, dump and TT numbers: the ones the lists hold and others.
extern const std::vector<std::string> kAwkwardNames;
// Free texts: markup characters, accents, Š, Cyrillic, NBSP, €, line breaks,
// tabs, blanks around and inside, and what would end a style element.
extern const std::vector<std::string> kAwkwardTexts;

// Returns `text` (UTF-8) as XML character data, fit for element content and
// attribute values alike: markup characters, quotes, tab, CR and LF as
// references, so the parser hands back exactly `text`.
std::string XmlText(const std::string& text);

// Returns `bytes` made valid UTF-8 with only the characters XML 1.0 allows:
// every other byte or character becomes U+FFFD.
std::string XmlCharacters(const std::string& bytes);

#endif  // RALLYPLAN_TESTS_SHEET_DOCUMENTS_H_
