#pragma once
// The editor's pages on the real plug-in: a recording engine, the facade,
// the GUI interface and the connection manager wired as the editor wires
// them, echoes passed to the widgets at the editor's idle. And a reading of
// a built page: every control as a row of plain values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../RouteEnregistree.h"
#include "AContainer.h"
#include "ACableInput.h"
#include "ACableOutput.h"
#include "ADisplay.h"
#include "ADisplayStyle.h"
#include "AHitZone.h"
#include "AHighlightCadre.h"
#include "AJoystick.h"
#include "AJoystickStyle.h"
#include "AKeyboard.h"
#include "AKickButton.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "ALamp.h"
#include "ASelect.h"
#include "ASelectStyle.h"
#include "ASlider.h"
#include "ASliderStyle.h"
#include "ASwitch.h"
#include "ASwitchStyle.h"
#include "BitmapManager.h"
#include "ZelkConnectionManager.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"

namespace pages
{
// What the host was asked: window sizes, width x height.
inline std::vector<std::pair<int, int>> sTailles;

inline VstIntPtr Hote(AEffect*, int opcode, int index, VstIntPtr value, void* ptr, float)
{
    if (opcode == audioMasterGetProductString || opcode == audioMasterGetVendorString)
    {
        std::strcpy(static_cast<char*>(ptr), "Essai");
        return 1;
    }
    if (opcode == audioMasterSizeWindow)
    {
        sTailles.push_back({index, static_cast<int>(value)});
        return 1;
    }
    return 0;
}

struct Banc
{
    route::Journal journal;
    route::MoteurEnregistreur moteur{journal};
    std::unique_ptr<CKorvaner> k;
    std::unique_ptr<ZelkInterface> facade;
    std::unique_ptr<ZelkGuiInterface> gui;
    std::unique_ptr<ZelkConnectionManager> connexions;

    // With `moteurReel` the plug-in runs its own engine, whose read-back
    // (the cables as applied) is published by each audio block.
    explicit Banc(bool moteurReel = false)
    {
        BitmapManager::regist();
        sTailles.clear();
        k = moteurReel ? std::make_unique<CKorvaner>(&Hote, kIdentiteInstrument)
                       : std::make_unique<CKorvaner>(moteur, &Hote);
        k->KorvanerDefaut();
        k->resume();
        facade = std::make_unique<ZelkInterface>(k.get(), k->getEditor());
        gui = std::make_unique<ZelkGuiInterface>();
        gui->setInstrumentInterface(facade.get());
        facade->setGuiInterface(gui.get());
        connexions = std::make_unique<ZelkConnectionManager>(facade.get(), gui.get());
        facade->setConnectionManager(connexions.get());
        k->getEditor()->setGuiInterface(gui.get());
    }
    ~Banc()
    {
        k->getEditor()->setGuiInterface(nullptr);
        connexions.reset();
        gui.reset();
        facade.reset();
        k.reset();
        BitmapManager::unregist();
    }
    // Echoes reach the widgets at the editor's idle.
    void Idle() { k->getEditor()->idle(); }
    void Pose(int index, float value)
    {
        facade->setParameter(index, value);
        Bloc();
        Idle();
    }
    // One audio block.
    void Bloc()
    {
        std::vector<float> g(64), d(64);
        float* sorties[2] = {g.data(), d.data()};
        k->processReplacing(nullptr, sorties, 64);
    }
};

// One control as the tests read it. Index and secondary are -1 where the
// kind has none; a joystick's secondary is its Y parameter; bitmap is the
// resource number of its look's main image (0 for none).
struct Ligne
{
    Ligne(std::string g = "", int i = -1, int s = -1, int x_ = 0, int y_ = 0, int l = 0, int h = 0, int img = 0,
          std::string c = "", int f = 0)
        : genre(std::move(g)), index(i), secondaire(s), x(x_), y(y_), largeur(l), hauteur(h), image(img),
          categorie(std::move(c)), saveur(f)
    {
    }
    std::string genre;
    int index;
    int secondaire;
    int x, y, largeur, hauteur;
    int image;
    std::string categorie;
    int saveur;

