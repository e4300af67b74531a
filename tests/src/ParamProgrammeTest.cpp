/*
 * Tests the record that holds a program's parameter values: the index-to-slot map, the record's
 * content on creation, routing through setParameter and getParameter, the default patch written by
 * KorvanerDefaut, and the joined preset path. SlotSelonFormules restates the map module by module
 * so that SlotParametre and IndexDuSlot can be checked against it and against each other, while
 * SlotsLibresAttendus names the slots no index reaches. The default-patch test compares each index
 * with a pattern repeated over its range and checks which record fields KorvanerDefaut leaves as
 * they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "RouteEnregistree.h"
#include "ValeurAdmise.h"

namespace
{
// The index map written the other way round from production: by index, with
// the per-module formulas, as a reader of the parameter list would state it.
// Production lays the record out slot by slot; the two must agree.
int SlotSelonFormules(int i)
{
    // dans is an inclusive range test; choix picks the k-th entry of a brace list, so a module's
    // scattered slot offsets can be written in index order.
    auto dans = [i](int a, int b) { return i >= a && i <= b; };
    auto choix = [](std::initializer_list<int> l, int k) { return l.begin()[k]; };
    if (dans(0, 5)) return 1 + i;
    if (dans(6, 7)) return 9 + (i - 6);
    if (dans(8, 13)) return 14 + (i - 8);
    if (dans(14, 15)) return 22 + (i - 14);
    // Four indices per module over eight slots: index 17 is module 0, position 1, giving 27 + 0 +
    // 2 = 29, and index 20 is module 1, position 0, giving 35.
    if (dans(16, 39)) return 27 + 8 * ((i - 16) / 4) + choix({0, 2, 3, 5}, (i - 16) % 4);
    if (dans(40, 60)) return 75 + 17 * ((i - 40) / 7) + choix({0, 1, 4, 7, 8, 9, 11}, (i - 40) % 7);
    // Eleven indices per 24-slot module: index 72 gives (72-61)/11 = 1 with remainder 0, so 156 +
    // 24 = 180.
    if (dans(61, 159)) return 156 + 24 * ((i - 61) / 11) + choix({0, 1, 2, 4, 7, 8, 9, 10, 11, 12, 13}, (i - 61) % 11);
    if (i == 160) return 373;
    if (dans(161, 162)) return 377 + (i - 161);
    if (dans(163, 176)) return 379 + (i - 163);
    if (dans(177, 188)) return 394 + (i - 177);
    if (i == 189) return 407;
    if (dans(190, 221)) return 439 + (i - 190);
    // 222 and 223 cross over, so the later index takes the earlier slot.
    if (i == 222) return 570;
    if (i == 223) return 569;
    if (dans(224, 235)) return 571 + 10 * ((i - 224) / 6) + choix({0, 2, 3, 4, 6, 7}, (i - 224) % 6);
    if (dans(236, 242)) return choix({594, 597, 598, 599, 600, 602, 591}, i - 236);
    if (dans(243, 248)) return 702 + (i - 243);
    // Three indices per 9-slot block: 252 gives 609 + 9*1 + 0 = 618.
    if (dans(249, 272)) return 609 + 9 * ((i - 249) / 3) + (i - 249) % 3;
    if (dans(273, 278)) return 410 + (i - 273);
    if (i == 279) return 420;
    if (i == 280) return 419;
    if (dans(281, 285)) return 430 + (i - 281);
    if (i == 286) return 436;
    if (i == 287) return 435;
    if (dans(288, 293)) return choix({425, 424, 423, 426, 427, 428}, i - 288);
    // Two of each three slots: 294 gives 711, 296 gives 714; 758..761 fill the third slot of each
    // triple, 713, 716, 719 and 722.
    if (dans(294, 301)) return 711 + 3 * ((i - 294) / 2) + (i - 294) % 2;
    if (dans(302, 305)) return choix({731, 732, 737, 738}, i - 302);
    if (dans(306, 309)) return 744 + (i - 306);
    if (dans(310, 311)) return 752 + (i - 310);
    if (dans(312, 314)) return 755 + (i - 312);
    if (i == 315) return 762;
    if (i == 316) return 775;
    if (i == 317) return 777;
    if (dans(318, 329)) return 778 + (i - 318);
    if (dans(330, 341)) return 790 + (i - 330);
    if (dans(342, 343)) return 816 + (i - 342);
    if (dans(344, 345)) return 374 + (i - 344);
    if (dans(346, 347)) return 437 + (i - 346);
    if (i == 348) return 429;
    if (i == 349) return 422;
    if (dans(350, 351)) return 417 + (i - 350);
    if (dans(352, 353)) return 408 + (i - 352);
    if (i == 354) return 13;
    if (i == 355) return 26;
    if (i == 356) return 709;
    if (i == 357) return 710;
    if (dans(358, 359)) return 595 + (i - 358);
    // With 249..272 at offsets 0-2, 722..753 at offsets 3, 5, 6 and 8, and 371..378 at offset 7,
    // these take offset 4, so all eight 9-slot blocks from 609 to 680 are fully used.
    if (dans(360, 367)) return 613 + 9 * (i - 360);
    if (dans(368, 370)) return 603 + (i - 368);
    if (dans(371, 378)) return 616 + 9 * (i - 371);
    if (i == 379) return 733;
    if (i == 380) return 739;
    if (dans(381, 383)) return 370 + (i - 381);
    if (i == 384) return 416;
    if (i == 385) return 576;
    if (i == 386) return 586;
    if (dans(387, 388)) return 592 + (i - 387);
    if (i == 389) return 754;
    if (i == 390) return 743;
    if (dans(391, 399)) return 159 + 24 * (i - 391);
    if (dans(400, 408)) return 162 + 24 * (i - 400);
    if (dans(409, 411)) return 77 + 17 * (i - 409);
    if (dans(412, 423)) return 763 + (i - 412);
    if (i == 424) return 421;
    if (dans(425, 426)) return 7 + (i - 425);
    if (dans(427, 428)) return 20 + (i - 427);
    if (dans(429, 452)) return 27 + 8 * ((i - 429) / 4) + choix({1, 4, 6, 7}, (i - 429) % 4);
    if (dans(453, 464)) return 75 + 17 * ((i - 453) / 4) + choix({3, 5, 6, 10}, (i - 453) % 4);
    if (dans(465, 467)) return 558 + (i - 465);
    // Seven per group with positions 1 and 2 swapped: 469 gives 126 + 2 = 128 and 470 gives 127.
    if (dans(468, 495)) return 126 + 7 * ((i - 468) / 7) + choix({0, 2, 1, 3, 4, 5, 6}, (i - 468) % 7);
    if (dans(496, 522)) return 154 + 24 * ((i - 496) / 3) + choix({0, 1, 7}, (i - 496) % 3);
    if (i == 523) return 376;
    if (i == 524) return 393;
    if (i == 525) return 406;
    if (dans(526, 572)) return 471 + (i - 526);
    if (dans(573, 587)) return 87 + 17 * ((i - 573) / 5) + (i - 573) % 5;
    if (dans(588, 659)) return 170 + 24 * ((i - 588) / 8) + (i - 588) % 8;
    if (dans(660, 663)) return choix({11, 24, 12, 25}, i - 660);
    if (dans(664, 695)) return 518 + (i - 664);
    if (dans(696, 698)) return 695 + (i - 696);
    if (dans(699, 706)) return 550 + (i - 699);
    if (dans(707, 713)) return 562 + (i - 707);
    if (dans(714, 715)) return 579 + (i - 714);
    if (dans(716, 717)) return 589 + (i - 716);
    if (i == 718) return 601;
    if (dans(719, 721)) return 606 + (i - 719);
    if (dans(722, 753)) return 609 + 9 * ((i - 722) / 4) + choix({3, 5, 6, 8}, (i - 722) % 4);
    if (dans(754, 757)) return 681 + (i - 754);
    if (dans(758, 761)) return 713 + 3 * (i - 758);
    if (dans(762, 769)) return 723 + (i - 762);
    if (dans(770, 772)) return choix({734, 736, 735}, i - 770);
    if (dans(773, 775)) return choix({740, 742, 741}, i - 773);
    if (dans(776, 779)) return 748 + (i - 776);
    if (i == 780) return 802;
    // Twelve cables, four columns of three with stride 3: 781 gives 804, 782 gives 807, 785 gives
    // 805, filling 804..815.
    if (dans(781, 792)) return 804 + 3 * ((i - 781) % 4) + (i - 781) / 4;
    if (i == 793) return 803;
    if (dans(794, 797)) return 758 + (i - 794);
    if (i == 798) return 708;
    // Any index outside 0..798 has no slot.
    return -1;
}

std::set<int> SlotsLibresAttendus()
{
    // Nineteen slots that no index reaches: nine listed one by one and the run 685..694.
    std::set<int> s = {0, 561, 572, 582, 698, 699, 700, 701, 776};
    for (int slot = 685; slot <= 694; ++slot)
        s.insert(slot);
    return s;
}

// Connection parameters: the input rows of the index map.
bool EstConnexion(int i)
{
    // Inside 725..753 only every fourth index counts (725, 729, up to 753), the last position of
    // each four-index group that starts at 722.
    return (i >= 573 && i <= 695) || (i >= 699 && i <= 706) || (i >= 710 && i <= 717) || (i >= 719 && i <= 721) ||
           (i >= 725 && i <= 753 && (i - 725) % 4 == 0) || (i >= 754 && i <= 757) || (i >= 762 && i <= 797);
}
} // namespace

TEST(ParamIndexMap, SlotTableAgreesWithTheFormulaMapAndIsOneToOne)
{
    std::set<int> occupes;
    // The production slot must equal the formula slot and IndexDuSlot must invert it; the size of
    // occupes then shows that no two indices share a slot.
    for (int i = 0; i < kNbrParametres; ++i)
    {
        const int slot = SlotParametre(i);
        EXPECT_EQ(slot, SlotSelonFormules(i)) << "index " << i;
        EXPECT_EQ(IndexDuSlot(slot), i) << "index " << i;
        occupes.insert(slot);
    }
    EXPECT_EQ(occupes.size(), static_cast<size_t>(kNbrParametres));
    std::set<int> libres;
    // Every slot left unreached must report -1 and belong to the expected free set.
    for (int slot = 0; slot < kNbrSlots; ++slot)
        if (!occupes.count(slot))
        {
            libres.insert(slot);
            EXPECT_EQ(IndexDuSlot(slot), -1) << slot;
        }
    EXPECT_EQ(libres, SlotsLibresAttendus());
    // Out-of-range indices and slots both map to -1, including 1028, which has a long name but no
    // slot.
    for (int i : {-1, -5, 799, 1028, 100000})
        EXPECT_EQ(SlotParametre(i), -1) << i;
    for (int s : {-1, 818, 5000})
        EXPECT_EQ(IndexDuSlot(s), -1) << s;
}

// A road over an outside engine starts from a zeroed record; a plug-in with
// its own engine starts from the first preset (in a library that holds only
// the default user bank, the default patch).
TEST(ParamProgramme, RecordIsZeroedOnASeamAndHoldsTheFirstPresetInAPlugIn)
{
    // A recording engine over a journal builds the seam instance, whose record must match an
    // all-zero ParamProgramme byte for byte.
    route::Journal journal;
    route::MoteurEnregistreur moteur(journal);
    CKorvaner seam(moteur);
    ParamProgramme zero;
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&seam.Programme(), &zero, sizeof zero), 0);

    // The plug-in built with no engine is compared with a seam instance after
    // ReadKorvaneParameter; only the values array is compared.
    CKorvaner k;
    CKorvaner defaut(moteur);
    defaut.ReadKorvaneParameter();
    EXPECT_EQ(std::memcmp(k.Programme().valeurs, defaut.Programme().valeurs, sizeof zero.valeurs), 0);
}

TEST(ParamProgramme, GetParameterReadsTheMappedSlotAndZeroOutsideTheRange)
{
    CKorvaner k;
    ParamProgramme& p = k.Programme();
    k.setParameter(286, 0.25f); // dry before wet in the index, wet before dry in the record
    k.setParameter(287, 0.75f);
    k.setParameter(573, 12.0f); // a cable holds its output jack
    k.setParameter(222, 0.1f);  // noise high-pass, stored after the low-pass
    k.setParameter(223, 0.2f);
    // Each value lands in the slot the map gives: 286 in 436, 287 in 435, 573 in 87, and 222/223
    // in 570/569.
    EXPECT_EQ(p.valeurs[436], 0.25f);
    EXPECT_EQ(p.valeurs[435], 0.75f);
    EXPECT_EQ(p.valeurs[87], 12.0f);
    EXPECT_EQ(p.valeurs[570], 0.1f);
    EXPECT_EQ(p.valeurs[569], 0.2f);
    EXPECT_EQ(k.getParameter(286), 0.25f);
    EXPECT_EQ(k.getParameter(287), 0.75f);
    EXPECT_EQ(k.getParameter(573), 12.0f);

    // Filling every slot with 9 shows that out-of-range reads return 0 instead of some slot's
    // content and that out-of-range writes change nothing.
    for (int s = 0; s < kNbrSlots; ++s)
        p.valeurs[s] = 9.0f;
    for (int i : {799, 1028, -1, 100000, -2147483647 - 1})
        EXPECT_EQ(k.getParameter(i), 0.0f) << i;
    // 1028 itself drives three oscillators' slots; the indices here have no slot.
    for (int i : {799, 1029, -1, 100000, -2147483647 - 1})
        k.setParameter(i, 0.5f);
    for (int s = 0; s < kNbrSlots; ++s)
        ASSERT_EQ(p.valeurs[s], 9.0f) << s;
}

TEST(ParamProgramme, WritingEveryIndexTouchesOnlyItsOwnSlot)
{
    CKorvaner k;
    ParamProgramme& p = k.Programme();
    const float temoin = -7.0f;
    for (int s = 0; s < kNbrSlots; ++s)
        p.valeurs[s] = temoin;
    // A mark of its own per index; normalised values stay within 0..1.
    auto marque = [](int i) { return EstNormalisee(i) ? static_cast<float>(i + 1) / 1024.0f : static_cast<float>(i) + 1000.0f; };
    // Marks are (i+1)/1024, at most 799/1024, for normalised indices and i+1000 otherwise, so no
    // two indices write the same value.
    for (int i = 0; i < kNbrParametres; ++i)
        k.setParameter(i, marque(i));
    // The free envelopes' slope and the sequencer's push buttons rewrite
    // their own slots after the store; their slots are still theirs.
    auto reecrit = [](int i) { return (i >= 429 && i <= 452 && (i - 429) % 4 < 2) || i == 359 || (i >= 368 && i <= 378); };
    // Indices picked by reecrit need only differ from the witness; every other index must read
    // back its own mark exactly.
    for (int i = 0; i < kNbrParametres; ++i)
    {
        if (reecrit(i))
            EXPECT_NE(k.getParameter(i), temoin) << i;
        else
            EXPECT_EQ(k.getParameter(i), marque(i)) << i;
    }
    // Free slots still holding -7 shows that no write strayed outside its slot.
    for (int s : SlotsLibresAttendus())
        EXPECT_EQ(p.valeurs[s], temoin) << s;
}

// The rows of the default-patch table, each a range with a pattern that
// repeats per module; written apart from the production builder.
struct RangeeDefaut
{
    // First and last index of the range, both inclusive.
    int premier;
    int dernier;
    // Index i expects motif[(i - premier) % motif.size()], so a single-value motif fills the whole
    // range.
    std::vector<float> motif;
};

TEST(ParamProgramme, DefaultPatchFillsTheRecordAndKeepsPathChannelAndSelectors)
{
    CKorvaner k;
    ParamProgramme& p = k.Programme();
    std::memset(&p, 0x5A, sizeof p); // whatever the previous preset left
    std::strcpy(p.cheminPreset, "Bank/Sub/Preset");
    p.canalMidi = 5.0f;
    p.idControlMap = 42;
    // Indices 696..698 get 0.25, 0.5 and 0.75 beforehand so the test can see that KorvanerDefaut
    // keeps them.
    for (int i = 696; i <= 698; ++i)
        k.setParameter(i, 0.25f * static_cast<float>(i - 695));
    // Byte copy of the record before the default, for the fields and slots that must stay as they
    // were.
    const ParamProgramme avant = p;

    k.KorvanerDefaut();

    // Slot 0, which no index maps to, is expected to read 2.
    EXPECT_EQ(p.valeurs[0], 2.0f);
    EXPECT_STREQ(p.nomProgramme, "defaut");
    // "defaut" and its terminator take 7 bytes; the rest of the name field must keep the earlier
    // fill.
    EXPECT_EQ(std::memcmp(p.nomProgramme + 7, avant.nomProgramme + 7, kTailleNomProgramme - 7), 0);
    EXPECT_EQ(p.idControlMap, 0);
    EXPECT_STREQ(p.cheminPreset, "Bank/Sub/Preset");
    EXPECT_EQ(std::memcmp(p.cheminPreset, avant.cheminPreset, kTailleCheminPreset), 0);
    EXPECT_EQ(std::memcmp(&p.canalMidi, &avant.canalMidi, sizeof p.canalMidi), 0);
    for (int i = 696; i <= 698; ++i)
        EXPECT_EQ(k.getParameter(i), 0.25f * static_cast<float>(i - 695)) << i;
    // These free slots are compared bitwise with their earlier bytes; 561 and the listed zero
    // slots are written.
    for (int s : {572, 582, 701})
        EXPECT_EQ(std::memcmp(&p.valeurs[s], &avant.valeurs[s], sizeof(float)), 0) << s;
    EXPECT_EQ(p.valeurs[561], 0.2f);
    for (int s : {685, 690, 694, 698, 699, 700, 776})
        EXPECT_EQ(p.valeurs[s], 0.0f) << s;

    // Oscillator pattern: eleven indices per module, the first 0 and the other ten 0.5.
    const std::vector<float> osc = {0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const RangeeDefaut rangees[] = {
        {0, 15, {0, 0, 0, 0.2f, 0, 1, 0.3f, 0.5f}},
        {16, 39, {0, 0, 0.2f, 1}},
        {40, 60, {0.7f, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {61, 63, osc}, {64, 64, {0.51f}}, {65, 72, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0}},
        {73, 73, {0.51f}}, {74, 74, {0.5f}}, {75, 75, {0.51f}}, {76, 82, {0.5f}}, {83, 159, osc},
        {160, 160, {0}}, {161, 189, {0.5f}}, {190, 205, {0}}, {206, 221, {0.5f}}, {222, 223, {0}},
        {224, 235, {0.1f, 0, 0, 0, 0.5f, 0.5f}},
        {236, 236, {0.001f}}, {237, 240, {0}}, {241, 241, {0.1f}}, {242, 243, {0.5f}}, {244, 244, {0}},
        {245, 248, {0.5f}}, {249, 272, {0}}, {273, 307, {0.5f}}, {308, 309, {0}}, {310, 314, {0.5f}},
        {315, 315, {0.2f}}, {316, 316, {0}}, {317, 341, {0.5f}}, {342, 342, {0.8f}}, {343, 343, {0.5f}},
        {344, 344, {0}}, {345, 345, {0.1f}}, {346, 348, {0.5f}}, {349, 349, {0}}, {350, 353, {0.5f}},
        {354, 357, {1}}, {358, 378, {0}}, {379, 380, {0.5f}}, {381, 383, {0, 0, 1}}, {384, 384, {0.5f}},
        {385, 386, {1}}, {387, 387, {0}}, {388, 388, {1}}, {389, 389, {0.5f}}, {390, 390, {0}},
        {391, 399, {0.5f}}, {400, 408, {1}}, {409, 411, {0}},
        {412, 415, {0, 1, 2, 3}}, {416, 423, {0, 1, 2, 3, 6, 4, 5, 7}}, // not the -1 the editor heard first
        {424, 424, {0}}, {425, 428, {1, 0}}, {429, 452, {0, 0, 1, 0}}, {453, 464, {0, 0, 0, 0.5f}},
        {465, 467, {0}}, {468, 495, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0}}, {496, 522, {0.5f, 0, 0.51f}},
        {523, 525, {0.5f}}, {526, 540, {0}}, {541, 572, {1}}, {573, 695, {-1}}, {699, 706, {-1}},
        {707, 709, {0}}, {710, 717, {-1}}, {718, 718, {0}}, {719, 721, {-1}}, {722, 753, {0, 1, 1, -1}},
        {754, 757, {-1}}, {758, 761, {0}}, {762, 797, {-1}}, {798, 798, {0}},
    };
    std::set<int> vus;
    for (const RangeeDefaut& r : rangees)
        for (int i = r.premier; i <= r.dernier; ++i)
        {
            // In the row {16, 39, {0, 0, 0.2f, 1}}, index 18 reads motif[2] = 0.2 and index 19
            // reads 1.
            EXPECT_EQ(k.getParameter(i), r.motif[(i - r.premier) % r.motif.size()]) << "index " << i;
            vus.insert(i);
        }
    // Only 696..698 lack a row, and those were checked above as kept.
    EXPECT_EQ(vus.size(), static_cast<size_t>(kNbrParametres - 3)); // all but the selectors

    // Cross-checks the rows against EstConnexion: each input row must read -1 after the default
    // patch.
    for (int i = 573; i <= 797; ++i)
    {
        if (EstConnexion(i))
        {
            EXPECT_EQ(k.getParameter(i), -1.0f) << "cable " << i << " plugged by default";
        }
    }
}

TEST(ParamProgramme, PresetPathIsJoinedAndCutToTheField)
{
    CKorvaner k;
    // Filling the field with 'x' first shows that the joined path is terminated.
    std::memset(k.Programme().cheminPreset, 'x', sizeof k.Programme().cheminPreset);
    k.ChangementNomProgramme("Bank", "Leads", "Glass");
    EXPECT_STREQ(k.Programme().cheminPreset, "Bank/Leads/Glass");

    // Three names of 32 characters: 98 characters joined, 63 kept.
    const std::string nom(32, 'n');
    k.ChangementNomProgramme(nom.c_str(), nom.c_str(), nom.c_str());
    // The expected text cuts the same join to the field size minus its terminator.
    const std::string attendu = (nom + "/" + nom + "/" + nom).substr(0, kTailleCheminPreset - 1);
    EXPECT_EQ(std::string(k.Programme().cheminPreset), attendu);
}
