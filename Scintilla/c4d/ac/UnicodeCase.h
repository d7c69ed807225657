// Upper and lower case of the letters of every script, as the C library's UTF-8 locale maps
// them: for replacement case escapes and for plain searches that ignore case.
#ifndef UNICODECASE_H
#define UNICODECASE_H

#include <locale.h>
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

} // namespace unicode_case

#endif
