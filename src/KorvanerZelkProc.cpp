// Real-time side of CKorvaner: engine set-up and sample rate, the audio
// callbacks, MIDI input and its note queue, the controller dispatch, notes,
// and the handshake through which other threads reach the engine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "CGestionFifo.h"
#include "CodesMidi.h"
#include "CodesZelk.h"
#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "PriseMoteur.h"
#include "RenduHote.h"

namespace
{
constexpr long kToutesNotes = -1;  // key of a note-off that releases every voice
constexpr float kFrequenceInitiale = 44100.0f;
constexpr float kFrequenceMinimale = 1.0f; // the engine divides by the rate
// The highest rate the instance plays at: its effects' lines are reserved
// for it.
constexpr float kFrequenceMaximale = CGestionFifo::kFrequenceEchMax;
constexpr double kTempoInitial = 120.0;
constexpr double kTempoMinimal = 1.0;
constexpr double kTempoMaximal = 350.0;
// Groups that read the host tempo: delay, LFO1, LFO2, sequencer.
constexpr int kIndexSynchroTempo[] = {IndexDelai::kSynchroTempo, IndexLfo::kSynchroTempo(1),
                                      IndexLfo::kSynchroTempo(2), IndexSequenceur::kSynchroTempo};
constexpr int kIndexBend = IndexJeu::kBend;
constexpr int kIndexMolette = IndexJeu::kMolette;
constexpr long kCanalMax = 16;

constexpr float kDonneeMax = 127.0f;
constexpr float kPasBend = 16384.0f;
constexpr long kCtrlSustainSeuil = 63;   // above: held
// Note positions never reach this: the rest of the note queue plays.
constexpr long kFinDesTemps = std::numeric_limits<long>::max();
// An offline render waits this long at most for one load (its handshake
// alone may take VerrouChargement::kAttenteMax), and its blocks as long in
// all, per callback, for the loader's commits; past it the load or commit is
// given up on and the render goes on as in real time.
constexpr std::chrono::milliseconds kAttenteHorsLigne{5000};
} // namespace

using namespace codes_midi;

namespace korvaner_fil
{
thread_local const CKorvaner* sDirect = nullptr;
thread_local bool sAudio = false;
} // namespace korvaner_fil

bool CKorvaner::Direct() const
{
    return korvaner_fil::sDirect == this;
}

// ---- Engine set-up ----

void CKorvaner::initProcess()
{
    // The engine allocates once; a later call only resets the rate and the state here.
    if (moteur_ && !moteurInitialise_)
    {
        commande_.nbrSorties = kNbrSortiesAudio;
        // The fewest voices: the program's count commits what it plays
        // when it is sent (GroupeNbrVoies).
        commande_.voiesEngagees = 1;
        // No effect's lines either: the program's effects commit theirs
        // (EngageLignesProgramme).
        commande_.lignesEngagees = 0;
        moteur_->Init(&commande_);
        moteurInitialise_ = true;
    }
    sampleRate_ = kFrequenceInitiale;
    FrequenceInitiale();
    RemetEtatJeu();
    demandeChargement_ = 0;
    activiteMidi_.store(0, std::memory_order_relaxed);
    reentree_.store(false, std::memory_order_relaxed);
    canalMidi_.store(-1, std::memory_order_relaxed);
}

// What playing leaves in the shell: queued notes, the host timeline, tempo,
// transport and the sequencer buttons' latches.
void CKorvaner::RemetEtatJeu()
{
    nbrNotes_ = 0;
    curseurNotes_ = 0;
    fileNotes_.fill(NoteEnFile{});
    positionHote_ = 0;
    tempoHote_ = kTempoInitial;
    positionTransport_ = -1;
    transportEnCours_ = false;
    std::fill(std::begin(verrousBoutons_), std::end(verrousBoutons_), int64_t{0});
}

// The engine's first rate, as construction gives it; the host's rate
// follows the first record (EnvoieFrequence).
void CKorvaner::FrequenceInitiale()
{
    commande_.freqEch = kFrequenceInitiale;
    Envoie(CodeZelk::kFrequenceEch);
}

// A restored sound must not depend on what the instance played before: the
// engine starts again as new, and hears the same commands in the same order
// as a new instance does.
void CKorvaner::RenouvelleMoteur()
{
    if (!moteur_)
        return;
    moteur_->Reinitialise(&commande_);
    FrequenceInitiale();
    RemetEtatJeu();
}

