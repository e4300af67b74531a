#pragma once
#include <atomic>
#include <vector>

#include "BufferAudio.h"
#include "CAdsr.h"
#include "CBodshift.h"
#include "CChorus.h"
#include "CDelai.h"
#include "CDualTriggDelai.h"
#include "CFiltrage.h"
#include "CFormant.h"
#include "CLfo.h"
#include "CNoise.h"
#include "COscillateur.h"
#include "CPhaser.h"
#include "CResonnateur.h"
#include "CRingMod.h"
#include "CSample.h"
#include "CSequenceur.h"
#include "CSuiveur.h"
#include "CSuperMixe.h"
#include "CVca.h"
#include "EngagementVoies.h"
#include "EspaceAdresses.h"
#include "FilesEchantillons.h"
#include "LignesEffets.h"
#include "ParamModZelk.h"
#include "SortiesMoteur.h"
#include "SuiviClavier.h"
#include "TableJacks.h"
#include "TablesPartagees.h"
#include "TriggerMoteur.h"
#include "Voie.h"

// The voice engine: the whole rack of signal modules held by value, each
// family with its one parameter record, plus the engine's own state for
// notes, voices, keyboard follow, pitch, the patch bay and the two output
// buses. Everything is allocated by Init for all 32 voice slots; commands,
// cables and blocks never allocate.
//
// The members are public: they are the engine's data model, read by the
// block renderer, the note routines, the editor's read-back and the tests.
class CModZelk
{
    // Where every module's reserves take their ranges while the engine
    // builds them (CModZelk.cpp). Declared first, so that it goes last,
    // after the modules that give their ranges back into it.
    EspaceAdresses espace_;

public:
    static constexpr long kNbrOscillateurs = 9;
    static constexpr long kNbrFiltres = 4;
    static constexpr long kNbrAdsr = 8;     // ADSR1 and ADSR2 shape the two amplifiers
    static constexpr long kNbrVca = 2;      // one per output bus
    static constexpr long kNbrLfo = 2;
    static constexpr long kNbrSuiveurs = 4;
    static constexpr long kNbrSamples = 2;
    static constexpr long kNbrBus = lignes_effets::kNbrBus;
    static constexpr long kNbrPads = 4;     // pad 1 X, pad 1 Y, pad 2 X, pad 2 Y
    static constexpr long kProfondeurPile = 31;  // mono held-note stack entries (0..30 used)
    static constexpr double kProfondeurDetune = 0.0001;  // pitch drift of a voice slot, from the drift generator

    // End-of-sound detector thresholds: armed above -60 dB, end below -70 dB,
    // reset below -75 dB.
    static constexpr float kSeuilArme = 0.001f;
    static constexpr float kSeuilFin = 0.000316227757f;
    static constexpr float kSeuilReset = 0.000177827940f;

    // Pitch settings of one oscillator (kOscillateur, kRangeeOscillateur).
    struct ReglageOsc
    {
        float largeur = 0.2f;    // pulse width 0..0.5
        float accordage = 1.0f;  // fine-tune ratio
        float rapport = 0.4f;    // pitch ratio: transposition x range factor x semitone knob
        long gammeBasse = 0;     // 1 in the lowest range (ratio / 1024)
        long modeSynchro = 0;    // hard-sync mode: 1 on, 2 off
        long zoneClavier = 1;    // key-follow source: 1..4 a zone, other values none
        long rangeeAccord = 0;   // sequencer chord row: 1..4, 0 none
        long suiviClavier = 1;   // 1: the keyboard plays it; 0: fixed pitch for every voice
    };

    // Settings of one filter (kFiltre1..4, kRangeeFiltre1..4); the block
    // renderer hands them to the filter every block.
    struct ReglageFiltre
    {
        long type = CFiltrage::kTypePasseBas;
        float resonance = 1.0f;      // 0..20
        float frequence = 1000.0f;   // cutoff, Hz
        float valeurNormee = 1.0f;   // resonance knob 0..1
        float gainDb = 0.0f;         // dB
        long zoneClavier = 0;        // key-follow source: 1..4 a zone, other values none
        long rangeeAccord = 0;       // sequencer chord row: 1..4, 0 none
    };

