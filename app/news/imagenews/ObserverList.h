#pragma once

#include <functional>
#include <memory>
#include <vector>

// Observers of one value change, each held through the token its owner
// keeps: the observation lasts as long as the token, so an observer that
// goes is never called. Observers may add or drop observations while told.
template <class... Args>
class ObserverList {
public:
    using Observer = std::function<void(Args...)>;
    using Token = std::shared_ptr<Observer>;

    [[nodiscard]] Token add(Observer observer) {
        auto token = std::make_shared<Observer>(std::move(observer));
        observers_.push_back(token);
        return token;
    }

    void tell(Args... args) {
        const auto snapshot = observers_;
        for (const auto& weak : snapshot) {
            if (auto observer = weak.lock()) (*observer)(args...);
        }
        std::erase_if(observers_, [](const std::weak_ptr<Observer>& weak) { return weak.expired(); });
    }

private:
    std::vector<std::weak_ptr<Observer>> observers_;
};
