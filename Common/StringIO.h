// Appending text to files, and the debug log "LogC4D.log" in the host's start-up folder.
#ifndef COMMON_STRINGIO_H
#define COMMON_STRINGIO_H

#include "c4d.h"

// Log levels, one bit each. RAW writes the text alone; every other level starts the entry with
// a time stamp "Y.M.D\tH:M:S\t". Levels are not combined: any other value writes the stamp alone.
enum
{
	LOGLEVEL_RAW = 1,
	LOGLEVEL_TIME = 2,
	LOGLEVEL_INFO = 4,
	LOGLEVEL_NOTICE = 8,
	LOGLEVEL_WARN = 16,
	LOGLEVEL_DEBUG = 32,
	LOGLEVEL_ERROR = 64  // also printed on the console
};

// Appends the text as 8-bit characters to the file, creating it when it does not exist.
// An empty text leaves the file untouched and succeeds. False when the file cannot be opened,
// the buffer for the text cannot be had, or writing or closing fails.
Bool AppendStringToFile(const Filename& file, const String& text);

// Appends one entry to "LogC4D.log" in the start-up folder. A log that cannot be written loses
// the entry silently.
void LogC4D(Int32 level, const String& text);

#endif