    // End-of-sound detector of one output bus.
    struct DetecteurFin
    {
        float enveloppe = 0.0f;  // smoothed |bus sum|
        long arme = 0;           // 1 once the sound has been above -60 dB
        long etat = 0;           // 1 while the end-of-sound gate is high
    };

    CModZelk();
    ~CModZelk();
    CModZelk(const CModZelk&) = delete;
    CModZelk& operator=(const CModZelk&) = delete;

    // ---- Construction, sample rate (CModZelk.cpp) ----
    // 0 when every module initialised; 1 otherwise, the engine then released.
    long Init(ParamModZelk* record);
    // Frees everything Init built; safe on a partly built engine and twice.
    void Fin();
    // The address space the modules' reserves share.
    const EspaceAdresses& Espace() const { return espace_; }
    void ChgtFreqEch(float rate);
    void IdleFonction();

    // ---- Commands (CModZelkCommandes.cpp) ----
    // Applies command `code` from the record; unknown codes do nothing. Returns 0.
    long Parametrage(ParamModZelk* record, long code);
    // The glide step of command 31 at the current sample rate, keys per block.
    float PasGlissando() const;

    // ---- Voice allocation and play modes (CModZelkVoix.cpp) ----
    void NoteOnPolyphonique(ParamModZelk* record);
    void NoteOffPolyphonique(ParamModZelk* record);
    void NoteOnMonophonique(ParamModZelk* record);
    void NoteOffMonophonique(ParamModZelk* record);
    // Makes n the active voice count of the engine and of every module, or
    // as many as have their memory committed, the rest asked for
    // (VoiesPermises).
    void ProgPolyphonique(long n);
    void ChoixModeJeu(long modeJeu);                // kModeJeu
    void PedaleSustain(long valeur);                // kSustain
    void AfterTouch(long note, float pression);     // kAfterTouch

    // ---- Keyboard follow and engine triggers (CModZelkVoix.cpp) ----
    void MajSuivitClavier(float key, long voie, long zone);
    float AppliqueSuiviClavierOsc(float x, long zone, long voie) const
    {
        return suiviClavier.AppliqueSuiviClavier(x, zone, voie);
    }
    float AppliqueSuiviClavierFiltre(float x, long zone, long voie) const
    {
        return suiviClavier.AppliqueSuiviClavier(x, zone, voie);
    }
    // Strike (flag nonzero) or drop the voice's gate on the trigger output
    // whose per-voice buffers start at `sortie`.
    void TriggOnOff(BufferAudio* sortie, long flag, long voie)
    {
        TriggerMoteur::TriggOnOff(sortie, flag, voie, nbrVoiesActives);
    }
    void ReinitReTrigg(BufferAudio* sortie) { TriggerMoteur::ReinitReTrigg(sortie, nbrVoiesActives); }
    void TriggSuivitClavier(long key, long voie, long zone);
    void InitSuivitClavier(long voie);
    // Per-voice buffers of an engine trigger output (slot 0 first), for the gate operations.
    BufferAudio* SortieTrigger(long type) { return sortiesMoteur.Buffer(type, 0); }

    // ---- Block renderer (CModZelkSynthese.cpp) ----
    void Synthese(float* left, float* right);

    // ---- Sample queues and restart (CModZelkFiles.cpp) ----
    long EntreeEchantillons(float* left, float* right, long n);
    long SortieEchantillons(float* left, float* right, long* count, long* more);
    long SortieEchantillonsAdd(float* left, float* right, long* count, long* more);
    long TestFifoSortie();
    void ReStart();
    void PanicReStart();
    // Empties the filter banks, chorus, delay and phaser lines of both buses.
    void EffaceEffetsBus();

    // ---- Patch bay (CModZelkConnexions.cpp) ----
    BufferAudio* RechercheAdresseSortie(long output, long voie);
    void InitAdresseEntree(long input, BufferAudio* source, long voie);
    void LibereAdresseSortie(long output, long voie);
    void LibereAdresseEntree(long input, long voie);
    long ValideConnection(long output, long input);
    void LibereConnectionEntree(long input);
    long RetourneConnectionEntree(long input) const;
    long RetourneConnectionSortie(long output) const;
    // The engine's own outputs, by type (SortiesMoteur); each call counts a user.
    BufferAudio* GetAdrOutput(long type, long voie);
    void LibereAdrOutput(long type, long voie);

