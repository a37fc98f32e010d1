# The build's identity, named in every input log a program writes: the commit the tree was
# configured at ("unknown" outside a git checkout or without git) and the build type. Fixed at
# configure time; a later commit shows once the build is configured again.
function(bubble_build_identity target)
  set(commit "unknown")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed AND head)
      set(commit ${head})
    endif()
  endif()
  set(type "${CMAKE_BUILD_TYPE}")
  if(NOT type)
    set(type "unknown")
  endif()
  target_compile_definitions(${target} PRIVATE BUBBLE_BUILD_COMMIT="${commit}" BUBBLE_BUILD_TYPE="${type}")
endfunction()
