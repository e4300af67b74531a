#pragma once
#include <memory>
#include <string>
#include <vector>

#include "AKnobStyle.h"
#include "APanel.h"
#include "ASwitchStyle.h"
#include "InventaireConception.h"

class ACable;
class ACableInput;
class ACableOutput;
class ALamp;
class CableConnectionManager;
class ZelkGuiInterface;
class ZelkInterface;
struct ASelectStyle;

// The middle page of the editor: the two racks of exchangeable modules, the
// three oscillator banks with their drivers, the mixer, the two output
// amplifiers, LFO 2 and the fixed jacks. Everything is placed once, at
// construction, from the page's inventory; the page never adds, removes or
// moves a control afterwards. The sync and trigger outputs of the
// oscillators, LFOs, sequencer and amplifier envelopes are registered with
// the connection manager, so the connection menus offer them, but are never
// drawn. GUI thread only.
class ZelkDesignPanel : public APanel
{
public:
    explicit ZelkDesignPanel(ZelkInterface* instrument);
    // The page owns what it creates: jacks leave the connection manager and
    // every control leaves the container before it is deleted.
    ~ZelkDesignPanel() override;
    ZelkDesignPanel(const ZelkDesignPanel&) = delete;
    ZelkDesignPanel& operator=(const ZelkDesignPanel&) = delete;

    // Rebuilds the cables every 12th pass when a cable view exists, and
    // lights the LFO 2 and host-input lamps.
    void idle() override;

    // The jack at a point of the frame, found through the racks too; null
    // when the deepest component there is not a jack of that direction.
    ACableOutput* getOutputConnector(int x, int y);
    ACableInput* getInputConnector(int x, int y);

    // The idle passes after which the cables are rebuilt.
    static constexpr int kPassesReconstruction = 12;

private:
    void build();
    void CreeStyles();
    void CreeGroupe(const inventaireConception::Groupe& groupe);
    std::unique_ptr<AComponent> Cree(const inventaireConception::Ligne& ligne, int membre);
    void Place(AComponent& c, const inventaireConception::Ligne& ligne, int membre);
    AKnobStyle* StyleBouton(inventaireConception::Style s);
    ASwitchStyle* StyleInterrupteur(inventaireConception::Style s);
    void deleteComponents();
    ZelkGuiInterface* Gui() const;
    AComponent* ComposantA(int x, int y);

    ZelkInterface* instrument_;
    CableConnectionManager* connexions_;
    AKnobStyle stylesBoutons_[inventaireConception::kNbrStylesBoutons];
    ASwitchStyle stylesInterrupteurs_[inventaireConception::kNbrStylesInterrupteurs];
    ASwitchStyle styleLampe_;
    std::unique_ptr<ASelectStyle> styleSelecteur_;
    // Every control and jack in build order, the hidden jacks included.
    std::vector<std::unique_ptr<AComponent>> composants_;
    // The jacks registered with the connection manager.
    std::vector<ACable*> jacks_;
    ALamp* lampes_[inventaireConception::kNbrLampes] = {};
    int compteurIdle_ = 0;
};