    // ---- Read-back for the editor (CModZelkLecture.cpp) ----
    long GetToucheEnfoncee(long voie);
    void GetFormantFilter(long bande, float* freq, float* gain, float* res);
    long GetPasSequenceur();
    long GetEtatExterneLeft();
    long GetEtatExterneRight();
    long GetEtatLfo(long n);
    long GetEtatSuiveur(long n);

    // ================= Data model =================

    // ---- Module rack, in construction order; one record per family ----
    COscillateur oscillateurs[kNbrOscillateurs];
    ParamOscillateur paramOscillateur;
    CFiltrage filtres[kNbrFiltres];
    ParamFiltrage paramFiltrage;
    CAdsr adsr[kNbrAdsr];
    ParamAdsr paramAdsr;
    CVca vca[kNbrVca];
    ParamVca paramVca;
    CSuperMixe mixe;
    ParamSuperMixe paramMixe;
    CDualTriggDelai triggDelai;
    ParamDualTriggDelai paramTriggDelai;
    CNoise noise;
    ParamNoise paramNoise;
    CLfo lfo[kNbrLfo];
    ParamLfo paramLfo;
    CSuiveur suiveurs[kNbrSuiveurs];
    ParamSuiveur paramSuiveur;
    CFormant formant;
    ParamFormant paramFormant;
    CRingMod ringMod;
    ParamRingMod paramRingMod;
    CBodshift bodshift;
    ParamBodshift paramBodshift;
    CSample samples[kNbrSamples];
    ParamSample paramSample;
    CResonnateur resonnateurs[kNbrBus];
    ParamResonnateur paramResonnateur;
    CDelai delais[kNbrBus];
    ParamDelaiSte paramDelai;
    CChorus chorus[kNbrBus];
    ParamChorus paramChorus;
    CPhaser phasers[kNbrBus];
    ParamPhaser paramPhaser;
    CSequenceur sequenceur;
    ParamSequenceur paramSequenceur;

    // ---- Shared tables, built once and lent to the modules ----
    // sine, powers 512/8/64/10/16, semitones (tableDemiTons), tangent,
    // velocity (tableVelocite), tableDemiTons25, tableQuartes25, tableBend48.
    const TablesPartagees& tables = TablesPartagees::DuProcessus();

