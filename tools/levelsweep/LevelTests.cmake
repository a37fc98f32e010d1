# The level tests, included from tests/CMakeLists.txt (where testing is enabled):
# - levellint: the rules every shipped level keeps, on the game's own loader;
# - level_sweep_ci: the CI form of the level sweep, every shipped level once with the exact bot
#   (plus the lint), each run its own bubble-sim process. A sanitizer build plays far too
#   slowly for a thousand levels, so only an optimised build has it.
# - levelgen: the generator's own tests (same inputs, same files; every goal and element comes
#   back; an impossible schedule is refused).
add_test(NAME levellint COMMAND levellint ${CMAKE_SOURCE_DIR}/assets/levels)
find_program(LEVEL_SWEEP_PYTHON python3)
if(LEVEL_SWEEP_PYTHON)
  add_test(NAME levelgen COMMAND ${LEVEL_SWEEP_PYTHON} ${CMAKE_SOURCE_DIR}/tools/levelgen/test_levelgen.py)
endif()
if(LEVEL_SWEEP_PYTHON AND NOT BUBBLE_SANITIZE)
  add_test(NAME level_sweep_ci
           COMMAND ${LEVEL_SWEEP_PYTHON} ${CMAKE_SOURCE_DIR}/tools/levelsweep/level_sweep.py ${CMAKE_BINARY_DIR} --ci)
  set_tests_properties(level_sweep_ci PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
endif()
