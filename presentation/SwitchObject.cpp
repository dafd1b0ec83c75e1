/*
 * Switch, Next and Prev check the index, leave that object as the one shown and then run the
 * actions waiting for it; Add does the same without hiding the rest. The shown index is stored
 * before the actions run, so an action can itself call Next or Prev and move on from the new
 * position.
 */
#include "presentation/SwitchObject.h"

#include <algorithm>
#include <iterator>

bool SwitchObject::Check(int _num) const { return _num >= 0 && _num < static_cast<int>(_objects.size()); }

void SwitchObject::ShowOnly(int _num) {
    // Hiding comes first, so an object listed under two indices still ends up shown. Empty
    // references are skipped but keep their index.
    for (auto& obj : _objects)
        if (GameObject* o = obj.Get()) o->SetActive(false);
    if (GameObject* o = _objects[static_cast<size_t>(_num)].Get()) o->SetActive(true);
}

void SwitchObject::Switch(int _num) {
    if (!Check(_num)) return;
    ShowOnly(_num);
    _nowState = _num;
    PlaySwitchAction(_num);
}

void SwitchObject::Add(int _num) {
    if (!Check(_num)) return;
    if (GameObject* o = _objects[static_cast<size_t>(_num)].Get()) o->SetActive(true);
    _nowState = _num;
    PlaySwitchAction(_num);
}

void SwitchObject::Next() {
    const int target = _nowState + 1;
    if (!Check(target)) return;
    _nowState = target;
    ShowOnly(target);
    PlaySwitchAction(target);
}

void SwitchObject::Prev() {
    const int target = _nowState - 1;
    if (!Check(target)) return;
    _nowState = target;
    ShowOnly(target);
    PlaySwitchAction(target);
}

void SwitchObject::AddSwitchAction(int _number, std::function<void()> _aftercb) {
    _switchAction.push_back(SwitchAction{_number, std::move(_aftercb)});
}

void SwitchObject::ClearSwitchAction() { _switchAction.clear(); }

void SwitchObject::PlaySwitchAction(int _num) {
    // Taken out before running, so an action may register new ones (they wait
    // for the next time) or switch again without disturbing this pass.
    std::vector<SwitchAction> due;
    // With actions for 2, 1, 2 and _num 2, the action for 1 stays and both for 2 move to due. The
    // stable version keeps them in the order they were added.
    auto split = std::stable_partition(_switchAction.begin(), _switchAction.end(),
                                       [&](const SwitchAction& a) { return a.Number != _num; });
    std::move(split, _switchAction.end(), std::back_inserter(due));
    _switchAction.erase(split, _switchAction.end());
    for (auto& a : due)
        if (a.AfterAction) a.AfterAction();
}
