# SPDX-License-Identifier: GPL-3.0-or-later
# The crash tests' helper program: one rewriting operation of the programs,
# run under the tracer and killed at each step (see Coupure.h).
if(TARGET tests_robustness)
  add_executable(robustesse_operation ${CMAKE_CURRENT_LIST_DIR}/coupure/Operation.cpp)
  # The test support header only, for finding controls by name (its main is gtest's).
  target_include_directories(robustesse_operation PRIVATE ${CMAKE_CURRENT_LIST_DIR}/coupure
                                                          ${CMAKE_CURRENT_LIST_DIR}/../support)
  target_link_libraries(robustesse_operation PRIVATE game_app editor_tools platform_fakes)
  add_dependencies(tests_robustness robustesse_operation)
  target_compile_definitions(tests_robustness
                             PRIVATE ROBUSTESSE_OPERATION="$<TARGET_FILE:robustesse_operation>")
endif()
