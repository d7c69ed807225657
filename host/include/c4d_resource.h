// A plugin's resource: the folder "res" in the plugin's folder, with what the plugin ships
// beside its code (the spell checker's dictionary, for one).
#pragma once

#include "c4d_basetypes.h"
#include "c4d_file.h"

class GeResource
{
public:
  // Finds the resource of the plugin being run (in GeGetPluginPath()); false when that folder
  // holds no resource folder. A failed Init forgets an earlier one.
  Bool Init();
  // The same for the plugin folder `pluginFolder`.
  Bool Init(const Filename& pluginFolder);
  // Forgets the resource.
  void Free();

  Bool IsInitialised() const { return m_folder.Content(); }
  // The resource folder found by the last successful Init (empty when none).
  const Filename& GetFolder() const { return m_folder; }

private:
  Filename m_folder;
};

// The SDK layer's resource of the plugin: the plugin initialises it when the host sends the
// message C4DPL_INIT_SYS; it is freed when the plugin ends.
extern GeResource g_resource;
