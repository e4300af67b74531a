// The oscillator's parameter commands, applied at block boundaries.
#include "COscillateur.h"

#include <algorithm>

#include "ConstantesOscillateur.h"

using namespace ConstantesOscillateur;

// Applies one command from the record, reading only the fields that command uses; every code,
// known or not, returns 0.
long COscillateur::Parametrage(ParamOscillateur* record, long code)
{
    switch (code)
    {
    case kCmdNbrVoies:
    case kCmdNbrVoiesBis:
        // Both voice-count codes clamp the count to 1..kNbrVoiesMax.
        nbrVoies_ = std::clamp(record->nbrVoies, 1L, kNbrVoiesMax);
        break;
    case kCmdVoie:
    {
        // The voice is bounded against the current count, so the count must be set first.
        const long v = BorneVoie(record->voie, nbrVoies_);
        EtatVoie& s = voies_[v];
        s.etat = record->etat;
        // Maps a public output port to its slot in sorties_, in the order InitSorties declares
        // them; e.g. kSortieSynchro (16) gives kIndexSynchro. Any other port, the input ports
        // included, gives -1, which the output calls treat as no such output.
        s.frequenceConsigne = record->frequence;
        s.largeurConsigne = record->largeur;
        s.modeSynchroDemande = record->modeSynchro;
        if (sorties_.NbrPorts() == kNbrSorties)
        {
            // Only a value of exactly 1 marks the voice's four audio outputs slow; any other value
            // clears the mark.
            const long lente = record->lenteVoie == 1 ? 1 : 0;
            for (long port : {kIndexScie, kIndexCarre, kIndexTriangle, kIndexSinus})
                sorties_.Buffer(port, v)->lente = lente;
        }
        break;
    }
    case kCmdPhaseAleatoire:
        phaseAleatoire_ = record->phaseAleatoire;
        break;
    case kCmdGammeBasse:
        // Switching range zeroes each voice's triangle gain, so that gain starts again from 0.
        if (record->gammeBasse != gammeBasse_)
        {
            for (EtatVoie& s : voies_)
                s.gainTri = 0.0;
        }
        gammeBasse_ = record->gammeBasse;
        break;
    case kCmdDerive:
        lissageDerive_ = record->lissageDerive;
        profondeurDerive_ = record->profondeurDerive;
        break;
    case kCmdProfondeurFm:
        // Exactly five depths are copied, one per FM input, so the record must hold all five.
        std::copy(record->profondeurFm, record->profondeurFm + 5, profondeurFm_.begin());
        break;
    case kCmdProfondeurPwm:
        std::copy(record->profondeurPwm, record->profondeurPwm + 2, profondeurPwm_.begin());
        break;
    case kCmdSourceCommune:
        if (sorties_.NbrPorts() != kNbrSorties)
            break;
        for (long v = 0; v < nbrVoies_; ++v)
        {
            // With a common source, every voice below the count is put at rest and, after the
            // loop, voice 0 alone sounds; turning it off rests voice 0 too.
            if (record->sourceCommune == 1)
                voies_[v].etat = kEtatVoieRepos;
            for (long port = 0; port < kNbrSorties; ++port)
                sorties_.Buffer(port, v)->sourceCommune = record->sourceCommune == 1 ? 1 : 0;
        }
        voies_[0].etat = record->sourceCommune == 1 ? kEtatVoieSonne : kEtatVoieRepos;
        break;
    case kCmdToutesVoies:
        toutesVoies_ = true;
        break;
    case kCmdVoiesActives:
        toutesVoies_ = false;
        break;
    default:  // 10 and unknown codes
        break;
    }
    return 0;
}
