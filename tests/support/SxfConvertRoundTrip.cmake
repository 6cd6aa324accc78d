# cmake -DDUMP=<tralm_sxf_dump> -DINPUT=<file.sfc> -DWORK=<folder> -P SxfConvertRoundTrip.cmake
# Converts an SFC file to the Part 21 form and back, and fails unless the dump
# of all three is the same.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${DUMP} ${INPUT} OUTPUT_VARIABLE original RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the SFC file does not read")
endif()
execute_process(COMMAND ${DUMP} ${INPUT} --convert p21 ${WORK}/converted.p21 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "SFC to Part 21 fails")
endif()
execute_process(COMMAND ${DUMP} --form p21 ${WORK}/converted.p21 OUTPUT_VARIABLE part21)
execute_process(COMMAND ${DUMP} --form p21 ${WORK}/converted.p21 --convert sfc ${WORK}/back.sfc
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Part 21 to SFC fails")
endif()
execute_process(COMMAND ${DUMP} ${WORK}/back.sfc OUTPUT_VARIABLE back)
if(NOT original STREQUAL part21 OR NOT original STREQUAL back)
    message(FATAL_ERROR "the dumps differ:\n${original}\n---\n${part21}\n---\n${back}")
endif()