    // ---- Engine scalars ----
    long initialise = 0;          // 1 from Init's success to Fin; 0: blocks render nothing
    float echParMs = 0.0f;        // samples per ms, rate / 1000
    float frequenceEch = 0.0f;    // sample rate, Hz
    float periodeEch = 0.0f;      // 1 / rate
    long nbrEchSynthese = 0;      // block length (44), from oscillator 1
    long nbrEchGarde = 0;         // guard length, from oscillator 1
    long nbrEchBuffer = 0;        // block + guard
    long nbrEchDouble = 0;        // 2 x block
    long nbrSorties = 0;          // output channels (2)
    long evenementNote = 0;       // 1 after a note event; keeps retrigger marks one more block
    long sustain = 0;             // sustain pedal held
    float accordGeneral = 0.0f;   // master tune ratio
    float frequenceBase = 0.0f;   // key-follow centre, Hz (261.62)
    float volumeCible = 0.0f;     // master gain target, linear
    float volumeLisse = 0.0f;     // its smoothed value
    long nbrVoiesPoly = 0;        // polyphony kept for unison and poly, 1..32
    long nbrVoiesActives = 0;     // voices allocated now, 1..32
    long nbrVoiesVoulues = 0;     // count last asked of ProgPolyphonique; above nbrVoiesActives, it waits for memory
    long nbrOscillateurs = 0;     // 9
    long limiteRelease = 0;       // releasing voices allowed before a fresh voice is taken
    long profondeurPile = 0;      // mono held-note count, 0..30
    long voieMono = 0;            // slot of mono, unison and the shared triggers (always 0)
    long modePoly = 0;            // play-mode flags
    long modeUnisson = 0;
    long modeMono = 0;
    long glissandoToujours = 0;   // every mono note glides
    long sansRetrigg = 0;         // a legato mono note does not strike the key triggers
    long glissandoActif = 0;      // glide switch
    float vitesseGlissando = 0.0f;  // glide step, keys per block; exactly 1.0: no glide
    float molette = 0.0f;         // modulation wheel target 0..1
    float pad[kNbrPads] = {};     // pad position targets 0..1
    float baseBendOsc = 0.0f;     // bend base of oscillators, 2^(1..48 / 12)
    float baseBendFiltre = 0.0f;  // bend base of filters
    float bendOsc[kNbrOscillateurs] = {};  // pitch-bend factor per oscillator
    float bendFiltre[kNbrFiltres] = {};    // pitch-bend factor per filter
    float bend = 0.0f;            // last bend command's value, -1..1
    bool bendEntendu = false;     // a bend command came since Init
    float coef01ms = 0.0f;        // smoothing coefficients 1 - exp(-1 / (T x echParMs))
    float coef3ms = 0.0f;
    float coef10ms = 0.0f;
    float coef100ms = 0.0f;
    float gainsPan[4] = {};       // pan targets: bus 1 left, right; bus 2 left, right
    long bancBus[kNbrBus] = {};   // filter bank on, per bus
    long delaiBus[kNbrBus] = {};  // delay on, per bus
    long effetBus[kNbrBus] = {};  // chorus-or-phaser on, per bus
    float gainDirectDelai = 0.0f; // dry gain of the delay stage, linear
    long choixChorus = 0;         // 1 chorus, 0 phaser
    long la440 = 0;               // reference tone on
    double derive = 0.0;          // drift generator state x after Init: every voice spread starts here
    double facteurDerive = 0.0;   // drift generator factor r
    double rapportDemiTon = 0.0;  // 2^(1/12)

    // ---- Per voice slot ----
    float veloVoie[kNbrVoiesMax] = {};       // velocity value of the voice's note
    long etatVoie[kNbrVoiesMax] = {};        // 16 sounding, 18 idle
    long noteVoie[kNbrVoiesMax] = {};        // key played, -1 none
    long toucheTenue[kNbrVoiesMax] = {};     // key physically down
    long sautGlissando[kNbrVoiesMax] = {};   // next block jumps the glided key to noteVoie
    float noteGlissee[kNbrVoiesMax] = {};    // glided key
    float pressionCible[kNbrVoiesMax] = {};  // aftertouch target
    float pressionLissee[kNbrVoiesMax] = {}; // smoothed aftertouch
    float detuneVoie[kNbrVoiesMax] = {};     // voice spread: pitch factor
    float gainGaucheVoie[kNbrVoiesMax] = {}; // gain into output bus 1
    float gainDroitVoie[kNbrVoiesMax] = {};  // gain into output bus 2
    long pileNotes[kProfondeurPile] = {};    // mono held-note stack: keys, -1 empty
    float pileVelocites[kProfondeurPile] = {};

    // ---- Per oscillator and per filter ----
    ReglageOsc reglageOsc[kNbrOscillateurs];
    ReglageFiltre reglageFiltre[kNbrFiltres];

    // ---- Keyboard-follow zones: settings (zoneSuivi), positionZone, valeurZone ----
    SuiviClavier suiviClavier;

    // ---- Engine outputs (jack types of the patch bay) ----
    SortiesMoteur sortiesMoteur;

    // ---- Patch bay: -1 = no cable ----
    long connectionOfInput[kNbrJacksEntree] = {};   // output jack feeding each input
    long connectionOfOutput[kNbrJacksSortie] = {};  // input of the last cable from each output

    // ---- Output buses ----
    std::vector<float> sommeBus1, sommeBus2, bus2Gauche, bus2Droite;  // one block each
    float* echVca[kNbrVca][kNbrVoiesMax] = {};  // VCA1/VCA2 output samples per voice, taken at Init
    float gainsPanCourants[4] = {};             // current pan gains (0 after construction)
    DetecteurFin detecteurFin[kNbrBus];

