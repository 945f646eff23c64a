// The named paint layers of a path. The list never looks inside a layer, so
// stand-in handles (never dereferenced) are enough to check it.
#include "wordart/wa_path.h"

#include <gtest/gtest.h>

using namespace vtl::wordart;

namespace {

// The aliasing constructor shares ownership of a new int and points at it, so each call yields a
// distinct pointer that compares by identity.
WABrushPtr standIn() {
  auto owner = std::make_shared<int>(0);
  return WABrushPtr(owner, reinterpret_cast<clsGDIbrush*>(owner.get()));
}

class WAPathBrushes : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = BrushFactory();
    SetBrushFactory(&standIn);
  }
  void TearDown() override { SetBrushFactory(m_previous); }

 private:
  WABrushFactory m_previous = nullptr;
};

// Reading an absent name creates it once through the factory. An empty name returns null and
// creates nothing, and Find never creates an entry.
TEST_F(WAPathBrushes, ReadingCreatesOnceAndComparesNamesCaseInsensitively) {
  clsWApath path;
  const WABrushPtr fill = path.Brush("Fill");
  ASSERT_TRUE(fill);
  EXPECT_EQ(path.Brush("FILL"), fill);
  EXPECT_EQ(path.BrushCount(), 1);
  EXPECT_FALSE(path.Brush(""));
  EXPECT_EQ(path.BrushCount(), 1);
  EXPECT_FALSE(path.Brushes().Find("Emboss"));
  EXPECT_EQ(path.BrushCount(), 1);
}

// Assigning null removes the entry and closes the gap, so c moves from index 2 to 1. An empty name
// is ignored.
TEST_F(WAPathBrushes, AssigningStoresReplacesAndRemovesClosingTheGap) {
  clsWApath path;
  const WABrushPtr a = standIn(), b = standIn(), c = standIn(), d = standIn();
  path.SetBrush("Fill", a);
  path.SetBrush("Emboss", b);
  path.SetBrush("Outline", c);
  EXPECT_EQ(path.BrushKeys(), (QStringList{"Fill", "Emboss", "Outline"}));
  path.SetBrush("emboss", d);  // replaced in place
  EXPECT_EQ(path.Brushes().BrushAt(1), d);
  path.SetBrush("Emboss", nullptr);
  EXPECT_EQ(path.BrushKeys(), (QStringList{"Fill", "Outline"}));
  EXPECT_EQ(path.Brushes().BrushAt(1), c);
  path.SetBrush("", a);
  EXPECT_EQ(path.BrushCount(), 2);
}

// True moves the entry to the front and false to the back. The lookup ignores case, and an absent
// name returns false.
TEST_F(WAPathBrushes, ZOrderMovesAnEntryToEitherEnd) {
  clsWApath path;
  for (const char* name : {"A", "B", "C"}) path.Brush(name);
  ASSERT_TRUE(path.BrushZOrder("c", true));
  EXPECT_EQ(path.BrushKeys(), (QStringList{"C", "A", "B"}));
  ASSERT_TRUE(path.BrushZOrder("C", false));
  EXPECT_EQ(path.BrushKeys(), (QStringList{"A", "B", "C"}));
  EXPECT_FALSE(path.BrushZOrder("missing", true));
}

TEST_F(WAPathBrushes, ClearDropsTheListAndResetKeepsIt) {
  clsWApath path;
  path.Brush("Fill");
  path.Reset(0);
  EXPECT_EQ(path.BrushCount(), 1);
  path.Clear();
  EXPECT_EQ(path.BrushCount(), 0);
}

// With no factory, reading an absent name yields null and adds no entry; the previous factory is
// restored afterwards.
TEST(WAPathBrushList, WithoutAFactoryAnAbsentNameReadsAsNull) {
  const WABrushFactory previous = BrushFactory();
  SetBrushFactory(nullptr);
  clsWApath path;
  EXPECT_FALSE(path.Brush("Fill"));
  EXPECT_EQ(path.BrushCount(), 0);
  SetBrushFactory(previous);
}

}  // namespace
