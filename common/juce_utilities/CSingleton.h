#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace Tobrisk {

// What becomes of a singleton still alive when the process ends.
enum class SingletonEnd {
    WithStatics, // destroyed with the other static objects
    Never,       // left as it is: its owner writes what must be written earlier
};

// One process-wide object of T, for every shared object of the plug-ins and
// the updater. Two ways to hold it, one per type:
//  - getInstance() makes it on first use; it lives until Destroy() or the
//    end of the process (as End says);
//  - acquire() hands out counted References: the first makes it, the last
//    one released destroys it.
//
// The pointer is read without the lock on getInstance's fast path, so it is
// an atomic. Making, counting and destroying happen under one lock, so an
// acquire racing the last release either finds the object before it is
// destroyed and keeps it alive, or finds none and makes a fresh one; it never
// takes a reference on an object being destroyed. The lock is recursive and
// a call made from inside T's own construction gets null rather than a
// second object or a deadlock. T's destructor must not ask for the object.
template <class T, SingletonEnd End = SingletonEnd::WithStatics>
class CSingleton {
public:
    // A counted reference; moving it moves the count.
    class Reference {
    public:
        Reference() = default;
        Reference(Reference&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
        Reference& operator=(Reference&& other) noexcept
        {
            if (this != &other) {
                reset();
                object_ = std::exchange(other.object_, nullptr);
            }
            return *this;
        }
        Reference(const Reference&) = delete;
        Reference& operator=(const Reference&) = delete;
        ~Reference() { reset(); }

        void reset()
        {
            if (object_ != nullptr)
                CSingleton::release(std::exchange(object_, nullptr));
        }
        T* get() const { return object_; }
        T* operator->() const { return object_; }
        T& operator*() const { return *object_; }
        explicit operator bool() const { return object_ != nullptr; }

    private:
        friend class CSingleton;
        explicit Reference(T* object) : object_(object) {}
        T* object_ = nullptr;
    };

    static T* getInstance()
    {
        if (T* instance = sInstance.load(std::memory_order_acquire))
            return instance;
        std::lock_guard<std::recursive_mutex> lock(sMutex);
        return Make();
    }

    static Reference acquire()
    {
        std::lock_guard<std::recursive_mutex> lock(sMutex);
        T* instance = Make();
        if (instance == nullptr)
            return Reference();
        ++sCount;
        return Reference(instance);
    }

    // For an owner that ends the singleton early: takes the instance out under
    // the lock, leaves null behind and deletes it.
    static void Destroy()
    {
        std::unique_ptr<T> instance;
        {
            std::lock_guard<std::recursive_mutex> lock(sMutex);
            sCount = 0;
            instance = TakeOut();
        }
    }

    static bool Exists() { return sInstance.load(std::memory_order_acquire) != nullptr; }

protected:
    CSingleton() = default;
    ~CSingleton() = default;

private:
    // Under the lock.
    static T* Make()
    {
        if (T* instance = sInstance.load(std::memory_order_relaxed))
            return instance;
        if (sInside)
            return nullptr;
        sInside = true;
        auto made = std::make_unique<T>();
        sInside = false;
        T* instance = made.get();
        Own(std::move(made));
        sInstance.store(instance, std::memory_order_release);
        return instance;
    }

    // The last release destroys the object while holding the lock, so that
    // no acquire can reach it meanwhile.
    static void release(T* object)
    {
        std::lock_guard<std::recursive_mutex> lock(sMutex);
        if (--sCount > 0 || sInstance.load(std::memory_order_relaxed) != object)
            return;
        TakeOut().reset();
    }

    // Only a singleton destroyed with the statics has an owner that is
    // itself a static object.
    static void Own(std::unique_ptr<T> made)
    {
        if constexpr (End == SingletonEnd::WithStatics)
            sOwner = std::move(made);
        else
            made.release();
    }

    // Under the lock: the object, for the caller to delete, and null left.
    static std::unique_ptr<T> TakeOut()
    {
        T* instance = sInstance.exchange(nullptr, std::memory_order_acq_rel);
        if constexpr (End == SingletonEnd::WithStatics)
            return std::move(sOwner);
        else
            return std::unique_ptr<T>(instance);
    }

    static inline std::unique_ptr<T> sOwner;
    static inline std::atomic<T*> sInstance{nullptr};
    static inline std::recursive_mutex sMutex;
    static inline int sCount = 0; // guarded by sMutex
    static inline bool sInside = false; // guarded by sMutex
};

} // namespace Tobrisk
