# Speed that costs portability or build time: the build for this machine's processor, link-time
# optimisation, the hand-made profile-guided build, and the x86-64-v3 twins of the engine
# programs and tools, trained during the build. Included after project(), before any target.

option(QUILLON_NATIVE "Optimise for this machine's processor (-march=native)" OFF)
option(QUILLON_LTO "Link-time optimisation of each program as a whole" OFF)
option(QUILLON_PIE "Engine programs and tools as position-independent executables" OFF)
option(QUILLON_X86_64_V3
  "Also build each engine program and tool for x86-64-v3 processors, link-time optimised; the baseline program hands over to it where the processor allows"
  ON)
# A player's build makes the twins of the default engine's style alone (its MP and SP builds
# and their tools); the test command and the package make them all.
option(QUILLON_ALL_TWINS "x86-64-v3 twins of every build, not only of the default style's" OFF)
# The twins' optimisation is trained on the bench searches of an instrumented tool (profile-
# guided), which needs a build machine that runs x86-64-v3 code; a hand-made profile build
# (QUILLON_PGO) replaces it.
option(QUILLON_TWIN_PGO "Profile-guided optimisation of the x86-64-v3 twins, trained during the build" ON)
set(QUILLON_PGO "" CACHE STRING
    "Profile-guided build: 'generate' instruments, 'use' optimises with the profile (bench/profileBuild.sh runs both)")
set_property(CACHE QUILLON_PGO PROPERTY STRINGS "" generate use)
# The one place of every profile: the hand-made build's, or the twins' training, a folder per
# pair (the two never meet in one build).
set(QUILLON_PROFILE_DIR "${CMAKE_BINARY_DIR}/profile" CACHE PATH "Where the profile-guided builds keep their profiles")

if(QUILLON_NATIVE)
  add_compile_options(-march=native)
endif()

if(QUILLON_LTO)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT ltoSupported OUTPUT ltoMessage LANGUAGES CXX)
  if(NOT ltoSupported)
    message(FATAL_ERROR "QUILLON_LTO: the compiler cannot optimise at link time: ${ltoMessage}")
  endif()
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
endif()

