# Leafwright: the dialog procedure headless through the dialog layer, with stand-ins for
# Bindwell; the real GTK dialog under Xvfb (controls, screenshot, choosers, message windows);
# books made end to end through the real program driven with xdotool, and Bindwell, with the
# message window for a made book and for failures. The X tests take turns, each on its own
# display numbers. Only where GTK 3 is there to build Leafwright.
if(NOT QUILLON_LEAFWRIGHT)
  return()
endif()
set(launcherTestDir ${CMAKE_CURRENT_LIST_DIR})
add_executable(leafwrightDialogTest ${launcherTestDir}/leafwrightDialogTest.cpp)
target_include_directories(leafwrightDialogTest PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(leafwrightDialogTest PRIVATE leafwrightCore testSystemHarness GTest::gtest GTest::gtest_main)
gtest_discover_tests(leafwrightDialogTest DISCOVERY_TIMEOUT 60)

add_executable(leafwrightWindowTest ${launcherTestDir}/leafwrightWindowTest.cpp)
target_include_directories(leafwrightWindowTest PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(leafwrightWindowTest PRIVATE leafwrightCore testSystemHarness GTest::gtest)
add_test(NAME leafwrightWindow
  COMMAND xvfb-run -a -n 140 $<TARGET_FILE:leafwrightWindowTest> ${CMAKE_CURRENT_BINARY_DIR}/leafwrightWindowTest.png)
add_test(NAME leafwrightEndToEnd
  COMMAND xvfb-run -a -n 160 ${launcherTestDir}/leafwrightEndToEnd.sh ${binDir}
          ${CMAKE_CURRENT_SOURCE_DIR}/data/pgn/kasparov-deep-blue-1997.pgn)
set_tests_properties(leafwrightWindow leafwrightEndToEnd PROPERTIES
  TIMEOUT 120 RESOURCE_LOCK xDisplay ENVIRONMENT GSETTINGS_BACKEND=memory)
# Three runs of the dialog, each typing two paths into the choosers.
set_tests_properties(leafwrightEndToEnd PROPERTIES TIMEOUT 240)
add_dependencies(leafwrightWindowTest Leafwright Bindwell)
