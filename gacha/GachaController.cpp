/*
 * Runs the draws of the selected gacha, takes the payment, and hands out and reveals the prizes.
 * PaidDraw checks the balance, gets result rows from the gacha service, turns them into costume
 * parts with LookUpPrizes, and only then charges and calls Award. Gacha 1 is charged on the spot;
 * gacha 2 pays through the currency header and awards in its callback. DrawGacha_Ads draws from
 * the video's callback without a charge. SwitchGacha sets gachaID, which decides the price, the
 * rows drawn and the rate text. The prize steps are static, so callbacks can run them after the
 * screen is gone.
 */
#include "gacha/GachaController.h"

#include "collection/ItemEffect.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "core/Utils.h"
#include "core/CostumeDataType.h"
#include "economy/CommonCore.h"
#include "core/NumberFormat.h"
#include "core/Saturating.h"
#include "gacha/GachaService.h"
#include "platform/SaveStore.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/UiKit.h"
#include "services/AdCore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {
constexpr const char* AdPlacement = "AdGacha";

void ShowAll(const std::vector<Ref<GameObject>>& objs, bool show) {
    for (const Ref<GameObject>& o : objs)
        if (GameObject* obj = o.Get()) obj->SetActive(show);
}
}  // namespace

int GachaController::Price(int gachaId, int draws) {
    // Any count above 1 gets the eleven-draw price, which is ten single prices; the count itself
    // is not multiplied.
    const bool eleven = draws > 1;
    switch (gachaId) {
        case 1:
            return eleven ? 10000 : 1000;
        case 2:
            return eleven ? 100 : 10;
        default:
            return 0;
    }
}

std::string GachaController::PercentText(double percent) {
    // Rounded once to whole hundredths and then split as integers, so a carry reaches the whole
    // part: 9.999 becomes 1000 and prints as 10.00.
    const int64_t hundredths = std::llround(percent * 100);
    const int64_t whole = hundredths / 100;
    const int64_t frac = std::llabs(hundredths % 100);
    // Integer division loses the sign between -1 and 0: -0.25 gives -25 hundredths, whole 0 and
    // frac 25, so the minus is added by hand.
    std::string text = (hundredths < 0 && whole == 0 ? "-" : "") + NumberFormat::N0(whole) + ".";
    text += static_cast<char>('0' + frac / 10);
    text += static_cast<char>('0' + frac % 10);
    return text;
}

void GachaController::Awake() {
    main = MakeRef(this);
    BaseSceneController::Awake();
}

void GachaController::Start() { SwitchGacha(SVC::Gacha().CurrentGachaId); }

void GachaController::OnDestroy() {
    // Cleared only while it still points here, so another controller that has registered since
    // keeps its place.
    if (main.Get() == this) main = Ref<GachaController>();
}

void GachaController::SwitchGacha(int _num) {
    ShowAll(_NormalObjects, false);
    ShowAll(_RareObjects, false);
    if (_num == 2) {
        ShowAll(_RareObjects, true);
        gachaID = 2;
    } else if (_num == 1) {
        ShowAll(_NormalObjects, true);
        gachaID = 1;
    }
    // Has to follow the change of gachaID, which picks the title and rows. This only rebuilds the
    // text; SwitchDetail shows the window.
    OpenGachaDetail();
}

void GachaController::SwitchDetail(bool _b) {
    if (GameObject* window = _detailObject.Get()) window->SetActive(_b);
}

