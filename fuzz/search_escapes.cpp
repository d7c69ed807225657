// Fuzz target for the preparation of find and replace texts: any bytes, with and without
// escapes, as a plain text and as a regular expression. The prepared text must never grow,
// must end at its first zero byte with the answered length, and without escapes must be the
// input up to its first zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SearchOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string input(reinterpret_cast<const char*>(data), size);
	const std::string upToZero(input.c_str());
	for (int mode = 0; mode < 4; ++mode) {
		const bool useEscapes = (mode & 1) != 0;
		const bool regExp = (mode & 2) != 0;
		std::string text = input;
		const Int32 length = PrepareSearchText(text, useEscapes, regExp);
		if (length != static_cast<Int32>(text.size()) || text.size() > upToZero.size()
			|| std::memchr(text.data(), 0, text.size()) != nullptr)
			std::abort();
		if (!useEscapes && text != upToZero)
			std::abort();
	}
	// The decoders on a buffer of their own: what they write fits where they read.
	std::string buffer = upToZero;
	if (UnescapeString(&buffer[0]) > static_cast<Int32>(upToZero.size()))
		std::abort();
	buffer = upToZero;
	if (UnescapeOctalPairs(&buffer[0]) > static_cast<Int32>(upToZero.size()))
		std::abort();
	return 0;
}
