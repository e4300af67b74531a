// Host-facing side of CKorvaner that depends on who calls: host recognition,
// the vendor-specific requests (mouse wheel, the maker's private requests and
// its test operations), preset ids, and rewiring the current patch for the
// modulation wheel.
#include <algorithm>
#include <cstring>
#include <string>

#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "PriseMoteur.h"
#include "TableConnexions.h"

namespace
{
// The mouse-wheel convention: index "stCA" and value "Whee", the distance in opt.
constexpr VstInt32 kIndexMolette = vst::CodeQuatre('s', 't', 'C', 'A');
constexpr VstIntPtr kValeurMolette = vst::CodeQuatre('W', 'h', 'e', 'e');
// The maker's private request index, "TbrX", and its own operations.
constexpr VstInt32 kIndexPrive = vst::CodeQuatre('T', 'b', 'r', 'X');
constexpr int kOpIdentification = -1;
constexpr int kOpVersionPrivee = 0;
constexpr int kOpNomParametre = 25;
// Answer to the identification request: the same in both builds, so the
// maker's software knows either as its own.
constexpr VstIntPtr kIdentificationPrivee = vst::CodeQuatre('K', 'v', 'n', '2');
constexpr VstIntPtr kVersionPrivee = 12;
// Characters of a long parameter name copied for the peer; a name of this
// length or longer arrives without a NUL, as the peer expects.
constexpr size_t kLongueurNomParametre = 32;
// Host strings are at most 64 bytes; the buffer leaves room for a careless host.
constexpr size_t kTailleChaineHote = 256;
constexpr size_t kLongueurPrefixeLogic = 5;

// Patch vocabulary of the modulation-wheel rewiring.
constexpr int kSortieMolette = 83;          // OUT_MOLETTE
constexpr int kSortieLfo2Sinus = 99;        // OUT_LFO2_SIN; 99..103 are the second LFO's outputs
constexpr int kSortiesLfo2[] = {99, 100, 101, 102, 103};
constexpr int kDerniereVoieLibre = 11;      // mixer channels 1..11 may be taken
constexpr int kSortieVoieMixe = 56;         // + k: OUT_SUPERMIXE_OUTPUTk
// The wheel drives the FM of the first of oscillators 1..3 with a free input.
constexpr int kNbrOscillateursFm = 3;
constexpr int kNbrEntreesFm = 5;
constexpr float kQuantiteFm = 0.545625f;
constexpr int kLfo2 = 2;
constexpr float kVitesseLfo2Molette = 0.4389302f;
constexpr float kSynchroLfo2Molette = 0.5f;
constexpr float kSeuilInterrupteur = 0.5f;
constexpr int kAdapte = 1;
constexpr int kSansVoieLibre = 2;
constexpr int kMoletteDejaBranchee = 3;

// The request's opt as a whole number, when it is one an int holds.
bool OperationDe(float opt, int* op)
{
    if (!(opt > -2147483649.0f && opt < 2147483648.0f))
        return false;
    *op = static_cast<int>(opt);
    return true;
}
} // namespace

// ---- Host recognition ----

namespace
{
std::string ChaineHote(bool (CKorvaner::*lit)(char*), CKorvaner& k)
{
    char texte[kTailleChaineHote] = {};
    (k.*lit)(texte);
    texte[kTailleChaineHote - 1] = 0;
    return texte;
}
} // namespace

bool CKorvaner::isRunningDXI()
{
    return ChaineHote(&CKorvaner::getHostVendorString, *this) == "FXpansion Audio";
}

bool CKorvaner::isRunningRTAS()
{
    return ChaineHote(&CKorvaner::getHostVendorString, *this) == "ProTools";
}

bool CKorvaner::isRunningMAS()
{
    return ChaineHote(&CKorvaner::getHostVendorString, *this) == "DigitalPerformer";
}

bool CKorvaner::isRunningFL4()
{
    return false;
}

bool CKorvaner::isRunningFL()
{
    return ChaineHote(&CKorvaner::getHostVendorString, *this) == "Image-Line";
}

// A host that names no product counts as this one too.
bool CKorvaner::isRunningLogic()
{
    const std::string produit = ChaineHote(&CKorvaner::getHostProductString, *this);
    return produit.empty() || produit.compare(0, kLongueurPrefixeLogic, "Logic") == 0;
}

bool CKorvaner::isRunningAudioUnit()
{
    return ChaineHote(&CKorvaner::getHostVendorString, *this) == "TobriskAudioUnit";
}

// ---- Vendor requests ----

