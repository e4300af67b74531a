// The plug-in's MIDI and audio callbacks, observed through a recording
// engine: which commands reach the engine, with what, and when.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KorvanerZelk.h"
#include "PriseMoteur.h"
#include "RouteEnregistree.h"

namespace
{
using route::MoteurEnregistreur;

// What the fake host reports to the plug-in's time query.
struct TempsHote
{
    // Each Banc constructor restores these defaults, so a case that changes tempo, position,
    // transport or the offline flag starts the next case from the same state.
    double tempo = 120.0;
    double position = 0.0;
    bool joue = false;
    bool horsLigne = false; // the host renders offline
    // Storage whose address RappelHote returns on a time query; it lives in the global, so the
    // pointer stays valid after the callback returns.
    VstTimeInfo info{};
};
// A single global because the host callback is a plain function with no context pointer; every
// Banc and test reads and writes this one instance.
TempsHote sTemps;

// Answers three opcodes: version, process level (offline only while horsLigne is set) and time;
// any other opcode gets 0.
VstIntPtr RappelHote(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetCurrentProcessLevel)
        return sTemps.horsLigne ? kVstProcessLevelOffline : kVstProcessLevelRealtime;
    if (opcode != audioMasterGetTime)
        return 0;
    // Rebuilt from zero on each query so no field or flag from an earlier query survives; the
    // playing flag is set only while joue is true.
    sTemps.info = VstTimeInfo{};
    sTemps.info.tempo = sTemps.tempo;
    sTemps.info.ppqPos = sTemps.position;
    sTemps.info.flags = kVstTempoValid | kVstPpqPosValid | (sTemps.joue ? kVstTransportPlaying : 0);
    return reinterpret_cast<VstIntPtr>(&sTemps.info);
}

// One MIDI message as a test writes it: delta becomes deltaFrames, the sample offset inside the
// next block, and a, b, c are the status byte and two data bytes.
struct Midi
{
    int delta;
    unsigned char a, b, c;
};

struct Banc
{
    route::Journal journal;
    MoteurEnregistreur moteur{journal};
    // Members initialise in declaration order, and each one takes the one above it: journal, then
    // the recording engine, then the plug-in with the fake host callback.
    CKorvaner k{moteur, &RappelHote};
    // 4096 frames per channel, so Bloc accepts any block size up to 4096.
    std::vector<float> gauche = std::vector<float>(4096), droite = std::vector<float>(4096);

