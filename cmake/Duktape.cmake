# Duktape, the engine behind the stand-in's COFFEE engine, compiled from the single-file source
# that Debian's duktape-dev ships. The shipped configuration leaves the execution-timeout check
# out; the stand-in needs it to stop a runaway script instead of hanging the host, so the build
# copies the source next to a configuration header with that check switched on.
set(DUKTAPE_SOURCE_DIR /usr/share/duktape)
if(NOT EXISTS ${DUKTAPE_SOURCE_DIR}/duktape.c OR NOT EXISTS ${DUKTAPE_SOURCE_DIR}/duk_config.h)
  message(FATAL_ERROR "Duktape's source is missing in ${DUKTAPE_SOURCE_DIR}: run scripts/setup.sh first.")
endif()
set(DUKTAPE_BUILD_DIR ${CMAKE_BINARY_DIR}/duktape)
configure_file(${DUKTAPE_SOURCE_DIR}/duktape.c ${DUKTAPE_BUILD_DIR}/duktape.c COPYONLY)
configure_file(${DUKTAPE_SOURCE_DIR}/duktape.h ${DUKTAPE_BUILD_DIR}/duktape.h COPYONLY)

# The timeout check asks the engine that owns the heap (its user data); the interrupt counter
# is what makes the executor call it.
set(DUKTAPE_OVERRIDES [=[
#define DUK_USE_INTERRUPT_COUNTER
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) coffee_exec_timeout_check(udata)
#if defined(DUK_COMPILING_DUKTAPE)
extern int coffee_exec_timeout_check(void *udata);
#endif
]=])
file(READ ${DUKTAPE_SOURCE_DIR}/duk_config.h DUKTAPE_CONFIG)
string(FIND "${DUKTAPE_CONFIG}" "/* __OVERRIDE_DEFINES__ */" DUKTAPE_OVERRIDE_AT)
if(DUKTAPE_OVERRIDE_AT EQUAL -1)
  message(FATAL_ERROR "${DUKTAPE_SOURCE_DIR}/duk_config.h has no place for overriding defines")
endif()
string(REPLACE "/* __OVERRIDE_DEFINES__ */" "${DUKTAPE_OVERRIDES}" DUKTAPE_CONFIG "${DUKTAPE_CONFIG}")
file(WRITE ${DUKTAPE_BUILD_DIR}/duk_config.h.new "${DUKTAPE_CONFIG}")
configure_file(${DUKTAPE_BUILD_DIR}/duk_config.h.new ${DUKTAPE_BUILD_DIR}/duk_config.h COPYONLY)

add_library(duktape STATIC ${DUKTAPE_BUILD_DIR}/duktape.c)
target_include_directories(duktape PUBLIC ${DUKTAPE_BUILD_DIR})
# Third-party code: its own warnings are not the project's.
target_compile_options(duktape PRIVATE -w)
target_link_libraries(duktape PUBLIC m)
