// Where text stops being UTF-8 as PCRE2's UTF mode defines it: no overlong forms, no
// surrogates, nothing beyond U+10FFFF. Runs of ASCII, most of any source text, are skipped
// eight bytes at a time, so that a search over a large document pays little for the check.
#ifndef UTF8CHECK_H
#define UTF8CHECK_H

#include <stdint.h>
#include <string.h>

namespace utf8_check
{

// The offset of the first byte of the first character in text[0, length) that is not UTF-8
// (cut short, overlong, a surrogate, too large, or no lead byte at all), or -1.
inline int FirstInvalidByte(const char* text, int length)
{
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
	int i = 0;
	while (i < length) {
		for (uint64_t word; i + 8 <= length; i += 8) {
			memcpy(&word, bytes + i, sizeof word);
			if (word & 0x8080808080808080ull)
				break;
		}
		if (i == length)
			break;
		const unsigned char lead = bytes[i];
		if (lead < 0x80) {
			++i;
			continue;
		}
		// The size of the character and the range its second byte must lie in.
		int size = 0;
		unsigned char low = 0x80;
		unsigned char high = 0xBF;
		if (lead >= 0xC2 && lead <= 0xDF)
			size = 2;
		else if (lead >= 0xE0 && lead <= 0xEF) {
			size = 3;
			if (lead == 0xE0)
				low = 0xA0; // shorter forms are overlong
			else if (lead == 0xED)
				high = 0x9F; // U+D800 to U+DFFF are surrogates
		} else if (lead >= 0xF0 && lead <= 0xF4) {
			size = 4;
			if (lead == 0xF0)
				low = 0x90;
			else if (lead == 0xF4)
				high = 0x8F; // beyond U+10FFFF
		} else
			return i;
		if (length - i < size || bytes[i + 1] < low || bytes[i + 1] > high)
			return i;
		for (int k = 2; k < size; ++k) {
			if ((bytes[i + k] & 0xC0) != 0x80)
				return i;
		}
		i += size;
	}
	return -1;
}

} // namespace utf8_check

#endif