// The engine hears a rate only when it changes: each change cuts the voices
// and runs one block of every module, which a host repeating its rate must
// not add to the sound's history.
void CKorvaner::EnvoieFrequence(float rate)
{
    // A rate above the highest is refused, plainly: the instance renders
    // silence until the host sets one it plays at, rather than delays and a
    // chorus cut short; the engine keeps its rate meanwhile.
    const bool refusee = rate > kFrequenceMaximale;
    frequenceRefusee_.store(refusee, std::memory_order_release);
    if (refusee)
        return;
    // std::max keeps its first argument for NaN as well.
    const float frequence = std::max(kFrequenceMinimale, rate);
    if (frequence == commande_.freqEch)
        return;
    commande_.freqEch = frequence;
    Envoie(CodeZelk::kFrequenceEch);
}

void CKorvaner::setSampleRate(float rate)
{
    PriseMoteur prise(*this);
    if (!prise.Ok())
        return;
    AudioEffect::setSampleRate(rate);
    EnvoieFrequence(rate);
}

// Processing does not depend on the host's block size; it is only stored.
void CKorvaner::setBlockSize(VstInt32 blockSize)
{
    PriseMoteur prise(*this);
    if (prise.Ok())
        AudioEffect::setBlockSize(blockSize);
}

void CKorvaner::resume()
{
    audioActif_.store(true, std::memory_order_release);
    wantEvents(1);
}

// The audio stops: what still waits is applied now, and calls from any thread
// apply at once again.
void CKorvaner::suspend()
{
    audioActif_.store(false, std::memory_order_release);
    PriseMoteur prise(*this);
    if (prise.Ok())
        AppliqueAttentes();
}

bool CKorvaner::ChargementEnCours() const
{
    return verrou_.Chargement() || ChargeurOccupe();
}

// ---- The parameter road's doors ----

void CKorvaner::setParameter(int index, float value)
{
    if (Direct())
    {
        setParameterDirect(index, value);
        return;
    }
    if (audioActif_.load(std::memory_order_acquire))
    {
        attentes_.Pose(index, value);
        if (editeur_)
            editeur_->setParameter(index, value);
        return;
    }
    PriseMoteur prise(*this);
    if (prise.Ok())
        setParameterDirect(index, value);
}

void CKorvaner::setParameterAutomated(int index, float value)
{
    setParameter(index, value);
    if (index >= 0 && index < kNbrParametresHote)
        AppelHote(audioMasterAutomate, index, 0, nullptr, value);
}

void CKorvaner::setParameterDirect(int index, float value)
{
    RouteParametre(index, value);
    if (editeur_)
        editeur_->setParameter(index, value);
}

void CKorvaner::TraitEvenement(int key, int velocity, int channel)
{
    if (Direct())
    {
        TraitEvenementDirect(key, velocity);
        return;
    }
    if (audioActif_.load(std::memory_order_acquire))
    {
        if (anneauNotes_.push({key, velocity, channel}))
            EchoNote(key, velocity);
        return;
    }
    PriseMoteur prise(*this);
    if (prise.Ok())
        TraitEvenementDirect(key, velocity);
}

void CKorvaner::TraitEvenementDirect(int key, int velocity)
{
    JoueNote(key, velocity);
    EchoNote(key, velocity);
}

void CKorvaner::JoueNote(int key, int velocity)
{
    commandeNotes_.note = key;
    commandeNotes_.valeur = velocity > 0 ? CodeZelk::kEvenementNoteOn : CodeZelk::kEvenementNoteOff;
    commandeNotes_.velocite = velocity > 0 ? velocity : 0;
    if (moteur_)
        moteur_->Parametrage(&commandeNotes_, CodeZelk::kNote);
}

void CKorvaner::EchoNote(int key, int velocity)
{
    if (!editeur_)
        return;
    if (velocity > 0)
        editeur_->sendNoteOn(key);
    else
        editeur_->sendNoteOff(key);
}

void CKorvaner::EnvoieShell(long code)
{
    if (moteur_)
        moteur_->Parametrage(&commandeNotes_, code);
}

void CKorvaner::AppliqueAttentes()
{
    attentes_.Applique([this](int index, float value) { RouteParametre(index, value); });
    NoteClavier n{};
    while (anneauNotes_.pop(n))
        JoueNote(n.touche, n.velocite);
}

