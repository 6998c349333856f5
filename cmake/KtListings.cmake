# Test listings: nasm programs kept as .asm files beside their tests. Each is
# assembled in the build (flat binary and nasm's map of its labels) and
# embedded in the test program with its own text, as a KtListing record
# named <stem>_built and a `const char* const <stem>` holding the text
# (tests/support/kt_listing.h). A line `%include "x.inc"` at the start of a
# line is spliced into the embedded text, so the text assembles by itself at
# run time too (the game check prepends its defines to it). Included files
# are tracked through nasm's dependency output: an edit re-assembles.
find_program(KT_NASM nasm REQUIRED)
set(KT_EMBED_LISTING ${CMAKE_CURRENT_LIST_DIR}/kt_embed_listing.cmake)

function(kt_add_listings target)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/listings)
  foreach(asm IN LISTS ARGN)
    get_filename_component(stem ${asm} NAME_WE)
    get_filename_component(dir ${asm} DIRECTORY)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/listings/${stem})
    # nasm runs in the listings folder: its map directive takes a name
    # without quoting, which a build folder's path with a space would split.
    # The dependency file's target is quoted for make (-MQ) for the same
    # reason.
    add_custom_command(
      OUTPUT ${out}.bin ${out}.map
      COMMAND ${KT_NASM} -I${dir}/ -M -MF ${out}.d -MQ ${out}.bin ${asm}
      COMMAND ${KT_NASM} -f bin -I${dir}/ -o ${out}.bin "--before" "[map symbols ${stem}.map]" ${asm}
      DEPENDS ${asm}
      DEPFILE ${out}.d
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/listings
      COMMENT "Assembling listing ${stem}.asm"
      VERBATIM)
    add_custom_command(
      OUTPUT ${out}.cpp
      COMMAND ${CMAKE_COMMAND} -DASM=${asm} -DBIN=${out}.bin -DMAP=${out}.map -DNAME=${stem} -DOUT=${out}.cpp
              -P ${KT_EMBED_LISTING}
      DEPENDS ${out}.bin ${out}.map ${KT_EMBED_LISTING}
      VERBATIM)
    # Data only: no precompiled header to load.
    set_source_files_properties(${out}.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${target} PRIVATE ${out}.cpp)
  endforeach()
endfunction()
