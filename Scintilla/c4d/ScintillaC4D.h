// The editing component made concrete for the host: a ScintillaBase whose platform duties
// (scroll bars, clipboard, focus, timers, mouse capture, popup menu, call tips) are answered
// through host calls, plus the editor state the rest of the port keeps beside the component.
#ifndef SCINTILLAC4D_H
#define SCINTILLAC4D_H

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "c4d.h"

#include "Platform.h"
#include "Scintilla.h"
#include "ILexer.h"
#include "SplitVector.h"
#include "Partitioning.h"
#include "RunStyles.h"
#include "ContractionState.h"
#include "CellBuffer.h"
#include "CallTip.h"
#include "KeyMap.h"
#include "Indicator.h"
#include "XPM.h"
#include "LineMarker.h"
#include "Style.h"
#include "AutoComplete.h"
#include "ViewStyle.h"
#include "CharClassify.h"
#include "Decoration.h"
#include "Document.h"
#include "Selection.h"
#include "PositionCache.h"
#include "Editor.h"
#include "ScintillaBase.h"

class CScintillaImpl;
class SciUserArea;
class SearchReplaceDialog;

// One entry of the COFFEE symbol table.
struct CoffeeSymbol {
	String name;
	Int32 value;
};

// Bits of ScintillaC4D::m_flags.
enum ScintillaViewFlag : Int32 {
	SCIFLAG_STYLE_COLOURS_RESTORED = 0x01,
	SCIFLAG_LINE_NUMBERS = 0x02,
	SCIFLAG_HIDE_FOLD = 0x04,
	SCIFLAG_BUFFERED_DRAW = 0x08,
	SCIFLAG_BUSY = 0x10,
	SCIFLAG_MINIMAL_MODE = 0x20,
	SCIFLAG_CUSTOM_FONT = 0x40,
};

// Ids of the scroll reports the control sends to its parent dialog.
constexpr Int32 SCIREPORT_VERTICAL_POS = FourCC("svsp");
constexpr Int32 SCIREPORT_HORIZONTAL_POS = FourCC("shsp");
constexpr Int32 SCIREPORT_SCROLL_RANGE = FourCC("mosb");
// Every editor area reports its changes with the same action id; the action also names the
// area's own gadget under this key, so that a dialog with two editors knows which one spoke.
constexpr Int32 SCIREPORT_ACTION_GADGET = FourCC("mesg");

// The colour swatches of the selection-colour report take these indicators in turn, under
// the text. They stay clear of mark all (8, 9), the occurrence highlight (10) and the
// misspelt words (13), so that no swatch restyles or clears a mark, nor the other way round.
constexpr Int32 SWATCH_FIRST_INDICATOR = 14;
constexpr Int32 SWATCH_LAST_INDICATOR = 23;

// The COFFEE engine's error handlers: the first prints the error with its line in the
// document (the user data: the selection's first and last line, two Int32); the second
// ignores errors.
Int32 CoffeeErrorCallback(void* lines, BaseContainer& error);
Int32 SilentCoffeeErrorCallback(void* unused, BaseContainer& error);

// A line number typed into the input box (Goto, Ctrl+G): a whole number of any size gives its
// line (the number minus 1, held to the Int32 range, so a number no text reaches stays out
// of range instead of wrapping); anything else is no number and leaves `line` alone.
enum class LineAnswer { Number, NotANumber };
LineAnswer LineOfAnswer(const String& answer, Int32& line);

// The component's own popup items are offered under this base id plus the command number.
constexpr Int32 SCI_POPUP_ID_BASE = 901000;

class ScintillaC4D : public Scintilla::ScintillaBase {
public:
	explicit ScintillaC4D(CScintillaImpl* wrapper);
	~ScintillaC4D() override;

