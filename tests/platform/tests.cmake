# Platform tests where a fault could hide: the rebuilt command-line text and the input poll.
addEngineTest(platformTest SP ACTIVE
  ${CMAKE_CURRENT_LIST_DIR}/processTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/consoleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/threadsTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/processHarness.cpp
)
