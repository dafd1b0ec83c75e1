#include "presentation/PopupBase.h"

#include "platform/AssetLoader.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"

void PopupBase::Awake() { PopupBase::Init(); }

void PopupBase::Init() {
    if (wired_) return;
    wired_ = true;
    Ref<PopupBase> self = MakeRef(this);
    for (Button* close : {_btnClose.Get(), _btnClose2.Get()}) {
        if (!close) continue;
        close->onClick.AddListener([self] {
            if (PopupBase* popup = self.Get()) popup->Close(false);
        });
    }
    if (Button* ok = _btnOk.Get()) {
        ok->onClick.AddListener([self] {
            if (PopupBase* popup = self.Get()) popup->Close(true);
        });
    }
    // The back key closes the popup as its close button does; a notice with
    // only an OK button is closed by that.
    for (Button* b : {_btnClose.Get(), _btnClose2.Get(), _btnOk.Get()})
        if (b) {
            b->backKey = true;
            break;
        }
}

void PopupBase::Close(bool ok) {
    if (closing_) return;
    closing_ = true;
    // Any further press before the popup is gone at the end of the frame does nothing.
    for (Button* b : {_btnClose.Get(), _btnClose2.Get(), _btnOk.Get()})
        if (b) b->interactable = false;
    OnClosing(ok);
    if (ok) {
        if (onOk_) onOk_();
    } else {
        if (onCancel_) onCancel_();
    }
    if (onHide_) {
        Action hide = std::move(onHide_);
        onHide_ = nullptr;
        hide();
    }
    GameObject::Destroy(&gameObject());
}

void PopupBase::AddCloseListener(std::function<void()> listener) {
    for (Button* close : {_btnClose.Get(), _btnClose2.Get()})
        if (close) close->onClick.AddListener(listener);
}

void PopupBase::AddOkListener(std::function<void()> listener) {
    if (Button* ok = _btnOk.Get()) ok->onClick.AddListener(std::move(listener));
}

void PopupBase::OnDestroy() {
    Log::Info("メモリを解放します");
    if (IAssetLoader* assets = Platform::Services().assets) assets->ReleaseUnused();
}
