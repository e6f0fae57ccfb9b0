// The list helpers: which element is taken and which removed, the logged lines on a miss,
// and what the shuffle draws.
#include "src/core/list_extension.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/random/random.h"

namespace tov {
namespace {

// Equal by key only, so a test can tell which of two equal elements was returned or removed.
struct Tagged {
  int key;
  // Takes no part in equality, so {1, 'a'} == {1, 'A'} holds while the tag still tells the two
  // apart.
  char tag;
  bool operator==(const Tagged& other) const { return key == other.key; }
};

// Joins the tags in list order, so one string comparison checks both which elements are left and
// their order.
std::string Tags(const std::vector<Tagged>& list) {
  std::string tags;
  for (const Tagged& t : list) tags += t.tag;
  return tags;
}

// [a, b, a']: two equal elements around a different one.
std::vector<Tagged> Aba() { return {{1, 'a'}, {2, 'b'}, {1, 'A'}}; }

class ListExtensionTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so a test that counts logged lines starts from
  // none.
  ListExtensionTest() {
    Log::SetCapture(true);
    Log::Clear();
  }
};

// Removal goes by equality, not by position. Pop on [a, b, A] returns the last element, A, but the
// first one equal to it is a, so a is erased and "bA" is left. Erasing by index would leave "ab".
TEST_F(ListExtensionTest, TakingReturnsTheElementAtTheIndexAndRemovesTheFirstEqualOne) {
  struct Case {
    const char* name;
    std::function<Tagged(std::vector<Tagged>&)> take;
    char returned;
    const char* left;
  };
  const Case cases[] = {
      {"Pop", [](auto& l) { return ListExtension::Pop(l); }, 'A', "bA"},
      {"Dequeue", [](auto& l) { return ListExtension::Dequeue(l); }, 'a', "bA"},
      {"GetAndRemove 1", [](auto& l) { return ListExtension::GetAndRemove(l, 1); }, 'b', "aA"},
      {"GetAndRemove 2", [](auto& l) { return ListExtension::GetAndRemove(l, 2); }, 'A', "bA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Tagged> list = Aba();
    EXPECT_EQ(c.take(list).tag, c.returned);
    EXPECT_EQ(Tags(list), c.left);
  }
  // None of the four takes above was a miss, so together they must have logged nothing.
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(ListExtensionTest, AnIndexOutsideTheListIsLoggedThenRefusedAndTheListIsKept) {
  struct Case {
    const char* name;
    std::vector<int> list;
    std::function<int(std::vector<int>&)> take;
    // The whole logged line, with the count and the index asked for. On an empty list Dequeue asks
    // for index 0 and Pop for count - 1, which is -1.
    const char* line;
  };
  const Case cases[] = {
      {"Dequeue on empty",
       {},
       [](auto& l) { return ListExtension::Dequeue(l); },
       "リストの範囲を超えています\uFF01(ListCount : 0, No : 0)"},
      {"Pop on empty",
       {},
       [](auto& l) { return ListExtension::Pop(l); },
       "リストの範囲を超えています\uFF01(ListCount : 0, No : -1)"},
      {"index == count",
       {4, 5, 6},
       [](auto& l) { return ListExtension::GetAndRemove(l, 3); },
       "リストの範囲を超えています\uFF01(ListCount : 3, No : 3)"},
      {"negative index",
       {4, 5, 6},
       [](auto& l) { return ListExtension::GetAndRemove(l, -1); },
       "リストの範囲を超えています\uFF01(ListCount : 3, No : -1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so without this the lines of earlier cases would break the
    // count of one below.
    Log::Clear();
    std::vector<int> list = c.list;
    EXPECT_THROW(c.take(list), std::out_of_range);
    // Stops the test here on a mismatch, since back() on an empty list of lines is undefined.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines().back(), c.line);
    EXPECT_EQ(list, c.list);
  }
}

TEST_F(ListExtensionTest, RandomPicksFromAnEmptyListLogThenAreRefused) {
  std::vector<int> empty;
  EXPECT_THROW(ListExtension::GetAtRandom(empty), std::out_of_range);
  EXPECT_THROW(ListExtension::GetAndRemoveAtRandom(empty), std::out_of_range);
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_EQ(Log::Lines()[0], "リストが空です\uFF01");
  EXPECT_EQ(Log::Lines()[1], "リストが空です\uFF01");
  EXPECT_TRUE(empty.empty());
}

TEST_F(ListExtensionTest, GetAtRandomReachesEveryIndexAndLeavesTheList) {
  // A fixed seed makes the 200 picks the same on each run, so the test can't fail by chance.
  Random::Seed(3);
  const std::vector<int> original{10, 20, 30};
  // The copy is the list watched for changes, so it stays one.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  std::vector<int> list = original;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(ListExtension::GetAtRandom(list));
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
  EXPECT_EQ(list, original);
}

TEST_F(ListExtensionTest, GetAndRemoveAtRandomReturnsThePickAndRemovesTheFirstEqualElement) {
  bool pickedTheLaterEqual = false;
  // One seed gives one pick, so many are tried to reach the later of the two equal elements.
  for (std::uint64_t seed = 0; seed < 64; ++seed) {
    Random::Seed(seed);
    std::vector<Tagged> list = Aba();
    Tagged picked = ListExtension::GetAndRemoveAtRandom(list);
    SCOPED_TRACE(std::string("picked ") + picked.tag);
    // Key 1 means a or A was picked, and either way a goes, leaving "bA". Key 2 means b went,
    // leaving "aA".
    EXPECT_EQ(Tags(list), picked.key == 1 ? "bA" : "aA");
    // Only a pick of A tells removal by equality from removal by index, as picking a or b leaves
    // the same list under both.
    pickedTheLaterEqual |= picked.tag == 'A';
  }
  EXPECT_TRUE(pickedTheLaterEqual);
}

TEST_F(ListExtensionTest, ShuffleOfAnEmptyListDrawsNothing) {
  std::vector<int> empty;
  std::uint64_t draws = Random::DrawCount();
  // Comparing addresses shows that the list itself is returned, not a copy.
  EXPECT_EQ(&ListExtension::Shuffle(empty), &empty);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(Random::DrawCount(), draws);

  std::vector<std::string> one{"only"};
  EXPECT_EQ(ListExtension::Shuffle(one), std::vector<std::string>{"only"});
}

TEST_F(ListExtensionTest, ShuffleSwapsEachIndexInTurnWithAPartnerFromTheWholeList) {
  const int n = 8;
  Random::Seed(42);
  std::vector<int> expected;
  for (int i = 0; i < n; ++i) expected.push_back(i);
  // Replays the shuffle by hand: one draw per index, in rising order, with the partner taken from
  // all n places, so an index may swap with itself or with one already visited. A change to the
  // range, the direction or the number of draws would give another order.
  for (int i = 0; i < n; ++i)
    std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(Random::Range(n))]);

  // Seeding again makes Shuffle get the same draws as the loop above.
  Random::Seed(42);
  std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(&ListExtension::Shuffle(list), &list);
  EXPECT_EQ(list, expected);
}

TEST_F(ListExtensionTest, DuplicatesAreNotAddedAndRemovalKeepsFirstOccurrencesInOrder) {
  std::vector<int> list{3, 1, 3, 2, 1};
  ListExtension::RemoveDuplicate(list);
  EXPECT_EQ(list, (std::vector<int>{3, 1, 2}));

  ListExtension::AddToNotDuplicate(list, 1);
  EXPECT_EQ(list, (std::vector<int>{3, 1, 2}));
  ListExtension::AddToNotDuplicate(list, 7);
  EXPECT_EQ(list, (std::vector<int>{3, 1, 2, 7}));

  std::vector<Tagged> tagged{{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}};
  ListExtension::RemoveDuplicate(tagged);
  // Keeping the last of each key instead would give "cde".
  EXPECT_EQ(Tags(tagged), "abd");
}

}  // namespace
}  // namespace tov
