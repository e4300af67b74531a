#include "CAdsr.h"

#include <algorithm>
#include <cmath>

#include "GeometrieModule.h"

namespace
{
constexpr double kSeuilSegment = 0.001;     // an attack, slope or decay ends this close to its target
constexpr float kSeuilRelease = 0.0001f;    // a release ends below this level
constexpr float kPlancher = 1e-20f;         // smaller start values become 0, so no glide reaches subnormals
constexpr double kTempsDebutMs = 0.2;       // glide to zero before a retriggered attack
constexpr double kTempsSustainMs = 2.0;     // glide of a sustain-level change
constexpr double kTempsMinAttaqueMs = 0.3;
constexpr double kTempsMinSlopMs = 1.0;
constexpr double kTempsMinDecayMs = 1.0;
constexpr double kTempsMinReleaseMs = 10.0;
constexpr float kCreteMax = 1.05f;          // attack target of a note struck over a sounding one

// A time below its minimum, or NaN, takes the minimum: a zero time would
// make the glide an instant jump and a NaN would poison every voice.
double TempsBorne(float tempsMs, double minimumMs)
{
    const double t = tempsMs;
    return t >= minimumMs ? t : minimumMs;
}
}  // namespace

float CAdsr::Coefficient(double tempsMs) const
{
    return static_cast<float>(1.0 - std::exp(-1.0 / (tempsMs * echParMs_)));
}

long CAdsr::Init(ParamAdsr* param, long code, long sampleRate)
{
    const GeometrieModule geometrie = GeometrieModule::DuRecord(param, code == kCodeAdsrNbrVoies);
    nbrVoies_ = geometrie.nbrVoies;
    nbrEchSynthese_ = geometrie.nbrEchSynthese;
    freqEch_ = sampleRate > 0 ? static_cast<float>(sampleRate) : 44100.0f;
    echParMs_ = freqEch_ / 1000.0;
    modeTrigg_ = param != nullptr ? param->modeTrigg : 0;

    // Until the first command 54 every segment jumps to its target.
    tempsRecus_ = false;
    CalculeCoefficients();
    niveauSlop_ = niveauSustain_ = 1.0f;
    bouclage_ = retrigg_ = releaseInfinie_ = 0;
    noteZero_ = 0;

    for (Voix& v : voix_)
        v = Voix{};
    sorties_.Init({{kFluxFlottant, 0, 0}}, geometrie.nbrEchGarde, nbrEchSynthese_);
    effacementEnAttente_ = false;
    return 0;
}

void CAdsr::Fin()
{
    sorties_.Fin();
    for (Voix& v : voix_)
        v.trigg = nullptr;
}

void CAdsr::ChgtFreq(float sampleRate)
{
    if (!(sampleRate > 0.0f))
        return;
    // Every glide keeps its time in ms: the coefficients follow the rate
    // from the envelope's own last times, since the engine's record is
    // shared by all eight envelopes and cannot be re-sent for one.
    freqEch_ = sampleRate;
    echParMs_ = freqEch_ / 1000.0;
    CalculeCoefficients();
}

void CAdsr::CalculeCoefficients()
{
    coefDebut_ = Coefficient(kTempsDebutMs);
    coefSustain_ = Coefficient(kTempsSustainMs);
    if (!tempsRecus_)
    {
        coefAttaque_ = coefSlop_ = coefDecay_ = coefRelease_ = 1.0f;
        return;
    }
    coefAttaque_ = Coefficient(tempsAttaqueMs_);
    coefSlop_ = Coefficient(tempsSlopMs_);
    coefDecay_ = Coefficient(tempsDecayMs_);
    coefRelease_ = Coefficient(tempsReleaseMs_);
}

long CAdsr::Parametrage(ParamAdsr* param, long code)
{
    if (param == nullptr)
        return 0;
    switch (code)
    {
    case kCodeAdsrNbrVoies:
        nbrVoies_ = BorneNbrVoies(param->nbrVoies);
        break;
    case kCodeAdsrResetVoie:
    {
        Voix& v = voix_[BorneVoie(param->voie, nbrVoies_)];
        v.etat = kEtatAdsrEteint;
        v.bouclage = 0;
        v.gatePrecedente = 0;
        break;
    }
    case kCodeAdsrParametres:
        niveauSustain_ = std::isnan(param->niveauSustain) ? 0.0f : param->niveauSustain;
        niveauSlop_ = std::isnan(param->niveauSlop) ? 0.0f : param->niveauSlop;
        tempsAttaqueMs_ = TempsBorne(param->tempsAttaque, kTempsMinAttaqueMs);
        tempsSlopMs_ = TempsBorne(param->tempsSlop, kTempsMinSlopMs);
        tempsDecayMs_ = TempsBorne(param->tempsDecay, kTempsMinDecayMs);
        tempsReleaseMs_ = TempsBorne(param->tempsRelease, kTempsMinReleaseMs);
        tempsRecus_ = true;
        CalculeCoefficients();
        bouclage_ = param->bouclage;
        retrigg_ = param->retrigg;
        constante_ = param->constante;
        break;
    case kCodeAdsrReleaseInfinie:
        releaseInfinie_ = param->releaseInfinie;
        break;
    default:
        break;
    }
    return 0;
}

