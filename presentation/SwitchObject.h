#pragma once
// Shows one object of a group (tabs, pages, steps) and runs one-shot actions
// when a given index is next shown. It shows nothing by itself at start: the
// layout decides which objects start visible, and the shown index starts at 0.
// Indices outside the group are ignored.
#include "platform/Component.h"
#include "platform/Ref.h"

#include <functional>
#include <vector>

// An action to run once, the next time the switcher shows object Number.
struct SwitchAction {
    int Number = 0;
    std::function<void()> AfterAction;
};

class SwitchObject : public Component {
public:
    std::vector<Ref<GameObject>> _objects;  // set by the layout
    int _nowState = 0;

    bool Check(int _num) const;
    // Hides the others and shows _num.
    void Switch(int _num);
    // Shows _num and leaves the others as they are.
    void Add(int _num);
    // The next / previous object; nothing past either end (no wrap-around).
    void Next();
    void Prev();

    void AddSwitchAction(int _number, std::function<void()> _aftercb);
    void ClearSwitchAction();
    // Runs, in the order they were added, the actions for _num, and forgets them.
    void PlaySwitchAction(int _num);

    size_t PendingActions() const { return _switchAction.size(); }

private:
    void ShowOnly(int _num);
    std::vector<SwitchAction> _switchAction;
};
