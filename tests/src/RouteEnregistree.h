#pragma once
// A parameter road under observation: an engine and an editor that only
// write down, in one journal and in call order, what the plug-in tells them.
// Commands read "C<code>" (with a copy of the command record as it was sent),
// cable calls "R<input>" (read-back), "L<input>" (unplug), "V<output>><input>"
// (plug), and the editor's echoes "E<index>" (with the value).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "KorvanerZelk.h"
#include "MoteurKorvaner.h"
#include "ZelkEditor.h"

namespace route
{
struct Evenement
{
    std::string texte;
    ParamModZelk commande{}; // commands: the record at the moment of the call
    float valeur = 0.0f;     // echoes: the value passed
};

struct Journal
{
    std::vector<Evenement> evenements;

    void Ajoute(std::string texte) { evenements.push_back({std::move(texte), {}, 0.0f}); }
    std::vector<std::string> Textes() const
    {
        std::vector<std::string> t;
        for (const Evenement& e : evenements)
            t.push_back(e.texte);
        return t;
    }
    // The commands only, in order.
    std::vector<const ParamModZelk*> Commandes() const
    {
        std::vector<const ParamModZelk*> c;
        for (const Evenement& e : evenements)
            if (e.texte[0] == 'C')
                c.push_back(&e.commande);
        return c;
    }
    void Efface() { evenements.clear(); }
};

// Keeps the patch bay as the engine would: one source per input, a plug
// into an occupied input refused.
class MoteurEnregistreur : public MoteurKorvaner
{
public:
    explicit MoteurEnregistreur(Journal& j) : journal_(j) { sources_.fill(-1); }

    void Init(ParamModZelk*) override { journal_.Ajoute("I"); }
    void PanicReStart() override { journal_.Ajoute("P"); }
    void Parametrage(ParamModZelk* record, long code) override
    {
        journal_.evenements.push_back({"C" + std::to_string(code), *record, 0.0f});
    }
    void ValideConnection(long output, long input) override
    {
        journal_.Ajoute("V" + std::to_string(output) + ">" + std::to_string(input));
        if (sources_.at(static_cast<size_t>(input)) < 0)
            sources_.at(static_cast<size_t>(input)) = output;
    }
    void LibereConnectionEntree(long input) override
    {
        journal_.Ajoute("L" + std::to_string(input));
        if (input >= 0)
            sources_.at(static_cast<size_t>(input)) = -1;
    }
    long RetourneConnectionEntree(long input) override
    {
        journal_.Ajoute("R" + std::to_string(input));
        return sources_.at(static_cast<size_t>(input));
    }
    void GetFormantFilter(long band, float* freq, float* gain, float* res) override
    {
        journal_.Ajoute("F" + std::to_string(band));
        *freq = formant[band][0];
        *gain = formant[band][1];
        *res = formant[band][2];
    }

    long Source(long input) const { return sources_.at(static_cast<size_t>(input)); }
    float formant[4][3] = {}; // Hz, dB, resonance per band

private:
    Journal& journal_;
    std::array<long, 205> sources_;
};

class EditeurEnregistreur : public ZelkEditor
{
public:
    explicit EditeurEnregistreur(Journal& j) : journal_(j) {}
    void setParameter(int index, float value) override
    {
        ZelkEditor::setParameter(index, value);
        journal_.evenements.push_back({"E" + std::to_string(index), {}, value});
    }

private:
    Journal& journal_;
};

// A plug-in on the default patch with both recorders attached and an empty
// journal.
struct Banc
{
    Journal journal;
    MoteurEnregistreur moteur{journal};
    CKorvaner k{moteur};

    Banc()
    {
        k.setEditor(std::make_unique<EditeurEnregistreur>(journal));
        k.KorvanerDefaut();
        journal.Efface();
    }
    std::vector<std::string> Pose(int index, float value)
    {
        journal.Efface();
        k.setParameter(index, value);
        return journal.Textes();
    }
};

struct Reglage
{
    int index;
    float valeur;
};

// One engine field to check in the n-th command (0 first) of a case.
struct Champ
{
    int commande;
    const char* nom;
    double (*lit)(const ParamModZelk&);
    double attendu;
};
#define CH(n, champ, v)                                                                                              \
    route::Champ { n, #champ, [](const ParamModZelk& c) { return static_cast<double>(c.champ); }, static_cast<double>(v) }

// Settings made first (their commands not checked), the setting under test,
// the exact journal it must produce, fields of its commands, and record
// values afterwards.
struct Cas
{
    std::vector<Reglage> avant;
    Reglage action;
    std::vector<std::string> sequence;
    std::vector<Champ> champs = {};
    std::vector<Reglage> apres = {};
    double tempoHote = 0.0; // 0: the initial 120 BPM
};

// Single-precision results compared within a few units in the last place.
inline bool Proche(double a, double e)
{
    if (std::isnan(e))
        return std::isnan(a);
    return std::fabs(a - e) <= 1e-6 * std::fmax(1.0, std::fabs(e));
}

inline void VerifieCas(const Cas& c)
{
    Banc b;
    SCOPED_TRACE("setParameter(" + std::to_string(c.action.index) + ", " + std::to_string(c.action.valeur) + ")");
    if (c.tempoHote > 0.0)
        b.k.ChangeTempoHote(c.tempoHote);
    for (const Reglage& r : c.avant)
        b.k.setParameter(r.index, r.valeur);
    EXPECT_EQ(b.Pose(c.action.index, c.action.valeur), c.sequence);
    const auto commandes = b.journal.Commandes();
    for (const Champ& ch : c.champs)
    {
        ASSERT_LT(static_cast<size_t>(ch.commande), commandes.size()) << ch.nom;
        const double lu = ch.lit(*commandes[static_cast<size_t>(ch.commande)]);
        EXPECT_TRUE(Proche(lu, ch.attendu)) << "command " << ch.commande << " " << ch.nom << " = " << lu << ", expected "
                                            << ch.attendu;
    }
    for (const Reglage& r : c.apres)
        EXPECT_EQ(b.k.getParameter(r.index), r.valeur) << "record of " << r.index;
}

inline std::vector<std::string> Repete(const std::string& texte, int n)
{
    return std::vector<std::string>(static_cast<size_t>(n), texte);
}
} // namespace route
