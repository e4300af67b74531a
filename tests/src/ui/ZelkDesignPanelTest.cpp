// The design page on the real plug-in: every control and jack it builds and
// registers, a bank driver's knob reaching its three oscillators, and the
// page's idle work.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
#include "CBitmap.h"
#include "COptionMenu.h"
#include "CableSetView.h"
#include "GuiUtilities.h"
#include "KorvanerZelk.h"
#include "MenusOptions.h"
#include "Rack1U.h"
#include "Rack2U.h"
#include "ZelkConnectionManager.h"
#include "ZelkDesignPanel.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"

namespace
{
// The images live while an editor is registered.
struct Inscription
{
    // Registers the images for as long as an instance lives. As the first member of Conception it
    // is built before the page and destroyed after it.
    Inscription() { BitmapManager::regist(); }
    ~Inscription() { BitmapManager::unregist(); }
};

// The page, with its container's list in view.
class PageVue : public ZelkDesignPanel
{
public:
    using ZelkDesignPanel::ZelkDesignPanel;
    // Exposes the container's children in the order they were added, which the rack check depends
    // on.
    const std::vector<AComponent*>& enfants() const { return children_; }
};

// One control or jack as the user meets it. Hidden jacks have no place
// (x and y -1) and keep the size of their look.
struct Rangee
{
    // The class the widget was recognised as by Decrit, or "?" when none matched.
    std::string genre;
    // The main parameter: the connection parameter for jacks, the index for selects, and -1 for
    // lamps.
    int index;
    // The second parameter: the fine index of a double knob, the amount parameter of a modulation
    // input, the secondary index of a knob, or -1.
    int secondaire;
    int x, y, largeur, hauteur;
    // Resource id of the style's image, or 0 when there is none.
    int bitmap;
    std::string nom;       // jack name, knob name or the entries of a select
    std::string categorie; // jacks
    int saveur;            // outputs
    int type;              // jacks: 1 signal, 2 trigger, 4 sync
};

// Turns a row into one line holding every field, so two rows match only if they agree in all of
// them. The first row prints as: AKnob 932/-1 at (29, 306, 52, 51) image 6010 "Osc Driver 1
// Frequency" [] flavor 0 type 0.
std::string Texte(const Rangee& r)
{
    return r.genre + " " + std::to_string(r.index) + "/" + std::to_string(r.secondaire) + " at (" +
           std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.largeur) + ", " +
           std::to_string(r.hauteur) + ") image " + std::to_string(r.bitmap) + " \"" + r.nom + "\" [" + r.categorie +
           "] flavor " + std::to_string(r.saveur) + " type " + std::to_string(r.type);
}

