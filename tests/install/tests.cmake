# The installed tree: installs the build into a temporary prefix and starts every installed
# engine the way an interface does, by its command, from a directory of its own.
if(TARGET defaultBook)
  add_test(NAME installedEnginesPlayFromTheBook
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/installTest.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/tests/data/pgn
            $<TARGET_FILE:processorLevelProbe>)
  set_tests_properties(installedEnginesPlayFromTheBook PROPERTIES LABELS install TIMEOUT 180)
endif()