    // ---- Smoothed controllers and the reference tone ----
    float moletteLissee = 0.0f;
    float padLisse[kNbrPads] = {};
    float phaseLa440 = 0.0f;      // reference-tone phase, table points

    // ---- Sample queues and host-input signal-present flags ----
    FilesEchantillons files;
    // ---- Per-voice memory (CModZelkEngagement.cpp) ----
    // Commits the slots of the first n voices, off the audio thread; a count
    // this thread was asked for plays in full from the next block on.
    // Returns the count committed.
    long EngageVoies(long n) { return engagement.Engage(n); }
    // The voice count asked for on the audio thread and not yet committed,
    // 0 when none.
    long VoiesEnAttente() const { return engagement.EnAttente(); }
    long VoiesEngagees() const { return engagement.Engagees(); }
    // Called on the audio thread when a count or a bus effect's lines wait
    // for their memory; it must neither block nor allocate (a semaphore
    // post). Set before playing.
    void (*reveilVoies)(void* contexte) = nullptr;
    void* contexteReveil = nullptr;

    // ---- Bus effects' delay lines (CModZelkEngagement.cpp) ----
    // Init only reserves them. Commits the lines of the effects in `masque`
    // (lignes_effets::Bit), off the audio thread; an effect waiting for them
    // runs from the next block on.
    void EngageLignes(unsigned masque);
    // Commits the lines the audio thread found wanting and clears the
    // request. Off the audio thread.
    void EngageLignesEnAttente();
    // The effects switched on whose lines the audio thread still waits for.
    unsigned LignesEnAttente() const { return lignesDemandees.load(std::memory_order_acquire); }

    std::atomic<bool> effetsBusAEffacer{false};  // set by ReStart, served at the next block
    long etatExterneGauche = 0;
    long etatExterneDroite = 0;

private:
    EngagementVoies engagement;   // the per-voice memory of every module
    std::atomic<unsigned> lignesDemandees{0};  // lignes_effets::Bit of effects waiting for their lines

    // Construction steps of Init, in their order (CModZelk.cpp). The long
    // ones return how many modules failed to initialise.
    template <typename Param>
    void DonneGeometrie(Param& param, long nbrVoies) const;
    void FixeCadenceInit(long sorties);
    long InitOscillateurs();
    void PrendGeometrie();
    long InitFiltres();
    long InitEnveloppesVca();
    void AlloueSommesBus();
    long InitVca();
    long InitEnveloppesLibres();
    long InitEffetsBus();
    long InitModulesVoix();
    void ReinitTableVoix();
    void InitSortiesMoteur();
    void ReglagesParDefaut();
    void VideBaieEtRendu();
    void InitEtalementVoix();
    void InscritVoies();
    long VoiesPermises(long n);
    void RattrapeVoies();
    bool LignesPermises(long effet, long bus);
    void DemandeLignes();

