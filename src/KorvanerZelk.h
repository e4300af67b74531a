#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "AnneauNotes.h"
#include "AudioEffectX.h"
#include "ChargeurPresets.h"
#include "CompteurSelections.h"
#include "ControlMapHandler.h"
#include "FileMidiDifferee.h"
#include "IdentiteGreffon.h"
#include "LectureMoteur.h"
#include "MoteurKorvaner.h"
#include "MoteurZelk.h"
#include "ParamModZelk.h"
#include "ParamProgramme.h"
#include "ParametresEnAttente.h"
#include "TestAPIDispatcher.h"
#include "VerrouChargement.h"
#include "VstInstInterface.h"
#include "ZelkEditor.h"

// The plug-in class: a VST 2.4 effect (KorvanerZelkMain.cpp: factory,
// construction, identity; KorvanerZelkProc.cpp: audio, MIDI and the thread
// handshake), and its parameter side: the program record, the default patch,
// reading values back, the names and value texts, and the parameter road
// that turns every change into engine commands.
//
// Every engine call goes through one MoteurKorvaner. The files follow a
// parameter from the host to the engine: KorvanerZelk.cpp holds the road's
// frame and its dispatch table, KorvanerZelkEnveloppes, -Oscillateurs,
// -Modulation, -Jeu, -Mixe, -Bus, -Connexions and -Pilotes the groups.
//
// Threads. The audio thread owns the engine, the program record and the
// road. Another thread's setParameter leaves its value waiting (lock-free)
// for the next audio callback, which applies it before it renders; a note
// from the on-screen keyboard goes through a single-producer ring. Whatever
// replaces the state wholesale (sample rate, block size, chunk, preset)
// takes the loading handshake: the callbacks write silence until it is done.
// Outside readers see the record through an atomic mirror published after
// every callback and every load. Until the host starts the audio (resume),
// or after it stops it, calls from any thread take the handshake and apply
// at once.
class CKorvaner : public AudioEffectX, public VstInstInterface, public ControlMapHandler,
                  public TestAPIDispatcher
{
public:
    // Bytes the host queries (getParameterName, getParameterLabel,
    // getParameterDisplay) write at most, NUL included. The host does not say
    // how large its buffer is; 18 bytes keep whole the longest text these
    // queries give for any index, "param -2147483648", as well as every short
    // name and every value a record can sensibly hold. Only absurd values
    // (1e30 from a damaged chunk) are cut, never written past the end.
    static constexpr size_t kTailleTexteHote = 18;
    // The text buffer ParamToValue and ParamName share; the next call of
    // either overwrites it.
    static constexpr size_t kTailleTexteParametre = 1024;
    // Indices below this may be bound to a MIDI controller.
    static constexpr int kNbrParametresMidi = 412;
    // Highest index setParameter acts on; the editor-only indices end here.
    static constexpr int kDernierIndexRoute = 1028;
    // The momentary push buttons of the sequencer: 358, 359, 368..378.
    static constexpr int kNbrBoutons = 13;

    static constexpr int kNbrProgrammes = 1;
    static constexpr int kNbrSortiesAudio = 2;
    static constexpr int kNbrEntreesAudio = 2;
    // Note events one host block can queue; later ones are lost.
    static constexpr int kTailleFileNotes = 128;
    static constexpr int kNotesUtilisables = kTailleFileNotes - 1;
    // NRPN numbers reach the controller dispatch with this added.
    static constexpr long kNbrControleursMidi = 128;

    // The plug-in as a host makes it: the identity of its build, its own
    // voice engine at 44100 Hz, and the first preset loaded. `host` may be
    // null: nothing is then declared in the VST flags.
    CKorvaner(audioMasterCallback host, const IdentiteGreffon& identite);
    // The instrument build without a host.
    CKorvaner();
    // The instrument build without a host, over an engine of its own that the
    // caller made: a subclass that changes only how the engine is rebuilt.
    explicit CKorvaner(std::unique_ptr<MoteurZelk> moteur);
    // Drives the given engine seam instead (which must outlive the plug-in);
    // the plug-in then has no engine of its own, and starts from a zeroed
    // record rather than a preset.
    // `host`, when given, answers the host queries (time information).
    explicit CKorvaner(MoteurKorvaner& moteur, audioMasterCallback host = nullptr);
    ~CKorvaner() override;

    // The factory: asks the host for its version first (no instance when it
    // answers 0); no instance either when construction throws, since an
    // exception must not cross into the host.
    static AudioEffect* CreeInstance(audioMasterCallback host, const IdentiteGreffon& identite);
    CKorvaner(const CKorvaner&) = delete;
    CKorvaner& operator=(const CKorvaner&) = delete;

    ParamProgramme& Programme() { return *programme_; }
    const ParamProgramme& Programme() const { return *programme_; }

    // The stored value of 0..798 as it is (a cable gives its output jack or
    // -1); 0 for any other index. On another thread than the engine's: a
    // value still waiting for the audio thread, else the published mirror.
    float getParameter(int index) override;
    // The parameter road: stores 0..798 in the record, converts the index's
    // whole group into engine units and sends the engine the group's
    // commands (a cable index plugs or unplugs instead), then echoes the
    // index and value to the editor, whatever the index. From another
    // thread while the audio runs, the value waits for the next callback
    // (the echo is made at once).
    void setParameter(int index, float value) override;
    // Lays the default patch over the current record.
    void KorvanerDefaut();
    // Writes "bank/sub-bank/preset" into the record's preset path; names
    // that would not fit are cut, always leaving the terminating NUL.
    void ChangementNomProgramme(const char* fichier, const char* banque, const char* instrument);
    // The same with the pending names of the preset face.
    void ChangementNomProgramme();

    // Applies a cable value to one input jack: negative (or no valid output
    // jack) unplugs, an output jack 0..158 replaces the current cable unless
    // it is already the one plugged.
    void GestionConnection(float value, long inputJack);
    // Reads the formant bands back from the engine into the record slots of
    // 318..329, after the editor changed the vowel.
    void updateFormantParams();
    // The bus-effect routines: fill the chorus or phaser fields from the
    // record and send them to both buses.
    void ChorusParamChanged(ParamProgramme* record);
    void PhaserParamChanged(ParamProgramme* record);
    // Puts the output filter bank flat and off, through setParameter.
    void ResetResonnateur();

    void getParameterName(int index, char* text) override;
    void getParameterLabel(int index, char* label) override;
    void getParameterDisplay(int index, char* text) override;
    const char* ParamToValue(int index) override;
    const char* ParamName(int index) override;
    bool TestParametreMidi(int index) override;

    static void TransformIndexToIndexGeneral(long* general, long index, long kind);
    static void TransformIndexGeneralToIndex(long general, long* index, long* kind, long* sub);

    // Jack names and the connection table (constant tables, no instance state).
    static long GetIndexEntree(long index);        // input jack of a connection parameter, -1 none
    static long GetIndexSortie(char* name);        // output jack of a name, -1 for "None" or unknown
    static void GetNomSortie(char* text, long output);  // at least kTailleNomSortie bytes

    // ---- Host shell (KorvanerZelkMain.cpp) ----
    bool getEffectName(char* text) override;
    bool getProductString(char* text) override;
    bool getVendorString(char* text) override;
    VstInt32 getVendorVersion() override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    // 1 for what the plug-in can do, -1 for anything else; the view query
    // of one host family gets its own 32-bit answer.
    VstInt32 canDo(char* text) override;
    float getVu() override;
    // Only program 0 exists: any other index is refused (false).
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool copyProgram(VstInt32 destination) override;
    // Bounded to the record's 48-byte field, NUL included.
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    // The program record as the host stores it: a copy of the published
    // state, 3392 bytes.
    VstInt32 getChunk(void** data, bool isPreset) override;
    // Restores a record: default patch, the chunk's bytes over it (in
    // either byte order), names from its path, every parameter re-sent,
    // channel restored; under the loading handshake. No data, or a size of
    // 0 or less, restores an empty chunk: the default patch.
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    // Editor-only control tags stay inside (true); every other index goes
    // to the host.
    bool beginEdit(int index) override;
    bool endEdit(int index) override;
    bool sizeWindow(int width, int height) override;
    bool getHostVendorString(char* text) override;
    VstInt32 getMidiProgramName(VstInt32 channel, void* ptr) override;
    VstInt32 getCurrentMidiProgram(VstInt32 channel, void* ptr) override;
    VstInt32 getMidiProgramCategory(VstInt32 channel, void* ptr) override;
    bool hasMidiProgramsChanged(VstInt32 channel) override;
    bool getMidiKeyName(VstInt32 channel, void* ptr) override;
    bool setViewPosition(VstInt32 x, VstInt32 y) override;
    void getViewPosition(long& x, long& y) const;
    // The engine's reference tone on or off, under the loading handshake.
    void beep(bool on);

    // ---- Host recognition and vendor requests (KorvanerZelkHote.cpp) ----
    // The editor's mouse wheel from hosts that send it this way, and the
    // maker's private requests: identification, parameter long names and
    // the test operations.
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    virtual bool isRunningDXI();
    virtual bool isRunningRTAS();
    virtual bool isRunningMAS();
    virtual bool isRunningFL4();
    virtual bool isRunningFL();
    virtual bool isRunningLogic();
    virtual bool isRunningAudioUnit();
    float getTestParameter(const char* name) override;
    bool setTestParameter(const char* name, float value) override;
    float invokeFunction(const char* name, float value) override;
    int getNextPresetID(int id) const override;
    // Loads the preset an id names (its selection's result); an id below
    // the first one is refused with -1.
    int loadPreset(int id) override;
    // "" for an id below the first one.
    std::string getPresetName(int id) override;
    // Patches the modulation wheel to scale the second LFO into the FM
    // inputs of oscillators 1 to 3 through a free mixer channel: 1 done, 2
    // no free channel, 3 the wheel is already patched.
    int adaptCurrentProgram() override;
    // Whether a cable leaves an output of the second LFO.
    bool isLfoUsed();
    void receivedNRPN(int number, int value) override;
    void receivedPitchBendRange(int semitones) override;
    // A controller's smoothed value for a parameter its map drives, on the
    // audio thread; the host is not told.
    void handleControl(int parameter, float value) override;
    const IdentiteGreffon& Identite() const { return identite_; }

    // The editor's idle work: MIDI-learn requests become bindings.
    void IdleFunction();
    // Editor polls (any thread; read what the last callback published).
    long GetEtatEntreeLeft() { return lecture_.EntreeGauche(); }
    long GetEtatEntreeRight() { return lecture_.EntreeDroite(); }
    long GetPulseLfo(long n) { return lecture_.PulseLfo(n); }
    long GetPulseSequencer() { return lecture_.PulseLfo(2); }
    long GetPulseSuiveur(long n) { return lecture_.Suiveur(n); }
    long GetEtatSeq() { return lecture_.PasSequenceur(); }
    long GetEtatNote(long voie) { return lecture_.ToucheEnfoncee(voie); }
    long GetEtatMidi() { return activiteMidi_.exchange(0, std::memory_order_relaxed); }
    static long GetNbrSorties();
    static long GetNbrEntrees();
    long GetEtatSortie(long out) { return lecture_.ConnexionSortie(out); }
    long GetEtatEntree(long in) { return lecture_.ConnexionEntree(in); }
    // MIDI learning runs through the control maps; these two do nothing.
    void WaitControlMidi(int) override {}
    void StopWaitControlMidi() override {}

    // ---- The old MIDI template (KorvanerZelkControleMidi.cpp) ----
    // The one-time import of the old controller template into a
    // configuration of its own, recorded in the preferences; always 0.
    int ReadKorvaneControlMidi();
    // Writes the template from the legacy controller table: 1 when the file
    // cannot be opened, else 0. Nothing calls it: the template is only read.
    int WriteKorvaneControlMidi();
    // A patch-file name: the input jack (0 or more) of a cable input;
    // otherwise negative, with the learnable parameter's index in *index
    // (-1 for any other name).
    static long GetTypeParametre(char* name, long* index);
    // The patch-file name of a learnable index; false for a cable input.
    static bool GetNomParametre(int index, std::string& name);
    int64_t ControleurAncien(int index) const { return controleursAnciens_[static_cast<size_t>(index)]; }

    // ---- Audio, MIDI and threads (KorvanerZelkProc.cpp) ----
    // Engine set-up at 44100 Hz; clears the note queue, tempo, transport
    // and the button latches.
    void initProcess();
    // The engine follows the host's rate (at least 1 Hz), under the handshake.
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 blockSize) override;
    // The host starts and stops the audio: from resume on, other threads'
    // changes wait for the audio thread.
    void resume() override;
    void suspend() override;
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
    void process(float** inputs, float** outputs, VstInt32 frames) override;
    VstInt32 processEvents(VstEvents* events) override;
    // One controller: 0..127 MIDI controllers, from 128 up NRPN numbers + 128.
    void ProgrammationControler(long number, long value);
    // Receive channel: 0 all, 1..16 one channel; other values are clamped.
    void ChangeMidiChannel(long channel);
    long GetMidiChannel() const { return canalMidi_.load(std::memory_order_relaxed); }
    // Selects the (only) program and sends every index 0..798 through the road.
    void setProgram(VstInt32 program) override;
    // setParameter; indices 0..343 are also reported to the host.
    void setParameterAutomated(int index, float value) override;
    // A MIDI program change: asks the preset selectors to load, then moves
    // the preset selector to the program's place in the current sub-bank.
    void ProgrammeMidi(int program);
    // The host's tempo, clamped to 1..350 BPM; a change re-sends the
    // tempo-synchronised groups.
    void ChangeTempoHote(double bpm);
    double TempoHote() const { return tempoHote_; }
    // Loads the preset at the current bank, sub-bank and preset indices
    // under the loading handshake: the default patch, the preset's file read
    // into the record, then every parameter through the road (also when no
    // file could be read). The file is read under the data root's lock; when
    // another process changed the folders, the place is first found again by
    // the names the indices showed. Returns 0 (1 when the preset's file
    // cannot be read, -1 when the engine could not be taken,
    // FolderLock::kErrLock, with the sound kept, when the lock cannot be).
    long ReadKorvaneParameter();
    // Writes the record into the current preset's file, creating a bank,
    // sub-bank or preset first where the library has none (or where a new
    // one was asked for); a preset of the "All" bank is written in its own
    // folder. Then the selectors hold the place written. 0, or the failing
    // status.
    long WriteKorvaneParameter() override;
    // Stores a value into the record under its patch-file key, the way the
    // preset reader stores each entry; a key that stores nothing (unknown,
    // spelt in another case, momentary, a selector) is ignored. The engine
    // hears it with the next setProgram.
    void AffecteParametre(const char* name, float value);

    // ---- Preset selection, creation and copying (KorvanerZelkFichier.cpp) ----
    // Each selection moves the current place (an index past the end of its
    // list wraps to 0, a negative one to the list's last entry), stores the
    // selectors it moved and loads, with the callbacks silent meanwhile.
    // The result is the load's (1: the preset's file could not be read; -1:
    // the engine could not be taken).
    long SetIndicePreset(long bank, long subBank, long preset) override;
    // A bank: the lower levels stay where they are unless past their list.
    long SetIndiceFichier(long bank);
    // A sub-bank of the current bank: the preset stays unless past its list.
    long SetIndiceBanque(long subBank) override;
    long SetIndiceInstrument(long preset) override;
    // The current sound saved into a new bank, sub-bank of the current bank
    // or preset of the current sub-bank, under default unique names; the new
    // place becomes the current one. The save's status: on a failure what
    // was created for it is taken away again and the place stays.
    long NewFichier();
    long NewBanque();
    long NewInstrument();
    // Copies every sub-bank of one bank after the sub-banks of another, or
    // every preset of one sub-bank of the current bank after those of
    // another; nothing while the current place is an entry of "All". The
    // tree's status (factory banks refuse).
    int CopySousBanque(long fromBank, long toBank);
    int CopyPresets(long fromSubBank, long toSubBank);
    // While set, a load moves the selection but keeps the sound.
    void CopieEnCours(long flag) { copieEnCours_ = flag != 0; }
    // Selections in progress, and the pause the first one makes (tests).
    int SelectionsEnCours() const { return selections_.Valeur(); }
    void RemplacePauseSelection(CompteurSelections::Pause pause) { selections_.RemplacePause(std::move(pause)); }
    // Holds the engine for a load on any thread but the audio thread: raises
    // the loading counter and waits until no callback is inside the engine
    // (the callbacks then write silence); lets go when destroyed. Nests on
    // one thread. Defined in PriseMoteur.h.
    class PriseMoteur;
    // ReadKorvaneParameter under the loading handshake; on the audio thread
    // it only asks the loader thread, which loads at once.
    long ChargePreset();
    // Whether a load holds the engine or waits to (the callbacks are silent).
    bool ChargementEnCours() const;
    // Whether MIDI held back by a load still waits for a callback to play it.
    bool MidiEnAttente() const { return differesEnAttente_.load(std::memory_order_acquire); }
    // Whether every change made on other threads has reached the engine.
    bool AttentesAppliquees() const { return attentes_.Vide(); }
    // MIDI messages that waited for a load and were merged into a waiting
    // value, or lost, because their ring was full (audio thread's counts).
    uint64_t MidiFusionnes() const { return differes_.Fusions(); }
    uint64_t MidiPerdus() const { return differes_.Pertes(); }
    // How often the loader thread woke up.
    uint64_t ReveilsChargeur() const { return chargeur_ ? chargeur_->Reveils() : 0; }

    // A note from MIDI or the on-screen keyboard: velocity 0 is a note off.
    // The engine plays it, the editor's keyboard shows it. From another
    // thread while the audio runs, the note is played by the next callback.
    void TraitEvenement(int key, int velocity, int channel) override;

    // The plug-in's own engine, for the audio path; null when the plug-in
    // drives an outside seam.
    CModZelk* Zelk() { return moteurPropre_ ? &moteurPropre_->Zelk() : nullptr; }

    // The editor object (null: no editor), held in the VST base's editor
    // slot, which owns it.
    ZelkEditor* getEditor() { return editeur_; }
    VSTGUI::AEffGUIEditor* getAudioGuiEditor() { return editeur_; }
    void setEditor(std::unique_ptr<ZelkEditor> editeur)
    {
        editeur_ = editeur.get();
        AudioEffect::setEditor(editeur.release());
    }

