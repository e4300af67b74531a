#pragma once
#include <utility>

#include <juce_core/juce_core.h>

// One object of T for the process, alive while anyone holds a Reference:
// the first getInstance creates it, the last release destroys it.
//
// Both the count and the pointer change only under one lock, so a
// getInstance racing the last release either finds the object before it is
// destroyed and keeps it alive, or finds none and creates a fresh one; it
// never takes a reference on an object being destroyed.
template <typename T>
class RefCountedSingleton : public T
{
public:
    // A counted reference; moving it moves the count.
    class Reference
    {
    public:
        Reference() = default;
        explicit Reference(RefCountedSingleton* holder) : holder_(holder) {}
        Reference(Reference&& other) noexcept : holder_(std::exchange(other.holder_, nullptr)) {}
        Reference& operator=(Reference&& other) noexcept
        {
            if (this != &other)
            {
                reset();
                holder_ = std::exchange(other.holder_, nullptr);
            }
            return *this;
        }
        Reference(const Reference&) = delete;
        Reference& operator=(const Reference&) = delete;
        ~Reference() { reset(); }

        void reset()
        {
            if (holder_ != nullptr)
                RefCountedSingleton::release(std::exchange(holder_, nullptr));
        }
        T* get() const { return holder_; }
        T* operator->() const { return holder_; }
        T& operator*() const { return *holder_; }
        explicit operator bool() const { return holder_ != nullptr; }

    private:
        RefCountedSingleton* holder_ = nullptr;
    };

    // A reference to the process's object, created when there is none. A
    // call made from inside the object's own construction gets a null one.
    static Reference getInstance()
    {
        const juce::ScopedLock hold(_singletonLock);
        if (_singletonInstance == nullptr)
        {
            if (alreadyInside())
                return Reference();
            alreadyInside() = true;
            auto* created = new RefCountedSingleton();
            alreadyInside() = false;
            _singletonInstance = created;
        }
        ++_singletonInstance->count_;
        return Reference(_singletonInstance);
    }

    // True while an object exists, for tests.
    static bool exists()
    {
        const juce::ScopedLock hold(_singletonLock);
        return _singletonInstance != nullptr;
    }

private:
    RefCountedSingleton() = default;
    ~RefCountedSingleton() = default;

    // The last release destroys the object while holding the lock, so that
    // no getInstance can reach it meanwhile. The object's destructor must
    // therefore not call getInstance.
    static void release(RefCountedSingleton* holder)
    {
        const juce::ScopedLock hold(_singletonLock);
        if (--holder->count_ > 0)
            return;
        if (_singletonInstance == holder)
            _singletonInstance = nullptr;
        delete holder;
    }

    static bool& alreadyInside()
    {
        static bool inside = false;
        return inside;
    }

    static inline RefCountedSingleton* _singletonInstance = nullptr;
    static inline juce::CriticalSection _singletonLock;
    int count_ = 0; // guarded by _singletonLock
};
