/*
 * Embeds one registered custom GUI in a dialog. CreateLayout finds the plugin and its function
 * library, turns keyword text into a settings container checked against the GUI's property table,
 * allocates the GUI and attaches it as a sub-dialog under the parameter id. Values travel as
 * strings through the library's SetData and GetData, and each action the GUI reports is logged
 * together with the value fetched at that moment. Freeing the GUI saves its view data per GUI id
 * and parameter id, which the next BuildSettings feeds back; a reset hook empties those saved
 * views.
 */
#include "host/description.h"

#include "host/world.h"

#include "gui_state.h"

#include <cerrno>
#include <cstdlib>
#include <map>

namespace host
{
namespace
{

using ViewKey = std::pair<Int32, Int32>;

// The static initialiser runs once, so the reset hook is registered a single time, on first use of
// the map.
std::map<ViewKey, BaseContainer>& SavedViews()
{
  static std::map<ViewKey, BaseContainer> views;
  static const bool hooked = [] {
    AddResetHook([] { views.clear(); });
    return true;
  }();
  (void)hooked;
  return views;
}

void Complain(const std::string& text) { GePrint(String(("description: " + text).c_str())); }

// Only complete base-10 text that fits Int32 succeeds. "12" parses, while "12px", "3000000000" and
// "" fail, and the value is left untouched on failure.
bool ParseInteger(const std::string& text, Int32& value)
{
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < -2147483647LL - 1 || parsed > 2147483647LL) return false;
  value = static_cast<Int32>(parsed);
  return true;
}

// Empty text and trailing characters fail: "1.5" parses, "1.5x" does not. The value is written
// even when the parse fails.
bool ParseReal(const std::string& text, Float64& value)
{
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && *end == '\0';
}

// The scan stops at CUSTOMTYPE_END and skips entries without an ident. A null table finds nothing.
const CustomProperty* FindProperty(const CustomProperty* table, const std::string& name)
{
  for (; table && table->type != CUSTOMTYPE_END; ++table)
    if (table->ident && name == table->ident) return table;
  return nullptr;
}

}  // namespace

// A library is accepted only if its record is at least as large as CustomGuiLibrary and all nine
// function pointers are set. The dialog can therefore call any of them without checking.
const CustomGuiLibrary* FindCustomGuiLibrary(Int32 customGuiId)
{
  const C4DLibrary* record = FindLibrary(customGuiId);
  if (!record || record->size < static_cast<Int32>(sizeof(CustomGuiLibrary))) return nullptr;
  const auto* library = static_cast<const CustomGuiLibrary*>(record);
  const bool filled = library->SetDefaultForResEdit && library->GetDefaultForResEdit && library->CustomGuiRedraw &&
                      library->SetData && library->GetData && library->SupportLayoutSwitch &&
                      library->LayoutModeChanged && library->SetLayoutMode && library->GetLayoutMode;
  return filled ? library : nullptr;
}

const BaseContainer* SavedViewState(Int32 customGuiId, Int32 parameterId)
{
  auto& views = SavedViews();
  auto found = views.find({customGuiId, parameterId});
  return found == views.end() ? nullptr : &found->second;
}

DescriptionDialog::DescriptionDialog(Int32 customGuiId, Int32 parameterId, DescriptionKeywords keywords,
                                     const String& value)
  : m_customGuiId(customGuiId), m_parameterId(parameterId), m_keywords(std::move(keywords)), m_value(value)
{
}

DescriptionDialog::~DescriptionDialog() { FreeGui(); }

// Bad keywords are reported and skipped rather than failing the build: unknown names, unparsable
// numbers and unhandled types. A flag keyword is set true whatever its text says. Any view saved
// by an earlier FreeGui is added under DESCRIPTION_SAVED_VIEW.
BaseContainer DescriptionDialog::BuildSettings(CustomGuiData& data) const
{
  BaseContainer settings;
  const CustomProperty* table = data.GetProperties();
  for (const auto& [name, text] : m_keywords) {
    const CustomProperty* property = FindProperty(table, name);
    if (!property) {
      Complain("unknown keyword '" + name + "'");
      continue;
    }
    Int32 integer = 0;
    Float64 real = 0.0;
    switch (property->type) {
      case CUSTOMTYPE_FLAG:
        settings.SetBool(property->id, true);
        break;
      case CUSTOMTYPE_LONG:
        if (ParseInteger(text, integer))
          settings.SetInt32(property->id, integer);
        else
          Complain("keyword '" + name + "' needs a whole number, not '" + text + "'");
        break;
      case CUSTOMTYPE_REAL:
        if (ParseReal(text, real))
          settings.SetFloat(property->id, real);
        else
          Complain("keyword '" + name + "' needs a number, not '" + text + "'");
        break;
      case CUSTOMTYPE_STRING:
        settings.SetString(property->id, String(text.c_str()));
        break;
      default:
        Complain("keyword '" + name + "' has a type the dialog does not know");
        break;
    }
  }
  if (const BaseContainer* view = SavedViewState(m_customGuiId, m_parameterId))
    settings.SetContainer(DESCRIPTION_SAVED_VIEW, *view);
  return settings;
}