private:
    CKorvaner(audioMasterCallback host, const IdentiteGreffon& identite, std::unique_ptr<MoteurZelk> moteurPropre,
              MoteurKorvaner* moteur);

    // KorvanerZelkFichier.cpp
    enum class Nouveau
    {
        Aucun,
        Fichier,
        Banque,
        Instrument
    };
    // One selection: silent callbacks, the pause, the move, the load.
    template <class Deplacement>
    long Selection(Deplacement deplace);
    // The steps of a save, run under the data root's lock.
    long Enregistre();
    // The steps of a load, run under the data root's lock: the current
    // place's file into the record (`avant` comes back when it is damaged).
    long LitIci(const ParamProgramme& avant);
    // Finds each level of the current place again by its current name, and
    // creates the levels that are gone under that name.
    int RetrouveOuCreeNiveaux();
    // Creates the new level a NewFichier, NewBanque or NewInstrument asked for.
    int CreeNiveauDemande(Nouveau demande);
    // Writes the current sound into the current place's file.
    long EcritCourant();
    // Takes away the level CreeNiveauDemande created, whose file could not be
    // written, and goes back to the place named `avant`.
    void RetireNiveauDemande(Nouveau demande, const Noms& avant);
    long DemandeNouveau(Nouveau demande);
    void StockeSelecteurs();

    // KorvanerZelkMain.cpp: construction steps.
    void DeclareAuHote();
    void ChargePremierPreset();

    // KorvanerZelkProc.cpp: the thread handshake.
    class ContexteAudio;
    // Whether this thread may drive the engine now: the audio callback, or
    // a holder of the loading handshake.
    bool Direct() const;
    // The road itself, on the thread that may drive the engine: store and
    // group commands (RouteParametre), then the echo to the editor.
    void setParameterDirect(int index, float value);
    void RouteParametre(int index, float value);
    void TraitEvenementDirect(int key, int velocity);
    void JoueNote(int key, int velocity);
    void EchoNote(int key, int velocity);
    // A command of the shell's own (notes, pressure, sustain, transport).
    void EnvoieShell(long code);
    void LitEvenementMidi(const VstMidiEvent& e);
    // One message on the engine's thread; `position` places a note in the
    // note queue, kImmediat plays it now.
    void AppliqueMessage(const FileMidiDifferee::Message& m, long position);
    // Whether a message must wait in the ring: a load holds or awaits the
    // engine, or earlier messages still wait.
    bool MessageDiffere() const;
    // The messages that waited for a load, in order, until a load they ask
    // for stops them; true when none waits any more.
    bool AppliqueDifferes();
    // Whether the host renders offline (asked anew each time: the answer
    // changes when an export starts).
    bool HorsLigne();
    // Offline: waits for the pending load, once per load.
    void AttendChargementHorsLigne();
    // Offline: waits for the memory the engine asked for to be committed.
    void AttendEngagementsHorsLigne();
    bool ChargeurOccupe() const { return chargeur_ && chargeur_->EnAttente(); }
    // The engine and the shell's playing state as a new instance has them.
    void RenouvelleMoteur();
    void FrequenceInitiale();
    void EnvoieFrequence(float rate);
    void Pression(long key, float valeur);
    void Controle(int controleur, int valeur, long position, long canal);
    void AppliqueAttentes();
    void PublieMiroir();
    void ChargeDemande();
    // The loader's side of a voice count or a bus effect the audio thread
    // could not play yet: commits their memory.
    void EngageVoiesDemandees();
    static void ReveilleChargeur(void* chargeur);
    void Traite(float** inputs, float** outputs, VstInt32 frames, bool ajoute);
    bool EssaieBloc(float** inputs, float** outputs, VstInt32 frames, bool ajoute);
    void RendBloc(float** inputs, float** outputs, VstInt32 frames, bool ajoute);
    void RemetEtatJeu();
    void LitTempsHote();
    void Transport(bool joue, double positionNoires);
    void EnfileNote(long position, long key, long velocity, long channel);
    // Queues a note at `position`, or plays it now at kImmediat.
    void PlaceNote(long position, long key, long velocity, long channel);
    static constexpr long kImmediat = -1;
    void DistribueNotes(long jusqua);
    // Before each engine pull: the notes due by `jusqua`, then one glide
    // step of the MIDI-mapped parameters; offline, then the wait for the
    // memory they asked for.
    void AvantBloc(long jusqua);
    void CompacteNotes(long finTampon);
    void Silence(float** outputs, VstInt32 frames);
    void ControleBanque(int selecteur, long value, int64_t nbr);

    // A group action: the index just set, its value and the instance it
    // belongs to (envelope, filter, oscillator, step, channel, button... as
    // the group counts them).
    using ActionGroupe = void (CKorvaner::*)(int index, float value, int n);
    struct Aiguillage
    {
        ActionGroupe action; // null: stored only, or nothing at all
        int n;
    };
    using TableAiguillage = std::array<Aiguillage, kDernierIndexRoute + 1>;
    static constexpr TableAiguillage ConstruitAiguillage();
    static const TableAiguillage sAiguillage;

    // Current record value of a parameter index 0..798.
    float P(int index) const;
    void Envoie(long code);

    // KorvanerZelkEnveloppes.cpp
    void GroupeEnveloppeVca(int index, float value, int vca);
    void GroupeEnveloppe(int index, float value, int env);
    void GroupeNiveauVca(int index, float value, int vca);
    void EnvoieNiveauVca(int vca);
    void GroupeFiltre(int index, float value, int filtre);
    void GroupeModulationFiltre(int index, float value, int filtre);
    void GroupeRangeeFiltre(int index, float value, int filtre);
    // KorvanerZelkOscillateurs.cpp
    void GroupeOscillateur(int index, float value, int osc);
    void GroupeFmOscillateur(int index, float value, int osc);
    void GroupePwmOscillateur(int index, float value, int osc);
    void GroupeRangeeOscillateur(int index, float value, int osc);
    // KorvanerZelkModulation.cpp
    void GroupeLfo(int index, float value, int lfo);
    void GroupeSequenceur(int index, float value, int);
    void GroupePasSequenceur(int index, float value, int pas);
    void GroupeBoutonSequenceur(int index, float value, int bouton);
    void GroupeJoysticks(int index, float value, int);
    void GroupeSuiveur(int index, float value, int suiveur);
    void GroupeSample(int index, float value, int sample);
    void GroupeDelaiTrigg(int index, float value, int);
    // KorvanerZelkJeu.cpp
    void GroupePortamento(int index, float value, int);
    void GroupeBend(int index, float value, int);
    void GroupeMolette(int index, float value, int);
    void GroupeDesaccord(int index, float value, int);
    void GroupeModeJeu(int index, float value, int);
    void GroupeVolumeGeneral(int index, float value, int);
    void GroupePlagesBend(int index, float value, int);
    void GroupeLa440(int index, float value, int);
    void GroupeZone(int index, float value, int zone);
    void GroupeNbrVoies(int index, float value, int);
    // KorvanerZelkMixe.cpp
    void GroupeVoieMixe(int index, float value, int voie);
    void GroupeNoise(int index, float value, int);
    void GroupeRingMod(int index, float value, int);
    void GroupeBodshift(int index, float value, int);
    void GroupeVoyelle(int index, float value, int);
    void GroupeBandeFormant(int index, float value, int bande);
    // KorvanerZelkBus.cpp
    void GroupePans(int index, float value, int);
    void GroupeBancsFiltres(int index, float value, int);
    void GroupeVolumeBanc(int index, float value, int);
    void GroupeResetBanc(int index, float value, int);
    void GroupeBusChorus(int index, float value, int);
    void GroupeChorus(int index, float value, int);
    void GroupeDirect(int index, float value, int);
    void GroupePhaser(int index, float value, int);
    void GroupeSelecteurEffet(int index, float value, int);
    void GroupeDelai(int index, float value, int);
    // Commits the lines of the bus effects the program has on, before the
    // engine hears them; on the audio thread, nothing (the engine waits).
    void EngageLignesProgramme();
    // KorvanerZelkConnexions.cpp
    void GroupeConnexion(int index, float value, int);
    // KorvanerZelkPilotes.cpp
    void GroupePilote(int index, float value, int premierOsc);
    void GroupeSelecteurFichier(int index, float value, int);
    void GroupeSelecteurBanque(int index, float value, int);
    void GroupeSelecteurInstrument(int index, float value, int);
    void SuiteSelecteurBanque();
    void VerifieChargement();

    std::unique_ptr<ParamProgramme> programme_;
    char texteParametre_[kTailleTexteParametre] = {};

    // The engine's command record: a scratch record each group writes only
    // the fields of its own commands into; never cleared.
    ParamModZelk commande_;
    // Held apart from the record of the notes, so a note sent between two
    // commands of a group never changes the fields the group filled.
    ParamModZelk commandeNotes_;
    std::unique_ptr<MoteurZelk> moteurPropre_; // 288 KB: on the heap, built once
    MoteurKorvaner* moteur_ = nullptr;
    bool moteurInitialise_ = false;
    ZelkEditor* editeur_ = nullptr; // owned by the VST base's editor slot
    const IdentiteGreffon& identite_;

    // Whether each sequencer button was last seen pressed (0 or 1).
    int64_t verrousBoutons_[kNbrBoutons] = {};
    double tempoHote_ = 120.0;         // BPM, 1..350
    int64_t demandeChargement_ = 0;    // a MIDI program change asks the selectors to load
    bool chargeDemandee_ = false;      // the loader is to load what the selectors point at
    bool copieEnCours_ = false;        // a load keeps the sound
    Nouveau nouveau_ = Nouveau::Aucun; // served by the next save
    CompteurSelections selections_;
    int programmeCourant_ = 0;         // the only program
    std::atomic<long> vueX_{0};        // where the host placed the editor
    std::atomic<long> vueY_{0};

    // Shell state (audio thread, or the handshake holder).
    struct NoteEnFile
    {
        long position; // on the engine's output timeline
        long touche;
        long velocite;
        long canal;
    };
    std::array<NoteEnFile, kTailleFileNotes> fileNotes_{};
    long nbrNotes_ = 0;
    long curseurNotes_ = 0;
    long positionHote_ = 0;           // engine samples delivered so far
    long positionTransport_ = -1;     // last whole beat seen while playing
    bool transportEnCours_ = false;
    std::atomic<long> canalMidi_{-1}; // 0 or less: all channels; 1..16
    // Guards the record's path, name and channel, which the host's thread
    // reads while a load writes them; the audio thread never takes it.
    std::recursive_mutex entete_;
    std::atomic<long> activiteMidi_{0};

    // Thread handshake.
    VerrouChargement verrou_;
    ParametresEnAttente attentes_;
    AnneauNotes anneauNotes_;
    FileMidiDifferee differes_; // audio thread only
    std::atomic<bool> differesEnAttente_{false}; // its state, for other threads
    // The load an offline wait gave up on: not waited for again.
    uint64_t chargeAbandonnee_ = UINT64_MAX;
    // Audio thread only: whether the callback under way renders offline, and
    // until when its blocks may wait for the loader's commits.
    bool horsLigne_ = false;
    std::chrono::steady_clock::time_point limiteEngagements_{};
    LectureMoteur lecture_;
    std::array<std::atomic<float>, kNbrSlots> miroir_;
    std::atomic<bool> audioActif_{false};
    std::atomic<bool> reentree_{false};
    // The host's rate is above the highest the instance plays at: it renders
    // silence (EnvoieFrequence).
    std::atomic<bool> frequenceRefusee_{false};
    std::unique_ptr<ChargeurPresets> chargeur_;
    // The chunk the host gets: a copy, so the host never reads the live record.
    std::unique_ptr<ParamProgramme> copieChunk_;
    // The controller numbers of the old template's days, one per learnable
    // parameter, -1 for none; only the template writer reads them.
    std::array<int64_t, kNbrParametresMidi> controleursAnciens_{};
};
