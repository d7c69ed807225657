# The editing component as a static library: core, platform-independent parts and stock lexers.
# The stock LexCPP and LexPython are left out: the program's own lexers take their place.
file(GLOB SCINTILLA_SOURCES ${SCINTILLA_DIR}/src/*.cxx)
list(FILTER SCINTILLA_SOURCES EXCLUDE REGEX "/Lex(CPP|Python)\\.cxx$")

set(SCINTILLA_DEFINITIONS SCI_LEXER SCI_OWNREGEX SCI_NAMESPACE __stdcall=)
set(SCINTILLA_INCLUDES ${SCINTILLA_DIR}/include ${SCINTILLA_DIR}/src)

add_library(scintilla STATIC ${SCINTILLA_SOURCES})
target_compile_definitions(scintilla PUBLIC ${SCINTILLA_DEFINITIONS})
target_include_directories(scintilla SYSTEM PUBLIC ${SCINTILLA_INCLUDES})
target_compile_options(scintilla PRIVATE -w)
# The fuzz targets reach the component's document, accessors, word lists and lexer support, not
# its stock lexers: those core parts get coverage counters, the language lexers stay without.
if(QUENZIL_FUZZ)
  set(SCINTILLA_CORE_SOURCES ${SCINTILLA_SOURCES})
  list(FILTER SCINTILLA_CORE_SOURCES EXCLUDE REGEX "/Lex[A-Z0-9][^/]*\\.cxx$")
  set_property(SOURCE ${SCINTILLA_CORE_SOURCES} APPEND PROPERTY COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
endif()

# The stock C/C++ and Python lexers of the same tree, for comparison programs only.
add_library(scintilla_stock_lexers STATIC
  ${SCINTILLA_DIR}/src/LexCPP.cxx ${SCINTILLA_DIR}/src/LexPython.cxx)
target_compile_definitions(scintilla_stock_lexers PUBLIC ${SCINTILLA_DEFINITIONS})
target_include_directories(scintilla_stock_lexers SYSTEM PUBLIC ${SCINTILLA_INCLUDES})
target_compile_options(scintilla_stock_lexers PRIVATE -w)

# The component's own sources keep some undefined behaviour of their own (hashes that overflow,
# null pointers with zero lengths); the undefined-behaviour checks apply to the project's code,
# the address checks to everything.
if(QUENZIL_SANITIZE)
  target_compile_options(scintilla PRIVATE -fno-sanitize=undefined)
  target_compile_options(scintilla_stock_lexers PRIVATE -fno-sanitize=undefined)
endif()
