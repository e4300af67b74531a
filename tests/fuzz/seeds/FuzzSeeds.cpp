// Writes the seed corpora of the fuzz targets with the readers' own writers:
// a chunk and a patch file of a prepared patch, bank files of a small
// library, its tree cache, a control map with its repository file and the
// old template, a preferences file, a server answer, HTTP answers and the
// helper's messages (with a package to unpack), tar images, a download's
// confirm file and a MIDI file. Usage: korvane_fuzz_seeds CORPUS_FOLDER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <archive.h>
#include <archive_entry.h>
#include <boost/property_tree/json_parser.hpp>
#include <juce_data_structures/juce_data_structures.h>

#include "CBank.h"
#include "CJuceFileIO.h"
#include "ControlMap.h"
#include "ControlMapClient.h"
#include "FuzzParts.h"
#include "InstallRequest.h"
#include "Installer.h"
#include "KorvanerZelk.h"
#include "MessageDictionary.h"
#include "OldMidiTemplate.h"
#include "PluginSpecific.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "TempDataRoot.h"
#include "jucePreferencesManagerImplementation.h"

namespace
{
namespace fs = std::filesystem;

// The folder the helper target accepts requests for, and the package its
// input's second part is written to.
constexpr const char* kCibleAide = "/tmp/korvane-fuzz-helper-target";
constexpr const char* kPaquetAide = "/tmp/korvane-fuzz-helper-package.tar";
// The tar image target: first byte 0 for the image's bytes, 1 for a list of
// entries it writes itself.
constexpr char kImageBrute = '\0';
constexpr char kImageEntrees = '\1';

fs::path gCorpus;

void Graine(const std::string& cible, const std::string& nom, const std::string& octets)
{
    const fs::path dossier = gCorpus / cible;
    fs::create_directories(dossier);
    FuzzParts::WriteFile((dossier / ("seed-" + nom)).string(), octets);
}

// A patch that is not the default one: values, a cable, a name, a path and
// a channel.
void Prepare(CKorvaner& k)
{
    const int parametres[] = {0, 2, 3, 5, 8, 10, 11, 13, 41, 342, 343};
    for (int i = 0; i < int(std::size(parametres)); ++i)
        k.setParameter(parametres[i], 0.1f + 0.07f * float(i));
    k.setParameter(699, 77.0f);
    k.setParameter(660, 0.0f);
    char nom[] = "Fuzz seed";
    k.setProgramName(nom);
    k.ChangementNomProgramme("Factory", "Pads", "Glass");
    k.ChangeMidiChannel(7);
}

std::string ChunkDe(CKorvaner& k)
{
    void* donnees = nullptr;
    const VstInt32 taille = k.getChunk(&donnees, false);
    return std::string(static_cast<const char*>(donnees), std::size_t(taille));
}

void GrainesChunk()
{
    TempDataRoot racine;
    CKorvaner defaut;
    Graine("fuzz_chunk", "default", std::string(1, '\0') + ChunkDe(defaut));
    CKorvaner k;
    Prepare(k);
    const std::string chunk = ChunkDe(k);
    Graine("fuzz_chunk", "patch", std::string(1, '\0') + chunk);
    // The target reverses the words of an input whose first byte is odd.
    Graine("fuzz_chunk", "patch-other-order", std::string(1, '\1') + chunk);
    Graine("fuzz_chunk", "short", std::string(1, '\0') + chunk.substr(0, 100));
}

// MIDI steps for fuzz_midi: flags (1 render after, 2 engine held), then the
// message. Notes around sustain, a program change that loads with a bend
// and an RPN behind it, and the same while a load holds the engine.
void GrainesMidi()
{
    constexpr uint8_t kRend = 1;
    constexpr uint8_t kTenu = 2;
    const std::vector<std::vector<uint8_t>> phrase = {
        {0, 0x90, 60, 100}, {0, 0xB0, 64, 127}, {kRend, 0x80, 60, 0},   {0, 0xC0, 2, 0},
        {0, 0xE0, 0x7F, 0x7F}, {0, 0xB0, 101, 0}, {0, 0xB0, 100, 0},   {0, 0xB0, 6, 12},
        {kRend, 0xE0, 0x00, 0x40}, {0, 0xD0, 90, 0}, {kRend, 0xB0, 64, 0}};
    std::string libre, tenu;
    for (const std::vector<uint8_t>& pas : phrase)
    {
        libre.append(pas.begin(), pas.end());
        tenu.push_back(static_cast<char>(pas[0] | kTenu));
        tenu.append(pas.begin() + 1, pas.end());
    }
    Graine("fuzz_midi", "phrase", libre);
    Graine("fuzz_midi", "phrase-during-load", tenu);
}

void GrainesBibliotheque()
{
    TempDataRoot racine;
    PresetFolders dossiers(racine);
    PluginSpecific noms{"Korvane2", "ZELK"};
    noms.exportExt = ".kpt";
    dossiers.Bank(0, "Fuzz");
    dossiers.SubBank(0, 0, "Lecture");
    dossiers.Preset(0, 0, 0, "Entree", "");
    {
        PresetTree* arbre = PresetTree::AcquireShared(noms);
        {
            CKorvaner k;
            k.AttacheArbre(arbre);
            Prepare(k);
            k.WriteKorvaneParameter();
            k.AttacheArbre(nullptr);
        }
        PresetTree::ReleaseShared();
    }
    const std::string parametres = racine.ReadFile(PresetFolders::PresetPath(0, 0, 0) + "/Parametres");
    Graine("fuzz_parametres", "patch", parametres);
    Graine("fuzz_parametres", "attributes-and-old-decimal",
           "Nom du fichier      : Fuzz\n# a comment\n@ATTR tempo=120\n" + parametres.substr(0, 400));

    dossiers.SubBank(0, 1, "Nappes");
    dossiers.Preset(0, 1, 0, "Deux", "Osc1 0.25\n");
    dossiers.Preset(0, 1, 1, "Trois", "");
    dossiers.Bank(1, "Usine FACTORY");
    dossiers.SubBank(1, 0, "Basses");
    dossiers.Preset(1, 0, 0, "Quatre", "@ATTR tempo=1\nOsc1 0.5\n");
    auto exporte = [&](int genre, int banque, int sousBanque, int preset) {
        CJuceFileIO io(&noms);
        io.Open("out.kpt", "wb");
        CBank exporteur(&noms);
        exporteur.ExportBank(&io, genre, "save", banque, sousBanque, preset);
        io.Close();
        return racine.ReadFile("out.kpt");
    };
    Graine("fuzz_bank_file", "bank", exporte(CBank::kExportBank, 0, 0, 0));
    // "seed-factory-bank" is the shipped factory bank itself, a link into
    // src/produits: this small library's own factory bank goes beside it.
    Graine("fuzz_bank_file", "usine-bank", exporte(CBank::kExportBank, 1, 0, 0));
    Graine("fuzz_bank_file", "sub-bank", exporte(CBank::kExportSubBank, 0, 1, 0));
    Graine("fuzz_bank_file", "preset", exporte(CBank::kExportPreset, 0, 1, 0));

    fs::remove(racine.At("kptt.dat"));
    {
        PresetTree arbre(noms);
    }
    Graine("fuzz_tree_cache", "library",
           FuzzParts::Join({racine.ReadFile("kptt.dat"), racine.ReadFile(PresetFolders::BankPath(0) + "/NomPreset"),
                            racine.ReadFile(PresetFolders::SubBankPath(0, 0) + "/NomBanque"),
                            racine.ReadFile(PresetFolders::PresetPath(0, 0, 0) + "/NomInstrument")}));
    Graine("fuzz_tree_cache", "cache-only", racine.ReadFile("kptt.dat"));

    // The renumbering journal is text: its two phases over the swap the
    // fuzz target sets up, and one that names a folder outside the library.
    const std::string swap = "save\nP\n2\nP1 0\nP0 1\n";
    Graine("fuzz_renumerotation", "first-pass", "1\n" + swap);
    Graine("fuzz_renumerotation", "second-pass", "2\n" + swap);
    Graine("fuzz_renumerotation", "outside", "2\nsave/../ailleurs\nP\n1\nP0 3\n");
}

void GrainesControle()
{
    TempDataRoot racine;
    PluginSpecific noms{"Korvane2", "ZELK"};
    racine.MakeFolder("control");
    racine.MakeFolder("save");
    {
        ControlMapClient client;
        client.getRepository().init(juce::File(racine.At("control")));
        client.create("Alpha");
        client.assign(cc, 7, 0);
        client.assign(cc, 7, 2);
        client.setMin(0.25f);
        client.assign(nrpn, 300, 1);
        client.setDefault();
    }
    int64_t controleurs[ControlKeys::kLearnableParameterCount];
    for (int64_t& c : controleurs)
        c = -1;
    controleurs[0] = 7;
    controleurs[1] = 300;
    controleurs[3] = 20000;
    {
        CJuceFileIO io(&noms);
        io.Open(noms.controlMidiFile.c_str(), "wb");
        const char* nomsParametres[] = {"TEMPS_ATTAQUE_VCA1", "TEMPS_SLOP_VCA1", "GAIN_VCA1", "GAIN_VCA2"};
        OldMidiTemplate::Write(&io, controleurs, [&](int index, std::string& nom) {
            if (index >= int(std::size(nomsParametres)))
                return false;
            nom = nomsParametres[index];
            return true;
        });
    }
    const std::string carte = racine.ReadFile("control/Alpha.xml");
    const std::string proprietes = racine.ReadFile("control/configurations.props");
    const std::string modele = racine.ReadFile(noms.controlMidiFile);
    Graine("fuzz_control_maps", "map-props-template", FuzzParts::Join({carte, proprietes, modele, carte}));
    Graine("fuzz_control_maps", "template-only", FuzzParts::Join({"", "", modele}));
}

void GrainesPreferences()
{
    TempDataRoot racine;
    {
        jucePreferencesManagerImplementation store;
        store.setPreferenceFile(juce::File(racine.At("preferences.txt")));
        store.setPrefIntValue("width", 1024);
        store.setPrefValue("theme", "dark");
        store.setPrefValue("lastBank", "Factory/Pads");
        store.ensureWrittenToFile();
    }
    Graine("fuzz_preferences", "settings", racine.ReadFile("preferences.txt"));
}

std::string Json(const boost::property_tree::ptree& arbre)
{
    std::ostringstream texte;
    boost::property_tree::write_json(texte, arbre, false);
    return texte.str();
}

void GrainesServeur()
{
    boost::property_tree::ptree produit;
    produit.put("product_sku", "K2");
    produit.put("name", "Korvane2");
    produit.put("permalink", "http://h/k2.tar.gz");
    produit.put("version", "2.1.0");
    produit.put("links.product_page.href", "http://h/page");
    produit.put("resources_site_link", "http://h/site");
    produit.put("release_notes_html", "<p>notes</p>");
    produit.put("platform_min_version", "5.10");
    produit.put("size", "12345");
    produit.put("checksum", "0123456789abcdef0123456789abcdef");
    boost::property_tree::ptree liste;
    liste.push_back({"", produit});
    boost::property_tree::ptree reponse;
    reponse.put("total", 1);
    reponse.add_child("resources", liste);
    const std::string json = Json(reponse);
    Graine("fuzz_resources", "answer", json);
    Graine("fuzz_resources", "total-as-number", R"({"total": 1, "resources": [{"product_sku": "K2"}]})");

    auto reponseHttp = [](const std::string& statut, const std::string& entetes, const std::string& corps) {
        return "HTTP/1.1 " + statut + "\r\n" + entetes + "\r\n" + corps;
    };
    const std::string longueur = "Content-Length: " + std::to_string(json.size()) + "\r\n";
    Graine("fuzz_http_answer", "resources", std::string(1, '\0') + reponseHttp("200 OK", longueur, json));
    Graine("fuzz_http_answer", "resources-chunked",
           std::string(1, '\0') + reponseHttp("200 OK", "Transfer-Encoding: chunked\r\n", "5\r\n{\"a\":\r\n2\r\n1}\r\n0\r\n\r\n"));
    // Mode 2 resumes at byte 1000.
    Graine("fuzz_http_answer", "partial",
           std::string(1, '\2') + reponseHttp("206 Partial Content", "Content-Range: bytes 1000-1009/1010\r\nContent-Length: 10\r\n",
                                              "0123456789"));
    Graine("fuzz_http_answer", "range-not-satisfiable",
           std::string(1, '\2') + reponseHttp("416 Range Not Satisfiable", "Content-Range: bytes */1000\r\nContent-Length: 0\r\n", ""));
    Graine("fuzz_http_answer", "whole-file", std::string(1, '\1') + reponseHttp("200 OK", "", "no length, ends at close"));
}

// A small installed tree: a folder, a file in it and a link to that file,
// written by the same library the unpacker reads with.
std::string Tar(bool gzip)
{
    const fs::path chemin = fs::temp_directory_path() / "korvane-fuzz-seed.tar";
    archive* ecrivain = archive_write_new();
    archive_write_set_format_pax_restricted(ecrivain);
    if (gzip)
        archive_write_add_filter_gzip(ecrivain);
    archive_write_open_filename(ecrivain, chemin.c_str());
    struct
    {
        const char* chemin;
        int type;
        const char* lien;
        const char* octets;
    } const entrees[] = {
        {"Korvane2", AE_IFDIR, nullptr, ""},
        {"Korvane2/Korvane2.so", AE_IFREG, nullptr, "\x7f" "ELF plug-in"},
        {"Korvane2/latest.so", AE_IFLNK, "Korvane2.so", ""},
    };
    for (const auto& e : entrees)
    {
        archive_entry* entree = archive_entry_new();
        archive_entry_set_pathname(entree, e.chemin);
        archive_entry_set_filetype(entree, static_cast<unsigned>(e.type));
        archive_entry_set_perm(entree, 0755);
        archive_entry_set_size(entree, static_cast<la_int64_t>(std::string(e.octets).size()));
        if (e.lien != nullptr)
            archive_entry_set_symlink(entree, e.lien);
        archive_write_header(ecrivain, entree);
        archive_write_data(ecrivain, e.octets, std::string(e.octets).size());
        archive_entry_free(entree);
    }
    archive_write_close(ecrivain);
    archive_write_free(ecrivain);
    const std::string octets = FuzzParts::ReadFile(chemin.string());
    fs::remove(chemin);
    return octets;
}

void GrainesImage()
{
    Graine("fuzz_tar_image", "plain", kImageBrute + Tar(false));
    Graine("fuzz_tar_image", "gzip", kImageBrute + Tar(true));
    // Kind letter and path, link target, bytes: the same tree as a list.
    Graine("fuzz_tar_image", "entries",
           kImageEntrees
               + FuzzParts::Join({"dKorvane2", "fKorvane2/Korvane2.so\n\nplug-in", "lKorvane2/latest.so\nKorvane2.so\n",
                                  "hKorvane2/copy.so\nKorvane2/Korvane2.so\n"}));
}

// The confirm file the installer writes for a download of the target's 12 bytes.
void GrainesConfirmation()
{
    TempDataRoot racine;
    const fs::path telechargement = fs::path(racine.Path()) / "Korvane2.tar.gz";
    FuzzParts::WriteFile(telechargement.string(), "0123456789ab");
    Tobrisk::UpdateManager::Installer installeur;
    installeur.SetURLAndFile("http://h/Korvane2.tar.gz", telechargement);
    installeur.ConfirmDownload("0123456789abcdef0123456789abcdef");
    Graine("fuzz_confirm_file", "confirmed", FuzzParts::ReadFile(installeur.GetConfirmFile().string()));
}

// A format-1 file at 44100 Hz: a tempo track, then a note and a controller
// with running status.
void GrainesFichierMidi()
{
    const double frequence = 44100.0;
    std::string octets(reinterpret_cast<const char*>(&frequence), sizeof frequence);
    octets += std::string("MThd\0\0\0\6\0\1\0\2\0\x60", 14);
    octets += std::string("MTrk\0\0\0\x0b\0\xff\x51\x03\x07\xa1\x20\0\xff\x2f\0", 19);
    octets += std::string("MTrk\0\0\0\x0f\0\x90\x3c\x64\x60\x3c\0\0\xb0\x07\x50\0\xff\x2f\0", 23);
    Graine("fuzz_midi_file", "two-tracks", octets);
}

void GrainesAide()
{
    using namespace Tobrisk::IPC;
    MessageDictionary demande;
    demande[kPropertySource] = MessageValue{MessageValue::kString, InstallRequest::kUpdaterClientName};
    demande[kPropertyMessage] = MessageValue{MessageValue::kData, InstallRequest::Build(kCibleAide, "/tmp/korvane-fuzz-no-package.tar")};
    Graine("fuzz_helper_messages", "install-request", EncodeMessage(demande));
    demande[kPropertyMessage] = MessageValue{MessageValue::kData, InstallRequest::Build(kCibleAide, kPaquetAide)};
    Graine("fuzz_helper_messages", "install-package", FuzzParts::Join({EncodeMessage(demande), Tar(true)}));
    MessageDictionary reponse;
    reponse[kPropertyMessage] = MessageValue{MessageValue::kData, InstallRequest::kReplyOk};
    Graine("fuzz_helper_messages", "reply-ok", EncodeMessage(reponse));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    gCorpus = argv[1];
    GrainesChunk();
    GrainesMidi();
    GrainesBibliotheque();
    GrainesControle();
    GrainesPreferences();
    GrainesServeur();
    GrainesAide();
    GrainesImage();
    GrainesConfirmation();
    GrainesFichierMidi();
    return 0;
}
