// The plugin's preferences: a sub-container of the host's world preferences that the
// preferences page and the find and replace dialog keep their values in.
#ifndef KIBPREFERENCES_H
#define KIBPREFERENCES_H

#include "c4d.h"

constexpr Int32 ID_PIMPREFS = 1025900;
constexpr Int32 PIMPREFS_DICT_PATH = 1001;
constexpr Int32 PIMPREFS_OPTION = 1100;

// The plugin's preferences sub-container, made empty when missing; null without world
// preferences.
BaseContainer* GetPrefsContainer();


// The preferences page "Vorlen GUI Preferences": two values with their defaults, kept in
// the plugin's preferences sub-container.
class TalveskPrefsDialogObject : public NodeData {
public:
	static NodeData* Alloc();
	Bool Init(GeListNode* node) override;
	// A parameter's default: into the preferences unless a value of its type is there, or
	// into the description's default when one is given.
	Bool InitValues(Int32 id, Description* description = nullptr);

	Bool GetDDescription(GeListNode* node, Description* description, DESCFLAGS_DESC& flags) override;
	Bool GetDParameter(GeListNode* node, const DescID& id, GeData& value, DESCFLAGS_GET& flags) override;
	// Stores one of the page's own parameters and has the host redraw its interface.
	Bool SetDParameter(GeListNode* node, const DescID& id, const GeData& value, DESCFLAGS_SET& flags) override;
	Bool GetDEnabling(GeListNode* node, const DescID& id, const GeData& value, DESCFLAGS_ENABLE flags,
		const BaseContainer* itemDescription) override;
};

// Registers the preferences page; always true.
Bool RegisterKibPreferences();

#endif
