/*
 * Tests DescID, a stack of DescLevel entries. Indexing outside 0..depth-1 gives a default
 * DescLevel rather than failing, and popping an empty id is harmless. A DescID stored in GeData as
 * CUSTOMDATATYPE_DESCID survives copying and takes part in GeData equality.
 */
#include "c4d.h"
#include "c4d_description.h"

#include <gtest/gtest.h>

TEST(DescID, LevelsAndOutOfRangeAccess)
{
	DescID id(DescLevel(10, DA_LONG, 5), DescLevel(20));
	ASSERT_EQ(id.GetDepth(), 2);
	EXPECT_EQ(id[0], DescLevel(10, DA_LONG, 5));
	EXPECT_EQ(id[1].id, 20);
	EXPECT_EQ(id[2], DescLevel());
	EXPECT_EQ(id[-1], DescLevel());

	id.PopId();
	id.PopId();
	id.PopId();
	EXPECT_EQ(id.GetDepth(), 0);
	EXPECT_EQ(id[0], DescLevel());
	id.SetId(DescLevel(3));
	id.PushId(DescLevel(4));
	EXPECT_EQ(id, DescID(DescLevel(3), DescLevel(4)));
}

TEST(DescID, TravelsInGeDataAsCustomData)
{
	const GeData data(CUSTOMDATATYPE_DESCID, DescID(DescLevel(1234)));
	EXPECT_EQ(data.GetType(), CUSTOMDATATYPE_DESCID);
	const GeData copy = data;
	const DescID* held = dynamic_cast<const DescID*>(copy.GetCustomDataType(CUSTOMDATATYPE_DESCID));
	ASSERT_NE(held, nullptr);
	EXPECT_EQ((*held)[0].id, 1234);
	EXPECT_EQ(copy, data);
	EXPECT_NE(copy, GeData(CUSTOMDATATYPE_DESCID, DescID(DescLevel(1235))));
}
