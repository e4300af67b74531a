// Engines of several instances made at once on the threads of their hosts
// read one set of tables the process builds on first use: each engine finds
// them whole and the same as a set built on its own, and renders from them.
// Run under ThreadSanitizer by tools/stress.sh, which also sees the first
// use race when this test runs before any other engine was made.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "CModZelk.h"
#include "CLfoSin.h"
#include "TablesPartagees.h"

TEST(TablesProcessusStress, EnginesMadeAtOnceShareWholeTables)
{
    constexpr int kFils = 4;
    TablesPartagees propres;
    propres.Construit();
    const std::vector<float> puissanceLfo = CLfoSin::ConstruitTablePuissance();
    std::atomic<int> prets{0};
    std::atomic<int> fautes{0};
    std::vector<const TablesPartagees*> vues(kFils, nullptr);
    auto moteur = [&](int f) {
        ++prets;
        while (prets.load() < kFils)
            std::this_thread::yield();
        auto m = std::make_unique<CModZelk>();
        ParamModZelk r;
        if (m->Init(&r) != 0)
            ++fautes;
        vues[f] = &m->tables;
        const DescripteurTable sinus = m->tables.Sinus();
        for (long i = 0; i <= TablesPartagees::kTailleSinus; i += 97)
            if (sinus.adr[i] != propres.Sinus().adr[i])
                ++fautes;
        for (long i = 0; i < TablesPartagees::kTaillePuissance; i += 89)
            if (m->tables.Puissance512().adr[i] != propres.Puissance512().adr[i] ||
                CLfoSin::TablePuissance()[i] != puissanceLfo[i])
                ++fautes;
        std::vector<float> g(m->nbrEchSynthese), d(m->nbrEchSynthese);
        m->Synthese(g.data(), d.data());
        m->Fin();
    };
    std::vector<std::thread> fils;
    for (int f = 0; f < kFils; ++f)
        fils.emplace_back(moteur, f);
    for (std::thread& f : fils)
        f.join();
    EXPECT_EQ(fautes.load(), 0);
    for (const TablesPartagees* v : vues)
        EXPECT_EQ(v, &TablesPartagees::DuProcessus());
}
