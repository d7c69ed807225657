// The editor as the host sees it (SciUserArea) and the blank area that gives the custom GUI's
// scroll group the height of the whole text (ScrolUserArea).
#ifndef SCIUSERAREA_H
#define SCIUSERAREA_H

#include "c4d.h"

class CScintillaImpl;
class SurfaceC4D;
struct WindowData;

class SciUserArea : public GeUserArea {
public:
	SciUserArea(Int32 gadgetId, CScintillaImpl* wrapper, WindowData* windowData);
	~SciUserArea() override;

	Bool Init() override { return true; }
	Bool InitValues() override { return true; }
	Bool GetMinSize(Int32& w, Int32& h) override;
	void Sized(Int32 w, Int32 h) override;
	void DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer& msg) override;
	Bool InputEvent(const BaseContainer& msg) override;
	Bool CoreMessage(Int32 id, const BaseContainer& msg) override;
	Int32 Message(const BaseContainer& msg, BaseContainer& result) override;

	Int32 m_gadgetId;
	CScintillaImpl* m_wrapper;
	WindowData* m_windowData;
	SurfaceC4D* m_surface = nullptr;
	Int32 m_minWidth = 48;
	Int32 m_minHeight = 12;
	Int32 m_width = 48;
	Int32 m_height = 12;

private:
	// Whether the focus goes to the editor's completion list as its pop-up opens.
	Bool ListTakesFocus();
};

class ScrolUserArea : public GeUserArea {
public:
	explicit ScrolUserArea(CScintillaImpl* wrapper) : m_wrapper(wrapper) {}

	Bool GetMinSize(Int32& w, Int32& h) override;
	void Sized(Int32 w, Int32 h) override;
	void DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer& msg) override;

	CScintillaImpl* m_wrapper;
	Int32 m_width = 0;
	Int32 m_height = 0;
};

#endif
