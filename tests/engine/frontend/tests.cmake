# Front-end tests: in-process units against one build's objects, and the six programs
# driven over pipes.
set(frontendTestDir ${CMAKE_CURRENT_LIST_DIR})
addEngineTest(frontendTest SP ACTIVE
  ${frontendTestDir}/outputTest.cpp
  ${frontendTestDir}/textScanTest.cpp
  ${frontendTestDir}/commandLineTest.cpp
  ${frontendTestDir}/startOptionsTest.cpp
  ${frontendTestDir}/interpreterTest.cpp
  ${frontendTestDir}/gameRecordTest.cpp
  ${frontendTestDir}/engineResourcesTest.cpp
  ${frontendTestDir}/uciGoTest.cpp
)

addEngineTest(frontendProcessTest SP ACTIVE
  ${CMAKE_SOURCE_DIR}/tests/support/processHarness.cpp
  ${frontendTestDir}/processFrameTest.cpp
  ${frontendTestDir}/commandLoopTest.cpp
)
addEngineTest(protocol2Test SP ACTIVE
  ${CMAKE_SOURCE_DIR}/tests/support/processHarness.cpp
  ${frontendTestDir}/protocol2Test.cpp
)
add_dependencies(protocol2Test
  MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon
  MP-x64-Inert---Quillon SP-x64-Passive-Quillon SP-x64-Inert---Quillon)
add_dependencies(frontendProcessTest
  MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon
  MP-x64-Inert---Quillon SP-x64-Passive-Quillon SP-x64-Inert---Quillon)

addEngineTest(uciSessionTest SP ACTIVE
  ${CMAKE_SOURCE_DIR}/tests/support/processHarness.cpp
  ${frontendTestDir}/uciSessionTest.cpp
)
add_dependencies(uciSessionTest
  MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon
  MP-x64-Inert---Quillon SP-x64-Passive-Quillon SP-x64-Inert---Quillon)
# Protocol version 2 under the real xboard, headless (skipped where xboard, xvfb-run, xdotool
# or fairymax is missing): analysis mode, a loaded game with an old repetition, a short match
# with pondering. One single- and one multi-threaded build.
foreach(build SP-x64-Active--Quillon MP-x64-Inert---Quillon)
  add_test(NAME xboardSessions_${build}
    COMMAND ${frontendTestDir}/xboardSessions.sh ${binDir} ${CMAKE_SOURCE_DIR}/tests/data/xboard ${build} 2)
  set_tests_properties(xboardSessions_${build} PROPERTIES LABELS xboard TIMEOUT 600 SKIP_REGULAR_EXPRESSION "SKIP:")
endforeach()
# UCI through polyglot under the real xboard, headless (skipped where a tool is missing):
# analysis, and a game each with and without the engine's book, pondering on.
add_test(NAME uciPolyglotSessions_SP-x64-Active--Quillon
  COMMAND ${frontendTestDir}/uciPolyglotSessions.sh ${binDir} ${CMAKE_SOURCE_DIR}/tests/data/xboard SP-x64-Active--Quillon 1)
set_tests_properties(uciPolyglotSessions_SP-x64-Active--Quillon PROPERTIES LABELS uci TIMEOUT 600 SKIP_REGULAR_EXPRESSION "SKIP:")
