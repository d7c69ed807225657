// GeData, TriState and BaseContainer.
#include <gtest/gtest.h>

#include "c4d.h"
#include "host/world.h"

namespace
{
// Custom data that counts its live copies.
class Payload : public CustomDataType
{
public:
  // Both constructors add one to live and the destructor removes one, so live equals the number of
  // Payload objects that currently exist.
  explicit Payload(Int32 v) : value(v) { ++live; }
  Payload(const Payload& o) : CustomDataType(), value(o.value) { ++live; }
  ~Payload() override { --live; }
  // Returns a new heap copy, which adds one to live. Copying a GeData that holds a Payload raises
  // the count, as the copy test checks.
  CustomDataType* Clone() const override { return new Payload(*this); }
  Bool IsEqual(const CustomDataType& other) const override
  {
    // Only value is compared, so two payloads with the same value count as equal. GeData equality
    // in the copy test follows this result.
    return value == static_cast<const Payload&>(other).value;
  }
  Int32 value;
  static int live;
};
// Must be zero before the copy test runs, since that test asserts it before counting.
int Payload::live = 0;
// The type id the payload is stored under. GetCustomDataType with any other id answers null, as
// the lookup with kPayloadType + 1 shows.
constexpr Int32 kPayloadType = 1000486;

TEST(GeDataTest, HoldsEachTypeWithItsId)
{
  BaseContainer sub(7);
  int anchor = 0;
  struct Case
  {
    GeData data;
    Int32 type;
  };
  GeData pointer;
  // The pointer case is made by calling SetVoid on an empty GeData, which is then copied into the
  // table.
  pointer.SetVoid(&anchor);
  const Case cases[] = {
    {GeData(), DA_NIL},
    {GeData(Int32(5)), DA_LONG},
    {GeData(Int64(1) << 40), DA_LLONG},
    {GeData(2.5), DA_REAL},
    {GeData(Vector(1, 2, 3)), DA_VECTOR},
    {GeData(Matrix()), DA_MATRIX},
    {GeData(BaseTime(3, 2)), DA_TIME},
    {GeData(String("s")), DA_STRING},
    {GeData(Filename("/a/b")), DA_FILENAME},
    {GeData(sub), DA_CONTAINER},
    {pointer, DA_VOID},
    {GeData(kPayloadType, Payload(9)), kPayloadType},
  };
  // Each stored value must report its paired type id. The index checks below depend on the table's
  // order, so inserting a case shifts them.
  for (const Case& c : cases)
    EXPECT_EQ(c.data.GetType(), c.type);

  EXPECT_EQ(cases[1].data.GetInt32(), 5);
  EXPECT_EQ(cases[2].data.GetInt64(), Int64(1) << 40);
  EXPECT_EQ(cases[3].data.GetFloat(), 2.5);
  EXPECT_EQ(cases[4].data.GetVector(), Vector(1, 2, 3));
  EXPECT_EQ(cases[6].data.GetTime().GetNumerator(), 3.0);
  EXPECT_EQ(cases[6].data.GetTime().GetDenominator(), 2.0);
  EXPECT_EQ(cases[7].data.GetString(), String("s"));
  EXPECT_EQ(cases[8].data.GetFilename().GetString(), String("/a/b"));
  ASSERT_NE(cases[9].data.GetContainer(), nullptr);
  EXPECT_EQ(cases[9].data.GetContainer()->GetId(), 7);
  EXPECT_EQ(cases[10].data.GetVoid(), &anchor);
  // Custom data is fetched by its type id and cast back to the concrete class.
  auto* payload = static_cast<Payload*>(cases[11].data.GetCustomDataType(kPayloadType));
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload->value, 9);
  EXPECT_EQ(cases[11].data.GetCustomDataType(kPayloadType + 1), nullptr);
}

TEST(GeDataTest, WrongTypeAnswersDefaults)
{
  // A String holding "12" is not parsed. The numeric, container and pointer getters all answer
  // their empty defaults.
  const GeData text(String("12"));
  EXPECT_EQ(text.GetInt32(), 0);
  EXPECT_EQ(text.GetFloat(), 0.0);
  EXPECT_EQ(text.GetContainer(), nullptr);
  EXPECT_EQ(text.GetVoid(), nullptr);
  EXPECT_EQ(GeData(Int32(3)).GetString(), String());
  EXPECT_EQ(GeData(Int32(3)).GetVector(), Vector());
}

