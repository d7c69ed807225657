// Measures the time, and optionally the change in the host's memory use, between its start and
// Print, and prints both as one console line.
#ifndef COMMON_STOPWATCH_H
#define COMMON_STOPWATCH_H

#include "c4d.h"

class StopWatch
{
public:
	explicit StopWatch(Bool withMemory = true);

	// Prints label + ": " + the elapsed time (ms below 2 s, sec below 1 min, else min), and with
	// memory measuring + " / " + the memory change; then restarts the watch.
	void Print(const String& label);

	// "0 bytes", "+N bytes", "+N Kb", "+N Mb"; a negative change as "-N bytes free" and so on.
	static String MemoryDeltaString(Int64 delta);

private:
	static Int64 MemoryInUse();
	static String ElapsedText(Float64 milliseconds);

	Float64 m_start;     // host clock (ms) at the last (re)start
	Int64 m_memory;      // bytes in use at the last (re)start; -1 when not measured
	Bool m_withMemory;
};

#endif
