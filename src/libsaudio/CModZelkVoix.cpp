// Voice allocation, play modes, sustain, aftertouch, keyboard-follow zones
// and the key triggers.
// Built once every module of the rack is on the branch.
#if __has_include("COscillateur.h") && __has_include("CAdsr.h") && __has_include("CSuperMixe.h") && __has_include("CBodshift.h") && __has_include("CChorus.h")
#include "CModZelk.h"

void CModZelk::NoteOnPolyphonique(ParamModZelk* record) { (void)record; }

void CModZelk::NoteOffPolyphonique(ParamModZelk* record) { (void)record; }

void CModZelk::NoteOnMonophonique(ParamModZelk* record) { (void)record; }

void CModZelk::NoteOffMonophonique(ParamModZelk* record) { (void)record; }

void CModZelk::ProgPolyphonique(long n) { (void)n; }

void CModZelk::ChoixModeJeu(long modeJeu) { (void)modeJeu; }

void CModZelk::PedaleSustain(long valeur) { (void)valeur; }

void CModZelk::AfterTouch(long note, float pression)
{
    (void)note;
    (void)pression;
}

void CModZelk::MajSuivitClavier(float key, long voie, long zone)
{
    (void)key;
    (void)voie;
    (void)zone;
}

void CModZelk::TriggSuivitClavier(long key, long voie, long zone)
{
    (void)key;
    (void)voie;
    (void)zone;
}

void CModZelk::InitSuivitClavier(long voie) { (void)voie; }
#endif