void GachaController::OpenGachaDetail() {
    const auto& master = SVC::MasterData().MasterData;
    if (!master) {
        Log::Error("[OpenGachaDetail] Error: the master data is not loaded");
        return;
    }
    const GachaEntity gacha = TavloExtensions::GetData(master->GachaList, gachaID);
    std::string text;
    if (gachaID == 1)
        text = UiKit::Tr(TranslationIds::ClothGachaTitle) + "\n\n";
    else if (gachaID == 2)
        text = UiKit::Tr(TranslationIds::DiamondGachaTitle) + "\n\n";
    else
        text = gacha.Name + "\n\n";

    struct Line {
        std::string name;
        int lot;
    };
    // Rows are collected first because each chance needs the total of all lots.
    std::vector<Line> lines;
    float sum = 0;
    for (const GachaDetailEntity& row : master->GachaDetailList) {
        if (row.Id != gacha.Id) continue;
        std::string name;
        if (auto type = CostumeDataTypeFromName(row.Type)) {
            auto parts = SVC::MasterData().GetSelectCostumeParts(*type, row.Name);
            if (!parts.empty()) name = parts[0].CostumeName;
        }
        // The row is still listed, with an empty name, and its lot still counts, so the other
        // chances do not shift.
        if (name.empty()) Log::Error("[OpenGachaDetail] Error: no costume item \"" + row.Name + "\" in " + row.Type);
        lines.push_back({name, row.Lot});
        sum += static_cast<float>(row.Lot);
    }
    for (const Line& line : lines) {
        // Each chance is the row's share of the lots: 1, 1 and 2 give 25, 25 and 50 percent. A
        // total of 0 shows 0 instead of dividing by it.
        const double percent = sum > 0 ? static_cast<double>(static_cast<float>(line.lot) / sum * 100) : 0;
        text += line.name + "　" + PercentText(percent) + "%\n";
    }
    Text* label = _detailText.Get();
    if (!label) return;
    label->text = text;
    // The scrolled block is as tall as the lines (a line is at most about 1.45 font sizes).
    if (GameObject* content = _detailContent.Get()) {
        // Breaks plus one: a one-line title, its blank line and three rows hold 5 breaks and count
        // as 6 lines.
        const auto lineCount = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
        content->transform().sizeDelta.y = lineCount * label->fontSize * label->lineSpacing * 1.45f + 48;
    }
}

void GachaController::DrawGacha() { PaidDraw(1); }

void GachaController::DrawGacha_Eleven() { PaidDraw(11); }

bool GachaController::PaidDraw(int draws) {
    const int price = Price(gachaID, draws);
    CommonCore* header = CommonCore::Instance();
    // Gacha 1 can be drawn without a header, which it uses only for the refresh at the end.
    if (gachaID == 1 && SVC::PlayerData().Main.Coin < price) {
        NotEnough(1);
        return false;
    }
    if (gachaID == 2) {
        if (!header) {
            Log::Error("[DrawGacha] Error: no currency header to pay diamonds through");
            return false;
        }
        // Widened before the addition, so two large balances cannot overflow a narrower type.
        if (static_cast<int64_t>(header->LocalDiamond()) + header->PaidDiamond() < price) {
            NotEnough(2);
            return false;
        }
    }
    // Drawn before the charge: a draw that cannot hand out its prizes costs nothing.
    const std::vector<GachaDetailEntity> results = SVC::Gacha().GetGachaResults(gachaID, draws);
    std::vector<CostumeParts> prizes = LookUpPrizes(results);
    // The first test catches a short draw. The second catches a failed lookup, since LookUpPrizes
    // returns either every prize or none.
    if (results.size() != static_cast<size_t>(draws) || prizes.size() != results.size()) {
        Log::Error("[DrawGacha] Error: gacha " + std::to_string(gachaID) + " could not draw " + std::to_string(draws) +
                   " prizes; nothing was charged");
        return false;
    }
    if (gachaID == 2) {
        if (header->IsPaying()) return false;  // the draw buttons are busy until the backend answers
        // The prizes are the player's only once the diamonds are paid; the screen may be left by then.
        auto won = std::make_shared<std::vector<CostumeParts>>(std::move(prizes));
        // Captures no controller, only values and the shared list. The shared pointer also lets
        // Award change the prizes from inside a const lambda.
        return header->PayDiamond(price, [won, draws, results] {
            LogResults(draws, results);
            Award(*won);
        });
    }
    {
        // The cloth and every prize are stored together.
        SaveBatch batch(Platform::Save());
        // Cannot go below zero here: gacha 1 passed the balance check above, and an id without a
        // price subtracts 0.
        SVC::PlayerData().Main.Coin -= price;
        SVC::PlayerData().SavePlayerData();
        LogResults(draws, results);
        Award(prizes);
    }
    // Placed after the inner scope, so the batch has ended before the header is refreshed.
    if (header) header->ReflashHeader();
    return true;
}

