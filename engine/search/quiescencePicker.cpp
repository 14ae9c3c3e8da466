// The quiescence search's move picker.
#include "engine/search/quiescencePicker.h"

#include "engine/position/attacks.h"
#include "engine/position/legality.h"
#include "engine/position/moveGen.h"
#include "engine/search/childPrefetch.h"
#include "engine/search/movePicker.h"

namespace {

// Leaves the picker in the Captures phase with current at 0, so the caller can fall straight into
// its loop. Legality and the exchange test wait until a move is drawn.
void generateCaptureList(QuiescencePicker& picker) {
    const Board& board = picker.context->board;
    Move* end = generateCaptures(board, picker.moves);
    int count = int(end - picker.moves);
    for (int i = 0; i < count; ++i) {
        picker.keys[i] = int16_t(captureKey(board, picker.moves[i]));
        // Every child starts with its evaluation: the entries are fetched together, and the
        // first child's has the ordering's time to arrive.
        prefetchChildEvaluation(board, picker.moves[i]);
    }
    sortMovesByKey(picker.moves, picker.keys, count);
    picker.current = 0;
    picker.phase = QuiescencePhase::Captures;
}

}  // namespace

void initQuiescencePicker(SearchContext& context, QuiescencePicker& picker, bool withChecks) {
    picker.context = &context;
    picker.phase = QuiescencePhase::GenerateCaptures;
    picker.withChecks = withChecks ? 1 : 0;
    picker.current = 0;
}

// The whole list is built and ordered here. The phase then stays Evasions, so neither captures nor
// quiet checks are generated for this picker.
void initQuiescenceEvasionPicker(SearchContext& context, QuiescencePicker& picker) {
    picker.context = &context;
    picker.phase = QuiescencePhase::Evasions;
    picker.withChecks = 0;
    picker.current = 0;
    generateEvasions(context.board, picker.moves);
    orderQuiescenceEvasions(context, picker.moves);
}

// Each call resumes from phase and current. Quiet checks are generated only once the captures run
// out, so a node that cuts off on a capture never pays for them.
Move nextQuiescenceMove(QuiescencePicker& picker) {
    const Board& board = picker.context->board;
    switch (picker.phase) {
    case QuiescencePhase::Evasions:
        // current stays on the terminating 0, so further calls keep returning 0.
        if (picker.moves[picker.current] == 0) return 0;
        return picker.moves[picker.current++];
    case QuiescencePhase::GenerateCaptures:
        generateCaptureList(picker);
        [[fallthrough]];
    case QuiescencePhase::Captures:
        while (Move move = picker.moves[picker.current]) {
            ++picker.current;
            // En passant and promotions onto empty squares take type 0 and so face the exchange test.
            int captured = pieceType(board.squares[moveTo(move)]);
            int mover = pieceType(board.squares[moveFrom(move)]);
            // A victim whose type code is at least the mover's skips the exchange test; legality
            // is tested last, only for moves that pass.
            if ((captured >= mover || see(board, move) >= 0) && isLegal(board, move)) return move;
        }
        if (!picker.withChecks) {
            picker.phase = QuiescencePhase::Done;
            return 0;
        }
        // The checks overwrite the spent captures in the same array, so current must restart at 0.
        // They are tried in generation order, without keys.
        generateQuietChecks(board, picker.moves);
        picker.current = 0;
        picker.phase = QuiescencePhase::QuietChecks;
        [[fallthrough]];
    case QuiescencePhase::QuietChecks:
        while (Move move = picker.moves[picker.current]) {
            ++picker.current;
            if (see(board, move) >= 0 && isLegal(board, move)) return move;
        }
        picker.phase = QuiescencePhase::Done;
        return 0;
    default:
        return 0;
    }
}
