# The developer tool's eval command, with the Active objects that the tool links.
addEngineTest(evalCommandTest SP ACTIVE ${CMAKE_CURRENT_LIST_DIR}/evalCommandTest.cpp
  ${CMAKE_SOURCE_DIR}/tools/evalCommand.cpp ${CMAKE_SOURCE_DIR}/tools/evalTermsActive.cpp
  ${CMAKE_SOURCE_DIR}/tools/toolPosition.cpp)
