#pragma once
// The game backend on tavlo-server, over HTTP: the same requests and answers
// as the in-process stand-in. A login keeps the server's session token for
// the requests after it. A server that does not answer in time answers
// ServiceUnavailable, as the stand-in's failure does: the game goes on and
// nothing is granted. Answers arrive through the main-thread queue, in the
// order the requests were made. Main thread only.
#include "net/HttpClient.h"
#include "platform/GameBackend.h"

#include <memory>
#include <string>

namespace net {

class HttpGameBackend final : public IGameBackend {
public:
    HttpGameBackend(std::string baseUrl, IMainThreadQueue& mainThread, HttpClient::Options options = {});

    void LoginWithCustomID(const std::string& customId, bool createAccount, Success<LoginResult> onSuccess,
                           Failure onError) override;
    void AddUserVirtualCurrency(const std::string& currencyCode, int amount, const std::string& requestId,
                                Success<ModifyUserVirtualCurrencyResult> onSuccess, Failure onError) override;
    void SubtractUserVirtualCurrency(const std::string& currencyCode, int amount, const std::string& requestId,
                                     Success<ModifyUserVirtualCurrencyResult> onSuccess, Failure onError) override;
    void GetUserInventory(Success<GetUserInventoryResult> onSuccess, Failure onError) override;

    // The session of the last successful login ("" before one); the data
    // store on the same server sends it with the player's own requests.
    const std::string& SessionToken() const { return *token_; }
    int InFlight() const { return client_.InFlight(); }

    // The error an answer stands for (status 0: no answer).
    static BackendError ErrorOf(const char* api, const HttpAnswer& answer);

private:
    void Modify(const char* api, const char* path, const std::string& code, int amount, const std::string& requestId,
                Success<ModifyUserVirtualCurrencyResult> onSuccess, Failure onError);

    HttpClient client_;
    IMainThreadQueue& mainThread_;
    // Shared with answers still on their way.
    std::shared_ptr<std::string> token_ = std::make_shared<std::string>();
};

}  // namespace net
