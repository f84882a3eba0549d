# The browser page's build: Debian's emscripten, the C libraries that scripts/web-deps builds
# from Debian's own source packages (no emscripten port is ever downloaded), and the
# header-only libraries of the desktop build's Debian packages. The libraries get the target
# names the desktop build finds them by, so engine/ and game/ build the same way for both.
set(VESTORA_WEB_SYSROOT "${CMAKE_SOURCE_DIR}/build/web-deps/sysroot" CACHE PATH "the C libraries built by scripts/web-deps")
if(NOT EXISTS "${VESTORA_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${VESTORA_WEB_SYSROOT}: run scripts/web-deps first")
endif()

# Header-only libraries from /usr/include, through a folder of their own: the rest of
# /usr/include is the desktop's C library and must stay out of a web build.
set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(h nlohmann CLI utf8 utf8.h utf8cpp)
  if(NOT EXISTS "/usr/include/${h}")
    message(FATAL_ERROR "/usr/include/${h} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${h}" "${web_headers}/${h}" SYMBOLIC)
endforeach()
foreach(t nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${t} INTERFACE IMPORTED)
  set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")
endforeach()
add_library(Threads::Threads INTERFACE IMPORTED)  # a page has one thread

function(web_library target)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files "${VESTORA_WEB_SYSROOT}/lib/lib${lib}.a")
  endforeach()
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${VESTORA_WEB_SYSROOT}/include;${VESTORA_WEB_SYSROOT}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()
# By path, never -lSDL2: emscripten maps that name to a port, that is a download.
web_library(PkgConfig::SDL2 SDL2_mixer vorbisfile vorbis ogg SDL2_image jpeg png16 SDL2_ttf harfbuzz freetype png16 z SDL2)
web_library(PkgConfig::SQLITE sqlite3)
web_library(PkgConfig::LINEBREAK unibreak thai datrie)

# C++ exceptions are caught (JSON, the command line): every object is built with them.
set(VESTORA_WEB_EH -fwasm-exceptions CACHE STRING "How the page's program throws")
add_compile_options(${VESTORA_WEB_EH})
add_link_options(${VESTORA_WEB_EH})
# The coroutine types under their draft names (engine/core/Routine.hpp), meant.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

option(VESTORA_WEB_DEBUG "Function names and the runtime's checks in the page's program" OFF)

# Nothing is generated here: the pictures and sounds are the desktop build's (scripts/web-build).
add_custom_target(vestora_content)

# The program as a page's script and its WebAssembly: vestora.js and vestora.wasm, loaded by the
# page's own loader (engine/backends/web/page/), which mounts the saved progress and lists the content first.
function(web_program target)
  # What SDL2's own emscripten port would add (the audio context's resume on the first touch),
  # from a file: a '$' on the command line meets the shell.
  set(web_js_funcs "${CMAKE_BINARY_DIR}/web-js-funcs.json")
  file(WRITE "${web_js_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1
    -sEXIT_RUNTIME=0
    -sMINIFY_HTML=0
    "-sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString,stringToNewUTF8,addRunDependency,removeRunDependency"
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_js_funcs}"
    -lidbfs.js
    # Function names in a crash's stack and the runtime's own checks, for finding faults.
    $<$<BOOL:${VESTORA_WEB_DEBUG}>:--profiling-funcs -sASSERTIONS=1>)
endfunction()

# Whole archives (the components register themselves, see game/CMakeLists.txt): wasm-ld knows
# the flags, CMake's emscripten platform does not name them.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
