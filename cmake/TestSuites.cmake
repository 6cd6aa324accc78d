# tralm_add_test_suites(target PROPERTIES name value ...)
#
# One CTest test a GoogleTest suite of the program (`<program>:<Suite>`, the
# program's name without "test_"), listed when CTest starts, as GoogleTest's own
# discovery lists one test a case. Each test process starts a whole Qt
# application with its fonts, which cost more than most single cases take: a
# process a suite keeps the suite's cases together and spends that start once.
# The program's name keeps apart suites of one name in different programs.
set(TRALM_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(tralm_add_test_suites target)
    cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
    string(REGEX REPLACE "^test_" "" prefix ${target})
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
    string(CONCAT content
        "set(tralm_suites_program [==[$<TARGET_FILE:${target}>]==])\n"
        "set(tralm_suites_file [==[${base}_tests.cmake]==])\n"
        "if(NOT EXISTS \"\${tralm_suites_program}\")\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "else()\n"
        "  if(NOT EXISTS \"\${tralm_suites_file}\" OR\n"
        "     NOT \"\${tralm_suites_file}\" IS_NEWER_THAN \"\${tralm_suites_program}\")\n"
        "    set(tralm_suites_prefix [==[${prefix}]==])\n"
        "    set(tralm_suites_properties [==[${ARG_PROPERTIES}]==])\n"
        "    include([==[${TRALM_LIST_SUITES_SCRIPT}]==])\n"
        "  endif()\n"
        "  include(\"\${tralm_suites_file}\")\n"
        "endif()\n")
    file(GENERATE OUTPUT ${base}_include.cmake CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()
