// The record the editing component uses as its window identifier: it leads from a component
// window or window-mode surface to the editor's host user area and editor control.
#ifndef WINDOWDATA_H
#define WINDOWDATA_H

#include <array>

#include "c4d.h"

class SciUserArea;
class ScintillaC4D;

struct WindowData {
	WindowData(SciUserArea* area, ScintillaC4D* control);
	~WindowData();
	WindowData(const WindowData&) = delete;
	WindowData& operator=(const WindowData&) = delete;

	SciUserArea* user_area;
	ScintillaC4D* editor;
	GeClipMap* clip_map;  // owned; 1 x 1, for measuring text outside drawing
	Float64 position[4] = {0, 0, 0, 0};
	Float64 font_size = 11.0;
	Float64 height_less_3 = 0;
	Float64 ascent = 0.0;
	Float64 text_height = 16.0;
	Float64 width_n = 7.0;
	Float64 width_blank = 3.0;
	Int32 buffered_draw = 1;

	// The font `clip_map` was last selected and measured in by a window-mode surface, so that
	// the next surface asking for the same font takes the metrics above instead of measuring.
	struct MeasuredFont {
		Bool valid = false;
		Bool monospace = false;
		Bool custom_font = false;
		Int32 size = 0;
		BaseContainer custom_description;  // only for a custom font
		Bool area_font_measures_alike = false;
		// The monospaced cell and the advances of printable ASCII, once a surface measured
		// them (a cell width below 0: not yet).
		Int32 cell_width = -1;
		std::array<Int32, 95> ascii_advances{};
	};
	MeasuredFont measured_font;
};

// The record behind a component window identifier; null for a window never created.
inline WindowData* WindowDataOf(void* windowId) {
	return static_cast<WindowData*>(windowId);
}

#endif
