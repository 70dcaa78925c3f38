# Compiles SOURCE with -D${CASE} and checks the outcome.
# -DCOMPILER=, -DSOURCE=, -DCASE=, -DINCLUDES=a list of folders, -DDEFINES=a list of definitions,
# -DEXPECT=a pattern the compiler's error must hold, or empty when the case must compile.
set(arguments -std=c++20 -fsyntax-only -D${CASE})
foreach(folder IN LISTS INCLUDES)
    list(APPEND arguments -I${folder})
endforeach()
foreach(definition IN LISTS DEFINES)
    list(APPEND arguments -D${definition})
endforeach()
execute_process(COMMAND ${COMPILER} ${arguments} ${SOURCE}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${CASE} should compile but did not:\n${output}")
    endif()
elseif(result EQUAL 0)
    message(FATAL_ERROR "${CASE} compiled, but should be refused with \"${EXPECT}\"")
elseif(NOT output MATCHES "${EXPECT}")
    message(FATAL_ERROR "${CASE} was refused, but not with \"${EXPECT}\":\n${output}")
endif()
