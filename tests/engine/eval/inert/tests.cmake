# The Inert evaluation: its tables' known values, hand-checked evaluations, the colour-flip
# property over move trees; and the checked-in tables against their generator.
addEngineTest(inertTablesTest SP INERT ${CMAKE_CURRENT_LIST_DIR}/inertTablesTest.cpp)
addEngineTest(inertEvaluateTest SP INERT ${CMAKE_CURRENT_LIST_DIR}/inertEvaluateTest.cpp)
add_test(NAME inertTablesUpToDate
  COMMAND sh -c "\"$1\" - | cmp - \"$2\"" sh $<TARGET_FILE:generateInertTables>
          ${CMAKE_SOURCE_DIR}/engine/eval/inert/inertTableData.cpp)
