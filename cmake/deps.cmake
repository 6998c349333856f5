# Third-party dependencies from the cache that scripts/setup.sh fills:
#   SDL3::SDL3  imported shared SDL3 (the Windows build of it when
#               cross-building with cmake/mingw-w64.cmake)
#   ymfm        static library built here from the cached ymfm sources
#   GTest       for the Windows build, googletest cross-built into the cache
#   benchmark::benchmark  Google Benchmark, built optimised into the cache
#               (Linux only; the benchmark programs of tests/ use it)
# The cache is -DKESTO_DEPS_DIR, else $KESTO_DEPS_DIR, else
# $XDG_CACHE_HOME/kesto, else $HOME/.cache/kesto (the same rule as setup.sh).
include_guard(GLOBAL)

if(NOT KESTO_DEPS_DIR)
  if(NOT "$ENV{KESTO_DEPS_DIR}" STREQUAL "")
    set(KESTO_DEPS_DIR "$ENV{KESTO_DEPS_DIR}")
  elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(KESTO_DEPS_DIR "$ENV{XDG_CACHE_HOME}/kesto")
  elseif(NOT "$ENV{HOME}" STREQUAL "")
    set(KESTO_DEPS_DIR "$ENV{HOME}/.cache/kesto")
  else()
    message(FATAL_ERROR "HOME is not set: pass -DKESTO_DEPS_DIR=<absolute path>")
  endif()
endif()
if(NOT IS_ABSOLUTE "${KESTO_DEPS_DIR}")
  message(FATAL_ERROR "dependency cache '${KESTO_DEPS_DIR}' is not an absolute path")
endif()

set(_kesto_paths "${KESTO_DEPS_DIR}/paths.cmake")
if(NOT EXISTS "${_kesto_paths}")
  message(FATAL_ERROR "No dependencies in ${KESTO_DEPS_DIR}: run scripts/setup.sh first "
                      "(as root on a fresh machine), or ./run.sh / ./test.sh, which run it.")
endif()
include("${_kesto_paths}")
# A new setup (another SDL3 or ymfm version) reconfigures the build.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_kesto_paths}")
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  if(NOT KESTO_SDL3_WINDOWS_PREFIX OR NOT KESTO_GTEST_WINDOWS_PREFIX)
    message(FATAL_ERROR "No Windows libraries in ${KESTO_DEPS_DIR}: run scripts/setup.sh again")
  endif()
  set(KESTO_SDL3_PREFIX "${KESTO_SDL3_WINDOWS_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${KESTO_GTEST_WINDOWS_PREFIX}")
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
foreach(_kesto_dir IN ITEMS "${KESTO_SDL3_PREFIX}" "${KESTO_YMFM_DIR}")
  if(NOT EXISTS "${_kesto_dir}/.complete")
    message(FATAL_ERROR "${_kesto_dir} is incomplete: run scripts/setup.sh again")
  endif()
endforeach()

# A package folder <name>_DIR cached from another prefix (an earlier set-up,
# a system copy) would shadow the one in `prefix`: it is forgotten.
function(kesto_forget_other_dir var prefix)
  if(${var})
    string(FIND "${${var}}" "${prefix}/" pos)
    if(NOT pos EQUAL 0)
      unset(${var} CACHE)
    endif()
  endif()
endfunction()

# SDL3.
kesto_forget_other_dir(SDL3_DIR "${KESTO_SDL3_PREFIX}")
find_package(SDL3 3.2 REQUIRED CONFIG PATHS "${KESTO_SDL3_PREFIX}" NO_DEFAULT_PATH)
# Built and installed programs find libSDL3.so in the cache.
list(APPEND CMAKE_BUILD_RPATH "${KESTO_SDL3_PREFIX}/lib")
list(APPEND CMAKE_INSTALL_RPATH "${KESTO_SDL3_PREFIX}/lib")

# ymfm: the parts the YM2608 (OPNA) uses: its FM core, SSG and ADPCM-A/B.
# Third-party code: its warnings are off and its headers are system headers.
add_library(ymfm STATIC
  "${KESTO_YMFM_DIR}/ymfm_opn.cpp"
  "${KESTO_YMFM_DIR}/ymfm_ssg.cpp"
  "${KESTO_YMFM_DIR}/ymfm_adpcm.cpp")
target_include_directories(ymfm SYSTEM PUBLIC "${KESTO_YMFM_DIR}")
target_compile_features(ymfm PRIVATE cxx_std_14)
target_compile_options(ymfm PRIVATE -w)

# Google Benchmark, for the benchmark programs of the Linux build.
if(NOT WIN32 AND KESTO_BENCHMARK_PREFIX)
  kesto_forget_other_dir(benchmark_DIR "${KESTO_BENCHMARK_PREFIX}")
  find_package(benchmark CONFIG QUIET PATHS "${KESTO_BENCHMARK_PREFIX}" NO_DEFAULT_PATH)
endif()
