// Picks the board fields of the build's evaluation style; the one place that does.
#pragma once
#include "engine/buildConfig.h"

#if defined(QUILLON_STYLE_ACTIVE)
#include "engine/eval/active/boardFields.h"
#elif defined(QUILLON_STYLE_PASSIVE)
#include "engine/eval/passive/boardFields.h"
#else
#include "engine/eval/inert/boardFields.h"
#endif
