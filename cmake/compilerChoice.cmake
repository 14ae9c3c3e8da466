# Clang's code searches several per cent faster than GCC's here (with either's profile-guided
# optimisation): where it is installed and no compiler was named (CXX and CC, or the CMake
# variables), it builds the package. Included before project(), which fixes the compiler.
option(QUILLON_PREFER_CLANG "Build with Clang when it is installed and no compiler was named" ON)
if(QUILLON_PREFER_CLANG AND NOT DEFINED CMAKE_CXX_COMPILER AND NOT DEFINED CMAKE_C_COMPILER
   AND NOT DEFINED ENV{CXX} AND NOT DEFINED ENV{CC})
  find_program(clangCxxCompiler clang++)
  find_program(clangCCompiler clang)
  if(clangCxxCompiler AND clangCCompiler)
    set(CMAKE_CXX_COMPILER ${clangCxxCompiler})
    set(CMAKE_C_COMPILER ${clangCCompiler})
  endif()
endif()
