// Reading UCI command lines word by word: words are separated by any run of blanks.
#pragma once
#include <cstdint>

constexpr int UciWordBytes = 128;  // longer words are cut

// Copies the next word of `text` into `word` (UciWordBytes) and answers the text after it, or
// nullptr (and an empty word) when only blanks are left.
const char* nextWord(const char* text, char* word);
// `text` without its leading blanks.
const char* skipBlankBytes(const char* text);
// ASCII letters compared without regard to case, as UCI compares option names.
bool sameIgnoringCase(const char* a, const char* b);
// A whole word of decimal digits with an optional minus sign, and nothing else; values past
// a trillion are held there. False (value untouched) for anything else.
bool readWholeNumber(const char* word, int64_t* value);
