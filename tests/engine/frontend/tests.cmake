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
