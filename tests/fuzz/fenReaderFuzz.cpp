// libFuzzer target: any text as a position, through the engine's "setboard" (the interpreter, the
// new game's set-up, every legal move made and taken back, a short search) and through the
// tool's FEN words (the eval term listing and a perft count); built once per style's board.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/frontend/fixedDepthSearch.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/interpreter.h"
#include "engine/frontend/setPosition.h"
#include "engine/frontend/startUp.h"
#include "engine/position/boardCheck.h"
#include "engine/search/searchContext.h"
#include "engine/position/playablePosition.h"
#include "engine/position/readFen.h"
#include "tools/evalTerms.h"
#include "tools/perft.h"
#include "tools/toolPosition.h"

namespace {

constexpr int SearchDepth = 2;
constexpr int PerftDepth = 2;

bool isLegalInGame(Move move) {
    for (int i = 0; i < gameRecord.legalCount; ++i) {
        if (gameRecord.legalList[i] == move) return true;
    }
    return false;
}

// The line as the engine's reader stores it: cut at the line feed and at the buffer's end.
void storeLine(const std::string& line) {
    std::memset(gameRecord.inputLine, 0, InputLineBytes);
    line.copy(gameRecord.inputLine, InputLineBytes - 1);
}

void throughSetboard(const std::string& text) {
    resetGameRecord();
    gameRecord.state = Waiting;
    storeLine("setboard " + text);
    interpretLine();
    if (gameRecord.state != NewGame) std::abort();
    setPosition(gameRecord.fenText);
    gameRecord.fenText = builtInFenText;
    refreshLegalMoves();
    gameRecord.state = Waiting;
    const Board& board = gameBoard();
    if (!boardIsConsistent(board)) std::abort();
    if (gameRecord.legalCount < 0 || gameRecord.legalCount > MoveListCapacity) std::abort();

    const uint64_t key = board.key;
    for (int i = 0; i < gameRecord.legalCount; ++i) {
        if (!gameMake(gameRecord.legalList[i])) std::abort();
        if (!boardIsConsistent(gameBoard())) std::abort();
        gameTakeBack();
        if (gameBoard().key != key || !boardIsConsistent(gameBoard())) std::abort();
    }
    searchFixedDepth(SearchDepth);
    if (gameBoard().key != key) std::abort();
    if (searchRecord.bestMove != NoMove && !isLegalInGame(searchRecord.bestMove)) std::abort();
}

// The tool's reading of FEN words, as its perft and eval commands do after their other
// arguments and the start-up (done once here): joined words, the set-up checks, then the
// count and the term listing of a position that passes them.
void throughTool(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string::npos) break;
        size_t end = text.find_first_of(" \t", start);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    const std::string fen = joinWords(int(argv.size()), argv.data());
    if (isBlankText(fen)) return;
    static Position context;
    readFen(context, fen.c_str());
    if (kingFault(context.board) != nullptr || impossibleMaterialReason(context.board) != nullptr) return;
    printEvalTerms(context.board);
    if (unplayablePositionReason(context.board) != nullptr) return;
    const uint64_t key = context.board.key;
    perftCount(context, PerftDepth);
    if (context.board.key != key || !boardIsConsistent(context.board)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find_first_of(std::string("\n\0", 2)));
    throughSetboard(text);
    throughTool(text);
    return 0;
}
