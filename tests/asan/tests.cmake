# The unit and transcript tests under AddressSanitizer and UndefinedBehaviorSanitizer: the script
# builds a tree of its own (asan/ in the build directory) and runs them there. Serial, since it
# compiles and runs two tests at a time itself.
if(NOT QUILLON_ASAN_TREE AND NOT QUILLON_TSAN_TREE)
  add_test(NAME sanitizedTests COMMAND ${CMAKE_CURRENT_LIST_DIR}/runAsanChecks.sh ${CMAKE_BINARY_DIR}/asan)
  set_tests_properties(sanitizedTests PROPERTIES LABELS asan RUN_SERIAL TRUE TIMEOUT 2400)
endif()
