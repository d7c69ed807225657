// Upper and lower case of the letters of every script, as the C library's UTF-8 locale maps
// them, for replacement case escapes and plain searches that ignore case; and the UTF-8 bytes of
// the code points they give.
#ifndef UNICODECASE_H
#define UNICODECASE_H

#include <locale.h>
#include <stddef.h>
#include <wctype.h>

namespace unicode_case
{

inline unsigned int Map(unsigned int c, wint_t (*change)(wint_t, locale_t))
{
	static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
	if (!utf8)
		return c;
	return static_cast<unsigned int>(change(static_cast<wint_t>(c), utf8));
}

inline unsigned int Upper(unsigned int c)
{
	if (c < 0x80)
		return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
	return Map(c, towupper_l);
}

inline unsigned int Lower(unsigned int c)
{
	if (c < 0x80)
		return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
	return Map(c, towlower_l);
}

// One form for all the cases of a letter: through upper case, so that letters with two lower
// forms (the final sigma, the long s) meet too.
inline unsigned int Fold(unsigned int c)
{
	return Lower(Upper(c));
}

// The UTF-8 bytes of a code point below 0x110000 into `out` (room for 4); answers their count.
inline size_t EncodeUtf8(unsigned int c, char* out)
{
	if (c < 0x80) {
		out[0] = static_cast<char>(c);
		return 1;
	}
	if (c < 0x800) {
		out[0] = static_cast<char>(0xC0 | (c >> 6));
		out[1] = static_cast<char>(0x80 | (c & 0x3F));
		return 2;
	}
	if (c < 0x10000) {
		out[0] = static_cast<char>(0xE0 | (c >> 12));
		out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
		out[2] = static_cast<char>(0x80 | (c & 0x3F));
		return 3;
	}
	out[0] = static_cast<char>(0xF0 | (c >> 18));
	out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
	out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
	out[3] = static_cast<char>(0x80 | (c & 0x3F));
	return 4;
}

} // namespace unicode_case

#endif
