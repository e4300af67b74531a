/*
 * Runs a four-band formant filter on each voice. Each band is a peaking biquad whose frequency,
 * gain in dB and Q come from vowel presets or direct settings, and modulation inputs read once per
 * block can offset them. Init takes or builds the lookup tables, resets every voice and band, and
 * ends with ChgtFreq, so the tables and the glide rate exist before any coefficient is computed.
 * Parametrage writes settings both to the module-wide reglages_ and to every voice's
 * reglagesVoie_, and marks bands to run through their validee flag. Each block, GestionFormant
 * hands each voice to TraiteVoie, which copies the input into the output buffer and filters it in
 * place band after band; FiltreBande derives the effective setting, MajCoefficients updates the
 * target coefficients, and the current coefficients glide toward them.
 */
#include "CFormant.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GeometrieModule.h"
#include "TablesPartagees.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTempsGlisse = 0.005;          // s, time constant of the coefficient glide
constexpr float kFrequenceModMin = 30.0f;       // Hz, limits of a modulated band frequency
constexpr float kFrequenceModMax = 20000.0f;
constexpr float kGainModMax = 30.0f;            // dB, ceiling of a modulated band gain
constexpr float kDbParUniteMod = 12.0f;         // dB per unit of gain modulation
constexpr float kResonanceMin = 0.01f;          // Q below this makes K/Q explode
constexpr float kResonanceModMax = 40.0f;
constexpr float kResonanceParUniteMod = 40.0f;  // Q per unit of resonance modulation
constexpr double kSeuilNul = 1e-25;             // states and outputs below this count as silence
// A coefficient this close to its target is set to it: the glide then stops
// for good instead of creeping towards a zero target through subnormals, and
// the jump is 240 dB below anything audible.
constexpr double kEcartGlisseNegligeable = 1e-12;
// Upper bound of the tangent table as the float value of pi/2.
constexpr double kDemiPiFlottant = 1.5707963705062866;

// Vowel presets, one entry per preset 0..4 (the last three are spare).
const float sFormantF1[8] = {980.0f, 410.0f, 2430.0f, 400.0f, 150.0f, 0.0f, 0.0f, 0.0f};
const float sFormantF2[8] = {100.0f, 580.0f, 500.0f, 1500.0f, 460.0f, 0.0f, 0.0f, 0.0f};
const float sFormantF3[8] = {1500.0f, 1200.0f, 3700.0f, 840.0f, 1600.0f, 0.0f, 0.0f, 0.0f};
const float sFormantF4[8] = {2500.0f, 2180.0f, 5000.0f, 2600.0f, 2050.0f, 0.0f, 0.0f, 0.0f};
const float sFormantG1[8] = {18.0f, 18.0f, 15.0f, 18.0f, 18.0f, 0.0f, 0.0f, 0.0f};
const float sFormantG2[8] = {-12.0f, -6.0f, -12.0f, -9.0f, -12.0f, 0.0f, 0.0f, 0.0f};
const float sFormantG3[8] = {12.0f, 11.0f, 11.0f, 11.0f, 18.0f, 0.0f, 0.0f, 0.0f};
const float sFormantG4[8] = {6.0f, 5.0f, 8.0f, 8.0f, 10.0f, 0.0f, 0.0f, 0.0f};
const float sFormantR1[8] = {6.0f, 9.4f, 12.0f, 9.4f, 9.0f, 0.0f, 0.0f, 0.0f};
const float sFormantR2[8] = {0.5f, 1.4f, 1.4f, 1.4f, 1.4f, 0.0f, 0.0f, 0.0f};
const float sFormantR3[8] = {40.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0.0f, 0.0f, 0.0f};
const float sFormantR4[8] = {16.0f, 20.0f, 20.0f, 20.0f, 16.0f, 0.0f, 0.0f, 0.0f};

// Indexed as [band][preset]: ChargePreset reads band k of preset p as sFormantF[k][p].
const float* const sFormantF[CFormant::kNbrBandes] = {sFormantF1, sFormantF2, sFormantF3, sFormantF4};
const float* const sFormantG[CFormant::kNbrBandes] = {sFormantG1, sFormantG2, sFormantG3, sFormantG4};
const float* const sFormantR[CFormant::kNbrBandes] = {sFormantR1, sFormantR2, sFormantR3, sFormantR4};

