#pragma once
// Builds the gacha screen (scene "Gacha"): tabs for the two gachas, the
// machine of the chosen one, the single ("SingleButton"), eleven
// ("ElevenButton") and free-by-video ("AdGachaButton") draws with their
// prices, the rate window ("RateButton" opens "GachaDetail"), and the way back
// home ("ReturnButton").
void GachaLayout();
