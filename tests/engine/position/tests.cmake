# Move generation, legality, make/unmake, attacks, exchange evaluation and draw rules, against
# every style's Board layout. The perft test counts with the developer tool's counter.
addStyleTest(moveGenTest ${CMAKE_CURRENT_LIST_DIR}/moveGenTest.cpp ${CMAKE_SOURCE_DIR}/tools/perftCommand.cpp)
