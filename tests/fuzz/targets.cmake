# libFuzzer targets of the engine's text inputs (QUILLON_FUZZ=ON with clang; runFuzz.sh beside
# this file builds and runs them): the FEN reader once per evaluation style's board, one
# interpreter line in a game that goes on, the same for UCI command lines, and the book probe on
# a damaged book.
if(QUILLON_FUZZ)
  set(engineFuzzDir ${CMAKE_CURRENT_LIST_DIR})
  function(addEngineFuzzTarget target threadModel style)
    addEngineObjects(${threadModel} ${style})
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE engine_${threadModel}_${style})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${binDir})
  endfunction()
  foreach(styleName Active Passive Inert)
    string(TOUPPER ${styleName} style)
    addEngineFuzzTarget(fenReaderFuzz${styleName} SP ${style} ${engineFuzzDir}/fenReaderFuzz.cpp
      ${CMAKE_SOURCE_DIR}/tools/perftCommand.cpp ${CMAKE_SOURCE_DIR}/tools/toolPosition.cpp ${CMAKE_SOURCE_DIR}/tools/evalTerms${styleName}.cpp)
  endforeach()
  addEngineFuzzTarget(interpreterLineFuzz SP ACTIVE ${engineFuzzDir}/interpreterLineFuzz.cpp)
  addEngineFuzzTarget(uciLineFuzz SP ACTIVE ${engineFuzzDir}/uciLineFuzz.cpp)
  addEngineFuzzTarget(bookProbeFuzz SP ACTIVE ${engineFuzzDir}/bookProbeFuzz.cpp)
endif()
