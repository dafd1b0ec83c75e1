#pragma once
// Draw sizes a gacha prices (GachaEntity::GetCost).
enum class GachaAmountType : int { Single = 0, Multi = 1, Eleven = 2 };