BufferAudio* CAdsr::GetAdrOutput(long, long voie)
{
    // Ports 80 and 81 are the same output; any other port number is given it
    // too rather than a null the caller would plug.
    effacementEnAttente_ = true;
    return sorties_.Prend(0, BorneVoie(voie, kNbrVoiesMax));
}

void CAdsr::LibereAdrOutput(long, long voie)
{
    sorties_.Libere(0, BorneVoie(voie, kNbrVoiesMax));
}

void CAdsr::SetAdrBufferTrigg(BufferAudio* source, long voie)
{
    voix_[BorneVoie(voie, kNbrVoiesMax)].trigg = source;
}

void CAdsr::LibereAdrTrigg(long voie)
{
    voix_[BorneVoie(voie, kNbrVoiesMax)].trigg = nullptr;
}

long CAdsr::SortieEtat(long voie) const
{
    if (!sorties_.OnOff())
        return kEtatAdsrEteint;
    return voix_[BorneVoie(voie, kNbrVoiesMax)].etat;
}

void CAdsr::Attaque(long voie)
{
    Voix& v = voix_[voie];
    if (retrigg_ != 0)
    {
        v.etat = kEtatAdsrDebutAttaque;
        v.crete = 1.0f;
    }
    else
    {
        // Struck over a sounding note the attack aims a little higher, so
        // that the new note is still heard as an attack.
        v.etat = kEtatAdsrAttaque;
        v.crete = std::min(v.niveau + 1.0f, kCreteMax);
    }
    v.compteurRelease = 0;
    v.compteurActif = 0;
    v.bouclage = bouclage_;
}

void CAdsr::Relache(long voie)
{
    Voix& v = voix_[voie];
    v.bouclage = 0;
    v.etat = kEtatAdsrRelease;
}

void CAdsr::SetNoteZero(long voie)
{
    voie = BorneVoie(voie, kNbrVoiesMax);
    const BufferAudio* t = voix_[voie].trigg;
    if (t != nullptr && t->sourceCommune != 0)
        voix_[voie].gatePrecedente = voix_[noteZero_].gatePrecedente;
    noteZero_ = voie;
}

void CAdsr::LitGate(long v)
{
    Voix& vx = voix_[v];
    const BufferAudio* t = vx.trigg;
    // Only a trigger stream carries a gate; a float or sync source plugged
    // here never triggers.
    if (t == nullptr || t->typeFlux != kFluxTrigger)
        return;
    if (modeTrigg_ == 1 && t->sourceCommune != 0)
    {
        t = voix_[noteZero_].trigg;
        if (t == nullptr || t->typeFlux != kFluxTrigger)
            return;
    }
    if (t->adrFlux == nullptr)
        return;
    const int64_t gate = t->adrFlux[kMotGate];
    // The edge acts on the voice it was read for, unclamped: a voice above a
    // reduced count is still finishing and must be released itself, not the
    // last voice of the count.
    if (gate != vx.gatePrecedente || t->adrFlux[kMotRetrigg] == 1)
    {
        if (gate == 0)
            Relache(v);
        else if (gate == 1)
            Attaque(v);
    }
    vx.gatePrecedente = gate;
}

void CAdsr::GestionAdsr()
{
    if (!sorties_.OnOff())
    {
        if (effacementEnAttente_)
        {
            effacementEnAttente_ = false;
            for (long v = 0; v < nbrVoies_; ++v)
            {
                sorties_.Efface(0, v);
                voix_[v].etat = kEtatAdsrEteint;
            }
        }
        return;
    }
    GestionAdsrEnveloppe();
}

void CAdsr::GestionAdsrEnveloppe()
{
    // Voices above a reduced voice count still finish their envelopes.
    long n = nbrVoies_;
    for (long v = kNbrVoiesMax - 1; v >= n; --v)
    {
        if (voix_[v].etat != kEtatAdsrRepos && voix_[v].etat != kEtatAdsrEteint)
        {
            n = v + 1;
            break;
        }
    }

    for (long v = 0; v < n; ++v)
    {
        LitGate(v);
        Voix& vx = voix_[v];
        if (vx.etat == kEtatAdsrEteint)
        {
            if (vx.niveau != 0.0f)
            {
                vx.niveau = 0.0f;
                sorties_.Efface(0, v);
            }
            continue;
        }
        ++vx.compteurActif;
        if (vx.etat == kEtatAdsrRepos)
            continue;  // the buffer keeps the tail of the last release block

        long etat = vx.etat;
        if (etat == kEtatAdsrSustain && vx.bouclage != 0)
            etat = kEtatAdsrRelease;
        if (etat == kEtatAdsrRelease && vx.bouclage == 0)
            ++vx.compteurRelease;
        RendVoie(v, etat, kBlocNormal);
    }
}

void CAdsr::MajBufferSortieAttaqueCourte(long voie)
{
    voie = BorneVoie(voie, kNbrVoiesMax);
    RendVoie(voie, niveauSlop_ == 1.0f ? kEtatAdsrDecay : kEtatAdsrSlop, kBlocPremierTenu);
}

