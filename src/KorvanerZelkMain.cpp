// Factory and construction of CKorvaner, its fixed identity, pins, chunk and
// program names, and the small host-facing answers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "ChunkHote.h"
#include "CodesZelk.h"
#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "ParamDefaults.h"
#include "ParamIndexMap.h"
#include "PriseMoteur.h"
#include "TableJacks.h"

namespace
{
constexpr char kNomProduit[] = "Korvane2";
constexpr char kNomVendeur[] = "Tobrisk";
constexpr VstInt32 kVersionVendeur = 2730;
constexpr char kFormatPin[] = "Vstx %1d";
constexpr float kVu = 0.5f;
// Tags of editor controls that are no parameters: their edit gestures stay
// inside the plug-in.
constexpr int kTagsEditeur[] = {9107, 9111, 9112, 9113};
// What the plug-in tells a host it can do.
constexpr const char* kCapacites[] = {"receiveVstEvents", "receiveVstMidiEvent", "midiProgramNames", "1in2out"};
constexpr VstInt32 kOui = 1;
constexpr VstInt32 kNon = -1;
// One host family asks whether the editor may be shown as its configuration
// view; this answer, a 32-bit value, is what it looks for.
constexpr char kCapaciteVueConfig[] = "hasCockosViewAsConfig";
constexpr VstInt32 kReponseVueConfig = static_cast<VstInt32>(0xBEEF0000u);
constexpr VstInt32 kSansProgrammeMidi = -1;

bool TagEditeur(int index)
{
    for (int tag : kTagsEditeur)
        if (index == tag)
            return true;
    return false;
}
constexpr int kPlageBendDemiTons = 48; // the oscillator bend range holds semitones / 48
constexpr int kIndexPlageBend = IndexJeu::kPlageBendOsc;

// Copies up to taille - 1 characters and always terminates.
void Copie(char* destination, const char* source, size_t taille)
{
    size_t i = 0;
    for (; i + 1 < taille && source[i] != 0; ++i)
        destination[i] = source[i];
    destination[i] = 0;
}
} // namespace

const IdentiteGreffon kIdentiteInstrument{"Korvane2", vst::CodeQuatre(0, 'K', '2', 'O'), true};
const IdentiteGreffon kIdentiteEffet{"Korvane2 Efx", vst::CodeQuatre(0, 'K', '2', 'E'), false};

