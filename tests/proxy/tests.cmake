# Pagewick: notation, book, book phase and line reading in process; the program itself driven
# over pipes with real engines behind it (Quillon, fairymax, a remote engine through socat), and
# transcripts whose engine input is checked against the interface's game.
include(GoogleTest)
add_executable(proxyTest
  ${CMAKE_CURRENT_LIST_DIR}/moveTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/proxyBookTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bookPhaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lineReadingTest.cpp
)
target_link_libraries(proxyTest PRIVATE pagewickCore testSystemHarness GTest::gtest GTest::gtest_main)
gtest_discover_tests(proxyTest DISCOVERY_TIMEOUT 60)

add_executable(pagewickProcessTest
  ${CMAKE_CURRENT_LIST_DIR}/pagewickProcessTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engineGameTest.cpp
)
target_link_libraries(pagewickProcessTest PRIVATE pagewickCore testSystemHarness GTest::gtest GTest::gtest_main)
target_compile_definitions(pagewickProcessTest PRIVATE QUILLON_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(pagewickProcessTest Pagewick)
if(TARGET SP-x64-Active--Quillon)
  add_dependencies(pagewickProcessTest SP-x64-Active--Quillon)
endif()
gtest_discover_tests(pagewickProcessTest DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
