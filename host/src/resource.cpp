/*
 * Finds the plugin's resource folder: Init forgets any earlier one, then keeps the "res" folder
 * under the plugin folder only when it exists.
 */
#include "c4d_resource.h"

GeResource g_resource;

namespace
{
const Char* const RESOURCE_FOLDER = "res";
}  // namespace

Bool GeResource::Init() { return Init(GeGetPluginPath()); }

Bool GeResource::Init(const Filename& pluginFolder)
{
  // Cleared first, so a failed Init leaves no folder rather than one from an earlier call.
  Free();
  if (!pluginFolder.Content()) return false;
  const Filename folder = pluginFolder + Filename(RESOURCE_FOLDER);
  if (!GeFExist(folder, true)) return false;
  m_folder = folder;
  return true;
}

void GeResource::Free() { m_folder = Filename(); }
