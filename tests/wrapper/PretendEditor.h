/*
 * Models the editor control's per-line state so that fold and bookmark members can run against it.
 * The constructor routes every sent message to Answer, which reads and changes the per-line
 * vectors; the tests then inspect those vectors directly. Positions map to lines by dividing by
 * LineLength. The fold queries LastChild and FoldParent walk the levels vector, and the show,
 * hide, toggle and ensure-visible messages write the visible and expanded vectors. Markers are
 * kept twice, as a bit mask per line and as a handle table.
 */
#pragma once

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "RecordingEditor.h"

// A small model of the editor control's line bookkeeping, enough to watch what the fold and
// bookmark members do: every line is ten bytes long; each line has a fold level, a visible
// flag, an expanded flag and a marker mask. The fold queries follow the component's rules
// (a line belongs to a header while it is white or has a deeper level).
class PretendEditor : public RecordingEditor
{
public:
	// Position p lies on line p / 10, clamped to the document.
	static constexpr Int32 LineLength = 10;

	// Indexed by line; visible, expanded and marks are sized from levels in the constructor, so a
	// test that changes levels must keep its length.
	std::vector<Int32> levels;
	std::vector<bool> visible;
	std::vector<bool> expanded;
	std::vector<UInt32> marks;
	// Handles start at 1 and only count up, so a handle is never reused and is never 0 or -1.
	std::map<Int32, std::pair<Int32, Int32>> handles;  // handle -> (line, marker)
	Int32 caret = 0;
	Int32 nextHandle = 1;

	explicit PretendEditor(std::vector<Int32> foldLevels)
	    : levels(std::move(foldLevels)),
	      visible(levels.size(), true),
	      expanded(levels.size(), true),
	      marks(levels.size(), 0)
	{
		// Because a responder is set, the recorder sends every message here and never consults its
		// answers table.
		responder = [this](UInt32 message, uptr_t wParam, sptr_t lParam) {
			return Answer(message, static_cast<Int32>(wParam), lParam);
		};
	}

	Int32 LineCount() const { return static_cast<Int32>(levels.size()); }
	Int32 CaretLineNow() const { return caret / LineLength; }

	std::vector<Int32> HiddenLines() const
	{
		std::vector<Int32> hidden;
		for (Int32 line = 0; line < LineCount(); ++line)
			if (!visible[line])
				hidden.push_back(line);
		return hidden;
	}

	Int32 LastChild(Int32 parent, Int32 level) const
	{
		if (level == -1)
			level = levels[parent] & SC_FOLDLEVELNUMBERMASK;
		Int32 last = parent;
		while (last + 1 < LineCount())
		{
			const Int32 next = levels[last + 1];
			if (!(next & SC_FOLDLEVELWHITEFLAG) && (next & SC_FOLDLEVELNUMBERMASK) <= level)
				break;
			++last;
		}
		return last;
	}

	Int32 FoldParent(Int32 line) const
	{
		const Int32 level = levels[line] & SC_FOLDLEVELNUMBERMASK;
		for (Int32 look = line - 1; look >= 0; --look)
			if ((levels[look] & SC_FOLDLEVELHEADERFLAG) && (levels[look] & SC_FOLDLEVELNUMBERMASK) < level)
				return look;
		return -1;
	}

private:
	bool ValidLine(Int32 line) const { return line >= 0 && line < LineCount(); }

	// Clamps the range to the document; a range whose first line is past its last changes nothing.
	void SetVisible(Int32 first, Int32 last, bool show)
	{
		for (Int32 line = std::max(first, 0); line <= last && line < LineCount(); ++line)
			visible[line] = show;
	}