if(NOT QUILLON_PGO STREQUAL "" AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC keeps a profile per object file; a merged Clang profile would mix the functions of the
  # six engine builds that share a name. (The twins train each build on its own.)
  message(FATAL_ERROR "QUILLON_PGO needs GCC: configure with CXX=g++ CC=gcc")
endif()
if(QUILLON_PGO STREQUAL "generate")
  # Atomic counters: the multi-threaded programs update them from several threads.
  add_compile_options(-fprofile-generate=${QUILLON_PROFILE_DIR} -fprofile-update=prefer-atomic)
  add_link_options(-fprofile-generate=${QUILLON_PROFILE_DIR})
elseif(QUILLON_PGO STREQUAL "use")
  # Code the training run never reached is compiled as usual.
  add_compile_options(-fprofile-use=${QUILLON_PROFILE_DIR} -fprofile-correction -Wno-missing-profile)
elseif(NOT QUILLON_PGO STREQUAL "")
  message(FATAL_ERROR "QUILLON_PGO must be empty, 'generate' or 'use', not '${QUILLON_PGO}'")
endif()

if(QUILLON_X86_64_V3)
  # A native build is already made for this processor; elsewhere the twins need the compiler's
  # level name and link-time optimisation.
  include(CheckCXXCompilerFlag)
  include(CheckIPOSupported)
  check_cxx_compiler_flag(-march=x86-64-v3 compilerKnowsV3)
  check_ipo_supported(RESULT v3LtoSupported OUTPUT v3LtoMessage LANGUAGES CXX)
  if(QUILLON_NATIVE OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" OR NOT compilerKnowsV3
     OR NOT v3LtoSupported)
    message(STATUS "No x86-64-v3 programs: native build, another processor, or the compiler lacks -march=x86-64-v3 or link-time optimisation")
    set(QUILLON_X86_64_V3 OFF)
  endif()
endif()

# Clang's profile needs its merging tool, of the compiler's own version.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  string(REGEX MATCH "^[0-9]+" clangMajor "${CMAKE_CXX_COMPILER_VERSION}")
  get_filename_component(clangDirectory "${CMAKE_CXX_COMPILER}" REALPATH)
  get_filename_component(clangDirectory "${clangDirectory}" DIRECTORY)
  find_program(llvmProfileTool NAMES llvm-profdata-${clangMajor} llvm-profdata HINTS ${clangDirectory} NO_CACHE)
endif()
# Clang's link-time optimisation defaults to the thin kind; the twins, a few objects on the hot
# path, run a per cent or two faster optimised as one module.
set(twinLinkTimeFlags "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(twinLinkTimeFlags -flto=full)
endif()
if(QUILLON_X86_64_V3 AND QUILLON_TWIN_PGO)
  # GCC's profile files are matched by its -fprofile-prefix-path; Clang's by function names.
  if(CMAKE_CROSSCOMPILING OR NOT QUILLON_PGO STREQUAL ""
     OR NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND llvmProfileTool)))
    set(QUILLON_TWIN_PGO OFF)
  else()
    try_run(v3RunResult v3CompileResult
      SOURCES ${CMAKE_SOURCE_DIR}/platform/processorLevel.cpp
      SOURCE_FROM_CONTENT runsV3.cpp "bool processorRunsV3(); int main() { return processorRunsV3() ? 0 : 1; }"
      CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${CMAKE_SOURCE_DIR}")
    if(NOT v3CompileResult OR NOT v3RunResult EQUAL 0)
      message(STATUS "x86-64-v3 twins without profile-guided optimisation: this processor cannot run the training")
      set(QUILLON_TWIN_PGO OFF)
    endif()
  endif()
else()
  set(QUILLON_TWIN_PGO OFF)
endif()
# The engine objects that a tool can train: the pairs of quillon-tool-active, -passive, -inert
# and -active-mp.
set(twinTrainedPairs SP_ACTIVE SP_PASSIVE SP_INERT MP_ACTIVE)
# Sets `result` to whether this build makes the twins of the pair's style.
function(styleHasTwins evalStyle result)
  if(QUILLON_X86_64_V3 AND (QUILLON_ALL_TWINS OR evalStyle STREQUAL QUILLON_DEFAULT_STYLE))
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
# Sets `result` to whether the pair's twins are trained in this build.
function(twinIsTrained pair result)
  list(FIND twinTrainedPairs ${pair} index)
  string(REGEX REPLACE "^[A-Z]+_" "" evalStyle ${pair})
  styleHasTwins(${evalStyle} hasTwins)
  if(QUILLON_TWIN_PGO AND hasTwins AND index GREATER -1)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Compiles a pair's libraries (made by addEngineObjects with a level) for that level: "v3" the
# twins' objects, with the pair's trained profile where there is one; "v3train" the instrumented
# copies whose bench writes that profile.
function(setFasterBuildLevel pair level)
  set(levelPair ${pair}_${level})
  twinIsTrained(${pair} trained)
  set(profile ${QUILLON_PROFILE_DIR}/${pair})
  set(options -march=x86-64-v3)
  set(linkOptions "")
  if(level STREQUAL "v3")
    list(APPEND options ${twinLinkTimeFlags})
    if(trained AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      list(APPEND options -fprofile-use=${profile}.profdata -Wno-profile-instr-unprofiled -Wno-profile-instr-out-of-date)
    elseif(trained)
      list(APPEND options -fprofile-use=${profile} -fprofile-correction -Wno-missing-profile)
    endif()
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The raw profile's file is named when the training runs.
    list(APPEND options -fprofile-generate -fprofile-update=atomic)
    set(linkOptions -fprofile-generate)
  else()
    list(APPEND options -fprofile-generate=${profile} -fprofile-update=prefer-atomic)
    set(linkOptions -fprofile-generate=${profile})
  endif()
  foreach(library ${engineLibraries})
    target_compile_options(${library}_${levelPair} PRIVATE ${options})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND (trained OR level STREQUAL "v3train"))
      # GCC names profile files by the object's path below its target's directory, the same for
      # the instrumented copy and for the twins' objects.
      target_compile_options(${library}_${levelPair} PRIVATE
        -fprofile-prefix-path=${CMAKE_BINARY_DIR}/CMakeFiles/${library}_${levelPair}.dir)
    endif()
    if(level STREQUAL "v3")
      set_target_properties(${library}_${levelPair} PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
      if(trained)
        add_dependencies(${library}_${levelPair} twinTraining_${pair})
      endif()
    endif()
  endforeach()
  target_link_options(engine_${levelPair} INTERFACE ${linkOptions})
  target_compile_definitions(position_${levelPair} PUBLIC QUILLON_X86_64_V3_PROGRAM=1)
endfunction()

# Removes the object files of a pair's twins.
file(WRITE ${CMAKE_BINARY_DIR}/removeTwinObjects.cmake "
foreach(library ${engineLibraries})
  file(GLOB_RECURSE objects \"\${binaryDir}/CMakeFiles/\${library}_\${pair}_v3.dir/*.o\")
  if(objects)
    file(REMOVE \${objects})
  endif()
endforeach()
")

# The training of a pair's twins: the tool (its sources in ARGN) built on the instrumented
# objects runs the bench searches (the MP tool with two threads), which write the profile.
function(addTwinTraining tool threadModel evalStyle)
  set(pair ${threadModel}_${evalStyle})
  twinIsTrained(${pair} trained)
  if(NOT trained)
    return()
  endif()
  set(trainer ${tool}-training)
  add_executable(${trainer} ${ARGN})
  target_compile_options(${trainer} PRIVATE -march=x86-64-v3)
  target_link_libraries(${trainer} PRIVATE engine_${pair}_v3train)
  set_target_properties(${trainer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/training)
  set(threadArgument "")
  if(threadModel STREQUAL "MP")
    set(threadArgument threads=2)
  endif()
  set(profile ${QUILLON_PROFILE_DIR}/${pair})
  set(stamp ${profile}/trained)
  set(log ${CMAKE_BINARY_DIR}/training/${pair}.log)
  # A new profile makes every twin object of the pair stale, not only those whose sources
  # changed (Clang's link refuses objects of two profiles): they are all compiled again.
  set(removeStaleObjects ${CMAKE_COMMAND} -Dpair=${pair} -DbinaryDir=${CMAKE_BINARY_DIR}
      -P ${CMAKE_BINARY_DIR}/removeTwinObjects.cmake)
  # Clang writes one raw profile per run, merged into the file that the twins' objects read.
  set(runPrefix "")
  set(mergeStep "")
  set(mergedProfile "")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(rawProfile ${profile}/training.profraw)
    set(mergedProfile ${profile}.profdata)
    set(runPrefix ${CMAKE_COMMAND} -E env LLVM_PROFILE_FILE=${rawProfile})
    set(mergeStep COMMAND ${llvmProfileTool} merge -o ${mergedProfile} ${rawProfile})
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${profile} ${mergedProfile}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${profile}
    COMMAND ${runPrefix} $<TARGET_FILE:${trainer}> bench 8 ${threadArgument} > ${log}
    ${mergeStep}
    COMMAND ${removeStaleObjects}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${trainer}
    COMMENT "Training the x86-64-v3 optimisation of the ${pair} objects")
  add_custom_target(twinTraining_${pair} DEPENDS ${stamp})
endfunction()

# The x86-64-v3 twin of an engine program or tool, from the same sources (ARGN): named as the
# program with FasterBuildSuffix (platform/fasterBuild.h), beside it.
function(addFasterTwin program threadModel evalStyle)
  styleHasTwins(${evalStyle} hasTwins)
  if(NOT hasTwins)
    return()
  endif()
  # The engine programs, at the top folder, make the objects first: the source lists name files
  # relative to it.
  addEngineObjects(${threadModel} ${evalStyle} v3)
  twinIsTrained(${threadModel}_${evalStyle} trained)
  if(trained)
    addEngineObjects(${threadModel} ${evalStyle} v3train)
  endif()
  set(twin ${program}-x86-64-v3)
  add_executable(${twin} ${ARGN})
  target_compile_options(${twin} PRIVATE -march=x86-64-v3 ${twinLinkTimeFlags})
  target_link_libraries(${twin} PRIVATE engine_${threadModel}_${evalStyle}_v3)
  set_target_properties(${twin} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${binDir} INTERPROCEDURAL_OPTIMIZATION ON)
  # Building the program builds its twin: the program would otherwise start a stale twin.
  add_dependencies(${program} ${twin})
endfunction()
