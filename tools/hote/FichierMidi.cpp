/*
 * Reads a standard MIDI file in two passes. Each track is parsed on its own bounded reader into
 * raw events stamped with the track's absolute tick. All events are then stably sorted by tick and
 * converted to sample positions, walking the tempo changes in order. A short read clears the
 * reader's ok flag and makes later reads return zeros, so callers check ok once after a run of
 * reads. Tempo events steer the conversion but are not output; every other kept event is a
 * three-byte channel message.
 */
#include "FichierMidi.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

namespace
{
constexpr uint32_t kTempoDefaut = 500000; // microseconds per quarter note (120 BPM)
constexpr size_t kTailleEntete = 14;
// Where a sample position still fits the host's event positions. Long delta
// times at a slow tempo reach further than that: such a file is refused
// rather than converted out of range.
constexpr double kPositionHorsPortee = static_cast<double>(std::numeric_limits<long>::max());

// Reads big-endian fields of o between pos and fin; once ok is false, every read returns 0 and pos
// no longer moves.
struct Lecteur
{
    const std::vector<unsigned char>& o;
    size_t pos;
    size_t fin;
    bool ok = true;

    // Written as fin - pos >= n rather than pos + n <= fin, so a huge n from a damaged length
    // cannot wrap around.
    bool Reste(size_t n) const { return ok && pos <= fin && fin - pos >= n; }
    unsigned Octet()
    {
        if (!Reste(1))
        {
            ok = false;
            return 0;
        }
        return o[pos++];
    }
    uint32_t Grand(int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | Octet();
        return v;
    }
    // A variable-length quantity: at most four bytes.
    uint32_t Variable()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
        {
            const unsigned b = Octet();
            v = (v << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return v;
        }
        ok = false;
        return 0;
    }
    void Saute(uint32_t n)
    {
        if (!Reste(n))
            ok = false;
        else
            pos += n;
    }
};

// One event of one track before sorting: tick counts from the track's start, and a tempo entry
// uses microsNoire and leaves octets unused.
struct Brut
{
    uint64_t tick;
    int piste;
    size_t ordre;
    bool tempo;
    uint32_t microsNoire;
    unsigned char octets[3];
};

int LongueurDonnees(unsigned statut)
{
    const unsigned type = statut & 0xF0;
    // Program change and channel pressure carry one data byte; every other channel message carries
    // two.
    return (type == 0xC0 || type == 0xD0) ? 1 : 2;
}

bool LitPiste(Lecteur& l, int piste, std::vector<Brut>& bruts)
{
    // Ticks and running status start afresh in each track.
    uint64_t tick = 0;
    unsigned statutCourant = 0;
    while (l.ok && l.pos < l.fin)
    {
        tick += l.Variable();
        unsigned statut = l.Octet();
        if (statut == 0xFF)
        {
            const unsigned type = l.Octet();
            const uint32_t longueur = l.Variable();
            // A tempo event is kept only with its three-byte length; one of any other length is
            // skipped like other meta events. End of track ends the track even if bytes follow.
            if (type == 0x51 && longueur == 3)
                bruts.push_back({tick, piste, bruts.size(), true, l.Grand(3), {0, 0, 0}});
            else if (type == 0x2F)
                return l.ok;
            else
                l.Saute(longueur);
            continue;
        }
        if (statut == 0xF0 || statut == 0xF7)
        {
            // System-exclusive data is skipped by its own length prefix.
            l.Saute(l.Variable());
            continue;
        }
        unsigned d1;
        if (statut < 0x80)
        {
            // Running status: this byte is the first data byte.
            if (statutCourant == 0)
                return false;
            d1 = statut;
            statut = statutCourant;
        }
        else
        {
            if (statut >= 0xF0)
                return false; // system common messages do not belong in a file
            statutCourant = statut;
            d1 = l.Octet();
        }
        const unsigned d2 = LongueurDonnees(statut) == 2 ? l.Octet() : 0;
        bruts.push_back({tick, piste, bruts.size(), false, 0,
                         {static_cast<unsigned char>(statut), static_cast<unsigned char>(d1 & 0x7F),
                          static_cast<unsigned char>(d2 & 0x7F)}});
    }
    // Running out of the track's bytes without an end-of-track event is accepted as long as no
    // read fell short.
    return l.ok;
}
} // namespace

