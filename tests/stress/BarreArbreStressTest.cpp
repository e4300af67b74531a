// The toolbar of one instance, idled and picked from on its editor thread,
// while another instance on the same preset tree creates, renames and
// deletes presets from its own thread: the toolbar's builds, its check of
// the library's change count and the picks meet those changes. Run under
// ThreadSanitizer (tools/stress.sh) and under AddressSanitizer with the
// suite. Bounded by work: both threads go on until each has done its count.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BitmapManager.h"
#include "CMenuItem.h"
#include "COptionMenu.h"
#include "KorvanerZelk.h"
#include "PresetTree.h"
#include "TempDataRoot.h"
#include "ToursCroises.h"
#include "ZelkBar.h"
#include "ZelkInterface.h"

// Every stress test names its threads' sides and round counts alike: each keeps
// them in a namespace of its own.
namespace stressbarrearbre
{
namespace
{
// The threads, and the rounds each does at least: a toolbar idle rebuilds
// its menus and a change writes the library on disk, both slow.
enum Cote : std::size_t
{
    kChangements,
    kBarre
};
constexpr int kNbrChangements = 40;
constexpr int kNbrIdles = 20;
// Presets the changing thread keeps in its sub-bank at most, so the files
// stay few.
constexpr long kPresetsMax = 6;

struct Banc
{
    TempDataRoot racine; // before the instances: their tree binds to it
    CKorvaner a;
    CKorvaner b;
    ToursCroises tours{kNbrChangements, kNbrIdles};
    std::atomic<long> changements{0};
    std::atomic<long> choix{0};

    Banc()
    {
        a.NewFichier();
        a.NewInstrument();
    }

    // The other instance's editor thread, in the bank the toolbar shows.
    void Changements(unsigned graine)
    {
        std::mt19937 r(graine);
        int n = 0;
        b.SetIndicePreset(a.GetIndiceFichier(), a.GetIndiceBanque(), 0);
        while (tours.Encore(kChangements))
        {
            const long bank = long(b.GetIndiceFichier());
            const long sub = long(b.GetIndiceBanque());
            const long count = b.GetNbrInstrument(bank, sub);
            switch (r() % 3)
            {
            case 0:
                if (count < kPresetsMax)
                    b.NewInstrument();
                break;
            case 1:
                b.RenommeInstrument(bank, sub, long(b.GetIndiceInstrument()), "P" + std::to_string(++n));
                break;
            default:
                if (count > 1)
                    b.SupprimeRepertoireInstrument(bank, sub, long(r() % unsigned(count)));
                break;
            }
            changements.fetch_add(1, std::memory_order_relaxed);
        }
    }

    // This instance's editor thread: idles and picks entries of the shown
    // preset menu, whatever they say now.
    void Barre(ZelkBar& barre, unsigned graine)
    {
        std::mt19937 r(graine);
        while (tours.Encore(kBarre))
        {
            barre.idle();
            VSTGUI::COptionMenu* menu = barre.getShownSubBankMenu();
            if (menu != nullptr && menu->getNbEntries() > 0)
            {
                const long e = long(r() % unsigned(menu->getNbEntries()));
                if (menu->getEntry(e)->getTitle() == ZelkBar::kNewPreset && menu->getNbEntries() > kPresetsMax + 4)
                    continue;
                menu->setValue(static_cast<float>(e));
                barre.valueChanged(menu);
                choix.fetch_add(1, std::memory_order_relaxed);
            }
        }
    }
};
} // namespace

TEST(BarreArbreStress, ToolbarPicksMeetAnotherInstancesChanges)
{
    BitmapManager::regist();
    {
        Banc banc;
        ZelkInterface facade(&banc.a, nullptr);
        auto* barre = new ZelkBar(VSTGUI::CRect(0, 0, ZelkBar::kWidth, ZelkBar::kHeight), nullptr, nullptr, &facade,
                                  nullptr);
        std::thread autre([&banc] { banc.Changements(1); });
        std::thread editeur([&banc, barre] { banc.Barre(*barre, 2); });
        autre.join();
        editeur.join();
        while (banc.a.ChargementEnCours() || banc.b.ChargementEnCours())
            std::this_thread::yield();

        EXPECT_GT(banc.changements.load(), 0);
        EXPECT_GT(banc.choix.load(), 0);
        // The next idle shows the library as it ended.
        barre->idle();
        const long bank = facade.getCurrentBank();
        const long sub = facade.getCurrentSubBank();
        VSTGUI::COptionMenu* menu = barre->getShownSubBankMenu();
        ASSERT_NE(menu, nullptr);
        const long count = facade.getPresetCount(bank, sub);
        ASSERT_GE(menu->getNbEntries(), count);
        for (long p = 0; p < count; ++p)
            EXPECT_EQ(menu->getEntry(p)->getTitle(), facade.getPresetName(bank, sub, p)) << p;
        barre->forget();
    }
    BitmapManager::unregist();
}
}  // namespace stressbarrearbre
