// The card tables: which variant of each of the five parts a card's person wears. Card n
// uses row n - 1. Girls' parts: eye, hair, mouth, nose, charm; boys': eye, eyeBrow, ear,
// nose, charm. Plain data, shared by the portrait managers and the art's review tool.
#pragma once

#include <array>

namespace tov::CardTables {

constexpr int cCardCount = 18;
constexpr int cPartCount = 5;
using Row = std::array<int, cPartCount>;

constexpr std::array<Row, cCardCount> cGirl{{
    {1, 0, 0, 2, 2},
    {0, 0, 2, 1, 1},
    {2, 1, 1, 0, 1},
    {1, 1, 0, 0, 2},
    {2, 0, 2, 1, 0},
    {0, 2, 1, 2, 1},
    {0, 2, 0, 0, 0},
    {1, 0, 1, 1, 0},
    {0, 1, 2, 0, 2},
    {0, 0, 1, 2, 0},
    {1, 0, 2, 0, 0},
    {2, 0, 1, 1, 0},
    {0, 1, 2, 0, 0},
    {2, 1, 0, 1, 0},
    {0, 2, 2, 2, 0},
    {1, 2, 0, 0, 0},
    {0, 1, 1, 1, 0},
    {1, 2, 1, 0, 0},
}};

constexpr std::array<Row, cCardCount> cBoy{{
    {1, 0, 0, 1, 1},
    {1, 1, 1, 2, 0},
    {0, 2, 2, 0, 2},
    {0, 2, 0, 2, 1},
    {0, 0, 1, 0, 1},
    {0, 1, 2, 1, 2},
    {0, 0, 0, 1, 2},
    {2, 2, 2, 0, 0},
    {2, 1, 1, 2, 0},
    {0, 0, 0, 1, 0},
    {0, 1, 1, 1, 0},
    {0, 2, 2, 0, 0},
    {1, 2, 0, 2, 0},
    {1, 0, 1, 0, 0},
    {1, 1, 2, 1, 0},
    {2, 1, 0, 0, 0},
    {2, 2, 1, 1, 0},
    {2, 0, 2, 2, 0},
}};

}  // namespace tov::CardTables
