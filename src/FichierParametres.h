#pragma once
// The preset text file "Parametres": three header lines with the bank,
// sub-bank and preset names, one "@ATTR name=value" line per attribute, then
// one entry per parameter under its key (VocabulaireFichier): a value as
// "%e", a cable as the name of the output plugged into it, and the encoded
// values as four lines of one integer each. Numbers are written and read
// without the process locale, so a host with a decimal comma changes nothing.
#include <cstddef>
#include <string>

class CCPFileIO;
class CPreset;

// The names of the header lines.
struct EnTeteFichier
{
    std::string banque;     // bank
    std::string sousBanque; // sub-bank
    std::string preset;
};

class FichierParametres
{
public:
    // A written line holds at most this many bytes with its line feed;
    // longer names are cut to fit.
    static constexpr std::size_t kTailleLigne = 112;
    // A token read from the file holds at most 31 characters.
    static constexpr std::size_t kTailleJeton = 32;
    static constexpr const char* kMotEnTete = "Nom";
    static constexpr char kMarqueCommentaire = '#';
    static constexpr const char* kMotAttribut = "@ATTR";
    static constexpr const char* kSortieLibre = "None";

    // What the writer reads of the patch.
    class Source
    {
    public:
        virtual ~Source() = default;
        // The record value of a parameter.
        virtual float Valeur(long index) const = 0;
        // The name of the output plugged into a cable parameter's input,
        // kSortieLibre when none is.
        virtual std::string SortieBranchee(long index) const = 0;
    };

    // Where the reader puts what it reads.
    class Cible
    {
    public:
        virtual ~Cible() = default;
        // Stores a value into the record slot of a parameter.
        virtual void Affecte(long index, float valeur) = 0;
        // Stores a value under its file key, through Affecte into the slot
        // the key carries (the chorus pair carries each other's). A key that
        // stores nothing is ignored: unknown, spelt in another case,
        // momentary, or a selector.
        void AffecteParametre(const char* cle, float valeur);
        // The output number of a jack name, -1 for "None" or an unknown name.
        virtual long IndexSortie(const char* nom) const = 0;
    };

    // Writes the whole file on a file object opened for writing. 0, or the
    // file layer's status of the first failing write.
    static int Ecrit(CCPFileIO& fichier, const EnTeteFichier& enTete, const CPreset* attributs,
                     const Source& source);

    // Reads a file opened for reading into the target; attributes go to
    // `attributs` when given. Values that are not finite ("nan", "inf", or
    // such a decoded pattern) are not stored: the parameter keeps the value
    // it had. Returns 0, or kErrLineTooLong of the file layer when a line
    // ran too long and the read stopped there (the target then holds part of
    // the file).
    static int Lit(CCPFileIO& fichier, Cible& cible, CPreset* attributs);
};
