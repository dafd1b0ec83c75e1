#pragma once
// The reveal panel: whenever the player receives something, it animates in
// with the item's picture, name and a title, a decoration turning behind it,
// and for costume items a tile coloured by rarity.
//
// Callers use ItemEffect::main->PlayAnimation(...) any number of times, from
// any screen step. The reveals appear one at a time in call order; each waits
// for the player to dismiss it (StopAnimation), and each request's
// after-action runs exactly once, in call order, after its reveal has been
// dismissed (an empty action is queued and skipped like any other). The last
// after-action runs 0.2 seconds after the panel's close animation ends.
//
// The panel's Animator has the bool "IsPlay" (true: open, false: close) and
// its close animation calls PlayAfterAction at its end. Main thread only.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/RevealQueue.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class ItemEffect : public Component, public RevealQueue {
public:
    using Action = std::function<void()>;

    // The latest reveal panel created.
    static inline Ref<ItemEffect> main;

    // Set by the layout.
    Ref<Image> m_ItemImage;
    Ref<Text> m_ItemName;
    Ref<Text> m_ItemTitle;
    Ref<GameObject> m_SpinObject;
    // The spinning rays and the title ribbon: their sheet ("reveal") is asked
    // for when a reveal is shown and let go when the last one has closed, so
    // no screen holds it while nothing is revealed.
    Ref<Image> m_SpinImage;
    Ref<Image> m_RibbonImage;
    static constexpr const char* DecorationSheet = "reveal";
    bool m_IsEffectSpin = false;
    Action m_AfterEvents;                // kept for the layout; nothing reads it
    std::deque<Action> _playList;        // queued show steps, oldest first
    std::deque<Action> _afterEventList;  // queued after-actions, oldest first
    bool IsPlaying = false;
    Ref<GameObject> _tileObject;
    Ref<Image> _tileImage;
    Ref<Animator> m_Anim;

    // The spin per frame, degrees about z.
    static constexpr float SpinDegreesPerFrame = 0.1f;
    // The pause between the end of the close animation and what follows.
    static constexpr double AfterCloseDelay = 0.2;

    // A picture by address (loaded into m_ItemImage when it arrives).
    void PlayAnimation(const std::string& _spritePath, const std::string& _name, const std::string& _title,
                       Action _action, const std::string& _rare = "") override;
    // A sprite at hand (gacha prizes, with their rarity code).
    void PlayAnimation(const Sprite& _s, const std::string& _name, const std::string& _title, Action _action,
                       const std::string& _rare = "") override;
    // The same; _btnMes is not shown.
    void PlayAnimation(const Sprite& _s, const std::string& _name, const std::string& _title,
                       const std::string& _btnMes, Action _action, const std::string& _rare = "");

    // The close control: dismisses the reveal on screen.
    void StopAnimation();
    // The end of the close animation: what waits follows in 0.2 seconds.
    void PlayAfterAction();
    // Runs the oldest queued show step.
    void DelayAnimPlay();
    // Runs the oldest queued after-action.
    void DelayEffect();
    // Turns the decoration while the spin is on.
    void Spin();

    // The tile picture of a rarity code ("N" ... "PSR"; anything else "N_Back"). Logs "Rare:" + code.
    static std::string RareTilePath(const std::string& _rare);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A captured request; an empty rarity code shows no tile.
    struct Step {
        bool byAddress = false;
        std::string address;
        Sprite sprite;
        std::string name;
        std::string title;
        std::string rare;
    };
    void Request(Step step, Action action);
    void Show(const Step& step);
    // Puts the rays and the ribbon on (loads their sheet) / takes them off
    // again, the ribbon back to its plain stand-in.
    void PutDecoration();
    void TakeDecorationOff();
    bool decorated_ = false;

    // Counts the show steps, so a picture that arrives after its reveal has
    // been replaced by the next one is not put on the next one's panel.
    uint64_t shown_ = 0;
};
