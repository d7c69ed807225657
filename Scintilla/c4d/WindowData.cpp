/*
 * Gives each record its own 1 x 1, 32-bit clip map for measuring text, left null when it cannot be
 * allocated or initialised.
 */
#include "WindowData.h"

WindowData::WindowData(SciUserArea* area, ScintillaC4D* control)
	: user_area(area), editor(control), clip_map(GeClipMap::Alloc()) {
	if (clip_map && clip_map->Init(1, 1, 32) != IMAGERESULT_OK) {
		GeClipMap::Free(clip_map);
		clip_map = nullptr;
	}
}

WindowData::~WindowData() {
	GeClipMap::Free(clip_map);
}
