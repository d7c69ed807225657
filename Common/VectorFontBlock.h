// The stroke vector font's built-in "FONT" block. It is generated at build time from a Hershey
// font by tools/gen_vector_font.py, which also describes its layout.
#ifndef COMMON_VECTORFONTBLOCK_H
#define COMMON_VECTORFONTBLOCK_H

#include "c4d.h"

namespace VECTOR_FONT
{
extern const UChar g_builtInFontBlock[];
extern const Int32 g_builtInFontBlockSize;
} // namespace VECTOR_FONT

#endif
