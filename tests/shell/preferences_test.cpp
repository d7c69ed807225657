// The preferences page: its sub-container of the world preferences, the defaults of its two
// parameters, and the host's description and parameter calls.
#include <memory>

#include "ShellFixture.h"

#include "KibPreferences.h"

namespace {

// Each test gets a new page from the allocator registered under ID_PIMPREFS, and a node with that
// same ID, which the page's calls accept; a node with any other ID is refused, as the description
// test shows with 4242.
class PreferencesTest : public PluginTest {
protected:
	void SetUp() override {
		PluginTest::SetUp();
		// A null allocator means no page was registered under ID_PIMPREFS; the ASSERT stops SetUp
		// before page is ever dereferenced.
		DataAllocator* allocate = FindPreferencePage(ID_PIMPREFS);
		ASSERT_NE(allocate, nullptr);
		page.reset(allocate());
		ASSERT_NE(page, nullptr);
	}
	// Stored only reads the sub-container and never makes it, so it stays null until
	// GetPrefsContainer or GetDEnabling has created it; the tests use this to see when creation
	// happens.
	BaseContainer* Stored() { return GetWorldContainerInstance()->GetContainerInstance(ID_PIMPREFS); }

	std::unique_ptr<NodeData> page;
	GeListNode node{ID_PIMPREFS};
	// The expected default for PIMPREFS_DICT_PATH: the path "res" joined with "en_US".
	const Filename defaultDictionary = Filename(String("res")) + Filename(String("en_US"));
};

TEST_F(PreferencesTest, TheSubContainerIsMadeEmptyAndFilledByThePage) {
	EXPECT_EQ(Stored(), nullptr);
	BaseContainer* prefs = GetPrefsContainer();
	ASSERT_NE(prefs, nullptr);
	EXPECT_EQ(prefs, Stored());
	// A NOTOK ID at index 0 means the new sub-container holds no entries until Init fills in the
	// two defaults.
	EXPECT_EQ(prefs->GetIndexId(0), NOTOK);
	ASSERT_TRUE(page->Init(&node));
	EXPECT_EQ(prefs->GetData(PIMPREFS_DICT_PATH).GetType(), DA_FILENAME);
	EXPECT_EQ(prefs->GetData(PIMPREFS_DICT_PATH).GetFilename(), defaultDictionary);
	EXPECT_EQ(prefs->GetData(PIMPREFS_OPTION).GetType(), DA_LONG);
	EXPECT_EQ(prefs->GetInt32(PIMPREFS_OPTION), 1);
}

TEST_F(PreferencesTest, InitKeepsAValueOfTheRightTypeOnly) {
	// A String under the option is the wrong type, so Init replaces it with the default 1; an
	// Int32 5 has the right type and Init keeps it.
	for (const GeData& stored : {GeData(String("seven")), GeData(Int32(5))}) {
		GetPrefsContainer()->SetData(PIMPREFS_OPTION, stored);
		ASSERT_TRUE(page->Init(&node));
		EXPECT_EQ(Stored()->GetInt32(PIMPREFS_OPTION), stored.GetType() == DA_LONG ? 5 : 1);
	}
}

TEST_F(PreferencesTest, TheDescriptionGetsTheDefaultsWhenItAsksForThem) {
	DESCFLAGS_DESC flags = DESCFLAGS_DESC_0;
	// A null description is refused; so is a node whose ID is not the page's.
	EXPECT_FALSE(page->GetDDescription(&node, nullptr, flags));
	Description description;
	GeListNode stranger(4242);
	EXPECT_FALSE(page->GetDDescription(&stranger, &description, flags));

	ASSERT_TRUE(page->GetDDescription(&node, &description, flags));
	EXPECT_EQ(flags, DESCFLAGS_DESC_LOADED);
	// Without DESCFLAGS_DESC_NEEDDEFAULTVALUE the call only adds LOADED and gives the description
	// no defaults.
	EXPECT_EQ(description.GetParameterDefault(PIMPREFS_OPTION), nullptr);

	flags = DESCFLAGS_DESC_NEEDDEFAULTVALUE;
	ASSERT_TRUE(page->GetDDescription(&node, &description, flags));
	EXPECT_EQ(flags, DESCFLAGS_DESC_NEEDDEFAULTVALUE | DESCFLAGS_DESC_LOADED);
	ASSERT_NE(description.GetParameterDefault(PIMPREFS_OPTION), nullptr);
	EXPECT_EQ(description.GetParameterDefault(PIMPREFS_OPTION)->GetInt32(), 1);
	ASSERT_NE(description.GetParameterDefault(PIMPREFS_DICT_PATH), nullptr);
	EXPECT_EQ(description.GetParameterDefault(PIMPREFS_DICT_PATH)->GetFilename(), defaultDictionary);
	// The defaults went to the description, not into the preferences.
	EXPECT_EQ(Stored()->GetIndexId(0), NOTOK);
}

TEST_F(PreferencesTest, ParametersAreReadAndStoredInTheSubContainer) {
	ASSERT_TRUE(page->Init(&node));
	GeData value;
	DESCFLAGS_GET got = DESCFLAGS_GET_0;
	EXPECT_TRUE(page->GetDParameter(&node, DescID(DescLevel(PIMPREFS_OPTION)), value, got));
	EXPECT_EQ(value.GetInt32(), 1);
	EXPECT_EQ(got, DESCFLAGS_GET_PARAM_GET);

	// Counting interface updates shows that a stored change asks the host for exactly one redraw.
	const Int32 updatesBefore = host::InterfaceUpdateCount();
	DESCFLAGS_SET set = DESCFLAGS_SET_0;
	EXPECT_TRUE(page->SetDParameter(&node, DescID(DescLevel(PIMPREFS_OPTION)), GeData(Int32(7)), set));
	EXPECT_EQ(set, DESCFLAGS_SET_PARAM_SET);
	EXPECT_EQ(Stored()->GetInt32(PIMPREFS_OPTION), 7);
	EXPECT_EQ(host::InterfaceUpdateCount(), updatesBefore + 1);

	// The find and replace dialog's entries in the same container are not the page's to write.
	set = DESCFLAGS_SET_0;
	// ID 3000 is given a value in the same container first. SetDParameter still returns true but
	// leaves the flags at 0, so the value stays 1 and no update is requested.
	Stored()->SetInt32(3000, 1);
	EXPECT_TRUE(page->SetDParameter(&node, DescID(DescLevel(3000)), GeData(Int32(99)), set));
	EXPECT_EQ(set, DESCFLAGS_SET_0);
	EXPECT_EQ(Stored()->GetInt32(3000), 1);
	EXPECT_EQ(host::InterfaceUpdateCount(), updatesBefore + 1);
}

TEST_F(PreferencesTest, EnablingMakesSureTheSubContainerExists) {
	EXPECT_EQ(Stored(), nullptr);
	// This is the only call before the check, and it creates the sub-container even though it is
	// given an empty GeData and a null last argument.
	EXPECT_TRUE(page->GetDEnabling(&node, DescID(DescLevel(PIMPREFS_OPTION)), GeData(), DESCFLAGS_ENABLE_0, nullptr));
	EXPECT_NE(Stored(), nullptr);
}

}  // namespace
