// The plugin's entry: start, end and the host's plugin messages.
#include "c4d.h"

#include "KibPreferences.h"
#include "ScintillaC4D.h"
#include "ScintillaGUI.h"
#include "String4DHelper.h"

namespace {

constexpr Int32 MSG_INIT_RESOURCE = 1;
constexpr Int32 MSG_QUERY = 0;

}  // namespace

// A failed editor GUI registration is only printed: the preferences page is still registered, the
// find and replace dialog is reset, and start answers true.
Bool PluginStart() {
	if (!RegisterScintillaGuiData())
		GePrint(String("! RegisterScintillaGuiData FAILED !!!"));
	RegisterKibPreferences();
	GePrint(String("// ") + String(" Quenzil 2015") + String(" (") + String(__DATE__) + String(") loaded."));
	ResetSearchReplaceDialog();
	return true;
}

void PluginEnd() {
	FreeSearchReplaceDialog();
}

// Any id other than the two handled here answers false.
Bool PluginMessage(Int32 id, void*) {
	switch (id) {
	case MSG_INIT_RESOURCE:
		return g_resource.Init();
	case MSG_QUERY:
		return true;
	default:
		return false;
	}
}

extern "C" Int32 c4d_main(Int32 action, void* p1, void* p2, void* p3) {
	return host::SdkPluginMain(action, p1, p2, p3, {PluginStart, PluginEnd, PluginMessage});
}
