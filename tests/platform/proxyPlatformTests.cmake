# Pagewick's platform services (child programs on pipes, argument split, interruptible reads).
include(GoogleTest)
add_executable(proxyPlatformTest ${CMAKE_CURRENT_LIST_DIR}/childProcessTest.cpp)
target_link_libraries(proxyPlatformTest PRIVATE pagewickPlatform testSystemHarness GTest::gtest GTest::gtest_main)
gtest_discover_tests(proxyPlatformTest DISCOVERY_TIMEOUT 60)