void CKorvaner::PublieMiroir()
{
    for (int slot = 0; slot < kNbrSlots; ++slot)
        miroir_[static_cast<size_t>(slot)].store(programme_->valeurs[slot], std::memory_order_relaxed);
}

// ---- Programs, tempo, presets ----

// One program only: any number selects it.
void CKorvaner::setProgram(VstInt32)
{
    PriseMoteur prise(*this);
    if (!prise.Ok())
        return;
    programmeCourant_ = 0;
    curProgram_ = 0;
    for (int index = 0; index < kNbrParametres; ++index)
        setParameterAutomated(index, getParameter(index));
}

void CKorvaner::ProgrammeMidi(int program)
{
    demandeChargement_ = 1;
    const int64_t nbr = nbrInstruments_;
    if (nbr <= 0)
        return;
    // Already there: the request waits for the next selector change. The
    // number is compared as sent, so one past the list's end stores the
    // last preset's position and loads it.
    if (getParameter(IndexSelecteur::kInstrument) == static_cast<float>(program) / static_cast<float>(nbr))
        return;
    const int64_t p = std::min<int64_t>(std::max(program, 0), nbr - 1);
    setParameter(IndexSelecteur::kInstrument, static_cast<float>(p) / static_cast<float>(nbr));
    if (editeur_)
        editeur_->programChanged();
}

void CKorvaner::ChangeTempoHote(double bpm)
{
    const double tempo = std::min(kTempoMaximal, std::max(kTempoMinimal, bpm));
    if (tempo == tempoHote_)
        return;
    tempoHote_ = tempo;
    for (int index : kIndexSynchroTempo)
        setParameter(index, getParameter(index));
}

long CKorvaner::ChargePreset()
{
    // No file is read on the audio thread: the loader thread loads, and the
    // callbacks write silence until it is done.
    if (Direct() && korvaner_fil::sAudio && chargeur_)
    {
        chargeDemandee_ = true;
        chargeur_->Demande();
        return 0;
    }
    PriseMoteur prise(*this);
    if (!prise.Ok())
        return -1;
    std::lock_guard<std::recursive_mutex> verrou(entete_);
    return ReadKorvaneParameter();
}

void CKorvaner::ChargeDemande()
{
    PriseMoteur prise(*this);
    // A chunk restored since the request came after it: its sound stays.
    if (!prise.Ok() || !chargeDemandee_)
        return;
    chargeDemandee_ = false;
    ChargePreset();
}

void CKorvaner::EngageVoiesDemandees()
{
    if (!moteur_)
        return;
    moteur_->EngageVoiesEnAttente();
    moteur_->EngageLignesEnAttente();
}

void CKorvaner::ReveilleChargeur(void* chargeur)
{
    static_cast<ChargeurPresets*>(chargeur)->DemandeVoies();
}

// ---- MIDI ----

void CKorvaner::ChangeMidiChannel(long channel)
{
    // The editor's menu offers 0..16; anything else from elsewhere would let
    // no event through, or index past the channels.
    const long canal = (channel < 0 || channel > kCanalMax) ? 0 : channel;
    std::lock_guard<std::recursive_mutex> verrou(entete_);
    programme_->canalMidi = static_cast<float>(canal);
    canalMidi_.store(canal, std::memory_order_relaxed);
}

VstInt32 CKorvaner::processEvents(VstEvents* events)
{
    if (!events)
        return 0;
    audioActif_.store(true, std::memory_order_release);
    // While a load holds or awaits the engine, events wait in their ring
    // (LitEvenementMidi); those that waited for a finished load go first.
    const bool entre = verrou_.EntreMoteur();
    {
        ContexteAudio contexte(*this, entre);
        if (entre && !ChargeurOccupe())
            AppliqueDifferes();
        for (int i = 0; i < events->numEvents; ++i)
        {
            const VstEvent* e = events->events[i];
            if (e && e->type == kVstMidiType)
                LitEvenementMidi(*reinterpret_cast<const VstMidiEvent*>(e));
        }
        if (entre && events->numEvents > 0)
            PublieMiroir();
    }
    if (entre)
        verrou_.SortMoteur();
    return 1;
}