// Typed from the page's description, member by member.
const Rangee kAttendu[] = {
    {"AKnob", 932, -1, 29, 306, 52, 51, 6010, "Osc Driver 1 Frequency", "", 0, 0},
    {"AKnob", 974, -1, 270, 306, 52, 51, 6010, "Osc Driver 2 Frequency", "", 0, 0},
    {"AKnob", 1016, -1, 510, 306, 52, 51, 6010, "Osc Driver 3 Frequency", "", 0, 0},
    {"ADoubleKnob", 64, 62, 89, 306, 50, 50, 6011, "Osc 1 Tune", "", 0, 0},
    {"ADoubleKnob", 75, 73, 150, 306, 50, 50, 6011, "Osc 2 Tune", "", 0, 0},
    {"ADoubleKnob", 86, 84, 210, 306, 50, 50, 6011, "Osc 3 Tune", "", 0, 0},
    {"ADoubleKnob", 97, 95, 330, 306, 50, 50, 6011, "Osc 4 Tune", "", 0, 0},
    {"ADoubleKnob", 108, 106, 390, 306, 50, 50, 6011, "Osc 5 Tune", "", 0, 0},
    {"ADoubleKnob", 119, 117, 450, 306, 50, 50, 6011, "Osc 6 Tune", "", 0, 0},
    {"ADoubleKnob", 130, 128, 570, 306, 50, 50, 6011, "Osc 7 Tune", "", 0, 0},
    {"ADoubleKnob", 141, 139, 630, 306, 50, 50, 6011, "Osc 8 Tune", "", 0, 0},
    {"ADoubleKnob", 152, 150, 690, 306, 50, 50, 6011, "Osc 9 Tune", "", 0, 0},
    {"AKnob", 391, -1, 89, 367, 53, 41, 6012, "", "", 0, 0},
    {"AKnob", 392, -1, 149, 367, 53, 41, 6012, "", "", 0, 0},
    {"AKnob", 393, -1, 209, 367, 53, 41, 6012, "", "", 0, 0},
    {"AKnob", 394, -1, 330, 367, 53, 41, 6012, "", "", 0, 0},
    {"AKnob", 395, -1, 390, 367, 53, 41, 6012, "", "", 0, 0},
    {"AKnob", 396, -1, 450, 367, 53, 41, 6012, "", "", 0, 0},
    {"AKnob", 397, -1, 570, 367, 53, 41, 6012, "", "", 0, 0},
    {"AKnob", 398, -1, 630, 367, 53, 41, 6012, "", "", 0, 0},
    {"AKnob", 399, -1, 690, 367, 53, 41, 6012, "", "", 0, 0},
    {"AKnob", 0, -1, 871, 294, 49, 43, 6022, "", "", 0, 0},
    {"AKnob", 8, -1, 932, 294, 49, 43, 6022, "", "", 0, 0},
    {"AKnob", 2, -1, 871, 337, 49, 43, 6022, "", "", 0, 0},
    {"AKnob", 10, -1, 932, 337, 49, 43, 6022, "", "", 0, 0},
    {"AKnob", 5, -1, 874, 425, 44, 39, 6023, "", "", 0, 0},
    {"AKnob", 13, -1, 935, 425, 44, 39, 6023, "", "", 0, 0},
    {"AKnob", 3, -1, 872, 380, 49, 43, 6022, "", "", 0, 0},
    {"AKnob", 11, -1, 933, 380, 49, 43, 6022, "", "", 0, 0},
    {"AKnob", 1, -1, 873, 468, 26, 25, 6024, "", "", 0, 0},
    {"AKnob", 9, -1, 933, 468, 26, 25, 6024, "", "", 0, 0},
    {"AKnob", 4, -1, 899, 468, 26, 25, 6024, "", "", 0, 0},
    {"AKnob", 12, -1, 959, 468, 26, 25, 6024, "", "", 0, 0},
    {"AKnob", 161, -1, 899, 524, 26, 25, 6024, "", "", 0, 0},
    {"AKnob", 162, -1, 959, 524, 26, 25, 6024, "", "", 0, 0},
    {"AKnob", 6, -1, 874, 569, 49, 43, 6022, "", "", 0, 0},
    {"AKnob", 14, -1, 934, 569, 49, 43, 6022, "", "", 0, 0},
    {"AKnob", 230, -1, 814, 311, 46, 45, 6003, "", "", 0, 0},
    {"AKnob", 934, -1, 31, 386, 46, 45, 6003, "", "", 0, 0},
    {"AKnob", 976, -1, 272, 386, 46, 45, 6003, "", "", 0, 0},
    {"AKnob", 1018, -1, 513, 386, 46, 45, 6003, "", "", 0, 0},
    {"ASwitch", 386, -1, 760, 325, 44, 26, 4004, "", "", 0, 0},
    {"AKnob", 232, -1, 818, 372, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 231, -1, 771, 429, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 233, -1, 818, 429, 44, 42, 6001, "", "", 0, 0},
    {"ACableInput", 664, -1, 66, 528, 19, 19, 9000, "In 1", "Mixer", 0, 1},
    {"AModulationInput", 680, 206, 54, 592, 19, 19, 9002, "Mod 1", "Mixer", 0, 1},
    {"ACableOutput", 57, -1, 78, 592, 19, 19, 9000, "Out 1", "Mixer", 4, 1},
    {"ACableInput", 665, -1, 116, 528, 19, 19, 9000, "In 2", "Mixer", 0, 1},
    {"AModulationInput", 681, 207, 104, 592, 19, 19, 9002, "Mod 2", "Mixer", 0, 1},
    {"ACableOutput", 58, -1, 128, 592, 19, 19, 9000, "Out 2", "Mixer", 4, 1},
    {"ACableInput", 666, -1, 166, 528, 19, 19, 9000, "In 3", "Mixer", 0, 1},
    {"AModulationInput", 682, 208, 154, 592, 19, 19, 9002, "Mod 3", "Mixer", 0, 1},
    {"ACableOutput", 59, -1, 178, 592, 19, 19, 9000, "Out 3", "Mixer", 4, 1},
    {"ACableInput", 667, -1, 216, 528, 19, 19, 9000, "In 4", "Mixer", 0, 1},
    {"AModulationInput", 683, 209, 204, 592, 19, 19, 9002, "Mod 4", "Mixer", 0, 1},
    {"ACableOutput", 60, -1, 228, 592, 19, 19, 9000, "Out 4", "Mixer", 4, 1},
    {"ACableInput", 668, -1, 266, 528, 19, 19, 9000, "In 5", "Mixer", 0, 1},
    {"AModulationInput", 684, 210, 254, 592, 19, 19, 9002, "Mod 5", "Mixer", 0, 1},
    {"ACableOutput", 61, -1, 278, 592, 19, 19, 9000, "Out 5", "Mixer", 4, 1},
    {"ACableInput", 669, -1, 316, 528, 19, 19, 9000, "In 6", "Mixer", 0, 1},
    {"AModulationInput", 685, 211, 304, 592, 19, 19, 9002, "Mod 6", "Mixer", 0, 1},
    {"ACableOutput", 62, -1, 328, 592, 19, 19, 9000, "Out 6", "Mixer", 4, 1},
    {"ACableInput", 670, -1, 366, 528, 19, 19, 9000, "In 7", "Mixer", 0, 1},
    {"AModulationInput", 686, 212, 354, 592, 19, 19, 9002, "Mod 7", "Mixer", 0, 1},
    {"ACableOutput", 63, -1, 378, 592, 19, 19, 9000, "Out 7", "Mixer", 4, 1},
    {"ACableInput", 671, -1, 416, 528, 19, 19, 9000, "In 8", "Mixer", 0, 1},
    {"AModulationInput", 687, 213, 404, 592, 19, 19, 9002, "Mod 8", "Mixer", 0, 1},
    {"ACableOutput", 64, -1, 428, 592, 19, 19, 9000, "Out 8", "Mixer", 4, 1},
    {"ACableInput", 672, -1, 466, 528, 19, 19, 9000, "In 9", "Mixer", 0, 1},
    {"AModulationInput", 688, 214, 454, 592, 19, 19, 9002, "Mod 9", "Mixer", 0, 1},
    {"ACableOutput", 65, -1, 478, 592, 19, 19, 9000, "Out 9", "Mixer", 4, 1},
    {"ACableInput", 673, -1, 516, 528, 19, 19, 9000, "In 10", "Mixer", 0, 1},
    {"AModulationInput", 689, 215, 504, 592, 19, 19, 9002, "Mod 10", "Mixer", 0, 1},
    {"ACableOutput", 66, -1, 528, 592, 19, 19, 9000, "Out 10", "Mixer", 4, 1},
    {"ACableInput", 674, -1, 566, 528, 19, 19, 9000, "In 11", "Mixer", 0, 1},
    {"AModulationInput", 690, 216, 554, 592, 19, 19, 9002, "Mod 11", "Mixer", 0, 1},
    {"ACableOutput", 67, -1, 578, 592, 19, 19, 9000, "Out 11", "Mixer", 4, 1},
    {"ACableInput", 675, -1, 616, 528, 19, 19, 9000, "In 12", "Mixer", 0, 1},
    {"AModulationInput", 691, 217, 604, 592, 19, 19, 9002, "Mod 12", "Mixer", 0, 1},
    {"ACableOutput", 68, -1, 628, 592, 19, 19, 9000, "Out 12", "Mixer", 4, 1},
    {"ACableInput", 676, -1, 666, 528, 19, 19, 9000, "In 13", "Mixer", 0, 1},
    {"AModulationInput", 692, 218, 654, 592, 19, 19, 9002, "Mod 13", "Mixer", 0, 1},
    {"ACableOutput", 69, -1, 678, 592, 19, 19, 9000, "Out 13", "Mixer", 4, 1},
    {"ACableInput", 677, -1, 716, 528, 19, 19, 9000, "In 14", "Mixer", 0, 1},
    {"AModulationInput", 693, 219, 704, 592, 19, 19, 9002, "Mod 14", "Mixer", 0, 1},
    {"ACableOutput", 70, -1, 728, 592, 19, 19, 9000, "Out 14", "Mixer", 4, 1},
    {"ACableInput", 678, -1, 766, 528, 19, 19, 9000, "In 15", "Mixer", 0, 1},
    {"AModulationInput", 694, 220, 754, 592, 19, 19, 9002, "Mod 15", "Mixer", 0, 1},
    {"ACableOutput", 71, -1, 778, 592, 19, 19, 9000, "Out 15", "Mixer", 4, 1},
    {"ACableInput", 679, -1, 816, 528, 19, 19, 9000, "In 16", "Mixer", 0, 1},
    {"AModulationInput", 695, 221, 804, 592, 19, 19, 9002, "Mod 16", "Mixer", 0, 1},
    {"ACableOutput", 72, -1, 828, 592, 19, 19, 9000, "Out 16", "Mixer", 4, 1},
    {"ACableOutput", 2, -1, 116, 422, 19, 19, 9000, "Osc 1 SIN", "Osc", 1, 1},
    {"ACableOutput", 3, -1, 116, 443, 19, 19, 9000, "Osc 1 TRI", "Osc", 1, 1},
    {"ACableOutput", 0, -1, 116, 464, 19, 19, 9000, "Osc 1 SAW", "Osc", 1, 1},
    {"ACableOutput", 1, -1, 116, 485, 19, 19, 9000, "Osc 1 SQR", "Osc", 1, 1},
    {"ACableOutput", 7, -1, 176, 422, 19, 19, 9000, "Osc 2 SIN", "Osc", 1, 1},
    {"ACableOutput", 8, -1, 176, 443, 19, 19, 9000, "Osc 2 TRI", "Osc", 1, 1},
    {"ACableOutput", 5, -1, 176, 464, 19, 19, 9000, "Osc 2 SAW", "Osc", 1, 1},
    {"ACableOutput", 6, -1, 176, 485, 19, 19, 9000, "Osc 2 SQR", "Osc", 1, 1},
    {"ACableOutput", 12, -1, 236, 422, 19, 19, 9000, "Osc 3 SIN", "Osc", 1, 1},
    {"ACableOutput", 13, -1, 236, 443, 19, 19, 9000, "Osc 3 TRI", "Osc", 1, 1},
    {"ACableOutput", 10, -1, 236, 464, 19, 19, 9000, "Osc 3 SAW", "Osc", 1, 1},
    {"ACableOutput", 11, -1, 236, 485, 19, 19, 9000, "Osc 3 SQR", "Osc", 1, 1},
    {"ACableOutput", 17, -1, 357, 422, 19, 19, 9000, "Osc 4 SIN", "Osc", 1, 1},
    {"ACableOutput", 18, -1, 357, 443, 19, 19, 9000, "Osc 4 TRI", "Osc", 1, 1},
    {"ACableOutput", 15, -1, 357, 464, 19, 19, 9000, "Osc 4 SAW", "Osc", 1, 1},
    {"ACableOutput", 16, -1, 357, 485, 19, 19, 9000, "Osc 4 SQR", "Osc", 1, 1},
    {"ACableOutput", 22, -1, 417, 422, 19, 19, 9000, "Osc 5 SIN", "Osc", 1, 1},
    {"ACableOutput", 23, -1, 417, 443, 19, 19, 9000, "Osc 5 TRI", "Osc", 1, 1},
    {"ACableOutput", 20, -1, 417, 464, 19, 19, 9000, "Osc 5 SAW", "Osc", 1, 1},
    {"ACableOutput", 21, -1, 417, 485, 19, 19, 9000, "Osc 5 SQR", "Osc", 1, 1},
    {"ACableOutput", 27, -1, 477, 422, 19, 19, 9000, "Osc 6 SIN", "Osc", 1, 1},
    {"ACableOutput", 28, -1, 477, 443, 19, 19, 9000, "Osc 6 TRI", "Osc", 1, 1},
    {"ACableOutput", 25, -1, 477, 464, 19, 19, 9000, "Osc 6 SAW", "Osc", 1, 1},
    {"ACableOutput", 26, -1, 477, 485, 19, 19, 9000, "Osc 6 SQR", "Osc", 1, 1},
    {"ACableOutput", 32, -1, 597, 422, 19, 19, 9000, "Osc 7 SIN", "Osc", 1, 1},
    {"ACableOutput", 33, -1, 597, 443, 19, 19, 9000, "Osc 7 TRI", "Osc", 1, 1},
    {"ACableOutput", 30, -1, 597, 464, 19, 19, 9000, "Osc 7 SAW", "Osc", 1, 1},
    {"ACableOutput", 31, -1, 597, 485, 19, 19, 9000, "Osc 7 SQR", "Osc", 1, 1},
    {"ACableOutput", 37, -1, 658, 422, 19, 19, 9000, "Osc 8 SIN", "Osc", 1, 1},
    {"ACableOutput", 38, -1, 658, 443, 19, 19, 9000, "Osc 8 TRI", "Osc", 1, 1},
    {"ACableOutput", 35, -1, 658, 464, 19, 19, 9000, "Osc 8 SAW", "Osc", 1, 1},
    {"ACableOutput", 36, -1, 658, 485, 19, 19, 9000, "Osc 8 SQR", "Osc", 1, 1},
    {"ACableOutput", 42, -1, 718, 422, 19, 19, 9000, "Osc 9 SIN", "Osc", 1, 1},
    {"ACableOutput", 43, -1, 718, 443, 19, 19, 9000, "Osc 9 TRI", "Osc", 1, 1},
    {"ACableOutput", 40, -1, 718, 464, 19, 19, 9000, "Osc 9 SAW", "Osc", 1, 1},
    {"ACableOutput", 41, -1, 718, 485, 19, 19, 9000, "Osc 9 SQR", "Osc", 1, 1},
    {"ACableOutput", 4, -1, -1, -1, 19, 19, 9000, "Osc 1 sync", "Osc", 1, 4},
    {"ACableOutput", 9, -1, -1, -1, 19, 19, 9000, "Osc 2 sync", "Osc", 1, 4},
    {"ACableOutput", 14, -1, -1, -1, 19, 19, 9000, "Osc 3 sync", "Osc", 1, 4},
    {"ACableOutput", 19, -1, -1, -1, 19, 19, 9000, "Osc 4 sync", "Osc", 1, 4},
    {"ACableOutput", 24, -1, -1, -1, 19, 19, 9000, "Osc 5 sync", "Osc", 1, 4},
    {"ACableOutput", 29, -1, -1, -1, 19, 19, 9000, "Osc 6 sync", "Osc", 1, 4},
    {"ACableOutput", 34, -1, -1, -1, 19, 19, 9000, "Osc 7 sync", "Osc", 1, 4},
    {"ACableOutput", 39, -1, -1, -1, 19, 19, 9000, "Osc 8 sync", "Osc", 1, 4},
    {"ACableOutput", 44, -1, -1, -1, 19, 19, 9000, "Osc 9 sync", "Osc", 1, 4},
    {"ACableInput", 595, -1, 90, 442, 21, 21, 9003, "Osc 1 synchro", "Osc", 0, 4},
    {"AModulationInput", 591, 68, 91, 464, 20, 20, 9002, "Osc 1 FM 1", "Osc", 0, 1},
    {"AModulationInput", 592, 69, 91, 485, 20, 20, 9002, "Osc 1 FM 2", "Osc", 0, 1},
    {"ACableInput", 603, -1, 151, 442, 21, 21, 9003, "Osc 2 synchro", "Osc", 0, 4},
    {"AModulationInput", 599, 79, 152, 464, 20, 20, 9002, "Osc 2 FM 1", "Osc", 0, 1},
    {"AModulationInput", 600, 80, 152, 485, 20, 20, 9002, "Osc 2 FM 2", "Osc", 0, 1},
    {"ACableInput", 611, -1, 211, 442, 21, 21, 9003, "Osc 3 synchro", "Osc", 0, 4},
    {"AModulationInput", 607, 90, 212, 464, 20, 20, 9002, "Osc 3 FM 1", "Osc", 0, 1},
    {"AModulationInput", 608, 91, 212, 485, 20, 20, 9002, "Osc 3 FM 2", "Osc", 0, 1},
    {"ACableInput", 619, -1, 332, 442, 21, 21, 9003, "Osc 4 synchro", "Osc", 0, 4},
    {"AModulationInput", 615, 101, 333, 464, 20, 20, 9002, "Osc 4 FM 1", "Osc", 0, 1},
    {"AModulationInput", 616, 102, 333, 485, 20, 20, 9002, "Osc 4 FM 2", "Osc", 0, 1},
    {"ACableInput", 627, -1, 392, 442, 21, 21, 9003, "Osc 5 synchro", "Osc", 0, 4},
    {"AModulationInput", 623, 112, 393, 464, 20, 20, 9002, "Osc 5 FM 1", "Osc", 0, 1},
    {"AModulationInput", 624, 113, 393, 485, 20, 20, 9002, "Osc 5 FM 2", "Osc", 0, 1},
    {"ACableInput", 635, -1, 452, 442, 21, 21, 9003, "Osc 6 synchro", "Osc", 0, 4},
    {"AModulationInput", 631, 123, 453, 464, 20, 20, 9002, "Osc 6 FM 1", "Osc", 0, 1},
    {"AModulationInput", 632, 124, 453, 485, 20, 20, 9002, "Osc 6 FM 2", "Osc", 0, 1},
    {"ACableInput", 643, -1, 572, 442, 21, 21, 9003, "Osc 7 synchro", "Osc", 0, 4},
    {"AModulationInput", 639, 134, 573, 464, 20, 20, 9002, "Osc 7 FM 1", "Osc", 0, 1},
    {"AModulationInput", 640, 135, 573, 485, 20, 20, 9002, "Osc 7 FM 2", "Osc", 0, 1},
    {"ACableInput", 651, -1, 633, 442, 21, 21, 9003, "Osc 8 synchro", "Osc", 0, 4},
    {"AModulationInput", 647, 145, 634, 464, 20, 20, 9002, "Osc 8 FM 1", "Osc", 0, 1},
    {"AModulationInput", 648, 146, 634, 485, 20, 20, 9002, "Osc 8 FM 2", "Osc", 0, 1},
    {"ACableInput", 659, -1, 693, 442, 21, 21, 9003, "Osc 9 synchro", "Osc", 0, 4},
    {"AModulationInput", 655, 156, 694, 464, 20, 20, 9002, "Osc 9 FM 1", "Osc", 0, 1},
    {"AModulationInput", 656, 157, 694, 485, 20, 20, 9002, "Osc 9 FM 2", "Osc", 0, 1},
    {"AModulationInput", 937, 940, 30, 436, 20, 20, 9002, "Driver 1 FM 1", "Osc", 0, 1},
    {"AModulationInput", 938, 941, 30, 457, 20, 20, 9002, "Driver 1 FM 2", "Osc", 0, 1},
    {"AModulationInput", 939, 942, 30, 478, 20, 20, 9002, "Driver 1 FM 3", "Osc", 0, 1},
    {"AModulationInput", 935, 943, 57, 436, 20, 20, 9002, "Driver 1 PWM 1", "Osc", 0, 1},
    {"AModulationInput", 936, 944, 57, 457, 20, 20, 9002, "Driver 1 PWM 2", "Osc", 0, 1},
    {"AModulationInput", 979, 982, 272, 436, 20, 20, 9002, "Driver 2 FM 1", "Osc", 0, 1},
    {"AModulationInput", 980, 983, 272, 457, 20, 20, 9002, "Driver 2 FM 2", "Osc", 0, 1},
    {"AModulationInput", 981, 984, 272, 478, 20, 20, 9002, "Driver 2 FM 3", "Osc", 0, 1},
    {"AModulationInput", 977, 985, 299, 436, 20, 20, 9002, "Driver 2 PWM 1", "Osc", 0, 1},
    {"AModulationInput", 978, 986, 299, 457, 20, 20, 9002, "Driver 2 PWM 2", "Osc", 0, 1},
    {"AModulationInput", 1021, 1024, 513, 436, 20, 20, 9002, "Driver 3 FM 1", "Osc", 0, 1},
    {"AModulationInput", 1022, 1025, 513, 457, 20, 20, 9002, "Driver 3 FM 2", "Osc", 0, 1},
    {"AModulationInput", 1023, 1026, 513, 478, 20, 20, 9002, "Driver 3 FM 3", "Osc", 0, 1},
    {"AModulationInput", 1019, 1027, 539, 436, 20, 20, 9002, "Driver 3 PWM 1", "Osc", 0, 1},
    {"AModulationInput", 1020, 1028, 539, 457, 20, 20, 9002, "Driver 3 PWM 2", "Osc", 0, 1},
    {"ACableOutput", 84, -1, 45, 646, 19, 19, 9000, "Velocity", "Keyboard", 5, 1},
    {"ACableOutput", 85, -1, 91, 646, 19, 19, 9000, "After Touch", "Keyboard", 5, 1},
    {"ACableOutput", 83, -1, 137, 646, 19, 19, 9000, "Modulation Wheel", "Keyboard", 5, 1},
    {"ACableOutput", 73, -1, 203, 646, 19, 19, 9000, "Keyboard follow 1", "Keyboard", 5, 1},
    {"ACableOutput", 74, -1, 226, 646, 19, 19, 9000, "Keyboard follow 2", "Keyboard", 5, 1},
    {"ACableOutput", 75, -1, 249, 646, 19, 19, 9000, "Keyboard follow 3", "Keyboard", 5, 1},
    {"ACableOutput", 76, -1, 272, 646, 19, 19, 9000, "Keyboard follow 4", "Keyboard", 5, 1},
    {"ACableOutput", 104, -1, 338, 646, 19, 19, 9000, "Sequencer output 1", "Sequencer", 5, 1},
    {"ACableOutput", 105, -1, 361, 646, 19, 19, 9000, "Sequencer output 2", "Sequencer", 5, 1},
    {"ACableOutput", 106, -1, 384, 646, 19, 19, 9000, "Sequencer output 3", "Sequencer", 5, 1},
    {"ACableOutput", 107, -1, 407, 646, 19, 19, 9000, "Sequencer output 4", "Sequencer", 5, 1},
    {"ACableOutput", 117, -1, 503, 646, 19, 19, 9000, "Joystick 1 X", "Keyboard", 5, 1},
    {"ACableOutput", 118, -1, 526, 646, 19, 19, 9000, "Joystick 1 Y", "Keyboard", 5, 1},
    {"ACableOutput", 119, -1, 549, 646, 19, 19, 9000, "Joystick 2 X", "Keyboard", 5, 1},
    {"ACableOutput", 120, -1, 572, 646, 19, 19, 9000, "Joystick 2 Y", "Keyboard", 5, 1},
    {"AModulationInput", 754, 242, 430, 646, 20, 20, 9002, "Sequencer FM", "Sequencer", 0, 1},
    {"ACableOutput", 99, -1, 754, 486, 19, 19, 9000, "SIN", "LFO 2", 3, 1},
    {"ACableOutput", 102, -1, 776, 486, 19, 19, 9000, "TRI", "LFO 2", 3, 1},
    {"ACableOutput", 100, -1, 798, 486, 19, 19, 9000, "SAW", "LFO 2", 3, 1},
    {"ACableOutput", 101, -1, 820, 486, 19, 19, 9000, "SQR", "LFO 2", 3, 1},
    {"ACableOutput", 103, -1, 842, 486, 19, 19, 9000, "S&H", "LFO 2", 3, 1},
    {"ACableInput", 660, -1, 901, 552, 19, 19, 9000, "Input", "VCA 1", 0, 1},
    {"ACableInput", 661, -1, 962, 552, 19, 19, 9000, "Input", "VCA 2", 0, 1},
    {"AModulationInput", 662, 7, 875, 552, 20, 20, 9002, "Mod", "VCA 1", 0, 1},
    {"AModulationInput", 663, 15, 935, 552, 20, 20, 9002, "Mod", "VCA 2", 0, 1},
    {"ACableOutput", 49, -1, 902, 498, 19, 19, 9000, "Out", "VCA 1", 5, 1},
    {"ACableOutput", 50, -1, 962, 498, 19, 19, 9000, "Out", "VCA 2", 5, 1},
    {"AModulationInput", 716, 234, 772, 383, 20, 20, 9002, "FM", "LFO 2", 0, 1},
    {"AModulationInput", 717, 235, 751, 442, 20, 20, 9002, "PWM", "LFO 2", 0, 1},
    {"ACableInput", 699, -1, 875, 498, 21, 21, 9001, "Envelope VCA 1", "Trigg", 0, 2},
    {"ACableInput", 700, -1, 935, 498, 21, 21, 9001, "Envelope VCA 2", "Trigg", 0, 2},
    {"ACableOutput", 121, -1, -1, -1, 21, 21, 9001, "External Sequencer Start", "External Sequencer", 5, 2},
    {"ACableOutput", 122, -1, -1, -1, 21, 21, 9001, "External Sequencer Stop", "External Sequencer", 5, 2},
    {"ACableOutput", 123, -1, -1, -1, 21, 21, 9001, "LFO 1 sync", "LFO 1", 5, 2},
    {"ACableOutput", 124, -1, -1, -1, 21, 21, 9001, "LFO 2 sync", "LFO 2", 5, 2},
    {"ACableOutput", 125, -1, -1, -1, 21, 21, 9001, "Osc 1 sync", "Oscillator", 5, 2},
    {"ACableOutput", 126, -1, -1, -1, 21, 21, 9001, "Osc 2 sync", "Oscillator", 5, 2},
    {"ACableOutput", 127, -1, -1, -1, 21, 21, 9001, "Osc 3 sync", "Oscillator", 5, 2},
    {"ACableOutput", 128, -1, -1, -1, 21, 21, 9001, "Osc 4 sync", "Oscillator", 5, 2},
    {"ACableOutput", 129, -1, -1, -1, 21, 21, 9001, "Osc 5 sync", "Oscillator", 5, 2},
    {"ACableOutput", 130, -1, -1, -1, 21, 21, 9001, "Osc 6 sync", "Oscillator", 5, 2},
    {"ACableOutput", 131, -1, -1, -1, 21, 21, 9001, "Osc 7 sync", "Oscillator", 5, 2},
    {"ACableOutput", 132, -1, -1, -1, 21, 21, 9001, "Osc 8 sync", "Oscillator", 5, 2},
    {"ACableOutput", 133, -1, -1, -1, 21, 21, 9001, "Osc 9 sync", "Oscillator", 5, 2},
    {"ACableOutput", 134, -1, -1, -1, 21, 21, 9001, "VCA Envelope 1 end", "VCA Envelope", 5, 2},
    {"ACableOutput", 135, -1, -1, -1, 21, 21, 9001, "VCA Envelope 2 end", "VCA Envelope", 5, 2},
    {"ASwitch", 933, -1, 40, 363, 30, 15, 4005, "", "", 0, 0},
    {"ASwitch", 975, -1, 281, 363, 30, 15, 4005, "", "", 0, 0},
    {"ASwitch", 1017, -1, 521, 363, 30, 15, 4005, "", "", 0, 0},
    {"ASwitch", 400, -1, 89, 412, 22, 29, 4006, "", "", 0, 0},
    {"ASwitch", 401, -1, 150, 412, 22, 29, 4006, "", "", 0, 0},
    {"ASwitch", 402, -1, 210, 412, 22, 29, 4006, "", "", 0, 0},
    {"ASwitch", 403, -1, 331, 412, 22, 29, 4006, "", "", 0, 0},
    {"ASwitch", 404, -1, 391, 412, 22, 29, 4006, "", "", 0, 0},
    {"ASwitch", 405, -1, 451, 412, 22, 29, 4006, "", "", 0, 0},
    {"ASwitch", 406, -1, 571, 412, 22, 29, 4006, "", "", 0, 0},
    {"ASwitch", 407, -1, 632, 412, 22, 29, 4006, "", "", 0, 0},
    {"ASwitch", 408, -1, 692, 412, 22, 29, 4006, "", "", 0, 0},
    {"ASwitch", 526, -1, 93, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 527, -1, 143, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 528, -1, 193, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 529, -1, 243, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 530, -1, 293, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 531, -1, 343, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 532, -1, 393, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 533, -1, 443, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 534, -1, 493, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 535, -1, 543, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 536, -1, 593, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 537, -1, 643, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 538, -1, 693, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 539, -1, 743, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 540, -1, 793, 514, 15, 15, 4016, "", "", 0, 0},
    {"ASwitch", 557, -1, 93, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 558, -1, 143, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 559, -1, 193, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 560, -1, 243, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 561, -1, 293, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 562, -1, 343, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 563, -1, 393, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 564, -1, 443, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 565, -1, 493, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 566, -1, 543, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 567, -1, 593, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 568, -1, 643, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 569, -1, 693, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 570, -1, 743, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 571, -1, 793, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 572, -1, 843, 546, 15, 15, 4015, "", "", 0, 0},
    {"ASwitch", 541, -1, 93, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 542, -1, 143, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 543, -1, 193, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 544, -1, 243, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 545, -1, 293, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 546, -1, 343, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 547, -1, 393, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 548, -1, 443, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 549, -1, 493, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 550, -1, 543, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 551, -1, 593, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 552, -1, 643, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 553, -1, 693, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 554, -1, 743, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 555, -1, 793, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 556, -1, 843, 530, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 354, -1, 878, 527, 15, 15, 4014, "", "", 0, 0},
    {"ASwitch", 355, -1, 939, 527, 15, 15, 4014, "", "", 0, 0},
    {"AKnob", 190, -1, 53, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 191, -1, 103, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 192, -1, 153, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 193, -1, 203, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 194, -1, 253, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 195, -1, 303, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 196, -1, 353, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 197, -1, 403, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 198, -1, 453, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 199, -1, 503, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 200, -1, 553, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 201, -1, 603, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 202, -1, 653, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 203, -1, 703, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 204, -1, 753, 550, 44, 42, 6001, "", "", 0, 0},
    {"AKnob", 205, -1, 803, 550, 44, 42, 6001, "", "", 0, 0},
    {"ASelect", 930, -1, 35, 499, 18, 11, 4020, "LFO,No,K1,K2,K3,K4", "", 0, 0},
    {"ASelect", 931, -1, 54, 499, 18, 11, 4020, "No,S1,S2,S3,S4", "", 0, 0},
    {"ASelect", 972, -1, 277, 499, 18, 11, 4020, "LFO,No,K1,K2,K3,K4", "", 0, 0},
    {"ASelect", 973, -1, 296, 499, 18, 11, 4020, "No,S1,S2,S3,S4", "", 0, 0},
    {"ASelect", 1014, -1, 519, 499, 18, 11, 4020, "LFO,No,K1,K2,K3,K4", "", 0, 0},
    {"ASelect", 1015, -1, 538, 499, 18, 11, 4020, "No,S1,S2,S3,S4", "", 0, 0},
    {"ALamp", -1, -1, 773, 307, 17, 15, 5001, "", "", 0, 0},
    {"ASwitch", 356, -1, 612, 650, 30, 14, 4008, "", "", 0, 0},
    {"ACableOutput", 136, -1, 692, 646, 19, 19, 9000, "Ext Left", "Ext audio", 1, 1},
    {"ACableOutput", 137, -1, 751, 646, 19, 19, 9000, "Ext Right", "Ext audio", 1, 1},
    {"ACableOutput", 157, -1, 892, 646, 19, 19, 9000, "Out Kzr Left", "Ext audio", 1, 1},
    {"ACableOutput", 158, -1, 951, 646, 19, 19, 9000, "Out Kzr Right", "Ext audio", 1, 1},
    {"ALamp", -1, -1, 711, 647, 17, 15, 5001, "", "", 0, 0},
    {"ALamp", -1, -1, 770, 647, 17, 15, 5001, "", "", 0, 0},
};
} // namespace

