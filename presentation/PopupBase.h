#pragma once
// Base of every popup: a screen object built on demand by address (see
// TavloExtensions::Open), shown over the current screen, and destroyed when
// one of its buttons is pressed.
//
// On creation the base Init() wires the buttons the layout gave it (a derived
// popup's own Init is a separate step that the opener calls; it does not
// replace this one):
//   close (either close button): OnCancel, then OnHide, then the popup goes;
//   OK: OnOk, then OnHide, then the popup goes.
// OnHide runs once at most. The popup object is destroyed at the end of the
// frame, so listeners added to the same button later (a message popup's OK
// action, the options popup's save) still run in the same press, after these.
// A second press in the same frame does nothing: the buttons stop being
// interactable once one of them has closed the popup.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

#include <functional>

class PopupBase : public Component {
public:
    using Action = std::function<void()>;

    // Set by the popup's layout; each may be absent.
    Ref<Button> _btnClose;   // close (cancel)
    Ref<Button> _btnOk;      // OK
    Ref<Button> _btnClose2;  // second close (cancel)

    const Action& OnHide() const { return onHide_; }
    void SetOnHide(Action action) { onHide_ = std::move(action); }
    const Action& OnOk() const { return onOk_; }
    void SetOnOk(Action action) { onOk_ = std::move(action); }
    const Action& OnCancel() const { return onCancel_; }
    void SetOnCancel(Action action) { onCancel_ = std::move(action); }

    // Runs the base Init().
    void Awake() override;
    // Logs the release and lets the asset loader unload what nothing uses any more.
    void OnDestroy() override;

    // Wires the buttons (above), once: later calls do nothing.
    virtual void Init();

    // Whether a button has closed this popup (it is gone at the end of the frame).
    bool IsClosing() const { return closing_; }

protected:
    // A button is closing the popup (ok: the OK button): runs first, while the
    // popup and its controls are still there, before the actions and before
    // the popup is destroyed.
    virtual void OnClosing(bool ok) { (void)ok; }
    // Adds a listener to each present close button, or to the OK button; it
    // runs after the base handling of the same press, when the popup is
    // already going away (its handles report it gone).
    void AddCloseListener(std::function<void()> listener);
    void AddOkListener(std::function<void()> listener);

private:
    void Close(bool ok);
    Action onHide_;
    Action onOk_;
    Action onCancel_;
    bool wired_ = false;
    bool closing_ = false;
};