TEST(GeDataTest, NumbersConvertWithClamping)
{
  EXPECT_EQ(GeData(Int32(-4)).GetFloat(), -4.0);
  // A Float is truncated toward zero, so -2.9 gives -2. Out-of-range values saturate: 1e300 gives
  // the Int32 maximum, -1e300 gives INT64_MIN, and an Int64 of 2^40 gives 2147483647.
  EXPECT_EQ(GeData(-2.9).GetInt32(), -2);
  EXPECT_EQ(GeData(1e300).GetInt32(), 2147483647);
  EXPECT_EQ(GeData(-1e300).GetInt64(), INT64_MIN);
  EXPECT_EQ(GeData(Int64(1) << 40).GetInt32(), 2147483647);
  // For an Int32, GetBool is a nonzero test.
  EXPECT_TRUE(GeData(Int32(2)).GetBool());
  EXPECT_FALSE(GeData(Int32(0)).GetBool());
}

TEST(GeDataTest, CopiesAreDeepAndCustomDataIsFreed)
{
  ASSERT_EQ(Payload::live, 0);
  {
    // By the next check the temporary Payload(1) is already gone. A count of 2 therefore means the
    // original and the copy each own a separate payload.
    GeData original(kPayloadType, Payload(1));
    GeData copy(original);
    EXPECT_EQ(Payload::live, 2);
    EXPECT_TRUE(copy == original);
    // Changing the copy's payload leaves the original untouched, so the comparison turns false.
    static_cast<Payload*>(copy.GetCustomDataType(kPayloadType))->value = 2;
    EXPECT_FALSE(copy == original);
    // Assigning an Int32 frees the copy's payload, which drops live to 1. The original's payload
    // goes at the end of the scope.
    copy = GeData(Int32(1));
    EXPECT_EQ(Payload::live, 1);
  }
  EXPECT_EQ(Payload::live, 0);

  BaseContainer inner;
  inner.SetInt32(1, 1);
  // Containers are copied deeply as well: editing b's sub-container does not change a.
  GeData a(inner);
  GeData b(a);
  b.GetContainer()->SetInt32(1, 2);
  EXPECT_EQ(a.GetContainer()->GetInt32(1), 1);
  EXPECT_FALSE(a == b);
}

TEST(TriStateTest, TellsEqualFromDifferingValues)
{
  // An empty TriState reports no difference. Adding equal values keeps GetTri false, and the first
  // differing value sets it. GetValue keeps answering the first value added, here "a".
  TriState<GeData> tri;
  EXPECT_TRUE(tri.IsEmpty());
  EXPECT_FALSE(tri.GetTri());
  tri.Add(GeData(String("a")));
  tri.Add(GeData(String("a")));
  EXPECT_FALSE(tri.GetTri());
  EXPECT_EQ(tri.GetValue().GetString(), String("a"));
  tri.Add(GeData(String("b")));
  EXPECT_TRUE(tri.GetTri());
  EXPECT_EQ(tri.GetValue().GetString(), String("a"));

  const TriState<GeData> single(GeData(Int32(4)));
  EXPECT_FALSE(single.GetTri());
  EXPECT_EQ(single.GetValue().GetInt32(), 4);
}

// Walks positions from 0 until GetIndexId answers NOTOK. It collects ids in storage order,
// duplicates included.
std::vector<Int32> IdsOf(const BaseContainer& bc)
{
  std::vector<Int32> ids;
  for (Int32 i = 0; bc.GetIndexId(i) != NOTOK; ++i)
    ids.push_back(bc.GetIndexId(i));
  return ids;
}

