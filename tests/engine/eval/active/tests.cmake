# The Active evaluation: hand-checked term tables, the colour-flip property over move trees,
# and the caches.
addEngineTest(activeEvaluateTest SP ACTIVE ${CMAKE_CURRENT_LIST_DIR}/evaluateTest.cpp)
addEngineTest(activePawnStructureTest SP ACTIVE ${CMAKE_CURRENT_LIST_DIR}/pawnStructureTest.cpp)
addEngineTest(activePassedPawnsTest SP ACTIVE ${CMAKE_CURRENT_LIST_DIR}/passedPawnsTest.cpp)
addEngineTest(activeKingSafetyTest SP ACTIVE ${CMAKE_CURRENT_LIST_DIR}/kingSafetyTest.cpp)
addEngineTest(activePiecesTest SP ACTIVE ${CMAKE_CURRENT_LIST_DIR}/piecesTest.cpp)
addEngineTest(activeMaterialTest SP ACTIVE ${CMAKE_CURRENT_LIST_DIR}/materialTest.cpp)
addEngineTest(activeLowMaterialTest SP ACTIVE ${CMAKE_CURRENT_LIST_DIR}/lowMaterialTest.cpp)
addEngineTest(activeEvalTablesTest SP ACTIVE ${CMAKE_CURRENT_LIST_DIR}/evalTablesTest.cpp)