AudioEffect* CKorvaner::CreeInstance(audioMasterCallback host, const IdentiteGreffon& identite)
{
    // Whatever construction throws stays on this side of the C entry: a
    // host has no way to catch a C++ exception.
    try
    {
        // The version query comes before any instance exists: the effect is null.
        if (host && host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        return new CKorvaner(host, identite);
    }
    catch (...)
    {
        return nullptr;
    }
}

// Value-initialised record: zeroed, so the spare slots nothing writes (572,
// 582, 701) and the name fields never carry leftover heap bytes into a chunk.
CKorvaner::CKorvaner(audioMasterCallback host, const IdentiteGreffon& identite,
                     std::unique_ptr<MoteurZelk> moteurPropre, MoteurKorvaner* moteur)
    : AudioEffectX(host, kNbrProgrammes, kNbrParametresHote), programme_(new ParamProgramme()),
      moteurPropre_(std::move(moteurPropre)), moteur_(moteurPropre_ ? moteurPropre_.get() : moteur),
      identite_(identite), copieChunk_(new ParamProgramme())
{
    for (auto& m : miroir_)
        m.store(0.0f, std::memory_order_relaxed);
    commande_.libre = -1; // a word the engine never reads; the road always leaves -1 in it
    setEditor(std::make_unique<ZelkEditor>(this));
    if (host)
        DeclareAuHote();
    initProcess();
    ReadKorvaneControlMidi();
    programme_->canalMidi = 0.0f;
    // A road over an outside engine seam (tests, benchmarks) starts from the
    // zeroed record and the fixed stand-in tree; a plug-in joins the
    // library, takes in the bank files waiting in its autoload folder, makes
    // sure there is a user bank to save into, and starts from the first
    // preset (a factory bank's, which sort first).
    if (moteurPropre_)
    {
        AttachePartage();
        loadNewBanksIfNeeded(Specific());
        AssureBanqueUtilisateur();
        ChargePremierPreset();
    }
    // Last: from here on a MIDI program change may ask for a load.
    chargeur_ = std::make_unique<ChargeurPresets>([this] { ChargeDemande(); }, [this] { EngageVoiesDemandees(); });
    if (moteur_)
        moteur_->FixeReveilVoies(&CKorvaner::ReveilleChargeur, chargeur_.get());
}

CKorvaner::CKorvaner(audioMasterCallback host, const IdentiteGreffon& identite)
    : CKorvaner(host, identite, std::make_unique<MoteurZelk>(), nullptr)
{
}

CKorvaner::CKorvaner() : CKorvaner(nullptr, kIdentiteInstrument) {}

CKorvaner::CKorvaner(std::unique_ptr<MoteurZelk> moteur)
    : CKorvaner(nullptr, kIdentiteInstrument, std::move(moteur), nullptr)
{
}

CKorvaner::CKorvaner(MoteurKorvaner& moteur, audioMasterCallback host)
    : CKorvaner(host, kIdentiteInstrument, nullptr, &moteur)
{
}

CKorvaner::~CKorvaner()
{
    // A host may let the instance go with its window open: the window's
    // objects still call the instance while they close.
    if (editeur_)
        editeur_->close();
    // The loader may be about to load into this instance: it goes first,
    // and the engine no longer wakes it.
    if (moteur_)
        moteur_->FixeReveilVoies(nullptr, nullptr);
    chargeur_.reset();
    if (moteurPropre_ && moteurInitialise_)
        moteurPropre_->Zelk().Fin();
}

void CKorvaner::DeclareAuHote()
{
    setNumInputs(kNbrEntreesAudio);
    setNumOutputs(kNbrSortiesAudio);
    canProcessReplacing(true);
    hasVu(false);
    hasClip(false);
    canMono(true);
    programsAreChunks(true);
    isSynth(identite_.synthetiseur);
    hasEditor(editeur_ != nullptr);
    setUniqueID(identite_.idUnique);
}

// The first preset of the first sub-bank of the first bank; a chunk from the
// host replaces it later.
void CKorvaner::ChargePremierPreset()
{
    indiceFichier_ = indiceBanque_ = indiceInstrument_ = 0;
    for (int index = kIndexSelecteurBanque; index <= kIndexSelecteurPreset; ++index)
        programme_->valeurs[SlotParametre(index)] = 0.0f;
    programmeCourant_ = 0;
    demandeChargement_ = 0;
    RafraichitListes();
    ChargePreset();
}

bool CKorvaner::getEffectName(char* text)
{
    Copie(text, identite_.nomEffet, vst::kLongueurNomEffet);
    return true;
}

bool CKorvaner::getProductString(char* text)
{
    Copie(text, kNomProduit, vst::kLongueurProduit);
    return true;
}

bool CKorvaner::getVendorString(char* text)
{
    Copie(text, kNomVendeur, vst::kLongueurVendeur);
    return true;
}

VstInt32 CKorvaner::getVendorVersion()
{
    return kVersionVendeur;
}

bool CKorvaner::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    if (index < 0 || index >= kNbrSortiesAudio)
        return false;
    std::snprintf(properties->label, sizeof properties->label, kFormatPin, static_cast<int>(index + 1));
    properties->flags = vst::kPinIsActive | vst::kPinIsStereo;
    return true;
}

bool CKorvaner::getInputProperties(VstInt32 index, VstPinProperties* properties)
{
    return getOutputProperties(index, properties);
}

VstInt32 CKorvaner::canDo(char* text)
{
    for (const char* c : kCapacites)
        if (std::strcmp(text, c) == 0)
            return kOui;
    if (std::strcmp(text, kCapaciteVueConfig) == 0)
        return kReponseVueConfig;
    return kNon;
}

float CKorvaner::getVu()
{
    return kVu;
}

bool CKorvaner::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    if (index != 0)
        return false;
    getProgramName(text);
    return true;
}

// The one program onto itself: nothing to copy.
bool CKorvaner::copyProgram(VstInt32 destination)
{
    return destination == 0;
}

void CKorvaner::setProgramName(char* name)
{
    std::lock_guard<std::recursive_mutex> verrou(entete_);
    Copie(programme_->nomProgramme, name, sizeof programme_->nomProgramme);
}

void CKorvaner::getProgramName(char* name)
{
    std::lock_guard<std::recursive_mutex> verrou(entete_);
    Copie(name, programme_->nomProgramme, vst::kLongueurNomProgramme);
}

VstInt32 CKorvaner::getChunk(void** data, bool)
{
    if (Direct() || !audioActif_.load(std::memory_order_acquire))
    {
        PriseMoteur prise(*this);
        if (prise.Ok())
            PublieMiroir();
    }
    std::lock_guard<std::recursive_mutex> verrou(entete_);
    // The configuration the instance plays through goes with the patch.
    if (const ControlMap* carte = ClientControle().getCurrentMap(); carte != nullptr && carte->getId() >= 0)
        programme_->idControlMap = carte->getId();
    ParamProgramme& c = *copieChunk_;
    std::memcpy(&c, programme_.get(), sizeof c);
    for (int slot = 0; slot < kNbrSlots; ++slot)
        c.valeurs[slot] = miroir_[static_cast<size_t>(slot)].load(std::memory_order_relaxed);
    // What the host set a moment ago belongs in the chunk it asks for now.
    for (int index = 0; index < kNbrParametres; ++index)
    {
        float v = 0.0f;
        if (attentes_.Lit(index, &v))
            c.valeurs[SlotParametre(index)] = v;
    }
    *data = &c;
    return kTailleParamProgramme;
}

