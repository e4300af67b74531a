#pragma once

#include "IEventListener.h"

#include <set>

namespace Tobrisk {

// Listeners of one event type, told synchronously on the caller's thread in
// ascending pointer order. A listener must not add or remove listeners of
// the same source from inside notify.
template <class E>
class EventSource {
public:
    virtual ~EventSource() = default;
    void AddListener(IEventListener<E>* listener) { mListeners.insert(listener); }
    void RemoveListener(IEventListener<E>* listener) { mListeners.erase(listener); }

protected:
    void Notify(const E& event)
    {
        for (IEventListener<E>* listener : mListeners)
            if (listener != nullptr)
                listener->notify(event);
    }

private:
    std::set<IEventListener<E>*> mListeners;
};

} // namespace Tobrisk
