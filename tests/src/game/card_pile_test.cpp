// The card pile: the deck it builds, which portrait each draw shows, and what Discard and
// Answer read once cards have moved up.
#include "src/game/card_pile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "src/core/list_extension.h"
#include "tests/src/game/cards_fixture.h"

namespace tov {
namespace {

using Gender = CardPile::Gender;

// The printed deck, in the order the pile is built.
const std::vector<Card> cDeck{{1, 10}, {2, 11}, {3, 12}, {4, 13}, {5, 14}, {6, 15}, {7, 16}, {8, 17}, {9, 18},
                              {10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 5}, {15, 6}, {16, 7}, {17, 8}, {18, 9}};

int NumberFor(const Card& card, Gender gender) { return gender == Gender::Girl ? card.girlNum : card.boyNum; }

class CardPileTest : public testing::CardsTest {
 protected:
  CardPile& MakePile() { return runtime->CreateObject("Pile").AddComponent<CardPile>(); }

  // Counts by object name, so a portrait that is already marked for destruction may still be
  // included; callers run a frame first.
  int Portraits() const {
    int count = 0;
    runtime->VisitAll([&](GameObject& o) { count += o.Name() == "Girl" || o.Name() == "Boy"; });
    return count;
  }
};

TEST_F(CardPileTest, BeforeTheFirstFrameThePileHoldsTheDeckShuffled) {
  CardPile& pile = MakePile();
  EXPECT_TRUE(pile.IsCardEmpty());
  EXPECT_EQ(pile.gender, Gender::Girl);
  EXPECT_EQ(pile.selectedCardNum, -1);

  // The same seed is set twice, once for the pile's own shuffle and once for the expected one. The
  // orders agree only if the pile's shuffle is the first thing in that frame to draw from Random.
  Random::Seed(21);
  RunFrames(1);
  std::vector<Card> expected = cDeck;
  Random::Seed(21);
  ListExtension::Shuffle(expected);
  EXPECT_EQ(pile.pile, expected);
  EXPECT_TRUE(std::is_permutation(pile.pile.begin(), pile.pile.end(), cDeck.begin(), cDeck.end()));
  // Guards the seed: if it happened to leave the deck in its built order, the comparison above
  // could not show that a shuffle took place.
  EXPECT_NE(pile.pile, cDeck);
  EXPECT_FALSE(pile.IsCardEmpty());

  // Further frames must not build or shuffle the pile again.
  RunFrames(2);
  EXPECT_EQ(pile.pile, expected);
}

TEST_F(CardPileTest, TheFirstDrawShowsAGirlAndEachDiscardSwitchesTheGender) {
  CardPile& pile = MakePile();
  RunFrames(1);
  for (const char* name : {"Girl", "Boy", "Girl"}) {
    SCOPED_TRACE(name);
    pile.Drow();
    ASSERT_TRUE(pile.selectedCard);
    EXPECT_EQ(pile.selectedCard->Name(), name);
    // Read before Discard, which takes this card out of the pile and switches the gender.
    const int number = NumberFor(pile.pile.at(static_cast<std::size_t>(pile.selectedCardNum)), pile.gender);
    EXPECT_EQ(pile.Answer(), number);

    // A second portrait from the same template is given the expected number directly. Equal
    // variants in all five parts show that the draw passed that number on.
    GameObject& reference = runtime->Instantiate(name);
    reference.SendMessage("ShowCardPerson", number);
    EXPECT_EQ(testing::Variants(*pile.selectedCard), testing::Variants(reference));
    runtime->Destroy(reference);

    pile.Discard();
    RunFrames(1);
  }
}

TEST_F(CardPileTest, ARedrawRemovesThePortraitAtTheEndOfTheFrameAndPicksAmongAllCards) {
  CardPile& pile = MakePile();
  Random::Seed(9);
  RunFrames(1);
  pile.Drow();
  // The Ref turns false once its object is gone, so it can follow the first portrait past the
  // second draw.
  Ref<GameObject> first = pile.selectedCard;
  pile.Drow();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsDestroying());
  EXPECT_NE(pile.selectedCard, first);
  RunFrames(1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(pile.selectedCard);
  EXPECT_EQ(Portraits(), 1);

  // Without a discard every draw may pick any card, the one just shown included.
  std::set<int> picked;
  // With 18 equally likely cards, 120 draws would miss a given card with a chance of (17/18)^120,
  // about 0.1%, and would repeat the previous one about six or seven times. The seed above keeps
  // the outcome the same on every run.
  int repeats = 0;
  for (int draw = 0; draw < 120; ++draw) {
    const int previous = pile.selectedCardNum;
    pile.Drow();
    RunFrames(1);
    picked.insert(pile.selectedCardNum);
    repeats += pile.selectedCardNum == previous;
    // Only a discard switches the gender, so every redraw here stays a girl.
    ASSERT_EQ(pile.selectedCard->Name(), "Girl");
  }
  EXPECT_EQ(picked.size(), 18u);
  EXPECT_GT(repeats, 0);
  EXPECT_EQ(pile.pile.size(), 18u);
  EXPECT_EQ(Portraits(), 1);
}

TEST_F(CardPileTest, DiscardAndAnswerReadTheCardAtTheOldIndexAndRefuseOutsideThePile) {
  struct Case {
    int selectedCardNum;
    // For index 17 the first discard leaves 17 cards, with 16 as the last index, so the second
    // must throw. For index 0 both fit, and the second reads the card that moved up from index 1,
    // now as a boy.
    int discardsThatFit;  // of two discards in a row
  };
  // Before any draw; the first card; the last card (the second discard runs past the
  // end); past the end.
  const Case cases[] = {{-1, 0}, {0, 2}, {17, 1}, {18, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectedCardNum);
    CardPile& pile = MakePile();
    RunFrames(1);
    pile.selectedCardNum = c.selectedCardNum;
    std::vector<Card> expected = pile.pile;
    Gender gender = Gender::Girl;
    for (int discard = 0; discard < 2; ++discard) {
      if (discard < c.discardsThatFit) {
        // Converted only where the discard fits, so -1 never becomes a huge unsigned index here.
        const auto index = static_cast<std::size_t>(c.selectedCardNum);
        EXPECT_EQ(pile.Answer(), NumberFor(expected[index], gender));
        pile.Discard();
        expected.erase(expected.begin() + c.selectedCardNum);
        gender = gender == Gender::Girl ? Gender::Boy : Gender::Girl;
      } else {
        EXPECT_THROW(pile.Answer(), std::out_of_range);
        EXPECT_THROW(pile.Discard(), std::out_of_range);
      }
      // Checked after the throwing calls as well: a refused Discard must leave the pile, the
      // gender and the index as they were.
      EXPECT_EQ(pile.pile, expected);
      EXPECT_EQ(pile.gender, gender);
      EXPECT_EQ(pile.selectedCardNum, c.selectedCardNum);
    }
  }
}

TEST_F(CardPileTest, AGameUsesEveryCardOnceAndADrawFromTheEmptyPileOnlyRemovesThePortrait) {
  CardPile& pile = MakePile();
  Random::Seed(4);
  RunFrames(1);
  std::vector<Card> discarded;
  std::string genders;
  while (!pile.IsCardEmpty()) {
    pile.Drow();
    genders += pile.selectedCard->Name()[0];
    // Copied before Discard, since afterwards the same index holds the next card or lies past the
    // end.
    discarded.push_back(pile.pile.at(static_cast<std::size_t>(pile.selectedCardNum)));
    pile.Discard();
    RunFrames(1);
  }
  // Eighteen draws, one letter each, starting with a girl and switching after every discard.
  EXPECT_EQ(genders, "GBGBGBGBGBGBGBGBGB");
  EXPECT_TRUE(std::is_permutation(discarded.begin(), discarded.end(), cDeck.begin(), cDeck.end()));

  // The last portrait is still there although its card was discarded and a frame has run: Discard
  // leaves it on show, and the next draw removes it.
  const Ref<GameObject> last = pile.selectedCard;
  const int lastNum = pile.selectedCardNum;
  ASSERT_TRUE(last);
  pile.Drow();
  EXPECT_TRUE(last->IsDestroying());
  // The empty draw puts nothing in its place, so selectedCard keeps pointing at the old portrait
  // until the frame ends and it turns false.
  EXPECT_EQ(pile.selectedCard, last);
  EXPECT_EQ(pile.selectedCardNum, lastNum);
  RunFrames(1);
  EXPECT_FALSE(pile.selectedCard);
  EXPECT_EQ(Portraits(), 0);
  EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace tov
