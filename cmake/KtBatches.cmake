# kt_test_batches(NAME OUT SRC...): the files SRC compiled in batches of
# kt_test_batch, one compile each (their sources in OUT): what every file
# includes (googletest, the kit's headers) is read, and its templates
# instantiated, once a batch. A batch is a few files, so that touching one
# file rebuilds little, in the files' order (so the tests register in the
# order they did file by file), and names them relative to the checkout (so
# the compiler cache serves a clone in another folder).
set(kt_test_batch 8)
function(kt_test_batches name out)
  set(batches "")
  set(text "")
  set(count 0)
  set(index 0)
  list(LENGTH ARGN total)
  foreach(src IN LISTS ARGN)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    string(APPEND text "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR total "${total} - 1")
    if(count EQUAL kt_test_batch OR total EQUAL 0)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/batches/${name}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
      list(APPEND batches ${batch})
      set(text "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()
