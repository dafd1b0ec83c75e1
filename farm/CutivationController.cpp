/*
 * Runs a request board from random counts to grown crops, keeping its state in memory only. Start
 * rolls the counts and loads the icons. SelectRequest then fixes the seed total and the finish
 * time, ItemSetting uses up one seed per slot, and the last seed starts Timer, which swaps the
 * pictures once the time has passed. Timer depends on the order in which the slots were filled.
 */
#include "farm/CutivationController.h"

#include "core/Utils.h"
#include "platform/AssetLoader.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"

#include <memory>
#include <optional>

namespace {
std::string Fill(std::string pattern, int value) {
    const size_t at = pattern.find("{0}");
    if (at != std::string::npos) pattern.replace(at, 3, std::to_string(value));
    return pattern;
}
}  // namespace

void CutivationController::OnEnable() {
    if (Text* t = timerVive.Get()) t->text = "依頼をえらんでね";
}

void CutivationController::Start() {
    IRandom& random = Platform::Random();
    for (int i = 0; i < static_cast<int>(RecquestItemIcon.size()); ++i) {
        StartCoroutine(LoadIcon(i));
        // There are four icons but three requests, so index 3 only loads its picture. The counts
        // must be set before FlavorText reads them.
        if (i < 3) {
            Cone[i] = random.Range(1, 4);
            komugi[i] = random.Range(1, 4);
            tometo[i] = random.Range(1, 4);
            if (Text* t = testFlaverText[i].Get()) t->text = FlavorText(i);
        }
    }
    if (isDebug)
        if (GameObject* board = requestBoard.Get()) board->SetActive(true);
}

std::string CutivationController::FlavorText(int i) const {
    return Fill("とうもろこし {0}こ\n", Cone[i]) + Fill("小麦 {0}こ\n", komugi[i]) + Fill("トマト {0}こ\n", tometo[i]) +
           "育ててください";
}

Routine CutivationController::LoadIcon(int index) {
    // The load answers once: the sprite, or a failure (already logged) that
    // leaves the icon as it is.
    struct Answer {
        bool answered = false;
        std::optional<Sprite> sprite;
    };
    // Shared ownership keeps the answer alive for the callbacks even if this coroutine is dropped
    // before the load ends.
    auto answer = std::make_shared<Answer>();
    Platform::Assets().LoadResourceSpriteAsync(
        Fill(IconPath, index),
        [answer](const Sprite& s) {
            answer->answered = true;
            answer->sprite = s;
        },
        [answer](const std::string&) { answer->answered = true; });
    while (!answer->answered) co_await NextFrame();
    if (!answer->sprite) co_return;
    if (Image* icon = RecquestItemIcon[index].Get()) icon->sprite = *answer->sprite;
    Log::Info("end load");
}

void CutivationController::SelectRequest(GameObject* pressed) {
    if (!pressed) return;
    for (int i = 0; i < static_cast<int>(request.size()); ++i) {
        const GameObject* obj = request[i].Get();
        if (!obj || obj->name != pressed->name) continue;
        selectNum = i;
        if (Text* t = numBoxText[0].Get()) t->text = std::to_string(Cone[i]);
        if (Text* t = numBoxText[1].Get()) t->text = std::to_string(komugi[i]);
        if (Text* t = numBoxText[2].Get()) t->text = std::to_string(tometo[i]);
        itemCount = Cone[i] + komugi[i] + tometo[i];
        // With counts 2, 1 and 3, itemCount is 6, and the default 10 seconds per seed puts
        // completion 60 seconds after the choice, not after the last seed.
        growingTime = static_cast<double>(Utils::Time::GetNow()) + static_cast<double>(itemCount) * minutes;
        return;
    }
}

void CutivationController::ItemSetting(Image* slot) {
    // At zero, either no request is chosen or all its seeds are placed, so the slot is ignored.
    if (itemCount <= 0 || !slot) return;
    if (const Image* growing = RecquestItemIcon[3].Get()) slot->sprite = growing->sprite;
    --itemCount;
    ImageList.push_back(MakeRef(slot));
    if (itemCount == 0) StartCoroutine(Timer());
}

Routine CutivationController::Timer() {
    Log::Info("start");
    while (growingTime > static_cast<double>(Utils::Time::GetNow())) {
        now = Utils::Time::GetNow();
        if (Text* t = timerVive.Get())
            t->text = "のこり " + Utils::Time::GetEndTermText(DateTime::FromSeconds(growingTime));
        co_await WaitForSeconds(0.5);
    }
    const int c = Cone[selectNum], k = komugi[selectNum], t = tometo[selectNum];
    for (int a = 0; a < static_cast<int>(ImageList.size()); ++a) {
        Image* slot = ImageList[a].Get();
        if (!slot) continue;
        // Crops follow the fill order: with counts 2, 1 and 3, slots 0-1 get icon 0, slot 2 gets
        // icon 1 and slots 3-5 get icon 2. A slot past the total keeps its picture.
        const int icon = a < c ? 0 : a < c + k ? 1 : a < c + k + t ? 2 : -1;
        if (icon < 0) continue;
        if (const Image* grown = RecquestItemIcon[icon].Get()) slot->sprite = grown->sprite;
    }
    if (Text* label = timerVive.Get()) label->text = "できあがり！";
}

void CutivationController::CloseBoard() {
    if (GameObject* board = requestBoard.Get(); board && board->activeSelf()) board->SetActive(false);
}
