/*
 * Writes and reads the parameter text file. Ecrit chains every line write through one status, so
 * the first failing write stops the rest: header names, then attributes, then one entry per
 * parameter index in the form its key's genre picks. Lit runs a Lecteur that skips header and
 * comment lines and hands attributes to the preset. It then reads key and value pairs until a
 * token fails, passing each finite value to the Cible. Numbers go through to_chars and
 * TexteNombre, not the process locale.
 */
#include "FichierParametres.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "CCPFileIO.h"
#include "CPreset.h"
#include "Encoder.h"
#include "ParamIndexMap.h"
#include "TexteNombre.h"
#include "VocabulaireFichier.h"

namespace
{
namespace VF = VocabulaireFichier;

constexpr const char* kEnTeteBanque = "Nom du fichier      : ";
constexpr const char* kEnTeteSousBanque = "Nom de la banque    : ";
constexpr const char* kEnTetePreset = "Nom de l'instrument : ";
constexpr int kPrecisionValeur = 6; // "%e": seven significant digits

// Writes one line whole, cut to the line buffer's size with its line feed.
int EcritLigne(CCPFileIO& fichier, std::string ligne)
{
    // Keeps room for the line feed: a 200-byte line is cut to 111 bytes, plus the feed makes 112.
    if (ligne.size() > FichierParametres::kTailleLigne - 1)
        ligne.resize(FichierParametres::kTailleLigne - 1);
    ligne += '\n';
    // Ecrit continues only while this returns 0.
    return fichier.Write(ligne.data(), 1, int(ligne.size()));
}

// "%e" of the value, as printf writes it in the C locale.
std::string Scientifique(float valeur)
{
    // Ample for a double in scientific form with six decimals, such as "-1.234567e+308"; to_chars
    // writes no terminator, so the end pointer bounds the string.
    char texte[64];
    const auto fin = std::to_chars(texte, texte + sizeof texte, double(valeur), std::chars_format::scientific,
                                   kPrecisionValeur);
    return std::string(texte, fin.ptr);
}

float LitDecimal(const char* jeton)
{
    return TexteNombre::EnFloat(TexteNombre::Decimal(jeton));
}

class Lecteur
{
public:
    Lecteur(CCPFileIO& fichier, FichierParametres::Cible& cible, CPreset* attributs)
        : fichier_(fichier), cible_(cible), attributs_(attributs)
    {
    }

    void LitTout()
    {
        // Stays true only until the first parameter entry; after that, "Nom", '#' and "@ATTR"
        // tokens are read as keys.
        bool enTete = true;
        while (Jeton(nom_))
        {
            if (enTete && (std::strcmp(nom_, FichierParametres::kMotEnTete) == 0
                           || nom_[0] == FichierParametres::kMarqueCommentaire))
            {
                // Drops the rest of the header or comment line.
                fichier_.Gets(0, nom_);
                continue;
            }
            if (enTete && std::strcmp(nom_, FichierParametres::kMotAttribut) == 0)
            {
                // An "@ATTR" with nothing after it ends the read.
                if (!Jeton(nom_))
                    return;
                const bool garde = attributs_ != nullptr && attributs_->ConsiderAttribut(nom_) == 0;
                // Without a preset to keep it, a well-formed attribute is dropped.
                if (garde || (attributs_ == nullptr && std::strchr(nom_, '=') != nullptr))
                    continue;
            }
            enTete = false;
            if (!LitEntree())
                return;
        }
    }

private:
    bool Jeton(char* tampon)
    {
        // Any status other than kOk, end of data included, counts as no token.
        return fichier_.ScanString(tampon, FichierParametres::kTailleJeton) == CCPFileIO::kOk;
    }

    // One entry under the key in nom_; false at the end of the data.
    bool LitEntree()
    {
        // An unknown key (-1) still reads a float, so the next token is again a key.
        const long index = VF::IndexDeCleConnue(nom_);
        // A value token too long to be a number leaves this in place, and a
        // value that is not finite is never stored.
        float valeur = std::numeric_limits<float>::quiet_NaN();
        if (index >= 0 && VF::Genre(index) == GenreCle::Cable)
        {
            char sortie[FichierParametres::kTailleJeton];
            if (!Jeton(sortie))
                return false;
            // IndexSortie gives -1 for "None" or an unknown jack, stored as -1.0f.
            valeur = float(cible_.IndexSortie(sortie));
        }
        else if (index >= 0 && VF::EstBrouillee(index))
        {
            if (!LitBrouillee(valeur))
                return false;
        }
        else if (fichier_.ScanFloat(&valeur) != CCPFileIO::kOk)
            return false;
        // Skips NaN and infinities; the key then picks the record slot in AffecteParametre.
        if (std::isfinite(valeur))
            cible_.AffecteParametre(nom_, valeur);
        return true;
    }

