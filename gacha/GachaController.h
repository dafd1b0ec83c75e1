#pragma once
// The gacha screen: draws costume items from gacha 1 (paid in cloth) or gacha
// 2 (paid in diamonds, paid ones first), one or eleven at a time, or one for
// free after a rewarded video. Every prize won raises its owned count in the
// save store at once and is shown through the reveal queue with its thumbnail
// and rarity. The rate window lists each prize row with its chance.
//
// Prices are fixed per gacha (GachaController::Price); a gacha id other than 1
// and 2 is free. A draw whose prizes cannot all be found in the catalogue
// charges nothing and awards nothing (a master-data fault, logged), so the
// player never pays for a prize that is not handed out.
#include "core/BaseSceneController.h"
#include "core/MasterEntities.h"
#include "core/CostumeParts.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

class GachaController : public BaseSceneController {
public:
    static inline Ref<GachaController> main;

    // Set by the layout.
    std::vector<Ref<GameObject>> _NormalObjects;  // shown while gacha 1 is selected
    std::vector<Ref<GameObject>> _RareObjects;    // shown while gacha 2 is selected
    Ref<GameObject> _detailObject;                // the rate window
    Ref<Text> _detailText;                        // its body
    Ref<GameObject> _detailContent;               // the scrolled block holding the body; grows with the text
    int gachaID = 1;

    // The price of a draw of `draws` items (1 or 11) from gacha gachaId, in
    // cloth for gacha 1 and diamonds for gacha 2; 0 for any other gacha.
    static int Price(int gachaId, int draws);
    // A chance in percent in the "N2" form: two decimals, "," between groups.
    static std::string PercentText(double percent);

    // Selects gacha 1 or 2 (its objects show, the rate text is rebuilt); any
    // other number hides both groups, keeps gachaID and rebuilds the text.
    void SwitchGacha(int _num);
    void SwitchDetail(bool _b);
    void OpenGachaDetail();
    void DrawGacha();
    void DrawGacha_Eleven();
    // The free draw: a rewarded video first; its reward draws one item and
    // stamps Main.AdGachaTime.
    void DrawGacha_Ads();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Charges and draws `draws` items; false (and a notice) when the balance is short.
    bool PaidDraw(int draws);
    // The items of a draw's results (element 0 of each lookup), or an empty
    // list when one of them names no costume item.
    static std::vector<CostumeParts> LookUpPrizes(const std::vector<GachaDetailEntity>& results);
    static void LogResults(int draws, const std::vector<GachaDetailEntity>& results);
    // Raises each prize's owned count (saved at once) and queues its reveal.
    static void Award(std::vector<CostumeParts>& prizes);
    static void Reveal(const CostumeParts& prize);
    static void NotEnough(int gachaId);
};
