// The banner: version line with the notice clause, the build's feature line, the notice line.
#include "engine/frontend/banner.h"

#include "engine/buildConfig.h"
#include "engine/frontend/output.h"

namespace {

constexpr uint32_t BuildNumber = 1500;
constexpr const char* NoticeClause = " - free chess engine by the Quillon developers";
constexpr const char* NoticeLine = "Quillon comes with no warranty; use it at your own risk.";

}  // namespace

// The build settings alone choose the text, so it is the same for the whole run. The strings are
// literals that callers may keep but must not free.
const char* bannerFeatureLine() {
    if constexpr (MultiThreaded) {
        switch (EvalStyle) {
            case Style::Active: return "Quillon: une ueh ars ans uml";
            case Style::Passive: return "Quillon: ueh ars ans uml";
            case Style::Inert: return "Quillon: uie pid sco lme ueh ars ans uml";
        }
    } else {
        switch (EvalStyle) {
            case Style::Active: return "Quillon: une ueh uml";
            case Style::Passive: return "Quillon: ueh uml";
            case Style::Inert: return "Quillon: uie pid sco lme ueh uml";
        }
    }
    // Reached only if EvalStyle matches none of the cases, so that every path returns a valid
    // string.
    return "";
}

// The arguments must follow the order of the format's placeholders: build number, then the thread
// count in multithreaded builds only, then the clause. Other builds ignore threads.
void printBanner(int32_t threads) {
    if constexpr (MultiThreaded) {
        printText("Quillon: 5.4A (NAM 035, %u, for 64-bit architecture, %i threads)%s\n",
                  BuildNumber, threads, NoticeClause);
    } else {
        printText("Quillon: 5.4A (NAM 035, %u, for 64-bit architecture)%s\n", BuildNumber,
                  NoticeClause);
    }
    printText("%s\n%s\n", bannerFeatureLine(), NoticeLine);
}
