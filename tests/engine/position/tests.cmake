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

# Perft through make and unmake with their board-check assertions on: the position sources
# alone, compiled without NDEBUG, once per style's board fields, with the builder of the
# piece-square tables those fields sum.
list(TRANSFORM positionSources PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE perftAssertPositionSources)
foreach(style ACTIVE PASSIVE INERT)
  list(TRANSFORM positionSources_${style} PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE perftAssertStyleSources)
  list(TRANSFORM evalPstSources_${style} PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE perftAssertPstSources)
  add_executable(perftAssertTest_${style} ${CMAKE_CURRENT_LIST_DIR}/perftAssertTest.cpp
    ${perftAssertPositionSources} ${perftAssertStyleSources} ${perftAssertPstSources})
  target_compile_options(perftAssertTest_${style} PRIVATE -O1 -UNDEBUG)
  target_compile_definitions(perftAssertTest_${style} PRIVATE QUILLON_MP=0 QUILLON_STYLE_${style}=1)
  target_link_libraries(perftAssertTest_${style} PRIVATE quillonPlatform GTest::gtest GTest::gtest_main)
  gtest_discover_tests(perftAssertTest_${style} TEST_PREFIX "${style}." DISCOVERY_TIMEOUT 60)
endforeach()
