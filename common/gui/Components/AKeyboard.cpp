/*
 * Turns mouse input into single notes and draws the keyboard from stacked key images. keyAt maps a
 * point to a key index 0..60, MIDI note 36 plus the index; play and release keep current_ as the
 * one sounding key so each note-on gets one note-off, and the mouse handlers drive those two.
 * Drawing reads only the held_ flags that setNote writes: each octave draws its C, its other white
 * keys, then the black keys over them, and the top C comes last.
 */
#include "AKeyboard.h"

#include <algorithm>

#include "BitmapManager.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "GeometrieClavier.h"
#include "InstrumentInterface.h"

namespace
{
using namespace geometrieClavier;
// Every note from the keyboard uses this velocity and channel index 0.
constexpr int kVelocite = 64;
constexpr int kCanal = 0;
// From this y down a point lies in the white band; above it only black keys count.
constexpr int kHautBandeBlanche = 75;
constexpr int kLargeurZoneBlanche = 22;
// Points beyond these x bounds snap to key 0 or key 60, so a drag past either end holds an end
// key.
constexpr int kAvantClavier = -150;
constexpr int kApresClavier = 754;
constexpr int kToucheMax = 60;

// Resource numbers of the key images, in the order of the bitmap table.
enum Image
{
    kFond,
    kDoBas,
    kDo,
    kDoHaut,
    kRe,
    kMi,
    kFa,
    kSol,
    kLa,
    kSi,
    kNoires,
    kNbrImages
};
// Indexed by Image, so kIdImages[kDo] is the id of the C image used by every octave but the
// lowest.
constexpr int kIdImages[kNbrImages] = {7010, 7000, 7001, 7002, 7003, 7004, 7005, 7006, 7007, 7008, 7009};

// Vertical offsets of the views of full-height and lower-part keys.
constexpr int kPleineHaut = 122;
constexpr int kBasseHaut = 48;
constexpr int kNoireHaut = 73;

// White notes of an octave in 22-pixel zones of the lower band.
constexpr int kNotesBlanches[] = {0, 2, 4, 5, 7, 9, 11};

struct ZoneNoire
{
    int debut, fin, note;
};
// Each black key's pixel span within an octave and its note; a point between spans, such as r 58
// to 79, is no key.
constexpr ZoneNoire kZonesNoires[] = {{-7, 35, 1}, {36, 57, 3}, {80, 101, 6}, {102, 123, 8}, {124, 145, 10}};

// A white key of the octave: where it is drawn and which image and view
// heights it uses.
struct Blanche
{
    int note, voisine, gauche, droite, haut, image, pas; // voisine: the white key on its left
};
constexpr const int* kG = kGauchesBlanches;
// haut is 0 for F, which is drawn at full height, while the other whites start kHautBasse down;
// pas is the step between a key's views.
constexpr Blanche kBlanches[] = {{2, 0, kG[1], 42, kHautBasse, kRe, kBasseHaut},
                                 {4, 2, kG[2], 64, kHautBasse, kMi, kBasseHaut},
                                 {5, 4, kG[3], 85, 0, kFa, kPleineHaut},
                                 {7, 5, kG[4], 107, kHautBasse, kSol, kBasseHaut},
                                 {9, 7, kG[5], 128, kHautBasse, kLa, kBasseHaut},
                                 {11, 9, kG[6], kDroiteSi, kHautBasse, kSi, kBasseHaut}};
} // namespace

AKeyboard::AKeyboard(InstrumentInterface* instrument) : instrument_(instrument)
{
    setBounds(0, 0, kLargeur, kHauteur);
    for (int i = 0; i < kNbrImages; ++i)
    {
        // By table position these are the lowest C and the F images, loaded with a transparent
        // key; the others load plain.
        const bool cle = kIdImages[i] == 7000 || kIdImages[i] == 7005;
        bitmaps_[i] = cle ? BitmapManager::getTransparentBitmap(kIdImages[i]) : BitmapManager::getBitmap(kIdImages[i]);
    }
}

AKeyboard::~AKeyboard()
{
    release();
}

int AKeyboard::keyAt(int x, int y)
{
    // Left of the keyboard gives key 0 and right of it key 60, at any height.
    if (x < kAvantClavier)
        return 0;
    if (x > kApresClavier)
        return kToucheMax;
    const int octave = x / kLargeurOctave;
    const int r = x - kLargeurOctave * octave;
    int note = -1;
    if (y >= kHautBandeBlanche)
    {
        // White band example: r 50 gives zone 2 and note 4; in octave 2 that is key 28, MIDI note
        // 64.
        const int zone = r / kLargeurZoneBlanche;
        if (r < 0)
            note = zone;
        else if (zone < 7)
            note = kNotesBlanches[zone];
    }
    else
    {
        // Above the band only a black zone counts: r 40 falls in 36..57, note 3.
        for (const ZoneNoire& z : kZonesNoires)
            if (r >= z.debut && r <= z.fin)
                note = z.note;
        if (note < 0)
            return -1;
    }
    // Key 60, the top C, is the highest any point can reach.
    const int key = std::min(kToucheMax, 12 * octave + note);
    return key < 0 ? -1 : key;
}

