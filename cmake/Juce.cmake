# JUCE, compiled once into one static library that every JUCE user of the
# project links (the preset library, the plug-in editor, the updater).
#
# JUCE's own CMake modules are INTERFACE libraries whose sources compile into
# each consumer; linking them privately into one static library keeps that to
# a single compilation. The library is position independent (it links into the
# plug-in shared objects) and hides its symbols, so that two plug-ins loaded in
# one host never share JUCE's singletons.
find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

# KORVANE_JUCE_LIBRARY names a libkorvane_juce.a another build folder of this
# project already made. The sanitized and ThreadSanitizer builds both compile
# JUCE without sanitizers, so CI compiles it once, in the sanitized build, for
# them and for the release build its Ardour check plays (its largest source
# alone takes minutes of one core). That build uses clang, the others GCC:
# both compile against the same C++ library and calling convention, and the
# objects carry no sanitizer runtime, so they link into either.
set(KORVANE_JUCE_LIBRARY "" CACHE FILEPATH "A libkorvane_juce.a to link instead of building JUCE here")
# What users of the library need (definitions, headers, the libraries JUCE
# calls) is PUBLIC on the library built here, INTERFACE on one brought in.
if(KORVANE_JUCE_LIBRARY)
  add_library(korvane_juce STATIC IMPORTED GLOBAL)
  set_target_properties(korvane_juce PROPERTIES IMPORTED_LOCATION "${KORVANE_JUCE_LIBRARY}")
  set(_korvane_juce_usage INTERFACE)
else()
  add_library(korvane_juce STATIC)
  target_link_libraries(korvane_juce PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics)
  set(_korvane_juce_usage PUBLIC)
endif()

set(KORVANE_JUCE_DEFINITIONS
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_STANDALONE_APPLICATION=0
  $<$<CONFIG:Debug>:DEBUG=1>
  $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)
target_compile_definitions(korvane_juce ${_korvane_juce_usage} ${KORVANE_JUCE_DEFINITIONS})

# Users include <juce_core/juce_core.h> and friends; as system headers, so that
# JUCE's own warnings do not appear in our warning-free build.
target_include_directories(korvane_juce SYSTEM INTERFACE ${JUCE_MODULES_DIR})

if(NOT KORVANE_JUCE_LIBRARY)
  set_target_properties(korvane_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

  # Third-party code: no warnings of ours, and no sanitizers (what the sanitized
  # build checks is our code; instrumenting JUCE only lengthens the CI build).
  get_target_property(_korvane_juce_options korvane_juce COMPILE_OPTIONS)
  if(_korvane_juce_options)
    list(FILTER _korvane_juce_options EXCLUDE REGEX "^-fsanitize|^-fno-sanitize|^-W")
    set_target_properties(korvane_juce PROPERTIES COMPILE_OPTIONS "${_korvane_juce_options}")
  endif()
  target_compile_options(korvane_juce PRIVATE -w)
  # The checked builds optimise lightly to build fast; JUCE's software renderer
  # paints every editor test's pixels, and is built once: optimised fully.
  if(KORVANE_SANITIZE OR KORVANE_TSAN)
    target_compile_options(korvane_juce PRIVATE -O2)
  endif()
endif()

# Debian strips JUCE's bundled image and compression codecs: use the system's.
pkg_check_modules(KORVANE_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(Threads REQUIRED)
target_link_libraries(korvane_juce ${_korvane_juce_usage} z png16 jpeg PkgConfig::KORVANE_FREETYPE Threads::Threads ${CMAKE_DL_LIBS} rt)
