# Pagewick: notation, book, book phase and line reading in process; the program itself driven
# over pipes with real engines behind it (Quillon, fairymax, a remote engine through socat).
find_package(GTest REQUIRED)
add_executable(proxyTest
  ${CMAKE_CURRENT_LIST_DIR}/moveTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/proxyBookTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bookPhaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lineReadingTest.cpp
)
target_link_libraries(proxyTest PRIVATE pagewickCore GTest::gtest GTest::gtest_main)
gtest_discover_tests(proxyTest DISCOVERY_TIMEOUT 60)
