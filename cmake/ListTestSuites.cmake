# Run by CTest through the include file tralm_add_test_suites writes: lists the
# suites of tralm_suites_program and writes one add_test a suite into
# tralm_suites_file, with tralm_suites_properties (name value ...) on each.
execute_process(
    COMMAND "${tralm_suites_program}" --gtest_list_tests
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR
        "Listing the tests of ${tralm_suites_program} failed (${result}):\n${listing}\n${errors}")
endif()

# A suite's line starts in the first column ("Suite.", "Values/Suite.",
# "Suite/0.  # TypeParam = int"); its cases follow indented.
string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_/]*\\." suite_lines "${listing}")

set(property_text "")
foreach(item IN LISTS tralm_suites_properties)
    string(APPEND property_text " [==[${item}]==]")
endforeach()

set(content "")
foreach(line IN LISTS suite_lines)
    string(REGEX REPLACE "^\n|\\.$" "" suite "${line}")
    if(suite MATCHES "(^|/)DISABLED_")
        continue()
    endif()
    set(name "${tralm_suites_prefix}:${suite}")
    string(APPEND content
        "add_test([==[${name}]==] [==[${tralm_suites_program}]==] [==[--gtest_filter=${suite}.*]==])\n")
    if(property_text)
        string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES${property_text})\n")
    endif()
endforeach()
if(content STREQUAL "")
    message(FATAL_ERROR "${tralm_suites_program} lists no test suites:\n${listing}")
endif()
file(WRITE "${tralm_suites_file}" "${content}")
