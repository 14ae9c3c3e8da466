# The installed tree: every program and the default book in one program directory, launchers
# on the PATH, xboard engine-plugin files, the documentation, and a Debian package of the same
# tree (cpack -G DEB). Included last, so the programs of every folder are known here.
#
#   PREFIX/lib/games/quillon/        engines, Bindwell, the tool, Quillon.dat (Pagewick, Leafwright)
#   PREFIX/games/                    quillon, a launcher per build (MP-x64-Active--Quillon ...), bindwell, ...
#   PREFIX/share/games/plugins/      xboard/NAME.eng and logos/NAME.png
#   PREFIX/share/doc/quillon/        README.md, LICENSE, copyright
# Two packages, as Debian splits a program's GUI parts: the engine with everything else, and
# Leafwright, which alone needs GTK.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME engine)
set(QUILLON_INSTALL_PROGRAMDIR lib/games/quillon CACHE STRING "Program directory, relative to the prefix")
set(QUILLON_INSTALL_BINDIR games CACHE STRING "Directory of the commands, relative to the prefix")
set(QUILLON_INSTALL_PLUGINDIR share/games/plugins CACHE STRING "xboard plugin directory, relative to the prefix")
set(QUILLON_INSTALL_DOCDIR share/doc/quillon CACHE STRING "Documentation directory, relative to the prefix")

set(packagingDir ${CMAKE_CURRENT_LIST_DIR})
set(packagingBuildDir ${CMAKE_BINARY_DIR}/packaging)
# The launchers find the program directory from their own place, so the tree works wherever
# `cmake --install --prefix` puts it.
cmake_path(RELATIVE_PATH QUILLON_INSTALL_PROGRAMDIR BASE_DIRECTORY ${QUILLON_INSTALL_BINDIR}
  OUTPUT_VARIABLE programDirFromBin)

set(engineBuilds
  MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon
  MP-x64-Inert---Quillon SP-x64-Passive-Quillon SP-x64-Inert---Quillon)
set(developerTools quillon-tool-active quillon-tool-passive quillon-tool-inert quillon-tool-active-mp)
set(programs ${engineBuilds} Bindwell)
foreach(optional ${developerTools} Pagewick)
  if(TARGET ${optional})
    list(APPEND programs ${optional})
  endif()
endforeach()
# Each engine and tool's x86-64-v3 twin, which the program starts on such processors.
foreach(program ${engineBuilds} ${developerTools})
  if(TARGET ${program}-x86-64-v3)
    list(APPEND programs ${program}-x86-64-v3)
  endif()
endforeach()
install(TARGETS ${programs} RUNTIME DESTINATION ${QUILLON_INSTALL_PROGRAMDIR})
if(TARGET Leafwright)
  install(TARGETS Leafwright RUNTIME DESTINATION ${QUILLON_INSTALL_PROGRAMDIR} COMPONENT leafwright)
endif()

if(TARGET defaultBook)
  install(FILES ${binDir}/Quillon.dat DESTINATION ${QUILLON_INSTALL_PROGRAMDIR})
else()
  message(WARNING "The installed tree has no opening book: ${QUILLON_ECO_FILE} is missing (apt-get install scid-data)")
endif()

# One launcher per build, named as the build, and `quillon`, the default: the multi-threaded
# build of the default style, or its single-threaded twin on a machine of one processor, where
# the multi-threaded builds refuse to start.
function(addEngineLauncher launcherName buildName chooseBuild)
  configure_file(${packagingDir}/engineLauncher.sh.in ${packagingBuildDir}/launchers/${launcherName} @ONLY)
  install(PROGRAMS ${packagingBuildDir}/launchers/${launcherName} DESTINATION ${QUILLON_INSTALL_BINDIR})
endfunction()
foreach(buildName ${engineBuilds})
  string(TOUPPER ${buildName} upperName)
  if(upperName MATCHES "^([MS]P)-X64-${QUILLON_DEFAULT_STYLE}-")
    set(default${CMAKE_MATCH_1} ${buildName})
  endif()
endforeach()
addEngineLauncher(quillon ${defaultMP}
  "if [ \"$processors\" -lt 2 ] 2>/dev/null; then build=${defaultSP}; fi")
foreach(buildName ${engineBuilds})
  addEngineLauncher(${buildName} ${buildName} "")
endforeach()

# xboard lists an engine from its plugin file: `quillon` and every build but the multi-threaded
# one it starts get one. xboard skips a plugin whose command already appears inside its engine
# list, so no command may contain another: hence `quillon` beside the capitalised build names.
foreach(launcherName quillon ${engineBuilds})
  if(launcherName STREQUAL defaultMP)
    continue()
  endif()
  configure_file(${packagingDir}/xboardPlugin.eng.in ${packagingBuildDir}/plugins/${launcherName}.eng @ONLY)
  install(FILES ${packagingBuildDir}/plugins/${launcherName}.eng DESTINATION ${QUILLON_INSTALL_PLUGINDIR}/xboard)
  install(FILES ${packagingDir}/quillon.png DESTINATION ${QUILLON_INSTALL_PLUGINDIR}/logos
    RENAME ${launcherName}.png)
endforeach()

# The other programs are reached through symbolic links, which keep their own directory
# the program directory.
set(linkedPrograms Bindwell ${developerTools} Pagewick Leafwright)
file(MAKE_DIRECTORY ${packagingBuildDir}/links)
foreach(program ${linkedPrograms})
  if(TARGET ${program})
    string(TOLOWER ${program} linkName)
    file(CREATE_LINK ${programDirFromBin}/${program} ${packagingBuildDir}/links/${linkName} SYMBOLIC)
    set(component engine)
    if(program STREQUAL "Leafwright")
      set(component leafwright)
    endif()
    install(FILES ${packagingBuildDir}/links/${linkName} DESTINATION ${QUILLON_INSTALL_BINDIR} COMPONENT ${component})
  endif()
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${QUILLON_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${QUILLON_INSTALL_DOCDIR} RENAME copyright)
if(TARGET Leafwright)
  # Every Debian package carries its own copyright file.
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${QUILLON_INSTALL_DOCDIR}-leafwright RENAME copyright
    COMPONENT leafwright)
endif()

include(${packagingDir}/debianPackage.cmake)
