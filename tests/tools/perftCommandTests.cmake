# The developer tool's perft command, with the Active objects that the tool links.
addEngineTest(perftCommandTest SP ACTIVE ${CMAKE_CURRENT_LIST_DIR}/perftCommandTest.cpp
  ${CMAKE_SOURCE_DIR}/tools/perftCommand.cpp ${CMAKE_SOURCE_DIR}/tools/toolPosition.cpp)