VstIntPtr CKorvaner::vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (editeur_ && index == kIndexMolette && value == kValeurMolette)
        return editeur_->onWheel(opt) ? 1 : 0;
    int op = 0;
    if (index != kIndexPrive || !OperationDe(opt, &op))
        return 0;
    switch (op)
    {
    case kOpIdentification: return kIdentificationPrivee;
    case kOpVersionPrivee: return kVersionPrivee;
    case kOpNomParametre: {
        if (!ptr || value < INT32_MIN || value > INT32_MAX)
            return 0;
        const char* nom = ParamName(static_cast<int>(value));
        std::memcpy(ptr, nom, std::min(std::strlen(nom) + 1, kLongueurNomParametre));
        return 1;
    }
    default: return vendorSpecificTestAPI(op, value, ptr);
    }
}

float CKorvaner::getTestParameter(const char*)
{
    return 0.0f;
}

bool CKorvaner::setTestParameter(const char*, float)
{
    return true;
}

float CKorvaner::invokeFunction(const char*, float)
{
    return 0.0f;
}

// ---- Preset ids ----

int CKorvaner::getNextPresetID(int id) const
{
    return NextPresetID(static_cast<const VstInstPresetInterface&>(*this), id);
}

int CKorvaner::loadPreset(int id)
{
    long b = 0, s = 0, p = 0;
    if (!decodeID(id, &b, &s, &p))
        return -1;
    return static_cast<int>(SetIndicePreset(b, s, p));
}

std::string CKorvaner::getPresetName(int id)
{
    long b = 0, s = 0, p = 0;
    if (!decodeID(id, &b, &s, &p))
        return std::string();
    return LectureNomInstrument(b, s, p);
}

// ---- The modulation wheel into the FM inputs ----

namespace
{
// Whether any cable parameter holds output jack `sortie`.
bool SortieBranchee(CKorvaner& k, int sortie)
{
    for (int index = static_cast<int>(kPremierParametreConnexion);
         index <= static_cast<int>(kDernierParametreConnexion); ++index)
        if (CKorvaner::GetIndexEntree(index) >= 0 && k.getParameter(index) == static_cast<float>(sortie))
            return true;
    return false;
}
} // namespace

bool CKorvaner::isLfoUsed()
{
    for (int sortie : kSortiesLfo2)
        if (SortieBranchee(*this, sortie))
            return true;
    return false;
}

int CKorvaner::adaptCurrentProgram()
{
    if (SortieBranchee(*this, kSortieMolette))
        return kMoletteDejaBranchee;
    int k = 1;
    for (; k <= kDerniereVoieLibre; ++k)
        if (!SortieBranchee(*this, kSortieVoieMixe + k) &&
            getParameter(IndexMixe::kLien(k)) >= kSeuilInterrupteur && // the next channel's link
            (k < 2 || getParameter(IndexMixe::kLien(k - 1)) >= kSeuilInterrupteur))
            break;
    if (k > kDerniereVoieLibre)
        return kSansVoieLibre;
    const bool lfoPris = isLfoUsed();

    const int voie = k - 1;
    setParameter(IndexMixe::kEntreeAm(voie), static_cast<float>(kSortieMolette));
    setParameter(IndexMixe::kModulation(voie), 1.0f);
    setParameter(IndexMixe::kEntree(voie), static_cast<float>(kSortieLfo2Sinus));
    for (int osc = 0; osc < kNbrOscillateursFm; ++osc)
        for (int j = 1; j <= kNbrEntreesFm; ++j)
            if (getParameter(IndexOscillateur::kEntreeFm(osc, j)) < 0.0f)
            {
                setParameter(IndexOscillateur::kEntreeFm(osc, j), static_cast<float>(kSortieVoieMixe + k));
                setParameter(IndexOscillateur::kFm(osc, 1), kQuantiteFm);
                break;
            }
    setParameter(IndexMixe::kNiveau(voie), 0.0f);
    setParameter(IndexMixe::kClip(voie), 1.0f);
    setParameter(IndexMixe::kLien(voie + 1), 1.0f);
    setParameter(IndexMixe::kInverse(voie), 1.0f);
    if (!lfoPris)
    {
        setParameter(IndexLfo::kVitesse(kLfo2), kVitesseLfo2Molette);
        setParameter(IndexLfo::kSynchroTempo(kLfo2), kSynchroLfo2Molette);
        setParameter(IndexLfo::kRetard(kLfo2), 0.0f);
        setParameter(IndexLfo::kFondu(kLfo2), 0.0f);
    }
    return kAdapte;
}
