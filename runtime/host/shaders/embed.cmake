# Writes the SPIR-V file IN as the C++ array NAME into the header OUT:
#   cmake -DIN=<file.spv> -DOUT=<header.h> -DNAME=<array> -P embed.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
set(lines "")
set(at 0)
while(at LESS hex_length)
  string(SUBSTRING "${hex}" ${at} 32 chunk)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," chunk "${chunk}")
  string(APPEND lines "    ${chunk}\n")
  math(EXPR at "${at} + 32")
endwhile()
file(WRITE "${OUT}"
  "// Generated from ${IN}; do not edit.\n#pragma once\n#include <stddef.h>\n\n"
  "alignas(4) static const unsigned char ${NAME}[] = {\n${lines}};\n"
  "static const size_t ${NAME}_size = ${size};\n")
