/*
 * Keeps one backend identity per installation and logs in with it. Start calls Login, which loads
 * or creates the stored UUID, then asks the backend with two callbacks that end in OnLoginSuccess
 * or OnLoginFailure. OnLoginSuccess may store another UUID and call Login again, so one launch can
 * pass through this loop several times, with retakes_ as the counter. The save store holds the
 * lasting state; _customID and _shouldCreateAccount describe the latest attempt, and
 * OnLoginSuccess relies on both.
 */
#include "services/AccountLogin.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/SecureRandom.h"
#include "platform/SaveStore.h"
#include "presentation/PopupOption.h"
#include "services/WalletCore.h"

#include <fmt/format.h>

#include <algorithm>

void AccountLogin::Awake() {
    main = MakeRef(this);
    // The function is handed over rather than an id, so each call through it reads the save store
    // at that moment and sees a UUID replaced in the meantime.
    PopupOption::UserCodeSource = &AccountLogin::GetOriginalUUID;
}

void AccountLogin::Start() { Login(); }

std::string AccountLogin::MaskedId(const std::string& id) {
    // The cut is the first dash, at most 8 characters, or 4 when there is no dash: "abcdef" gives
    // "abcd-…", and a dash at index 12 still shows only 8.
    const size_t cut = std::min<size_t>(id.find('-') == std::string::npos ? 4 : id.find('-'), 8);
    return id.substr(0, std::min(cut, id.size())) + "-…";
}

std::string AccountLogin::NewUUID() {
    // The secure source, never the seeded gameplay one: ids must not repeat
    // across installations nor follow from a logged seed.
    unsigned char b[16];
    Platform::SecureRandom().Fill(b, sizeof b);
    // The masks keep the random low bits and force the high ones: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in byte 8.
    b[6] = static_cast<unsigned char>(0x40 | (b[6] & 0x0F));  // version 4
    b[8] = static_cast<unsigned char>(0x80 | (b[8] & 0x3F));  // RFC 4122 variant
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // A dash goes in before bytes 4, 6, 8 and 10, which groups the digits 8-4-4-4-12.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[b[i] >> 4];
        text += kHex[b[i] & 0x0F];
    }
    return text;
}

std::string AccountLogin::GetOriginalUUID() {
    ISaveStore& save = Platform::Save();
    std::string uuid = NewUUID();
    if (save.HasKey(kOriginalUuidKey)) {
        auto stored = save.GetText(kOriginalUuidKey);
        if (stored && !stored->empty()) {
            uuid = *stored;
            Log::Info("UUIDを読込:" + MaskedId(uuid));
            return uuid;
        }
        // No backend takes an empty id, so no account can hang on this one.
        Log::Warning("ORIGINAL_UUID に使えるUUIDがないため、新しいUUIDを作ります");
    }
    save.SetText(kOriginalUuidKey, uuid);
    Log::Info("UUIDを保存:" + MaskedId(uuid));
    return uuid;
}

void AccountLogin::ReCreateOriginalUUID() { Platform::Save().SetText(kOriginalUuidKey, NewUUID()); }

bool AccountLogin::IsCreateBackendAccount() { return Platform::Save().HasKey(kBackendAccountKey); }

void AccountLogin::CreatedBackendAccount() { Platform::Save().SetBool(kBackendAccountKey, true); }

void AccountLogin::Login() {
    _customID = GetOriginalUUID();
    // The remembered flag decides whether the backend may create an account, and OnLoginSuccess
    // reads it again to tell a taken id from an ordinary return.
    _shouldCreateAccount = !IsCreateBackendAccount();
    Ref<AccountLogin> self = MakeRef(this);
    auto onSuccess = [self](const LoginResult& r) {
        if (AccountLogin* a = self.Get()) a->OnLoginSuccess(r);
    };
    auto onFailure = [self](const BackendError& e) {
        if (AccountLogin* a = self.Get()) a->OnLoginFailure(e);
    };
    if (IGameBackend* backend = Platform::Services().backend) {
        backend->LoginWithCustomID(_customID, _shouldCreateAccount, onSuccess, onFailure);
        return;
    }
    // Without a backend the failure is posted to the main-thread queue, so the handler runs after
    // Login has returned, not inside it.
    BackendError e;
    e.Error = BackendErrorKind::ServiceUnavailable;
    e.ApiName = "LoginWithCustomID";
    e.ErrorMessage = "no game backend is installed";
    Platform::MainThread().Post([onFailure, e] { onFailure(e); });
}

void AccountLogin::OnLoginSuccess(const LoginResult& result) {
    // Creation was requested but the account already existed, so this id is not accepted as the
    // installation's own.
    if (_shouldCreateAccount && !result.NewlyCreated) {
        Log::Warning("CustomId : " + MaskedId(_customID) + " は既に使われています。");
        // The first id plus five retakes make six attempts; at the sixth refusal retakes_ is 5 and
        // the log reports 6.
        if (retakes_ >= kMaxUuidRetakes) {
            Log::Error(fmt::format("バックエンドへのログインを中止しました: {}回続けて新しいUUIDが既に使われていました",
                                   retakes_ + 1));
            return;
        }
        ++retakes_;
        // The new UUID must be stored before Login, which takes its id from the save store.
        ReCreateOriginalUUID();
        Login();
        return;
    }
    retakes_ = 0;
    if (result.NewlyCreated) {
        // From now on Login sends a false create flag, and the taken-id branch above no longer
        // applies to this installation.
        CreatedBackendAccount();
        Log::Info("バックエンドのアカウントを登録しました UUID : " + MaskedId(_customID));
    }
    Log::Info(fmt::format("バックエンドへのログインに成功 PlayerId : {} CustomId : {} NewlyCreated : {}",
                          MaskedId(result.PlayerId), MaskedId(_customID), result.NewlyCreated));
    if (WalletCore* wallet = WalletCore::Instance()) {
        // Changes whose answer never came go first, with their own ids; the
        // inventory after them brings the balance that includes them.
        wallet->ResumePending();
        wallet->GetUserInventory();
    } else {
        Log::Error("バックエンドへのログイン後: WalletCore がありません");
    }
}

void AccountLogin::OnLoginFailure(const BackendError& error) {
    Log::Error("バックエンドへのログインに失敗\n" + error.GenerateErrorReport());
}
