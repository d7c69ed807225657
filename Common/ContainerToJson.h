// JSON-like text of a BaseContainer for the debug log: one object per container, one member per
// entry with its id, the type name of its value, a readable form of four-character ids or of
// plugin ids, and the value; sub-containers nest. Control characters other than the escaped
// ones pass through, so the text is meant for reading, not for a JSON parser.
#ifndef COMMON_CONTAINERTOJSON_H
#define COMMON_CONTAINERTOJSON_H

#include "c4d.h"

// The dump of the container; an empty String for null. Callers pass depth 0.
String ContainerToJson(const BaseContainer* container, Int32 depth);

// The "type" text of a value; an empty String (and one console line "Unknown:<type>") for a
// type without a name.
String DataTypeName(const GeData& data);

// The "value" text of a value; depth is handed on to a sub-container.
String DataToJson(const GeData& data, Int32 depth);

// The bytes of an id, most significant first, as 8-bit text. Leading zero bytes are skipped;
// a zero byte after a non-zero one ends the text.
String FourCCToString(Int32 id);

// "[x, y, z]", each with seven decimals.
String VectorToJson(const Vector& v);

// "[\n " off ",\n" v1 ",\n" v2 ",\n" v3 "\n]", each vector as VectorToJson.
String MatrixToJson(const Matrix& m);

// The text in double quotes with backspace, tab, line feed, form feed, carriage return, double
// quote, slash and backslash escaped; every other character is copied as it is.
String EscapeJsonString(const String& text);

#endif
