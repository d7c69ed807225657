// The editor's context menu: the component's own edit items, then the "Tools", "Language" and
// "Settings" submenus, shown as a host popup menu; the chosen command runs before the menu
// call returns.
#include "ScintillaC4D.h"

#include "ScintillaImpl.h"
#include "String4DHelper.h"
#include "WindowData.h"

using namespace Scintilla;

namespace {

constexpr Int32 MENU_TITLE = 1;
constexpr Int32 MENU_SEPARATOR = 0;

// The program's own menu commands.
enum MenuCommand : Int32 {
	MENU_TOOLS = 900002,
	MENU_SETTINGS = 900003,
	MENU_COLOR = 900004,
	MENU_GOTO = 900005,
	MENU_LANGUAGE = 900006,
	MENU_LINE_NUMBERS = 900007,
	MENU_HIDE_FOLD = 900018,
	MENU_STYLE_COLOR = 900019,
	MENU_FIND = 900020,
	MENU_REPLACE = 900021,
	MENU_LINE_WRAP = 900022,
	MENU_SPELL_CHECK = 900024,
	MENU_PYTHON_EXECUTE = 900025,
	MENU_COFFEE_EXECUTE = 900026,
	MENU_BUILD_SYMBOLS = 900028,
	MENU_MONOSPACED_FONT = 900029,
	MENU_CUSTOM_FONT = 900030,
};

// Host icons of the menu.
enum MenuIcon : Int32 {
	ICON_TOOLS = 5675,
	ICON_COFFEE = 5675,
	ICON_PYTHON = 1022749,
	ICON_OTHER_LANGUAGE = 5613,
	ICON_SPELL_CHECK = 5613,
	ICON_SETTINGS = 300000188,
	ICON_GOTO = 300000139,
	ICON_COLOR = 300000159,
	ICON_FIND = 300000255,
};

constexpr Int32 LANGUAGE_PYTHON = 2;
constexpr Int32 LANGUAGE_COFFEE = 102;

struct LanguageItem {
	Int32 command;
	const char* label;
	Int32 language;
};

constexpr LanguageItem LANGUAGE_ITEMS[] = {
	{900009, "Text", 0},
	{900010, "C++", 3},
	{900011, "COFFEE", LANGUAGE_COFFEE},
	{900012, "Python", LANGUAGE_PYTHON},
	{900013, "HTML", 4},
	{900014, "SeExpr", 6},
	{900015, "ErrorList", 10},
	{900016, "Reg.Exp.", 105},
	{900017, "Lua", 15},
};

constexpr Int32 WRAP_NONE = 0;
constexpr Int32 WRAP_WORD = 1;
constexpr Int32 LINE_NUMBER_MARGIN = 0;
constexpr Int32 FOLD_MARGIN = 2;
constexpr Int32 FOLD_MARGIN_WIDTH = 14;
// Line-number margin width before the line count is known, for an editor without a window record.
constexpr Int32 PROVISIONAL_LINE_NUMBER_WIDTH = 22;
// The colour chooser works in the document's colour space.
constexpr Int32 COLOR_CHOOSER_FLAGS = DR_COLORFIELD_ICC_BASEDOC;
// Room the selected text's buffer gets beyond its terminating zero.
constexpr Int32 SELECTION_BUFFER_SLACK = 4;

String MenuLabel(const char* text, Int32 icon = 0, bool checked = false) {
	String label(text);
	if (icon)
		label += String("&i") + String::IntToString(icon) + "&";
	if (checked)
		label += "&c&";
	return label;
}

// A component colour (0xBBGGRR) as the chooser's 0..1 components, and back.
Vector ColourToVector(Int32 r, Int32 g, Int32 b) {
	return Vector(r / 255.0, g / 255.0, b / 255.0);
}

Int32 ColourChannel(Float64 value) {
	return static_cast<Int32>(static_cast<Int64>(value * 255) & 0xFF);
}

Int32 VectorToColour(const Vector& colour) {
	return ColourChannel(colour.x) | ColourChannel(colour.y) << 8 | ColourChannel(colour.z) << 16;
}

}  // namespace

Bool ScintillaC4D::ShowContextMenu(Int32 x, Int32 y) {
	m_popupMenu.FlushAll();
	m_popupMenu.SetString(MENU_TITLE, String("Menu"));
	ContextMenu(Point(x, y));
	// Appended, never set: the component's own separators also sit under id 0.
	m_popupMenu.InsData(MENU_SEPARATOR, GeData(String()));
	const Bool minimal = HasFlag(SCIFLAG_MINIMAL_MODE);
	if (!minimal)
		m_popupMenu.SetContainer(MENU_TOOLS, ToolsMenu());
	m_popupMenu.SetContainer(MENU_LANGUAGE, LanguageMenu());
	if (!minimal)
		m_popupMenu.SetContainer(MENU_SETTINGS, SettingsMenu());

	const Int32 chosen = ShowPopupMenu(nullptr, x, y, m_popupMenu, 0, nullptr);
	RunMenuCommand(chosen);
	// The component's items carry their command number above the base; the program's own ids
	// and a cancelled menu give a negative number, which the component ignores.
	Command(chosen - SCI_POPUP_ID_BASE);
	return true;
}