    auto Cle() const { return std::tie(genre, index, secondaire, x, y, largeur, hauteur, image, categorie, saveur); }
    bool operator<(const Ligne& o) const { return Cle() < o.Cle(); }
    bool operator==(const Ligne& o) const { return Cle() == o.Cle(); }
};

inline std::ostream& operator<<(std::ostream& os, const Ligne& l)
{
    return os << l.genre << " " << l.index << "/" << l.secondaire << " (" << l.x << "," << l.y << "," << l.largeur
              << "," << l.hauteur << ") img " << l.image << " " << l.categorie << " " << l.saveur;
}

// The resource number of a cached image, 0 when it is none of `ids`.
inline int Image(const VSTGUI::CBitmap* b)
{
    static const int ids[] = {2004, 2005, 3001, 4000, 4001, 4002, 4003, 4005, 4007, 4008, 4011, 4012, 4013,
                              4014, 4015, 4016, 4017, 4018, 4019, 4020, 4021, 4023, 5000, 5001, 6000, 6004,
                              6005, 6040, 6050, 8000, 9000, 9001, 9002, 9003};
    for (int id : ids)
        if (b != nullptr && b == BitmapManager::getBitmap(id))
            return id;
    return 0;
}

inline Ligne Decrit(AComponent* c)
{
    Ligne l;
    l.x = c->getX();
    l.y = c->getY();
    l.largeur = c->getWidth();
    l.hauteur = c->getHeight();
    if (auto* k = dynamic_cast<AKnob*>(c))
        std::tie(l.genre, l.index, l.secondaire, l.image) =
            std::make_tuple("AKnob", k->getParameterIndex(), k->getSecondaryIndex(), Image(k->getStyle()->bitmap));
    else if (auto* b = dynamic_cast<AKickButton*>(c))
        std::tie(l.genre, l.index, l.image) = std::make_tuple(b->getInversion() != 0.0 ? "AKickButton inverted"
                                                                                        : "AKickButton",
                                                              b->getParameterIndex(), Image(b->getStyle()->bitmap));
    else if (auto* s = dynamic_cast<ASwitch*>(c))
        std::tie(l.genre, l.index, l.image) =
            std::make_tuple("ASwitch", s->getParameterIndex(), Image(s->getStyle()->bitmap));
    else if (auto* e = dynamic_cast<ASelect*>(c))
        std::tie(l.genre, l.index, l.image) =
            std::make_tuple("ASelect", e->getIndex(), Image(e->getStyle()->bitmap));
    else if (auto* la = dynamic_cast<ALamp*>(c))
        std::tie(l.genre, l.image) = std::make_tuple("ALamp", Image(la->getStyle()->bitmap));
    else if (auto* sl = dynamic_cast<ASlider*>(c))
        std::tie(l.genre, l.index, l.image) =
            std::make_tuple("ASlider", sl->getParameterIndex(), Image(sl->getStyle()->handle));
    else if (auto* j = dynamic_cast<AJoystick*>(c))
        std::tie(l.genre, l.index, l.secondaire, l.image) =
            std::make_tuple("AJoystick", j->getXParameter(), j->getYParameter(), Image(j->getStyle()->background));
    else if (auto* d = dynamic_cast<ADisplay*>(c))
        std::tie(l.genre, l.image) = std::make_tuple("ADisplay", Image(d->getStyle()->bitmap));
    else if (auto* in = dynamic_cast<ACableInput*>(c))
        std::tie(l.genre, l.index, l.image, l.categorie) =
            std::make_tuple("ACableInput", in->getParameter(), Image(in->getStyle()->bitmap), in->getCatName());
    else if (auto* out = dynamic_cast<ACableOutput*>(c))
        std::tie(l.genre, l.index, l.image, l.categorie, l.saveur) =
            std::make_tuple("ACableOutput", out->getParameter(), Image(out->getStyle()->bitmap), out->getCatName(),
                            out->getFlavor());
    else if (dynamic_cast<AKeyboard*>(c) != nullptr)
        l.genre = "AKeyboard";
    else if (dynamic_cast<AHitZone*>(c) != nullptr)
        l.genre = "AHitZone";
    else if (dynamic_cast<AHighlightCadre*>(c) != nullptr)
        l.genre = "AHighlightCadre";
    else
        l.genre = "?";
    return l;
}

// The page's children, bottom first.
inline std::vector<Ligne> Arbre(const AContainer& page)
{
    std::vector<Ligne> lignes;
    for (AComponent* c : page.getComponents())
        if (c != nullptr)
            lignes.push_back(Decrit(c));
    return lignes;
}
} // namespace pages