    // The four-line form, or the plain decimal of a file from before.
    bool LitBrouillee(float& valeur)
    {
        char jeton[FichierParametres::kTailleJeton];
        if (!Jeton(jeton))
            return false;
        // A '.' marks the older plain decimal form, such as "0.5".
        if (std::strchr(jeton, '.') != nullptr)
        {
            valeur = LitDecimal(jeton);
            return true;
        }
        // The other three come from lines that repeat the key before their integer: "K 12", "K
        // 34", "K 56", "K 78" give {12, 34, 56, 78}.
        int entiers[4] = {std::atoi(jeton), 0, 0, 0};
        for (int k = 1; k < 4; ++k)
        {
            char repete[FichierParametres::kTailleJeton];
            if (!Jeton(repete) || fichier_.ScanInt(&entiers[k]) != CCPFileIO::kOk)
                return false;
        }
        // Undoes the encodeFloat that Ecrit writes.
        Encoder::getInstance().decodeFloat(entiers[0], entiers[1], entiers[2], entiers[3], valeur);
        return true;
    }

    CCPFileIO& fichier_;
    FichierParametres::Cible& cible_;
    CPreset* attributs_;
    // Holds the current key, or the header token being tested.
    char nom_[FichierParametres::kTailleJeton] = {};
};
} // namespace

void FichierParametres::Cible::AffecteParametre(const char* cle, float valeur)
{
    // -1 when the key stores nothing; the value is then ignored.
    const long index = VF::IndexDeCleStockee(cle);
    if (index >= 0)
        Affecte(index, valeur);
}

int FichierParametres::Ecrit(CCPFileIO& fichier, const EnTeteFichier& enTete, const CPreset* attributs,
                             const Source& source)
{
    int statut = EcritLigne(fichier, kEnTeteBanque + enTete.banque);
    statut = statut != 0 ? statut : EcritLigne(fichier, kEnTeteSousBanque + enTete.sousBanque);
    statut = statut != 0 ? statut : EcritLigne(fichier, kEnTetePreset + enTete.preset);
    // Stops at the first failing write; an attribute lacking a name or value is skipped.
    for (int a = 0; attributs != nullptr && a < attributs->GetNbAttributs() && statut == 0; ++a)
    {
        const CAttribut* attribut = attributs->GetAttributAt(a);
        if (attribut->GetAttr() == nullptr || attribut->GetValue() == nullptr)
            continue;
        statut = EcritLigne(fichier, std::string(kMotAttribut) + " " + attribut->GetAttr() + "=" + attribut->GetValue());
    }
    for (long index = 0; index < kNbrParametres && statut == 0; ++index)
    {
        const std::string cle = VF::Cle(index);
        switch (VF::Genre(index))
        {
        // Keys of this genre write no line at all.
        case GenreCle::Aucune:
            break;
        case GenreCle::Cable:
            statut = EcritLigne(fichier, cle + " " + source.SortieBranchee(index));
            break;
        case GenreCle::Brouillee:
        {
            int entiers[4] = {};
            // Written as four lines, each repeating the key, in the layout LitBrouillee reads
            // back.
            Encoder::getInstance().encodeFloat(source.Valeur(index), entiers[0], entiers[1], entiers[2], entiers[3]);
            for (int k = 0; k < 4 && statut == 0; ++k)
                statut = EcritLigne(fichier, cle + " " + std::to_string(entiers[k]));
            break;
        }
        case GenreCle::Momentanee:
            // Always stored as 0, whatever the source holds.
            statut = EcritLigne(fichier, cle + " " + Scientifique(0.0f));
            break;
        case GenreCle::Valeur:
            // Writes the slot that the key carries, which can be another index than its own.
            statut = EcritLigne(fichier, cle + " " + Scientifique(source.Valeur(VF::ParametrePorte(index))));
            break;
        }
    }
    return statut;
}

int FichierParametres::Lit(CCPFileIO& fichier, Cible& cible, CPreset* attributs)
{
    Lecteur(fichier, cible, attributs).LitTout();
    // Only a line that ran too long is reported; end of data or a failed token returns 0.
    return fichier.GetStatus() == CCPFileIO::kStatusLineTooLong ? CCPFileIO::kErrLineTooLong : 0;
}
