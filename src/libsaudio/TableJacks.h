#pragma once
// What every jack number of the patch bay is: the module instance and port
// behind each of the 159 output jacks and the 205 input jacks.

constexpr long kNbrJacksSortie = 159;
constexpr long kNbrJacksEntree = 205;

enum class ModuleJack
{
    Aucun,        // a number that reaches no module
    Moteur,       // the engine's own outputs (port = engine output type)
    Oscillateur,  // 9 instances
    Filtre,       // 4
    Adsr,         // 8: ADSR1 and ADSR2 feed the amplifiers
    Vca,          // 2
    Mixe,         // 1, 16 channels
    TriggDelai,   // 1
    Noise,        // 1
    Lfo,          // 2
    Sequenceur,   // 1
    Suiveur,      // 4
    Sample,       // 2
    RingMod,      // 1
    Formant,      // 1
    Bodshift,     // 1
};

// How an input is plugged into its module: which setter and release pair.
enum class BrancheEntree
{
    Aucun,                // inputs 72..79, 146, 147: bookkeeping only
    Modulation,           // SetAdrBufferModulation(port) / LibereAdrInput(port)
    ModulationSansPort,   // sequencer clock-rate: SetAdrBufferModulation / LibereAdrModulation
    Input,                // SetAdrBufferInput(port) / LibereAdrInput(port)
    InputFiltre,          // filter audio: SetAdrBufferInput (no port) / LibereAdrInput(17)
    ModulationMixe,       // mixer: SetAdrBufferModulation(k) / LibereAdrMod(k)
    ModulationVca,        // amplifier: SetAdrModulation(6) / LibereAdrModulation(6)
    TriggAdsr,            // envelope: SetAdrBufferTrigg / LibereAdrTrigg (voice only)
    TriggInput,           // trigger delay: SetAdrBufferTriggInput(n) / LibereAdrTrigg(n)
    Trigg,                // sequencer: SetAdrBufferTrigg(port) / LibereAdrTrigg(port)
};

struct JackSortie
{
    ModuleJack module = ModuleJack::Aucun;
    long instance = 0;  // 0-based instance of the module
    long port = 0;      // module port, or engine output type for ModuleJack::Moteur
};

struct JackEntree
{
    ModuleJack module = ModuleJack::Aucun;
    long instance = 0;
    long port = 0;
    BrancheEntree branche = BrancheEntree::Aucun;
    long parametre = -1;  // connection parameter carrying the jack, -1 none
};

// Out-of-range numbers give a jack of module Aucun.
JackSortie DecritSortie(long jack);
JackEntree DecritEntree(long jack);
