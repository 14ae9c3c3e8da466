addStyleTest(tablesTest ${CMAKE_CURRENT_LIST_DIR}/tablesTest.cpp)
addStyleTest(setPositionTest ${CMAKE_CURRENT_LIST_DIR}/setPositionTest.cpp)
