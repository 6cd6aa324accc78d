# Every library is the set of sources in its folders; a folder gets code by
# adding files, without editing the build.

set(TRALM_PCH_HEADER ${CMAKE_SOURCE_DIR}/cmake/pch.h)

# One precompiled header serves every target: building it costs as much as several
# units, so each target building its own did not pay. The owner links what every
# user links (Qt Core gives -fPIC), so that the compile flags match.
if(TRALM_PRECOMPILED_HEADER)
    add_library(tralm_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(tralm_pch PRIVATE Qt6::Core)
    target_precompile_headers(tralm_pch PRIVATE ${TRALM_PCH_HEADER})
endif()

function(tralm_use_pch target)
    if(TRALM_PRECOMPILED_HEADER)
        target_precompile_headers(${target} REUSE_FROM tralm_pch)
    endif()
endfunction()

# Test programs compile without optimisation: optimising GoogleTest's expansions
# was the larger half of a cold build, and the code under test lives in the
# libraries, which keep the build type's level. The sanitizer build keeps its own.
function(tralm_unoptimised target)
    if(NOT TRALM_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -O0)
    endif()
endfunction()

function(tralm_collect_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
        # main.cpp is the program's entry, built into the executable only.
        list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# tralm_add_library(name DIRS dir... [EXCLUDE dir...] LINKS target...)
# A folder that holds no code yet gives an interface library, so that the
# targets depending on it stay the same as the folder fills. EXCLUDE leaves out
# folders under DIRS that are libraries of their own.
function(tralm_add_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LINKS" ${ARGN})
    tralm_collect_sources(sources ${ARG_DIRS})
    foreach(dir IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
    endforeach()
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(cpp)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_LINKS})
        tralm_use_pch(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    endif()
endfunction()
