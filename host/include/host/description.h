// The stand-in's attribute view of one string parameter shown by a registered custom GUI.
// Tests, tools and the demo use it; plugin code never includes this header.
//
// The dialog builds the GUI's settings from description keywords (name and value texts, as
// a description resource writes them), matched through the GUI's property table; it
// allocates the GUI, embeds it as a sub-dialog, lays it out, passes the value in and reads
// it back after each 'bACT' report. Like the host, it reaches the GUI's dialog through the
// function library the plugin installed under the GUI's id: no library, no dialog. When the GUI is freed, the view state it answers to
// 'layG' is kept for the parameter and handed back under 'slda' at the next allocation.
#pragma once

#include "c4d.h"

#include <string>
#include <utility>
#include <vector>

namespace host
{
// The settings id under which a saved view state is handed back.
constexpr Int32 DESCRIPTION_SAVED_VIEW = FourCC("slda");

using DescriptionKeywords = std::vector<std::pair<std::string, std::string>>;

// One edit report from the GUI and the parameter's value read right after it.
struct ParameterReport
{
  BaseContainer message;
  String value;
};

class DescriptionDialog : public GeDialog
{
public:
  // `parameterId` is the gadget id the GUI is embedded under.
  DescriptionDialog(Int32 customGuiId, Int32 parameterId, DescriptionKeywords keywords,
                    const String& value = String());
  ~DescriptionDialog() override;

  Bool CreateLayout() override;
  // Lays the window out, then passes the value to the GUI.
  Bool InitValues() override;
  Int32 Message(const BaseContainer& msg, BaseContainer& result) override;
  void DestroyWindow() override;

  // The parameter's value as the dialog holds it; SetValue also passes it to the GUI.
  const String& Value() const { return m_value; }
  Bool SetValue(const String& value);
  // The values of several selected objects, passed to the GUI as one tri-state value (it marks
  // differing values); the dialog keeps the first.
  Bool SetValues(const std::vector<String>& values);
  // Reads the value back from the GUI (GetData).
  Bool FetchValue();
  // Switches the GUI's layout mode (LAYOUTMODE_*), as the host's fold control does; false
  // when no GUI is allocated or it does not switch.
  Bool SetLayoutMode(Int32 mode);
  // The GUI's layout mode (LAYOUTMODE_NONE when no GUI is allocated).
  Int32 LayoutMode() const;

  // The GUI dialog while it is allocated, else null.
  iCustomGui* Gui() const { return m_gui; }
  // The GUI's function library while the GUI is allocated, else null.
  const CustomGuiLibrary* Library() const { return m_gui ? m_library : nullptr; }
  // The settings container the GUI was allocated with.
  const BaseContainer& Settings() const { return m_settings; }
  const std::vector<ParameterReport>& Reports() const { return m_reports; }
  // Keeps the GUI's view state and frees the GUI (also done when the window goes away).
  void FreeGui();

private:
  BaseContainer BuildSettings(CustomGuiData& data) const;

  Int32 m_customGuiId;
  Int32 m_parameterId;
  DescriptionKeywords m_keywords;
  String m_value;
  BaseContainer m_settings;
  CustomGuiData* m_data = nullptr;
  const CustomGuiLibrary* m_library = nullptr;
  CDialog* m_handle = nullptr;
  iCustomGui* m_gui = nullptr;
  std::vector<ParameterReport> m_reports;
};

// The function library installed under `customGuiId` when its record is whole (installed with
// at least the library's size) and every entry is filled; else null.
const CustomGuiLibrary* FindCustomGuiLibrary(Int32 customGuiId);

// The view state kept for a parameter of a custom GUI (null when none); cleared by ResetWorld.
const BaseContainer* SavedViewState(Int32 customGuiId, Int32 parameterId);
}  // namespace host