// Vowel positions arrive from knobs and cables; NaN and anything outside
// 0..1 would pick a preset that does not exist.
float Borne01(float x)
{
    if (!(x > 0.0f))
        return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

long IndicePreset(float voyelle)
{
    // Splits 0..1 into five equal slices: 0.5 gives 2.5, which truncates to preset 2, and exactly
    // 1.0 gives 5, which the min folds back to the last preset.
    const long i = static_cast<long>(5.0f * Borne01(voyelle));
    return std::min(i, CFormant::kNbrPresets - 1);
}

// What voice v of an input reads; a source without float samples (a trigger
// stream) counts as unplugged rather than being dereferenced.
const BufferAudio* LitEntree(const EntreeModule& e, long voie)
{
    const BufferAudio* b = e.Lit(voie);
    return (b != nullptr && b->adrEch != nullptr) ? b : nullptr;
}

// Modulation inputs are read once per block. A broken source (NaN, inf) must
// not poison the coefficients for good, so it reads as no modulation.
float PremierEch(const BufferAudio* b)
{
    const float x = b->adrEch[0];
    return std::isfinite(x) ? x : 0.0f;
}

// Output samples this small become 0: the float conversion would otherwise
// hand subnormals to every module downstream.
inline float VersSortie(double y)
{
    return std::fabs(y) < kSeuilNul ? 0.0f : static_cast<float>(y);
}

// The module's own tables: the engine's points plus the value at the upper
// bound. tan(pi/2) is infinite, so the tangent table repeats its last point.
std::vector<float> AjouteBorneSup(std::vector<float> t, double base)
{
    t.push_back(static_cast<float>(std::pow(base, static_cast<double>(TablesPartagees::kPuissanceMax))));
    return t;
}
std::vector<float> ConstruitPuissance512() { return AjouteBorneSup(TablesPartagees::ConstruitPuissance(512.0), 512.0); }
std::vector<float> ConstruitPuissance10() { return AjouteBorneSup(TablesPartagees::ConstruitPuissance(10.0), 10.0); }
std::vector<float> ConstruitTangente()
{
    std::vector<float> t = TablesPartagees::ConstruitTangente();
    t.push_back(t.back());
    return t;
}
}  // namespace

long CFormant::Init(ParamFormant* param, long code, long sampleRate)
{
    const GeometrieModule geometrie = GeometrieModule::DuRecord(param, code == kCodeNbrVoies);
    nbrVoies_ = geometrie.nbrVoies;
    nbrEchSynthese_ = geometrie.nbrEchSynthese;
    nbrEchGarde_ = geometrie.nbrEchGarde;

    // Each table comes from the parameter record when the record carries one; otherwise the module
    // builds its own. PrendTable also records the scale that maps an argument to an index.
    PrendTable(tables_[kTable512], param->puissance512, ConstruitPuissance512, TablesPartagees::kPuissanceMin,
               TablesPartagees::kPuissanceMax);
    PrendTable(tables_[kTable10], param->puissance10, ConstruitPuissance10, TablesPartagees::kPuissanceMin,
               TablesPartagees::kPuissanceMax);
    // The tangent covers 0 to pi/2, which is the value of pi*f/fs at f = fs/2. Arguments from
    // CalculCoefficient beyond that read the last entry.
    PrendTable(tables_[kTableTan], param->tangente, ConstruitTangente, 0.0, static_cast<float>(kDemiPiFlottant));

    sorties_.Init({{kFluxFlottant, 0, 0}}, nbrEchGarde_, nbrEchSynthese_);
    DebrancheEntrees();
    for (long k = 0; k < kNbrBandes; ++k)
    {
        reglages_[k] = Reglage{};
        modulations_[k] = Modulation{};
    }
    voyelleBase_ = 0.0f;
    modVoyelle_ = 0.0f;
    voyelleEffective_ = 0.0f;
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        etatVoie_[v] = kEtatVoieRepos;
        // Starts as true so that a voice found silent on its first block gets its output cleared
        // once.
        actif_[v] = true;
        // -1 lies outside 0..1, so the first vowel modulation read by TraiteVoie always loads a
        // preset.
        derVoyelle_[v] = -1.0f;
        for (long k = 0; k < kNbrBandes; ++k)
        {
            reglagesVoie_[v][k] = Reglage{};
            bandes_[v][k] = EtatBande{};
        }
    }
    // Comes last because it sets glisse_ from the rate and marks every band's frequency as
    // unknown.
    ChgtFreq(static_cast<float>(sampleRate));
    return 0;
}

