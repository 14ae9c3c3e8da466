# The program's entry point; everything else of the front end goes into the object libraries.
set(frontendMain engine/frontend/main.cpp)
set(frontendSources
  engine/frontend/gameRecord.cpp
  engine/frontend/searchPlaceholder.cpp
)
