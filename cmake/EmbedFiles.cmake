# Writes a C++ header that holds files' bytes, so that a program carries them without reading
# them at run time. Run as a script:
#   cmake -DOUTPUT=<header> -DARRAY=<name> -DBASE=<folder> -DFILES=<file;file;...> -P EmbedFiles.cmake
# (files are named in the header by their path within BASE).
# The header defines `struct EmbeddedFile { const unsigned char* data; std::size_t size; }`
# and `ARRAY[]`, one entry per file in the order given.
cmake_minimum_required(VERSION 3.16)
set(text "// Made by cmake/EmbedFiles.cmake from the files named below; do not edit.\n#pragma once\n\n#include <cstddef>\n\n")
string(APPEND text "struct EmbeddedFile\n{\n    const unsigned char* data;\n    std::size_t size;\n};\n\n")
set(index 0)
set(entries "")
foreach(file IN LISTS FILES)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR bytes "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
    string(REGEX REPLACE "(${line})" "\\1\n    " hex "${hex}")
    file(RELATIVE_PATH shown "${BASE}" "${file}")
    string(APPEND text "// ${shown}\ninline const unsigned char ${ARRAY}_${index}[] = {\n    ${hex}\n};\n\n")
    string(APPEND entries "    {${ARRAY}_${index}, ${bytes}},\n")
    math(EXPR index "${index} + 1")
endforeach()
string(APPEND text "inline const EmbeddedFile ${ARRAY}[] = {\n${entries}};\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
