// Picks the incremental board fields of the build's evaluation style; the one place that does.
// They live beside the board because make and unmake keep them; the evaluation reads them.
#pragma once
#include "engine/buildConfig.h"

#if defined(QUILLON_STYLE_ACTIVE)
#include "engine/position/evalFieldsActive.h"
#elif defined(QUILLON_STYLE_PASSIVE)
#include "engine/position/evalFieldsPassive.h"
#else
#include "engine/position/evalFieldsInert.h"
#endif