TEST(BaseContainerTest, KeepsOrderAndDuplicateIds)
{
  BaseContainer bc(FourCC("test"));
  EXPECT_EQ(bc.GetId(), 0x74657374);
  bc.SetInt32(30, 1);
  bc.SetInt32(10, 2);
  bc.InsData(30, GeData(Int32(3)));  // a second entry with id 30
  bc.SetString(20, String("x"));
  // Set appends ids it does not yet hold. InsData appends even when the id already exists, which
  // gives 30, 10, 30, 20.
  EXPECT_EQ(IdsOf(bc), (std::vector<Int32>{30, 10, 30, 20}));
  EXPECT_EQ(bc.GetIndexId(4), NOTOK);
  EXPECT_EQ(bc.GetIndexId(-1), NOTOK);
  // Position 2 is the duplicate id 30 added by InsData, holding 3.
  EXPECT_EQ(bc.GetIndexData(2)->GetInt32(), 3);
  EXPECT_EQ(bc.GetIndexData(4), nullptr);

  // Set replaces the first entry with the id, in place.
  bc.SetInt32(30, 9);
  EXPECT_EQ(IdsOf(bc), (std::vector<Int32>{30, 10, 30, 20}));
  EXPECT_EQ(bc.GetInt32(30), 9);
  EXPECT_EQ(bc.GetIndexData(2)->GetInt32(), 3);
  // FindIndex gives the position of the first entry with the id, or NOTOK when there is none.
  EXPECT_EQ(bc.FindIndex(20), 3);
  EXPECT_EQ(bc.FindIndex(99), NOTOK);

  // Removing the first leaves the duplicate visible.
  EXPECT_TRUE(bc.RemoveData(30));
  EXPECT_EQ(IdsOf(bc), (std::vector<Int32>{10, 30, 20}));
  EXPECT_EQ(bc.GetInt32(30), 3);
  EXPECT_FALSE(bc.RemoveData(99));

  bc.FlushAll();
  EXPECT_EQ(bc.GetIndexId(0), NOTOK);
  // FlushAll drops every entry but keeps the container's own id.
  EXPECT_EQ(bc.GetId(), 0x74657374);
}

TEST(BaseContainerTest, TypedGettersAnswerDefaults)
{
  BaseContainer bc;
  bc.SetBool(1, true);
  bc.SetInt32(2, 7);
  bc.SetString(3, String("s"));
  bc.SetFloat(4, 1.25);
  bc.SetInt64(5, 5);
  bc.SetVoid(6, &bc);
  EXPECT_TRUE(bc.GetBool(1));
  EXPECT_EQ(bc.GetInt32(1), 1);    // Bool is an Int32
  EXPECT_TRUE(bc.GetBool(2));      // and any Int32 a Bool
  EXPECT_EQ(bc.GetType(1), DA_LONG);
  // A missing id answers the default argument passed by the caller.
  EXPECT_EQ(bc.GetInt32(99, -5), -5);
  EXPECT_TRUE(bc.GetBool(99, true));
  EXPECT_EQ(bc.GetInt32(3, -5), -5);  // a String is no number
  EXPECT_EQ(bc.GetString(2, String("d")), String("d"));
  EXPECT_EQ(bc.GetString(3), String("s"));
  // Int32 and Float convert in both directions: 7 reads as 7.0, and 1.25 reads as 1.
  EXPECT_EQ(bc.GetFloat(2), 7.0);
  EXPECT_EQ(bc.GetInt32(4), 1);
  EXPECT_EQ(bc.GetVector(4, Vector(1, 1, 1)), Vector(1, 1, 1));
  EXPECT_EQ(bc.GetVoid(6), &bc);
  EXPECT_EQ(bc.GetVoid(5), nullptr);   // the pointer getter does not read Int64 entries
  EXPECT_EQ(bc.GetInt64(6, -1), -1);   // nor the Int64 getter pointers
  EXPECT_EQ(bc.GetFilename(3).GetString(), String());
  // A missing id answers a DA_NIL value from GetData and null from GetDataPointer.
  EXPECT_EQ(bc.GetData(99).GetType(), DA_NIL);
  EXPECT_EQ(bc.GetDataPointer(99), nullptr);
  ASSERT_NE(bc.GetDataPointer(2), nullptr);
  EXPECT_EQ(bc.GetDataPointer(2)->GetInt32(), 7);
}

