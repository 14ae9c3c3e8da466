# The parallel search under ThreadSanitizer: the script builds a tree of its own (tsan/ in the
# build directory) and runs a short stress and transcript there. Serial, since it compiles.
if(NOT QUILLON_TSAN_TREE)
  add_test(NAME parallelSearchTsan
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/runTsanChecks.sh ${CMAKE_BINARY_DIR}/tsan 60 20)
  set_tests_properties(parallelSearchTsan PROPERTIES LABELS tsan RUN_SERIAL TRUE TIMEOUT 1500)
endif()