void CAdsr::RendVoie(long v, long etat, ModeBloc mode)
{
    if (sorties_.NbrPorts() == 0)
        return;
    Voix& vx = voix_[v];
    Course c = DebutCourse(v, etat, mode);
    while (c.i < c.n)
    {
        switch (c.loi)
        {
        case kEtatAdsrDebutAttaque:
            LoiDebutAttaque(c);
            break;
        case kEtatAdsrAttaque:
        case kEtatAdsrSlop:
            LoiAttaqueOuSlop(c, vx);
            break;
        case kEtatAdsrDecay:
            LoiDecay(c);
            break;
        case kEtatAdsrSustain:
            LoiSustain(c);
            break;
        case kEtatAdsrRelease:
        case kLoiFinRelease:
            LoiRelease(c, vx, mode);
            break;
        default:
            // Idle or off: nothing to render.
            return;
        }
    }
    vx.etat = c.etat;
    vx.niveau = c.s[c.n - 1];
}

CAdsr::Course CAdsr::DebutCourse(long v, long etat, ModeBloc mode)
{
    float* s = Sortie(v)->adrEch;
    const long n = nbrEchSynthese_;

    float depart = s[n - 1];
    if (std::fabs(depart) < kPlancher)
    {
        depart = 0.0f;
        s[n - 1] = 0.0f;
    }
    sorties_.DeplaceHistorique(0, v);

    Course c{s, n, 0, depart, etat, etat};
    if (mode == kBlocPremierTenu)
        s[c.i++] = depart;
    return c;
}

void CAdsr::LoiDebutAttaque(Course& c) const
{
    float xf = static_cast<float>(c.x);
    const float k = coefDebut_;
    for (long i = c.i; i < c.n; ++i)
    {
        xf += (0.0f - xf) * k;
        c.s[i] = xf;
    }
    c.i = c.n;
    c.x = xf;
    c.etat = kEtatAdsrAttaque;
}

void CAdsr::LoiAttaqueOuSlop(Course& c, const Voix& vx) const
{
    const bool attaque = c.loi == kEtatAdsrAttaque;
    const double cible = attaque ? vx.crete : niveauSlop_;
    const double k = attaque ? coefAttaque_ : coefSlop_;
    const double seuil = attaque ? cible - kSeuilSegment : cible + kSeuilSegment;
    double x = c.x;
    long i = c.i;
    while (i < c.n)
    {
        x += (cible - x) * k;
        c.s[i++] = static_cast<float>(x);
        if (attaque ? x > seuil : x < seuil)
        {
            c.etat = (attaque && niveauSlop_ != 1.0f) ? kEtatAdsrSlop : kEtatAdsrDecay;
            break;
        }
    }
    c.i = i;
    c.x = x;
    c.loi = c.etat;
}

void CAdsr::LoiDecay(Course& c) const
{
    float xf = static_cast<float>(c.x);
    const float cible = niveauSustain_;
    const float k = coefDecay_;
    const float seuil = cible + static_cast<float>(kSeuilSegment);
    long i = c.i;
    while (i < c.n)
    {
        xf += (cible - xf) * k;
        c.s[i++] = xf;
        if (xf < seuil)
        {
            c.etat = c.loi = kEtatAdsrSustain;
            break;
        }
    }
    c.i = i;
    c.x = xf;
}

void CAdsr::LoiSustain(Course& c) const
{
    float xf = static_cast<float>(c.x);
    const float cible = niveauSustain_;
    const float k = coefSustain_;
    for (long i = c.i; i < c.n; ++i)
    {
        const float suivant = xf + (cible - xf) * k;
        c.s[i] = suivant;
        // Settled: every further step gives the same value again.
        if (suivant == xf)
        {
            std::fill(c.s + i + 1, c.s + c.n, xf);
            break;
        }
        xf = suivant;
    }
    c.i = c.n;
    c.x = xf;
}

void CAdsr::LoiRelease(Course& c, const Voix& vx, ModeBloc mode) const
{
    float xf = static_cast<float>(c.x);
    long i = c.i;
    if (releaseInfinie_ != 0)
    {
        // Infinite release: the released note holds the sustain level.
        const float cible = niveauSustain_;
        const float k = coefDecay_;
        for (; i < c.n; ++i)
        {
            xf += (cible - xf) * k;
            c.s[i] = xf;
        }
    }
    else
    {
        const float k = coefRelease_;
        long loi = c.loi;
        long etat = c.etat;
        while (i < c.n)
        {
            xf += (0.0f - xf) * k;
            c.s[i++] = xf;
            if (loi == kEtatAdsrRelease && xf < kSeuilRelease)
            {
                etat = vx.bouclage != 0 ? kEtatAdsrAttaque : kEtatAdsrRepos;
                loi = (etat == kEtatAdsrRepos || mode == kBlocReleaseEntier) ? kLoiFinRelease : etat;
                if (loi == etat)
                    break;
            }
        }
        c.loi = loi;
        c.etat = etat;
    }
    c.i = i;
    c.x = xf;
}
