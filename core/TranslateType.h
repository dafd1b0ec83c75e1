#pragma once
// The languages of the game's texts.
enum class TranslateType : int { Japanese = 0, English = 1 };
