# Search and time-control tests: in-process units against the SP Active objects (the table
# also against the MP objects, whose check word differs), and the real programs over pipes.
set(searchTestDir ${CMAKE_CURRENT_LIST_DIR})
set(frontendTestDirForSearch ${CMAKE_CURRENT_LIST_DIR}/../frontend)
addEngineTest(searchTest SP ACTIVE
  ${searchTestDir}/transpositionTableTest.cpp
  ${searchTestDir}/searchStatisticsTest.cpp
  ${searchTestDir}/movePickerTest.cpp
  ${searchTestDir}/quiescenceTest.cpp
  ${searchTestDir}/mainSearchTest.cpp
  ${searchTestDir}/iterateTest.cpp
  ${searchTestDir}/searchProgressTest.cpp
  ${searchTestDir}/materialLineTest.cpp
  ${frontendTestDirForSearch}/timeControlTest.cpp
  ${frontendTestDirForSearch}/thinkingLineTest.cpp
)
addEngineTest(searchTableTestMP MP ACTIVE
  ${searchTestDir}/transpositionTableTest.cpp
)
# The parallel search with three threads: a refused split, and searches stopped at random.
addEngineTest(parallelSearchTest MP ACTIVE
  ${searchTestDir}/parallelSearchTest.cpp
)
# The MP program over pipes: stops, moves while thinking and pondering, varied positions.
addEngineTest(parallelTranscriptTest SP ACTIVE
  ${CMAKE_SOURCE_DIR}/tests/support/processHarness.cpp
  ${searchTestDir}/parallelTranscriptTest.cpp
)
add_dependencies(parallelTranscriptTest MP-x64-Active--Quillon)
addEngineTest(searchProcessTest SP ACTIVE
  ${CMAKE_SOURCE_DIR}/tests/support/processHarness.cpp
  ${searchTestDir}/searchTranscriptTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/tools/benchCommandTest.cpp
)
add_dependencies(searchProcessTest quillon-tool-active quillon-tool-active-mp
  MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon
  MP-x64-Inert---Quillon SP-x64-Passive-Quillon SP-x64-Inert---Quillon)
