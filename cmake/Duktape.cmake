# Duktape, the engine behind the stand-in's COFFEE engine, compiled from the single-file source
# that Debian's duktape-dev ships. The shipped configuration leaves the execution-timeout check
# out; the stand-in needs it to stop a runaway script instead of hanging the host, so the build
# copies the source next to a configuration header with that check switched on.
set(DUKTAPE_SOURCE_DIR /usr/share/duktape)
if(NOT EXISTS ${DUKTAPE_SOURCE_DIR}/duktape.c OR NOT EXISTS ${DUKTAPE_SOURCE_DIR}/duk_config.h)
  message(FATAL_ERROR "Duktape's source is missing in ${DUKTAPE_SOURCE_DIR}: run scripts/setup.sh first.")
endif()
set(DUKTAPE_BUILD_DIR ${CMAKE_BINARY_DIR}/duktape)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${DUKTAPE_SOURCE_DIR}/duktape.c ${DUKTAPE_SOURCE_DIR}/duk_config.h)
configure_file(${DUKTAPE_SOURCE_DIR}/duktape.h ${DUKTAPE_BUILD_DIR}/duktape.h COPYONLY)

# Replaces the one place `old` in the text of `variable`; the configuration stops when the
# text is not there (another Duktape release), rather than building an engine without it.
function(duktape_replace variable old new)
  string(FIND "${${variable}}" "${old}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Duktape's source has no '${old}': the build's changes to it need a look")
  endif()
  string(REPLACE "${old}" "${new}" text "${${variable}}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The timeout check asks the engine that owns the heap (its user data); the interrupt counter
# is what makes the executor call it.
set(DUKTAPE_OVERRIDES [=[
#define DUK_USE_INTERRUPT_COUNTER
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) coffee_exec_timeout_check(udata)
#if defined(DUK_COMPILING_DUKTAPE)
extern int coffee_exec_timeout_check(void *udata);
extern int coffee_step_timeout_check(void *udata);
extern int coffee_mark_too_deep(void *udata, duk_uint_t depth);
extern void coffee_note_heap_rescan(void *udata);
#define COFFEE_STEP_TIMEOUT_CHECK(thr) do { \
		if (coffee_step_timeout_check((thr)->heap->heap_udata) && !(thr)->heap->creating_error) { \
			(thr)->interrupt_init = 0; \
			(thr)->interrupt_counter = 0; \
			DUK_ERROR_RANGE((thr), "execution timeout"); \
		} \
	} while (0)
#endif
]=])
file(READ ${DUKTAPE_SOURCE_DIR}/duk_config.h DUKTAPE_CONFIG)
duktape_replace(DUKTAPE_CONFIG "/* __OVERRIDE_DEFINES__ */" "${DUKTAPE_OVERRIDES}")
file(WRITE ${DUKTAPE_BUILD_DIR}/duk_config.h.new "${DUKTAPE_CONFIG}")
configure_file(${DUKTAPE_BUILD_DIR}/duk_config.h.new ${DUKTAPE_BUILD_DIR}/duk_config.h COPYONLY)

# The executor asks the timeout check only every so many bytecode instructions, and time spent
# inside one built-in function or inside the regular-expression matcher counts as none: a loop
# around a slow built-in, one catastrophic match, or one call of a built-in that walks every
# index of a huge or sparse array (join, sort, indexOf, reverse, splice...) would run for
# minutes past the deadline. These places of the source change (none of them a configuration
# option):
# - the interval between two checks of the executor: 256 Ki instructions become 256 (a
#   single instruction may copy a string of many megabytes);
# - each return from a built-in function asks the check, and throws the executor's own
#   timeout error;
# - the matcher asks it every 64 Ki steps and throws that error too;
# - reading, writing, testing and deleting a property asks the engine's step check (which
#   reads the clock once in so many steps), and throws the same error: every walk of a
#   built-in over an array's indices goes through these, one access per index at least;
# - so does each character that a string conversion decodes (upper and lower case, the URI
#   codings, escape and unescape, trim; the matcher's input too), each value JSON.parse reads
#   and each short chunk of a string JSON.stringify writes: none of these touches a property.
file(READ ${DUKTAPE_SOURCE_DIR}/duktape.c DUKTAPE_SOURCE)
duktape_replace(DUKTAPE_SOURCE
  "#define DUK_HTHREAD_INTCTR_DEFAULT (256L * 1024L)"
  "#define DUK_HTHREAD_INTCTR_DEFAULT 256L")
