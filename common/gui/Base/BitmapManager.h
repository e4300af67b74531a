#pragma once
#include <atomic>
#include <map>
#include <mutex>

namespace VSTGUI
{
class CBitmap;
}

// The process's images by resource number, shared by every editor. Each
// editor object registers while it lives; the last to go empties the cache.
// Editor objects come and go with their plug-in instances on any thread
// (never the audio thread), so the count is atomic and the cache guarded.
class BitmapManager
{
public:
    // The cached bitmap of `id`, loaded on first use; owned by the cache.
    static VSTGUI::CBitmap* getBitmap(int id);
    // The same, with pure green keyed out when this call loads it; an
    // image already cached is returned as it is.
    static VSTGUI::CBitmap* getTransparentBitmap(int id);
    static void regist();
    static void unregist();
    static void forgetAll();
    static int nbrInscrits() { return inscrits_.load(); }

private:
    static VSTGUI::CBitmap* Trouve(int id, bool transparent);
    static void VideSansVerrou();
    static std::map<int, VSTGUI::CBitmap*> cache_;
    static std::mutex verrou_;
    static std::atomic<int> inscrits_;
};
