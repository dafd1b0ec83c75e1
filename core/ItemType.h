#pragma once
// What a reward row's Type text stands for (TavloExtensions::ConvertToItemType).
enum class ItemType : int { Stamina = 0, Coin = 1, Diamond = 2, Item = 3, Unknown = 4 };
