# expect_exit(CODE ARGS...): runs ${QUIVER} with ARGS and fails unless it exits with CODE; its
# standard error is left in LAST_ERR. For the scripts that check the program from outside.
function(expect_exit code)
    execute_process(COMMAND ${QUIVER} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL code)
        message(FATAL_ERROR "quiver ${ARGN}: exit ${result}, expected ${code}\n${out}\n${err}")
    endif()
    set(LAST_ERR "${err}" PARENT_SCOPE)
endfunction()
