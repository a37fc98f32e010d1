# The soak's tests, included from tests/CMakeLists.txt (label "soak"):
# - soak_selftest: the soak reports each kind of fault of a stand-in simulator (any build);
# - soak_short: the soak's short form, in a sanitizer build only (the soak looks for what the
#   address and undefined-behaviour sanitizers and the leak check report): 32 levels spread
#   over the game x 2 seeds with the exact bot, then 100 damaged level files; about 40 s on
#   2 cores. The full soak is `tools/soak/soak.py BUILD_DIR -j N` (tools/soak/README.md).
find_program(SOAK_PYTHON python3)
if(SOAK_PYTHON)
  add_test(NAME soak_selftest COMMAND ${SOAK_PYTHON} ${CMAKE_SOURCE_DIR}/tools/soak/test_soak.py)
  set_tests_properties(soak_selftest PROPERTIES LABELS soak TIMEOUT 120)
endif()
if(SOAK_PYTHON AND BUBBLE_SANITIZE)
  add_test(NAME soak_short
           COMMAND ${SOAK_PYTHON} ${CMAKE_SOURCE_DIR}/tools/soak/soak.py ${CMAKE_BINARY_DIR} --short
                   --keep ${CMAKE_BINARY_DIR}/soak-findings)
  set_tests_properties(soak_short PROPERTIES LABELS soak TIMEOUT 600 RUN_SERIAL TRUE)
endif()
