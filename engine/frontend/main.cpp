// The engine program's entry point.
#include "engine/buildConfig.h"
#include "engine/frontend/processFrame.h"
#include "platform/fasterBuild.h"

int main(int count, char** args) {
    if constexpr (!FasterBuildProgram) startFasterBuild(args);
    runEngine(count, args);
}
