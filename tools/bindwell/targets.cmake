# Bindwell, the book compiler, built on the engine's own position code (SP Active objects),
# the default book built from the ECO opening lines of the scid-data package, and the
# libFuzzer targets (QUILLON_FUZZ=ON with clang).
set(bindwellDir ${CMAKE_CURRENT_LIST_DIR})
addEngineObjects(SP ACTIVE)
add_library(bindwellCore STATIC
  ${bindwellDir}/pgnReader.cpp
  ${bindwellDir}/sanMove.cpp
  ${bindwellDir}/bookTree.cpp
  ${bindwellDir}/compileGames.cpp
  ${bindwellDir}/bookWriter.cpp
)
target_link_libraries(bindwellCore PUBLIC engine_SP_ACTIVE)
add_executable(Bindwell ${bindwellDir}/bindwellMain.cpp)
target_link_libraries(Bindwell PRIVATE bindwellCore)
set_target_properties(Bindwell PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${binDir})

# The default book, Quillon.dat beside the engine programs, from the opening lines that Debian
# ships (apt-get install scid-data); built with everything when the file is there.
set(QUILLON_ECO_FILE /usr/share/scid/data/scid.eco CACHE FILEPATH "ECO opening lines for the default book")
set(QUILLON_BOOK_PLIES 40 CACHE STRING "Ply limit of the default book")
if(EXISTS ${QUILLON_ECO_FILE})
  add_custom_command(OUTPUT ${binDir}/Quillon.dat
    COMMAND Bindwell -${QUILLON_BOOK_PLIES} -o${binDir}/Quillon.dat ${QUILLON_ECO_FILE}
    DEPENDS Bindwell ${QUILLON_ECO_FILE}
    COMMENT "Building the default opening book from ${QUILLON_ECO_FILE}"
    VERBATIM)
  add_custom_target(defaultBook ALL DEPENDS ${binDir}/Quillon.dat)
else()
  message(STATUS "No ${QUILLON_ECO_FILE} (apt-get install scid-data): no default opening book")
endif()

option(QUILLON_FUZZ "Build the libFuzzer targets of the PGN reader and the book walk (clang)" OFF)
if(QUILLON_FUZZ)
  foreach(target pgnReaderFuzz bookWalkFuzz)
    add_executable(${target} ${bindwellDir}/fuzz/${target}.cpp)
    target_link_libraries(${target} PRIVATE bindwellCore)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${binDir})
  endforeach()
  target_sources(bookWalkFuzz PRIVATE ${CMAKE_SOURCE_DIR}/tools/bookCommand.cpp)
endif()