void CKorvaner::LitEvenementMidi(const VstMidiEvent& e)
{
    const int statut = static_cast<uint8_t>(e.midiData[0]);
    if (statut >= kSysteme || statut < kNoteOff)
        return;
    const long c = canalMidi_.load(std::memory_order_relaxed);
    if (c >= 1 && c <= kCanalMax && (statut & kMasqueCanal) != c - 1)
        return;
    // Data bytes are 7 bits; a set high bit from a careless sender is cut.
    const FileMidiDifferee::Message m{static_cast<uint8_t>(statut), static_cast<uint8_t>(e.midiData[1] & kMasqueDonnee),
                                      static_cast<uint8_t>(e.midiData[2] & kMasqueDonnee)};
    activiteMidi_.store(1, std::memory_order_relaxed);
    // A load would be read while it writes, or overtaken: the message waits.
    if (MessageDiffere())
    {
        differes_.Pose(m);
        differesEnAttente_.store(true, std::memory_order_release);
        return;
    }
    AppliqueMessage(m, positionHote_ + std::max(0, e.deltaFrames));
}

bool CKorvaner::MessageDiffere() const
{
    // Only a callback inside the engine applies MIDI (sAudio): one that
    // found the engine held keeps what it reads for later.
    return !korvaner_fil::sAudio || !Direct() || ChargeurOccupe() || !differes_.Vide();
}

void CKorvaner::AppliqueMessage(const FileMidiDifferee::Message& m, long position)
{
    const long canal = m.statut & kMasqueCanal;
    switch (m.statut & kMasqueType)
    {
    case kNoteOff: PlaceNote(position, m.d1, 0, canal); break;
    case kNoteOn: PlaceNote(position, m.d1, m.d2, canal); break;
    case kPression: Pression(m.d1, static_cast<float>(m.d2) / kDonneeMax); break;
    case kControle: Controle(m.d1, m.d2, position, canal); break;
    case kProgramme: ProgrammeMidi(m.d1); break;
    case kPressionCanal: Pression(kToutesNotes, static_cast<float>(m.d1) / kDonneeMax); break;
    case kBend: setParameter(kIndexBend, static_cast<float>(m.d2 * 128 + m.d1) / kPasBend); break;
    default: break;
    }
}

bool CKorvaner::AppliqueDifferes()
{
    if (differes_.Vide())
        return true;
    // Notes queued before the load came before everything in the ring.
    DistribueNotes(kFinDesTemps);
    nbrNotes_ = 0;
    curseurNotes_ = 0;
    while (!differes_.Vide())
    {
        // A program change in the ring asked for a load: the rest waits for it.
        if (ChargeurOccupe())
            return false;
        const FileMidiDifferee::Message m = differes_.Premier();
        differes_.Retire();
        AppliqueMessage(m, kImmediat);
    }
    differesEnAttente_.store(false, std::memory_order_release);
    return true;
}

void CKorvaner::Pression(long key, float valeur)
{
    if (!Direct())
        return;
    commandeNotes_.note = key;
    commandeNotes_.pression = valeur;
    EnvoieShell(CodeZelk::kAfterTouch);
}

void CKorvaner::Controle(int controleur, int valeur, long position, long canal)
{
    if (GestionNrpn().handleNRPNCtrlMessage(controleur, valeur))
        return;
    if (controleur == kCtrlMolette)
    {
        setParameter(kIndexMolette, static_cast<float>(valeur) / kDonneeMax);
        ProgrammationControler(controleur, valeur);
    }
    else if (controleur >= kCtrlToutesNotesPremier && controleur <= kCtrlToutesNotesDernier)
        PlaceNote(position, kToutesNotes, 0, canal);
    else
        ProgrammationControler(controleur, valeur);
}

void CKorvaner::ProgrammationControler(long number, long value)
{
    value &= kMasqueDonnee;
    switch (number)
    {
    case kCtrlBanque: ControleBanque(IndexSelecteur::kFichier, value, nbrFichiers_); break;
    case kCtrlSousBanque: ControleBanque(IndexSelecteur::kBanque, value, nbrBanques_); break;
    case kCtrlSustain:
        if (Direct())
        {
            commandeNotes_.valeur = value > kCtrlSustainSeuil ? 1 : 0;
            EnvoieShell(CodeZelk::kSustain);
        }
        break;
    default:
    {
        // Every other controller may be mapped (NRPN numbers come with 128
        // added); a learn request goes first, so that the message that
        // triggered it already finds its new binding after the editor's idle.
        const float v = static_cast<float>(value) / kDonneeMax;
        const Type kind = number > ControlKeys::kMaxCcControl ? nrpn : cc;
        ControlMapClient& client = ClientControle();
        if (client.isLearnMode())
            client.learn(kind, static_cast<int>(number), v);
        client.processControl(kind, static_cast<int>(number), v);
        break;
    }
    }
}