void CFormant::PrendTable(Table& t, const DescripteurTable& d, std::vector<float> (*construit)(), double borneInf,
                          double borneSup)
{
    long nbrPoints;
    if (d.adr != nullptr)
    {
        // A lent table has exactly nbrPoints entries: its last step reads as the bound.
        t.propre.clear();
        t.propre.shrink_to_fit();
        t.adr = d.adr;
        nbrPoints = d.nbrPoints;
        t.dernier = nbrPoints - 1;
        t.borneInf = d.borneInf;
        t.borneSup = d.borneSup;
    }
    else
    {
        t.propre = construit();
        // A built table has one entry more than its steps, the added bound, so dernier points at
        // the stored value for borneSup.
        nbrPoints = static_cast<long>(t.propre.size()) - 1;
        t.adr = t.propre.data();
        t.dernier = nbrPoints;
        t.borneInf = borneInf;
        t.borneSup = borneSup;
    }
    // The index is (x - borneInf) * nbrPoints / (borneSup - borneInf), split into a scale and an
    // offset so LitTable needs one multiply and one add. With borneInf 0 and borneSup pi/2, x =
    // pi/4 lands at nbrPoints/2.
    t.echelle = static_cast<double>(nbrPoints) / (t.borneSup - t.borneInf);
    t.decalage = -static_cast<double>(nbrPoints) * t.borneInf / (t.borneSup - t.borneInf);
}

void CFormant::Fin()
{
    sorties_.Fin();
    for (Table& t : tables_)
    {
        t.propre.clear();
        t.propre.shrink_to_fit();
        // With adr cleared, LitTable, and so CalculCoefficient, must not run again before Init
        // takes the tables anew.
        t.adr = nullptr;
        t.dernier = 0;
    }
    DebrancheEntrees();
}

void CFormant::DebrancheEntrees()
{
    entreeAudio_.DebrancheTout();
    entreeModVoyelle_.DebrancheTout();
    for (long k = 0; k < kNbrBandes; ++k)
    {
        entreeModFrequence_[k].DebrancheTout();
        entreeModGain_[k].DebrancheTout();
        entreeModResonance_[k].DebrancheTout();
    }
}

void CFormant::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    // One-pole glide factor per sample. At 48000 Hz it is 1 - exp(-1/240), about 0.0042, so after
    // 240 samples a coefficient has covered about 63% of its distance to the target.
    glisse_ = 1.0 - std::exp(-1.0 / (kTempsGlisse * static_cast<double>(sampleRate)));
    // Coefficients hold the old rate's tangent: forget the last effective
    // frequencies so that every band computes new targets and glides there.
    for (auto& voie : bandes_)
        for (EtatBande& e : voie)
            e.derFrequence = std::numeric_limits<float>::quiet_NaN();
}

