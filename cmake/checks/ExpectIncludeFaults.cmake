# cmake -DTREE=<bad tree> -P ExpectIncludeFaults.cmake
#
# Runs IncludeLayers.cmake on one tree of cmake/checks/bad-layers and passes when it fails
# with exactly the fault lines in <tree>/expected: each rule is seen, and no allowed include
# of the tree is taken for a fault.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -P ${CMAKE_CURRENT_LIST_DIR}/IncludeLayers.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "fault: [^\n]*" found "${out}${err}")
list(SORT found)
file(STRINGS "${TREE}/expected" expected)
list(SORT expected)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed ${TREE}, which breaks a rule")
endif()
if(NOT found STREQUAL expected)
  string(REPLACE ";" "\n  " found "${found}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "the check on ${TREE} reported\n  ${found}\nnot\n  ${expected}")
endif()