namespace
{
// A knob left with the widget's default name was given none.
const std::string kKnobSansNom = "Unnamed knob";

// A style without an image counts as 0.
int NumeroImage(VSTGUI::CBitmap* b)
{
    return b != nullptr ? b->getResourceId() : 0;
}

// Position and size come from the jack itself, and the flavor is read only for outputs, so inputs
// keep 0. A jack with no container gets -1 for x and y but keeps its size; "Osc 1 sync" (output
// 4), for example, becomes (-1, -1, 19, 19).
Rangee Jack(const std::string& genre, ACable* j, int secondaire)
{
    Rangee r{genre, j->getParameter(), secondaire, j->getX(), j->getY(), j->getWidth(), j->getHeight(),
             NumeroImage(j->getStyle()->bitmap), j->getName(), j->getCatName(), 0, j->getKindFlags()};
    if (auto* s = dynamic_cast<ACableOutput*>(j))
        r.saveur = s->getFlavor();
    // Hidden jacks sit in no container, and kAttendu marks them with x and y of -1.
    if (j->getContainer() == nullptr)
        r.x = r.y = -1;
    return r;
}

// Describes one page child. The casts are tried from the most specific type down, and the first
// one that succeeds decides the row. A child of any other type becomes a "?" row, which no entry
// of kAttendu matches, so it is reported as "built:".
Rangee Decrit(AComponent* c)
{
    // Copies the component's bounds into the row for controls; jacks get theirs through Jack
    // instead.
    auto place = [c](Rangee r) {
        r.x = c->getX();
        r.y = c->getY();
        r.largeur = c->getWidth();
        r.hauteur = c->getHeight();
        return r;
    };
    if (auto* m = dynamic_cast<AModulationInput*>(c))
        return Jack("AModulationInput", m, m->getAmountParameter());
    if (auto* e = dynamic_cast<ACableInput*>(c))
        return Jack("ACableInput", e, -1);
    if (auto* s = dynamic_cast<ACableOutput*>(c))
        return Jack("ACableOutput", s, -1);
    if (auto* d = dynamic_cast<ADoubleKnob*>(c))
        return place({"ADoubleKnob", d->getParameterIndex(), d->getFineIndex(), 0, 0, 0, 0,
                      NumeroImage(d->getStyle()->bitmap), d->getName(), "", 0, 0});
    if (auto* b = dynamic_cast<AKnob*>(c))
        return place({"AKnob", b->getParameterIndex(), b->getSecondaryIndex(), 0, 0, 0, 0,
                      NumeroImage(b->getStyle()->bitmap), b->getName() == kKnobSansNom ? "" : b->getName(), "", 0, 0});
    if (auto* i = dynamic_cast<ASwitch*>(c))
        return place({"ASwitch", i->getParameterIndex(), -1, 0, 0, 0, 0, NumeroImage(i->getStyle()->bitmap), "", "", 0, 0});
    if (auto* s = dynamic_cast<ASelect*>(c))
    {
        std::string liste;
        // The entries are joined with commas: a select of 5 entries gives "No,S1,S2,S3,S4".
        for (int e = 0; e < s->getCount(); ++e)
            liste += (e > 0 ? "," : "") + std::string(s->getEntries()[e]);
        return place({"ASelect", s->getIndex(), -1, 0, 0, 0, 0, NumeroImage(s->getStyle()->bitmap), liste, "", 0, 0});
    }
    if (auto* l = dynamic_cast<ALamp*>(c))
        return place({"ALamp", -1, -1, 0, 0, 0, 0, NumeroImage(l->getStyle()->bitmap), "", "", 0, 0});
    return place({"?", -1, -1, 0, 0, 0, 0, 0, "", "", 0, 0});
}

// Fixture for the design page. The defaults are loaded and the facade, gui and connexions are
// wired to one another before the page is built. Building the page registers its jacks with
// connexions and the page itself with the gui, which the tests below check.
struct Conception : testing::Test
{
    Inscription inscription;
    CKorvaner k;
    ZelkInterface f{&k, k.getEditor()};
    ZelkGuiInterface gui;
    ZelkConnectionManager connexions{&f, &gui};
    // Kept in a pointer so it can be destroyed first, while connexions, gui and the images still
    // exist.
    std::unique_ptr<PageVue> page;

