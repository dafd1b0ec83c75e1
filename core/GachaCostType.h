#pragma once
// The currency a gacha is paid in (GachaEntity::GachaCostType()).
enum class GachaCostType : int { Coin = 0, Diamond = 1 };
