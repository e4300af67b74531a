/*
 * Interface a listener implements to receive events of one type.
 */
#pragma once

namespace Tobrisk {

template <class E>
class IEventListener {
public:
    virtual ~IEventListener() = default;
    virtual void notify(const E& event) = 0;
};

} // namespace Tobrisk
