# Book probe tests: the choice and walk on explicit files (SP objects), probeBook on the game
# record with the MP builds' file name, and the engine playing from a book over xboard.
set(bookTestDir ${CMAKE_CURRENT_LIST_DIR})
addEngineTest(bookProbeTest SP ACTIVE ${bookTestDir}/bookProbeTest.cpp)
addEngineTest(bookProbeGameTest MP ACTIVE ${bookTestDir}/bookProbeGameTest.cpp)

addEngineTest(bookEngineTest MP ACTIVE ${bookTestDir}/bookEngineTest.cpp ${CMAKE_SOURCE_DIR}/tests/support/processHarness.cpp)
add_dependencies(bookEngineTest MP-x64-Active--Quillon)
