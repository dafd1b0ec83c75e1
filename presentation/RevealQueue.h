#pragma once
// What a screen below the reveal panel's own layer sees of it: the queue that
// shows every reward, one at a time, each after-action running once its reveal
// has been dismissed (the panel documents the full contract). The panel
// installs itself as the source when it is created; Current() is then the
// panel of the screen, or nullptr when there is none.
#include "platform/Sprite.h"

#include <functional>
#include <string>

class RevealQueue {
public:
    using Action = std::function<void()>;

    // A picture by address.
    virtual void PlayAnimation(const std::string& _spritePath, const std::string& _name, const std::string& _title,
                               Action _action, const std::string& _rare = "") = 0;
    // A sprite at hand, with its rarity code.
    virtual void PlayAnimation(const Sprite& _s, const std::string& _name, const std::string& _title, Action _action,
                               const std::string& _rare = "") = 0;

    // The reveal panel of the screen, or nullptr.
    static RevealQueue* Current() { return source_ ? source_() : nullptr; }
    // source looks the panel up each time; it must stay callable for the process.
    static void SetSource(RevealQueue* (*source)()) { source_ = source; }

protected:
    RevealQueue() = default;
    ~RevealQueue() = default;

private:
    static inline RevealQueue* (*source_)() = nullptr;
};
