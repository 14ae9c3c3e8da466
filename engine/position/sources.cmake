set(positionSources
  engine/position/tables.cpp
  engine/position/setPosition.cpp
  engine/position/boardCheck.cpp
)