BaseContainer ScintillaC4D::ToolsMenu() const {
	BaseContainer tools;
	tools.SetString(MENU_TITLE, MenuLabel("Tools", ICON_TOOLS));
	tools.SetString(MENU_GOTO, MenuLabel("Goto", ICON_GOTO));
	tools.SetString(MENU_COLOR, MenuLabel("Color", ICON_COLOR));
	tools.SetString(MENU_STYLE_COLOR, MenuLabel("Style Color", ICON_COLOR));
	tools.SetString(MENU_FIND, MenuLabel("Find", ICON_FIND));
	tools.SetString(MENU_REPLACE, MenuLabel("Replace", ICON_FIND));
	tools.SetString(MENU_SPELL_CHECK, MenuLabel("Spell Check Comments", ICON_SPELL_CHECK));
	if (m_language == LANGUAGE_PYTHON)
		tools.SetString(MENU_PYTHON_EXECUTE, MenuLabel("Python Execute", ICON_PYTHON));
	if (m_language == LANGUAGE_COFFEE)
		tools.SetString(MENU_COFFEE_EXECUTE, MenuLabel("COFFEE Execute", ICON_COFFEE));
	tools.SetString(MENU_BUILD_SYMBOLS, MenuLabel("Build Symbols for AutoComplete.", ICON_PYTHON));
	return tools;
}

BaseContainer ScintillaC4D::LanguageMenu() const {
	const Int32 icon = m_language == LANGUAGE_COFFEE ? ICON_COFFEE
		: m_language == LANGUAGE_PYTHON ? ICON_PYTHON : ICON_OTHER_LANGUAGE;
	BaseContainer languages;
	languages.SetString(MENU_TITLE, MenuLabel("Language", icon));
	for (const LanguageItem& item : LANGUAGE_ITEMS)
		languages.SetString(item.command, MenuLabel(item.label, 0, item.language == m_language));
	return languages;
}

BaseContainer ScintillaC4D::SettingsMenu() const {
	BaseContainer settings;
	settings.SetString(MENU_TITLE, MenuLabel("Settings", ICON_SETTINGS));
	settings.SetString(MENU_LINE_NUMBERS, MenuLabel("Line Numbers", 0, HasFlag(SCIFLAG_LINE_NUMBERS)));
	settings.SetString(MENU_HIDE_FOLD, MenuLabel("Hide Fold", 0, HasFlag(SCIFLAG_HIDE_FOLD)));
	settings.SetString(MENU_LINE_WRAP, MenuLabel("Line Wrap", 0, m_wrapMode > 0));
	settings.SetString(MENU_MONOSPACED_FONT, MenuLabel("Monospaced Font", 0, m_monospace > 0));
	settings.SetString(MENU_CUSTOM_FONT, MenuLabel("Custom Font", 0, HasFlag(SCIFLAG_CUSTOM_FONT)));
	return settings;
}

void ScintillaC4D::RunMenuCommand(Int32 command) {
	if (!m_wrapper)
		return;
	CScintillaImpl& editor = *m_wrapper;
	for (const LanguageItem& item : LANGUAGE_ITEMS) {
		if (item.command != command)
			continue;
		if (item.language != m_language) {
			m_language = item.language;
			SetupLanguage(-1);
			editor.Colourise(0, -1);
		}
		return;
	}
	switch (command) {
	case MENU_LINE_NUMBERS:
		// The provisional width and the one for the line count are one change of the view.
		ChangeLayout([&] {
			SetFlag(SCIFLAG_LINE_NUMBERS, !HasFlag(SCIFLAG_LINE_NUMBERS));
			if (HasFlag(SCIFLAG_LINE_NUMBERS)) {
				const WindowData* record = WindowDataOf(wMain.GetID());
				editor.SetMarginWidthN(LINE_NUMBER_MARGIN,
					record ? static_cast<Int32>(record->font_size / 2) : PROVISIONAL_LINE_NUMBER_WIDTH);
				editor.UpdateLineNumberMarginWidth();
			} else {
				editor.SetMarginWidthN(LINE_NUMBER_MARGIN, 0);
			}
		});
		break;
	case MENU_HIDE_FOLD:
		SetFlag(SCIFLAG_HIDE_FOLD, !HasFlag(SCIFLAG_HIDE_FOLD));
		editor.SetMarginWidthN(FOLD_MARGIN, HasFlag(SCIFLAG_HIDE_FOLD) ? 0 : FOLD_MARGIN_WIDTH);
		break;
	case MENU_LINE_WRAP:
		m_wrapMode = editor.GetWrapMode() == WRAP_NONE ? WRAP_WORD : WRAP_NONE;
		editor.SetWrapMode(m_wrapMode);
		break;
	case MENU_MONOSPACED_FONT:
		ChangeFont([this] { m_monospace = m_monospace == 0 ? 1 : 0; });
		break;
	case MENU_CUSTOM_FONT:
		ChangeFont([this] {
			if (HasFlag(SCIFLAG_CUSTOM_FONT))
				SetFlag(SCIFLAG_CUSTOM_FONT, false);
			else if (GeChooseFont(&m_fontDescription))
				SetFlag(SCIFLAG_CUSTOM_FONT, true);
		});
		break;
	case MENU_STYLE_COLOR:
		ChooseStyleColour();
		break;
	case MENU_COLOR:
		ShowColourOfId();
		break;
	case MENU_GOTO:
		GoToLineFromMenu();
		break;
	case MENU_FIND:
		OpenSearchReplaceDialog(0);
		break;
	case MENU_REPLACE:
		OpenSearchReplaceDialog(1);
		break;
	case MENU_SPELL_CHECK:
		SpellCheckComments();
		break;
	case MENU_COFFEE_EXECUTE:
		ExecuteCoffee();
		break;
	case MENU_PYTHON_EXECUTE:
		ExecutePython();
		break;
	case MENU_BUILD_SYMBOLS:
		// The editor's own language, so that the symbol build refuses text that is not Python
		// instead of replacing its keyword lists with Python's.
		BuildSymbols(-1);
		break;
	default:
		break;
	}
}

