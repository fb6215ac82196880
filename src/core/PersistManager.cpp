/*
 * Gives static access to one installed preference store. Each read or write goes through
 * RequireStore, so SetStore must have run with a real store first, or the call throws.
 */
#include "core/PersistManager.h"

#include <stdexcept>

namespace Tamberlo {

namespace {
// Returns a reference to the pointer itself, so SetStore can assign through it and later calls see
// the change.
Engine::PlayerPrefs*& CurrentStore() {
    static Engine::PlayerPrefs* store = nullptr;
    return store;
}
}  // namespace

void PersistManager::SetStore(Engine::PlayerPrefs* store) {
    CurrentStore() = store;
}

Engine::PlayerPrefs* PersistManager::Store() {
    return CurrentStore();
}

Engine::PlayerPrefs& PersistManager::RequireStore() {
    Engine::PlayerPrefs* store = CurrentStore();
    if (store == nullptr)
        throw std::logic_error("PersistManager has no preference store installed");
    return *store;
}

void PersistManager::SaveBoolParam(std::string_view key, bool value) {
    RequireStore().SetInt(key, value ? 1 : 0);
}

bool PersistManager::GetBoolParam(std::string_view key, bool defaultValue) {
    // The default travels as 1 or 0 to match the stored form. A stored 2 reads as false, even with
    // a default of true.
    return RequireStore().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PersistManager::SaveIntParam(std::string_view key, int value) {
    RequireStore().SetInt(key, value);
}

int PersistManager::GetIntParam(std::string_view key, int defaultValue) {
    return RequireStore().GetInt(key, defaultValue);
}

void PersistManager::SaveStringParam(std::string_view key, std::string_view value) {
    RequireStore().SetString(key, value);
}

std::string PersistManager::GetStringParam(std::string_view key, std::string_view defaultValue) {
    return RequireStore().GetString(key, defaultValue);
}

}  // namespace Tamberlo
