// The quiescence search below depth 1: stand pat and captures (with quiet checks near the
// top) when not in check, every evasion when in check. Never touches the table.
#pragma once
#include "engine/search/searchContext.h"

using QuiescenceFunction = int (*)(SearchContext& context, int alpha, int beta, int checkDepth,
                                   Move* pv);

// Side to move not in check. Quiet checks are tried while checkDepth >= the context's
// quiescenceCheckThreshold; each ply lowers checkDepth by 1.
int quiesce(SearchContext& context, int alpha, int beta, int checkDepth, Move* pv);
// Side to move in check: every evasion, no stand pat; checkDepth passed on unchanged.
int quiesceEvasions(SearchContext& context, int alpha, int beta, int checkDepth, Move* pv);

// Indexed by the side to move's inCheck.
extern const QuiescenceFunction quiescenceByCheck[2];