    Conception()
    {
        k.KorvanerDefaut();
        gui.setInstrumentInterface(&f);
        f.setGuiInterface(&gui);
        f.setConnectionManager(&connexions);
        page = std::make_unique<PageVue>(&f);
    }
    ~Conception() override { page.reset(); }

    // Hit-test in page coordinates. The callers aim at a control's top-left corner plus an offset
    // that lands inside it.
    AComponent* A(int x, int y) { return page->getComponentAt(x, y); }
};
} // namespace

// Expected and built rows are compared as multisets in both directions, so a duplicate row counts
// too. Any missing row fails as "expected:" and any extra one as "built:".
TEST_F(Conception, BuildsEveryControlAndJackOfTheInventory)
{
    std::multiset<std::string> attendu, vu;
    for (const Rangee& r : kAttendu)
        attendu.insert(Texte(r));
    const std::vector<AComponent*>& enfants = page->enfants();
    // The racks come first.
    ASSERT_GE(enfants.size(), 2u);
    // Racks: a 2U rack at x 28 and a 1U rack at x 508, both at y 11 and 480 by 237.
    EXPECT_NE(dynamic_cast<Rack2U*>(enfants[0]), nullptr);
    EXPECT_NE(dynamic_cast<Rack1U*>(enfants[1]), nullptr);
    for (const auto& [i, x] : {std::pair{0, 28}, std::pair{1, 508}})
    {
        EXPECT_EQ(enfants[i]->getX(), x);
        EXPECT_EQ(enfants[i]->getY(), 11);
        EXPECT_EQ(enfants[i]->getWidth(), 480);
        EXPECT_EQ(enfants[i]->getHeight(), 237);
    }
    // Every child after the two racks becomes a row.
    for (size_t i = 2; i < enfants.size(); ++i)
        vu.insert(Texte(Decrit(enfants[i])));
    // Every jack of the page is registered; the hidden ones are only there.
    const std::vector<ACable*> inscrits = connexions.registeredConnectors();
    // A visible jack already appears among the children. Only the hidden ones are added here, so
    // each jack is counted once, and a visible jack must sit directly on the page.
    for (ACable* j : page->getConnectors())
    {
        EXPECT_TRUE(std::find(inscrits.begin(), inscrits.end(), j) != inscrits.end()) << j->getName();
        if (j->getContainer() == nullptr)
            vu.insert(Texte(Decrit(j)));
        else
            EXPECT_EQ(j->getContainer(), page.get()) << j->getName();
    }
    // Each jack drawn on the page must be registered too.
    for (AComponent* c : enfants)
    {
        if (auto* j = dynamic_cast<ACable*>(c))
        {
            EXPECT_TRUE(std::find(inscrits.begin(), inscrits.end(), j) != inscrits.end()) << j->getName();
        }
    }
    // Equal counts rather than mere presence: one control built twice fails even if it matches a
    // row.
    for (const std::string& t : attendu)
        EXPECT_TRUE(vu.count(t) == attendu.count(t)) << "expected: " << t;
    for (const std::string& t : vu)
        EXPECT_TRUE(attendu.count(t) == vu.count(t)) << "built: " << t;
}

