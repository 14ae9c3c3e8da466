// The two build-time choices of the engine, read once and turned into constants.
// Everything else tests MultiThreaded and EvalStyle, never the macros.
#pragma once

#if !defined(QUILLON_MP)
#error "QUILLON_MP must be defined to 0 or 1 by the build"
#endif

enum class Style { Active, Passive, Inert };

constexpr bool MultiThreaded = QUILLON_MP != 0;

#if defined(QUILLON_STYLE_ACTIVE)
constexpr Style EvalStyle = Style::Active;
#elif defined(QUILLON_STYLE_PASSIVE)
constexpr Style EvalStyle = Style::Passive;
#elif defined(QUILLON_STYLE_INERT)
constexpr Style EvalStyle = Style::Inert;
#else
#error "one of QUILLON_STYLE_ACTIVE, QUILLON_STYLE_PASSIVE, QUILLON_STYLE_INERT must be defined"
#endif

// Search contexts: the game board is context 0; MP builds lend the other 63 to split points.
constexpr int ContextCount = MultiThreaded ? 64 : 1;

// Set by the build for the programs compiled for x86-64-v3 processors; the others hand over
// to those at start-up where the processor allows (platform/fasterBuild.h).
#if defined(QUILLON_X86_64_V3_PROGRAM)
constexpr bool FasterBuildProgram = true;
#else
constexpr bool FasterBuildProgram = false;
#endif
