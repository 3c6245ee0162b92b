# find_package(Wavora): the sound library as the imported target Wavora::wavora.
include(${CMAKE_CURRENT_LIST_DIR}/WavoraTargets.cmake)
