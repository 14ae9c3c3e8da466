// PGN reader: tag pairs, comments, variations, NAGs, move numbers, results and the bare
// movetext lines of opening lists, read through a fixed buffer so that files of any size
// stream through.
#include "tools/bindwell/pgnReader.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int EndOfInput = -1;
constexpr int TagValueBytes = 256;
constexpr int TokenBytes = 64;
constexpr size_t TagLineLookahead = 256;  // a longer tag line inside a comment goes unnoticed
constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* StartFenFields[4] = {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w", "KQkq", "-"};

bool refill(PgnReader& reader) {
    if (reader.position < reader.length) return true;
    if (reader.atEnd) return false;
    reader.position = 0;
    reader.length = std::fread(reader.buffer, 1, sizeof reader.buffer, reader.file);
    if (reader.length == 0) {
        reader.readFailed = std::ferror(reader.file) != 0;
        reader.atEnd = true;
        return false;
    }
    reader.bytesRead += reader.length;
    return true;
}

int peekByte(PgnReader& reader) { return refill(reader) ? reader.buffer[reader.position] : EndOfInput; }

int nextByte(PgnReader& reader) {
    if (!refill(reader)) return EndOfInput;
    int byte = reader.buffer[reader.position++];
    reader.atLineStart = byte == '\n' || byte == '\r';
    reader.line += byte == '\n';
    return byte;
}

// Makes up to `count` bytes from the current position readable at once (fewer only at the end
// of the input) and answers how many are.
size_t lookAhead(PgnReader& reader, size_t count) {
    size_t available = reader.length - reader.position;
    if (available >= count || reader.atEnd) return available < count ? available : count;
    std::memmove(reader.buffer, reader.buffer + reader.position, available);
    reader.position = 0;
    reader.length = available;
    while (reader.length < count && !reader.atEnd) {
        size_t got = std::fread(reader.buffer + reader.length, 1, sizeof reader.buffer - reader.length, reader.file);
        if (got == 0) {
            reader.readFailed = std::ferror(reader.file) != 0;
            reader.atEnd = true;
        }
        reader.length += got;
        reader.bytesRead += got;
    }
    return reader.length < count ? reader.length : count;
}

bool isLetter(int byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }
bool isNameByte(int byte) { return isLetter(byte) || (byte >= '0' && byte <= '9') || byte == '_'; }

// Whether the input continues with a whole tag pair, [Name "value"], on this line; reads nothing.
bool tagPairAhead(PgnReader& reader) {
    size_t count = lookAhead(reader, TagLineLookahead);
    const unsigned char* at = reader.buffer + reader.position;
    const unsigned char* end = at + count;
    auto skipSpaces = [&] {
        while (at < end && (*at == ' ' || *at == '\t')) ++at;
    };
    if (at == end || *at++ != '[') return false;
    skipSpaces();
    if (at == end || !isLetter(*at)) return false;
    while (at < end && isNameByte(*at)) ++at;
    skipSpaces();
    if (at == end || *at++ != '"') return false;
    for (; at < end && *at != '"' && *at != '\n' && *at != '\r'; ++at) {
        if (*at == '\\' && at + 1 < end && at[1] != '\n') ++at;
    }
    if (at == end || *at++ != '"') return false;
    skipSpaces();
    return at < end && *at == ']';
}

// Skips a brace comment after its '{'. Answers false when it is never closed: the input ends,
// or a line inside it holds a tag pair, which no comment does but the next game does (that
// line is left unread).
bool skipComment(PgnReader& reader) {
    for (int byte = nextByte(reader); byte != '}'; byte = nextByte(reader)) {
        if (byte == EndOfInput) return false;
        if ((byte == '\n' || byte == '\r') && peekByte(reader) == '[' && tagPairAhead(reader)) return false;
    }
    return true;
}

void skipLine(PgnReader& reader) {
    for (int byte = peekByte(reader); byte != EndOfInput && byte != '\n' && byte != '\r'; byte = peekByte(reader)) {
        nextByte(reader);
    }
}

// A quoted text outside a tag (the opening name of an opening list) ends at its quote or at
// the end of its line, so an unbalanced quote cannot swallow the file.
void skipQuoted(PgnReader& reader) {
    for (int byte = peekByte(reader); byte != EndOfInput && byte != '\n' && byte != '\r'; byte = peekByte(reader)) {
        nextByte(reader);
        if (byte == '"') return;
    }
}

// Bytes that make up move, result and move-number tokens. Non-ASCII bytes belong to tokens,
// so a figurine move stays one token that no move matches instead of losing its piece.
// A table, as every byte of the input passes this test.
struct TokenByteTable {
    bool is[256];
    constexpr TokenByteTable() : is() {
        for (int byte = 0; byte < 256; ++byte) {
            is[byte] = byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9');
        }
        for (const char* mark = "+#=-/!?.:_@~"; *mark; ++mark) is[int(*mark)] = true;
    }
};
constexpr TokenByteTable tokenByteTable;

bool isTokenByte(int byte) { return byte >= 0 && tokenByteTable.is[byte]; }

bool isBlank(int byte) { return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' || byte == '\v'; }

bool isStandardStart(const char* fen) {
    for (const char* field : StartFenFields) {
        while (*fen == ' ') ++fen;
        size_t length = std::strlen(field);
        if (std::strncmp(fen, field, length) != 0) return false;
        fen += length;
        if (*fen != ' ' && *fen != 0) return false;
    }
    return true;
}

bool isStandardVariant(const char* name) {
    const char* names[] = {"", "standard", "chess", "normal", "classical", "Standard", "Chess", "Normal", "Classical"};
    for (const char* standard : names) {
        if (std::strcmp(name, standard) == 0) return true;
    }
    return false;
}

PgnResult resultOf(const char* text) {
    if (std::strcmp(text, "1-0") == 0) return PgnResult::WhiteWins;
    if (std::strcmp(text, "0-1") == 0) return PgnResult::BlackWins;
    if (std::strcmp(text, "1/2-1/2") == 0 || std::strcmp(text, "1/2") == 0 || std::strcmp(text, "\xC2\xBD-\xC2\xBD") == 0 ||
        std::strcmp(text, "\xBD-\xBD") == 0)
        return PgnResult::Draw;
    return PgnResult::Unknown;
}

// Reads one tag pair after its '['; keeps the few tags the book needs.
void readTag(PgnReader& reader, PgnGame& game) {
    char name[32] = {};
    char value[TagValueBytes] = {};
    int length = 0;
    while (isBlank(peekByte(reader)) && peekByte(reader) != '\n' && peekByte(reader) != '\r') nextByte(reader);
    for (int byte = peekByte(reader); byte != EndOfInput && !isBlank(byte) && byte != '"' && byte != ']'; byte = peekByte(reader)) {
        nextByte(reader);
        if (length < int(sizeof name) - 1) name[length++] = char(byte);
    }
    while (peekByte(reader) == ' ' || peekByte(reader) == '\t') nextByte(reader);
    if (peekByte(reader) == '"') {
        nextByte(reader);
        length = 0;
        for (int byte = peekByte(reader); byte != EndOfInput && byte != '"' && byte != '\n' && byte != '\r'; byte = peekByte(reader)) {
            nextByte(reader);
            if (byte == '\\' && (peekByte(reader) == '"' || peekByte(reader) == '\\')) byte = nextByte(reader);
            if (length < TagValueBytes - 1) value[length++] = char(byte);
        }
    }
    // The rest of the tag up to ']', but never past its line.
    for (int byte = peekByte(reader); byte != EndOfInput && byte != '\n' && byte != '\r'; byte = peekByte(reader)) {
        nextByte(reader);
        if (byte == ']') break;
    }
    if (std::strcmp(name, "Result") == 0) game.tagResult = resultOf(value);
    else if (std::strcmp(name, "FEN") == 0) game.startsElsewhere = !isStandardStart(value);
    else if (std::strcmp(name, "Variant") == 0) {
        game.otherVariant = !isStandardVariant(value);
        std::snprintf(game.variant, sizeof game.variant, "%s", value);
    }
}

bool isGlyphOnly(const char* token) {
    for (; *token; ++token) {
        if (!std::strchr("!?+-=/#~", *token)) return false;
    }
    return true;
}

bool isNullMove(const char* token) {
    if (!std::strchr("-Z0np@", token[0])) return false;  // no other first letter, and most tokens are moves
    const char* names[] = {"--", "Z0", "0000", "null", "pass", "@@@@"};
    for (const char* name : names) {
        if (std::strcmp(token, name) == 0) return true;
    }
    return false;
}

// Opening lists put a code such as A00 or C65b2 before each line.
bool isOpeningCode(const char* token) {
    if (token[0] < 'A' || token[0] > 'E' || token[1] < '0' || token[1] > '9' || token[2] < '0' || token[2] > '9') return false;
    const char* rest = token + 3;
    if (*rest >= 'a' && *rest <= 'z') ++rest;
    if (*rest >= '0' && *rest <= '9') ++rest;
    return *rest == 0;
}

enum class TokenOutcome { Continue, EndsGame };

TokenOutcome takeToken(PgnGame& game, const char* token, bool truncated, uint64_t line) {
    // Only results and move numbers start with a digit or a non-ASCII byte (a half sign).
    bool digitFirst = (token[0] >= '0' && token[0] <= '9') || (token[0] & 0x80);
    PgnResult result = digitFirst ? resultOf(token) : PgnResult::Unknown;
    if (result != PgnResult::Unknown) {
        game.result = result;
        return TokenOutcome::EndsGame;
    }
    // A move number with its dots, which may be glued to the move ("12.Nf3", "12...Nf6").
    const char* move = token;
    while (*move >= '0' && *move <= '9') ++move;
    if (*move == '.') {
        while (*move == '.') ++move;
    } else if (*move == 0) {
        return TokenOutcome::Continue;  // a bare number
    } else {
        move = token;
    }
    if (*move == 0 || (isGlyphOnly(move) && std::strcmp(move, "--") != 0)) return TokenOutcome::Continue;
    if (move[0] == 'e' && (std::strcmp(move, "e.p.") == 0 || std::strcmp(move, "ep") == 0)) return TokenOutcome::Continue;
    if (game.moveCount == 0 && isOpeningCode(move)) return TokenOutcome::Continue;
    if (game.moveCount >= PgnMaxMoveTokens) return TokenOutcome::Continue;
    // A null move stays in the line, where it matches no move, so the replay stops there.
    if (game.nullMoveAt < 0 && isNullMove(move)) game.nullMoveAt = game.moveCount;
    game.moveLines[game.moveCount] = line;
    char* slot = game.moves[game.moveCount++];
    if (truncated || std::strlen(move) >= size_t(PgnTokenBytes)) {
        std::strcpy(slot, "?");  // too long to be a move: fails to match, the game is skipped
    } else {
        std::strcpy(slot, move);
    }
    return TokenOutcome::Continue;
}

void clearGame(PgnGame& game) {
    game.moveCount = 0;
    game.firstLine = 0;
    game.result = PgnResult::Unknown;
    game.tagResult = PgnResult::Unknown;
    game.nullMoveAt = -1;
    game.startsElsewhere = false;
    game.otherVariant = false;
    game.variant[0] = 0;
    game.defect = PgnDefect::None;
    game.defectLine = 0;
}

void settleResult(PgnGame& game) {
    if (game.result == PgnResult::Unknown) game.result = game.tagResult;
}

// Ends the game at a comment or variation that was never closed.
bool endDefective(PgnGame& game, PgnDefect defect, uint64_t line) {
    game.defect = defect;
    game.defectLine = line;
    if (!game.firstLine) game.firstLine = line;
    settleResult(game);
    return true;
}

}  // namespace

void startPgnReader(PgnReader& reader, std::FILE* file) {
    reader.file = file;
    reader.position = 0;
    reader.length = 0;
    reader.bytesRead = 0;
    reader.line = 1;
    reader.atLineStart = true;
    reader.readFailed = false;
    reader.atEnd = false;
    if (refill(reader) && reader.length >= 3 && std::memcmp(reader.buffer, ByteOrderMark, 3) == 0) reader.position = 3;
}

bool readPgnGame(PgnReader& reader, PgnGame& game) {
    clearGame(game);
    bool begun = false;       // a tag, move or termination of this game has been read
    bool inMovetext = false;  // movetext has followed the tags
    int depth = 0;            // variation nesting
    uint64_t variationLine = 0;
    auto begin = [&] {
        if (!begun) game.firstLine = reader.line;
        begun = true;
    };
    for (;;) {
        bool lineStart = reader.atLineStart;
        int byte = peekByte(reader);
        if (byte == EndOfInput) {
            if (depth > 0) return endDefective(game, PgnDefect::UnclosedVariation, variationLine);
            settleResult(game);
            return begun;
        }
        // Escape lines, and the comment lines of opening lists.
        if (lineStart && (byte == '%' || byte == '#')) {
            skipLine(reader);
            continue;
        }
        // A tag cannot stand inside a variation: one at a line start means the variation was
        // never closed, and belongs to the next game.
        if (byte == '[' && (depth == 0 || lineStart)) {
            if (depth > 0) return endDefective(game, PgnDefect::UnclosedVariation, variationLine);
            if (begun && inMovetext) {
                settleResult(game);
                return true;
            }
            begin();
            nextByte(reader);
            readTag(reader, game);
            inMovetext = false;
            continue;
        }
        nextByte(reader);
        if (isTokenByte(byte)) {
            uint64_t line = reader.line;
            char token[TokenBytes];
            int length = 0;
            bool truncated = false;
            token[length++] = char(byte);
            while (isTokenByte(peekByte(reader))) {
                int next = nextByte(reader);
                if (length < TokenBytes - 1) token[length++] = char(next);
                else truncated = true;
            }
            token[length] = 0;
            // Files joined with cat carry byte-order marks in the middle: they are blanks.
            const char* text = token;
            while (std::strncmp(text, ByteOrderMark, 3) == 0) text += 3;
            if (*text == 0) continue;
            inMovetext = true;
            if (depth > 0) continue;
            begin();
            if (takeToken(game, text, truncated, line) == TokenOutcome::EndsGame) {
                settleResult(game);
                return true;
            }
            continue;
        }
        switch (byte) {
            case '{': {
                uint64_t line = reader.line;
                inMovetext = true;
                if (!skipComment(reader)) return endDefective(game, PgnDefect::UnclosedComment, line);
                break;
            }
            case ';': skipLine(reader); break;
            case '(':
                if (depth++ == 0) variationLine = reader.line;
                inMovetext = true;
                break;
            case ')': if (depth > 0) --depth; break;
            case '"': skipQuoted(reader); break;
            case '$': while (peekByte(reader) >= '0' && peekByte(reader) <= '9') nextByte(reader); break;
            case '*':
                if (depth > 0) break;
                begin();
                settleResult(game);
                return true;
            default: break;  // blanks, and reserved or stray bytes
        }
    }
}