TEST(BaseContainerTest, ContainerInstanceStaysValidWhileTheEntryLives)
{
  BaseContainer bc;
  BaseContainer settings(5);
  settings.SetInt32(1, 1);
  bc.SetContainer(100, settings);
  // The returned pointer refers to the sub-container stored inside the entry, so edits through it
  // change bc directly.
  BaseContainer* instance = bc.GetContainerInstance(100);
  ASSERT_NE(instance, nullptr);

  // Many entries later (the entry storage grows and moves) the pointer still holds.
  for (Int32 id = 0; id < 1000; ++id)
    bc.SetInt32(id + 1000, id);
  bc.RemoveData(1000);
  EXPECT_EQ(bc.GetContainerInstance(100), instance);
  instance->SetInt32(2, 2);
  EXPECT_EQ(bc.GetContainer(100).GetInt32(2), 2);

  // Replacing the sub-container by another one keeps its address.
  BaseContainer other(6);
  other.SetInt32(3, 3);
  // SetContainer on an existing id replaces the contents in place. The id becomes 6, key 3 is
  // added and the earlier key 2 is gone.
  bc.SetContainer(100, other);
  EXPECT_EQ(bc.GetContainerInstance(100), instance);
  EXPECT_EQ(instance->GetId(), 6);
  EXPECT_EQ(instance->GetInt32(3), 3);
  EXPECT_EQ(instance->GetInt32(2, -1), -1);

  // Id 1005 holds an Int32, so it has no instance. A missing id also answers null, and
  // GetContainer of a missing id answers an empty container.
  EXPECT_EQ(bc.GetContainerInstance(1000 + 5), nullptr);
  EXPECT_EQ(bc.GetContainerInstance(424242), nullptr);
  EXPECT_EQ(bc.GetContainer(424242).GetIndexId(0), NOTOK);
}

TEST(BaseContainerTest, SelfReferencesAreCopiedFirst)
{
  BaseContainer bc(1);
  bc.SetInt32(1, 1);
  // Each call passes data taken from bc itself, so the argument must be copied before bc changes.
  // Merging bc into itself adds no entries, leaving ids 1 to 4.
  bc.SetContainer(2, bc);  // a copy of itself
  bc.SetData(3, bc.GetData(1));
  bc.InsData(4, *bc.GetDataPointer(2));
  bc.MergeContainer(bc);
  EXPECT_EQ(IdsOf(bc), (std::vector<Int32>{1, 2, 3, 4}));
  EXPECT_EQ(bc.GetContainer(2).GetInt32(1), 1);
  EXPECT_EQ(bc.GetInt32(3), 1);
  EXPECT_EQ(bc.GetContainer(4).GetInt32(1), 1);
}

TEST(BaseContainerTest, CopiesCloneMergeAndCompare)
{
  BaseContainer bc(3);
  bc.SetInt32(1, 1);
  bc.SetContainer(2, BaseContainer(9));
  BaseContainer copy(bc);
  EXPECT_TRUE(copy == bc);
  // Editing the copy's sub-container leaves bc's version without key 1, so bc reads -1.
  copy.GetContainerInstance(2)->SetInt32(1, 5);
  EXPECT_TRUE(copy != bc);
  EXPECT_EQ(bc.GetContainerInstance(2)->GetInt32(1, -1), -1);

  BaseContainer* clone = bc.GetClone();
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(*clone == bc);
  // Free deletes the clone and sets the caller's pointer to null.
  BaseContainer::Free(clone);
  EXPECT_EQ(clone, nullptr);

  BaseContainer target(8);
  target.SetInt32(7, 7);
  // CopyTo replaces the target's id and entries, so key 7 and id 8 disappear. A null destination
  // answers false.
  EXPECT_TRUE(bc.CopyTo(&target));
  EXPECT_TRUE(target == bc);
  EXPECT_FALSE(bc.CopyTo(nullptr));

  BaseContainer merged;
  merged.SetInt32(1, 0);
  merged.SetInt32(5, 5);
  // Merging overwrites ids the target already holds in place, so 1 becomes 1. New ids are appended
  // after the target's own, giving 1, 5, 2.
  merged.MergeContainer(bc);
  EXPECT_EQ(IdsOf(merged), (std::vector<Int32>{1, 5, 2}));
  EXPECT_EQ(merged.GetInt32(1), 1);

  BaseContainer reordered;
  reordered.SetContainer(2, BaseContainer(9));
  reordered.SetInt32(1, 1);
  reordered.SetId(3);
  // Equality compares entries position by position, so a different order makes the containers
  // unequal.
  EXPECT_FALSE(reordered == bc);  // same entries, other order
}
}  // namespace
