set(searchSources
  engine/search/searchContext.cpp
  engine/search/transpositionTable.cpp
  engine/search/rootResult.cpp
)
# Compiled into the MP builds only.
set(parallelSources
)
