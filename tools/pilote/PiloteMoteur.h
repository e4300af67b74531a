#pragma once
#include <memory>
#include <vector>

#include "CModZelk.h"
#include "ParamModZelk.h"

// Offline driver of the voice engine, for tests, benchmarks and the renderer
// (not part of the plug-in). It owns an engine and plays timed notes through
// the loop the plug-in's audio callback runs (RendTamponHote): per host
// buffer, push the host input, then pull output until a call delivers
// nothing, dispatching before each pull the notes due by the start of the
// engine's next block.
class PiloteMoteur
{
public:
    PiloteMoteur();
    ~PiloteMoteur();
    PiloteMoteur(const PiloteMoteur&) = delete;
    PiloteMoteur& operator=(const PiloteMoteur&) = delete;

    // Initialises the engine, then sets the sample rate (kFrequenceEch), as the
    // plug-in does. Returns the engine's Init result.
    long Init(float frequenceEch = 44100.0f);

    CModZelk& Moteur() { return *moteur_; }
    // The patch's command record, kept between commands like the parameter model's.
    ParamModZelk& Record() { return record_; }
    long Commande(long code) { return moteur_->Parametrage(&record_, code); }
    long Cable(long sortie, long entree) { return moteur_->ValideConnection(sortie, entree); }

    // Queues a note event at an absolute sample position: velocity above 0
    // is a note-on, 0 a note-off; key -1 with velocity 0 releases everything.
    void Evenement(long position, long touche, long velocite);
    // A note-on at `position` and its note-off `duree` samples later.
    void Note(long position, long touche, long velocite, long duree);

    // Renders n samples at the current position into gauche and droite, in
    // host buffers of tailleTampon samples (the last one may be shorter).
    // entreeGauche/entreeDroite, when given, hold n samples of host input.
    // Allocates nothing.
    void Rend(float* gauche, float* droite, long n, long tailleTampon, const float* entreeGauche = nullptr,
              const float* entreeDroite = nullptr);

    // Samples rendered so far.
    long Position() const { return position_; }
    // Events still waiting for their position.
    long EvenementsEnAttente() const { return static_cast<long>(evenements_.size() - prochain_); }

private:
    struct EvenementNote
    {
        long position;
        long touche;
        long velocite;
    };

    void Distribue(long jusqua);

    std::unique_ptr<CModZelk> moteur_;
    ParamModZelk record_{};
    ParamModZelk recordNotes_{};  // the shell's own record for note events
    std::vector<EvenementNote> evenements_;
    std::size_t prochain_ = 0;
    long position_ = 0;
};
