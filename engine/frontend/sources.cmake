# The program's entry point; everything else of the front end goes into the object libraries.
set(frontendMain engine/frontend/main.cpp)
set(frontendSources
  engine/frontend/banner.cpp
  engine/frontend/commandLine.cpp
  engine/frontend/commandLoop.cpp
  engine/frontend/engineResources.cpp
  engine/frontend/featureReply.cpp
  engine/frontend/fixedDepthSearch.cpp
  engine/frontend/gameRecord.cpp
  engine/frontend/interpreter.cpp
  engine/frontend/output.cpp
  engine/frontend/processFrame.cpp
  engine/frontend/searchDisplay.cpp
  engine/frontend/setPosition.cpp
  engine/frontend/startOptions.cpp
  engine/frontend/startUp.cpp
  engine/frontend/textScan.cpp
  engine/frontend/timerThread.cpp
  engine/frontend/thinkingLine.cpp
  engine/frontend/timeControl.cpp
)