namespace
{
// Numbers n titles from 1: ("Osc ", " sync", 9) gives "Osc 1 sync" through "Osc 9 sync".
Titres Numerotes(const std::string& avant, const std::string& apres, int n)
{
    Titres t;
    for (int i = 1; i <= n; ++i)
        t.push_back(avant + std::to_string(i) + apres);
    return t;
}
} // namespace

TEST_F(Conception, HiddenJacksAreOfferedByTheMenusAndNeverDrawn)
{
    // 5 pixels into the 21 by 21 jacks at (875, 498) and (90, 442), a trigger input and a sync
    // input.
    auto* declencheur = dynamic_cast<ACableInput*>(A(875 + 5, 498 + 5));
    auto* synchro = dynamic_cast<ACableInput*>(A(90 + 5, 442 + 5));
    ASSERT_NE(declencheur, nullptr);
    ASSERT_NE(synchro, nullptr);
    ASSERT_EQ(declencheur->getName(), "Envelope VCA 1");
    ASSERT_EQ(synchro->getName(), "Osc 1 synchro");

    // Opening the connection menu for each input builds the trigger and sync input menus that are
    // read below.
    connexions.connectionMenu(declencheur);
    connexions.connectionMenu(synchro);
    struct Cas
    {
        VSTGUI::COptionMenu* menu;
        Titres chemin;
        Titres noms;
    };
    const Cas cas[] = {
        {connexions.getTriggerInputMenu(), {"Connect", "External Sequencer"},
         {"External Sequencer Start", "External Sequencer Stop"}},
        {connexions.getTriggerInputMenu(), {"Connect", "LFO 1"}, {"LFO 1 sync"}},
        {connexions.getTriggerInputMenu(), {"Connect", "LFO 2"}, {"LFO 2 sync"}},
        {connexions.getTriggerInputMenu(), {"Connect", "Oscillator"}, Numerotes("Osc ", " sync", 9)},
        {connexions.getTriggerInputMenu(), {"Connect", "VCA Envelope"}, Numerotes("VCA Envelope ", " end", 2)},
        {connexions.getSyncInputMenu(), {"Connect", "Sync"}, Numerotes("Osc ", " sync", 9)},
    };
    // Every listed name must appear under its path; other entries under it are allowed.
    for (const Cas& c : cas)
    {
        const Titres listes = TitresDe(Sous(c.menu, c.chemin));
        for (const std::string& nom : c.noms)
            EXPECT_TRUE(std::find(listes.begin(), listes.end(), nom) != listes.end()) << c.chemin[1] << ": " << nom;
    }
    // Hidden: in no container, so never painted nor hit.
    int caches = 0;
    for (ACable* j : page->getConnectors())
        caches += j->getContainer() == nullptr ? 1 : 0;
    // 24 is the sum of 9 "Osc n sync" sync outputs and the 15 trigger outputs 121 to 135, every
    // one of them without a container.
    EXPECT_EQ(caches, 24);
}

