#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "VstAbi.h"

// A small VST 2.4 host of our own, for tests, benchmarks and the command
// line: loads a plug-in shared object, makes an instance through its entry
// point exactly as a host does, and drives it through the AEffect record
// only. One instance per HoteVst.
class HoteVst
{
public:
    struct Evenement
    {
        long position; // absolute sample
        unsigned char octets[3];
    };

    // What the host answers to the version query (0 refuses every plug-in).
    long versionHote = 2400;
    // Pass no host callback at all to the entry.
    bool sansRappel = false;
    // Tempo and transport the host reports (audioMasterGetTime).
    double tempo = 120.0;
    bool transportJoue = false;
    double positionNoires = 0.0;
    // What the host answers when the plug-in asks its process level
    // (audioMasterGetCurrentProcessLevel): offline while it renders to a
    // file as fast as it can, so an export does not depend on the machine.
    VstIntPtr niveauTraitement = kVstProcessLevelRealtime;
    // Indices the plug-in reported through audioMasterAutomate, in order.
    std::vector<int> automatisations;
    // Indices of the edit gestures (audioMasterBeginEdit, audioMasterEndEdit)
    // the plug-in reported, in order.
    std::vector<int> debutsEdition;
    std::vector<int> finsEdition;
    // What the host answers to the vendor and product string queries.
    std::string vendeur = "Korvane test host";
    std::string produit = "korvane-hote";
    // Answers the plug-in's request to resize its editor window
    // (audioMasterSizeWindow: width, height); refused while unset.
    std::function<bool(int largeur, int hauteur)> redimensionne;

    HoteVst() = default;
    ~HoteVst();
    HoteVst(const HoteVst&) = delete;
    HoteVst& operator=(const HoteVst&) = delete;

    // Loads the shared object and asks its entry for an instance. False when
    // the file, the entry or the instance is missing (erreur() says which).
    bool Charge(const std::string& chemin);
    AEffect* Effet() const { return effet_; }
    const std::string& Erreur() const { return erreur_; }
    // effClose; the instance deletes itself. The library stays loaded.
    void Ferme();
    // Lets the instance go without effClose, as a host that quits does: it
    // stays open until the process ends.
    void Abandonne() { effet_ = nullptr; }

    VstIntPtr Dispatch(int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    // effOpen, rate, block size, resume: what a host does before playing.
    void Demarre(float frequence, int tailleBloc);
    std::string Texte(int opcode, int index = 0);

    // Plays n samples in host buffers of `tailleTampon`, sending each event
    // in the buffer that holds its position, through processReplacing.
    void Rend(const std::vector<Evenement>& evenements, std::vector<float>& gauche, std::vector<float>& droite,
              long n, long tailleTampon);
    long Position() const { return position_; }

    std::vector<uint8_t> Chunk();
    void RestaureChunk(const std::vector<uint8_t>& chunk);

private:
    static VstIntPtr Rappel(AEffect* effet, int opcode, int index, VstIntPtr value, void* ptr, float opt);

    void* bibliotheque_ = nullptr;
    AEffect* effet_ = nullptr;
    std::string erreur_;
    VstTimeInfo temps_{};
    long position_ = 0;
    float frequence_ = 44100.0f;
};
