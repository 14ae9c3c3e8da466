# The developer tool's eval --terms for the Passive and Inert evaluations, with the objects their
# tools link.
addEngineTest(passiveEvalTermsTest SP PASSIVE ${CMAKE_CURRENT_LIST_DIR}/evalTermsTest.cpp
  ${CMAKE_SOURCE_DIR}/tools/evalCommand.cpp ${CMAKE_SOURCE_DIR}/tools/evalTermsPassive.cpp
  ${CMAKE_SOURCE_DIR}/tools/toolPosition.cpp)
addEngineTest(inertEvalTermsTest SP INERT ${CMAKE_CURRENT_LIST_DIR}/evalTermsTest.cpp
  ${CMAKE_SOURCE_DIR}/tools/evalCommand.cpp ${CMAKE_SOURCE_DIR}/tools/evalTermsInert.cpp
  ${CMAKE_SOURCE_DIR}/tools/toolPosition.cpp)
