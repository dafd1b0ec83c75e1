#pragma once
// Which farm requests the board offers: a player below rank 10 draws from the
// first requests of the list, below rank 30 from more of them, and from rank 30
// on from the whole list. The master-data check makes sure the list is long
// enough for every tier.
namespace FarmRequestTiers {
constexpr int SecondTierRank = 10;
constexpr int ThirdTierRank = 30;
// Requests offered below rank 10 and below rank 30 (the first of the list).
constexpr int FirstTierRequests = 6;
constexpr int SecondTierRequests = 12;
// The whole list, which ranks 30 and above draw from, is at least this long.
constexpr int MinRequests = 15;
}  // namespace FarmRequestTiers
