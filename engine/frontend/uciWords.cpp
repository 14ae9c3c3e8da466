// The UCI word scanner and its strict number reader.
#include "engine/frontend/uciWords.h"

#include "engine/position/blankByte.h"

namespace {

// Splits command text into words and reads numbers from them without allocating: the caller owns
// the word buffer and passes each returned pointer back in to get the next word.
constexpr int64_t NumberCeiling = 1000000000000;  // beyond every clock, depth or node count

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

// The terminating zero is itself a blank byte, so without the explicit test the scan would run
// past the end.
const char* skipBlankBytes(const char* text) {
    while (*text != 0 && isBlankByte(*text)) ++text;
    return text;
}

const char* nextWord(const char* text, char* word) {
    text = skipBlankBytes(text);
    int length = 0;
    while (*text != 0 && !isBlankByte(*text)) {
        if (length < UciWordBytes - 1) word[length++] = *text;
        // Advances even when the word is full, so the cut tail is not taken for another word.
        ++text;
    }
    word[length] = 0;
    return length > 0 ? text : nullptr;
}

bool sameIgnoringCase(const char* a, const char* b) {
    for (; *a != 0 && *b != 0; ++a, ++b) {
        if (lowerCase(*a) != lowerCase(*b)) return false;
    }
    return *a == *b;
}

bool readWholeNumber(const char* word, int64_t* value) {
    bool negative = *word == '-';
    if (negative) ++word;
    if (*word == 0) return false;
    int64_t number = 0;
    for (; *word != 0; ++word) {
        if (*word < '0' || *word > '9') return false;
        // Growth stops at the ceiling, so the product cannot overflow, yet later characters are
        // still checked.
        if (number < NumberCeiling) number = number * 10 + (*word - '0');
    }
    if (number > NumberCeiling) number = NumberCeiling;
    *value = negative ? -number : number;
    return true;
}