void GachaController::DrawGacha_Ads() {
    AdCore* ads = AdCore::Instance();
    if (!ads) {
        Log::Error("[DrawGacha_Ads] Error: no advertisement manager");
        return;
    }
    Ref<GachaController> self = MakeRef(this);
    // Used only if the screen is gone when the reward comes. While it is still open, the gacha
    // selected at that moment is drawn, not the one selected at the tap.
    const int id = gachaID;
    ads->ShowVideo(AdPlacement, [self, id] {
        // The screen may have been left while the video ran; the prize is the player's all the same.
        const int gacha = self.Get() ? self.Get()->gachaID : id;
        const std::vector<GachaDetailEntity> results = SVC::Gacha().GetGachaResults(gacha, 1);
        std::vector<CostumeParts> prizes = LookUpPrizes(results);
        LogResults(1, results);
        // The prize and the time of the free draw are stored together.
        SaveBatch batch(Platform::Save());
        // Emptiness needs its own test: with no results the prize list is empty too, and the sizes
        // would match.
        if (prizes.size() != results.size() || results.empty())
            Log::Error("[DrawGacha_Ads] Error: gacha " + std::to_string(gacha) + " could not draw its prize");
        else
            Award(prizes);
        SVC::PlayerData().Main.AdGachaTime = Utils::Time::ToStoredText(Platform::Clock().Now());
    });
}

std::vector<CostumeParts> GachaController::LookUpPrizes(const std::vector<GachaDetailEntity>& results) {
    std::vector<CostumeParts> prizes;
    prizes.reserve(results.size());
    for (const GachaDetailEntity& result : results) {
        auto type = CostumeDataTypeFromName(result.Type);
        // Type picks the costume list and Name the item in it. An unknown type leaves this empty
        // and so fails the same way as an unknown name.
        std::vector<CostumeParts> found;
        if (type) found = SVC::MasterData().GetSelectCostumeParts(*type, result.Name);
        if (found.empty()) {
            Log::Error("[DrawGacha] Error: prize \"" + result.Name + "\" of list \"" + result.Type +
                       "\" is no costume item");
            return {};
        }
        prizes.push_back(std::move(found[0]));
    }
    return prizes;
}

void GachaController::LogResults(int draws, const std::vector<GachaDetailEntity>& results) {
    std::string line = "ガチャ" + std::to_string(draws) + "回の抽選結果\n";
    for (const GachaDetailEntity& r : results) line += "Type:" + r.Type + " Name:" + r.Name + "\n";
    Log::Info(line);
}

void GachaController::Award(std::vector<CostumeParts>& prizes) {
    for (CostumeParts& prize : prizes) {
        // Counted afresh from the store, so a prize won twice in one draw counts twice.
        prize.LoadCount();
        prize.Count = AddSaturated(prize.Count, 1);
        // Saved before the next prize loads its count: an item owned 3 times and won twice goes to
        // 4, then 5.
        prize.SaveCount();
        Reveal(prize);
    }
}

void GachaController::Reveal(const CostumeParts& prize) {
    // A prize without thumbnail entries gets empty names here, as indexing an empty list would be
    // undefined.
    const std::string sheet = prize.ThumbBase.empty() ? "" : prize.ThumbBase[0];
    const std::string thumb = prize.ThumbName.empty() ? "" : prize.ThumbName[0];
    // Copied, because the sheet may answer after the caller's prize list has been destroyed.
    const std::string name = prize.CostumeName;
    const std::string rare = prize.Rare;
    // The prize is revealed once its thumbnail sheet has answered; without the
    // picture (a sheet that cannot load) it is still revealed, by name and rarity.
    auto play = [name, rare](const Sprite& picture) {
        ItemEffect* reveal = ItemEffect::main.Get();
        if (!reveal) {
            Log::Error("[DrawGacha] Error: no reveal panel for \"" + name + "\"");
            return;
        }
        reveal->PlayAnimation(
            picture, name, UiKit::Tr(TranslationIds::GachaRevealTitle), [] { Log::Info("ガチャ"); }, rare);
    };
    // Shared between the loader that fills it and the callback that reads it, so it outlives this
    // function.
    auto sprites = std::make_shared<std::vector<Sprite>>();
    TavloExtensions::LoadSplitSprites(
        sprites, sheet,
        [sprites, thumb, play] {
            // Stays blank when no sprite in the sheet has the thumbnail's name; the reveal plays
            // regardless.
            Sprite picture;
            for (const Sprite& s : *sprites) {
                if (s.name != thumb) continue;
                picture = s;
                break;
            }
            play(picture);
        },
        [play](const std::string&) { play(Sprite{}); });
}

void GachaController::NotEnough(int gachaId) {
    // Diamonds get a second line pointing to the shop; cloth gets the plain notice.
    const std::string text = gachaId == 1 ? UiKit::Tr(TranslationIds::NotEnoughCloth)
                                          : UiKit::Tr(TranslationIds::NotEnoughDiamonds) + "\n" +
                                                UiKit::Tr(TranslationIds::GetDiamondsInShop);
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [text](PopupMessage& p) { p.Init(text); });
}
