/*
 * Builds the editor's middle page from the static inventory. For each group member and each line
 * it creates a control or jack, places it if the line is placed, registers jacks with the
 * connection manager and keeps ownership of all of it. Styles are built before any control that
 * points at them. Teardown reverses this: jacks are unregistered, the container is emptied, then
 * the objects are freed. idle rebuilds cables periodically and drives three lamps, and the
 * hit-test helpers map frame points to jacks.
 */
#include "ZelkDesignPanel.h"

#include "ACableInput.h"
#include "ACableOutput.h"
#include "ADoubleKnob.h"
#include "AKnob.h"
#include "ALamp.h"
#include "AModulationInput.h"
#include "ASelect.h"
#include "ASelectStyle.h"
#include "ASwitch.h"
#include "BitmapManager.h"
#include "CableConnectionManager.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"

using namespace inventaireConception;

namespace
{
// A label with '#' standing for the member's number.
std::string Numerote(const char* modele, int numero)
{
    // A null model gives an empty label. Only the first '#' is replaced, so "Osc #" with 3 gives
    // "Osc 3".
    std::string texte = modele != nullptr ? modele : "";
    const std::size_t diese = texte.find('#');
    if (diese != std::string::npos)
        texte.replace(diese, 1, std::to_string(numero));
    return texte;
}

void Limite(const Position& p, AComponent& c, int x)
{
    // A positive width sets the full bounds; otherwise only the position moves and the component
    // keeps its own size.
    if (p.largeur > 0)
        c.setBounds(x, p.y, p.largeur, p.hauteur);
    else
        c.setLocation(x, p.y);
}
} // namespace

ZelkDesignPanel::ZelkDesignPanel(ZelkInterface* instrument)
    : instrument_(instrument), connexions_(instrument->getConnectionManager())
{
    // Every control and style exists before the GUI interface is handed this page.
    build();
    compteurIdle_ = 0;
    if (ZelkGuiInterface* gui = Gui())
        gui->setDesignPanel(this);
}

ZelkDesignPanel::~ZelkDesignPanel()
{
    if (ZelkGuiInterface* gui = Gui())
        if (gui->getDesignPanel() == this)
            gui->setDesignPanel(nullptr);
    deleteComponents();
}

ZelkGuiInterface* ZelkDesignPanel::Gui() const
{
    return dynamic_cast<ZelkGuiInterface*>(instrument_->getGuiInterface());
}

void ZelkDesignPanel::build()
{
    CreeStyles();
    for (int g = 0; g < kNbrGroupes; ++g)
        CreeGroupe(kGroupes[g]);
}

void ZelkDesignPanel::CreeStyles()
{
    for (int i = 0; i < kNbrStylesBoutons; ++i)
    {
        const inventaireConception::StyleBouton& s = kStylesBoutons[i];
        AKnobStyle& style = stylesBoutons_[i];
        // Each knob style comes from one inventory row. The sweep angles and pivot overwrite the
        // style's defaults only when the row asks for them.
        style = AKnobStyle(BitmapManager::getBitmap(s.bitmap), s.largeur, s.hauteur, s.images, true, nullptr);
        style.stepped = s.crans;
        if (s.arc)
        {
            style.startAngle = s.debut;
            style.endAngle = s.fin;
        }
        if (s.pivot)
        {
            style.centreX = s.centreX;
            style.centreY = s.centreY;
        }
    }
    // Switches and the lamp share this construction, so the lamp is drawn as a switch style.
    auto interrupteur = [](const inventaireConception::StyleInterrupteur& s) {
        ASwitchStyle style(BitmapManager::getBitmap(s.bitmap), s.largeur, s.hauteur, s.positions, true, nullptr);
        style.reversed = s.inverse;
        return style;
    };
    for (int i = 0; i < kNbrStylesInterrupteurs; ++i)
        stylesInterrupteurs_[i] = interrupteur(kStylesInterrupteurs[i]);
    styleLampe_ = interrupteur(kStyleLampe);
    const inventaireConception::StyleSelecteur& s = kStyleSelecteur;
    styleSelecteur_ = std::make_unique<ASelectStyle>(BitmapManager::getBitmap(s.bitmap), s.largeur, s.hauteur,
                                                     s.taillePolice, s.couleur);
}

AKnobStyle* ZelkDesignPanel::StyleBouton(Style s)
{
    return &stylesBoutons_[s.numero];
}

ASwitchStyle* ZelkDesignPanel::StyleInterrupteur(Style s)
{
    // The style's table chooses the source: the page's own switches, the GUI interface's shared
    // styles, or, for any other table, the lamp style.
    switch (s.table)
    {
    case Table::Interrupteur:
        return &stylesInterrupteurs_[s.numero];
    case Table::InterrupteurPartage:
        return Gui()->getSwitchStyle(s.numero);
    default:
        return &styleLampe_;
    }
}

void ZelkDesignPanel::CreeGroupe(const Groupe& groupe)
{
    // Members are the outer loop, so member 1's lines are all built before member 2's, and that is
    // the order of composants_ and jacks_.
    for (int m = 0; m < groupe.membres; ++m)
        for (int l = 0; l < groupe.nbrLignes; ++l)
        {
            const Ligne& ligne = groupe.lignes[l];
            std::unique_ptr<AComponent> c = Cree(ligne, m);
            // Unplaced lines are still created, registered and owned; they are just never added to
            // the container.
            if (ligne.position.placee)
            {
                Place(*c, ligne, m);
                addComponent(c.get());
            }
            if (auto* entree = dynamic_cast<ACableInput*>(c.get()))
            {
                // The category label is numbered from 1, e.g. "Osc #" for member 0 becomes "Osc
                // 1".
                connexions_->registerInputConnector(entree, Numerote(ligne.categorie, m + 1));
                jacks_.push_back(entree);
            }
            else if (auto* sortie = dynamic_cast<ACableOutput*>(c.get()))
            {
                connexions_->registerOutputConnector(sortie, Numerote(ligne.categorie, m + 1));
                // A flavor of 0 leaves the output's own default.
                if (ligne.saveur != 0)
                    sortie->setFlavor(ligne.saveur);
                jacks_.push_back(sortie);
            }
            composants_.push_back(std::move(c));
        }
}