Int32 ScintillaC4D::SpellCheckComments() {
	if (!m_wrapper)
		return 0;
	SearchOptions options = SpellCheckOptions();
	return m_wrapper->SpellCheck(options);
}

String ScintillaC4D::SelectedText() {
	if (!m_wrapper || SelectionStart().Position() == SelectionEnd().Position())
		return String();
	const Int32 size = m_wrapper->GetSelText(nullptr);
	char* buffer = size > 0 ? NewMemClear(char, size + SELECTION_BUFFER_SLACK) : nullptr;
	if (!buffer)
		return String();
	m_wrapper->GetSelText(buffer);
	String text(buffer, size - 1, STRINGENCODING_UTF8);
	DeleteMem(buffer);
	return text;
}

void ScintillaC4D::ChooseStyleColour() {
	CScintillaImpl& editor = *m_wrapper;
	const String text = SelectedText();
	const Int32 style = editor.GetStyleAt(SelectionStart().Position());
	const Int32 colour = static_cast<Int32>(editor.StyleGetFore(style));
	PrintString(text, " -> ", style, String(" #") + ToHexString(static_cast<UInt32>(colour)));
	Vector chosen = ColourToVector(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
	if (GeChooseColor(&chosen, COLOR_CHOOSER_FLAGS))
		editor.StyleSetFore(style, static_cast<UInt32>(VectorToColour(chosen)));
}

void ScintillaC4D::ShowColourOfId() {
	String text;
	Int32 firstLine = 0;
	Int32 lastLine = 0;
	GetSelectionToRun(text, firstLine, lastLine);
	Int32 id = -1;
	if (!text.Content() && RenameDialog(&text)) {
		// A text that is not a number names no colour, not the colour 0.
		Bool notNumber = true;
		const Int32 typed = text.ToInt32(&notNumber);
		if (!notNumber)
			id = typed;
	}
	// The id is a COFFEE expression; without an engine only a number typed into the input box
	// names a colour.
	AutoAlloc<Coffee> engine;
	if (!engine) {
		GePrint(String(" ! cof "));
	} else {
		engine->SetErrorHandler(SilentCoffeeErrorCallback, nullptr);
		if (!engine->CompileCode(String(" get_id(id){  return ") + text + String("; } "))) {
			GePrint(String(" ! compile "));
		} else if (VALUE* function = engine->FindFunction(String("get_id"))) {
			GeData result;
			const GeData none;
			// A failed run or a value that is no whole number gives no id: reading it as one
			// would look up the colour 0.
			if (!engine->ExecuteFunction(function, &result, &none)) {
				String error;
				engine->GetLastError(&error, nullptr, nullptr);
				PrintString(text, " ! ", error);
				return;
			}
			if (result.GetType() != DA_LONG) {
				PrintString(text, " = ", result, " ! not a colour id");
				return;
			}
			id = result.GetInt32();
			PrintString(text, " = ", id, ";");
		} else {
			GePrint(String("! func"));
		}
	}
	Int32 r = 0, g = 0, b = 0;
	if (id >= 0 && m_parentDialog && m_parentDialog->GetColorRGB(id, r, g, b)) {
		PrintString(id, r, g, b);
		Vector colour = ColourToVector(r, g, b);
		GeChooseColor(&colour, COLOR_CHOOSER_FLAGS);
	} else {
		GePrint(String(" ! GetColor "));
	}
}

void ScintillaC4D::GoToLineFromMenu() {
	CScintillaImpl& editor = *m_wrapper;
	String answer(" 1 ");
	if (!RenameDialog(&answer))
		return;
	// A number too large for an Int32 is still a number, of a line the text does not have.
	Int32 line = 0;
	if (LineOfAnswer(answer, line) == LineAnswer::NotANumber)
		line = 0;
	else if (line < 0 || line >= editor.GetLineCount())
		return;
	editor.GotoLineEnsureVisible(line);
}
