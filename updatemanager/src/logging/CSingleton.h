#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace Tobrisk {

// Holder of one process-wide instance of T, created on first use.
// The instance pointer is read without the lock on the fast path, so it is an
// atomic; the owner is a unique_ptr so that a holder still alive at process end
// is destroyed with the other static objects.
template <class T>
class CSingleton {
public:
    static T* getInstance()
    {
        if (T* instance = sInstance.load(std::memory_order_acquire))
            return instance;
        std::lock_guard<std::mutex> lock(mMutex);
        if (!m_pSingleton) {
            m_pSingleton.reset(new T());
            sInstance.store(m_pSingleton.get(), std::memory_order_release);
        }
        return m_pSingleton.get();
    }

    // For an owner that ends the singleton early: takes the instance out under
    // the lock, leaves null behind and deletes it.
    static void Destroy()
    {
        std::unique_ptr<T> instance;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            sInstance.store(nullptr, std::memory_order_release);
            instance = std::move(m_pSingleton);
        }
    }

    static bool Exists() { return sInstance.load(std::memory_order_acquire) != nullptr; }

protected:
    CSingleton() = default;
    ~CSingleton() = default;

private:
    static std::unique_ptr<T> m_pSingleton;
    static std::atomic<T*> sInstance;
    static std::mutex mMutex;
};

template <class T> std::unique_ptr<T> CSingleton<T>::m_pSingleton;
template <class T> std::atomic<T*> CSingleton<T>::sInstance{nullptr};
template <class T> std::mutex CSingleton<T>::mMutex;

} // namespace Tobrisk
