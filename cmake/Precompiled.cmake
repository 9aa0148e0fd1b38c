# Precompiled headers. Most of a file's compile time goes into parsing the same wxWidgets, Google
# Test and standard headers again; with these, each kind of target parses them once. A target's
# kind follows from the usage requirements it takes in (wxWidgets with or without the GUI, Google
# Test), so that every file shares a header with donors built under the very same definitions.
# Build with -DTUNDRAVIK_PCH=OFF to check that each file includes what it uses.
option(TUNDRAVIK_PCH "Precompile the headers most files include" ON)

set(tv_pch_std_headers <algorithm> <cstdint> <functional> <map> <memory> <optional> <set> <sstream>
    <string> <unordered_map> <utility> <vector> <sqlite3.h>)
set(tv_pch_wxbase_headers <wx/string.h> <wx/log.h> <wx/filename.h> <wx/datetime.h>)
set(tv_pch_wx_headers <wx/wx.h>)
set(tv_pch_test_headers <gtest/gtest.h>)

# Sets `out` to the libraries whose compile requirements reach `target`: what it links (private or
# public), then what those pass on to their users, transitively.
function(tv_compile_closure target out)
    set(seen "")
    get_target_property(queue ${target} LINK_LIBRARIES)
    while(queue)
        list(POP_FRONT queue lib)
        if(lib MATCHES "^\\$<LINK_ONLY:" OR lib IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${lib})
        if(NOT TARGET ${lib})
            continue() # a library by file or flag
        endif()
        get_target_property(passed ${lib} INTERFACE_LINK_LIBRARIES)
        if(passed)
            list(APPEND queue ${passed})
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# A target's kind: `std`, `wxbase` or `wx` for the wxWidgets it compiles against, then `test`
# where it uses Google Test. A library of wxBase alone must not see the GUI's inline functions.
function(tv_pch_kind target out)
    tv_compile_closure(${target} libs)
    set(kind std)
    if(tv_wx_gui IN_LIST libs)
        set(kind wx)
    elseif(tv_wx_base IN_LIST libs)
        set(kind wxbase)
    endif()
    if(GTest::gtest IN_LIST libs OR GTest::gtest_main IN_LIST libs OR GTest::GTest IN_LIST libs)
        string(APPEND kind test)
    endif()
    set(${out} ${kind} PARENT_SCOPE)
endfunction()

# The targets of `dir` and of the folders below it.
function(tv_all_targets dir out)
    get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
    get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        tv_all_targets(${sub} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every compiled target of the project the precompiled header of its kind. Called once, at
# the end of the top-level list file, when every target and its libraries are known.
function(tv_precompile_all)
    # GCC parses the headers again where a header does not fit; clang stops with an error instead.
    if(NOT TUNDRAVIK_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()
    tv_all_targets(${PROJECT_SOURCE_DIR} targets)
    set(donor_source ${PROJECT_BINARY_DIR}/generated/pch_donor.cpp)
    file(WRITE ${donor_source} "// The precompiled headers are built with this empty file.\n")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        tv_pch_kind(${target} kind)
        set(donor tv_pch_${kind})
        if(NOT TARGET ${donor})
            add_library(${donor} STATIC EXCLUDE_FROM_ALL ${donor_source})
            set(headers ${tv_pch_std_headers})
            if(kind MATCHES "^wxbase")
                target_link_libraries(${donor} PRIVATE tv_wx_base)
                list(APPEND headers ${tv_pch_wxbase_headers})
            elseif(kind MATCHES "^wx")
                target_link_libraries(${donor} PRIVATE tv_wx_gui)
                list(APPEND headers ${tv_pch_wx_headers})
            endif()
            if(kind MATCHES "test$")
                target_link_libraries(${donor} PRIVATE GTest::gtest)
                list(APPEND headers ${tv_pch_test_headers})
            endif()
            target_link_libraries(${donor} PRIVATE SQLite::SQLite3)
            target_precompile_headers(${donor} PRIVATE ${headers})
        endif()
        target_precompile_headers(${target} REUSE_FROM ${donor})
        # A header that cannot be used says so instead of slowing the build down silently.
        target_compile_options(${target} PRIVATE -Winvalid-pch)
    endforeach()
endfunction()