	GeDialog* m_parentDialog = nullptr;
	CScintillaImpl* m_wrapper;
	std::vector<CoffeeSymbol> m_coffeeSymbols;
	BaseContainer m_popupMenu;
	Bool m_mouseCapture = false;
	// ShownPartOfLine's layout and the length its arrays hold, kept so that each call does not
	// allocate one anew.
	std::unique_ptr<Scintilla::LineLayout> m_shownPartLayout;
	Int32 m_shownPartCapacity = 0;
	String m_moduleWords;
	String m_classWords;
	String m_functionWords;
	BaseContainer m_fontDescription;
	Int32 m_language = 0;
	Int32 m_cursorId = 0;
	Int32 m_wrapMode = 0;
	Int32 m_monospace = 1;
	Int32 m_swatchStart[255];
	Int32 m_swatchEnd[255];
	Int32 m_nextSwatchIndicator = SWATCH_FIRST_INDICATOR;
	// -1 marks a style whose colour the saved view state did not carry.
	Int32 m_styleColors[STYLE_MAX + 1] = {};
	Int32 m_autoCompleteMinChars = 2;
	Int32 m_flags = SCIFLAG_BUFFERED_DRAW;
	Bool m_highlightOccurrences = false;
	// Set by the first paint: from then on the user has seen the view.
	Bool m_painted = false;

