/*
 * Keeps the preferences page's values in a sub-container of the host's world preferences rather
 * than in the page's node. Every read and write goes through GetPrefsContainer, which creates that
 * sub-container on first use. Init and GetDDescription seed the two defaults through InitValues,
 * and each write of a page parameter has the host update its interface.
 */
#include "KibPreferences.h"

#include <new>

// Answers null only when the host has no world container; a missing sub-container is first stored
// empty, so callers can read and write at once.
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

// Answers false only when the preferences cannot be reached; any other id is ignored and still
// answers true. The defaults are the path res joined with en_US, and 1 for the option.
Bool TalveskPrefsDialogObject::InitValues(Int32 id, Description* description) {
	BaseContainer* prefs = GetPrefsContainer();
	if (!prefs)
		return false;
	if (id == PIMPREFS_DICT_PATH)
		InitPrefsValue(*prefs, id, GeData(Filename(String("res")) + Filename(String("en_US"))), description);
	else if (id == PIMPREFS_OPTION)
		InitPrefsValue(*prefs, id, GeData(Int32(1)), description);
	return true;
}

Bool TalveskPrefsDialogObject::GetDDescription(GeListNode* node, Description* description, DESCFLAGS_DESC& flags) {
	if (!node || !description || !description->LoadDescription(node->GetType()))
		return false;
	// Only when the host asks for default values are they also given to the description.
	if (flags & DESCFLAGS_DESC_NEEDDEFAULTVALUE) {
		InitValues(PIMPREFS_DICT_PATH, description);
		InitValues(PIMPREFS_OPTION, description);
	}
	flags |= DESCFLAGS_DESC_LOADED;
	return NodeData::GetDDescription(node, description, flags);
}

Bool TalveskPrefsDialogObject::GetDParameter(GeListNode* node, const DescID& id, GeData& value, DESCFLAGS_GET& flags) {
	if (BaseContainer* prefs = GetPrefsContainer()) {
		// Values are read from the preferences sub-container by the id's first level, not from the
		// node; without preferences the GET flag stays unset.
		value = prefs->GetData(id[0].id);
		flags |= DESCFLAGS_GET_PARAM_GET;
	}
	return NodeData::GetDParameter(node, id, value, flags);
}

Bool TalveskPrefsDialogObject::SetDParameter(GeListNode* node, const DescID& id, const GeData& value,
	DESCFLAGS_SET& flags) {
	BaseContainer* prefs = GetPrefsContainer();
	// The sub-container also holds the find and replace dialog's state: only the page's own
	// parameters are written from here.
	const Int32 parameter = id[0].id;
	if (prefs && (parameter == PIMPREFS_DICT_PATH || parameter == PIMPREFS_OPTION)) {
		prefs->SetData(parameter, value);
		UpdateHostInterface();
		flags |= DESCFLAGS_SET_PARAM_SET;
	}
	return NodeData::SetDParameter(node, id, value, flags);
}

Bool TalveskPrefsDialogObject::GetDEnabling(GeListNode* node, const DescID& id, const GeData& value,
	DESCFLAGS_ENABLE flags, const BaseContainer* itemDescription) {
	// Called only so that the sub-container exists before the host asks about the page.
	GetPrefsContainer();
	return NodeData::GetDEnabling(node, id, value, flags, itemDescription);
}

Bool RegisterKibPreferences() {
	RegisterPreferencePlugin(ID_PIMPREFS, &TalveskPrefsDialogObject::Alloc,
		String("Vorlen GUI Preferences"), String("PimPrefs"), 0, PREFERENCES_SORT_ID);
	return true;
}
