# Bindwell: the PGN reader, the move-token matcher and the tree as units, the program through
# its command line; and the tool's book commands.
set(bindwellTestDir ${CMAKE_CURRENT_LIST_DIR})
add_executable(bindwellTest
  ${bindwellTestDir}/pgnReaderTest.cpp
  ${bindwellTestDir}/sanMoveTest.cpp
  ${bindwellTestDir}/bookTreeTest.cpp
  ${bindwellTestDir}/bindwellTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/bookCommandTest.cpp
)
target_link_libraries(bindwellTest PRIVATE bindwellCore testSystemHarness GTest::gtest GTest::gtest_main)
target_compile_definitions(bindwellTest PRIVATE QUILLON_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data" QUILLON_BIN_DIR="${binDir}")
add_dependencies(bindwellTest Bindwell quillon-tool-active)
gtest_discover_tests(bindwellTest DISCOVERY_TIMEOUT 60)

# The default book, when the build makes one, must be a sound book.
if(TARGET defaultBook)
  add_test(NAME defaultBookPassesTheCheck COMMAND quillon-tool-active book check ${binDir}/Quillon.dat)
endif()