duktape_replace(DUKTAPE_SOURCE
  "		/* Automatic error throwing, retval check. */\n"
  "		if (DUK_USE_EXEC_TIMEOUT_CHECK(thr->heap->heap_udata)) {
			thr->interrupt_init = 0;
			thr->interrupt_counter = 0;
			DUK_ERROR_RANGE(thr, \"execution timeout\");
			DUK_WO_NORETURN(return 0;);
		}

		/* Automatic error throwing, retval check. */\n")
duktape_replace(DUKTAPE_SOURCE
  "		if (re_ctx->steps_count >= re_ctx->steps_limit) {\n"
  "		if ((re_ctx->steps_count & 0xffffUL) == 0 &&
		    DUK_USE_EXEC_TIMEOUT_CHECK(re_ctx->thr->heap->heap_udata)) {
			re_ctx->thr->interrupt_init = 0;
			re_ctx->thr->interrupt_counter = 0;
			DUK_ERROR_RANGE(re_ctx->thr, \"execution timeout\");
			DUK_WO_NORETURN(return NULL;);
		}
		if (re_ctx->steps_count >= re_ctx->steps_limit) {\n")
duktape_replace(DUKTAPE_SOURCE
  "	DUK_STATS_INC(thr->heap, stats_getprop_all);\n"
  "	COFFEE_STEP_TIMEOUT_CHECK(thr);
	DUK_STATS_INC(thr->heap, stats_getprop_all);\n")
duktape_replace(DUKTAPE_SOURCE
  "	DUK_STATS_INC(thr->heap, stats_putprop_all);\n"
  "	COFFEE_STEP_TIMEOUT_CHECK(thr);
	DUK_STATS_INC(thr->heap, stats_putprop_all);\n")
duktape_replace(DUKTAPE_SOURCE
  "	/*\n	 *  The 'in' operator requires an object as its right hand side,\n"
  "	COFFEE_STEP_TIMEOUT_CHECK(thr);

	/*\n	 *  The 'in' operator requires an object as its right hand side,\n")
duktape_replace(DUKTAPE_SOURCE
  "	/* Storing the entry top is cheaper here to ensure stack is correct at exit,\n"
  "	COFFEE_STEP_TIMEOUT_CHECK(thr);

	/* Storing the entry top is cheaper here to ensure stack is correct at exit,\n")
duktape_replace(DUKTAPE_SOURCE
  "	duk_ucodepoint_t cp;\n\n	if (duk_unicode_decode_xutf8(thr, ptr, ptr_start, ptr_end, &cp)) {\n"
  "	duk_ucodepoint_t cp;\n\n	COFFEE_STEP_TIMEOUT_CHECK(thr);
	if (duk_unicode_decode_xutf8(thr, ptr, ptr_start, ptr_end, &cp)) {\n")
duktape_replace(DUKTAPE_SOURCE
  "	x = duk__json_dec_get_nonwhite(js_ctx);\n\n	DUK_DDD(DUK_DDDPRINT(\"parse_value: initial x=%ld\", (long) x));\n"
  "	COFFEE_STEP_TIMEOUT_CHECK(thr);
	x = duk__json_dec_get_nonwhite(js_ctx);\n\n	DUK_DDD(DUK_DDDPRINT(\"parse_value: initial x=%ld\", (long) x));\n")
duktape_replace(DUKTAPE_SOURCE
  "		left = (duk_size_t) (p_end - p);\n"
  "		COFFEE_STEP_TIMEOUT_CHECK(thr);
		left = (duk_size_t) (p_end - p);\n")
# Mark-and-sweep marks an object's children by recursion and, past a fixed depth of 256, leaves
# the rest for a rescan of the whole heap: a list of a million objects cost thousands of
# rescans per collection, seconds during which no check of the time runs. The engine decides
# how deep marking may go from the stack it runs on (its own, large one during a run).
duktape_replace(DUKTAPE_SOURCE
  "	if (heap->ms_recursion_depth >= DUK_USE_MARK_AND_SWEEP_RECLIMIT) {\n"
  "	if (coffee_mark_too_deep(heap->heap_udata, heap->ms_recursion_depth)) {\n")
duktape_replace(DUKTAPE_SOURCE
  "		DUK_HEAP_CLEAR_MARKANDSWEEP_RECLIMIT_REACHED(heap);\n"
  "		DUK_HEAP_CLEAR_MARKANDSWEEP_RECLIMIT_REACHED(heap);
		coffee_note_heap_rescan(heap->heap_udata);\n")
# A failed allocation is retried after up to ten collections of the whole heap, the later ones
# compacting every object: on a full heap of millions of objects that took seconds. No more
# retries once the time is up (the engine also refuses large allocations then).
duktape_replace(DUKTAPE_SOURCE
  "#define DUK_HEAP_ALLOC_FAIL_MARKANDSWEEP_LIMIT \\\n	10"
  "#define DUK_HEAP_ALLOC_FAIL_MARKANDSWEEP_LIMIT \\\n	(coffee_exec_timeout_check(heap->heap_udata) ? 0 : 10)")
# Each compile starts its bytecode in a zeroed buffer of 256 instructions (3 KB), grown as
# needed: the front end compiles every definition on its own, and a megabyte of small
# definitions compiles 5 % faster from 16.
duktape_replace(DUKTAPE_SOURCE
  "#else\n#define DUK__BC_INITIAL_INSTS 256\n"
  "#else\n#define DUK__BC_INITIAL_INSTS 16\n")
file(WRITE ${DUKTAPE_BUILD_DIR}/duktape.c.new "${DUKTAPE_SOURCE}")
configure_file(${DUKTAPE_BUILD_DIR}/duktape.c.new ${DUKTAPE_BUILD_DIR}/duktape.c COPYONLY)
file(REMOVE ${DUKTAPE_BUILD_DIR}/duktape.c.new ${DUKTAPE_BUILD_DIR}/duk_config.h.new)

add_library(duktape STATIC ${DUKTAPE_BUILD_DIR}/duktape.c)
target_include_directories(duktape PUBLIC ${DUKTAPE_BUILD_DIR})
# Third-party code: its own warnings are not the project's.
target_compile_options(duktape PRIVATE -w)
target_link_libraries(duktape PUBLIC m)
