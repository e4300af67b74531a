/*
 * Loads a plug-in with dlopen, gets its instance from the entry point, and drives it through the
 * AEffect dispatcher and processReplacing. Every callback from the plug-in arrives at the static
 * Rappel. Rappel finds its HoteVst through effet->user once Charge has set it, and through a
 * locked global while the entry point is running. The expected order is Charge, Demarre, then
 * Rend, Chunk or RestaureChunk, then Ferme. Dispatch dereferences effet_, so it needs a loaded
 * instance.
 */
#include "HoteVst.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
using Entree = AEffect* (*)(audioMasterCallback);
// Host strings fill buffers of 64 bytes.
constexpr size_t kTailleChaineHote = 64;
constexpr int kTailleTexte = 256;

// The entry's version query comes before the instance exists, so the host
// under construction is found through this pointer, one load at a time.
std::mutex sVerrouCharge;
HoteVst* sHoteEnCharge = nullptr;
} // namespace

HoteVst::~HoteVst()
{
    Ferme();
    // The library stays loaded: unloading a library whose threads or
    // statics may still run is what hosts avoid too.
}

bool HoteVst::Charge(const std::string& chemin)
{
    // RTLD_NOW resolves every symbol at once, so a missing one fails here rather than mid-render.
    // RTLD_LOCAL keeps the plug-in's symbols from resolving other libraries' references.
    bibliotheque_ = dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!bibliotheque_)
    {
        erreur_ = dlerror();
        return false;
    }
    auto entree = reinterpret_cast<Entree>(dlsym(bibliotheque_, "VSTPluginMain"));
    if (!entree)
        entree = reinterpret_cast<Entree>(dlsym(bibliotheque_, "main"));
    if (!entree)
    {
        erreur_ = "no VSTPluginMain or main entry";
        return false;
    }
    {
        // The entry may call back for the host version before any instance carries user. The lock
        // keeps two loads from overwriting each other's pointer.
        std::lock_guard<std::mutex> verrou(sVerrouCharge);
        sHoteEnCharge = this;
        effet_ = entree(sansRappel ? nullptr : &HoteVst::Rappel);
        sHoteEnCharge = nullptr;
    }
    if (!effet_)
    {
        erreur_ = "the entry made no instance";
        return false;
    }
    if (effet_->magic != kEffectMagic)
    {
        erreur_ = "not a VST effect";
        // Cleared so that Ferme and the destructor never dispatch into a record that is not an
        // effect.
        effet_ = nullptr;
        return false;
    }
    // From here on, Rappel reaches this host through the instance rather than the global.
    effet_->user = this;
    return true;
}

void HoteVst::Ferme()
{
    if (!effet_)
        return;
    // Suspends before closing, as when playback stops; with effet_ then cleared, a second Ferme or
    // the destructor does nothing.
    Dispatch(effMainsChanged, 0, 0);
    Dispatch(effClose);
    effet_ = nullptr;
}

VstIntPtr HoteVst::Dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return effet_->dispatcher(effet_, opcode, index, value, ptr, opt);
}

void HoteVst::Demarre(float frequence, int tailleBloc)
{
    frequence_ = frequence;
    Dispatch(effOpen);
    Dispatch(effSetSampleRate, 0, 0, nullptr, frequence);
    Dispatch(effSetBlockSize, 0, tailleBloc);
    Dispatch(effMainsChanged, 0, 1);
}

std::string HoteVst::Texte(int opcode, int index)
{
    // Zeroed, so a plug-in that writes nothing yields an empty string.
    char texte[kTailleTexte] = {};
    Dispatch(opcode, index, 0, texte);
    return texte;
}