TEST_F(Conception, DriverKnobDragMovesTheThreeOscillatorsOfItsBank)
{
    constexpr int kBoutonGauche = 2;
    // The centre of the 52 by 51 driver knob placed at (29, 306).
    auto* bouton = dynamic_cast<AKnob*>(A(29 + 26, 306 + 25));
    ASSERT_NE(bouton, nullptr);
    ASSERT_EQ(bouton->getParameterIndex(), 932);
    // 63, 74 and 85 must end equal to each other and to the driver's 932, while 96 must keep the
    // value read here.
    const float avant = k.getParameter(63);
    const float banque2 = k.getParameter(96);

    // Up and to the left: a change in linear and in circular knob mode.
    EXPECT_TRUE(page->mousePressed(29 + 26, 306 + 25, kBoutonGauche));
    page->mouseDragged(29 + 10, 306 - 10);
    page->mouseDragged(29 + 5, 306 - 30);
    page->mouseReleased(29 + 5, 306 - 30);

    // The drag must have moved 63 at all, and then the other two and the driver must match it
    // exactly.
    const float apres = k.getParameter(63);
    EXPECT_NE(apres, avant);
    EXPECT_EQ(k.getParameter(74), apres);
    EXPECT_EQ(k.getParameter(85), apres);
    EXPECT_EQ(f.getParameter(932), apres);
    EXPECT_EQ(k.getParameter(96), banque2) << "the next bank keeps its frequency";
}

