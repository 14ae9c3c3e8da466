# The engine's object libraries: one per engine folder and build choice pair (the Board layout
# depends on the style, the search on the thread model), each linking only the layer below it:
#   platform <- position <- eval <- search <- book <- frontend.
# engine_<MP|SP>_<STYLE> is the whole engine of that pair, for programs, tools and tests.

# The engine folders' libraries, lowest layer first.
set(engineLibraries position eval search book frontend)

# Makes the libraries of a pair once. A third argument names a faster-build level of the same
# sources (cmake/fasterBuilds.cmake): "v3" the objects of the x86-64-v3 twins, "v3train" their
# instrumented copies that the training runs.
function(addEngineObjects threadModel evalStyle)
  set(pair ${threadModel}_${evalStyle})
  set(level "")
  # ARGV2 of a calling function would show through when this call has only two arguments.
  if(ARGC GREATER 2)
    set(level ${ARGV2})
    string(APPEND pair _${level})
  endif()
  if(TARGET engine_${pair})
    return()
  endif()
  add_library(position_${pair} STATIC ${positionSources} ${positionSources_${evalStyle}})
  if(threadModel STREQUAL "MP")
    target_compile_definitions(position_${pair} PUBLIC QUILLON_MP=1)
  else()
    target_compile_definitions(position_${pair} PUBLIC QUILLON_MP=0)
  endif()
  target_compile_definitions(position_${pair} PUBLIC QUILLON_STYLE_${evalStyle}=1)
  target_link_libraries(position_${pair} PUBLIC quillonPlatform)

  add_library(eval_${pair} STATIC ${evalSources} ${evalSources_${evalStyle}})
  target_link_libraries(eval_${pair} PUBLIC position_${pair})

  add_library(search_${pair} STATIC ${searchSources})
  if(threadModel STREQUAL "MP")
    target_sources(search_${pair} PRIVATE ${parallelSources})
  endif()
  target_link_libraries(search_${pair} PUBLIC eval_${pair})

  add_library(book_${pair} STATIC ${bookSources})
  target_link_libraries(book_${pair} PUBLIC search_${pair})

  add_library(frontend_${pair} STATIC ${frontendSources})
  target_link_libraries(frontend_${pair} PUBLIC book_${pair})

  add_library(engine_${pair} INTERFACE)
  target_link_libraries(engine_${pair} INTERFACE frontend_${pair})
  # The evaluation and move generation index many tables: at fixed addresses an index is one
  # operand, where position-independent code first loads each table's address into a register
  # and then runs short of registers (a few per cent of the search speed). Whatever links the
  # engine objects is then a fixed-address program; the platform layer stays position-independent.
  if(NOT QUILLON_PIE)
    foreach(library ${engineLibraries})
      target_compile_options(${library}_${pair} PRIVATE -fno-pie)
    endforeach()
    target_link_options(engine_${pair} INTERFACE -no-pie)
  endif()
  if(NOT level STREQUAL "")
    setFasterBuildLevel(${threadModel}_${evalStyle} ${level})
  endif()
endfunction()
