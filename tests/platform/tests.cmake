# Platform tests where a fault could hide: the rebuilt command-line text, the input poll, the
# large tables, the population count, the processor level and the processor-time clocks.
addEngineTest(platformTest SP ACTIVE
  ${CMAKE_CURRENT_LIST_DIR}/cpuTimeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/processTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/consoleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memoryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/populationCountTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/processorLevelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/threadsTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/processHarness.cpp
)
# What the hand-over decides on this processor, for the test scripts.
add_executable(processorLevelProbe ${CMAKE_SOURCE_DIR}/tests/support/processorLevelProbe.cpp)
target_link_libraries(processorLevelProbe PRIVATE quillonPlatform)
# The hand-over to the x86-64-v3 twins and their search against the baseline's.
add_test(NAME fasterBuildTwins
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/fasterBuildTest.sh ${CMAKE_BINARY_DIR}/bin $<TARGET_FILE:processorLevelProbe>)
set_tests_properties(fasterBuildTwins PROPERTIES TIMEOUT 300)
