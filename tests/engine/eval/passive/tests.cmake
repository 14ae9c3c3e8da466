# The Passive evaluation: hand-checked values, draw scaling and recognisers, the colour-flip
# property over move trees, the caches.
addEngineTest(passiveEvaluateTest SP PASSIVE ${CMAKE_CURRENT_LIST_DIR}/passiveEvaluateTest.cpp)
addEngineTest(passiveRecognisedDrawTest SP PASSIVE ${CMAKE_CURRENT_LIST_DIR}/recognisedDrawTest.cpp)
