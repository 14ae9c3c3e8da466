# Shared by all three styles.
set(evalSources
)
set(evalSources_ACTIVE
  engine/eval/active/evaluate.cpp
)
set(evalSources_PASSIVE
  engine/eval/passive/evaluate.cpp
  engine/eval/passive/pst.cpp
)
set(evalSources_INERT
  engine/eval/inert/evaluate.cpp
  engine/eval/inert/pst.cpp
)
