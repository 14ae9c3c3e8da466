# Move generation, legality, make/unmake, attacks, exchange evaluation and draw rules, against
# every style's Board layout. The perft test counts with the developer tool's counter.
addStyleTest(moveGenTest ${CMAKE_CURRENT_LIST_DIR}/moveGenTest.cpp ${CMAKE_SOURCE_DIR}/tools/perftCommand.cpp
  ${CMAKE_SOURCE_DIR}/tools/toolPosition.cpp)
addStyleTest(legalityTest ${CMAKE_CURRENT_LIST_DIR}/legalityTest.cpp)
# The restoration checks are explicit; assertions stay on in this file in every configuration.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/makeMoveTest.cpp PROPERTIES COMPILE_OPTIONS "-UNDEBUG")
addStyleTest(makeMoveTest ${CMAKE_CURRENT_LIST_DIR}/makeMoveTest.cpp)
addStyleTest(attacksTest ${CMAKE_CURRENT_LIST_DIR}/attacksTest.cpp)
addStyleTest(seeTest ${CMAKE_CURRENT_LIST_DIR}/seeTest.cpp)
addStyleTest(drawRulesTest ${CMAKE_CURRENT_LIST_DIR}/drawRulesTest.cpp)