// With N standing for kPassesReconstruction: the first loop runs one full cycle with no view, so
// its rebuild pass builds nothing. With the view, passes 1 to N-1 show no cable, pass N shows
// every plugged input, and passes N+1 to 2N-1 still show them although 664 was unplugged at N+1.
// Pass 2N drops that cable.
TEST_F(Conception, IdleRebuildsTheCablesOnEveryTwelfthPassWhenACableViewExists)
{
    // Connection parameter 664 takes output 2, making at least one audio input plugged.
    f.setConnection(664, 2); // mixer input 1 from "Osc 1 SIN"
    // No cable view: the passes count and rebuild nothing.
    for (int passe = 1; passe <= ZelkDesignPanel::kPassesReconstruction; ++passe)
        page->idle();

    CableSetView vue;
    gui.setCableSetView(&vue);
    // One cable per audio input plugged into a registered audio output.
    std::set<int> sorties;
    for (ACable* j : connexions.registeredConnectors())
        if (j->getComponentType() == AComponent::kTypeSortieCable && j->getKindFlags() == ACable::kAudio)
            sorties.insert(j->getParameter());
    int branchees = 0;
    for (const auto& [p, entree] : connexions.getAudioInputs())
        branchees += sorties.count(static_cast<int>(entree->getValue())) != 0 ? 1 : 0;
    ASSERT_GE(branchees, 1);
    for (int passe = 1; passe <= 2 * ZelkDesignPanel::kPassesReconstruction; ++passe)
    {
        if (passe == ZelkDesignPanel::kPassesReconstruction + 1)
            f.setConnection(664, -1);
        page->idle();
        const int attendu = passe < ZelkDesignPanel::kPassesReconstruction       ? 0
                            : passe < 2 * ZelkDesignPanel::kPassesReconstruction ? branchees
                                                                                 : branchees - 1;
        EXPECT_EQ(vue.getCount(), attendu) << "pass " << passe;
    }
    // The view is detached before the local CableSetView is destroyed at the end of this test.
    gui.setCableSetView(nullptr);
}

