#include "StringIO.h"
#include "HostBuffer.h"

#include <new>

namespace
{
constexpr Int32 kFileType = FourCC("C4DC");
constexpr Int32 kFileCreator = FourCC("C4D1");

const char* const kLogFileName = "LogC4D.log";

// Two places at least before the point, filled with '0'.
String StampNumber(Int32 value)
{
	return String::FloatToString(static_cast<Float64>(value), 2, -1, false, '0');
}

String TimeStamp()
{
	DateTime now;
	GetDateTimeNow(now);
	return StampNumber(now.year) + String(".") + StampNumber(now.month) + String(".") + StampNumber(now.day) +
		String("\t") + StampNumber(now.hour) + String(":") + StampNumber(now.minute) + String(":") +
		StampNumber(now.second) + String("\t");
}

const char* LevelTag(Int32 level)
{
	switch (level)
	{
		case LOGLEVEL_INFO: return "INFO:\t";
		case LOGLEVEL_NOTICE: return "NOTICE:\t";
		case LOGLEVEL_WARN: return "WARN:\t";
		case LOGLEVEL_DEBUG: return "DEBUG:\t";
		case LOGLEVEL_ERROR: return "ERROR:\t";
		default: return nullptr;
	}
}

// Writes the text's 8-bit bytes; false when the buffer cannot be had or the write fails.
Bool WriteText8Bit(BaseFile& file, const String& text)
{
	const Int32 length = text.GetCStringLen(STRINGENCODING_XBIT);
	if (length <= 0)
		return true;
	HostBuffer buffer(length + 3);
	if (buffer.Get() == nullptr)
	{
		file.SetError(FILEERROR_OUTOFMEMORY);
		return false;
	}
	text.GetCString(buffer.Get(), length + 1, STRINGENCODING_XBIT);
	return file.WriteBytes(buffer.Get(), length);
}

Bool AppendOrThrow(const Filename& name, const String& text)
{
	AutoAlloc<BaseFile> file;
	if (file == nullptr)
		return false;
	// One open that appends and creates: asking first whether the file exists and creating it
	// when not would truncate the line another process wrote in between.
	if (!file->Open(name, FILEOPEN_APPEND, FILEDIALOG_NONE, BYTEORDER_MOTOROLA, kFileType, kFileCreator))
		return false;
	const Bool written = WriteText8Bit(*file, text);
	const Bool closed = file->Close();
	return written && closed;
}

String LogLine(Int32 level, const String& text)
{
	String line;
	if (level != LOGLEVEL_RAW)
		line = TimeStamp();
	if (level == LOGLEVEL_RAW || level == LOGLEVEL_TIME)
		line += text + String("\n");
	else if (const char* tag = LevelTag(level))
		line += String(tag) + text + String("\n");
	return line;
}
} // namespace

Bool AppendStringToFile(const Filename& file, const String& text)
{
	if (text.GetLength() == 0)
		return true;
	try
	{
		return AppendOrThrow(file, text);
	}
	catch (const std::bad_alloc&)
	{
		return false;
	}
}

void LogC4D(Int32 level, const String& text)
{
	try
	{
		const String line = LogLine(level, text);
		if (level == LOGLEVEL_ERROR)
			GePrint(String(LevelTag(level)) + text);
		AppendStringToFile(GeGetStartupPath() + Filename(kLogFileName), line);
	}
	catch (const std::bad_alloc&)
	{
		// A debug log that cannot get memory loses the entry.
	}
}
