#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "MoteurKorvaner.h"
#include "MoteurZelk.h"
#include "ParamModZelk.h"
#include "ParamProgramme.h"
#include "VstInstPresetInterface.h"
#include "ZelkEditor.h"

// The plug-in class. So far its parameter side: the program record, the
// default patch, reading values back, the names and value texts, and the
// parameter road that turns every change into engine commands; with small
// stand-ins for the host shell it will sit in (programs, sample rate, tempo,
// program changes, preset loading).
//
// Every engine call goes through one MoteurKorvaner. The files follow a
// parameter from the host to the engine: KorvanerZelk.cpp holds the road's
// frame and its dispatch table, KorvanerZelkEnveloppes, -Oscillateurs,
// -Modulation, -Jeu, -Mixe, -Bus, -Connexions and -Pilotes the groups.
class CKorvaner : public VstInstPresetInterface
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

    // With its own voice engine, initialised at 44100 Hz.
    CKorvaner();
    // Drives the given engine seam instead (which must outlive the plug-in);
    // the plug-in then has no engine of its own.
    explicit CKorvaner(MoteurKorvaner& moteur);
    CKorvaner(const CKorvaner&) = delete;
    CKorvaner& operator=(const CKorvaner&) = delete;

    ParamProgramme& Programme() { return *programme_; }
    const ParamProgramme& Programme() const { return *programme_; }

    // The stored value of 0..798 as it is (a cable gives its output jack or
    // -1); 0 for any other index.
    float getParameter(int index);
    // The parameter road: stores 0..798 in the record, converts the index's
    // whole group into engine units and sends the engine the group's
    // commands (a cable index plugs or unplugs instead), then echoes the
    // index and value to the editor, whatever the index.
    void setParameter(int index, float value);
    // Lays the default patch over the current record.
    void KorvanerDefaut();
    // Writes "bank/sub-bank/preset" into the record's preset path; names
    // that would not fit are cut, always leaving the terminating NUL.
    void ChangementNomProgramme(const char* fichier, const char* banque, const char* instrument);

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

    void getParameterName(int index, char* text);
    void getParameterLabel(int index, char* label);
    void getParameterDisplay(int index, char* text);
    const char* ParamToValue(int index);
    const char* ParamName(int index);
    bool TestParametreMidi(int index);

    static void TransformIndexToIndexGeneral(long* general, long index, long kind);
    static void TransformIndexGeneralToIndex(long general, long* index, long* kind, long* sub);

    // Jack names and the connection table (constant tables, no instance state).
    static long GetIndexEntree(long index);        // input jack of a connection parameter, -1 none
    static long GetIndexSortie(char* name);        // output jack of a name, -1 for "None" or unknown
    static void GetNomSortie(char* text, long output);  // at least kTailleNomSortie bytes

    // Stand-ins for the host shell, as small as the road needs them.
    // Engine set-up at 44100 Hz; clears the button latches.
    void initProcess();
    // The engine follows the host's rate (at least 1 Hz).
    void setSampleRate(float rate);
    // Selects the (only) program and sends every index 0..798 through the road.
    void setProgram(int program);
    // setParameter; indices 0..343 would also be reported to the host.
    void setParameterAutomated(int index, float value);
    // A MIDI program change: asks the preset selectors to load, then moves
    // the preset selector to the program's place in the current sub-bank.
    void ProgrammeMidi(int program);
    // The host's tempo, clamped to 1..350 BPM; a change re-sends the
    // tempo-synchronised groups.
    void ChangeTempoHote(double bpm);
    double TempoHote() const { return tempoHote_; }
    // Loads the preset at the current bank, sub-bank and preset indices: the
    // default patch, then every parameter through the road. Returns 0 (1 when
    // the preset's file cannot be read).
    long ReadKorvaneParameter();

    // A note from MIDI or the on-screen keyboard: velocity 0 is a note off.
    // The engine plays it, the editor's keyboard shows it.
    void TraitEvenement(int key, int velocity, int channel);

    // The plug-in's own engine, for the audio path; null when the plug-in
    // drives an outside seam.
    CModZelk* Zelk() { return moteurPropre_ ? &moteurPropre_->Zelk() : nullptr; }

    // The editor object (null: no editor). The plug-in owns it.
    ZelkEditor* getEditor() { return editeur_.get(); }
    void setEditor(std::unique_ptr<ZelkEditor> editeur) { editeur_ = std::move(editeur); }

private:
    CKorvaner(std::unique_ptr<MoteurZelk> moteurPropre, MoteurKorvaner* moteur);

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
    // Held apart from the record of the notes, which the shell fills on the
    // audio thread while the road fills commande_ on any thread.
    ParamModZelk commandeNotes_;
    std::unique_ptr<MoteurZelk> moteurPropre_; // 288 KB: on the heap, built once
    MoteurKorvaner* moteur_ = nullptr;
    bool moteurInitialise_ = false;
    std::unique_ptr<ZelkEditor> editeur_;

    // Whether each sequencer button was last seen pressed (0 or 1).
    int64_t verrousBoutons_[kNbrBoutons] = {};
    double tempoHote_ = 120.0;         // BPM, 1..350
    int64_t demandeChargement_ = 0;    // a MIDI program change asks the selectors to load
    int64_t changementFrequence_ = 0;  // raised while the sample rate changes; no block renders
    int programmeCourant_ = 0;         // the only program
};