TEST_F(Conception, IdleLightsTheLfo2AndHostInputLamps)
{
    // Each point is 2 pixels inside the 17 by 15 lamps at (773, 307), (711, 647) and (770, 647).
    auto* lfo = dynamic_cast<ALamp*>(A(773 + 2, 307 + 2));
    auto* gauche = dynamic_cast<ALamp*>(A(711 + 2, 647 + 2));
    auto* droite = dynamic_cast<ALamp*>(A(770 + 2, 647 + 2));
    ASSERT_TRUE(lfo != nullptr && gauche != nullptr && droite != nullptr);
    // A fixed clock, so how long a lamp stays lit is measured from a known time.
    setTimeMillisForTests(100000);
    // Both host inputs are patched, only the left one carries sound; LFO 2
    // runs (it is patched), LFO 1 does not.
    f.setConnection(660, 136);
    // Per kAttendu, 660 takes "Ext Left" (136), 661 takes "Ext Right" (137), and 664 takes LFO 2's
    // "SIN" (99).
    f.setConnection(661, 137);
    f.setConnection(664, 99);
    k.setParameter(230, 1.0f);
    k.setSampleRate(44100.0f);
    k.resume();
    // 44100 / 512 = 86 blocks, or 44032 samples, just under one second at 44100 Hz. The left input
    // holds 0.5 throughout and the right stays silent.
    constexpr int kBloc = 512;
    std::vector<float> entreeG(kBloc, 0.5f), entreeD(kBloc, 0.0f), sortieG(kBloc), sortieD(kBloc);
    float* entrees[] = {entreeG.data(), entreeD.data()};
    float* sorties[] = {sortieG.data(), sortieD.data()};
    for (int b = 0; b < 44100 / kBloc; ++b)
        k.processReplacing(entrees, sorties, kBloc);

    // One idle reads the flags set during processing: LFO 2 and the left lamp light, the right
    // lamp does not.
    page->idle();
    EXPECT_EQ(lfo->getShownState(), 1);
    EXPECT_EQ(gauche->getShownState(), 1);
    EXPECT_EQ(droite->getShownState(), 0);

    // The polls cleared the flags: with no sound since, the lamps go out
    // once their shortest lit time has passed.
    setTimeMillisForTests(100000 + 500);
    page->idle();
    page->idle();
    EXPECT_EQ(lfo->getShownState(), 0);
    EXPECT_EQ(gauche->getShownState(), 0);
    setTimeMillisForTests(-1);
}

// The page is mounted where the content panel puts it, at (3, 332), so each test point is page
// coordinates plus (3, 332). Mixer output 1 at (78, 592) plus 9, for example, is asked at (90,
// 933).
TEST_F(Conception, ConnectorHitTestsAnswerOnlyJacksOfTheirDirection)
{
    // Where the content panel places the page.
    APanel contenu;
    contenu.setBounds(0, 0, 1016, 1360);
    page->setBounds(3, 332, 1013, 681);
    contenu.addComponent(page.get());
    struct Cas
    {
        const char* quoi;
        int x, y; // page coordinates
        int sortie; // output number found, -1 none
        int entree; // connection parameter found, -1 none
    };
    const Cas cas[] = {
        {"mixer output 1", 78 + 9, 592 + 9, 57, -1},
        {"mixer input 1", 66 + 9, 528 + 9, -1, 664},
        {"modulation input", 54 + 9, 592 + 9, -1, 680},
        {"driver knob", 29 + 26, 306 + 25, -1, -1},
        {"bare page", 5, 300, -1, -1},
    };
    // Each point is asked in both directions, and only a jack of the matching direction answers.
    // The modulation input answers as input 680, its connection parameter, while the knob and the
    // bare page answer neither.
    for (const Cas& c : cas)
    {
        ACableOutput* s = page->getOutputConnector(3 + c.x, 332 + c.y);
        ACableInput* e = page->getInputConnector(3 + c.x, 332 + c.y);
        EXPECT_EQ(s != nullptr ? s->getParameter() : -1, c.sortie) << c.quoi;
        EXPECT_EQ(e != nullptr ? e->getParameter() : -1, c.entree) << c.quoi;
    }
    // Through the racks, into the module panels they show since the idle.
    k.setParameter(412, 1.0f); // "Filter 2"
    k.setParameter(417, 3.0f); // "Envelope 4"
    page->idle();
    int trouvees = 0;
    for (ACable* j : connexions.registeredConnectors())
    {
        AContainer* module = j->getContainer();
        // Skips hidden jacks, jacks already on the page, and jacks whose module panel is not
        // placed in a container.
        if (module == nullptr || module == page.get() || module->getPanel() == nullptr ||
            module->getPanel()->getContainer() == nullptr)
            continue;
        // 2 pixels inside the jack, in the same absolute coordinates the page hit-tests take.
        const int x = j->getAbsolutePosX(true) + 2;
        const int y = j->getAbsolutePosY(true) + 2;
        // The direction is taken from the jack's own type; the casts only give both branches one
        // type.
        ACable* trouve = j->getComponentType() == AComponent::kTypeSortieCable
                             ? static_cast<ACable*>(page->getOutputConnector(x, y))
                             : static_cast<ACable*>(page->getInputConnector(x, y));
        EXPECT_EQ(trouve, j) << j->getName();
        ++trouvees;
    }
    // At least one module jack must have been checked, or the loop proved nothing.
    EXPECT_GT(trouvees, 0);
    // The page is taken off the local panel before that panel goes out of scope; the fixture still
    // owns the page.
    contenu.removeComponent(page.get());
}

// Builds and destroys a page 20 times on one plug-in. Each page must register itself with the gui
// and put one receptor on 932. Each destruction must leave no registered jack, no receptor on 932
// or 664, and no design page in the gui. Repeating the cycle shows whether anything one round
// leaves behind disturbs the next.
TEST(ConceptionCycles, EachPageLeavesNoJackListenerOrPointerBehind)
{
    Inscription inscription;
    CKorvaner k;
    k.KorvanerDefaut();
    ZelkInterface f{&k, k.getEditor()};
    ZelkGuiInterface gui;
    ZelkConnectionManager connexions{&f, &gui};
    gui.setInstrumentInterface(&f);
    f.setGuiInterface(&gui);
    f.setConnectionManager(&connexions);
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        auto page = std::make_unique<ZelkDesignPanel>(&f);
        EXPECT_EQ(gui.getDesignPanel(), page.get());
        EXPECT_EQ(gui.NbrReceptors(932), 1);
        page.reset();
        EXPECT_TRUE(connexions.registeredConnectors().empty()) << cycle;
        EXPECT_EQ(gui.NbrReceptors(932), 0) << cycle;
        EXPECT_EQ(gui.NbrReceptors(664), 0) << cycle;
        EXPECT_EQ(gui.getDesignPanel(), nullptr) << cycle;
    }
}