long CFormant::Parametrage(ParamFormant* param, long code)
{
    switch (code)
    {
    case kCodeNbrVoies:
        nbrVoies_ = std::clamp(param->nbrVoies, 0L, kNbrVoiesMax);
        break;
    case kCodeEtatVoie:
        etatVoie_[BorneVoie(param->indice, nbrVoies_)] = param->etatVoie;
        break;
    case kCodeBande:
    {
        const long b = std::clamp(param->indice, 0L, kNbrBandes - 1);
        Reglage r;
        r.frequence = param->frequence;
        r.gain = param->gain;
        // A Q below 0.01, or a NaN that fails the comparison, becomes 0.01, which keeps k/q in
        // CalculCoefficient finite.
        r.resonance = param->resonance >= kResonanceMin ? param->resonance : kResonanceMin;
        reglages_[b] = r;
        for (long v = 0; v < kNbrVoiesMax; ++v)
            reglagesVoie_[v][b] = r;
        // A band set to 0 dB is not validated here. One that was already validated runs once more,
        // then drops itself in TraiteVoie.
        if (r.gain != 0.0f)
            for (long v = 0; v < kNbrVoiesMax; ++v)
                bandes_[v][b].validee = true;
        break;
    }
    case kCodeModBande:
    {
        const long b = std::clamp(param->indice, 0L, kNbrBandes - 1);
        modulations_[b].frequence = param->modFrequence;
        modulations_[b].gain = param->modGain;
        modulations_[b].resonance = param->modResonance;
        break;
    }
    case kCodeVoyelle:
    {
        modVoyelle_ = param->modVoyelle;
        const float voyelle = Borne01(param->voyelle);
        // Only a changed vowel reloads the presets, so repeating the same value leaves hand-set
        // bands alone; it also resets the effective vowel to the new base.
        if (voyelle != voyelleBase_)
        {
            voyelleBase_ = voyelle;
            voyelleEffective_ = voyelle;
            ChargePresetPartout(IndicePreset(voyelle));
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

void CFormant::GestionVoyelle()
{
    // Reloads every voice from the preset that the effective vowel falls in and validates all of
    // their bands.
    ChargePresetPartout(IndicePreset(voyelleEffective_));
}

void CFormant::ChargePreset(Reglage* reglages, long preset)
{
    for (long k = 0; k < kNbrBandes; ++k)
    {
        reglages[k].frequence = sFormantF[k][preset];
        reglages[k].gain = sFormantG[k][preset];
        reglages[k].resonance = sFormantR[k][preset];
    }
}

void CFormant::ChargePresetPartout(long preset)
{
    ChargePreset(reglages_, preset);
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        ChargePreset(reglagesVoie_[v], preset);
        ValideBandes(v);
    }
}

void CFormant::ValideBandes(long voie)
{
    for (EtatBande& e : bandes_[voie])
        e.validee = true;
}

void CFormant::GetFilter(long bande, float* frequence, float* gain, float* resonance) const
{
    const Reglage& r = reglages_[std::clamp(bande, 0L, kNbrBandes - 1)];
    if (frequence != nullptr)
        *frequence = r.frequence;
    if (gain != nullptr)
        *gain = r.gain;
    if (resonance != nullptr)
        *resonance = r.resonance;
}

BufferAudio* CFormant::GetAdrOutput(long /*port*/, long voie)
{
    return sorties_.Prend(0, BorneVoie(voie, kNbrVoiesMax));
}

void CFormant::LibereAdrOutput(long /*port*/, long voie)
{
    sorties_.Libere(0, BorneVoie(voie, kNbrVoiesMax));
}

EntreeModule* CFormant::Entree(long port)
{
    // Each modulation kind takes kNbrBandes consecutive ports from its base. An unknown port
    // returns nullptr, which SetAdrBufferInput and LibereAdrInput then ignore.
    if (port == kPortAudio)
        return &entreeAudio_;
    if (port >= kPortModFrequence && port < kPortModFrequence + kNbrBandes)
        return &entreeModFrequence_[port - kPortModFrequence];
    if (port >= kPortModGain && port < kPortModGain + kNbrBandes)
        return &entreeModGain_[port - kPortModGain];
    if (port >= kPortModResonance && port < kPortModResonance + kNbrBandes)
        return &entreeModResonance_[port - kPortModResonance];
    if (port == kPortModVoyelle)
        return &entreeModVoyelle_;
    return nullptr;
}

void CFormant::SetAdrBufferInput(long port, BufferAudio* source, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Branche(source, BorneVoie(voie, kNbrVoiesMax));
}

void CFormant::LibereAdrInput(long port, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Debranche(BorneVoie(voie, kNbrVoiesMax));
}

float CFormant::LitTable(const Table& t, double x)
{
    // Written as !(x > borneInf) so that NaN also reads entry 0.
    if (!(x > t.borneInf))
        return t.adr[0];
    if (x >= t.borneSup)
        return t.adr[t.dernier];
    const double a = x * t.echelle + t.decalage;
    const long i = static_cast<long>(a);
    // Guards the last step against rounding of x * echelle + decalage just under borneSup.
    if (i >= t.dernier)
        return t.adr[t.dernier];
    const double f = a - static_cast<double>(i);
    return static_cast<float>((1.0 - f) * t.adr[i] + f * t.adr[i + 1]);
}

void CFormant::CalculCoefficient(double* coef, float frequence, float gain, float resonance) const
{
    // At 0 dB, b0 = 1 and the rest are 0, so the band passes its input unchanged.
    if (gain == 0.0f)
    {
        coef[0] = 1.0;
        coef[1] = coef[2] = coef[3] = coef[4] = 0.0;
        return;
    }
    // Bilinear prewarp k = tan(pi f / fs), read from the table; for example, 980 Hz at 48000 Hz
    // gives an argument of about 0.064.
    const double k = LitTable(tables_[kTableTan], kPi * frequence / static_cast<double>(frequenceEch_));
    const double q = resonance;
    const double k2 = k * k;
    const double v = std::pow(10.0, static_cast<double>(gain) / 20.0);
    // g is the linear size of the boost or cut and is at least 1: -12 dB and +12 dB both give
    // about 3.98.
    const double g = v >= 1.0 ? v : 1.0 / v;
    const double d = 1.0 + k / q + k2;
    const double e = 1.0 + g * k / q + k2;
    const double moinsD = 1.0 - k / q + k2;
    const double moinsE = 1.0 - g * k / q + k2;
    // A boost puts g in the numerator's damping term and a cut puts it in the denominator's, each
    // normalised so that a0 = 1. coef holds b0, b1, b2, a1, a2 in the order PasBiquad takes them.
    if (v >= 1.0)
    {
        coef[0] = e / d;
        coef[1] = 2.0 * (k2 - 1.0) / d;
        coef[2] = moinsE / d;
        coef[3] = coef[1];
        coef[4] = moinsD / d;
    }
    else
    {
        coef[0] = d / e;
        coef[1] = 2.0 * (k2 - 1.0) / e;
        coef[2] = moinsD / e;
        coef[3] = coef[1];
        coef[4] = moinsE / e;
    }
}

void CFormant::GestionFormant()
{
    if (sorties_.EffaceSiEteint(nbrVoies_))
        return;
    for (long v = 0; v < nbrVoies_; ++v)
        TraiteVoie(v);
}

void CFormant::TraiteVoie(long v)
{
    // A voice that is not sounding has its output cleared once, then is left untouched while
    // actif_ stays false.
    if (etatVoie_[v] != kEtatVoieSonne)
    {
        if (actif_[v])
        {
            sorties_.Efface(0, v);
            actif_[v] = false;
        }
        return;
    }
    actif_[v] = true;
    sorties_.DeplaceHistorique(0, v);
    const BufferAudio* entree = LitEntree(entreeAudio_, v);
    if (entree == nullptr)
    {
        sorties_.Efface(0, v);
        actif_[v] = false;
        return;
    }

    if (const BufferAudio* m = LitEntree(entreeModVoyelle_, v))
    {
        // Half the modulation per unit: with modVoyelle_ 1 and base 0.2, a sample of 1 puts the
        // vowel at 0.7, which is preset 3.
        const float p = Borne01(modVoyelle_ * PremierEch(m) * 0.5f + voyelleBase_);
        if (p != derVoyelle_[v])
        {
            ChargePreset(reglagesVoie_[v], IndicePreset(p));
            ValideBandes(v);
            derVoyelle_[v] = p;
        }
    }

    float* ech = sorties_.Buffer(0, v)->adrEch;
    // The bands filter ech in place one after another, so they act in series on the copied input.
    std::copy(entree->adrEch, entree->adrEch + nbrEchSynthese_, ech);
    for (long k = 0; k < kNbrBandes; ++k)
    {
        EtatBande& e = bandes_[v][k];
        if (!e.validee)
            continue;
        FiltreBande(v, k, ech);
        // A band whose last effective gain was 0 dB is skipped from the next block on, until a
        // setting or a preset validates it again.
        e.validee = e.derGain != 0.0f;
    }
}

void CFormant::FiltreBande(long v, long k, float* ech)
{
    EtatBande& e = bandes_[v][k];
    MajCoefficients(e, ReglageEffectif(v, k));

    HistoriqueBande h{e.x1, e.x2, e.y1, e.y2};
    bool glisse = false;
    // Any coefficient still off its target selects the gliding loop; otherwise the cheaper fixed
    // loop runs.
    for (long j = 0; j < 5; ++j)
        glisse |= e.courant[j] != e.cible[j];
    if (glisse)
        FiltreGlissant(e, h, ech);
    else
        FiltreFixe(e, h, ech);
    // A decaying band is cut to silence only once its whole state is tiny:
    // zeroing single samples near the zero crossings of a slow resonance
    // would keep it ringing at that level for ever.
    if (std::fabs(h.x1) < kSeuilNul && std::fabs(h.x2) < kSeuilNul && std::fabs(h.y1) < kSeuilNul &&
        std::fabs(h.y2) < kSeuilNul)
        h.x1 = h.x2 = h.y1 = h.y2 = 0.0;
    e.x1 = h.x1;
    e.x2 = h.x2;
    e.y1 = h.y1;
    e.y2 = h.y2;
}

CFormant::Reglage CFormant::ReglageEffectif(long v, long k) const
{
    const Reglage& r = reglagesVoie_[v][k];
    const Modulation& m = modulations_[k];
    Reglage x = r;
    if (const BufferAudio* b = LitEntree(entreeModFrequence_[k], v))
    {
        // The set frequency is multiplied by the 512 table's value at depth times sample, and the
        // result is kept between 30 Hz and 20 kHz.
        x.frequence = r.frequence * LitTable(tables_[kTable512], m.frequence * PremierEch(b));
        x.frequence = std::clamp(x.frequence, kFrequenceModMin, kFrequenceModMax);
    }
    if (const BufferAudio* b = LitEntree(entreeModGain_[k], v))
        x.gain = std::min(r.gain + m.gain * PremierEch(b) * kDbParUniteMod, kGainModMax);
    if (const BufferAudio* b = LitEntree(entreeModResonance_[k], v))
    {
        x.resonance = r.resonance + m.resonance * PremierEch(b) * kResonanceParUniteMod;
        x.resonance = std::clamp(x.resonance, kResonanceMin, kResonanceModMax);
    }
    return x;
}

void CFormant::MajCoefficients(EtatBande& e, const Reglage& x) const
{
    // A band that starts sounding takes its coefficients at once; a sounding
    // band glides to new ones.
    if (e.marque != kEtatVoieSonne)
    {
        // On the first pass the band jumps straight to the target and clears its history, so
        // nothing glides in from stale coefficients.
        CalculCoefficient(e.cible, x.frequence, x.gain, x.resonance);
        std::copy(e.cible, e.cible + 5, e.courant);
        e.x1 = e.x2 = e.y1 = e.y2 = 0.0;
        e.marque = kEtatVoieSonne;
    }
    else if (x.frequence != e.derFrequence || x.gain != e.derGain || x.resonance != e.derResonance)
    {
        // After ChgtFreq, derFrequence is NaN and never compares equal, so this branch forces a
        // new target at the new rate.
        CalculCoefficient(e.cible, x.frequence, x.gain, x.resonance);
    }
    else
    {
        return;
    }
    e.derFrequence = x.frequence;
    e.derGain = x.gain;
    e.derResonance = x.resonance;
}

double CFormant::PasBiquad(HistoriqueBande& h, double x, double b0, double b1, double b2, double a1, double a2)
{
    // In the sum the newest output comes last, so that the next sample waits
    // on it for one product and one subtraction only.
    const double y = (b0 * x + b1 * h.x1 + b2 * h.x2 - a2 * h.y2) - a1 * h.y1;
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

void CFormant::FiltreGlissant(EtatBande& e, HistoriqueBande& h, float* ech) const
{
    HistoriqueBande t = h;
    // The coefficients are copied into locals so the per-sample loop does not reload them through
    // e.
    double c0 = e.courant[0], c1 = e.courant[1], c2 = e.courant[2], c3 = e.courant[3], c4 = e.courant[4];
    const double t0 = e.cible[0], t1 = e.cible[1], t2 = e.cible[2], t3 = e.cible[3], t4 = e.cible[4];
    const double g = glisse_;
    const long n = nbrEchSynthese_;
    for (long i = 0; i < n; ++i)
    {
        // Each coefficient moves by a glisse_ fraction of its remaining distance every sample.
        c0 -= (c0 - t0) * g;
        c1 -= (c1 - t1) * g;
        c2 -= (c2 - t2) * g;
        c3 -= (c3 - t3) * g;
        c4 -= (c4 - t4) * g;
        ech[i] = VersSortie(PasBiquad(t, ech[i], c0, c1, c2, c3, c4));
    }
    const double courant[5] = {c0, c1, c2, c3, c4};
    for (long j = 0; j < 5; ++j)
        e.courant[j] = std::fabs(courant[j] - e.cible[j]) < kEcartGlisseNegligeable ? e.cible[j] : courant[j];
    h = t;
}

void CFormant::FiltreFixe(const EtatBande& e, HistoriqueBande& h, float* ech) const
{
    HistoriqueBande t = h;
    const double b0 = e.courant[0], b1 = e.courant[1], b2 = e.courant[2], a1 = e.courant[3], a2 = e.courant[4];
    const long n = nbrEchSynthese_;
    for (long i = 0; i < n; ++i)
        ech[i] = VersSortie(PasBiquad(t, ech[i], b0, b1, b2, a1, a2));
    h = t;
}
