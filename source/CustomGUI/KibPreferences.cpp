#include "KibPreferences.h"

#include <new>

BaseContainer* GetPrefsContainer() {
	BaseContainer* world = GetWorldContainerInstance();
	if (!world)
		return nullptr;
	if (BaseContainer* prefs = world->GetContainerInstance(ID_PIMPREFS))
		return prefs;
	world->SetContainer(ID_PIMPREFS, BaseContainer());
	return world->GetContainerInstance(ID_PIMPREFS);
}

namespace {

constexpr Int32 PREFERENCES_SORT_ID = 10000070;

}  // namespace

NodeData* TalveskPrefsDialogObject::Alloc() {
	return new (std::nothrow) TalveskPrefsDialogObject();
}

Bool TalveskPrefsDialogObject::Init(GeListNode*) {
	InitValues(PIMPREFS_DICT_PATH);
	InitValues(PIMPREFS_OPTION);
	return true;
}

Bool TalveskPrefsDialogObject::InitValues(Int32 id) {
	BaseContainer* prefs = GetPrefsContainer();
	if (!prefs)
		return false;
	const Int32 index = prefs->FindIndex(id);
	const Int32 type = index == NOTOK ? DA_NIL : prefs->GetIndexData(index)->GetType();
	if (id == PIMPREFS_DICT_PATH && type != DA_FILENAME)
		prefs->SetFilename(id, Filename(String("res")) + Filename(String("en_US")));
	else if (id == PIMPREFS_OPTION && type != DA_LONG)
		prefs->SetInt32(id, 1);
	return true;
}

Bool RegisterKibPreferences() {
	RegisterPreferencePlugin(ID_PIMPREFS, &TalveskPrefsDialogObject::Alloc,
		String("Vorlen GUI Preferences"), String("PimPrefs"), 0, PREFERENCES_SORT_ID);
	return true;
}
