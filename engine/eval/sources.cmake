# Shared by all three styles.
set(evalSources
)
# The evaluation cache of the Active and Passive styles.
set(evalCacheSources
  engine/eval/evalCache.cpp
)
# The mop-up tables of all three styles.
set(mopUpTableSources
  engine/eval/mopUpTables.cpp
)
# The bare-king mop-up of the Passive and Inert styles.
set(mopUpSources
  ${mopUpTableSources}
  engine/eval/bareKingDrive.cpp
)
# The builders of the piece-square tables the board's incremental fields sum.
set(evalPstSources_PASSIVE
  engine/eval/passive/passivePst.cpp
)
set(evalPstSources_INERT
  engine/eval/inert/inertPst.cpp
)
set(evalSources_ACTIVE
  engine/eval/active/evaluate.cpp
  engine/eval/active/evalTables.cpp
  ${mopUpTableSources}
  ${evalCacheSources}
  engine/eval/active/searchStart.cpp
  engine/eval/active/material.cpp
  engine/eval/active/lowMaterial.cpp
  engine/eval/active/pawnStructure.cpp
  engine/eval/active/passedPawns.cpp
  engine/eval/active/kingSafety.cpp
  engine/eval/active/pieces.cpp
)
set(evalSources_PASSIVE
  ${evalCacheSources}
  engine/eval/passive/evaluate.cpp
  engine/eval/passive/materialTable.cpp
  engine/eval/passive/pawnTable.cpp
  ${evalPstSources_PASSIVE}
  engine/eval/passive/pieces.cpp
  engine/eval/passive/passedPawns.cpp
  engine/eval/passive/kingSafety.cpp
  engine/eval/passive/recognisers.cpp
  ${mopUpSources}
)
set(evalSources_INERT
  engine/eval/inert/evaluate.cpp
  ${evalPstSources_INERT}
  engine/eval/inert/inertTables.cpp
  engine/eval/inert/inertTableData.cpp
  engine/eval/inert/pawnTable.cpp
  ${mopUpSources}
)
