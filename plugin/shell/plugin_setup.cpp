/*
 * Holds the plugin's default make settings, loads them and writes them under one registry key, and
 * notifies subscribers after each load and save. A subscriber is held only weakly, and its entry
 * is dropped once its owner expires. CreateDialog builds a setup dialog through the factory and
 * hands it this object.
 */
#include "plugin/shell/plugin_setup.h"

#include "host/registry_key.h"
#include "makes/make_utils.h"
#include "platform/values/first_failure.h"
#include "platform/values/pass_over.h"
#include "plugin/config/builtin_makes.h"
#include "plugin/factory/plugin_factory.h"

namespace plugin {

void CPluginSetup::ConnectConfigChanged(std::weak_ptr<const void> subscriber, std::function<void()> handler) {
    // A handler without a live owner is refused at once. Duplicates are not checked, so a pair
    // subscribed twice is called twice.
    if (!handler || subscriber.expired()) return;
    subscriptions_.push_back(Subscription{std::move(subscriber), std::move(handler)});
}

int32_t CPluginSetup::ConfigChangedSubscribers() const {
    int32_t alive = 0;
    // Counts live owners without pruning; expired entries stay until the next raise.
    for (const Subscription& s : subscriptions_)
        if (!s.subscriber.expired()) ++alive;
    return alive;
}

void CPluginSetup::RaiseConfigChanged() {
    std::erase_if(subscriptions_, [](const Subscription& s) { return s.subscriber.expired(); });
    // A handler may subscribe or drop others: walk a copy, and ask each
    // subscriber again right before its call.
    const std::vector<Subscription> now = subscriptions_;
    for (const Subscription& s : now) {
        // The lock keeps the owner alive for the length of its handler.
        auto alive = s.subscriber.lock();
        if (!alive) continue;
        plat::PassOver([&] { s.handler(); });
    }
}

std::shared_ptr<host::IDialog> CPluginSetup::CreateDialog() {
    std::shared_ptr<host::IDialog> dialog;
    plat::PassOver([&] { dialog = Factory().NewSetupDialog(); });
    auto dialogHost = std::dynamic_pointer_cast<ISetupDialogHost>(dialog);
    // When there is no dialog, or it is not an ISetupDialogHost, the result is nullptr and nothing
    // is loaded.
    if (!dialogHost) return nullptr;
    plat::PassOver([&] { dialogHost->Load(); });
    plat::PassOver([&] { ctrlPanel_ = dialogHost->CreateSetupCtrl(kSetupPageProgId, "isc"); });
    plat::PassOver([&] {
        // shared_from_this requires this setup to be owned by a shared_ptr.
        dialog->Initialize(plat::Variant(std::static_pointer_cast<plat::Object>(shared_from_this())));
    });
    return dialog;
}

void CPluginSetup::RegLoad(const plat::Variant&, const plat::Variant&) {
    plat::PassOver(
        [&] { GetDefaultMakeSettings(defaultOximeterLoc_, defaultCustomMakeName_, defaultDownloadPref_); });
    // Subscribers are told after every load.
    RaiseConfigChanged();
}

void CPluginSetup::RegSave(const plat::Variant&, const plat::Variant&) {
    // Each value is written whatever became of the one before; the first
    // failure then reaches the host, which tells the user.
    plat::FirstFailure failure;
    auto save = [&](std::string_view name, std::string_view value) {
        failure.Run([&] {
            // A fresh key is created for each value, so a failed create affects only that value.
            auto key = std::make_shared<host::CRegistryKey>();
            key->Create(host::HKey::LocalMachine, makes::kRegistryKey);
            key->WriteValue(name, value);
        });
    };
    // Values are written as text: the location as a decimal number and the download preference as
    // "1" or "0".
    save(kDefaultMakeLocation, std::to_string(defaultOximeterLoc_));
    save(kDefaultCustomMakeName, defaultCustomMakeName_);
    save(kDefaultDownloadPref, defaultDownloadPref_ ? "1" : "0");
    // Subscribers hear of the save before any failure is thrown, so a partial save is still
    // announced.
    RaiseConfigChanged();
    failure.Rethrow();
}

}  // namespace plugin
