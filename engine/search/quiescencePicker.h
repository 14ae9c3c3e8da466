// The quiescence search's moves: winning and even captures by victim value, then (near the
// top of the quiescence tree) quiet checks; or, for the material line, ordered evasions.
#pragma once
#include "engine/search/searchContext.h"

// Where the picker stands: evasions alone when in check, else captures, then quiet checks.
enum class QuiescencePhase : int32_t {
    Evasions,          // the ordered evasion list
    GenerateCaptures,  // captures to be generated and ordered
    Captures,          // winning and even captures
    QuietChecks,       // quiet moves that give check, generated after the captures
    Done,
};

struct QuiescencePicker {
    SearchContext* context;
    QuiescencePhase phase;
    int32_t withChecks;
    int32_t current;
    Move moves[MoveListCapacity];
    int16_t keys[MoveListCapacity];
};

// Starts with the captures; quiet checks follow them when withChecks is set.
void initQuiescencePicker(SearchContext& context, QuiescencePicker& picker, bool withChecks);
// Starts with all evasions, ordered for the quiescence search (side to move in check).
void initQuiescenceEvasionPicker(SearchContext& context, QuiescencePicker& picker);
// Next legal move, 0 when exhausted. Losing captures and losing checks are never returned.
Move nextQuiescenceMove(QuiescencePicker& picker);
