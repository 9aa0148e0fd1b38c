#pragma once

#include <algorithm>
#include <vector>

/// A list of observers that are told about changes. Observers are not owned: an observer
/// is always the owner (or the owner's owner) of what it observes, so it outlives it.
template <class Observer> class Observable
{
public:
    void AddObserver(Observer* observer)
    {
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
            observers_.push_back(observer);
    }
    void RemoveObserver(Observer* observer)
    {
        observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
    }

protected:
    template <class Call> void FireEvent(Call call)
    {
        // A copy, so that an observer may unregister itself while being told.
        std::vector<Observer*> current = observers_;
        for (Observer* observer : current)
            call(*observer);
    }

private:
    std::vector<Observer*> observers_;
};