VstInt32 CKorvaner::setChunk(void* data, VstInt32 byteSize, bool)
{
    PriseMoteur prise(*this);
    if (!prise.Ok())
        return 0;
    std::lock_guard<std::recursive_mutex> verrou(entete_);
    // The chunk comes after the values still waiting: they must not
    // overwrite it in the next callback.
    attentes_.Abandonne();
    // So does a program change: a host may send one as a session opens,
    // before the session's chunk, and the load it asked for must not
    // replace the chunk's sound.
    demandeChargement_ = 0;
    chargeDemandee_ = false;
    // The instance then sounds as a new one given this chunk.
    RenouvelleMoteur();
    KorvanerDefaut();
    // A chunk too short to hold a configuration keeps the default one.
    if (const ControlMap* defaut = ClientControle().getDefault())
        programme_->idControlMap = defaut->getId();
    // No data or no size is an empty chunk: the default patch stays.
    if (data && byteSize > 0)
        std::memcpy(programme_.get(), data, std::min<size_t>(static_cast<size_t>(byteSize), kTailleParamProgramme));
    if (ChunkHote::AInverser(*programme_))
        ChunkHote::Inverse(*programme_);
    // A stored path or name may lack its terminator.
    programme_->cheminPreset[kTailleCheminPreset - 1] = 0;
    programme_->nomProgramme[kTailleNomProgramme - 1] = 0;
    char fichier[ChunkHote::kTailleNom], banque[ChunkHote::kTailleNom], instrument[ChunkHote::kTailleNom];
    ChunkHote::DecoupeChemin(programme_->cheminPreset, fichier, banque, instrument);
    SetNouveauxNoms(fichier, banque, instrument);
    PoseNomsCourants(fichier, banque, instrument);
    setProgram(0);
    EnvoieFrequence(getSampleRate());
    const long canal = ChunkHote::Canal(programme_->canalMidi);
    canalMidi_.store(canal, std::memory_order_relaxed);
    programme_->canalMidi = static_cast<float>(canal);
    if (editeur_)
        editeur_->MidiChannelChanged(canal);
    ClientControle().load(static_cast<int>(programme_->idControlMap));
    return 0;
}

bool CKorvaner::beginEdit(int index)
{
    return TagEditeur(index) || AudioEffectX::beginEdit(index);
}

bool CKorvaner::endEdit(int index)
{
    return TagEditeur(index) || AudioEffectX::endEdit(index);
}

bool CKorvaner::sizeWindow(int width, int height)
{
    return AudioEffectX::sizeWindow(width, height);
}

bool CKorvaner::getHostVendorString(char* text)
{
    return AudioEffectX::getHostVendorString(text);
}

VstInt32 CKorvaner::getMidiProgramName(VstInt32, void*)
{
    return kSansProgrammeMidi;
}

VstInt32 CKorvaner::getCurrentMidiProgram(VstInt32, void*)
{
    return kSansProgrammeMidi;
}

VstInt32 CKorvaner::getMidiProgramCategory(VstInt32, void*)
{
    return 0;
}

bool CKorvaner::hasMidiProgramsChanged(VstInt32)
{
    return false;
}

bool CKorvaner::getMidiKeyName(VstInt32, void*)
{
    return false;
}

bool CKorvaner::setViewPosition(VstInt32 x, VstInt32 y)
{
    vueX_.store(x, std::memory_order_relaxed);
    vueY_.store(y, std::memory_order_relaxed);
    return true;
}

void CKorvaner::getViewPosition(long& x, long& y) const
{
    x = vueX_.load(std::memory_order_relaxed);
    y = vueY_.load(std::memory_order_relaxed);
}

void CKorvaner::beep(bool on)
{
    PriseMoteur prise(*this);
    if (!prise.Ok())
        return;
    commandeNotes_.valeur = on ? 1 : 0;
    EnvoieShell(CodeZelk::kLa440);
}

void CKorvaner::receivedNRPN(int number, int value)
{
    ProgrammationControler(number + kNbrControleursMidi, value);
}

void CKorvaner::receivedPitchBendRange(int semitones)
{
    setParameter(kIndexPlageBend, semitones > kPlageBendDemiTons ? 1.0f
                                                                  : static_cast<float>(semitones) / kPlageBendDemiTons);
}

// The engine's idle routine does nothing; the editor's polls read what the
// audio thread published, so nothing here touches the engine.
void CKorvaner::IdleFunction()
{
    // Learn requests wait in the map's ring from the audio thread until here.
    ClientControle().handleAssignmentRequest();
}

long CKorvaner::GetNbrSorties()
{
    return kNbrJacksSortie;
}

long CKorvaner::GetNbrEntrees()
{
    return kNbrJacksEntree;
}
