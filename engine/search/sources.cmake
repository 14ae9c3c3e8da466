set(searchSources
  engine/search/searchContext.cpp
  engine/search/transpositionTable.cpp
  engine/search/rootResult.cpp
  engine/search/searchStatistics.cpp
  engine/search/movePicker.cpp
  engine/search/quiescencePicker.cpp
  engine/search/quiescence.cpp
  engine/search/mainSearch.cpp
  engine/search/searchLimits.cpp
  engine/search/searchStop.cpp
  engine/search/iterate.cpp
  engine/search/materialLine.cpp
)
# Compiled into the MP builds only.
set(parallelSources
)