void CKorvaner::handleControl(int parameter, float value)
{
    setParameter(parameter, value);
}

void CKorvaner::AvantBloc(long jusqua)
{
    DistribueNotes(jusqua);
    ClientControle().processMapping(this);
    if (horsLigne_)
        AttendEngagementsHorsLigne();
}

// Bank or sub-bank select: value 1 is the first entry (0 too), a value past
// the list selects its last entry.
void CKorvaner::ControleBanque(int selecteur, long value, int64_t nbr)
{
    // An empty list has no entry to select, and must not be divided by.
    if (nbr <= 0)
        return;
    const float n = static_cast<float>(nbr);
    const float x = static_cast<float>(value - 1) / n;
    if (getParameter(selecteur) == x)
        return;
    setParameter(selecteur, value <= nbr ? x : static_cast<float>(nbr - 1) / n);
    if (editeur_)
        editeur_->programChanged();
}

void CKorvaner::PlaceNote(long position, long key, long velocity, long channel)
{
    if (position == kImmediat)
        TraitEvenementDirect(static_cast<int>(key), static_cast<int>(velocity));
    else
        EnfileNote(position, key, velocity, channel);
}

void CKorvaner::EnfileNote(long position, long key, long velocity, long channel)
{
    // The last entry stays unused: the 128th and later events of a block are lost.
    if (nbrNotes_ >= kNotesUtilisables)
        return;
    fileNotes_[static_cast<size_t>(nbrNotes_++)] = {position, key, velocity, channel};
}

void CKorvaner::DistribueNotes(long jusqua)
{
    while (curseurNotes_ < nbrNotes_ && fileNotes_[static_cast<size_t>(curseurNotes_)].position <= jusqua)
    {
        const NoteEnFile& n = fileNotes_[static_cast<size_t>(curseurNotes_++)];
        TraitEvenementDirect(static_cast<int>(n.touche), static_cast<int>(n.velocite));
    }
}

// A note inside this buffer whose block starts in the next one waits for it;
// one beyond the buffer (a host bug) is dropped.
void CKorvaner::CompacteNotes(long finTampon)
{
    long garde = 0;
    for (long i = curseurNotes_; i < nbrNotes_; ++i)
        if (fileNotes_[static_cast<size_t>(i)].position < finTampon)
            fileNotes_[static_cast<size_t>(garde++)] = fileNotes_[static_cast<size_t>(i)];
    nbrNotes_ = garde;
    curseurNotes_ = 0;
}

// ---- Audio ----

void CKorvaner::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    Traite(inputs, outputs, frames, false);
}

void CKorvaner::process(float** inputs, float** outputs, VstInt32 frames)
{
    Traite(inputs, outputs, frames, true);
}

void CKorvaner::Silence(float** outputs, VstInt32 frames)
{
    if (!outputs || frames <= 0)
        return;
    for (int c = 0; c < kNbrSortiesAudio; ++c)
        if (outputs[c])
            std::memset(outputs[c], 0, sizeof(float) * static_cast<size_t>(frames));
}

void CKorvaner::Traite(float** inputs, float** outputs, VstInt32 frames, bool ajoute)
{
    audioActif_.store(true, std::memory_order_release);
    // A second callback while one runs (a host calling from two threads)
    // must not touch the engine under the first: it gets silence.
    if (reentree_.exchange(true, std::memory_order_acq_rel))
    {
        Silence(outputs, frames);
        return;
    }
    bool rendu = false;
    if (outputs && outputs[0] && outputs[1] && !frequenceRefusee_.load(std::memory_order_acquire))
    {
        // Offline, a load is waited for instead of rendered as silence, so an
        // export does not depend on how fast the machine loads.
        horsLigne_ = HorsLigne();
        if (horsLigne_)
            limiteEngagements_ = std::chrono::steady_clock::now() + kAttenteHorsLigne;
        do
        {
            if (horsLigne_)
                AttendChargementHorsLigne();
            rendu = EssaieBloc(inputs, outputs, frames, ajoute);
        } while (!rendu && horsLigne_ && ChargeurOccupe() && chargeur_->Termines() != chargeAbandonnee_);
    }
    if (!rendu)
        Silence(outputs, frames);
    reentree_.store(false, std::memory_order_release);
}