    Banc()
    {
        // The shared host state is reset before the plug-in's first callback reads it.
        sTemps = TempsHote{};
        k.KorvanerDefaut();
        k.resume();
        Bloc(64); // the first callback reads tempo and transport once
        // Cleared so the journal holds only what the case itself causes.
        journal.Efface();
    }
    // Both local vectors are destroyed on return, so anything processEvents keeps must already
    // have been taken from them during the call.
    void Evenements(const std::vector<Midi>& midi)
    {
        std::vector<VstMidiEvent> e(midi.size());
        // Room for the VstEvents header plus one event pointer per message.
        std::vector<char> liste(sizeof(VstEvents) + midi.size() * sizeof(VstEvent*));
        auto* ve = reinterpret_cast<VstEvents*>(liste.data());
        ve->numEvents = static_cast<int>(midi.size());
        for (size_t i = 0; i < midi.size(); ++i)
        {
            e[i].type = kVstMidiType;
            e[i].byteSize = sizeof(VstMidiEvent);
            e[i].deltaFrames = midi[i].delta;
            e[i].midiData[0] = midi[i].a;
            e[i].midiData[1] = midi[i].b;
            e[i].midiData[2] = midi[i].c;
            ve->events[i] = reinterpret_cast<VstEvent*>(&e[i]);
        }
        k.processEvents(ve);
    }
    void Bloc(int n)
    {
        float* sorties[2] = {gauche.data(), droite.data()};
        // No input buffers are passed; only the two output channels are rendered.
        k.processReplacing(nullptr, sorties, n);
    }
    // Commands of one code, in order.
    std::vector<ParamModZelk> Commandes(long code) const
    {
        // Matches the whole text, so code 1 collects "C1" entries but not "C112" entries.
        std::vector<ParamModZelk> c;
        for (const auto& e : journal.evenements)
            if (e.texte == "C" + std::to_string(code))
                c.push_back(e.commande);
        return c;
    }
    void AttendChargement()
    {
        // Polls once a millisecond for at most 2000 tries, roughly two seconds, and renders
        // nothing meanwhile.
        for (int i = 0; i < 2000 && k.ChargementEnCours(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // As a real-time host does: blocks go on while the load runs, and the
    // MIDI that waited for it plays in the first one after it.
    void RendPendantChargement()
    {
        // Keeps rendering while MIDI is still waiting as well, so the block that plays the
        // held-back MIDI after the load is included.
        for (int i = 0; i < 2000 && (k.ChargementEnCours() || k.MidiEnAttente()); ++i)
        {
            Bloc(64);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Where in the journal a text first appears, after `depuis`.
    size_t Place(const std::string& texte, size_t depuis = 0) const
    {
        const auto t = journal.Textes();
        for (size_t i = depuis; i < t.size(); ++i)
            if (t[i] == texte)
                return i;
        // Returns the journal size when the text is absent, so EXPECT_LT(place, size) checks that
        // it appears.
        return t.size();
    }
};

// One table row: action drives a fresh Banc, and verifie checks what reached the engine.
struct CasLimite
{
    const char* nom;
    std::function<void(Banc&)> action;
    std::function<void(Banc&)> verifie;
};

// Notes as the engine got them: key, then 3 (on) or 4 (off).
std::vector<std::pair<long, long>> NotesRecues(const Banc& b)
{
    std::vector<std::pair<long, long>> n;
    // Code 1 carries notes; the key comes in note and on/off in valeur.
    for (const ParamModZelk& c : b.Commandes(1))
        n.emplace_back(c.note, c.valeur);
    return n;
}
using VN = std::vector<std::pair<long, long>>;
} // namespace

TEST(KorvanerProc, MidiAndTransportEdgeCases)
{
    const CasLimite cas[] = {
        {"channel 2 lets only channel 2 through",
         [](Banc& b) {
             // Channels count from 1 here: status 0x91 is the second channel, so only key 62
             // passes.
             b.k.ChangeMidiChannel(2);
             b.Evenements({{0, 0x90, 60, 100}, {0, 0x91, 62, 100}});
             b.Bloc(64);
         },
         [](Banc& b) { EXPECT_EQ(NotesRecues(b), (VN{{62, 3}})); }},
        {"channel 0 lets every channel through",
         [](Banc& b) {
             b.k.ChangeMidiChannel(0);
             b.Evenements({{0, 0x90, 60, 100}, {0, 0x91, 62, 100}});
             b.Bloc(64);
         },
         [](Banc& b) { EXPECT_EQ(NotesRecues(b), (VN{{60, 3}, {62, 3}})); }},
        {"a channel beyond 16 is clamped to all channels",
         [](Banc& b) {
             // Status 0x95 is the sixth channel; it passes only because 40 was clamped to 0.
             b.k.ChangeMidiChannel(40);
             b.Evenements({{0, 0x95, 60, 100}});
             b.Bloc(64);
         },
         [](Banc& b) {
             EXPECT_EQ(b.k.GetMidiChannel(), 0);
             EXPECT_EQ(NotesRecues(b), (VN{{60, 3}}));
         }},
        {"velocity 0 releases",
         [](Banc& b) {
             // A note-on with velocity 0 is a note-off by MIDI convention, so it arrives as valeur
             // 4.
             b.Evenements({{0, 0x90, 60, 0}});
             b.Bloc(64);
         },
         [](Banc& b) { EXPECT_EQ(NotesRecues(b), (VN{{60, 4}})); }},
        {"data bytes are masked to 7 bits",
         [](Banc& b) {
             // 0x80|60 is 188 and 0x80|100 is 228; masking to 7 bits gives back 60 and 100.
             b.Evenements({{0, 0x90, 0x80 | 60, 0x80 | 100}});
             b.Bloc(64);
         },
         [](Banc& b) {
             ASSERT_EQ(NotesRecues(b), (VN{{60, 3}}));
             EXPECT_EQ(b.Commandes(1)[0].velocite, 100);
         }},
        {"controllers 123..127 release all notes at their offset; 120 does not",
         [](Banc& b) {
             // Two releases are expected, for 123 and 127, each with key -1; 120 adds none.
             b.Evenements({{0, 0xB0, 120, 0}, {0, 0xB0, 123, 0}, {10, 0xB0, 127, 0}});
             b.Bloc(64);
         },
         [](Banc& b) { EXPECT_EQ(NotesRecues(b), (VN{{-1, 4}, {-1, 4}})); }},
        {"pitch bend centre is 0.5",
         [](Banc& b) { b.Evenements({{0, 0xE0, 0x00, 0x40}}); },
         [](Banc& b) { EXPECT_EQ(b.k.getParameter(243), 0.5f); }},
        {"pitch bend top is 16383/16384",
         [](Banc& b) { b.Evenements({{0, 0xE0, 0x7F, 0x7F}}); },
         [](Banc& b) { EXPECT_EQ(b.k.getParameter(243), 16383.0f / 16384.0f); }},
        {"modulation wheel 127 is 1.0",
         [](Banc& b) { b.Evenements({{0, 0xB0, 1, 127}}); },
         [](Banc& b) { EXPECT_EQ(b.k.getParameter(244), 1.0f); }},
        {"sustain 63 releases, 64 holds",
         [](Banc& b) { b.Evenements({{0, 0xB0, 64, 63}, {0, 0xB0, 64, 64}}); },
         [](Banc& b) {
             // Code 112 carries sustain; 64 is the threshold, so 63 gives 0 and 64 gives 1.
             const auto s = b.Commandes(112);
             ASSERT_EQ(s.size(), 2u);
             EXPECT_EQ(s[0].valeur, 0);
             EXPECT_EQ(s[1].valeur, 1);
         }},
        {"bank select 0 and 1 select the first bank",
         [](Banc& b) {
             // Value 3 first moves the selection away, so landing on bank 0 proves that value 1
             // selects the first bank.
             b.Evenements({{0, 0xB0, 0, 3}});
             b.Evenements({{0, 0xB0, 0, 1}});
         },
         [](Banc& b) { EXPECT_EQ(b.k.GetIndiceFichier(), 0); }},
        {"bank select at or past the count selects the last bank",
         [](Banc& b) { b.Evenements({{0, 0xB0, 0, 100}}); },
         [](Banc& b) { EXPECT_EQ(b.k.GetIndiceFichier(), b.k.NbrFichiers() - 1); }},
        {"a program beyond the presets selects the last one and loads it off the audio thread",
         [](Banc& b) {
             // The load runs off the audio thread, so the test waits for it before checking.
             b.Evenements({{0, 0xC0, 100, 0}});
             b.AttendChargement();
         },
         [](Banc& b) {
             EXPECT_EQ(b.k.GetIndiceInstrument(), b.k.NbrInstruments() - 1);
             EXPECT_EQ(b.journal.Textes().front(), "P") << "the load restarts the engine";
         }},
        {"a program past the list's end on the last preset loads it again, leaving no request",
         [](Banc& b) {
             // Selects the last preset first; the journal is then cleared, so a "P" afterwards
             // proves a second load of the same preset.
             b.Evenements({{0, 0xC0, static_cast<unsigned char>(b.k.NbrInstruments() - 1), 0}});
             b.AttendChargement();
             b.journal.Efface();
             b.Evenements({{0, 0xC0, 100, 0}});
             b.AttendChargement();
         },
         [](Banc& b) {
             EXPECT_EQ(b.k.GetIndiceInstrument(), b.k.NbrInstruments() - 1);
             ASSERT_FALSE(b.journal.evenements.empty());
             EXPECT_EQ(b.journal.Textes().front(), "P");
         }},
        {"a program already selected loads nothing until the next bank select",
         [](Banc& b) {
             // Program 0 is already current after the defaults, so the journal stays empty; bank
             // select value 2 then gives bank index 1 and a load.
             b.Evenements({{0, 0xC0, 0, 0}});
             b.AttendChargement();
             EXPECT_TRUE(b.journal.evenements.empty());
             b.Evenements({{0, 0xB0, 0, 2}});
             b.AttendChargement();
         },
         [](Banc& b) {
             EXPECT_EQ(b.k.GetIndiceFichier(), 1);
             ASSERT_FALSE(b.journal.evenements.empty());
             EXPECT_EQ(b.journal.Textes().front(), "P");
         }},
        {"host tempo 400 gives 350, 0.5 gives 1",
         [](Banc& b) {
             // The tempo is clamped to the range 1..350: 400 reads 350, and 0.5 reads 1.
             sTemps.tempo = 400.0;
             b.Bloc(64);
             EXPECT_EQ(b.k.TempoHote(), 350.0);
             sTemps.tempo = 0.5;
             b.Bloc(64);
         },
         [](Banc& b) { EXPECT_EQ(b.k.TempoHote(), 1.0); }},
        {"transport start and stop send their commands once",
         [](Banc& b) {
             // Four blocks keep playing, but start sends commands 103 and 104 only once; stop then
             // sends its pair once over two stopped blocks.
             sTemps.joue = true;
             for (double p : {0.0, 0.5, 1.0, 2.0})
             {
                 sTemps.position = p;
                 b.Bloc(64);
             }
             sTemps.joue = false;
             b.Bloc(64);
             b.Bloc(64);
         },
         [](Banc& b) {
             const auto t1 = b.Commandes(103), t2 = b.Commandes(104);
             ASSERT_EQ(t1.size(), 2u);
             ASSERT_EQ(t2.size(), 2u);
             EXPECT_EQ(t1[0].valeur, 1);
             EXPECT_EQ(t2[0].valeur, 0);
             EXPECT_EQ(t1[1].valeur, 0);
             EXPECT_EQ(t2[1].valeur, 1);
         }},
        {"a restart inside the last stored beat waits for the next beat",
         [](Banc& b) {
             // Stop at beat 3.2, restart at 3.7 inside the same beat 3..4: no start until the
             // position reaches 4.0.
             sTemps.joue = true;
             sTemps.position = 3.2;
             b.Bloc(64);
             sTemps.joue = false;
             b.Bloc(64);
             b.journal.Efface();
             sTemps.joue = true;
             sTemps.position = 3.7;
             b.Bloc(64);
             EXPECT_TRUE(b.Commandes(103).empty());
             sTemps.position = 4.0;
             b.Bloc(64);
         },
         [](Banc& b) { EXPECT_EQ(b.Commandes(103).size(), 1u); }},
        {"200 note events in one block: 127 play",
         [](Banc& b) {
             std::vector<Midi> m;
             // Keys wrap at 128, so keys 0..71 appear twice among the 200 note-ons.
             for (int i = 0; i < 200; ++i)
                 m.push_back({0, 0x90, static_cast<unsigned char>(i % 128), 100});
             b.Evenements(m);
             b.Bloc(64);
         },
         [](Banc& b) { EXPECT_EQ(b.Commandes(1).size(), 127u); }},
        {"while loading the output is silent and notes wait for the next rendered block",
         [](Banc& b) {
             {
                 // Holding the engine makes the plug-in behave as while loading until the end of
                 // this scope.
                 CKorvaner::PriseMoteur prise(b.k);
                 b.Evenements({{5, 0x90, 60, 100}});
                 // Ones fill the buffer, so the zero checks prove the block overwrote it with
                 // silence.
                 b.gauche.assign(b.gauche.size(), 1.0f);
                 b.Bloc(64);
                 EXPECT_EQ(b.gauche[0], 0.0f);
                 EXPECT_EQ(b.gauche[63], 0.0f);
                 EXPECT_TRUE(NotesRecues(b).empty());
             }
             // The first block after the hold is released plays the note that waited.
             b.Bloc(64);
         },
         [](Banc& b) { EXPECT_EQ(NotesRecues(b), (VN{{60, 3}})); }},
    };
    for (const CasLimite& c : cas)
    {
        // Names the failing case in gtest's output.
        SCOPED_TRACE(c.nom);
        // A fresh Banc per case, so one case's MIDI channel, selection or journal never reaches
        // the next.
        Banc b;
        c.action(b);
        c.verifie(b);
    }
}

TEST(KorvanerProc, SetParameterFromAnotherThreadWaitsForTheNextCallback)
{
    Banc b;
    // setParameter runs on another thread and is joined before anything is checked.
    std::thread autre([&b] { b.k.setParameter(244, 0.75f); });
    autre.join();
    EXPECT_TRUE(b.Commandes(26).empty());
    EXPECT_EQ(b.k.getParameter(244), 0.75f) << "the host reads back what it set";
    const size_t avant = b.journal.evenements.size();
    EXPECT_EQ(avant, 0u) << "nothing reaches the engine outside the callback";
    b.Bloc(64);
    EXPECT_FALSE(b.journal.evenements.empty());
    EXPECT_EQ(b.k.getParameter(244), 0.75f);
}

TEST(KorvanerProc, NotesFromTheKeyboardThreadPlayInTheNextCallback)
{
    Banc b;
    // The key arrives from a second thread and must wait in the plug-in until the next audio
    // callback.
    std::thread clavier([&b] { b.k.TraitEvenement(64, 90, 0); });
    clavier.join();
    EXPECT_TRUE(NotesRecues(b).empty());
    b.Bloc(64);
    EXPECT_EQ(NotesRecues(b), (VN{{64, 3}}));
}

TEST(KorvanerProc, NrpnAndPitchBendRangeReachTheParameters)
{
    Banc b;
    // RPN 0/0 is pitch bend sensitivity; data entry 12 gives 12 semitones, stored as 12/48.
    b.Evenements({{0, 0xB0, 101, 0}, {0, 0xB0, 100, 0}, {0, 0xB0, 6, 12}});
    EXPECT_EQ(b.k.getParameter(344), 12.0f / 48.0f);
    // 96 is past 48, so the parameter clamps to 1.0.
    b.Evenements({{0, 0xB0, 6, 96}});
    EXPECT_EQ(b.k.getParameter(344), 1.0f);
}

// Everything a load holds back waits in arrival order and plays, before the
// first rendered block, in that order: notes against sustain, RPN steps,
// bends; a program change among them stops the rest until its own load.
TEST(KorvanerProc, MidiDuringALoadPlaysAfterItInArrivalOrder)
{
    Banc b;
    {
        CKorvaner::PriseMoteur prise(b.k);
        // Expected engine order: note on, sustain held, note off, channel pressure (code 41), then
        // sustain released from the second batch; RPN and bend only change parameters.
        b.Evenements({{0, 0x90, 60, 100}, {1, 0xB0, 64, 127}, {2, 0x80, 60, 0}, {3, 0xE0, 0x7F, 0x7F},
                      {4, 0xB0, 101, 0}, {5, 0xB0, 100, 0}, {6, 0xB0, 6, 12}, {7, 0xD0, 90, 0}});
        b.Bloc(64);
        b.Evenements({{0, 0xE0, 0x00, 0x40}, {1, 0xB0, 64, 0}});
        EXPECT_TRUE(b.journal.evenements.empty()) << "nothing reaches the engine under the load";
    }
    b.Bloc(64);
    const size_t on = b.Place("C1"), tenu = b.Place("C112"), off = b.Place("C1", on + 1), pression = b.Place("C41"),
                 relache = b.Place("C112", tenu + 1);
    EXPECT_LT(on, tenu);
    EXPECT_LT(tenu, off);
    EXPECT_LT(off, pression);
    EXPECT_LT(pression, relache);
    EXPECT_LT(relache, b.journal.Textes().size());
    // Bend 0x7F7F is overwritten by the later 0x00/0x40 bend: 64*128/16384 = 0.5.
    EXPECT_EQ(b.k.getParameter(243), 0.5f);
    EXPECT_EQ(b.k.getParameter(344), 12.0f / 48.0f);

    // A program change in the ring asks for a load; what follows it waits
    // for that load and comes after the engine's restart.
    b.journal.Efface();
    {
        CKorvaner::PriseMoteur prise(b.k);
        // The bend and note arrive after the program change, so they wait for that load.
        b.Evenements({{0, 0xC0, 1, 0}, {1, 0xE0, 0x7F, 0x7F}, {2, 0x90, 64, 100}});
    }
    b.RendPendantChargement();
    EXPECT_EQ(b.k.GetIndiceInstrument(), 1);
    EXPECT_EQ(b.k.getParameter(243), 16383.0f / 16384.0f);
    // "P" before "C1" shows the note reached the engine after the restart.
    EXPECT_LT(b.Place("P"), b.Place("C1"));
    EXPECT_LT(b.Place("C1"), b.journal.Textes().size());
    // Three events fit in the ring, so nothing is merged or lost.
    EXPECT_EQ(b.k.MidiFusionnes() + b.k.MidiPerdus(), 0u);
}

TEST(KorvanerProc, AFullMidiRingKeepsTheLatestValueAndCountsWhatItMerged)
{
    Banc b;
    // The number of bends pushed beyond the ring's capacity.
    constexpr int kEnTrop = 76;
    {
        CKorvaner::PriseMoteur prise(b.k);
        std::vector<Midi> bends;
        for (int i = 0; i < static_cast<int>(FileMidiDifferee::kCapacite) + kEnTrop; ++i)
            bends.push_back({0, 0xE0, static_cast<unsigned char>(i % 128), static_cast<unsigned char>(i / 128 % 128)});
        b.Evenements(bends);
        b.Evenements({{0, 0x90, 60, 100}, {0, 0xE0, 0, 0x40}});
    }
    b.Bloc(64);
    // The note finds no room; the bend after it takes the newest bend's place.
    EXPECT_EQ(b.k.MidiFusionnes(), static_cast<uint64_t>(kEnTrop) + 1);
    EXPECT_EQ(b.k.MidiPerdus(), 1u);
    // The final bend 0x00/0x40 is 8192/16384 = 0.5.
    EXPECT_EQ(b.k.getParameter(243), 0.5f);
}

// Offline the callback waits for the load the program change asked for, and
// plays what came after it in the same callback.
TEST(KorvanerProc, AnOfflineRenderWaitsForTheLoad)
{
    Banc b;
    // Offline, processReplacing itself waits for the program load.
    sTemps.horsLigne = true;
    b.Evenements({{0, 0xC0, 1, 0}, {1, 0xE0, 0x00, 0x60}, {2, 0x90, 64, 100}});
    b.Bloc(64);
    EXPECT_EQ(b.k.GetIndiceInstrument(), 1);
    // MSB 0x60 is 96*128 = 12288, and 12288/16384 = 0.75.
    EXPECT_EQ(b.k.getParameter(243), 0.75f);
    EXPECT_LT(b.Place("P"), b.Place("C1"));
    EXPECT_LT(b.Place("C1"), b.journal.Textes().size());
    EXPECT_FALSE(b.k.ChargementEnCours());
    EXPECT_FALSE(b.k.MidiEnAttente());
    // Restored for tidiness; the next Banc constructor resets it anyway.
    sTemps.horsLigne = false;
}
