# The plugin: everything the host reaches through c4d_main. Built as a static library that
# the demo program and every test link.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)

quenzil_glob(PLUGIN_SOURCES
  ${CMAKE_SOURCE_DIR}/source/*.cpp
  ${CMAKE_SOURCE_DIR}/Scintilla/c4d/*.cpp
  ${CMAKE_SOURCE_DIR}/lexers/*.cpp
  ${CMAKE_SOURCE_DIR}/Common/*.cpp)
if(EXISTS ${CMAKE_SOURCE_DIR}/RegExpC4D.cpp)
  list(APPEND PLUGIN_SOURCES ${CMAKE_SOURCE_DIR}/RegExpC4D.cpp)
endif()
list(APPEND PLUGIN_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)

add_library(quenzil STATIC ${PLUGIN_SOURCES})
target_include_directories(quenzil PUBLIC
  ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/source ${CMAKE_SOURCE_DIR}/source/CustomGUI ${CMAKE_SOURCE_DIR}/Scintilla/c4d
  ${CMAKE_SOURCE_DIR}/Scintilla/c4d/ac ${CMAKE_SOURCE_DIR}/lexers ${CMAKE_SOURCE_DIR}/Common
  ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(quenzil PUBLIC host scintilla PkgConfig::PCRE PkgConfig::HUNSPELL)
quenzil_target(quenzil)
quenzil_fuzz_coverage(quenzil)

# The spell check's English dictionary (Debian's hunspell-en-us), copied to where the plugin
# looks for it: res/en_US/ in the plugin's folder.
set(HUNSPELL_DICTIONARY_SOURCE /usr/share/hunspell)
set(PLUGIN_DICTIONARY_FOLDER ${QUENZIL_PLUGIN_FOLDER}/res/en_US)
set(PLUGIN_DICTIONARY_FILES)
foreach(file en_US.aff en_US.dic)
  if(NOT EXISTS ${HUNSPELL_DICTIONARY_SOURCE}/${file})
    message(FATAL_ERROR "${HUNSPELL_DICTIONARY_SOURCE}/${file} is missing: run scripts/setup.sh first.")
  endif()
  add_custom_command(OUTPUT ${PLUGIN_DICTIONARY_FOLDER}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PLUGIN_DICTIONARY_FOLDER}
    COMMAND ${CMAKE_COMMAND} -E copy ${HUNSPELL_DICTIONARY_SOURCE}/${file} ${PLUGIN_DICTIONARY_FOLDER}/${file}
    DEPENDS ${HUNSPELL_DICTIONARY_SOURCE}/${file}
    COMMENT "Copying the dictionary file ${file} into the plugin folder"
    VERBATIM)
  list(APPEND PLUGIN_DICTIONARY_FILES ${PLUGIN_DICTIONARY_FOLDER}/${file})
endforeach()
add_custom_target(quenzil_dictionary ALL DEPENDS ${PLUGIN_DICTIONARY_FILES})
add_dependencies(quenzil quenzil_dictionary)

# CScintilla's one-message members, generated from the component's interface file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(WRAPPER_GENERATED
  ${CMAKE_BINARY_DIR}/generated/CScintillaMembers.h
  ${CMAKE_BINARY_DIR}/generated/CScintillaMembers.cpp
  ${CMAKE_BINARY_DIR}/generated/CScintillaMemberTable.h)
add_custom_command(OUTPUT ${WRAPPER_GENERATED}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_wrapper.py
    --iface ${SCINTILLA_DIR}/include/Scintilla.iface
    --members ${CMAKE_SOURCE_DIR}/tools/wrapper_members.txt
    --out-dir ${CMAKE_BINARY_DIR}/generated
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_wrapper.py ${CMAKE_SOURCE_DIR}/tools/wrapper_members.txt
    ${SCINTILLA_DIR}/include/Scintilla.iface
  COMMENT "Generating CScintilla's message members"
  VERBATIM)
target_sources(quenzil PRIVATE ${WRAPPER_GENERATED})

# The stroke vector font's block, converted from Debian's Hershey simplex font.
find_file(HERSHEY_SIMPLEX_FONT futural.jhf PATHS /usr/share/hershey-fonts NO_DEFAULT_PATH)
if(NOT HERSHEY_SIMPLEX_FONT)
  message(FATAL_ERROR "The Hershey fonts (hershey-fonts-data) are missing: run scripts/setup.sh first.")
endif()
set(VECTOR_FONT_GENERATED ${CMAKE_BINARY_DIR}/generated/VectorFontBlock.cpp)
add_custom_command(OUTPUT ${VECTOR_FONT_GENERATED}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_vector_font.py
    --jhf ${HERSHEY_SIMPLEX_FONT} --out ${VECTOR_FONT_GENERATED}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_vector_font.py ${HERSHEY_SIMPLEX_FONT}
  COMMENT "Converting the Hershey simplex font into the stroke font block"
  VERBATIM)
target_sources(quenzil PRIVATE ${VECTOR_FONT_GENERATED})

# The component calls back into the program (the regular-expression hook CreateRegexSearch, its
# platform layer): whatever links the component links the plugin library too. Static libraries
# may depend on each other in a cycle; the linker line repeats them (often enough for a
# program that reaches the plugin only through the component, such as a fuzz target).
target_link_libraries(scintilla INTERFACE quenzil)
set_property(TARGET scintilla PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