bool CKorvaner::HorsLigne()
{
    return AppelHote(audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f) == kVstProcessLevelOffline;
}

void CKorvaner::AttendChargementHorsLigne()
{
    if (!ChargeurOccupe())
        return;
    const uint64_t charge = chargeur_->Termines();
    if (charge == chargeAbandonnee_)
        return;
    if (!chargeur_->AttendFin(kAttenteHorsLigne))
        chargeAbandonnee_ = charge;
}

// A voice count or a bus effect switched on from this thread plays, in real
// time, with the memory already committed until the loader commits the rest.
// Offline the block waits for that commit, as it waits for a load, so that an
// export does not depend on how soon the loader runs. Not while a load is
// pending: the loader serves it first, and the load waits for this thread to
// leave the engine (its program's lines come committed with it).
void CKorvaner::AttendEngagementsHorsLigne()
{
    if (!moteur_ || !chargeur_ || ChargeurOccupe())
        return;
    chargeur_->AttendQue([this] { return !moteur_->EngagementsEnAttente(); }, limiteEngagements_);
}

// False when a load holds or awaits the engine: nothing was rendered.
bool CKorvaner::EssaieBloc(float** inputs, float** outputs, VstInt32 frames, bool ajoute)
{
    if (!verrou_.EntreMoteur())
        return false;
    bool rendu = false;
    if (!ChargeurOccupe())
    {
        ContexteAudio contexte(*this, true);
        AppliqueAttentes();
        AppliqueDifferes();
        rendu = !ChargeurOccupe();
        if (rendu)
            RendBloc(inputs, outputs, frames, ajoute);
        PublieMiroir();
    }
    verrou_.SortMoteur();
    return rendu;
}

void CKorvaner::RendBloc(float** inputs, float** outputs, VstInt32 frames, bool ajoute)
{
    LitTempsHote();
    CModZelk* z = Zelk();
    if (z && frames > 0)
    {
        if (inputs && inputs[0])
            z->EntreeEchantillons(inputs[0], inputs[1], frames);
        RendTamponHote(*z, outputs[0], outputs[1], frames, ajoute, positionHote_,
                       [this](long jusqua) { AvantBloc(jusqua); });
        positionHote_ += frames;
        lecture_.Publie(*z);
    }
    else
    {
        // A plug-in driving an outside engine seam renders nothing itself.
        AvantBloc(positionHote_ + std::max<VstInt32>(frames, 0));
        if (!ajoute)
            Silence(outputs, frames);
        positionHote_ += std::max<VstInt32>(frames, 0);
    }
    CompacteNotes(positionHote_);
}

void CKorvaner::LitTempsHote()
{
    const VstTimeInfo* t = getTimeInfo(kVstTempoValid | kVstPpqPosValid | kVstTransportPlaying);
    if (!t)
        return;
    if (t->flags & kVstTempoValid)
        ChangeTempoHote(t->tempo);
    if ((t->flags & kVstPpqPosValid) && std::isfinite(t->ppqPos))
        Transport((t->flags & kVstTransportPlaying) != 0, t->ppqPos);
}

// Commands 103 and 104 drive the engine's two external trigger outputs:
// transport start raises the first and drops the second, stop the reverse.
void CKorvaner::Transport(bool joue, double positionNoires)
{
    const double bornee = std::min(std::max(positionNoires, -1e15), 1e15);
    const long position = static_cast<long>(bornee);
    if (joue && position != positionTransport_)
    {
        if (!transportEnCours_)
        {
            transportEnCours_ = true;
            commandeNotes_.valeur = 1;
            EnvoieShell(CodeZelk::kTransport1);
            commandeNotes_.valeur = 0;
            EnvoieShell(CodeZelk::kTransport2);
        }
        positionTransport_ = position;
    }
    if (!joue && transportEnCours_)
    {
        transportEnCours_ = false;
        commandeNotes_.valeur = 0;
        EnvoieShell(CodeZelk::kTransport1);
        commandeNotes_.valeur = 1;
        EnvoieShell(CodeZelk::kTransport2);
    }
}