std::unique_ptr<AComponent> ZelkDesignPanel::Cree(const Ligne& ligne, int membre)
{
    // Example: index 100 with a step of 4 gives member 2 the parameter 108. A negative secondary
    // on the line means no secondary at all.
    const int index = ligne.index + membre * ligne.pasIndex;
    const int secondaire = ligne.secondaire < 0 ? kSans : ligne.secondaire + membre * ligne.pasSecondaire;
    const std::string nom = Numerote(ligne.nom, membre + 1);
    switch (ligne.genre)
    {
    case Genre::Bouton:
    {
        auto bouton = std::make_unique<AKnob>(StyleBouton(ligne.style), instrument_, index, kSans, true);
        if (ligne.nom != nullptr)
            bouton->setName(nom);
        return bouton;
    }
    case Genre::BoutonDouble:
    {
        auto bouton = std::make_unique<ADoubleKnob>(StyleBouton(ligne.style), instrument_, index, secondaire, true);
        if (ligne.nom != nullptr)
            bouton->setName(nom);
        return bouton;
    }
    case Genre::Interrupteur:
        return std::make_unique<ASwitch>(StyleInterrupteur(ligne.style), instrument_, index, true);
    case Genre::Selecteur:
        return std::make_unique<ASelect>(styleSelecteur_.get(), instrument_, index, ligne.liste->textes,
                                         ligne.liste->taille);
    case Genre::Lampe:
    {
        auto lampe = std::make_unique<ALamp>(&styleLampe_);
        // Lamps are filed by the line's index so that idle can find them by lamp number.
        lampes_[index] = lampe.get();
        return lampe;
    }
    case Genre::Entree:
        return std::make_unique<ACableInput>(Gui()->getConnectorStyle(ligne.style.numero), instrument_, index, nom,
                                             ligne.connexion);
    case Genre::EntreeModulation:
        return std::make_unique<AModulationInput>(Gui()->getConnectorStyle(ligne.style.numero), instrument_, index,
                                                  secondaire, nom, ligne.connexion);
    case Genre::Sortie:
        return std::make_unique<ACableOutput>(Gui()->getConnectorStyle(ligne.style.numero), instrument_, index, nom,
                                              ligne.connexion);
    }
    // Reached only for a genre the switch does not list.
    return nullptr;
}

void ZelkDesignPanel::Place(AComponent& c, const Ligne& ligne, int membre)
{
    // A per-member abscissa table wins over the regular step; e.g. x 20 with a step of 30 puts
    // member 2 at 80.
    const int x = ligne.abscisses != nullptr ? ligne.abscisses[membre] : ligne.position.x + membre * ligne.pasAbscisse;
    Limite(ligne.position, c, x);
}

void ZelkDesignPanel::deleteComponents()
{
    // The manager keeps plain pointers: it must forget a jack before the
    // jack goes, or its next menu or cable rebuild reads freed memory.
    if (connexions_ != nullptr)
        for (ACable* jack : jacks_)
        {
            if (auto* entree = dynamic_cast<ACableInput*>(jack))
                connexions_->unregisterInputConnector(entree);
            else if (auto* sortie = dynamic_cast<ACableOutput*>(jack))
                connexions_->unregisterOutputConnector(sortie);
        }
    jacks_.clear();
    // Controls leave the container before composants_ frees them, so the container never holds a
    // deleted pointer. pop_back frees them in reverse build order.
    removeAllComponents();
    while (!composants_.empty())
        composants_.pop_back();
}

void ZelkDesignPanel::idle()
{
    // The counter is tested before it is incremented: it reaches 11 on the twelfth pass, which
    // passes the test (11 > 10) and resets it to 0.
    if (compteurIdle_++ > kPassesReconstruction - 2)
    {
        compteurIdle_ = 0;
        ZelkGuiInterface* gui = Gui();
        if (gui != nullptr && gui->getCableSetView() != nullptr && connexions_ != nullptr)
            connexions_->buildCables(gui->getCableSetView());
    }
    lampes_[kLampeLfo2]->setValue(instrument_->getLfoStatus(1) != 0 ? 1 : 0);
    lampes_[kLampeEntreeGauche]->setValue(instrument_->getAudioInStatus(0) != 0 ? 1 : 0);
    lampes_[kLampeEntreeDroite]->setValue(instrument_->getAudioInStatus(1) != 0 ? 1 : 0);
    APanel::idle();
}

AComponent* ZelkDesignPanel::ComposantA(int x, int y)
{
    // Converts frame coordinates to this page's own coordinates before the lookup.
    return getComponentAt(x - getAbsolutePosX(true), y - getAbsolutePosY(true));
}

ACableOutput* ZelkDesignPanel::getOutputConnector(int x, int y)
{
    AComponent* c = ComposantA(x, y);
    // The component type code is checked before the static_cast, so a knob under the point yields
    // null.
    return c != nullptr && c->getComponentType() == kTypeSortieCable ? static_cast<ACableOutput*>(c) : nullptr;
}

ACableInput* ZelkDesignPanel::getInputConnector(int x, int y)
{
    AComponent* c = ComposantA(x, y);
    return c != nullptr && c->getComponentType() == kTypeEntreeCable ? static_cast<ACableInput*>(c) : nullptr;
}
