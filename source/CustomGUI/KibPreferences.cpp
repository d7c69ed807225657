#include "KibPreferences.h"

BaseContainer* GetPrefsContainer() {
	BaseContainer* world = GetWorldContainerInstance();
	if (!world)
		return nullptr;
	if (BaseContainer* prefs = world->GetContainerInstance(ID_PIMPREFS))
		return prefs;
	world->SetContainer(ID_PIMPREFS, BaseContainer());
	return world->GetContainerInstance(ID_PIMPREFS);
}