    // Command helpers (CModZelkCommandes.cpp), one per command or family of
    // commands; n, k and bus are 0-based module indices.
    // Notes, play modes and performance controls.
    void CommandeNote(ParamModZelk* r);
    void CommandeGlissando(ParamModZelk* r);
    void CommandePlageBend(ParamModZelk* r);
    void CommandePads(ParamModZelk* r);
    void CommandeLimiteRelease(long limite);
    void CommandePolyphonie(long nbrVoies);
    // Envelopes.
    void CommandeAdsr(ParamModZelk* r, long n);
    // Oscillators.
    void CommandeOscillateur(ParamModZelk* r);
    void CommandeProfondeursFmOsc(ParamModZelk* r);
    void CommandeProfondeursPwmOsc(ParamModZelk* r);
    void CommandeValeurOscillateurs();
    void CommandeDerive(float accordage);
    // Filters and the filter bank.
    void CommandeFiltre(ParamModZelk* r, long k);
    void CommandeProfondeursFiltre(ParamModZelk* r, long k);
    void CommandeBancFiltres(ParamModZelk* r, long bus);
    // Keyboard follow and pitch bend.
    void CommandeZone(ParamModZelk* r, long zone);
    void CommandeBend(float valeur);
    void CalculeBend();
    // Mixer, amplifiers, trigger delay and noise.
    void CommandeNiveauMixe(ParamModZelk* r);
    void CommandeModulationMixe(ParamModZelk* r);
    void CommandeLienMixe(ParamModZelk* r);
    void CommandeAmVca(ParamModZelk* r, long n);
    void CommandeVolumeVca(ParamModZelk* r, long n);
    void CommandeTriggDelai(ParamModZelk* r);
    void CommandeNoise(ParamModZelk* r);
    // Bus effects.
    void CommandeDelai(ParamModZelk* r, long bus);
    void CommandeChorus(ParamModZelk* r, long bus);
    void CommandePhaser(ParamModZelk* r, long bus);
    // Modulation sources.
    void CommandeLfo(ParamModZelk* r, long n);
    void CommandePasSequenceur(ParamModZelk* r);
    void CommandeReglagesSequenceur(ParamModZelk* r);
    void CommandePasEtLigneSequenceur(ParamModZelk* r);
    void CommandeSuiveur(ParamModZelk* r, long n);
    void CommandeSample(ParamModZelk* r, long n);
    // Voice processors.
    void CommandeRingMod(ParamModZelk* r);
    void CommandeBodshift(ParamModZelk* r);
    void CommandeBandeFormant(ParamModZelk* r);
    void CommandeVoyelleFormant(ParamModZelk* r);
    // Chord rows, voice spread and shared state.
    void ChangeRangeeAccord(long& rangee, long nouvelle);
    void EtaleVoies(float accordage);
    void CalculeCoefficientsLissage();
    // Restart step (CModZelkFiles.cpp): the states of the audio path and the
    // engine's smoothed states that went non-finite start again from rest.
    void RepareNonFinis();
    // Who hears a voice's state: every per-voice module (the rate change), or
    // the modules running this block (the voice pass).
    enum class PorteeEtat
    {
        kTousModules,
        kModulesDuBloc
    };
    void EtatVoieModules(long voie, long etat, PorteeEtat portee);

    // Note helpers (CModZelkVoix.cpp).
    void FrappeNote(long voie, long key);
    void LacheNote(long voie, bool frappeRelease);
    void RetriggLfo(long voie);
    void EcritVelocite(long voie, float valeur);
    void RelacheToutesVoies();
    float ValeurVelocite(long velocite) const;
    void CompactePile();

    // Renderer helpers (CModZelkSynthese.cpp).
    void ControleLisse(long type, float& lisse, float cible, float c);
    void EntreeExterne();
    void PasseVoix();
    // Steps of PasseVoix for one voice slot, in their order. MajEtatVoie
    // returns false for a voice the pass skips.
    bool MajEtatVoie(long v);
    void LissePressionVoie(long v);
    void GlisseNoteVoie(long v);
    void SuitZonesVoie(long v);
    void RegleFiltresVoie(long v, long etat);
    void RegleOscillateursVoie(long v, long etat);
    float Accord(long rangee) const;
    void DetecteFin(long bus, const float* somme);
    void RendBus(long bus, float* somme, float* gauche, float* droite);
    // Steps of Synthese, in their order.
    void ReleveModulesActifs();
    void ProgOscillateursFixes();
    void GestionModules();
    void EffaceBlocs(float* left, float* right);
    void SonLa440(bool bus1, bool bus2);
    void AjouteBus2(float* left, float* right);
    void CopieMix(long type, const float* canal);
    void AppliqueVolume(float* left, float* right);
    void EffaceMarquesRetrigg();

    // OnOff of the switchable modules, taken once at the start of a block.
    bool onOsc[kNbrOscillateurs] = {};
    bool onFiltre[kNbrFiltres] = {};
    bool onVca[kNbrVca] = {};
    bool onLfo[kNbrLfo] = {};
    bool onSuiveur[kNbrSuiveurs] = {};
    bool onSample[kNbrSamples] = {};
    bool onNoise = false;
    bool onFormant = false;
    bool onRingMod = false;
    bool onBodshift = false;
};
