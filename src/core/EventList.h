#pragma once

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Tamberlo {

/// A multicast list of handlers taking Args. Entries are (receiver, method) pairs, or functions keyed by an
/// owner. Invoke calls every entry in the order it was added, over the list as it was when the call
/// started, so handlers added or removed by a handler take effect from the next invocation on.
template <class... Args>
class EventList {
public:
    /// Appends receiver->method; adding the same pair twice makes it run twice per invocation.
    template <class R, class C>
    requires std::derived_from<R, C>
    void Add(R* receiver, void (C::*method)(Args...)) {
        C* target = receiver;
        Writable().push_back(Entry{KeyOf(target, method), &CallMember<C>, {}});
    }

    /// Removes the most recently added occurrence of receiver->method; nothing happens when it is absent.
    template <class R, class C>
    requires std::derived_from<R, C>
    void Remove(R* receiver, void (C::*method)(Args...)) {
        C* target = receiver;
        RemoveLast(KeyOf(target, method));
    }

    /// Appends a function keyed by owner (any address that identifies the listener).
    void AddFunction(const void* owner, std::function<void(Args...)> handler) {
        Key key;
        key.receiver = owner;
        Writable().push_back(Entry{key, nullptr, std::move(handler)});
    }

    /// Removes the most recently added function of owner; nothing happens when it has none.
    void RemoveFunction(const void* owner) {
        Key key;
        key.receiver = owner;
        RemoveLast(key);
    }

    /// Calls every handler in insertion order with the payload; returns when the last one has returned.
    void Invoke(Args... args) const {
        if (IsEmpty())
            return;
        // Holding the list marks it shared: a handler that adds or removes entries makes the list a
        // fresh copy to change, and this loop goes on over the one it started with.
        const std::shared_ptr<const std::vector<Entry>> running = entries_;
        for (const Entry& entry : *running) {
            if (entry.member)
                entry.member(entry.key, args...);
            else
                entry.call(args...);
        }
    }

    /// Number of entries, counting repeated ones.
    int Count() const { return entries_ ? static_cast<int>(entries_->size()) : 0; }
    /// True when no handler is added.
    bool IsEmpty() const { return !entries_ || entries_->empty(); }

private:
    // Member pointers of any class fit in two machine words under the Itanium ABI that GCC and Clang use.
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

    struct Key {
        const void* receiver = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, kMethodBytes> method{};

        bool operator==(const Key& other) const {
            if (receiver != other.receiver || method != other.method)
                return false;
            if (type == nullptr || other.type == nullptr)
                return type == other.type;
            return *type == *other.type;
        }
    };

    // A receiver's method is called straight from its key: wrapping the receiver and the member
    // pointer in a std::function would outgrow the function's inline buffer and allocate per entry.
    struct Entry {
        Key key;
        void (*member)(const Key&, Args...) = nullptr;  // set for receiver entries
        std::function<void(Args...)> call;               // set for function entries
    };

    template <class C>
    static void CallMember(const Key& key, Args... args) {
        void (C::*method)(Args...) = nullptr;
        std::memcpy(&method, key.method.data(), sizeof(method));
        (static_cast<C*>(const_cast<void*>(key.receiver))->*method)(args...);
    }

    template <class C>
    static Key KeyOf(C* target, void (C::*method)(Args...)) {
        static_assert(sizeof(method) <= kMethodBytes, "member pointer larger than expected");
        Key key;
        key.receiver = static_cast<const void*>(target);
        key.type = &typeid(C);
        std::memcpy(key.method.data(), &method, sizeof(method));
        return key;
    }

    void RemoveLast(const Key& key) {
        if (!entries_)
            return;
        for (auto it = entries_->rbegin(); it != entries_->rend(); ++it) {
            if (it->key == key) {
                const auto at = std::distance(entries_->begin(), std::next(it).base());
                std::vector<Entry>& entries = Writable();
                entries.erase(entries.begin() + at);
                return;
            }
        }
    }

    // Copy on write: the list is copied only when it changes while an invocation (or a copy of this
    // event list) still holds it, so a raise itself never copies.
    std::vector<Entry>& Writable() {
        if (!entries_)
            entries_ = std::make_shared<std::vector<Entry>>();
        else if (entries_.use_count() > 1)
            entries_ = std::make_shared<std::vector<Entry>>(*entries_);
        return *entries_;
    }

    std::shared_ptr<std::vector<Entry>> entries_;
};

}  // namespace Tamberlo