bool FichierMidi::Lit(const std::string& chemin, double frequence, std::vector<HoteVst::Evenement>& evenements,
                      std::string& erreur)
{
    std::ifstream f(chemin, std::ios::binary);
    if (!f)
    {
        erreur = "cannot open " + chemin;
        return false;
    }
    const std::vector<unsigned char> octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return LitOctets(octets, frequence, evenements, erreur);
}

bool FichierMidi::LitOctets(const std::vector<unsigned char>& octets, double frequence,
                            std::vector<HoteVst::Evenement>& evenements, std::string& erreur)
{
    Lecteur l{octets, 0, octets.size()};
    if (octets.size() < kTailleEntete || l.Grand(4) != 0x4D546864u || l.Grand(4) != 6)
    {
        erreur = "not a standard MIDI file";
        return false;
    }
    const uint32_t format = l.Grand(2);
    const uint32_t nbrPistes = l.Grand(2);
    const uint32_t division = l.Grand(2);
    // Zero would divide by zero in the conversion below; a set high bit does not count ticks per
    // quarter note.
    if (format > 1 || division == 0 || (division & 0x8000) != 0)
    {
        erreur = "only formats 0 and 1 with ticks per quarter note are read";
        return false;
    }
    std::vector<Brut> bruts;
    for (uint32_t p = 0; p < nbrPistes; ++p)
    {
        if (!l.Reste(8) || l.Grand(4) != 0x4D54726Bu)
        {
            erreur = "missing track";
            return false;
        }
        const uint32_t longueur = l.Grand(4);
        if (!l.Reste(longueur))
        {
            erreur = "track longer than the file";
            return false;
        }
        // Each track gets a reader bounded by its declared length, so a damaged track fails alone
        // and cannot run into the next. The outer reader then steps over the declared length
        // whether or not the track ended early.
        Lecteur piste{octets, l.pos, l.pos + longueur};
        if (!LitPiste(piste, static_cast<int>(p), bruts))
        {
            erreur = "damaged track";
            return false;
        }
        l.pos += longueur;
    }
    // Stable, so events on the same tick keep file order: track by track, and as written within a
    // track. This merges the tracks of a format 1 file into one timeline.
    std::stable_sort(bruts.begin(), bruts.end(), [](const Brut& a, const Brut& b) { return a.tick < b.tick; });
    // Ticks to samples through the tempo map.
    double secondes = 0.0;
    uint64_t tickPrecedent = 0;
    uint32_t tempo = kTempoDefaut;
    evenements.clear();
    for (const Brut& b : bruts)
    {
        // Ticks before an event are timed at the tempo in force before it, so a tempo change
        // affects only later ticks. Example: division 480 at the default tempo puts tick 960 at
        // 960 × 500000 µs / 480 = 1 s, which is 44100.5 at 44100 Hz, stored as 44100.
        secondes += static_cast<double>(b.tick - tickPrecedent) * tempo * 1e-6 / division;
        tickPrecedent = b.tick;
        if (b.tempo)
        {
            // A zero tempo is ignored and the previous one kept.
            if (b.microsNoire > 0)
                tempo = b.microsNoire;
            continue;
        }
        const double position = secondes * frequence + 0.5;
        // The negated range test also refuses NaN, such as from a NaN rate. On this error,
        // evenements keeps the events converted so far.
        if (!(position >= 0.0 && position < kPositionHorsPortee))
        {
            erreur = "event beyond the longest render";
            return false;
        }
        HoteVst::Evenement e{static_cast<long>(position), {b.octets[0], b.octets[1], b.octets[2]}};
        evenements.push_back(e);
    }
    return true;
}
