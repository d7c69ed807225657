// Custom GUIs: a plugin's dialog that the host embeds to show one parameter (the
// registration side, CustomGuiData and the property table, is in c4d_plugin.h).
//
// The host asks the registered `CustomGuiData` for a dialog (`Alloc` with the settings built
// from the description), embeds it as a sub-dialog, passes the value in (`SetData`), reads it
// back after each reported edit (`GetData`) and releases it with `Free`.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_basetypes.h"
#include "c4d_gedata.h"
#include "c4d_gui.h"
#include "c4d_plugin.h"

// Layout modes of a custom GUI.
constexpr Int32 LAYOUTMODE_NONE = 0;
constexpr Int32 LAYOUTMODE_MINIMIZED = 1;
constexpr Int32 LAYOUTMODE_MAXIMIZED = 2;

class iCustomGui : public SubDialog
{
public:
  iCustomGui(const BaseContainer& settings, CUSTOMGUIPLUGIN* plugin);

  virtual Bool SetDefaultForResEdit();
  virtual GeData GetDefaultForResEdit();
  virtual void CustomGuiRedraw();
  virtual Bool SetData(const TriState<GeData>& tristate);
  virtual TriState<GeData> GetData();
  virtual Bool SupportLayoutSwitch();
  virtual void LayoutModeChanged();
  virtual Bool SetLayoutMode(Int32 mode);
  virtual Int32 GetLayoutMode();

  const BaseContainer& GetSettings() const { return m_settings; }
  CUSTOMGUIPLUGIN* GetPlugin() const { return m_plugin; }

private:
  BaseContainer m_settings;
  CUSTOMGUIPLUGIN* m_plugin;
  Int32 m_layoutMode = LAYOUTMODE_NONE;
};

// The function library of a custom GUI, installed with InstallLibrary under the GUI's id (the
// plugin keeps the record for the whole run). The host reaches a custom GUI's dialog through
// these entries, never by calling it directly; FillBaseCustomGui makes each lead to the
// dialog's own override. The reserved entries stay zero and keep the host's 264 bytes.
struct CustomGuiLibrary : C4DLibrary
{
  Bool (iCustomGui::*SetDefaultForResEdit)();
  GeData (iCustomGui::*GetDefaultForResEdit)();
  void (iCustomGui::*CustomGuiRedraw)();
  Bool (iCustomGui::*SetData)(const TriState<GeData>& tristate);
  TriState<GeData> (iCustomGui::*GetData)();
  Bool (iCustomGui::*SupportLayoutSwitch)();
  void (iCustomGui::*LayoutModeChanged)();
  Bool (iCustomGui::*SetLayoutMode)(Int32 mode);
  Int32 (iCustomGui::*GetLayoutMode)();
  void (iCustomGui::*reserved[7])();
};
static_assert(sizeof(void*) != 8 || sizeof(CustomGuiLibrary) == 264,
              "the host reads a custom GUI library of 264 bytes");

// Fills the entries of a custom GUI library (the header and the reserved entries are left as
// they are).
void FillBaseCustomGui(CustomGuiLibrary& library);

// The dialog behind a host handle (null for null).
GeDialog* DialogFromHandle(CDialog* handle);
