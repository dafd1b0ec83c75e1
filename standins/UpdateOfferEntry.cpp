/*
 * Validates an operator's change to the update offer and stores it as one entry per device type.
 * SaveUpdateOffer() runs CheckUpdateOffer() before touching the database, and both return an empty
 * string on success or the reason for refusal.
 */
#include "standins/UpdateOfferEntry.h"

#include "platform/UpdateOffer.h"

#include <fmt/format.h>

namespace standins {
namespace {
bool WebLink(const std::string& link) {
    if (link.rfind("https://", 0) != 0 && link.rfind("http://", 0) != 0) return false;
    // The bytes are read as unsigned so that non-ASCII ones pass; as negative chars they would
    // fall below the space and be refused.
    for (unsigned char c : link)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}
}  // namespace

// An explicitly given link wins even when empty, which lets a change clear it; otherwise the store
// URL stands in.
std::string StoreLinkOf(const UpdateOfferChange& change) {
    return change.storeLinkGiven ? change.storeLink : change.storeUrl;
}

std::string CheckUpdateOffer(const UpdateOfferChange& change) {
    if (!UpdateOffer::ParseVersion(change.version))
        return fmt::format("the version must be dotted numbers such as 1.3 or 1.2.0, not \"{}\"", change.version);
    const std::string link = StoreLinkOf(change);
    if (!change.storeUrl.empty() && !WebLink(change.storeUrl))
        return fmt::format("the store URL must be an http or https address, not \"{}\"", change.storeUrl);
    // Without a given link this is the store URL again, already checked above, so an error here
    // concerns the link itself.
    if (!link.empty() && !WebLink(link))
        return fmt::format("the store link must be an http or https address, not \"{}\"", link);
    if (change.device.empty() || change.device.size() > 32) return "the device type must have 1 to 32 characters";
    return "";
}

std::string SaveUpdateOffer(DataStoreDatabase& db, const UpdateOfferChange& change) {
    if (std::string refused = CheckUpdateOffer(change); !refused.empty()) return refused;
    auto found = db.Find(UpdateOffer::CLASS_NAME, nullptr, nullptr);
    // Stopping here matters: treating a failed read as no match could add a second entry for the
    // device.
    if (!found.Ok()) return "the update entries cannot be read: " + found.error.Report();
    // Stays a new object if no entry matches. Otherwise the first match is copied whole, so its
    // other fields survive the save.
    DataStoreObject entry(UpdateOffer::CLASS_NAME);
    for (const DataStoreObject& o : *found.value)
        if (o.GetString(UpdateOffer::DEVICETYPE) == change.device) {
            entry = o;
            break;
        }
    entry.Set(UpdateOffer::DEVICETYPE, change.device);
    entry.Set(UpdateOffer::BUILDNUMBER, change.version);
    entry.Set(UpdateOffer::STORELINK, StoreLinkOf(change));
    entry.Set(UpdateOffer::STOREURL, change.storeUrl);
    auto saved = db.Save(entry);
    if (!saved.Ok()) return "the update entry cannot be saved: " + saved.error.Report();
    return "";
}

}  // namespace standins