// FreeGui runs first, so calling CreateLayout again saves and frees the previous GUI. The
// sub-dialog gadget has to exist before attaching, and the handle is allocated only after every
// lookup has succeeded.
Bool DescriptionDialog::CreateLayout()
{
  FreeGui();
  BasePlugin* plugin = FindPlugin(m_customGuiId, PLUGINTYPE_CUSTOMGUI);
  m_data = plugin ? plugin->GetCustomGuiData() : nullptr;
  if (!m_data) {
    Complain("no custom GUI registered under " + std::to_string(m_customGuiId));
    return false;
  }
  m_library = FindCustomGuiLibrary(m_customGuiId);
  if (!m_library) {
    Complain("the custom GUI " + std::to_string(m_customGuiId) + " installed no filled function library");
    return false;
  }
  m_settings = BuildSettings(*m_data);
  if (!AddSubDialog(m_parameterId, BFH_SCALEFIT | BFV_SCALEFIT)) return false;
  m_handle = m_data->Alloc(m_settings);
  // The allocated handle must map to a dialog that is an iCustomGui, or the GUI is unusable.
  m_gui = dynamic_cast<iCustomGui*>(DialogFromHandle(m_handle));
  if (!m_gui) {
    Complain("the custom GUI gave no dialog");
    m_handle = nullptr;
    return false;
  }
  if (!AttachSubDialog(m_gui, m_parameterId)) {
    Complain("the custom GUI's dialog cannot be embedded");
    // Once allocated, the GUI is released through FreeGui if embedding fails.
    FreeGui();
    return false;
  }
  return true;
}

Bool DescriptionDialog::InitValues()
{
  // As the host does: the GUI is laid out at its size before it gets the parameter's value.
  LayoutWindow(this);
  SetValue(m_value);
  return true;
}

// The value is stored even when no GUI exists yet, so InitValues can hand it over after creation.
Bool DescriptionDialog::SetValue(const String& value)
{
  m_value = value;
  return m_gui && (m_gui->*m_library->SetData)(TriState<GeData>(GeData(value)));
}

// Several values form one tri-state; the first one is stored as the current value. An empty list
// is refused.
Bool DescriptionDialog::SetValues(const std::vector<String>& values)
{
  if (values.empty()) return false;
  m_value = values.front();
  TriState<GeData> data;
  for (const String& value : values) data.Add(GeData(value));
  return m_gui && (m_gui->*m_library->SetData)(data);
}

// Only a non-empty string result replaces the stored value; anything else returns false and leaves
// it unchanged.
Bool DescriptionDialog::FetchValue()
{
  if (!m_gui) return false;
  TriState<GeData> data = (m_gui->*m_library->GetData)();
  if (data.IsEmpty() || data.GetValue().GetType() != DA_STRING) return false;
  m_value = data.GetValue().GetString();
  return true;
}

// A GUI without layout switching refuses every mode.
Bool DescriptionDialog::SetLayoutMode(Int32 mode)
{
  if (!m_gui || !(m_gui->*m_library->SupportLayoutSwitch)()) return false;
  return (m_gui->*m_library->SetLayoutMode)(mode);
}

Int32 DescriptionDialog::LayoutMode() const
{
  return m_gui ? (m_gui->*m_library->GetLayoutMode)() : LAYOUTMODE_NONE;
}

// Actions from the embedded GUI's gadget are logged with the freshly fetched value, then
// dispatched as usual, which reaches Command.
Int32 DescriptionDialog::Message(const BaseContainer& msg, BaseContainer& result)
{
  if (msg.GetId() == BFM_ACTION && msg.GetInt32(BFM_ACTION_ID) == m_parameterId && m_gui) {
    FetchValue();
    m_reports.push_back({msg, m_value});
  }
  return GeDialog::Message(msg, result);
}

// The view data is kept only when the GUI answers BFM_LAYOUT_GETDATA with a nonzero result. The
// members are cleared before Free, so a nested FreeGui call finds no GUI.
void DescriptionDialog::FreeGui()
{
  if (!m_gui) return;
  BaseContainer view;
  if (m_gui->Message(BaseContainer(BFM_LAYOUT_GETDATA), view) != 0)
    SavedViews()[{m_customGuiId, m_parameterId}] = view;
  iCustomGui* gui = m_gui;
  m_gui = nullptr;
  CDialog* handle = m_handle;
  m_handle = nullptr;
  m_data->Free(handle, dynamic_cast<void*>(gui));
}

void DescriptionDialog::DestroyWindow() { FreeGui(); }
}  // namespace host
