/*
 * Times a stretch of work on the host's millisecond clock and, when asked to, samples the host's
 * memory statistics at the start and at each Print. Print reports both changes and then restarts
 * the watch, so consecutive Print calls measure consecutive stretches.
 */
#include "StopWatch.h"

namespace
{
constexpr Int32 kMemoryInUseId = 1;
constexpr Float64 kKilobyte = 1024.0;
constexpr Float64 kMegabyte = 1048576.0;

String Number(Float64 value, Int32 decimals)
{
	return String::FloatToString(value, -1, decimals, false, '0');
}
} // namespace

StopWatch::StopWatch(Bool withMemory) : m_start(0.0), m_memory(-1), m_withMemory(withMemory)
{
	m_start = GeGetMilliSeconds();
	if (m_withMemory)
		m_memory = MemoryInUse();
}

Int64 StopWatch::MemoryInUse()
{
	BaseContainer stats;
	GeGetMemoryStat(stats);
	// The in-use figure is read under id 1 of the statistics container; a missing entry reads as
	// 0.
	return stats.GetInt64(kMemoryInUseId, 0);
}

String StopWatch::ElapsedText(Float64 milliseconds)
{
	if (milliseconds < 2000.0)
		return Number(milliseconds, 4) + String(" ms");
	if (milliseconds < 60000.0)
		return Number(milliseconds / 1000.0, 4) + String(" sec");
	return Number(milliseconds / 1000.0 / 60.0, 3) + String(" min");
}

String StopWatch::MemoryDeltaString(Int64 delta)
{
	if (delta == 0)
		return Number(0.0, -1) + String(" bytes");
	const Bool freed = delta < 0;
	// The magnitude as a float: the most negative Int64 has no positive counterpart.
	const Float64 magnitude = freed ? -static_cast<Float64>(delta) : static_cast<Float64>(delta);
	Float64 amount = magnitude;
	const char* unit = " bytes";
	if (magnitude >= kMegabyte)
	{
		amount = magnitude / kMegabyte;
		unit = " Mb";
	}
	else if (magnitude >= kKilobyte)
	{
		amount = magnitude / kKilobyte;
		unit = " Kb";
	}
	if (freed)
		return Number(-amount, -1) + String(unit) + String(" free");
	return String("+") + Number(amount, -1) + String(unit);
}

void StopWatch::Print(const String& label)
{
	const Float64 elapsed = GeGetMilliSeconds() - m_start;
	String line = label + String(": ") + ElapsedText(elapsed);
	if (m_withMemory)
		line += String(" / ") + MemoryDeltaString(MemoryInUse() - m_memory);
	GePrint(line);
	// Memory and clock are read again after printing, so the cost of the console output is left
	// out of the next stretch.
	if (m_withMemory)
		m_memory = MemoryInUse();
	m_start = GeGetMilliSeconds();
}
