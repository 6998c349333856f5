# Writes OUT: the listing ASM's text (with its `%include "x.inc"` lines
# spliced in), the bytes nasm made of it (BIN) and its labels (MAP), as the
# KtListing record NAME_built and the text pointer NAME.
get_filename_component(dir ${ASM} DIRECTORY)

# The text with the included pieces spliced in, as hexadecimal bytes: the
# .inc file's bytes replace the line that includes it.
function(kt_spliced_hex file result)
  file(READ ${file} hex HEX)
  set(done "")
  while(1)
    # `%include "` is 25 69 6e 63 6c 75 64 65 20 22; the line ends with 22 0a.
    string(FIND "${hex}" "25696e636c7564652022" at)
    if(at EQUAL -1)
      break()
    endif()
    math(EXPR odd "${at} % 2")
    string(SUBSTRING "${hex}" 0 ${at} before)
    math(EXPR tail_at "${at} + 20")
    string(SUBSTRING "${hex}" ${tail_at} -1 tail)
    set(line_start 0)
    if(at EQUAL 0)
      set(line_start 1)
    else()
      math(EXPR prev "${at} - 2")
      string(SUBSTRING "${hex}" ${prev} 2 pb)
      if(pb STREQUAL "0a")
        set(line_start 1)
      endif()
    endif()
    string(FIND "${tail}" "220a" close)
    set(name_hex "")
    if(close GREATER 0)
      math(EXPR close_odd "${close} % 2")
      if(close_odd EQUAL 0)
        string(SUBSTRING "${tail}" 0 ${close} name_hex)
      endif()
    endif()
    set(name "")
    if(name_hex AND odd EQUAL 0 AND line_start)
      # Hexadecimal back to text: the name holds printable ASCII only.
      string(REGEX MATCHALL ".." pairs "${name_hex}")
      foreach(p IN LISTS pairs)
        math(EXPR c "0x${p}")
        string(ASCII ${c} ch)
        string(APPEND name "${ch}")
      endforeach()
    endif()
    if(name MATCHES "\\.inc$")
      kt_spliced_hex(${dir}/${name} piece)
      math(EXPR rest_at "${close} + 4")
      string(SUBSTRING "${tail}" ${rest_at} -1 rest)
      string(APPEND done "${before}${piece}")
      set(hex "${rest}")
    else()
      string(APPEND done "${before}25696e636c7564652022")
      set(hex "${tail}")
    endif()
  endwhile()
  set(${result} "${done}${hex}" PARENT_SCOPE)
endfunction()

function(kt_c_bytes hex result)
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
  # One line per 32 bytes.
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  set(${result} "${bytes}" PARENT_SCOPE)
endfunction()

kt_spliced_hex(${ASM} text_hex)
kt_c_bytes("${text_hex}" text)
file(READ ${BIN} bin_hex HEX)
kt_c_bytes("${bin_hex}" code)

# The map's symbol lines: "<real> <virtual> <name>", hexadecimal.
file(STRINGS ${MAP} map_lines)
set(symbols "")
set(nsym 0)
set(in_symbols 0)
foreach(line IN LISTS map_lines)
  if(line MATCHES "^Real +Virtual +Name")
    set(in_symbols 1)
  elseif(in_symbols AND line MATCHES "^ *([0-9A-Fa-f]+) +([0-9A-Fa-f]+) +([^ ]+)$")
    string(APPEND symbols "    {\"${CMAKE_MATCH_3}\", 0x${CMAKE_MATCH_2}},\n")
    math(EXPR nsym "${nsym} + 1")
  endif()
endforeach()
if(nsym EQUAL 0)
  set(symbols "    {nullptr, 0},\n")
endif()

file(WRITE ${OUT}.new "// Made by the build from ${NAME}.asm.
#include \"tests/support/kt_listing_record.h\"

static const char text[] = {
${text}0};
static const uint8_t code[] = {
${code}0};
static const KtListingSymbol symbols[] = {
${symbols}};
extern const KtListing ${NAME}_built;
const KtListing ${NAME}_built = {\"${NAME}\", text, sizeof text - 1, code, sizeof code - 1, symbols, ${nsym}};
extern const char* const ${NAME};
const char* const ${NAME} = text;
")
file(RENAME ${OUT}.new ${OUT})
