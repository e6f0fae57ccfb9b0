// The virtual pile of the printed deck: draws a card at random, puts its girl's or boy's
// portrait on the screen, answers the drawn card's number and discards guessed cards,
// which switches between girls and boys.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/ref.h"

namespace tov {

class GameObject;

// One printed card: the numbers (1..18) of its girl and its boy.
struct Card {
  std::int32_t girlNum = 0;
  std::int32_t boyNum = 0;

  template <class V>
  void fields(V& v) {
    v("girlNum", girlNum);
    v("boyNum", boyNum);
  }
  friend bool operator==(const Card&, const Card&) = default;
};

class CardPile : public Component {
 public:
  enum class Gender : std::int32_t { Girl = 0, Boy = 1 };

  // Whose portrait the next draw shows and whose number Answer gives.
  Gender gender = Gender::Girl;
  // The cards still in play.
  std::vector<Card> pile;
  // The portrait of the last draw; the scene owns it.
  Ref<GameObject> selectedCard;
  // Index in `pile` of the last drawn card; -1 before the first draw.
  std::int32_t selectedCardNum = -1;

  bool IsCardEmpty() const { return pile.empty(); }
  // The current gender's number on pile[selectedCardNum]; std::out_of_range outside the pile.
  int Answer() const;
  // Removes the previous portrait (end of frame); unless the pile is empty, picks a card
  // among all of the pile and shows its person from the template "Girl" or "Boy".
  void Drow();
  // Removes pile[selectedCardNum] and switches the gender; std::out_of_range outside the
  // pile, changing nothing. The portrait and selectedCardNum stay.
  void Discard();

  // Builds the 18-card deck and shuffles it.
  void Start() override;

  template <class V>
  void fields(V& v) {
    v("gender", gender);
    v("pile", pile);
    v("selectedCard", selectedCard);
    v("selectedCardNum", selectedCardNum);
  }

 private:
  void InitCardNumber(int girlNum, int boyNum);
  std::size_t SelectedIndex() const;
};

template <>
struct EnumNames<CardPile::Gender> {
  static constexpr std::array<std::string_view, 2> cNames{"Girl", "Boy"};
};

}  // namespace tov