void AKeyboard::setNote(int note, bool on)
{
    const int k = note - kPremiereNote;
    // Notes outside 36..96 set no flag, yet the keyboard still repaints.
    if (k >= 0 && k < kNbrTouches)
        held_[static_cast<size_t>(k)].store(on, std::memory_order_release);
    repaint();
}

bool AKeyboard::isHeld(int key) const
{
    return held_[static_cast<size_t>(key)].load(std::memory_order_acquire);
}

void AKeyboard::play(int key)
{
    instrument_->sendNoteOn(kPremiereNote + key, kVelocite, kCanal);
    current_ = key;
}

void AKeyboard::release()
{
    // current_ −1 marks no sounding note, so a second release sends nothing.
    if (current_ < 0 || current_ > kToucheMax)
        return;
    instrument_->sendNoteOff(kPremiereNote + current_, kCanal);
    current_ = -1;
}

void AKeyboard::notePressed(int key)
{
    if (key >= 0 && key <= kToucheMax)
        play(key);
}

void AKeyboard::noteReleased()
{
    release();
}

bool AKeyboard::mousePressed(int x, int y, int)
{
    const int key = keyAt(x, y);
    if (key >= 0 && key <= kToucheMax)
    {
        // The sounding note ends before the new one starts: one note at a time.
        release();
        play(key);
    }
    return true;
}

bool AKeyboard::mouseDragged(int x, int y)
{
    const int key = keyAt(x, y);
    // A gap between black keys (−1) keeps the current note, and the same key is not struck again
    // while the pointer stays on it.
    if (key < 0 || key == current_)
        return true;
    release();
    if (key <= kToucheMax)
        play(key);
    return true;
}

bool AKeyboard::mouseReleased(int, int)
{
    release();
    return true;
}

void AKeyboard::drawKey(VSTGUI::CDrawContext* ctx, VSTGUI::CBitmap* bitmap, int x, int y, int width, int height,
                        int sourceY)
{
    if (bitmap != nullptr)
        bitmap->draw(ctx, VSTGUI::CRect(x, y, x + width, y + height), VSTGUI::CPoint(0, sourceY));
}

void AKeyboard::paintOctave(VSTGUI::CDrawContext* ctx, int h, int y, int c)
{
    // A held white key whose white neighbour on the left is held too
    // shows its third view.
    auto vue = [this](int key, int voisine, int pas) { return down(key) ? (down(voisine) ? 2 * pas : pas) : 0; };
    // The lowest C has its own image and no key on its left, so it shows only its first two views.
    const int imageDo = c == 0 ? kDoBas : kDo;
    // Every other C checks the B just below it, key c − 1.
    const int vueDo = c == 0 ? (down(c) ? kPleineHaut : 0) : vue(c, c - 1, kPleineHaut);
    drawKey(ctx, bitmaps_[imageDo], h, y, kLargeurDo, kBasTouche, vueDo);
    // White keys are drawn before the black ones so the black keys lie over them.
    for (const Blanche& b : kBlanches)
        drawKey(ctx, bitmaps_[b.image], h + b.gauche, y + b.haut, b.droite - b.gauche, kBasTouche - b.haut,
                vue(c + b.note, c + b.voisine, b.pas));
    // A black key has one pressed view, at kNoireHaut.
    for (const Noire& n : kTouchesNoires)
        drawKey(ctx, bitmaps_[kNoires], h + n.gauche, y + kHautNoire,
                n.droite - n.gauche, kBasNoire - kHautNoire, down(c + n.note) ? kNoireHaut : 0);
}

void AKeyboard::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    if (bitmaps_[kFond] != nullptr)
        bitmaps_[kFond]->draw(ctx, rectangleA(x, y));
    // Each octave starts kLargeurOctave further right and 12 keys higher.
    for (int o = 0; o < kOctaves; ++o)
        paintOctave(ctx, x + kLargeurOctave * o, y, 12 * o);
    // The top C, key 60, is drawn after the octaves; its view depends on itself and the B below
    // it, key 59.
    const int vue = down(kToucheMax) ? (down(kToucheMax - 1) ? 2 * kPleineHaut : kPleineHaut) : 0;
    drawKey(ctx, bitmaps_[kDoHaut], x + kDoHautGauche, y, kDoHautDroite - kDoHautGauche, kBasTouche, vue);
}
