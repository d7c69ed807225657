// The plugin in a fresh host, a string parameter shown through the stand-in's description
// dialog with the code editor, and what the tests read back: the editor, its host colours
// and the pixels of a text range's character cells.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "../plugin/PluginFixture.h"
#include "host/canvas.h"
#include "host/description.h"
#include "host/gui.h"

class ShellTest : public PluginTest {
protected:
	// A description dialog for a parameter, opened at w x h and pumped. The host keeps a
	// parameter's view state for its next dialog: each call shows a parameter of its own
	// unless `parameterId` names one shown before.
	std::unique_ptr<host::DescriptionDialog> OpenParameter(const host::DescriptionKeywords& keywords,
		const std::string& text, Int32 w = 600, Int32 h = 400, Int32 parameterId = 0) {
		auto dialog = std::make_unique<host::DescriptionDialog>(CUSTOMGUI_SCINTILLA,
			parameterId ? parameterId : m_nextParameterId++, keywords, String(text.c_str()));
		if (!OpenSized(*dialog, w, h))
			return nullptr;
		return dialog;
	}

	// Closes the dialog as a user would; the host frees the GUI when the window goes away.
	void CloseParameter(host::DescriptionDialog& dialog) {
		dialog.Close();
		Pump();
	}

	Int32 m_nextParameterId = 1000;

	static iScintillaGui* GuiOf(const host::DescriptionDialog& dialog) {
		return dynamic_cast<iScintillaGui*>(dialog.Gui());
	}
};

// A test with one parameter dialog open, closed (and its GUI freed) when the test ends.
class OpenParameterTest : public ShellTest {
protected:
	void TearDown() override {
		if (dialog)
			CloseParameter(*dialog);
		dialog.reset();
		ShellTest::TearDown();
	}
	std::unique_ptr<host::DescriptionDialog> dialog;
};

// The language keyword of the description for a language id.
inline std::string LanguageIndex(Int32 language) {
	for (size_t i = 0; i < sizeof LANGUAGE_BY_INDEX / sizeof LANGUAGE_BY_INDEX[0]; ++i)
		if (LANGUAGE_BY_INDEX[i] == language)
			return std::to_string(i);
	return "-1";
}

// A host interface colour as 0xBBGGRR, each component moved by an offset and held to 0..255.
inline UInt32 HostColour(Int32 id, Int32 dr = 0, Int32 dg = 0, Int32 db = 0) {
	Int32 r = 0, g = 0, b = 0;
	EXPECT_TRUE(GetInterfaceColor(id, r, g, b)) << "host colour " << id;
	const auto channel = [](Int32 value, Int32 offset) { return static_cast<UInt32>(std::clamp(value + offset, 0, 255)); };
	return channel(r, dr) | channel(g, dg) << 8 | channel(b, db) << 16;
}

inline sptr_t Send(CScintillaImpl& editor, UInt32 message, uptr_t wParam = 0, sptr_t lParam = 0) {
	return editor.SendEditorMessage(message, wParam, lParam);
}

inline std::string LexerProperty(CScintillaImpl& editor, const char* key) {
	char value[256] = {};
	Send(editor, SCI_GETPROPERTY, reinterpret_cast<uptr_t>(key), reinterpret_cast<sptr_t>(value));
	return value;
}

// The window rectangle (corners inclusive) of the character cells of text positions
// [start, end) on one line.
struct CellBox {
	Int32 x1, y1, x2, y2;
};

inline CellBox CellsOf(CodeEditC4D& edit, Int32 start, Int32 end) {
	CScintillaImpl& editor = edit.m_scintilla;
	const host::Box area = host::AreaBox(edit.m_area);
	const Int32 line = static_cast<Int32>(Send(editor, SCI_LINEFROMPOSITION, static_cast<uptr_t>(start)));
	const Int32 x1 = editor.PointXFromPosition(start);
	const Int32 x2 = editor.PointXFromPosition(end);
	const Int32 y = static_cast<Int32>(Send(editor, SCI_POINTYFROMPOSITION, 0, start));
	return CellBox{area.x + x1, area.y + y, area.x + x2 - 1, area.y + y + editor.TextHeight(line) - 1};
}

// Pixels of the cells whose colour is within `tolerance` of `colour` in every channel.
inline int PixelsNear(const host::Canvas& canvas, const CellBox& cells, UInt32 colour, int tolerance = 0) {
	auto near = [tolerance](int a, UInt32 b) { return std::abs(a - static_cast<int>(b & 0xFF)) <= tolerance; };
	int count = 0;
	for (Int32 y = cells.y1; y <= cells.y2; ++y)
		for (Int32 x = cells.x1; x <= cells.x2; ++x) {
			const host::Rgba pixel = canvas.PixelAt(x, y);
			if (near(pixel.r, colour) && near(pixel.g, colour >> 8) && near(pixel.b, colour >> 16))
				++count;
		}
	return count;
}

// Pixels of the cells inked in `ink` over `background`: glyph edges blend the two, so a pixel
// counts when it lies on the blend from background to ink, at least three quarters inked.
inline int PixelsInked(const host::Canvas& canvas, const CellBox& cells, UInt32 ink, UInt32 background) {
	constexpr double LEAST_COVERAGE = 0.75;
	constexpr double MOST_COVERAGE = 1.05;
	constexpr double CHANNEL_TOLERANCE = 8.0;
	double inkChannels[3], backChannels[3], span = 0.0;
	for (int c = 0; c < 3; ++c) {
		inkChannels[c] = static_cast<double>(ink >> (8 * c) & 0xFF);
		backChannels[c] = static_cast<double>(background >> (8 * c) & 0xFF);
		span += (inkChannels[c] - backChannels[c]) * (inkChannels[c] - backChannels[c]);
	}
	if (span == 0.0)
		return 0;
	int count = 0;
	for (Int32 y = cells.y1; y <= cells.y2; ++y)
		for (Int32 x = cells.x1; x <= cells.x2; ++x) {
			const host::Rgba pixel = canvas.PixelAt(x, y);
			const double channels[3] = {double(pixel.r), double(pixel.g), double(pixel.b)};
			double along = 0.0;
			for (int c = 0; c < 3; ++c)
				along += (channels[c] - backChannels[c]) * (inkChannels[c] - backChannels[c]);
			const double coverage = along / span;
			bool onBlend = coverage >= LEAST_COVERAGE && coverage <= MOST_COVERAGE;
			for (int c = 0; c < 3 && onBlend; ++c) {
				const double blended = backChannels[c] + coverage * (inkChannels[c] - backChannels[c]);
				onBlend = std::abs(channels[c] - blended) <= CHANNEL_TOLERANCE;
			}
			if (onBlend)
				++count;
		}
	return count;
}
