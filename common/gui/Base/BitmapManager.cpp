/*
 * Keeps one bitmap per resource number in a process-wide map behind one mutex. A lookup returns
 * the cached bitmap or loads, caches and returns a new one. The cache is emptied on request, or
 * when the registration count falls from one to zero.
 */
#include "BitmapManager.h"

#include "CBitmap.h"

std::map<int, VSTGUI::CBitmap*> BitmapManager::cache_;
std::mutex BitmapManager::verrou_;
std::atomic<int> BitmapManager::inscrits_{0};

VSTGUI::CBitmap* BitmapManager::Trouve(int id, bool transparent)
{
    std::lock_guard<std::mutex> garde(verrou_);
    auto trouve = cache_.find(id);
    if (trouve != cache_.end())
        return trouve->second;
    auto* b = new VSTGUI::CBitmap(id);
    // Only a bitmap loaded by this call gets the key colour, since a cached one was returned
    // above.
    if (transparent)
        b->setTransparentColor(VSTGUI::kGreenKeyCColor);
    cache_[id] = b;
    return b;
}

VSTGUI::CBitmap* BitmapManager::getBitmap(int id)
{
    return Trouve(id, false);
}

VSTGUI::CBitmap* BitmapManager::getTransparentBitmap(int id)
{
    return Trouve(id, true);
}

void BitmapManager::regist()
{
    inscrits_.fetch_add(1);
}

void BitmapManager::unregist()
{
    std::lock_guard<std::mutex> garde(verrou_);
    // fetch_sub returns the count before the decrement, so only the call taking it from 1 to 0
    // empties the cache, which is done under the lock.
    if (inscrits_.fetch_sub(1) == 1)
        VideSansVerrou();
}

void BitmapManager::forgetAll()
{
    std::lock_guard<std::mutex> garde(verrou_);
    VideSansVerrou();
}

void BitmapManager::VideSansVerrou()
{
    for (auto& entree : cache_)
        entree.second->forget();
    cache_.clear();
}