	sptr_t Answer(UInt32 message, Int32 w, sptr_t l)
	{
		// Both parameters arrive as Int32, so a wParam of -1 reaches the cases as -1.
		const Int32 li = static_cast<Int32>(l);
		switch (message)
		{
			case SCI_GETLINECOUNT: return LineCount();
			case SCI_LINEFROMPOSITION: return std::clamp(w / LineLength, 0, LineCount() - 1);
			case SCI_GETCURRENTPOS: return caret;
			// Moves the caret to the start of the clamped line.
			case SCI_GOTOLINE: caret = std::clamp(w, 0, LineCount() - 1) * LineLength; return 0;
			case SCI_GETFOLDLEVEL: return ValidLine(w) ? levels[w] : 0;
			// Writes use at(), so a line outside the document throws, while the reads above answer
			// 0 for it.
			case SCI_SETFOLDLEVEL: levels.at(w) = li; return 0;
			case SCI_GETLASTCHILD: return LastChild(w, li);
			case SCI_GETFOLDPARENT: return FoldParent(w);
			case SCI_SHOWLINES: SetVisible(w, li, true); return 0;
			case SCI_HIDELINES: SetVisible(w, li, false); return 0;
			case SCI_GETLINEVISIBLE: return ValidLine(w) && visible[w];
			case SCI_SETFOLDEXPANDED: expanded.at(w) = li != 0; return 0;
			case SCI_GETFOLDEXPANDED: return ValidLine(w) && expanded[w];
			case SCI_ENSUREVISIBLE:
			case SCI_ENSUREVISIBLEENFORCEPOLICY:
				// Shows the line and every fold parent above it, expanding each parent but leaving
				// the line's own expanded flag alone; the walk ends when FoldParent returns -1.
				for (Int32 line = w; line >= 0; line = FoldParent(line))
				{
					visible.at(line) = true;
					if (line != w)
						expanded[line] = true;
				}
				return 0;
			case SCI_TOGGLEFOLD:
				expanded.at(w) = !expanded[w];
				// Sets every line of the fold to the header's new state, nested collapsed folds
				// included.
				SetVisible(w + 1, LastChild(w, -1), expanded[w]);
				return 0;
			case SCI_MARKERGET: return ValidLine(w) ? marks[w] : 0;
			case SCI_MARKERADD:
				// A bad line, or a marker number outside 0 to 31, answers -1 and records nothing.
				if (!ValidLine(w) || li < 0 || li > 31)
					return -1;
				marks[w] |= 1u << li;
				handles[nextHandle] = {w, li};
				return nextHandle++;
			case SCI_MARKERDELETE:
				DeleteMarker(w, li);
				return 0;
			// Here wParam is a single marker number, and DeleteMarker ignores numbers outside 0 to
			// 31, so only that one marker is removed from every line.
			case SCI_MARKERDELETEALL:
				for (Int32 line = 0; line < LineCount(); ++line)
					DeleteMarker(line, w);
				return 0;
			case SCI_MARKERLINEFROMHANDLE:
			{
				const auto handle = handles.find(w);
				return handle == handles.end() ? -1 : handle->second.first;
			}
			case SCI_MARKERDELETEHANDLE:
			{
				const auto handle = handles.find(w);
				if (handle != handles.end())
				{
					// Clears only this handle's bit and this one handle.
					marks[handle->second.first] &= ~(1u << handle->second.second);
					handles.erase(handle);
				}
				return 0;
			}
			case SCI_MARKERNEXT:
				// Here lParam is a mask, not a marker number. The search starts at wParam (at
				// least 0) and answers -1 when no line from there on has any of the masked
				// markers.
				for (Int32 line = std::max(w, 0); line < LineCount(); ++line)
					if (marks[line] & static_cast<UInt32>(li))
						return line;
				return -1;
			case SCI_MARKERPREVIOUS:
				// Searches back from wParam; lines beyond the document are skipped rather than
				// read.
				for (Int32 line = w; line >= 0; --line)
					if (ValidLine(line) && (marks[line] & static_cast<UInt32>(li)))
						return line;
				return -1;
			default: return 0;
		}
	}

	// Clears the bit and drops every handle recorded for that line and marker, so handle lookups
	// stop finding it.
	void DeleteMarker(Int32 line, Int32 marker)
	{
		if (!ValidLine(line) || marker < 0 || marker > 31)
			return;
		marks[line] &= ~(1u << marker);
		for (auto it = handles.begin(); it != handles.end();)
		{
			if (it->second.first == line && it->second.second == marker)
				it = handles.erase(it);
			else
				++it;
		}
	}
};
