# Platform services of Pagewick: child programs on pipes, TCP links, interruptible byte reads,
# the debugger output channel, the program's own directory. Leafwright runs Bindwell through
# the child programs and byte reads.
set(proxyPlatformSources
  ${CMAKE_SOURCE_DIR}/platform/commandSplit.cpp
  ${CMAKE_SOURCE_DIR}/platform/childProcess.cpp
  ${CMAKE_SOURCE_DIR}/platform/tcpLink.cpp
  ${CMAKE_SOURCE_DIR}/platform/descriptorIo.cpp
  ${CMAKE_SOURCE_DIR}/platform/debugChannel.cpp
  ${CMAKE_SOURCE_DIR}/platform/ownProgram.cpp
  ${CMAKE_SOURCE_DIR}/platform/fileQuery.cpp
  ${CMAKE_SOURCE_DIR}/platform/quietSignals.cpp
  ${CMAKE_SOURCE_DIR}/platform/joinableThread.cpp
)