	Bool HasFlag(Int32 flag) const { return (m_flags & flag) != 0; }
	void SetFlag(Int32 flag, Bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

	// The component's message procedure: the single road for every editor message.
	sptr_t WndProc(unsigned int message, uptr_t wParam, sptr_t lParam) override;

	// Host input reaching the editor area: keys, shortcuts, typing aids, mouse and wheel.
	Bool HandleInputEvent(const BaseContainer& msg, SciUserArea* area);
	// The editor's Ctrl shortcuts (Ctrl held alone): 1 when `key` is one and was carried out.
	Int32 HandleShortcut(Int32 key, const BaseContainer& msg);
	// The host asks the editor area which cursor to show.
	Int32 HandleCursorInfo(const BaseContainer& msg, BaseContainer& result, SciUserArea* area);

	// Opens the shared find and replace dialog on this editor (mode 0 find, 1 replace), or
	// points an open one at it; nothing in minimal mode. Always 0.
	Int32 OpenSearchReplaceDialog(Int32 mode);
	// Marks the misspelt words of the comments; answers the spell check's result.
	Int32 SpellCheckComments();

	// The context menu at (x, y) in screen coordinates: built, shown, and the chosen command
	// carried out before it returns; always true.
	Bool ShowContextMenu(Int32 x, Int32 y);

	// Runs `change`, which may lay the text out again (fonts, zoom, wrapping, margins, the
	// window's size), as one change of the view, whatever it nests: a caret the view showed
	// stays in view with the least scrolling; otherwise the character at the view's top-left
	// corner stays in the top row, at the left edge where the lines are not wrapped.
	void ChangeLayout(const std::function<void()>& change);
	// Runs `change`, which may choose another font for the text (monospace, the custom font):
	// when it did, the text is measured again, as a change of the layout.
	void ChangeFont(const std::function<void()>& change);

	// Saved view state: written for the host's layout-data request, read back at allocation.
	Bool WriteState(BaseContainer& state);
	Bool ReadState(const BaseContainer& state);

	// Puts the component into a language (negative: the current one): lexer, properties,
	// keyword lists and completion defaults.
	Bool SetupLanguage(Int32 language);
	// The lexer, property and keyword part of one language's set-up.
	Bool SetupText();
	Bool SetupPython();
	Bool SetupCpp();
	Bool SetupSeExpr();
	Bool SetupErrorList();
	Bool SetupCoffee();
	Bool SetupRegExp();
	// Runs the selected Python text and calls its first function (Python Execute): 1 when the
	// text was handed to the host's Python, 0 when there was nothing to run.
	Int32 ExecutePython();
	// Asks Python for the names of the host's c4d modules and of the text's classes and
	// functions and gives them to the completion words and the lexer (keyword sets 1, 4 and 6).
	// A negative language means the editor's; 1 after a build, 0 for a language other than
	// Python.
	Int32 BuildSymbols(Int32 language);
	// Per-style text colours from the host's interface colours (source: area or dialog).
	void ApplyStyleColours(GeUserArea* source);
	void ApplyStyleColours(GeDialog* source);
	// Default text, background, selection, caret and margin colours, the restored style
	// colours and the Reg.Exp. colours.
	void ApplyThemeColours(GeUserArea* source);
	void ApplyThemeColours(GeDialog* source);

	// The selected text, its length in characters (0 for an empty selection) and the 1-based
	// lines of the selection's start and end (set also for an empty selection).
	Int32 GetSelectionTextAndLines(String& text, Int32& firstLine, Int32& lastLine);
	// The same for the commands that hand the selection to Python or COFFEE: the text they run,
	// without the byte-order mark that starts the document; lines and columns of its errors are
	// those of the text without it.
	Int32 GetSelectionToRun(String& code, Int32& firstLine, Int32& lastLine);
	// The whole document read the same way; false when there is no memory for it.
	Bool GetDocumentToRun(String& code);
	// Compiles the selection and calls its first function definition, printing the call and
	// its result; false when nothing was called.
	Bool ExecuteCoffee();
	// Ctrl+Q: the host colour of the selected colour id (a COFFEE expression), printed, and
	// the selection hatched in it.
	Bool ReportSelectionColor();
	// Fills m_coffeeSymbols from the host's "coffeesymbols.h" while it is empty.
	Bool LoadCoffeeSymbols();

	// Makes `ranges` (caret, anchor) the selections, the last one the main one, as a set
	// selection followed by an added selection for each further range would. The ranges must
	// come in ascending order without overlapping: the component's added selection trims
	// every existing range against the new one, which for a select all of many matches costs
	// the square of their number, and such ranges would come out of it unchanged. Nothing
	// for an empty list.
	void SetOrderedSelections(const std::vector<std::pair<Int32, Int32>>& ranges);

	// The bytes [start, end) of document line `line` that the text area shows in the display
	// lines from the top one down to `lastDisplayLine` (which may lie below the view), at the
	// current horizontal scroll: the characters that the area's left and right edges cut are
	// included. Only the line's text up to that part is measured, so that a line of megabytes
	// costs what its shown part does. Empty when none of the line lies in those display lines.
	void ShownPartOfLine(Int32 line, Int32 lastDisplayLine, Int32& start, Int32& end);

	// Passes one message to the wrapper's send operation; -1 without a wrapper.
	sptr_t SendToWrapper(unsigned int message, uptr_t wParam, sptr_t lParam);

	// Inserts clipboard text at a selection position as one paste would: a column for the
	// text of a rectangular copy, otherwise the text as it is, its line ends the document's.
	void InsertClipboardText(const char* text, Int32 length, Scintilla::SelectionPosition at,
		Bool rectangular);

	// Forwarders to the component's protected members that the host areas drive.
	void PaintArea(Scintilla::Surface* surface, Scintilla::PRectangle area);
	// Reports the first visible line to the parent again (the scroll group's bar follows it).
	void ReportVerticalPosition() { SetVerticalScrollPos(); }
	void SizeChanged() { ChangeSize(); }
	void ScrollToLine(Int32 line) { ScrollTo(line); }
	void ScrollHorizontallyTo(Int32 xPos) { HorizontalScrollTo(xPos); }
	Scintilla::PRectangle ClientRectangle() { return GetClientRectangle(); }
	Int32 TopLine() const { return topLine; }
	Int32 HorizontalOffset() const { return xOffset; }
	Int32 LinesOnScreenCount() { return LinesOnScreen(); }
	Int32 LineHeight() const { return vs.lineHeight; }
	Int32 DocumentLineCount() { return pdoc->LinesTotal(); }
	Int32 KeyDownCommand(Int32 key, Int32 modifiers, bool* consumed) {
		return KeyDown(key, (modifiers & SCMOD_SHIFT) != 0, (modifiers & SCMOD_CTRL) != 0,
			(modifiers & SCMOD_ALT) != 0, consumed);
	}
	void InsertCharacters(const char* utf8, unsigned int length) {
		AddCharUTF(const_cast<char*>(utf8), length);
	}
	void MouseDown(Scintilla::Point pt, unsigned int time, Bool shift, Bool ctrl, Bool alt) {
		ButtonDown(pt, time, shift, ctrl, alt);
	}
	void MouseMove(Scintilla::Point pt) { ButtonMove(pt); }
	void MouseUp(Scintilla::Point pt, unsigned int time, Bool ctrl) { ButtonUp(pt, time, ctrl); }
	void FocusChanged(Bool focus) { SetFocusState(focus); }
	void ContextMenuAt(Scintilla::Point pt) { ContextMenu(pt); }
	void RunPopupCommand(Int32 command) { Command(command); }
	Bool AutoCompleteActive() { return ac.Active(); }
	Scintilla::AutoComplete& AutoCompleteList() { return ac; }
	Scintilla::Window& MainWindow() { return wMain; }
	Scintilla::Window& CallTipWindow() { return ct.wCallTip; }
	Scintilla::Window& CallTipTextWindow() { return ct.wDraw; }

protected:
	void Initialise() override {}
	void Finalise() override {}
	void ScrollText(int linesToMove) override;
	void UpdateSystemCaret() override {}
	void SetVerticalScrollPos() override;
	void SetHorizontalScrollPos() override;
	bool ModifyScrollBars(int nMax, int nPage) override;
	void Copy() override;
	void Paste() override;
	// The component's report of each move of the caret or the selection (the port reports the
	// moves the component leaves out): one not typed ends an open completion list.
	void ClaimSelection() override;
	void NotifyChange() override {}
	void NotifyFocus(bool focus) override;
	void NotifyParent(Scintilla::SCNotification scn) override;
	void CopyToClipboard(const Scintilla::SelectionText& selectedText) override;
	// A search that ignores case in a UTF-8 document folds the letters of every script, as
	// the regular-expression hook's caseless matching and the plugin's own plain walk do.
	Scintilla::CaseFolder* CaseFolderForEncoding() override;
	void StartDrag() override;
	void SetTicking(bool on) override;
	bool SetIdle(bool on) override;
	void SetMouseCapture(bool on) override { m_mouseCapture = on; }
	bool HaveMouseCapture() override { return m_mouseCapture; }
	sptr_t DefWndProc(unsigned int message, uptr_t wParam, sptr_t lParam) override;
	void CreateCallTipWindow(Scintilla::PRectangle rc) override;
	void AddToPopUp(const char* label, int command = 0, bool enabled = true) override;
	// Enter with a completion list that has nothing to complete breaks the line; the keys that
	// build indentation follow the tabs or blanks the text already uses.
	int KeyCommand(unsigned int iMessage) override;
	// A typed character: an open completion list follows it.
	void AddCharUTF(char* s, unsigned int len, bool treatAsDBCS = false) override;
	// Every change to the document passes here, whatever made it: one that was not typed ends
	// an open completion list, whose Enter would otherwise put the chosen word over everything
	// from where the list began to the caret.
	void NotifyModified(Scintilla::Document* document, Scintilla::DocModification mh, void* userData) override;

private:
	// Set while a typed key (a character, Tab, Backspace) changes the text.
	Bool m_typing = false;
	// Whether Enter should end the completion list and break the line instead of choosing:
	// in a comment or a string, or when the chosen word would replace the typed one unchanged.
	bool EnterEndsCompletionList();
	// Tabs or blanks for new indentation: those of the nearest indented line to the caret's,
	// or `languageDefault` in a text without indented lines.
	bool IndentsWithTabs(bool languageDefault);
	// One message through the wrapper (so that it sees it), straight to the component
	// without one.
	sptr_t SendThroughWrapper(unsigned int message, uptr_t wParam, sptr_t lParam);
	Bool DispatchInputEvent(const BaseContainer& msg, SciUserArea* area);
	// A key typed over a selection that wraps it or toggles its comments: true when it acted.
	Bool ApplyTypingAid(char typed);
	// Ctrl+G: asks for a line number and moves the caret there.
	void GoToLineAsked();
	// Ctrl+Space: the COFFEE names of a selected number, else the completion list.
	void CompleteAtCaret();
	void ListCoffeeSymbolsWithValue(Int32 value);
	// The context menu's submenus for the editor's current state.
	BaseContainer ToolsMenu() const;
	BaseContainer LanguageMenu() const;
	BaseContainer SettingsMenu() const;
	// Carries out one chosen menu command of the program's own (other ids do nothing).
	void RunMenuCommand(Int32 command);
	// The main selection as text; empty for an empty selection or when no buffer was had.
	String SelectedText();
	// "Style Color": reports the style under the selection start and lets the user recolour it.
	void ChooseStyleColour();
	// "Color": shows the host interface colour of an id the user gives.
	void ShowColourOfId();
	// "Goto": asks for a line number, offering the first line.
	void GoToLineFromMenu();
	// Sends one scroll report to the parent dialog's message handler.
	Bool ReportToParent(const BaseContainer& report);

	// Whether a message lays the text out again: it is then a change of the layout.
	bool LaysTextOutAgain(unsigned int message, uptr_t wParam, sptr_t lParam) const;
	// The view before a change of the layout, in terms of the text.
	struct ViewPlace {
		// The character at the top row's left edge (the row's last position when it ends
		// before the edge).
		Int32 topLeft = 0;
		// The character at the left edge of the topmost row that reaches it, with how far into
		// it the edge lies as a part of its width; invalid in an unscrolled view and in a wrapped
		// one, whose rows start wherever the wrapping breaks a line: unwrapped, such a view
		// shows the lines from their start.
		Int32 leftEdge = INVALID_POSITION;
		Scintilla::XYPOSITION leftEdgeInside = 0;
		// The horizontal offset in average character widths, when no row reaches the edge.
		Scintilla::XYPOSITION leftColumns = 0;
		Bool caretShown = false;
	};
	ViewPlace TakeViewPlace();
	void RestoreViewPlace(const ViewPlace& before);
	// A position's distance from its row's start, in pixels.
	Scintilla::XYPOSITION TextX(Int32 position);
	// What a scroll, a click, a caret move or an edit between layout changes alters: the scroll
	// position, the character at the top-left corner, the selection and the text's length and
	// lines. (The place kept addresses the view as it is after an edit that keeps all of them.)
	struct ViewShown {
		Int32 topLine = 0;
		Int32 xOffset = 0;
		Int32 topLeft = 0;
		Int32 caret = 0;
		Int32 anchor = 0;
		Int32 selections = 0;
		Int32 length = 0;
		Int32 lines = 0;
		bool operator==(const ViewShown& other) const;
	};
	ViewShown CurrentViewShown();
	// Layout changes with nothing else in between are one series: each lays the text out from
	// the place taken before the first, so that a change and its reverse (zoom in and out, wrap
	// on and off) return to the view they started from, and no step drifts by its rounding.
	Bool m_seriesPlaceKept = false;
	ViewPlace m_seriesPlace;
	ViewShown m_seriesEnd;
	Int32 m_layoutChangeDepth = 0;
};

// The shared find and replace dialog, null while there is none.
extern SearchReplaceDialog* g_searchReplaceDialog;

// Clears the shared dialog pointer (plugin start).
void ResetSearchReplaceDialog();
// Destroys the shared dialog if there is one (and one whose window was destroyed before):
// 1 when there was a shared dialog, 0 otherwise.
Int32 FreeSearchReplaceDialog();
// A dialog whose window was destroyed stops being the shared one; it is freed at the next
// request or at plugin end, never inside its own handling.
void RetireSearchReplaceDialog(SearchReplaceDialog* dialog);

#endif