void HoteVst::Rend(const std::vector<Evenement>& evenements, std::vector<float>& gauche, std::vector<float>& droite,
                   long n, long tailleTampon)
{
    gauche.assign(static_cast<size_t>(n), 0.0f);
    droite.assign(static_cast<size_t>(n), 0.0f);
    // The event list the host hands over: a header and pointers to events.
    std::vector<VstMidiEvent> midi;
    std::vector<char> liste;
    size_t prochain = 0;
    // Blocks of tailleTampon with a shorter last one: n = 1000 and tailleTampon = 256 give 256,
    // 256, 256 and 232. position_ carries on across calls, so event positions count from the first
    // Rend and must come sorted.
    for (long debut = 0; debut < n; debut += tailleTampon)
    {
        const long taille = std::min(tailleTampon, n - debut);
        midi.clear();
        // An event goes into the first block whose end passes its position. An event earlier than
        // the block, left from before this call, is clamped to delta 0. Example: position 300
        // lands in the block starting at 256 with deltaFrames 44.
        while (prochain < evenements.size() && evenements[prochain].position < position_ + taille)
        {
            const Evenement& e = evenements[prochain++];
            VstMidiEvent m{};
            m.type = kVstMidiType;
            m.byteSize = sizeof(VstMidiEvent);
            m.deltaFrames = static_cast<int>(std::max(0L, e.position - position_));
            std::memcpy(m.midiData, e.octets, 3);
            midi.push_back(m);
        }
        if (!midi.empty())
        {
            // Rebuilt for each block as a header followed by one pointer per event. The pointers
            // point into midi, which is not touched again until after the dispatch.
            liste.assign(sizeof(VstEvents) + midi.size() * sizeof(VstEvent*), 0);
            auto* ve = reinterpret_cast<VstEvents*>(liste.data());
            ve->numEvents = static_cast<int>(midi.size());
            for (size_t i = 0; i < midi.size(); ++i)
                ve->events[i] = reinterpret_cast<VstEvent*>(&midi[i]);
            Dispatch(effProcessEvents, 0, 0, ve);
        }
        float* sorties[2] = {gauche.data() + debut, droite.data() + debut};
        effet_->processReplacing(effet_, nullptr, sorties, static_cast<int>(taille));
        position_ += taille;
        // The reported musical position advances in quarter notes: 256 samples at 44100 Hz and 120
        // BPM add about 0.0116.
        positionNoires += static_cast<double>(taille) / frequence_ * tempo / 60.0;
    }
}

std::vector<uint8_t> HoteVst::Chunk()
{
    void* donnees = nullptr;
    const VstIntPtr taille = Dispatch(effGetChunk, 0, 0, &donnees);
    if (!donnees || taille <= 0)
        return {};
    // The bytes are copied out of the plug-in's buffer at once, so the result does not depend on
    // that buffer after later calls.
    const auto* octets = static_cast<const uint8_t*>(donnees);
    return std::vector<uint8_t>(octets, octets + taille);
}

void HoteVst::RestaureChunk(const std::vector<uint8_t>& chunk)
{
    // The dispatcher takes a non-const pointer, so it gets a writable copy instead of the caller's
    // vector.
    std::vector<uint8_t> copie = chunk;
    Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(copie.size()), copie.data());
}

VstIntPtr HoteVst::Rappel(AEffect* effet, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // During the entry call, effet may be null or lack user, and the host under construction
    // answers instead; with neither, every query answers 0.
    HoteVst* hote = effet && effet->user ? static_cast<HoteVst*>(effet->user) : sHoteEnCharge;
    if (!hote)
        return 0;
    switch (opcode)
    {
    case audioMasterVersion: return hote->versionHote;
    case audioMasterAutomate:
        (void)opt;
        hote->automatisations.push_back(index);
        return 0;
    case audioMasterGetTime:
        // Filled in a member and returned by address, so the pointer stays valid until the next
        // time query or until the host goes away.
        hote->temps_ = VstTimeInfo{};
        hote->temps_.sampleRate = hote->frequence_;
        hote->temps_.samplePos = static_cast<double>(hote->position_);
        hote->temps_.tempo = hote->tempo;
        hote->temps_.ppqPos = hote->positionNoires;
        hote->temps_.flags = kVstTempoValid | kVstPpqPosValid | (hote->transportJoue ? kVstTransportPlaying : 0);
        return reinterpret_cast<VstIntPtr>(&hote->temps_);
    case audioMasterBeginEdit: hote->debutsEdition.push_back(index); return 1;
    case audioMasterEndEdit: hote->finsEdition.push_back(index); return 1;
    case audioMasterGetVendorString:
    case audioMasterGetProductString: {
        const std::string& texte = opcode == audioMasterGetVendorString ? hote->vendeur : hote->produit;
        // Truncated to 63 characters plus the terminator to fit the 64-byte host buffer.
        const size_t n = std::min(texte.size(), kTailleChaineHote - 1);
        std::memcpy(ptr, texte.data(), n);
        static_cast<char*>(ptr)[n] = 0;
        return 1;
    }
    case audioMasterGetSampleRate: return static_cast<VstIntPtr>(hote->frequence_);
    case audioMasterGetCurrentProcessLevel: return hote->niveauTraitement;
    case audioMasterSizeWindow:
        // index carries the width and value the height.
        return hote->redimensionne && hote->redimensionne(index, static_cast<int>(value)) ? 1 : 0;
    default: return 0;
    }
}
